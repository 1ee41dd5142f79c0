#pragma once
// The code editor (see panekit/controls/ICodeEdit.h). It draws through a
// font object that records one box per drawn character; every mouse and key
// position is found on those boxes. The rich-text edit derives from it and
// changes what its variant settings say.

#include <cstdint>

#include <basekit.h>

#include "controls/CodeLines.h"
#include "panekit/controls/ICodeEdit.h"
#include "panekit/controls/IScrollBarCtl.h"
#include "panekit/fonts/IFTFont.h"
#include "panekit/window/IWinMgr.h"

class IDraw;

class CCodeEdit : public IMLTextCtl {
public:
    // What the rich-text edit does differently.
    struct Variant {
        bool rich = false;           // no gutter, numbers, automatic scrolling or line limit
        int32_t gutter = 60;
        int32_t lineHeight = 18;     // the font size
        int32_t pitch = 23;          // from one display line to the next
        int32_t wheelStep = 5;
    };

    CCodeEdit(IMObject* parent, uint32_t id, const CTRLLOC& loc);
    ~CCodeEdit() override;

    void* Msg(MSGDISPATCH) override;

protected:
    CCodeEdit(IMObject* parent, uint32_t id, const CTRLLOC& loc, const Variant& variant, IStr* borrowedText);

    void* OnSetTopLine(MSGP);
    void* OnScrollNotify();
    void* OnEditDraw();
    void* OnEditMouse(MSGP);
    void* OnEditKey(MSGP);
    void* OnTick();
    void* OnLoad(MSGP);
    void* OnStore(MSGP);

    // A new text: its line ends made LF, the caret at its end.
    void TakeText(IStr* text);
    void Redraw() { Msg(MSG_CtlDraw, nullptr); }
    // After every handled key: the code editor goes through the control
    // base, the rich-text edit redraws directly.
    void KeyDone();

    IStr* m_text = nullptr;
    bool m_ownsText = false;
    int32_t m_firstLine = 0;
    int32_t m_length = 0;

private:
    void Init(const CTRLLOC& loc);
    void DrawLines(IDraw* draw, int32_t x0, int32_t y0);
    void DrawFrame(IDraw* draw);
    void DrawNumber(IDraw* draw, int32_t line, int32_t y);
    // Boxes: box k belongs to character m_firstShown + k.
    int32_t BoxCount();
    const FONTCHARBOX* Boxes();
    // The box of character i, or null when it was not drawn.
    const FONTCHARBOX* BoxOf(int32_t i);
    int32_t Hit(int32_t x, int32_t y);
    bool IsLineEnd(int32_t i);
    char16_t CharAt(int32_t i);

    // Selection.
    void CaretTo(int32_t p);
    void SelectFromAnchor(int32_t p);
    void MoveTarget(int32_t t);

    // Automatic scrolling.
    void StartScroll(int32_t dir, const MOUSEPKT& pkt);
    void StopScroll();

    // Keys.
    bool MovingKey(uint32_t key);
    bool CommandKey(uint32_t key);
    void TypedKey(uint32_t key);
    int32_t LineStart(int32_t i);
    int32_t LineEnd(int32_t i);
    int32_t VerticalMove(bool down);
    void Copy();
    bool DeleteSelection();
    void Paste();
    void NotifyTextChanged();

    // Edits of the text keep the length and the display lines in step.
    void EditDelete(int32_t pos, int32_t n);
    void EditInsert(int32_t pos, const char16_t* s, int32_t n);

    Variant m_variant;
    IMObject* m_font = nullptr;
    IScrollBarCtl* m_scrollBar = nullptr;   // a child: the tree destroys it
    IArray* m_boxes = nullptr;
    CodeLines m_lines;
    int32_t m_firstShown = 0;
    int32_t m_lastLine = 0;
    int32_t m_lineLimit = 0;
    int32_t m_shownLines = 0;
    int32_t m_totalLines = 1;
    int32_t m_margin = 4;
    int32_t m_selStart = 0;
    int32_t m_selEnd = 0;
    int32_t m_anchor = 0;
    int32_t m_moving = 0;
    int32_t m_scrollDir = 0;
    MOUSEPKT m_dragPacket{};
    int32_t m_vertIndex = 0;
    int32_t m_goalX = 0;
    bool m_goalValid = false;
    bool m_prevShift = false;
    bool m_shift = false;
};
