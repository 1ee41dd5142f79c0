/*
 * Implements a multi-line text editor that keeps its text in one string object, wraps it into
 * display lines through m_lines, and draws the visible lines through a font that appends one box
 * per drawn character to m_boxes. Each draw pass refreshes m_firstShown, the boxes, m_totalLines
 * and m_lineLimit, so hit tests, Home/End and Up/Down all read the layout of the last draw. Mouse,
 * key and timer handlers change the selection triple (m_selStart, m_selEnd, m_anchor) or the top
 * line, then redraw directly or through the control base. Text edits go through EditDelete and
 * EditInsert so the length and the line index stay in step. A Variant switches to the rich
 * behaviour: no clip, no numbers, no automatic scrolling and a thicker frame.
 */
#include "controls/CCodeEdit.h"

#include <algorithm>

#include "controls/MakerFields.h"
#include "panekit/clipboard/IClipboard.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/fonts/IFTFont.h"
#include "panekit/fonts/IIntFontMgr.h"
#include "panekit/render/IDraw.h"

namespace {

// The plain constructor asks the font manager for this name; the variant constructor passes null
// instead.
constexpr char16_t kCodeFont[] = u"monos.ttf";
// Child id of the scroll bar made in Init.
constexpr uint32_t kScrollBarId = 2;
// The last field of the scroll bar's location, after its right-docking flag.
constexpr int32_t kScrollBarSize = 20;
// Handed to the scroll bar as its aux value.
constexpr double kScrollPageStep = 8.0;
constexpr uint32_t kBackground = 0xFFFFFFFF;
constexpr uint32_t kCaretColor = 0xFF0000FF;
constexpr uint32_t kNumberColor = 0xFFE0A080;
constexpr uint32_t kGutterLineColor = 0xFFE0E0E0;
constexpr uint32_t kFrameLight = 0xFFFFFFFF;
constexpr int32_t kFrameStyle = 1;
constexpr int32_t kTextDrop = 4;             // the first line's top below the margin
constexpr int32_t kNumberRight = 54;         // the numbers' right edge from the control's left
// Numbers are drawn this many pixels above the line's top y.
constexpr int32_t kNumberRaise = 3;
constexpr int32_t kNumberAnchor = 8;         // right edge at x, one text height down
// x of the gutter's divider line, measured from the control's left edge.
constexpr int32_t kGutterLineX = 58;
// The outer frame rectangle starts this far left of the child area.
constexpr int32_t kFrameOutset = 6;
// Number of nested one-pixel rectangles drawn round a rich edit.
constexpr int32_t kRichFrameWidth = 3;
// Only the low 16 bits of the key message are used as the key.
constexpr uint32_t kKeyMask = 0xFFFF;
constexpr uint32_t kBoxGrow = 1024;

// Keys.
constexpr uint32_t kCtrlA = 1;
constexpr uint32_t kCtrlC = 3;
constexpr uint32_t kCtrlP = 16;
constexpr uint32_t kCtrlV = 22;
constexpr uint32_t kCtrlX = 24;
constexpr uint32_t kCtrlY = 25;
// CommandKey claims Ctrl+Y and Ctrl+Z but changes nothing for them.
constexpr uint32_t kCtrlZ = 26;

// A double click selects everything; the release and drags that follow it in
// any code editor must not shrink that selection again.
bool g_doubleClicked = false;

// Without a window manager, Shift counts as up.
bool ShiftDown()
{
    IWinMgr* wm = KvWinMgr();
    return wm && wm->WinMgrIsShiftDown();
}

// Does nothing without a window manager.
void SetCursor(uint32_t id)
{
    if (IWinMgr* wm = KvWinMgr())
        wm->WinMgrSetCursor(id);
}

// Special keys arrive as key codes, never as characters to insert.
bool IsKeyCode(uint32_t k)
{
    // A key outside both ranges is inserted as one UTF-16 unit by TypedKey.
    return (k >= KEY_UP && k <= KEY_HELP) || (k >= KEY_F1 && k <= KEY_F16);
}

}  // namespace

// ---- Making and ending ---------------------------------------------------------

IMLTextCtl* MakeCodeEdit(IMObject* parent, uint32_t id, const CTRLLOC* loc)
{
    // Null for a missing parent or location, and also when allocation fails, since new is nothrow
    // here.
    if (!parent || !loc)
        return nullptr;
    return new (std::nothrow) CCodeEdit(parent, id, *loc);
}

// Template form: MakeFromIdLoc hands the parsed parent, id and location to the maker above.
IMObject* MakeCodeEdit(const char16_t** cursor, IMObject** parentTop)
{
    return MakeFromIdLoc(cursor, parentTop, [&](IMObject* parent, uint32_t id, const CTRLLOC* loc) {
        return MakeCodeEdit(parent, id, loc);
    });
}

// The plain editor owns a fresh string; if no font comes back, m_font stays null and OnEditDraw
// draws nothing.
CCodeEdit::CCodeEdit(IMObject* parent, uint32_t id, const CTRLLOC& loc) : IMLTextCtl(parent, id)
{
    m_text = MakeStr();
    m_ownsText = true;
    if (IMObject* fonts = pgp[hIntFontMgr])
        m_font = static_cast<IMObject*>(fonts->Msg(MSG_IntFontGetFont, const_cast<char16_t*>(kCodeFont)));
    Init(loc);
}

// For derived editors: the text is borrowed, so m_ownsText stays false and the destructor never
// releases it. TakeText runs after Init so the caret lands at the text's end; with no text, m_text
// stays null and load, store and draw return early.
CCodeEdit::CCodeEdit(IMObject* parent, uint32_t id, const CTRLLOC& loc, const Variant& variant, IStr* borrowedText)
    : IMLTextCtl(parent, id), m_variant(variant)
{
    if (IMObject* fonts = pgp[hIntFontMgr])
        m_font = static_cast<IMObject*>(fonts->Msg(MSG_IntFontGetFont, nullptr));
    Init(loc);
    if (borrowedText)
        TakeText(borrowedText);
}

// Shared by both constructors. The line index is reset with length 0 because m_length is still 0
// at this point; TakeText rebuilds it with the real length.
void CCodeEdit::Init(const CTRLLOC& loc)
{
    m_loc = loc;
    m_color4 = kBackground;
    m_frameStyle = kFrameStyle;
    m_boxes = MakeArray(sizeof(FONTCHARBOX), kBoxGrow, 1);
    if (m_text)
        m_lines.Reset(m_text->StrText(), 0);
    const CTRLLOC barLoc{int32_t(CTRLLOC_RIGHT), 0, 0, 0, 0, kScrollBarSize};
    m_scrollBar = MakeScrollBar(this, kScrollBarId, &barLoc);
    if (m_scrollBar) {
        // The bar reports back to this editor, which handles it as MSG_ScrollNotify.
        m_scrollBar->CtlSetNotify(this);
        m_scrollBar->ScrollSetPos(0);
        m_scrollBar->ScrollSetMax(1);
        m_scrollBar->ScrollSetAux(kScrollPageStep);
    }
}

CCodeEdit::~CCodeEdit()
{
    // The timer and the capture name this editor: neither may outlive it.
    StopScroll();
    if (pgp[hFocusCtl] == this) {
        if (IWinMgr* wm = KvWinMgr())
            wm->Msg(MSG_WinMgrSetFocus, nullptr);
    }
    // The font and box array are released here; the text only when this editor made it.
    if (m_font)
        m_font->Release();
    if (m_boxes)
        m_boxes->Release();
    if (m_ownsText && m_text)
        m_text->Release();
}

void* CCodeEdit::Msg(MSGDISPATCH)
{
    // Handled ids are checked first, so draw, mouse and key never reach CControl.
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_MLTEXT);
    case MSG_MLTextIsMLText: return IM_RTN_TRUE;
    case MSG_MLTextSetTopLine: return OnSetTopLine(MPPTR);
    case MSG_MLTextLoad: return OnLoad(MPPTR);
    case MSG_MLTextStore: return OnStore(MPPTR);
    case MSG_ScrollNotify: return OnScrollNotify();
    case MSG_CtlDraw: return OnEditDraw();
    case MSG_CtlMouse: return OnEditMouse(MPPTR);
    case MSG_CtlKey: return OnEditKey(MPPTR);
    case MSG_TimeTick: return OnTick();
    }
    // The editor's own class answers 0 for ids it does not know.
    if ((MSGID & MSGC_MASK) == MSGC_MLTEXT)
        return IM_RTN_IGNORED;
    return MSGFWDBASE(CControl, MSGID);
}

// ---- Text ------------------------------------------------------------------------

void CCodeEdit::TakeText(IStr* text)
{
    // Only the pointer is stored; whether it is released later depends on m_ownsText.
    m_text = text;
    m_text->StrSetLineEnds(STR_LE_LF);
    m_length = int32_t(m_text->StrLength());
    // The line index is rebuilt from scratch and the selection collapses to the end, e.g. a
    // 120-character text puts start, end and anchor at 120.
    m_lines.Reset(m_text->StrText(), m_length);
    m_selStart = m_selEnd = m_anchor = m_length;
}

// Copies the source into the existing string, then reruns TakeText on it, so line ends become LF
// and the caret moves to the end; false without a source or text.
void* CCodeEdit::OnLoad(MSGP)
{
    MPARMPTR(IStr*, source);
    if (!source || !m_text)
        return IM_RTN_FALSE;
    m_text->StrSetStr(source);
    TakeText(m_text);
    return IM_RTN_TRUE;
}

// Only the stored copy gets STR_LE_CRLF2 line ends; the editor's own text keeps LF.
void* CCodeEdit::OnStore(MSGP)
{
    MPARMPTR(IStr*, target);
    if (!target || !m_text)
        return IM_RTN_FALSE;
    target->StrSetStr(m_text);
    target->StrSetLineEnds(STR_LE_CRLF2);
    return IM_RTN_TRUE;
}

// Out-of-range positions give 0, which IsLineEnd treats as no line end.
char16_t CCodeEdit::CharAt(int32_t i)
{
    return (m_text && i >= 0 && i < m_length) ? m_text->StrText()[i] : 0;
}

bool CCodeEdit::IsLineEnd(int32_t i)
{
    const char16_t c = CharAt(i);
    return c == u'\n' || c == u'\r';
}

// Empty or out-of-range spans are ignored, e.g. pos 8 with n 5 on a 10-character text; the index
// update is given the removed count.
void CCodeEdit::EditDelete(int32_t pos, int32_t n)
{
    if (n <= 0 || pos < 0 || pos + n > m_length)
        return;
    m_text->StrDelete(uint32_t(pos), uint32_t(n));
    m_length -= n;
    m_lines.Edited(m_text->StrText(), m_length, pos, n, 0);
}

// Refuses an insert that would push the length past INT32_MAX; on success the length is read back
// from the string.
void CCodeEdit::EditInsert(int32_t pos, const char16_t* s, int32_t n)
{
    if (n <= 0 || pos < 0 || pos > m_length || int64_t(m_length) + n > INT32_MAX)
        return;
    m_text->StrInsert(s, pos, uint32_t(n));
    m_length = int32_t(m_text->StrLength());
    m_lines.Edited(m_text->StrText(), m_length, pos, 0, n);
}

// ---- Drawing ---------------------------------------------------------------------

void* CCodeEdit::OnEditDraw()
{
    // Needs visibility, layout, text and font before anything is drawn.
    if (!m_shown || !m_laidOut || !m_text || !m_font)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!draw)
        return IM_RTN_NOTHING;
    // Only the plain editor clips to its rectangle.
    if (!m_variant.rich) {
        draw->DrawClipPush();
        draw->DrawClipRect(m_rect);
    }
    draw->DrawSetFillColor(m_color4);
    draw->DrawFillRect(m_rect);
    draw->DrawSetTextColor(m_color3);
    // The font size is set to lineHeight before every draw.
    MSGS_FontSetSize size{m_variant.lineHeight, 0, 0, 0};
    m_font->Msg(MSG_FontSetSize, &size);
    // Text starts margin plus gutter right of the child area's left edge, and margin plus
    // kTextDrop below its top.
    DrawLines(draw, m_childArea.left + m_margin + m_variant.gutter, m_childArea.top + m_margin + kTextDrop);
    if (!m_variant.rich) {
        draw->DrawClipPop();
        // The plain editor's bar is synced to the values DrawLines just computed.
        if (m_scrollBar) {
            m_scrollBar->ScrollSetPos(m_firstLine);
            m_scrollBar->ScrollSetMax(m_totalLines);
        }
    } else if (m_scrollBar && int64_t(m_totalLines) * m_variant.lineHeight >
                                  int64_t(m_rect.bottom - m_rect.top) - m_variant.lineHeight) {
        // The rich edit updates its bar only when all lines are taller than the rectangle less one
        // line, e.g. 10 lines of 18 in a rectangle 150 high: 180 > 132.
        m_scrollBar->ScrollSetMax(m_totalLines);
        m_scrollBar->CtlDraw();
    }
    DrawFrame(draw);
    Msg(MSG_CtlRefresh, nullptr);
    return IM_RTN_NOTHING;
}

// Rewraps the text, clamps m_firstLine into [0, total-1] and draws lines from it until the next
// line would pass the area. It always draws at least one line, even when the area is shorter than
// one line.
void CCodeEdit::DrawLines(IDraw* draw, int32_t x0, int32_t y0)
{
    // Every display line is wrapped against one width: the child area less
    // both margins and the gutter.
    const int32_t width = m_childArea.right - m_childArea.left - 2 * m_margin - m_variant.gutter;
    const char16_t* text = m_text->StrText();
    m_lines.Wrap(m_font, text, width, m_variant.lineHeight);
    // An empty text still counts as one line, so the clamp below has a valid range.
    m_totalLines = std::max(m_lines.DisplayLines(), 1);
    m_firstLine = std::clamp(m_firstLine, 0, m_totalLines - 1);
    m_boxes->ArrayClear();
    m_shownLines = 0;
    CodeLines::Place place = m_lines.Locate(m_firstLine);
    m_firstShown = place.start;
    int32_t y = y0;
    int32_t line = m_firstLine;
    // A line is started only while its top is a full line height above the child area's bottom,
    // e.g. bottom 400 with lineHeight 18 allows y up to 382.
    const int32_t bottom = m_childArea.bottom - m_variant.lineHeight;
    bool more = true;
    while (more && (y <= bottom || m_shownLines == 0)) {
        DrawNumber(draw, line, y);
        if (place.length > 0) {
            const uint32_t before = m_boxes->ArrayCount();
            tagPOINT pos{x0, y};
            // The selection is passed as two pointers into the same text.
            MSGS_FontDrawEdit m{draw, text + place.start, uint32_t(place.length), &pos,
                                text + m_selStart, text + m_selEnd, m_boxes};
            m_font->Msg(MSG_FontDrawEdit, &m);
            // Box k must stay the box of character firstShown + k even when
            // the font skipped a character it had no glyph for.
            for (uint32_t k = m_boxes->ArrayCount() - before; k < uint32_t(place.length); ++k) {
                // Padding boxes have zero width at pos.x and are one line height tall.
                const FONTCHARBOX empty{pos.x, y, pos.x, y + m_variant.lineHeight - 1};
                m_boxes->ArrayAppend(&empty, 1);
            }
        }
        m_shownLines += 1;
        line += 1;
        // Lines advance by pitch, not lineHeight; the defaults 18 and 23 leave 5 pixels between
        // lines.
        y += m_variant.pitch;
        more = m_lines.Next(&place);
    }
    // m_lastLine is the first line not drawn; its start offset, m_lineLimit, caps Hit in the plain
    // editor.
    m_lastLine = line;
    m_lineLimit = m_lines.Locate(m_lastLine).start;
    // An empty text has no boxes, so a caret line is drawn at the text origin.
    if (m_length == 0) {
        draw->DrawSetLineColor(kCaretColor);
        draw->DrawLine(x0, y0, x0, y0 + m_variant.lineHeight);
    }
}

// Skipped in the rich edit. The number printed is the display line index, so the first line shows
// 0.
void CCodeEdit::DrawNumber(IDraw* draw, int32_t line, int32_t y)
{
    if (m_variant.rich)
        return;
    ObjRef<IStr> number(MakeStr());
    if (!number)
        return;
    StrFormat(number.Get(), u"i", u"%1", line);
    draw->DrawSetTextColor(kNumberColor);
    draw->DrawTextAnchored(m_rect.left + kNumberRight, y - kNumberRaise, kNumberAnchor, number->StrText());
    draw->DrawSetTextColor(m_color3);
}

// Rich: three nested rectangles in m_color0, each one pixel smaller. Plain: a double right edge,
// an outer and an inner box round the child area, and the gutter divider.
void CCodeEdit::DrawFrame(IDraw* draw)
{
    if (m_variant.rich) {
        draw->DrawSetLineColor(m_color0);
        RECT r = m_rect;
        for (int32_t k = 0; k < kRichFrameWidth; ++k) {
            draw->DrawRect(r);
            r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        }
        return;
    }
    const RECT& c = m_childArea;
    draw->DrawSetLineColor(kFrameLight);
    draw->DrawLine(c.right, c.top, c.right, c.bottom);
    draw->DrawLine(c.right - 1, c.top, c.right - 1, c.bottom);
    draw->DrawSetLineColor(m_color0);
    draw->DrawRect(RECT{c.left - kFrameOutset, c.top, c.right + 1, c.bottom});
    draw->DrawRect(RECT{c.left, c.top, c.right + 1, c.bottom});
    draw->DrawSetLineColor(kGutterLineColor);
    draw->DrawLine(m_rect.left + kGutterLineX, m_rect.top + 1, m_rect.left + kGutterLineX, m_rect.bottom);
}

// ---- Boxes and the hit test ----------------------------------------------------

int32_t CCodeEdit::BoxCount()
{
    return int32_t(m_boxes ? m_boxes->ArrayCount() : 0);
}

const FONTCHARBOX* CCodeEdit::Boxes()
{
    return static_cast<const FONTCHARBOX*>(m_boxes->ArrayData());
}

const FONTCHARBOX* CCodeEdit::BoxOf(int32_t i)
{
    const int32_t k = i - m_firstShown;
    return (k >= 0 && k < BoxCount()) ? Boxes() + k : nullptr;
}

// Scans boxes in order. The first box whose top is below the point means the point lies right of
// the line above. A box containing the point gives the position before or after it, split at its
// midpoint: box 10 spanning x 100 to 108, clicked at x 106 (> mid 104), gives m_firstShown + 11.
// Results are capped at the limit; a point past every box gives m_length.
int32_t CCodeEdit::Hit(int32_t x, int32_t y)
{
    const int32_t limit = m_variant.rich ? m_length : m_lineLimit;
    // Scans at most one box past the text's end, e.g. m_firstShown 100 and length 105 allow 6
    // boxes, so padding boxes beyond it are never hit.
    const int32_t boxes = std::min<int64_t>(BoxCount(), int64_t(m_length) - m_firstShown + 1);
    for (int32_t k = 0; k < boxes; ++k) {
        const FONTCHARBOX& b = Boxes()[k];
        int32_t answer = -1;
        if (y < b.y0) {
            // Right of the line above: before its last character, before the
            // line end when that character ends the line.
            answer = m_firstShown + k - 1;
            if (k > 0 && IsLineEnd(m_firstShown + k - 1))
                answer -= 1;
            answer = std::max(std::max(answer, 0), m_firstShown);
        } else if (y <= b.y1 && x >= b.x0 && x <= b.x1) {
            const int32_t mid = b.x0 + (b.x1 - b.x0) / 2;
            answer = std::max(m_firstShown + (x > mid ? k + 1 : k), m_firstShown);
        }
        if (answer >= 0)
            return std::min(answer, limit);
    }
    return m_length;
}

// ---- Selection ------------------------------------------------------------------

void CCodeEdit::CaretTo(int32_t p)
{
    // Collapses the selection to a caret and moves the anchor with it.
    m_selStart = m_selEnd = m_anchor = p;
}

// The selection spans anchor and p in either order, e.g. anchor 20 and p 5 give 5..20.
void CCodeEdit::SelectFromAnchor(int32_t p)
{
    m_selStart = std::min(m_anchor, p);
    m_selEnd = std::max(m_anchor, p);
}

// Clamped to [0, m_length]. With Shift held, t becomes the moving end and m_shift records it so
// the next Shift key continues from m_moving; otherwise it becomes a plain caret.
void CCodeEdit::MoveTarget(int32_t t)
{
    t = std::clamp(t, 0, m_length);
    if (ShiftDown()) {
        m_shift = true;
        m_moving = t;
        SelectFromAnchor(t);
        return;
    }
    CaretTo(t);
}

// ---- Mouse and automatic scrolling ---------------------------------------------

void* CCodeEdit::OnEditMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    if (!pkt || !m_text)
        return IM_RTN_NOTHING;
    SetCursor(CSR_ARROW);
    // The rich edit never reads the shared double-click flag.
    const bool flagged = !m_variant.rich && g_doubleClicked;
    switch (pkt->code) {
    case MC_WHEEL: {
        StopScroll();
        const int32_t step = m_variant.wheelStep;
        // A positive wheel moves up by wheelStep, stopping at 0. Down moves only when a whole step
        // stays inside the total, e.g. total 20, first 15, step 5 stays at 15.
        if (pkt->wheel > 0)
            m_firstLine = std::max(m_firstLine - step, 0);
        else if (m_firstLine + step < m_totalLines)
            m_firstLine += step;
        // Sent as a message so the scroll bar update and redraw of OnSetTopLine follow.
        Msg(MSG_MLTextSetTopLine, MsgResult(m_firstLine));
        break;
    }
    case MC_LDOWN:
        if (!m_variant.rich)
            g_doubleClicked = false;
        StopScroll();
        SetCursor(CSR_IBEAM);
        if (IWinMgr* wm = KvWinMgr())
            wm->Msg(MSG_WinMgrSetFocus, this);
        // The caret comes from the last draw's boxes; the goal column and the Shift memory are
        // reset.
        CaretTo(Hit(pkt->x, pkt->y));
        m_goalValid = m_prevShift = m_shift = false;
        Redraw();
        break;
    case MC_LUP:
    case MC_LDRAG:
        if (flagged) {
            g_doubleClicked = false;
            break;
        }
        SetCursor(CSR_IBEAM);
        // The plain editor updates the selection only while the pointer is strictly between the
        // rectangle's top and bottom.
        if (m_variant.rich || (pkt->y > m_rect.top && pkt->y < m_rect.bottom))
            SelectFromAnchor(Hit(pkt->x, pkt->y));
        // Release, or any rich event, stops scrolling; a plain drag within one lineHeight of the
        // top or bottom starts timed scrolling up or down.
        if (pkt->code == MC_LUP || m_variant.rich)
            StopScroll();
        else if (pkt->y - m_rect.top < m_variant.lineHeight)
            StartScroll(-1, *pkt);
        else if (m_rect.bottom - pkt->y < m_variant.lineHeight)
            StartScroll(1, *pkt);
        else
            StopScroll();
        Redraw();
        break;
    case MC_LDBLCLK:
        if (!m_variant.rich)
            g_doubleClicked = true;
        StopScroll();
        // Selects everything after rereading the length; the change is reported through the
        // control base instead of a direct redraw.
        m_length = int32_t(m_text->StrLength());
        m_anchor = m_selStart = 0;
        m_selEnd = m_length;
        Msg(MSG_CtlChanged, MsgParmBool(true));
        break;
    }
    return IM_RTN_NOTHING;
}

// Only the first edge drag starts the timer; later ones keep the stored packet and direction until
// StopScroll, even if the direction changes.
void CCodeEdit::StartScroll(int32_t dir, const MOUSEPKT& pkt)
{
    if (m_scrollDir != 0)
        return;
    m_scrollDir = dir;
    m_dragPacket = pkt;
    // The stored point is what each tick hit-tests.
    m_dragPacket.code = MC_LDRAG;
    if (IWinMgr* wm = KvWinMgr())
        wm->WinMgrSetCapture(this);
    if (auto* timers = GPObj<ITimeMgr>(hTimeMgr))
        timers->TimeAdd(this, MSG_TimeTick, kCodeEditScrollMs, kCodeEditScrollTimer);
}

// Does nothing when not scrolling, so the destructor and every mouse case can call it
// unconditionally.
void CCodeEdit::StopScroll()
{
    if (m_scrollDir == 0)
        return;
    if (auto* timers = GPObj<ITimeMgr>(hTimeMgr))
        timers->TimeRemove(kCodeEditScrollTimer);
    if (IWinMgr* wm = KvWinMgr())
        wm->WinMgrSetCapture(nullptr);
    m_scrollDir = 0;
}

// Each tick moves the top line one step. Passing 0 or the last full screen (total minus shown)
// clamps and stops, e.g. total 50 and shown 20 stop the top at 29. Otherwise it redraws to rebuild
// the boxes before hit-testing the stored point, which extends the selection.
void* CCodeEdit::OnTick()
{
    if (m_scrollDir == 0)
        return IM_RTN_FALSE;
    m_firstLine += m_scrollDir;
    const int32_t last = std::max(m_totalLines - m_shownLines, 0);
    if (m_firstLine < 0 || m_firstLine >= last) {
        m_firstLine = m_firstLine < 0 ? 0 : std::max(last - 1, 0);
        StopScroll();
        Redraw();
        return IM_RTN_FALSE;
    }
    Redraw();
    SelectFromAnchor(Hit(m_dragPacket.x, m_dragPacket.y));
    Redraw();
    return IM_RTN_TRUE;
}

// Negative lines become 0; the upper bound is left to the clamp in DrawLines.
void* CCodeEdit::OnSetTopLine(MSGP)
{
    MPARMINT(line);
    m_firstLine = std::max(line, 0);
    if (m_scrollBar)
        m_scrollBar->ScrollSetPos(m_firstLine);
    Redraw();
    return IM_RTN_NOTHING;
}

void* CCodeEdit::OnScrollNotify()
{
    if (!m_scrollBar)
        return IM_RTN_NOTHING;
    // The bar's position is a double and is clamped into int range before conversion.
    m_firstLine = std::max(int32_t(std::clamp(m_scrollBar->ScrollGetPos(), 0.0, double(INT32_MAX))), 0);
    if (m_variant.rich)
        Redraw();
    else
        Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}

// ---- Keys -----------------------------------------------------------------------

void* CCodeEdit::OnEditKey(MSGP)
{
    // Esc and Shift+Enter are left to other handlers. Otherwise the key is tried as a move, then a
    // command, then typed.
    const uint32_t key = MsgU32(MPPTR) & kKeyMask;
    if (!m_text || key == KEY_ESC || (key == KEY_ENTER && ShiftDown()))
        return IM_RTN_FALSE;
    const bool vertical = key == KEY_UP || key == KEY_DOWN;
    // m_prevShift tells Left and Right whether the previous key was a Shift move, so m_moving is
    // still current.
    m_prevShift = m_shift;
    m_shift = false;
    // Only Up and Down keep the remembered goal column between keys.
    if (!vertical)
        m_goalValid = false;
    if (!MovingKey(key) && !CommandKey(key))
        TypedKey(key);
    KeyDone();
    // The window manager offers the key to its next handlers as well.
    return IM_RTN_FALSE;
}

void CCodeEdit::KeyDone()
{
    if (m_variant.rich)
        Redraw();
    else
        Msg(MSG_CtlChanged, MsgParmBool(true));
}

bool CCodeEdit::MovingKey(uint32_t key)
{
    switch (key) {
    // Selects all, with the anchor at 0.
    case kCtrlA:
        m_length = int32_t(m_text->StrLength());
        m_anchor = m_selStart = 0;
        m_selEnd = m_length;
        return true;
    case KEY_UP:
    case KEY_DOWN: MoveTarget(VerticalMove(key == KEY_DOWN)); return true;
    case KEY_LEFT:
        // At position 0 nothing moves. With Shift, the moving end steps left from m_moving if the
        // previous key extended, else from m_selStart. Without Shift the caret lands one before
        // m_selEnd, e.g. 10..15 becomes a caret at 14.
        if (m_selEnd == 0)
            return true;
        if (ShiftDown())
            MoveTarget((m_prevShift ? m_moving : m_selStart) - 1);
        else
            CaretTo(m_selEnd - 1);
        return true;
    case KEY_RIGHT:
        if (m_selEnd >= m_length)
            return true;
        if (ShiftDown())
            MoveTarget((m_prevShift ? m_moving : m_selEnd) + 1);
        else
            CaretTo(m_selEnd + 1);
        return true;
    // Home and End work on the visual lines of the last draw, so they move only characters that
    // were drawn; PageUp and PageDown jump to the text's start and end.
    case KEY_HOME: MoveTarget(LineStart(m_selStart)); return true;
    case KEY_END: MoveTarget(LineEnd(m_selEnd)); return true;
    case KEY_PGUP: MoveTarget(0); return true;
    case KEY_PGDN: MoveTarget(m_length); return true;
    }
    return false;
}

// Uses the box of i, or of i-1 when i sits just after the last drawn box. Positions off screen
// return i unchanged. Walks back while boxes share the same top y.
int32_t CCodeEdit::LineStart(int32_t i)
{
    const int32_t k = (BoxOf(i) ? i : i - 1) - m_firstShown;
    if (k < 0 || k >= BoxCount())
        return i;
    const int32_t top = Boxes()[k].y0;
    int32_t j = k;
    while (j > 0 && Boxes()[j - 1].y0 == top)
        --j;
    return m_firstShown + j;
}

int32_t CCodeEdit::LineEnd(int32_t i)
{
    const int32_t k = (BoxOf(i) ? i : i - 1) - m_firstShown;
    const int32_t n = BoxCount();
    if (k < 0 || k >= n)
        return i;
    const int32_t top = Boxes()[k].y0;
    int32_t j = k;
    while (j + 1 < n && Boxes()[j + 1].y0 == top)
        ++j;
    // The last drawn line ends the text only when the text ends there;
    // below the view the line goes on to its own last character.
    if (j + 1 == n && m_firstShown + n >= m_length)
        return m_length;
    return m_firstShown + j;
}

// On the first Up or Down, a goal x is taken from the caret's box, or just right of the previous
// box, and kept across consecutive vertical keys. It skips the current visual line's boxes and
// picks the box on the next line that covers the goal x, split at its midpoint.
int32_t CCodeEdit::VerticalMove(bool down)
{
    if (!m_goalValid) {
        // The moving end is m_selStart when the selection extends left of the anchor.
        m_vertIndex = (m_selStart < m_anchor) ? m_selStart : m_selEnd;
        if (const FONTCHARBOX* b = BoxOf(m_vertIndex))
            m_goalX = b->x0;
        else if (const FONTCHARBOX* before = BoxOf(m_vertIndex - 1))
            m_goalX = before->x1 + 1;
        else
            return m_vertIndex;
        m_goalValid = true;
    }
    const int32_t n = BoxCount();
    int32_t from = std::min(m_vertIndex, m_length);
    int32_t k = (BoxOf(from) ? from : from - 1) - m_firstShown;
    if (k < 0 || k >= n)
        return m_vertIndex;
    const FONTCHARBOX* b = Boxes();
    const int32_t top = b[k].y0;
    const int32_t step = down ? 1 : -1;
    // Skip the rest of the current visual line.
    while (k >= 0 && k < n && b[k].y0 == top)
        k += step;
    // Above the first box, the caret goes to 0 only when the view starts at the text; otherwise it
    // stays put.
    if (k < 0) {
        m_vertIndex = m_firstShown == 0 ? 0 : m_vertIndex;
        return m_vertIndex;
    }
    if (k >= n) {
        m_vertIndex = m_firstShown + n >= m_length ? m_length : m_vertIndex;
        return m_vertIndex;
    }
    const int32_t lineTop = b[k].y0;
    int32_t first = k;
    int32_t last = k;
    // Moving down lands on that line's first box, so only later boxes are gathered; moving up
    // lands on its last box, so only earlier ones are.
    if (down) {
        while (last + 1 < n && b[last + 1].y0 == lineTop)
            ++last;
    } else {
        while (first > 0 && b[first - 1].y0 == lineTop)
            --first;
    }
    for (int32_t j = first; j <= last; ++j) {
        if (m_goalX >= b[j].x0 && m_goalX <= b[j].x1) {
            const int32_t mid = b[j].x0 + (b[j].x1 - b[j].x0) / 2;
            m_vertIndex = m_firstShown + j + (m_goalX > mid ? 1 : 0);
            return m_vertIndex;
        }
    }
    // Past the end of that line: before its line feed, or after its last
    // character when it has none.
    const int32_t lastChar = m_firstShown + last;
    // E.g. a line "abc\n" at offsets 40..43 with the goal right of all boxes: offset 43 is the
    // line feed, so the caret goes to 43.
    m_vertIndex = IsLineEnd(lastChar) ? lastChar : std::min(lastChar + 1, m_length);
    return m_vertIndex;
}

// Ctrl+X copies, then deletes; Ctrl+P prints the whole text with kCodeEditPrintLines.
bool CCodeEdit::CommandKey(uint32_t key)
{
    switch (key) {
    case kCtrlC: Copy(); return true;
    case kCtrlX:
        Copy();
        DeleteSelection();
        NotifyTextChanged();
        return true;
    case kCtrlV: Paste(); return true;
    case kCtrlP: QuickPrint(pgp[hPrintMgr], m_text, kCodeEditPrintLines); return true;
    case kCtrlY:
    case kCtrlZ: return true;
    }
    return false;
}

// An empty selection copies nothing; otherwise the substring goes to the window manager.
void CCodeEdit::Copy()
{
    if (m_selEnd <= m_selStart)
        return;
    ObjRef<IStr> piece(MakeSubStr(m_text, uint32_t(m_selStart), uint32_t(m_selEnd - m_selStart)));
    IWinMgr* wm = KvWinMgr();
    if (piece && wm)
        wm->Msg(MSG_WinMgrCopyText, piece.Get());
}

// Returns whether anything was removed; the caret collapses to the old start.
bool CCodeEdit::DeleteSelection()
{
    if (m_selEnd <= m_selStart)
        return false;
    EditDelete(m_selStart, m_selEnd - m_selStart);
    CaretTo(m_selStart);
    return true;
}

void CCodeEdit::Paste()
{
    // The selection is removed even when the clipboard turns out empty.
    DeleteSelection();
    IWinMgr* wm = KvWinMgr();
    ObjRef<IStr> clip(wm ? static_cast<IStr*>(wm->Msg(MSG_WinMgrPasteText, nullptr)) : nullptr);
    if (!clip || clip->StrLength() == 0)
        return;
    // The text keeps LF line ends only, whatever the clipboard held.
    clip->StrSetLineEnds(STR_LE_LF);
    // The length is capped at INT32_MAX; EditInsert still refuses if the total would overflow.
    const auto n = int32_t(std::min<uint32_t>(clip->StrLength(), INT32_MAX));
    EditInsert(m_selEnd, clip->StrText(), n);
    // The caret goes after the pasted text, capped at the length if the insert was refused.
    CaretTo(std::min(m_selEnd + n, m_length));
    NotifyTextChanged();
}

// Keys in IsKeyCode's ranges insert nothing.
void CCodeEdit::TypedKey(uint32_t key)
{
    if (IsKeyCode(key))
        return;
    const bool deleted = DeleteSelection();
    if (key == KEY_BACK) {
        // With a selection, Backspace only removes the selection; otherwise it removes the
        // character before the caret.
        if (!deleted && m_selEnd > 0) {
            EditDelete(m_selEnd - 1, 1);
            CaretTo(m_selEnd - 1);
        }
    } else if (key == KEY_DEL) {
        // The last character is deletable too.
        if (!deleted && m_selEnd < m_length)
            EditDelete(m_selEnd, 1);
    } else {
        // Enter inserts a line feed; any other key inserts its low 16 bits as one UTF-16 unit.
        const char16_t c = key == KEY_ENTER ? u'\n' : char16_t(key);
        EditInsert(m_selEnd, &c, 1);
        CaretTo(m_selEnd + 1);
    }
    NotifyTextChanged();
}

// TypedKey, Paste and cut call this after every edit attempt, even when nothing changed.
void CCodeEdit::NotifyTextChanged()
{
    if (m_notify)
        m_notify->Msg(MSG_CtlTextChanged, this);
}
