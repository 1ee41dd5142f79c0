#pragma once
// A multi-line text, record type 58: a text laid out inside a box kept by
// its top-left origin and its size, drawn through the drawing engine's
// TrueType text primitive, which breaks the lines to the box's width. The
// text-edit dialog edits it ("EDITTEXT;" from its popup menu), the handles
// resize the box, and it is never stored empty.

#include <cstdint>

#include "entities/CKvwTextEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwMText final : public CKvwTextEntity {
public:
    CKvwMText(IMObject* doc, IMObject* owner);
    ~CKvwMText() override;

    void* Msg(MSGDISPATCH) override;

    const GPOINT2D& Origin() const { return m_origin; }
    const GSIZE2& Size() const { return m_size; }
    const TXSTYLE& Style() const { return m_style; }
    IStr* TextStr() const { return m_text; }
    uint32_t FontId() const { return m_fontId; }
    IMObject* EditDialog() const { return m_dialog; }

private:
    void* OnHitTest(MSGP);
    void* OnDataChanged(MSGP);
    void* OnDraw(MSGP);
    void* OnListText(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnScale(MSGP);
    void* OnEnumData(MSGP);
    void* OnDialogEnd();
    void* OnTextEdited();
    void* OnRunText(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);
    void* OnRecSize(MSGP);

    uint32_t* FontIdField() override { return &m_fontId; }

    TXSTYLE m_style{};
    GPOINT2D m_origin{};
    GSIZE2 m_size{};
    IStr* m_text = nullptr;         // owned
    GEXT3REC m_ext{};
    uint32_t m_fontId = 0;
    IMObject* m_font = nullptr;     // the font entry's drawing font, not held
    IMObject* m_dialog = nullptr;   // the text-edit dialog open on the text, not held
};

IMObject* MakeKvwMText(IMObject* doc, IMObject* owner);
