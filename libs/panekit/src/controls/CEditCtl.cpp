/*
 * A one-line text field keeps its text in a reference-counted string object, and its caret and
 * selection as three indices: m_selStart, m_selEnd and the anchor the selection grows from. Mouse
 * and key handlers change the text and those indices, call TextChanged to resize the table of x
 * positions per character boundary, and ask for a redraw. The draw handler measures every boundary
 * into that table, and later hit tests read it. Number messages format and parse through the
 * services object, and an optional icon button child passes its presses on to the notify target.
 */
#include "controls/CEditCtl.h"

#include <algorithm>
#include <string>

#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "panekit/controls/KeyChars.h"
#include "controls/MakerFields.h"
#include "controls/StylePaint.h"
#include "panekit/clipboard/IClipboard.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr int32_t kInset = 2;             // the child area inside the frame
constexpr int32_t kEditTextLeft = 6;
constexpr int32_t kBaseline = 17;
constexpr int32_t kClipRightCut = 4;
constexpr int32_t kImageShift = 18;       // the picture's room left of the text
constexpr int32_t kImageRaise = 12;
constexpr int32_t kSelectionInset = 3;
constexpr int32_t kCaretAbove = 14;
constexpr int32_t kCaretBelow = 2;
constexpr uint32_t kTextColor = 0x73;     // palette colours of the field
constexpr uint32_t kSelectionBack = 0x74;
constexpr uint32_t kSelectionText = 0x75;
constexpr uint32_t kCaretColor = 0x33;
constexpr uint32_t kStyleBody = 4;
constexpr int32_t kButtonSize = 20;
constexpr uint32_t kDownArrowImage = 0;
constexpr uint32_t kHexWidth32 = 10;      // "0x" and eight digits
constexpr uint32_t kHexWidth8 = 4;        // "0x" and at least two digits

constexpr char16_t kCtrlA = 1;
constexpr char16_t kCtrlC = 3;
constexpr char16_t kCtrlV = 22;
constexpr char16_t kCtrlX = 24;
constexpr char16_t kLineFeed = 10;

// The one double-click flag all fields share: a double click selects all,
// and the release or drag that follows it must not collapse the selection.
bool& DoubleClickFlag()
{
    // A function-local static, so every field reads and writes the same flag; a double click sets
    // it, and the next press, release or drag clears it.
    static bool flag = false;
    return flag;
}

} // namespace

// Null without a parent or a location; a null text starts the field empty.
IEditCtl* MakeEditCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* text)
{
    if (!parent || !loc)
        return nullptr;
    return new CEditCtl(parent, id, *loc, text);
}

IMObject* MakeEditCtl(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    std::u16string text;
    // Needs an id, a location and a string, in that order; if any is missing it returns null and
    // leaves *cursor untouched, otherwise it advances *cursor past what was read.
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplString(&c, &text))
        return nullptr;
    *cursor = c;
    return MakeEditCtl(parent, id, &loc, text.c_str());
}

CEditCtl::CEditCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* text) : IEditCtl(parent, id)
{
    m_loc = loc;
    m_text = MakeStr(text ? text : u"");
    // Sizes the boundary table for the first text before any draw fills it.
    TextChanged();
}

CEditCtl::~CEditCtl()
{
    // The field holds one reference to its string and releases it here.
    if (m_text)
        m_text->Release();
    m_text = nullptr;
}

void* CEditCtl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_EDIT);
    case MSG_CtlIsTabStop: return IM_RTN_TRUE;
    case MSG_CtlLocate: return OnEditLocate(MPPTR);
    case MSG_CtlMouse: return OnEditMouse(MPPTR);
    case MSG_CtlKey: return OnEditKey(MPPTR);
    case MSG_CtlDraw: return OnEditDraw();
    case MSG_CtlKillFocus: return OnEditKillFocus();
    case MSG_EditSetText: return OnSetText(MPPTR);
    // Text never returns null, so a reader gets an empty string when there is no string object.
    case MSG_EditGetText: return const_cast<char16_t*>(Text());
    case MSG_EditClear: return OnClear();
    // Only key input and the caret depend on this flag: OnEditKey returns false for every key
    // while it is 0, but mouse selection still works.
    case MSG_EditSetEditable: m_editable = MsgBool(MPPTR) ? 1 : 0; return IM_RTN_NOTHING;
    // Stored as given; the destructor releases only the text, not the image.
    case MSG_EditSetImage: m_image = static_cast<IImage*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_EditSetInt: return OnSetInt(MPPTR);
    case MSG_EditGetInt: return OnGetInt(MPPTR);
    // Both ids of each pair share one handler.
    case MSG_EditSetDouble:
    case MSG_EditSetDouble2: return OnSetDouble(MPPTR);
    case MSG_EditGetDouble:
    case MSG_EditGetDouble2: return OnGetDouble(MPPTR);
    case MSG_EditSetAngle:
    case MSG_EditSetAngle2: return OnSetAngle(MPPTR);
    case MSG_EditGetAngle:
    case MSG_EditGetAngle2: return OnGetAngle(MPPTR);
    case MSG_EditSetPoint2: return OnSetPoint2(MPPTR);
    case MSG_EditGetPoint2: return OnGetPoint2(MPPTR);
    case MSG_EditSetPoint3: return OnSetPoint3(MPPTR);
    case MSG_EditGetPoint3: return OnGetPoint3(MPPTR);
    case MSG_EditSetHex32: return OnSetHex(MPPTR, kHexWidth32);
    case MSG_EditSetHex8: return OnSetHex(MPPTR, kHexWidth8);
    case MSG_EditAddButton: return OnAddButton(MPPTR);
    case MSG_BtnNotify: return OnButtonNotify(MPPTR);
    case MSG_BtnSetState: return OnButtonState(MPPTR);
    }
    // The field's own class answers 0 for ids it does not know.
    if ((MSGID & MSGC_MASK) == MSGC_EDIT)
        return IM_RTN_IGNORED;
    return MSGFWDBASE(CControl, MSGID);
}

// ---- Text and caret ---------------------------------------------------------

const char16_t* CEditCtl::Text() const
{
    const char16_t* t = m_text ? m_text->StrText() : nullptr;
    return t ? t : u"";
}

int32_t CEditCtl::Length() const
{
    return m_text ? int32_t(m_text->StrLength()) : 0;
}

void CEditCtl::TextChanged()
{
    // The table holds one x per boundary, so length + 1 entries: a 3-character text has boundaries
    // 0 to 3.
    m_laidCount = Length();
    // Until the next draw measures them, new boundaries sit at the end of
    // the old text.
    const int32_t last = m_positions.empty() ? 0 : m_positions.back();
    m_positions.resize(size_t(m_laidCount) + 1, last);
}

void CEditCtl::CaretTo(int32_t p)
{
    // A bare caret: with start, end and anchor equal, nothing is selected.
    m_selStart = m_selEnd = m_anchor = p;
}

void CEditCtl::SelectRange(int32_t from, int32_t to)
{
    // Orders the two ends but leaves the anchor alone, so shift-arrows and drags keep growing from
    // it.
    m_selStart = std::min(from, to);
    m_selEnd = std::max(from, to);
}

bool CEditCtl::DeleteSelection()
{
    // Returns false and changes nothing on an empty selection; otherwise it removes the selection
    // and puts the caret at its start.
    if (m_selEnd <= m_selStart)
        return false;
    m_text->StrDelete(uint32_t(m_selStart), uint32_t(m_selEnd - m_selStart));
    TextChanged();
    CaretTo(m_selStart);
    return true;
}

void CEditCtl::Redraw()
{
    Msg(MSG_CtlChanged, MsgParmBool(true));
}

void* CEditCtl::OnSetText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (!m_text)
        return IM_RTN_NOTHING;
    if (text)
        m_text->StrSet(text);
    else
        m_text->StrClear();
    TextChanged();
    // After new text the caret sits past the last character.
    CaretTo(Length());
    Redraw();
    return IM_RTN_NOTHING;
}

void* CEditCtl::OnClear()
{
    if (m_text)
        m_text->StrClear();
    TextChanged();
    CaretTo(0);
    Redraw();
    return IM_RTN_NOTHING;
}

// ---- Numbers ----------------------------------------------------------------
// The setters write through the services' formatters; the getters hand the
// services' parsers the text itself (they only read it) and store a result
// only when it parsed, so a failed parse leaves both value and text alone.

void CEditCtl::SetNumberText(const char16_t* text)
{
    // The caret goes to 0 first, an index that is valid for any new text.
    CaretTo(0);
    if (m_text)
        m_text->StrSet(text);
    TextChanged();
    Redraw();
}

void* CEditCtl::OnSetInt(MSGP)
{
    // The formatter writes through cursor from the start of a zeroed buffer; with no services
    // object the buffer stays empty and the field gets empty text.
    char16_t buf[kSvcMaxNumText] = {};
    char16_t* cursor = buf;
    MSGS_SvcIntToW m{&cursor, MsgI32(MPPTR)};
    if (IMObject* svc = KvServices())
        svc->Msg(MSG_SvcIntToW, &m);
    SetNumberText(buf);
    return IM_RTN_NOTHING;
}

void* CEditCtl::OnGetInt(MSGP)
{
    MPARMPTR(int32_t*, out);
    const char16_t* cursor = Text();
    return MsgParmBool(SvcParse<MSGS_SvcParseInt>(MSG_SvcParseInt, &cursor, out));
}

void* CEditCtl::OnSetDouble(MSGP)
{
    MPARMPTR(const double*, v);
    if (!v)
        return IM_RTN_NOTHING;
    char16_t buf[kSvcMaxNumText] = {};
    char16_t* cursor = buf;
    MSGS_SvcDblToW m{&cursor, *v};
    if (IMObject* svc = KvServices())
        svc->Msg(MSG_SvcDblToW, &m);
    SetNumberText(buf);
    return IM_RTN_NOTHING;
}

void* CEditCtl::OnGetDouble(MSGP)
{
    MPARMPTR(double*, out);
    const char16_t* cursor = Text();
    return MsgParmBool(SvcParse<MSGS_SvcParseDbl>(MSG_SvcParseDbl, &cursor, out));
}

void* CEditCtl::OnSetAngle(MSGP)
{
    MPARMPTR(const double*, radians);
    if (!radians)
        return IM_RTN_NOTHING;
    ObjRef<IStr> text(MakeStr());
    // Without a string object the field keeps its text.
    if (!text)
        return IM_RTN_NOTHING;
    StrFormat(text.Get(), u"a", u"%1", *radians);
    SetNumberText(text->StrText());
    return IM_RTN_NOTHING;
}

void* CEditCtl::OnGetAngle(MSGP)
{
    MPARMPTR(double*, out);
    const char16_t* cursor = Text();
    return MsgParmBool(SvcParse<MSGS_SvcParseDbl>(MSG_SvcParseAngle, &cursor, out));
}

// The services object writes the point's numbers, one per coordinate.
template <typename Point, typename Record>
void* CEditCtl::SetPoint(const Point* p, uint32_t msg)
{
    if (!p)
        return IM_RTN_NOTHING;
    // One kSvcMaxNumText block for each double-sized part of Point.
    char16_t buf[sizeof(Point) / sizeof(double) * kSvcMaxNumText] = {};
    char16_t* cursor = buf;
    Record m{&cursor, p};
    if (IMObject* svc = KvServices())
        svc->Msg(msg, &m);
    SetNumberText(buf);
    return IM_RTN_NOTHING;
}

// Stores the point only when every coordinate parses.
template <typename Point, typename Record>
void* CEditCtl::GetPoint(Point* out, uint32_t msg, uint32_t values)
{
    IMObject* svc = KvServices();
    // Without a services object or an output it answers false.
    if (!out || !svc)
        return IM_RTN_FALSE;
    const char16_t* cursor = Text();
    Point value{};
    Record m{&cursor, &value, nullptr};
    // The parser answers how many values it read; any count other than values (2 or 3 here) fails
    // and leaves *out alone.
    if (MsgU32(svc->Msg(msg, &m)) != values)
        return IM_RTN_FALSE;
    *out = value;
    return IM_RTN_TRUE;
}

void* CEditCtl::OnSetPoint2(MSGP)
{
    return SetPoint<GPOINT2D, MSGS_SvcPt2ToW>(static_cast<const GPOINT2D*>(MPPTR), MSG_SvcPt2ToW);
}

void* CEditCtl::OnGetPoint2(MSGP)
{
    return GetPoint<GPOINT2D, MSGS_SvcParsePt2>(static_cast<GPOINT2D*>(MPPTR), MSG_SvcParsePt2, 2);
}

void* CEditCtl::OnSetPoint3(MSGP)
{
    return SetPoint<GPOINT3D, MSGS_SvcPt3ToW>(static_cast<const GPOINT3D*>(MPPTR), MSG_SvcPt3ToW);
}

void* CEditCtl::OnGetPoint3(MSGP)
{
    return GetPoint<GPOINT3D, MSGS_SvcParsePt3>(static_cast<GPOINT3D*>(MPPTR), MSG_SvcParsePt3, 3);
}

void* CEditCtl::OnSetHex(MSGP, uint32_t width)
{
    char16_t buf[kSvcMaxNumText] = {};
    char16_t* cursor = buf;
    MSGS_SvcHexToW m{&cursor, MsgU32(MPPTR), width};
    if (IMObject* svc = KvServices())
        svc->Msg(MSG_SvcHexToW, &m);
    SetNumberText(buf);
    return IM_RTN_NOTHING;
}

// ---- Mouse ------------------------------------------------------------------

int32_t CEditCtl::HitIndex(int32_t x) const
{
    // Returns the first boundary k whose x plus half the next character's width reaches x, so a
    // click goes to the nearer side of a character. With boundaries 10, 20, 30 and x = 16: at k =
    // 0 the half is (20 - 10 + 1) / 2 = 5 and 15 < 16; at k = 1 it is 25 >= 16, so 1. Past the end
    // it returns m_laidCount.
    for (int32_t k = 0; k <= m_laidCount; ++k) {
        const int32_t half = k < m_laidCount ? (m_positions[size_t(k) + 1] - m_positions[size_t(k)] + 1) / 2 : 0;
        if (m_positions[size_t(k)] + half >= x)
            return k;
    }
    return m_laidCount;
}

void* CEditCtl::OnEditMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    IWinMgr* mgr = KvWinMgr();
    if (mgr)
        mgr->WinMgrSetCursor(CSR_ARROW);
    if (!p)
        return IM_RTN_NOTHING;
    // The picture takes kImageShift units left of the text, so the hit point moves back by that
    // much.
    const int32_t i = HitIndex(p->x - (m_image ? kImageShift : 0));
    bool& doubleClick = DoubleClickFlag();
    bool handled = true;
    switch (p->code) {
    case MC_LDOWN:
        // A press clears the double-click flag, takes focus and places a bare caret, which also
        // sets the anchor for a drag that follows.
        doubleClick = false;
        if (mgr)
            mgr->Msg(MSG_WinMgrSetFocus, this);
        CaretTo(i);
        break;
    case MC_LUP:
    case MC_LDRAG:
        // The one release or drag after a double click is left unhandled, so the select-all stays.
        if (doubleClick) {
            doubleClick = false;
            handled = false;
            break;
        }
        // A drag back onto the anchor collapses to a caret; otherwise the selection spans from
        // anchor to pointer in either direction.
        if (i == m_anchor)
            CaretTo(i);
        else
            SelectRange(m_anchor, i);
        break;
    case MC_LDBLCLK:
        doubleClick = true;
        m_anchor = 0;
        // Select-all uses m_laidCount, the length at the last TextChanged.
        SelectRange(0, m_laidCount);
        break;
    default: handled = false; break;
    }
    if (handled)
        Redraw();
    if (mgr)
        mgr->WinMgrSetCursor(CSR_ARROW);
    return IM_RTN_NOTHING;
}

// ---- Keys -------------------------------------------------------------------

void CEditCtl::Copy()
{
    ObjRef<IStr> piece(MakeSubStr(m_text, uint32_t(m_selStart), uint32_t(m_selEnd - m_selStart)));
    if (!piece)
        return;
    // The copied piece gets CRLF line ends before the window manager takes it.
    piece->StrSetLineEnds(STR_LE_CRLF);
    if (IWinMgr* mgr = KvWinMgr())
        mgr->Msg(MSG_WinMgrCopyText, piece.Get());
}

void CEditCtl::Paste()
{
    // The selection is removed even when the clipboard then gives nothing; the pasted text gets LF
    // line ends, is inserted whole at the caret, and the caret ends after it.
    DeleteSelection();
    CaretTo(m_selStart);
    IWinMgr* mgr = KvWinMgr();
    ObjRef<IStr> clip(mgr ? static_cast<IStr*>(mgr->Msg(MSG_WinMgrPasteText, nullptr)) : nullptr);
    if (!clip)
        return;
    clip->StrSetLineEnds(STR_LE_LF);
    const uint32_t n = clip->StrLength();
    m_text->StrInsert(clip->StrText(), m_selStart, n);
    TextChanged();
    CaretTo(m_selStart + int32_t(n));
}

void CEditCtl::InsertChar(char16_t c)
{
    DeleteSelection();
    // Replaces any selection with the one character.
    m_text->StrInsert(&c, m_selStart, 1);
    TextChanged();
    CaretTo(m_selStart + 1);
}

void CEditCtl::SendText(uint32_t msg)
{
    if (!m_notify)
        return;
    MSGS_EditText m{Text(), this};
    m_notify->Msg(msg, &m);
}

void CEditCtl::TabOut()
{
    // The Tab notice goes first; only if there is no notify target or it answers false is the text
    // also sent as Enter; then the dialog is asked to move focus.
    const bool answered = m_notify && [&] {
        MSGS_EditText m{Text(), this};
        return MsgBool(m_notify->Msg(MSG_EditTab, &m));
    }();
    if (!answered)
        SendText(MSG_EditEnter);
    Msg(MSG_CtlReqDlgTab, nullptr);
}

void* CEditCtl::OnEditKey(MSGP)
{
    if (!m_editable || !m_text)
        return IM_RTN_FALSE;
    // Only the low 16 bits are the key code.
    const uint32_t k = MsgU32(MPPTR) & 0xFFFF;
    const int32_t len = Length();
    IWinMgr* mgr = KvWinMgr();
    const bool shift = mgr && mgr->WinMgrIsShiftDown();
    switch (k) {
    case KEY_ENTER: SendText(MSG_EditEnter); return IM_RTN_TRUE;
    case KEY_TAB: TabOut(); return IM_RTN_TRUE;
    case KEY_ESC: {
        // Escape replaces the whole text with one escape character and tabs out, so listeners
        // receive that one-character text.
        const char16_t esc = char16_t(KEY_ESC);
        m_text->StrClear();
        m_text->StrInsert(&esc, 0, 1);
        TextChanged();
        CaretTo(Length());
        TabOut();
        return IM_RTN_TRUE;
    }
    case kCtrlA: m_anchor = 0; SelectRange(0, len); break;
    case kCtrlC: Copy(); break;
    // Cut is copy then delete; the extra CaretTo collapses the anchor when nothing was selected.
    case kCtrlX: Copy(); DeleteSelection(); CaretTo(m_selStart); break;
    case kCtrlV: Paste(); break;
    case KEY_BACK:
        // With no selection, Backspace removes the character before the anchor; at position 0
        // nothing happens.
        if (!DeleteSelection() && m_anchor - 1 >= 0) {
            CaretTo(m_anchor - 1);
            m_text->StrDelete(uint32_t(m_selStart), 1);
            TextChanged();
        }
        break;
    case KEY_DEL:
        // With no selection, Delete removes the character after the caret, if there is one.
        if (!DeleteSelection() && m_selStart < len) {
            m_text->StrDelete(uint32_t(m_selStart), 1);
            TextChanged();
        }
        break;
    // Line feed and the vertical arrows change nothing in one line, yet still report true and
    // redraw.
    case kLineFeed:
    case KEY_UP:
    case KEY_DOWN: break;
    case KEY_LEFT:
        // Shift+Left first pulls the far end back to the anchor, then grows leftward: with anchor
        // 3 and selection 3..5, two presses give 3..3 and a third gives 2..3.
        if (shift) {
            if (m_selEnd > m_anchor)
                --m_selEnd;
            else if (m_selStart > 0)
                --m_selStart;
        } else {
            // Collapses to one before the selection start, never below 0.
            CaretTo(std::max(m_selStart - 1, 0));
        }
        break;
    case KEY_RIGHT:
        if (shift) {
            if (m_selStart < m_anchor)
                ++m_selStart;
            else if (m_selEnd < len)
                ++m_selEnd;
        } else {
            // Collapses to one past the selection end, never beyond the length.
            CaretTo(std::min(m_selEnd + 1, len));
        }
        break;
    case KEY_HOME: CaretTo(0); break;
    case KEY_END: CaretTo(len); break;
    default:
        // Keys that are no character go on to the next handler.
        if (!IsTypedChar(k))
            return IM_RTN_FALSE;
        // Any other typed character replaces the selection.
        InsertChar(char16_t(k));
        break;
    }
    // Every key that gets this far redraws once and reports true.
    Redraw();
    return IM_RTN_TRUE;
}

void* CEditCtl::OnEditKillFocus()
{
    m_focus = 0;
    // The notice carries this field's id; the selection is kept but no longer shown, since both
    // highlight and caret need m_focus.
    if (m_notify) {
        MSGS_CtlNotify n{m_id, this, 0};
        m_notify->Msg(MSG_EditFocusLost, &n);
    }
    Redraw();
    return IM_RTN_NOTHING;
}

// ---- Layout and drawing -----------------------------------------------------

void* CEditCtl::OnEditLocate(MSGP)
{
    // The base sets the child area, which is then shrunk by kInset on every side: a 100-wide area
    // leaves 96.
    CControl::Msg(MSG_CtlLocate, MPPTR);
    m_childArea.left += kInset;
    m_childArea.top += kInset;
    m_childArea.right -= kInset;
    m_childArea.bottom -= kInset;
    return IM_RTN_NOTHING;
}

void CEditCtl::DrawRun(IDraw* draw, int32_t from, int32_t to, int32_t x, int32_t baseline)
{
    if (to <= from)
        return;
    // Copies the run so that DrawText gets a string ending at to.
    const std::u16string piece(Text() + from, size_t(to - from));
    draw->DrawText(x, baseline, piece.c_str());
}

void* CEditCtl::OnEditDraw()
{
    const auto [style, draw] = BeginStylePaint(this, m_shown && m_laidOut, UIE_EDIT, kStyleBody);
    // Without a style the field draws nothing.
    if (!style)
        return IM_RTN_NOTHING;
    draw->DrawClipPush();
    draw->DrawClipRect(RECT{m_rect.left, m_rect.top, m_rect.right - kClipRightCut, m_rect.bottom});
    const int32_t x0 = m_rect.left + kEditTextLeft;
    const int32_t baseline = m_rect.top + kBaseline;
    // The table is sized for the current text, and every entry starts at x0 before the renderer
    // writes the boundaries; hit tests between draws read these values.
    TextChanged();
    std::fill(m_positions.begin(), m_positions.end(), x0);
    draw->DrawTextPositions(Text(), m_laidCount, x0, m_positions.data());
    // A highlight needs a non-empty selection that lies within the measured text.
    const bool hasSelection = m_selEnd > m_selStart && m_selEnd <= m_laidCount;
    if (hasSelection && m_focus) {
        draw->DrawSetFillColor(kSelectionBack);
        draw->DrawFillRect(RECT{m_positions[size_t(m_selStart)], m_rect.top + kSelectionInset,
                                m_positions[size_t(m_selEnd)], m_rect.bottom - kSelectionInset});
        draw->DrawSetTextColor(kTextColor);
        // Three runs, each drawn at its measured start, so only the selected part changes colour.
        DrawRun(draw, 0, m_selStart, m_positions[0], baseline);
        draw->DrawSetTextColor(kSelectionText);
        DrawRun(draw, m_selStart, m_selEnd, m_positions[size_t(m_selStart)], baseline);
        draw->DrawSetTextColor(kTextColor);
        DrawRun(draw, m_selEnd, m_laidCount, m_positions[size_t(m_selEnd)], baseline);
    } else {
        draw->DrawSetTextColor(kTextColor);
        int32_t x = m_positions[0];
        if (m_image) {
            draw->DrawImage(m_image, x, baseline - kImageRaise);
            x += kImageShift;
        }
        draw->DrawText(x, baseline, Text());
    }
    if (m_focus && !hasSelection && m_editable && m_selStart <= m_laidCount) {
        // The caret is a vertical bar one unit left of its boundary, from 14 above to 2 below the
        // baseline, shown only with focus, no selection and editing on.
        const int32_t cx = m_positions[size_t(m_selStart)] - 1;
        draw->DrawSetFillColor(kCaretColor);
        draw->DrawFillRect(RECT{cx, baseline - kCaretAbove, cx, baseline + kCaretBelow});
    }
    draw->DrawClipPop();
    RECT r = m_rect;
    // Children are painted after the clip is popped, so the right-edge cut does not clip them.
    style->UIStylePaintChildren(this, &r);
    style->UIStylePaintBorder(kStyleBody);
    style->UIStylePaintGlyph(kStyleBody);
    return IM_RTN_NOTHING;
}

// ---- The icon button ----------------------------------------------------------

void* CEditCtl::OnAddButton(MSGP)
{
    // Only one button is ever added; later requests do nothing.
    if (m_iconButton)
        return IM_RTN_NOTHING;
    const CTRLLOC loc{int32_t(CTRLLOC_RIGHT), 0, 0, 0, 0, kButtonSize};
    // The message's value becomes the button's id.
    IButtonCtl* button = MakeIconCtl(this, MsgU32(MPPTR), &loc, nullptr, false);
    if (!button)
        return IM_RTN_NOTHING;
    m_iconButton = button;
    button->CtlSetNotify(this);
    button->Msg(MSG_CtlUseUIStyle, nullptr);
    // The icon keeps its own copy of the stock picture.
    if (auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr))
        button->BtnSetImage(style->UIStyleGetImage(kDownArrowImage));
    Redraw();
    return IM_RTN_NOTHING;
}

void* CEditCtl::OnButtonNotify(MSGP)
{
    // A press goes on unchanged to the field's notify target, and then focus comes back to the
    // field.
    if (m_notify)
        m_notify->Msg(MSG_BtnNotify, MPPTR);
    if (IWinMgr* mgr = KvWinMgr())
        mgr->Msg(MSG_WinMgrSetFocus, this);
    return IM_RTN_NOTHING;
}

void* CEditCtl::OnButtonState(MSGP)
{
    // Without a button the state request does nothing.
    return m_iconButton ? m_iconButton->Msg(MSG_BtnSetState, MPPTR) : IM_RTN_NOTHING;
}
