#pragma once
// The base of the single-line text and the text field item, which show one
// line through a text item: the item (style, insertion point, font and the
// measured box) and the string shown, picking in the measured box, the box
// as the extents, the font found again at a data change and after loading,
// and the drawing. Each kind answers its own ids first and passes the rest
// here.

#include <cstdint>

#include <drawkit.h>

#include "entities/text/CKvwTextEntity.h"
#include "entities/text/KvwTextItem.h"

class KV_EXPORT CKvwTextLine : public CKvwTextEntity {
public:
    void* Msg(MSGDISPATCH) override;

    const KvwTextItem& Text() const { return m_item; }

protected:
    CKvwTextLine(IMObject* doc, const KvwTextKind& kind);
    ~CKvwTextLine() override;

    // Run between the drawing set-up and the text: a kind whose string
    // changes by itself brings it up to date here.
    virtual void BeforeDraw() {}

    uint32_t* FontIdField() override { return &m_item.fontId; }

    // A duplicate's share: the item and the string shown.
    void CopyLineTo(CKvwTextLine* copy) const;

    KvwTextItem m_item;
    IStr* m_text = nullptr;   // owned: the string shown

private:
    void* OnHitTest(MSGP);
    void* OnDataChanged(MSGP);
    void* OnDraw(MSGP);
    void* OnGetExtents();
    void* OnPostLoad();
};
