#pragma once
// The plain multi-line text control: a text of several lines without
// wrapping, a vertical bar when more lines exist than fit, selection by
// mouse and keys and editing with the keyboard. It reports nothing; the
// multi-line edit (CMLEdit) is this control with notices, the selection
// message and quick print, and takes the differences through the hooks.
//
// Lines are the pieces between line ends (LF, CR LF or a lone CR); the piece
// after the last line end is a line too, empty when the text ends with a
// line end or is empty, so the caret there has a line to stand on and a
// click into an empty control lands. The tables of shown lines and of the
// boundaries of one line grow with the control and the text.

#include <cstdint>
#include <vector>

#include "panekit/controls/IMLTextCtl.h"

class IDraw;
class IScrollBarCtl;

using MLTextMakeFn = IMLTextCtl* (*)(IMObject* parent, uint32_t id, const CTRLLOC* loc, IStr* text);

// The keyword maker of both controls: "id, location"; the control owns an
// empty text.
IMObject* MakeMLKeyword(const char16_t** cursor, IMObject** parentTop, MLTextMakeFn make);

class CMLText : public IMLTextCtl {
public:
    CMLText(IMObject* parent, uint32_t id, const CTRLLOC& loc, IStr* text);
    ~CMLText() override;

    void* Msg(MSGDISPATCH) override;

    // Fills the shown-line tables for the current first line and shows or
    // hides the bar; nothing before the first draw set the line height.
    virtual void LayoutLines();

    void* OnLocate(MSGP);
    void* OnKillFocus();
    void* OnScrollNotify();
    void* OnDraw();
    void* OnMouse(MSGP);
    void* OnKey(MSGP);
    void* OnSetText(MSGP);
    void* OnSetReadOnly(MSGP);
    void* OnSetTopLine(MSGP);

protected:
    // What the edit variant adds: its focus flag at the press, its notices
    // after Enter and the editing keys, and Ctrl+P printing (the plain
    // control types Ctrl+P as a character). PrintKey answers whether the
    // key was taken.
    virtual void PressFocus() {}
    virtual void EnterDone() {}
    virtual void EditKeyDone() {}
    virtual bool PrintKey() { return false; }

    const char16_t* Text() const;
    int32_t Length() const;
    // selStart = selEnd = anchor = p, kept inside the text.
    void CaretTo(int32_t p);
    void Redraw();

    IStr* m_text = nullptr;
    uint8_t m_ownsText = 0;
    uint8_t m_readOnly = 0;
    int32_t m_selStart = 0;
    int32_t m_selEnd = 0;
    int32_t m_anchor = 0;

private:
    // Keys of the moving table; false when the key is not one of them.
    bool MoveKey(uint32_t k, bool shift);
    // Keys of the editing table on a writable text; answers the key's result.
    bool EditKey(uint32_t k);
    bool DeleteSelection();
    void InsertAt(const char16_t* s, int32_t n);
    void KeyUp();
    // Measures shown line i into the boundary table.
    void MeasureLine(IDraw* draw, size_t i);
    int32_t HitLine(int32_t x) const;
    void DrawLine(IDraw* draw, size_t i);
    void DrawPiece(IDraw* draw, int32_t from, int32_t n, int32_t x);
    int32_t TotalLines();

    IScrollBarCtl* m_bar = nullptr;   // a child: the tree destroys it
    int32_t m_lineHeight = 0;
    int32_t m_caretX = -1;
    int32_t m_caretBottom = -1;
    int32_t m_textLeft = 0;
    int32_t m_textRight = 0;
    int32_t m_lineTop = 0;
    int32_t m_lineBottom = 0;
    int32_t m_firstLine = 0;
    int32_t m_totalLines = 0;
    // positions[k]: the left edge of character k of the line measured last,
    // positions[n] its end; sized n + 1.
    std::vector<int32_t> m_positions;
    // Start and length (line end excluded) of each shown line.
    std::vector<int32_t> m_lineStart;
    std::vector<int32_t> m_lineLength;
};
