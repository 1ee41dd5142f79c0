#pragma once
// The one-line editor the data grid lays over a cell while the user types
// into it. It is no control of the tree: the grid owns it, draws it into its
// own draw context and feeds it its mouse and keys. It edits the cell's own
// text in place, keeps the text as it was for Esc, and hands Tab and Enter
// back to the grid.

#include <cstdint>
#include <vector>

#include <basekit.h>

class IDraw;


class CTextEditTool : public IMObject {
public:
    // The tool on the cell text of owner, with one reference; the text stays
    // the cell's.
    static CTextEditTool* Make(IMObject* owner, IStr* text);
    ~CTextEditTool() override;

    void* Msg(MSGDISPATCH) override;

    void* OnToolMouse(MSGP);
    void* OnToolKey(MSGP);
    void* OnToolDraw();
    void* OnSetEditRect(MSGP);
    void* OnSelectAll();

private:
    CTextEditTool(IMObject* owner, IStr* text);

    int32_t Length();
    // selStart = selEnd = anchor = p.
    void CaretTo(int32_t p);
    bool HasSelection() const { return m_selEnd > m_selStart; }
    // Deletes the selection, if any, and leaves the caret at its start.
    bool DeleteSelection();
    void Copy();
    void Paste();
    void InsertChar(char16_t c);
    void Backspace();
    void DeleteAtCaret();
    void RestoreSaved();
    void ShiftLeft();
    void ShiftRight(int32_t len);
    int32_t HitIndex(int32_t x) const;
    // Keeps the caret table one longer than the text, so that a text of any
    // length is measured, hit-tested and drawn whole.
    void SizePositions();
    // The caret places of the whole text, with the owner's current font.
    void Measure(IDraw* draw);
    void Changed();
    void TextChanged();

    IMObject* m_owner;
    IStr* m_text;                 // the cell's, not owned
    IStr* m_saved = nullptr;      // owned
    IStr* m_scratch = nullptr;    // owned
    RECT m_rect{};
    int32_t m_drawnLength = 0;
    std::vector<int32_t> m_positions;
    int32_t m_selStart = 0;
    int32_t m_selEnd = 0;
    int32_t m_anchor = 0;
    uint8_t m_focused = 0;
};
