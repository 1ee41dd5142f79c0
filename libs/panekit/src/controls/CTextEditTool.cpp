/*
 * Edits a borrowed cell string in place, with a selection kept as start, end and anchor. Keys and
 * mouse packets change the text and selection and then ask the owner to redraw; a key that changes
 * the text also triggers a text-changed notice. Drawing measures each caret place into
 * m_positions, and a mouse hit is worked out from those places. The set-rect message measures at
 * once, so a press that comes before the first draw still lands on a measured place.
 */
#include "controls/CTextEditTool.h"

#include <algorithm>
#include <string>

#include "basekit/strings/IStr.h"
#include "panekit/controls/KeyChars.h"
#include "panekit/clipboard/IClipboard.h"
#include "panekit/controls/IControl.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr int32_t kTextLeft = 4;           // the first caret position from the left edge
// Text and selection are clipped this far short of the right edge; the frame is drawn after the
// clip is removed.
constexpr int32_t kClipRightCut = 4;
constexpr int32_t kBaselineUp = 4;         // the baseline above the bottom edge
constexpr int32_t kCaretTop = 18;          // the caret bar from bottom - 18 to bottom - 2
constexpr int32_t kCaretBottom = 2;
constexpr int32_t kSelectionInset = 3;
constexpr int32_t kHitSlack = 2;
constexpr int32_t kFrameStyle = 9;
constexpr uint32_t kBackColor = 114;       // palette colours of the editor
constexpr uint32_t kTextColor = 115;
constexpr uint32_t kSelectionBack = 116;
constexpr uint32_t kSelectionText = 117;
constexpr uint32_t kCaretColor = 51;

// Ctrl+letter arrives as the letter's control character code.
constexpr uint32_t kCtrlA = 1;
constexpr uint32_t kCtrlC = 3;
constexpr uint32_t kCtrlV = 22;
constexpr uint32_t kCtrlX = 24;
constexpr uint32_t kLineFeed = 10;
// Only the low 16 bits of the key message are read.
constexpr uint32_t kKeyMask = 0xFFFF;

} // namespace

CTextEditTool* CTextEditTool::Make(IMObject* owner, IStr* text)
{
    // A null owner or text gives no tool.
    if (!owner || !text)
        return nullptr;
    auto* tool = new CTextEditTool(owner, text);
    // If either private string could not be made, the tool is released and null is returned.
    if (!tool->m_saved || !tool->m_scratch) {
        tool->Release();
        return nullptr;
    }
    return tool;
}

CTextEditTool::CTextEditTool(IMObject* owner, IStr* text) : m_owner(owner), m_text(text)
{
    // m_saved copies the text at the start of the edit, for Esc to restore.
    m_saved = MakeStr(text);
    m_scratch = MakeStr();
    // The caret table gets its Length() + 1 entries before anything can index it.
    SizePositions();
}

CTextEditTool::~CTextEditTool()
{
    if (m_saved)
        m_saved->Release();
    if (m_scratch)
        m_scratch->Release();
}

void* CTextEditTool::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CtlMouse: return OnToolMouse(MPPTR);
    case MSG_CtlKey: return OnToolKey(MPPTR);
    case MSG_CtlDraw: return OnToolDraw();
    case MSG_CtlSetFocus: m_focused = 1; return IM_RTN_NOTHING;
    case MSG_CtlKillFocus: m_focused = 0; return IM_RTN_NOTHING;
    case MSG_CtlSetEditRect: return OnSetEditRect(MPPTR);
    case MSG_CtlEditSelectAll: return OnSelectAll();
    }
    // Messages not listed are reported as ignored, so the owner can handle them.
    return IM_RTN_IGNORED;
}

// ---- Text, caret and selection ------------------------------------------------

int32_t CTextEditTool::Length()
{
    return int32_t(m_text->StrLength());
}

void CTextEditTool::CaretTo(int32_t p)
{
    m_selStart = m_selEnd = m_anchor = p;
}

void CTextEditTool::SizePositions()
{
    // A text of 5 characters needs 6 places: one before each character and one after the last.
    const size_t want = size_t(Length()) + 1;
    if (m_positions.size() < want) {
        // Until the next draw measures them, new places sit at the old end.
        const int32_t last = m_positions.empty() ? m_rect.left + kTextLeft : m_positions.back();
        // The table only grows; after a deletion the extra tail entries are left as they are.
        m_positions.resize(want, last);
    }
}

void CTextEditTool::Changed()
{
    m_owner->Msg(MSG_CtlChanged, MsgParmBool(true));
}

void CTextEditTool::TextChanged()
{
    SizePositions();
    m_owner->Msg(MSG_CtlTextChanged, this);
}

bool CTextEditTool::DeleteSelection()
{
    if (!HasSelection())
        return false;
    // StrDelete takes a start and a count, here the selection's width.
    m_text->StrDelete(uint32_t(m_selStart), uint32_t(m_selEnd - m_selStart));
    CaretTo(m_selStart);
    return true;
}

void CTextEditTool::Copy()
{
    if (!HasSelection())
        return;
    const char16_t* t = m_text->StrText();
    // The selection is copied into scratch first, because the window manager takes a whole string.
    m_scratch->StrSetN(t + m_selStart, uint32_t(m_selEnd - m_selStart));
    if (IWinMgr* mgr = KvWinMgr())
        mgr->Msg(MSG_WinMgrCopyText, m_scratch);
}

// Pastes of any length are taken whole: the caret table grows with the text.
void CTextEditTool::Paste()
{
    DeleteSelection();
    IWinMgr* mgr = KvWinMgr();
    // ObjRef holds the pasted string and releases it when Paste returns.
    ObjRef<IStr> clip(mgr ? static_cast<IStr*>(mgr->Msg(MSG_WinMgrPasteText, nullptr)) : nullptr);
    if (!clip)
        return;
    m_scratch->StrSetStr(clip.Get());
    const uint32_t n = m_scratch->StrLength();
    // The text is inserted at the caret the deletion left, and the caret ends up after it.
    m_text->StrInsert(m_scratch->StrText(), m_selStart, n);
    CaretTo(m_selStart + int32_t(n));
}

void CTextEditTool::InsertChar(char16_t c)
{
    DeleteSelection();
    m_text->StrInsert(&c, m_selStart, 1);
    CaretTo(m_selStart + 1);
}

void CTextEditTool::Backspace()
{
    // With no selection, the anchor is the caret. At 0 there is nothing before it to delete.
    // Otherwise, for example with the caret at 3, the caret moves to 2 and the character at 2 is
    // deleted.
    if (DeleteSelection() || m_anchor - 1 < 0)
        return;
    CaretTo(m_anchor - 1);
    m_text->StrDelete(uint32_t(m_selStart), 1);
}

void CTextEditTool::DeleteAtCaret()
{
    // At the end of the text there is nothing after the caret, so Delete does nothing.
    if (!DeleteSelection() && m_selStart < Length())
        m_text->StrDelete(uint32_t(m_selStart), 1);
}

// Esc puts the text back as it was when the edit began and goes on editing;
// the selection is kept inside the restored text so that no later key
// reaches past its end.
void CTextEditTool::RestoreSaved()
{
    m_text->StrSetStr(m_saved);
    const int32_t len = Length();
    m_selStart = std::min(m_selStart, len);
    m_selEnd = std::min(m_selEnd, len);
    m_anchor = std::min(m_anchor, len);
}

void CTextEditTool::ShiftLeft()
{
    // Shift+Left first shrinks a selection that reaches right of the anchor. For example, anchor 2
    // with [2,4] becomes [2,3]. Otherwise it grows the selection leftward and stops at 0.
    if (m_anchor < m_selEnd)
        --m_selEnd;
    else if (m_selStart - 1 >= 0)
        --m_selStart;
}

void CTextEditTool::ShiftRight(int32_t len)
{
    // This mirrors ShiftLeft: it first shrinks a selection that reaches left of the anchor, then
    // grows rightward up to len.
    if (m_selStart < m_anchor)
        ++m_selStart;
    else if (m_selEnd + 1 <= len)
        ++m_selEnd;
}

void* CTextEditTool::OnSelectAll()
{
    m_anchor = m_selStart = 0;
    m_selEnd = Length();
    Changed();
    return IM_RTN_NOTHING;
}

// ---- Keys ---------------------------------------------------------------------

void* CTextEditTool::OnToolKey(MSGP)
{
    const uint32_t k = MsgU32(MPPTR) & kKeyMask;
    const int32_t len = Length();
    IWinMgr* mgr = KvWinMgr();
    bool edits = false;
    switch (k) {
    case KEY_TAB:
    case KEY_ENTER: {
        // Tab and Enter end the edit. The owner is told which key ended it, and no redraw is asked
        // for here.
        MSGS_CtlEditDone done{this, uint16_t(k)};
        m_owner->Msg(MSG_CtlEditDone, &done);
        return IM_RTN_TRUE;
    }
    case KEY_LEFT:
        if (mgr && mgr->WinMgrIsShiftDown())
            ShiftLeft();
        else
            CaretTo(std::max(m_selStart - 1, 0));
        break;
    case KEY_RIGHT:
        if (mgr && mgr->WinMgrIsShiftDown())
            ShiftRight(len);
        else
            CaretTo(std::min(m_selEnd + 1, len));
        break;
    case KEY_HOME: CaretTo(0); break;
    case KEY_END: CaretTo(len); break;
    case KEY_UP:
    case KEY_DOWN:
    // Vertical keys and line feed are consumed without effect, because the text is a single line.
    case kLineFeed: break;
    case kCtrlA: m_anchor = m_selStart = 0; m_selEnd = len; break;
    case kCtrlC: Copy(); break;
    // Cut is Copy and then removal of the same selection.
    case kCtrlX: Copy(); DeleteSelection(); edits = true; break;
    case kCtrlV: Paste(); edits = true; break;
    case KEY_BACK: Backspace(); edits = true; break;
    case KEY_DEL: DeleteAtCaret(); edits = true; break;
    case KEY_ESC: RestoreSaved(); edits = true; break;
    default:
        // A key that is no character goes back to the grid unhandled, so
        // that the dialog and the window manager still see it.
        if (!IsTypedChar(k))
            return IM_RTN_FALSE;
        InsertChar(char16_t(k));
        edits = true;
        break;
    }
    // Only editing keys send the text-changed notice. Every handled key gets a redraw.
    if (edits)
        TextChanged();
    Changed();
    return IM_RTN_TRUE;
}

// ---- Mouse --------------------------------------------------------------------

int32_t CTextEditTool::HitIndex(int32_t x) const
{
    // Hit-testing uses only the places measured at the last draw, and never more than the table
    // holds.
    const int32_t len = std::min(m_drawnLength, int32_t(m_positions.size()) - 1);
    for (int32_t i = 0; i < len; ++i) {
        const int32_t a = m_positions[size_t(i)];
        const int32_t b = m_positions[size_t(i) + 1];
        // A point belongs past character i once it is within 2 px of that character's middle. For
        // example, with places 4 and 10 the middle is 7, so x < 5 gives index 0.
        if (x + kHitSlack < a + ((b - a) >> 1))
            return i;
    }
    // The result never goes below 0.
    return std::max(len, 0);
}

void* CTextEditTool::OnToolMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    if (!p)
        return IM_RTN_NOTHING;
    // The index is bounded by the text as it is now, which a key may have
    // shortened since the last draw.
    const int32_t index = std::min(HitIndex(p->x), Length());
    switch (p->code) {
    case MC_LDOWN:
        // A press also gives focus, which the caret bar needs in order to be drawn.
        m_focused = 1;
        CaretTo(index);
        break;
    case MC_LDRAG:
        // While dragging, the selection always runs between the anchor and the hit index,
        // whichever side the pointer is on. Returning to the anchor collapses it back to a caret.
        if (index < m_anchor && index != m_selStart) {
            m_selStart = index;
            m_selEnd = m_anchor;
        } else if (index > m_anchor && index != m_selEnd) {
            m_selStart = m_anchor;
            m_selEnd = index;
        } else if (index == m_anchor) {
            CaretTo(index);
        }
        break;
    case MC_LDBLCLK:
        // A double click selects the whole text.
        m_anchor = m_selStart = 0;
        m_selEnd = Length();
        break;
    // Other mouse codes neither change nor redraw anything.
    default: return IM_RTN_NOTHING;
    }
    Changed();
    return IM_RTN_NOTHING;
}

// ---- Drawing ------------------------------------------------------------------

void* CTextEditTool::OnSetEditRect(MSGP)
{
    MPARMPTR(const RECT*, r);
    if (!r)
        return IM_RTN_NOTHING;
    m_rect = *r;
    // A press that opens the cell comes right after this, before any draw:
    // the caret places are measured now so that it lands where it points.
    if (auto* draw = static_cast<IDraw*>(m_owner->Msg(MSG_CtlGetDraw, nullptr)))
        Measure(draw);
    Changed();
    return IM_RTN_NOTHING;
}

void CTextEditTool::Measure(IDraw* draw)
{
    SizePositions();
    const int32_t x0 = m_rect.left + kTextLeft;
    // Every place is reset to the text's left edge before the renderer fills the table in.
    std::fill(m_positions.begin(), m_positions.end(), x0);
    // m_drawnLength records how many characters this measurement covered, and HitIndex reads it.
    m_drawnLength = Length();
    draw->DrawTextPositions(m_text->StrText(), m_drawnLength, x0, m_positions.data());
}

void* CTextEditTool::OnToolDraw()
{
    auto* draw = static_cast<IDraw*>(m_owner->Msg(MSG_CtlGetDraw, nullptr));
    if (!draw)
        return IM_RTN_NOTHING;
    const char16_t* text = m_text->StrText();
    const int32_t len = Length();
    draw->DrawSetFillColor(kBackColor);
    draw->DrawFillRect(m_rect);
    draw->DrawClipPush();
    draw->DrawClipRect(RECT{m_rect.left, m_rect.top, m_rect.right - kClipRightCut, m_rect.bottom});
    // The text is measured again on each draw, so its places follow the owner's current font.
    Measure(draw);
    const int32_t baseline = m_rect.bottom - kBaselineUp;
    // Clamping keeps both selection ends inside the measured table.
    const int32_t start = std::min(m_selStart, len);
    const int32_t end = std::min(m_selEnd, len);
    // The run lambda draws characters [from, to) starting at the measured place of from, and skips
    // empty runs.
    auto run = [&](int32_t from, int32_t to, uint32_t color) {
        if (to <= from)
            return;
        draw->DrawSetTextColor(color);
        draw->DrawText(m_positions[size_t(from)], baseline, std::u16string(text + from, size_t(to - from)).c_str());
    };
    // A selection is drawn as a filled band between its measured places, inset 3 px top and
    // bottom, under three runs of text. For example, "abcdef" with [2,4] draws 0–2 normal, 2–4 in
    // the selection colour and 4–6 normal.
    if (end > start) {
        draw->DrawSetFillColor(kSelectionBack);
        draw->DrawFillRect(RECT{m_positions[size_t(start)], m_rect.top + kSelectionInset, m_positions[size_t(end)],
                                m_rect.bottom - kSelectionInset});
        run(0, start, kTextColor);
        run(start, end, kSelectionText);
        run(end, len, kTextColor);
    } else {
        run(0, len, kTextColor);
        // The caret is shown only with focus and no selection. It sits one pixel left of its
        // place.
        if (m_focused) {
            const int32_t x = m_positions[size_t(start)] - 1;
            draw->DrawSetFillColor(kCaretColor);
            draw->DrawFillRect(RECT{x, m_rect.bottom - kCaretTop, x, m_rect.bottom - kCaretBottom});
        }
    }
    // The clip is popped before the frame, so the frame covers the full rectangle. Only that
    // rectangle is presented.
    draw->DrawClipPop();
    draw->DrawFrame(kFrameStyle, m_rect);
    draw->DrawPresent(&m_rect);
    return IM_RTN_NOTHING;
}
