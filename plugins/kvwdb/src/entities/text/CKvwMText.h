#pragma once
// A multi-line text, record type 58: a text laid out inside a box kept by
// its top-left origin and its size, drawn through the drawing engine's
// TrueType text primitive, which breaks the lines to the box's width. The
// text-edit dialog edits it ("EDITTEXT;" from its popup menu), the handles
// resize the box, and it is never stored empty.

#include <cstdint>

#include "entities/text/CKvwTextEntity.h"
#include "entities/text/KvwTextItem.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwMText final : public CKvwTextEntity {
public:
    CKvwMText(IMObject* doc, IMObject* owner);
    ~CKvwMText() override;

    void* Msg(MSGDISPATCH) override;

    const GPOINT2D& Origin() const { return m_item.origin; }
    const GSIZE2& Size() const { return m_size; }
    const TXSTYLE& Style() const { return m_item.style; }
    IStr* TextStr() const { return m_text; }
    uint32_t FontId() const { return m_item.fontId; }

private:
    void* OnHitTest(MSGP);
    void* OnDataChanged(MSGP);
    void* OnDraw(MSGP);
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnScale(MSGP);
    void* OnEnumData(MSGP);
    void* OnRunText(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    uint32_t* FontIdField() override { return &m_item.fontId; }
    IStr** EditedTextField() override { return &m_text; }

    // Style, top-left origin and font; the item's own box is not used.
    KvwTextItem m_item;
    GSIZE2 m_size{};
    IStr* m_text = nullptr;         // owned
    GEXT3REC m_ext{};
};

IMObject* MakeKvwMText(IMObject* doc, IMObject* owner);
