/*
 * Implements a multi-line text control over an IStr. The string is owned when the control makes
 * it, either at construction without one or when a null string is set. A draw fills the
 * background, measures the line height, builds line tables for the lines shown from m_firstLine
 * on, draws each line with its selection band and finds the caret, then paints the caret, the bar
 * and the frame. Mouse hits and Up read the tables from the last draw. Keys go first to MoveKey,
 * then, unless the control is read-only, to EditKey, followed by Redraw and EditKeyDone. m_anchor
 * is the fixed end of the selection from m_selStart to m_selEnd.
 */
#include "controls/CMLText.h"

#include <algorithm>
#include <string>

#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/controls/IScrollBarCtl.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr uint32_t kBarId = 2;
constexpr int32_t kBarWidth = 20;
constexpr int32_t kInset = 2;              // the child area inside the frame
constexpr int32_t kTextMargin = 4;         // text room left and right
constexpr int32_t kLineGap = 4;            // added to the font's line height
constexpr int32_t kBaselineRaise = 2;      // baseline above the line's bottom
constexpr int32_t kCaretHeight = 16;
constexpr int32_t kLineEndX = 0xFFFFFF;    // a point right of every line
constexpr int32_t kMLFrameStyle = 5;
constexpr uint32_t kBackColor = 0x72;      // palette colours of the control
constexpr uint32_t kMLTextColor = 0x73;
constexpr uint32_t kSelectionBack = 0x74;
constexpr uint32_t kSelectionText = 0x75;
constexpr uint32_t kCaretColor = 0x33;

constexpr char16_t kCtrlA = 1;
constexpr char16_t kCtrlC = 3;
constexpr char16_t kCtrlP = 16;
constexpr char16_t kCtrlV = 22;
constexpr char16_t kCtrlX = 24;
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kReturn = u'\r';
constexpr char16_t kFirstPrintable = 32;
constexpr uint32_t kKeyF8 = KEY_F1 + 7;

bool IsLineEnd(char16_t c)
{
    // A carriage return and a line feed each end a line; LayoutLines treats a CR LF pair as a
    // single end.
    return c == kLineFeed || c == kReturn;
}

// Whether a key code stands for a character to insert: the named keys
// 0xF001-0xF00C and the function keys share the private-use range with
// characters, and control codes name keys, so neither reaches the text.
bool IsTypedChar(uint32_t k)
{
    if (k < kFirstPrintable || k == KEY_DEL)
        return false;
    if (k >= KEY_UP && k <= KEY_HELP)
        return false;
    return !(k >= KEY_F1 && k <= KEY_F16);
}

} // namespace

IMLTextCtl* MakeMLText(IMObject* parent, uint32_t id, const CTRLLOC* loc, IStr* text)
{
    // A null parent or location makes no control.
    if (!parent || !loc)
        return nullptr;
    return new CMLText(parent, id, *loc, text);
}

IMObject* MakeMLKeyword(const char16_t** cursor, IMObject** parentTop, MLTextMakeFn make)
{
    return MakeFromIdLoc(cursor, parentTop, [&](IMObject* parent, uint32_t id, const CTRLLOC* loc) {
        // Template-made controls get no string, so each one owns a new empty string.
        return make(parent, id, loc, nullptr);
    });
}

IMObject* MakeMLText(const char16_t** cursor, IMObject** parentTop)
{
    return MakeMLKeyword(cursor, parentTop, MakeMLText);
}

CMLText::CMLText(IMObject* parent, uint32_t id, const CTRLLOC& loc, IStr* text) : IMLTextCtl(parent, id)
{
    m_loc = loc;
    m_color4 = kBackColor;
    m_color3 = kMLTextColor;
    m_focus = 0;
    // A string passed in is not owned, and only an owned string is released.
    if (text) {
        m_text = text;
    } else {
        m_text = MakeStr();
        m_ownsText = 1;
    }
    // The bar sits on the right, 20 wide, with id 2 and this control as its notify target.
    const CTRLLOC barLoc{int32_t(CTRLLOC_RIGHT), 0, 0, 0, 0, kBarWidth};
    m_bar = MakeScrollBar(this, kBarId, &barLoc);
    if (m_bar)
        m_bar->CtlSetNotify(this);
}

CMLText::~CMLText()
{
    if (m_ownsText && m_text)
        m_text->Release();
    m_text = nullptr;
}

void* CMLText::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_MLTEXT);
    case MSG_CtlLocate: return OnLocate(MPPTR);
    case MSG_CtlKillFocus: return OnKillFocus();
    case MSG_CtlDraw: return OnDraw();
    case MSG_CtlMouse: return OnMouse(MPPTR);
    case MSG_CtlKey: return OnKey(MPPTR);
    case MSG_ScrollNotify: return OnScrollNotify();
    case MSG_MLTextIsMLText: return IM_RTN_TRUE;
    case MSG_MLTextSetText: return OnSetText(MPPTR);
    // The string object held is returned, whether or not the control owns it.
    case MSG_MLTextGetText: return m_text;
    case MSG_MLTextSetReadOnly: return OnSetReadOnly(MPPTR);
    case MSG_MLTextSetTopLine: return OnSetTopLine(MPPTR);
    }
    // The control's own class answers 0 for ids it does not know.
    if ((MSGID & MSGC_MASK) == MSGC_MLTEXT)
        return IM_RTN_IGNORED;
    return MSGFWDBASE(CControl, MSGID);
}

// ---- Text and caret -----------------------------------------------------------

const char16_t* CMLText::Text() const
{
    const char16_t* t = m_text ? m_text->StrText() : nullptr;
    // A missing string or null text reads as empty.
    return t ? t : u"";
}

int32_t CMLText::Length() const
{
    return m_text ? int32_t(m_text->StrLength()) : 0;
}

// The line tables may be older than the text (they follow it at the next
// draw), so a position taken from them is kept inside the text.
void CMLText::CaretTo(int32_t p)
{
    m_selStart = m_selEnd = m_anchor = std::clamp(p, 0, Length());
}

void CMLText::Redraw()
{
    Msg(MSG_CtlDraw, nullptr);
}

// The string's own count leaves out the empty line after a final line end.
int32_t CMLText::TotalLines()
{
    const int32_t len = Length();
    const int32_t counted = m_text ? int32_t(m_text->StrCountLines()) : 0;
    // The string's count is raised by one when the text is empty or ends in a line end. "ab\n"
    // counts one line from the string and two here; "a\nb" is not raised.
    return len == 0 || IsLineEnd(Text()[len - 1]) ? counted + 1 : counted;
}

// A null string would leave nothing to edit: the control then owns an empty
// one, as when it is made without a text.
void* CMLText::OnSetText(MSGP)
{
    MPARMPTR(IStr*, text);
    // Only an owned string is released. The new string belongs to the caller, and selection, top
    // line, read-only flag and caret x are reset.
    if (m_ownsText && m_text)
        m_text->Release();
    m_text = text;
    m_ownsText = 0;
    if (!m_text) {
        m_text = MakeStr();
        m_ownsText = 1;
    }
    m_selStart = m_selEnd = m_anchor = m_firstLine = 0;
    m_readOnly = 0;
    m_caretX = 0;
    // Until the first draw sets a line height, LayoutLines does nothing.
    LayoutLines();
    return IM_RTN_NOTHING;
}

void* CMLText::OnSetReadOnly(MSGP)
{
    m_readOnly = MsgBool(MPPTR) ? 1 : 0;
    return IM_RTN_NOTHING;
}

void* CMLText::OnSetTopLine(MSGP)
{
    // A negative line is raised to 0, and the bar is moved to match.
    m_firstLine = std::max(MsgI32(MPPTR), 0);
    if (m_bar)
        m_bar->ScrollSetPos(double(m_firstLine));
    Redraw();
    return IM_RTN_NOTHING;
}

void* CMLText::OnScrollNotify()
{
    if (m_bar)
        m_firstLine = std::max(int32_t(m_bar->ScrollGetPos()), 0);
    Redraw();
    return IM_RTN_NOTHING;
}

void* CMLText::OnKillFocus()
{
    m_focus = 0;
    Redraw();
    return IM_RTN_NOTHING;
}

// ---- Layout and drawing -------------------------------------------------------

void* CMLText::OnLocate(MSGP)
{
    // The base sets the child area, which is then inset 2 pixels on each side. DrawLine clips to
    // it.
    CControl::Msg(MSG_CtlLocate, MPPTR);
    m_childArea.left += kInset;
    m_childArea.top += kInset;
    m_childArea.right -= kInset;
    m_childArea.bottom -= kInset;
    return IM_RTN_NOTHING;
}

void CMLText::LayoutLines()
{
    if (m_lineHeight <= 0)
        return;
    // fit is the number of lines that fit: 200 pixels of rows at 20 each give 10.
    const int32_t fit = (m_inner.bottom - m_inner.top) / m_lineHeight;
    int32_t visible = fit;
    m_lineStart.clear();
    m_lineLength.clear();
    const char16_t* t = Text();
    const int32_t len = Length();
    int32_t start = 0;
    // Lines are counted from the start of the text, but only those from m_firstLine on are kept,
    // up to fit of them. The final line is kept even when empty, so "ab\n" yields a last entry at
    // 3 with length 0.
    for (int32_t line = 0; visible > 0; ++line) {
        int32_t end = start;
        while (end < len && !IsLineEnd(t[end]))
            ++end;
        if (line >= m_firstLine) {
            --visible;
            m_lineStart.push_back(start);
            m_lineLength.push_back(end - start);
        }
        if (end >= len)
            break;
        // A CR LF pair is skipped as one line end; a lone CR or LF is skipped as one character.
        start = end + (t[end] == kReturn && end + 1 < len && t[end + 1] == kLineFeed ? 2 : 1);
    }
    if (!m_bar)
        return;
    // m_totalLines is set in OnDraw. With 25 lines in all and 10 that fit, the bar is shown with a
    // maximum of 15; otherwise it is hidden.
    if (m_totalLines > int32_t(m_lineStart.size())) {
        m_bar->ScrollSetPos(double(m_firstLine));
        m_bar->ScrollSetMax(double(m_totalLines - fit));
        m_bar->CtlShow(true);
    } else {
        m_bar->CtlShow(false);
    }
}

void CMLText::MeasureLine(IDraw* draw, size_t i)
{
    const int32_t n = m_lineLength[i];
    // n + 1 boundary positions, starting from m_textLeft.
    m_positions.assign(size_t(n) + 1, m_textLeft);
    draw->DrawTextPositions(Text() + m_lineStart[i], n, m_textLeft, m_positions.data());
}

// The first boundary whose position plus half the following character's
// width reaches x.
int32_t CMLText::HitLine(int32_t x) const
{
    // With boundaries 10, 18 and 26: x 13 gives 0, because 10 + 4 reaches it; x 15 gives 1,
    // because 18 + 4 reaches it. A point right of all of them gives n.
    const int32_t n = int32_t(m_positions.size()) - 1;
    for (int32_t k = 0; k <= n; ++k) {
        const int32_t half = k < n ? (m_positions[size_t(k) + 1] - m_positions[size_t(k)] + 1) / 2 : 0;
        if (m_positions[size_t(k)] + half >= x)
            return k;
    }
    return n;
}

void CMLText::DrawPiece(IDraw* draw, int32_t from, int32_t n, int32_t x)
{
    if (n <= 0)
        return;
    // The piece is copied into its own string so that DrawText gets text that ends where the piece
    // ends.
    const std::u16string piece(Text() + from, size_t(n));
    draw->DrawText(x, m_lineBottom - kBaselineRaise, piece.c_str());
}

void CMLText::DrawLine(IDraw* draw, size_t i)
{
    const int32_t start = m_lineStart[i];
    const int32_t n = m_lineLength[i];
    MeasureLine(draw, i);
    // The caret goes one pixel left of the boundary at the selection start, on the line holding
    // that start.
    if (start <= m_selStart && m_selStart <= start + n) {
        m_caretX = m_positions[size_t(m_selStart - start)] - 1;
        m_caretBottom = m_lineBottom;
    }
    // The line splits into before, selected and after. A line starting at 10 with 8 characters and
    // a selection from 12 to 15 gives 2, 3 and 3.
    int32_t before = n, selected = 0;
    if (m_selEnd <= start || start + n < m_selStart) {
        before = n;
    } else if (m_selStart <= start && m_selEnd >= start + n) {
        before = 0;
        selected = n;
    } else {
        before = std::max(0, m_selStart - start);
        selected = std::min(m_selEnd - start - before, n - before);
    }
    // An empty line draws nothing but can still hold the caret.
    if (n <= 0)
        return;
    draw->DrawClipPush();
    draw->DrawClipRect(m_childArea);
    draw->DrawSetTextColor(m_color3);
    // The unselected parts are drawn first. The band and the selected text then go over their own
    // span.
    DrawPiece(draw, start, before, m_positions[0]);
    DrawPiece(draw, start + before + selected, n - before - selected, m_positions[size_t(before + selected)]);
    // An empty selection (the caret) paints no band.
    if (selected > 0) {
        draw->DrawSetFillColor(kSelectionBack);
        draw->DrawFillRect(RECT{m_positions[size_t(before)], m_lineTop, m_positions[size_t(before + selected)],
                                m_lineBottom + 1});
        draw->DrawSetTextColor(kSelectionText);
        DrawPiece(draw, start + before, selected, m_positions[size_t(before)]);
    }
    draw->DrawClipPop();
}

void* CMLText::OnDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!draw)
        return IM_RTN_NOTHING;
    // -1 means no shown line held the caret, and then no caret is drawn.
    m_caretX = m_caretBottom = -1;
    m_totalLines = TotalLines();
    draw->DrawSetFillColor(m_color4);
    draw->DrawFillRect(m_rect);
    // Each line is the font's line height plus 4 pixels.
    m_lineHeight = draw->DrawGetLineHeight() + kLineGap;
    m_textLeft = m_inner.left + kTextMargin;
    m_textRight = m_inner.right - kTextMargin;
    m_lineTop = m_inner.top;
    m_lineBottom = m_inner.top + m_lineHeight;
    LayoutLines();
    for (size_t i = 0; i < m_lineStart.size(); ++i) {
        DrawLine(draw, i);
        m_lineTop += m_lineHeight;
        m_lineBottom += m_lineHeight;
        // Drawing stops once a line's top passes the bottom of the child area.
        if (m_lineTop > m_childArea.bottom)
            break;
    }
    if (m_focus && m_selStart == m_selEnd && m_caretBottom != -1) {
        draw->DrawSetFillColor(kCaretColor);
        // A 16-pixel-tall rectangle at the caret x, ending at the caret line's bottom.
        draw->DrawFillRect(RECT{m_caretX, m_caretBottom - kCaretHeight, m_caretX, m_caretBottom});
    }
    if (m_bar)
        m_bar->CtlDraw();
    draw->DrawFrame(kMLFrameStyle, m_rect);
    Msg(MSG_CtlRefresh, nullptr);
    return IM_RTN_NOTHING;
}

// ---- Mouse --------------------------------------------------------------------

void* CMLText::OnMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    IWinMgr* mgr = KvWinMgr();
    // A leave event is ignored entirely, without touching the cursor.
    if (!p || p->code == MC_LEAVE)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    const int32_t shown = int32_t(m_lineStart.size());
    // When the control is read-only, has no lines shown or has not been drawn yet, only the cursor
    // is set.
    if (!m_readOnly && shown > 0 && m_lineHeight > 0 && draw) {
        // Above the first line counts as the first line.
        int32_t line = std::max((p->y - m_inner.top) / m_lineHeight, 0);
        int32_t x = p->x;
        // Below the last shown line, the point is taken as the end of that line.
        if (line >= shown) {
            line = shown - 1;
            x = kLineEndX;
        }
        MeasureLine(draw, size_t(line));
        // The character index is the line's start plus the boundary found on it.
        const int32_t idx = m_lineStart[size_t(line)] + HitLine(x);
        switch (p->code) {
        case MC_LDOWN:
            if (mgr)
                mgr->Msg(MSG_WinMgrSetFocus, this);
            PressFocus();
            CaretTo(idx);
            Redraw();
            break;
        case MC_LDRAG: {
            const int32_t s = m_selStart, e = m_selEnd;
            // With the anchor at 5, dragging to 2 selects 2 to 5 and dragging to 8 selects 5 to 8.
            if (idx < m_anchor && idx != m_selStart) {
                m_selStart = idx;
                m_selEnd = m_anchor;
            } else if (idx > m_anchor && idx != m_selEnd) {
                m_selStart = m_anchor;
                m_selEnd = idx;
            } else if (idx == m_anchor) {
                // Dragged back to where it started: no selection is left.
                m_selStart = m_selEnd = m_anchor;
            }
            if (s != m_selStart || e != m_selEnd)
                Redraw();
            break;
        }
        case MC_LDBLCLK:
            m_selStart = 0;
            m_selEnd = Length();
            m_anchor = 0;
            // A double-click selects all the text and sends MSG_CtlChanged; it does not redraw
            // here.
            Msg(MSG_CtlChanged, MsgParmBool(true));
            break;
        default: break;
        }
    }
    // Every packet except a leave sets the arrow cursor.
    if (mgr)
        mgr->WinMgrSetCursor(CSR_ARROW);
    return IM_RTN_NOTHING;
}

// ---- Keys ---------------------------------------------------------------------

void* CMLText::OnKey(MSGP)
{
    if (!m_text)
        return IM_RTN_FALSE;
    // Only the low 16 bits of the key are used.
    const uint32_t k = MsgU32(MPPTR) & 0xFFFF;
    IWinMgr* mgr = KvWinMgr();
    const bool shift = mgr && mgr->WinMgrIsShiftDown();
    // Movement keys work even when the control is read-only.
    if (MoveKey(k, shift)) {
        Redraw();
        return IM_RTN_TRUE;
    }
    // When read-only, every other key is refused after a redraw.
    if (m_readOnly) {
        Redraw();
        return IM_RTN_FALSE;
    }
    const bool taken = EditKey(k);
    Redraw();
    EditKeyDone();
    return MsgParmBool(taken);
}

bool CMLText::MoveKey(uint32_t k, bool shift)
{
    const int32_t len = Length();
    switch (k) {
    case kCtrlA:
        m_selStart = 0;
        m_selEnd = len;
        m_anchor = 0;
        return true;
    case kCtrlC: return true;   // copying is not offered
    case KEY_UP:
        if (!shift)
            KeyUp();
        return true;
    case KEY_DOWN:
    case KEY_RIGHT:
        // Without Shift, Right and Down both collapse the selection to one past its start. With
        // Shift, the side away from the anchor grows or shrinks by one.
        if (!shift)
            CaretTo(std::min(m_selStart + 1, len));
        else if (m_selStart < m_anchor)
            ++m_selStart;
        else if (m_selEnd < len)
            ++m_selEnd;
        return true;
    case KEY_LEFT:
        if (!shift) {
            // Without Shift, Left collapses to one before the start. With Shift, it takes one from
            // the end above the anchor, or else extends the start.
            if (m_selStart > 0)
                CaretTo(m_selStart - 1);
        } else if (m_selEnd > m_anchor) {
            --m_selEnd;
        } else if (m_selStart > 0) {
            --m_selStart;
        }
        return true;
    case KEY_HOME: CaretTo(0); return true;
    case KEY_END: CaretTo(len); return true;
    case kKeyF8: CaretTo(m_selStart); return true;   // drops the selection
    }
    return false;
}

// Up goes to the same column of the shown line above the caret's, or to the
// end of that line when it is shorter; on the first shown line (or with a
// single line shown) the selection only collapses. Moving never scrolls.
void CMLText::KeyUp()
{
    // j is the last shown line starting at or before the caret. With line starts 0, 6 and 12,
    // lengths 5, 5 and 3, and the caret at 14: j is 2, the column is 2, and the caret moves to 6 +
    // 2 = 8.
    const size_t shown = m_lineStart.size();
    size_t j = 0;
    for (size_t i = 1; i < shown; ++i)
        if (m_lineStart[i] <= m_selStart)
            j = i;
    if (shown <= 1 || j == 0) {
        CaretTo(m_selStart);
        return;
    }
    const int32_t column = m_selStart - m_lineStart[j];
    CaretTo(m_lineStart[j - 1] + std::min(column, m_lineLength[j - 1]));
}

bool CMLText::DeleteSelection()
{
    // An empty selection deletes nothing and reports false.
    if (m_selEnd <= m_selStart)
        return false;
    m_text->StrDelete(uint32_t(m_selStart), uint32_t(m_selEnd - m_selStart));
    CaretTo(m_selStart);
    return true;
}

void CMLText::InsertAt(const char16_t* s, int32_t n)
{
    DeleteSelection();
    // The insert goes where the deleted selection began.
    m_text->StrInsert(s, m_selStart, uint32_t(n));
    CaretTo(m_selStart + n);
}

bool CMLText::EditKey(uint32_t k)
{
    switch (k) {
    case KEY_BACK:
        // Empty text, or a selection just deleted, counts as handled.
        if (Length() == 0 || DeleteSelection())
            return true;
        if (m_selStart > 0) {
            // The caret moves back first, and the character at the new caret is then deleted.
            CaretTo(m_selStart - 1);
            m_text->StrDelete(uint32_t(m_selStart), 1);
        }
        return true;
    case KEY_DEL:
        if (!DeleteSelection() && m_selStart < Length())
            m_text->StrDelete(uint32_t(m_selStart), 1);
        CaretTo(m_selStart);
        return true;
    case KEY_ENTER:
        InsertAt(&kLineFeed, 1);
        // m_totalLines and the line tables come from the last draw. If more lines existed than
        // were shown, Enter scrolls down one line.
        if (m_totalLines > int32_t(m_lineStart.size()))
            ++m_firstLine;
        EnterDone();
        return true;
    case KEY_TAB:
    case kCtrlV:
    case kCtrlX:
    // Tab, paste, cut and Escape are refused.
    case KEY_ESC: return false;
    case kCtrlP:
        if (PrintKey())
            return true;
        // If PrintKey refuses, Ctrl+P falls through to the character test, which refuses it
        // because it is below 32.
        break;
    }
    // Only typed characters are inserted, replacing any selection.
    if (!IsTypedChar(k))
        return false;
    const char16_t c = char16_t(k);
    InsertAt(&c, 1);
    return true;
}
