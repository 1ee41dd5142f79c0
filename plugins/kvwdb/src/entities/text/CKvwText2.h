#pragma once
// One line of text in the drawing plane, record type 5: the text, its
// insertion point, its style and a font of the document's fonts table,
// drawn, measured and picked through that font's drawing font, edited in the
// text-edit dialog ("EDITTEXT;") and never stored empty.

#include <cstdint>

#include "entities/text/CKvwTextLine.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwText2 final : public CKvwTextLine {
public:
    CKvwText2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    IStr* TextStr() const { return m_text; }

private:
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnSetHeight(MSGP);
    void* OnSetBearing(MSGP);
    void* OnSetPoint(MSGP);
    void* OnSetText(MSGP);
    void* OnSetTextRec(MSGP);
    void* OnGetGeom(MSGP);
    void* OnScale(MSGP);
    void* OnEnumData(MSGP);
    void* OnRunText(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    // Every setter's first step: the box is measured again at the next draw.
    void Stale();

    IStr** EditedTextField() override { return &m_text; }
};

IMObject* MakeKvwText2(IMObject* doc, IMObject* owner);
