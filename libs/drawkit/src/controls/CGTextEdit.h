#pragma once
// The in-place text editor (see drawkit/controls/IGTextEdit.h).

#include <cstdint>

#include "drawkit/controls/IGTextEdit.h"

class CGTextEdit : public IGTextEdit {
public:
    CGTextEdit(IEntity* ent, IStr* text, bool enterEnds);
    ~CGTextEdit() override;

    void* Msg(MSGDISPATCH) override;
    // Whether the index could be made; an editor without one is not handed out.
    bool Valid() const { return m_index != nullptr && m_savedText != nullptr; }

    // Taken out of the text: a field mark, drawn by the field it stands for.
    static constexpr char16_t kFieldMark = 0xF200;
    // The lines per page of a printed text.
    static constexpr int32_t kPrintLines = 56;

private:
    void* OnEditMouse(MSGP);
    void* OnEditKey(MSGP);
    void* OnEditDraw(MSGP);
    void* OnEditBind(MSGP);
    void* OnDoubleClick();

    // The clipboard and control keys: false when k is none of them.
    bool ControlKey(uint32_t k);
    void Copy();
    void Cut();
    void Paste();
    void Print();
    // Typing k: the selection goes, then k is inserted or deletes.
    void Type(uint32_t k);
    // Deletes the selection, if any: true when there was one.
    bool DeleteSelection();
    void Insert(const char16_t* s, uint32_t n);
    void Delete(int32_t pos, uint32_t n);
    void CaretTo(int32_t pos) { m_sel = TXSELSPEC{pos, pos, pos}; }
    // Keeps the selection inside the text and in order.
    void ClampSel();

    // The document draws the command's cursor, and the entity its text
    // through this editor.
    void Redraw();
    // The entity hears that its text changed; the boxes are recorded anew.
    void Notify();

    IEntity* m_entity = nullptr;   // not held: the command keeps it
    IMObject* m_doc = nullptr;
    IStr* m_text = nullptr;        // the caller's, edited in place
    IStr* m_savedText = nullptr;   // owned
    int32_t m_length = 0;
    TXSELSPEC m_sel{};
    ITxIndex* m_index = nullptr;   // owned
    IMObject* m_drawnInto = nullptr;
    IMObject* m_boxProc = nullptr;
    uint8_t m_enterEnds = 0;
    uint8_t m_dblClicked = 0;
};
