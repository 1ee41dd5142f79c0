#pragma once
// A text field item, record type 50: a line of text styled and placed like
// a single-line text whose value the drawing fills in itself at every data
// change, and so at every drawing: the date, the time, the drawing's file
// name or the value of a named tag. Only the kind, the format, the style,
// the place and the tag's name are stored.

#include <cstdint>

#include "entities/text/CKvwTextLine.h"
#include "basekit/protocol/ObjKinds.h"

// What an item shows (its "item_type").
enum : uint32_t {
    kKvwTxItemDate = 0,
    kKvwTxItemTime = 1,
    kKvwTxItemFileName = 2,
    kKvwTxItemTag = 3,
};

class CKvwTxItem final : public CKvwTextLine {
public:
    CKvwTxItem(IMObject* doc, IMObject* owner);
    ~CKvwTxItem() override;

    void* Msg(MSGDISPATCH) override;

    IStr* Shown() const { return m_text; }

private:
    void* OnDataChanged(MSGP);
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnScale(MSGP);
    void* OnGetInfo(MSGP);
    void* OnGetKeyPoint(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    // The value shown, computed again from the kind.
    void Compute();

    void BeforeDraw() override;

    int32_t m_type = kKvwTxItemFileName;
    int32_t m_format = 0;
    IStr* m_tagName = nullptr;   // owned
};

IMObject* MakeKvwTxItem(IMObject* doc, IMObject* owner);
