/*
 * Provides a single prompt box for the command manager. MakeCmdRcvr stores it in the hCmdRcvr
 * slot, and the manager's messages set its prompt, typed line, message, progress and cursor
 * coordinates. Show creates a prompt window when one is first needed, attaches the box to it and
 * takes one extra reference; Hide gives that reference back when it closes the window. Without a
 * window the state still changes, but Paint draws nothing. A repeating hide timer closes the box
 * unless a message is up or the box was told to stay, and m_off refuses every showing until the
 * box is switched on again.
 */
#include "prompt/CCmdRcvr.h"

#include <new>

#include "basekit/protocol/CmdScriptMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/timers/ITimeMgr.h"
#include "drawkit/cmd/CmdRecords.h"
#include "drawkit/controls/ICanvas.h"
#include "drawkit/prompt/CmdRcvr.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

namespace {

constexpr uint32_t kFaceColor = 0x3C;            // palette reference
constexpr uint32_t kProgressColor = 0xFFFF0000u;
constexpr uint32_t kTextColor = 0xFF000000u;
constexpr uint32_t kCaretColor = 0xFF0000FFu;
constexpr uint32_t kTranslucent = 2;
constexpr int32_t kPromptLevel = 4;
constexpr int32_t kBarInset = 4;
constexpr int32_t kTextLeft = 6;
constexpr int32_t kTextBaseline = 14;
constexpr int32_t kCaretInset = 2;
constexpr uint32_t kCtlStyle = 1;

// These are compared with the document's MSG_DocGetTrackMode answer; any other value shows no
// coordinates.
enum TrackMode : int32_t { kTrackNone = 0, kTrackAbsolute = 1, kTrackRelative = 2 };

IMObject* WinMgr() { return pgp[hWinMgr]; }
ITimeMgr* Timers() { return GPObj<ITimeMgr>(hTimeMgr); }

void SetText(std::u16string& s, const char16_t* text)
{
    if (text)
        s.assign(text);
    else
        s.clear();
}

void SetText(IStr* s, const char16_t* text)
{
    if (text)
        s->StrSet(text);
    else
        s->StrClear();
}

} // namespace

IControl* MakeCmdRcvr()
{
    // The slot holds at most one box, and a second call makes none.
    if (pgp[hCmdRcvr])
        return nullptr;   // the slot keeps the one it has
    auto* box = new (std::nothrow) CCmdRcvr();
    if (!box)
        return nullptr;
    // A box whose strings could not all be made is released, not stored.
    if (!box->IsUsable()) {
        box->Release();
        return nullptr;
    }
    pgp[hCmdRcvr] = box;
    return box;
}

CCmdRcvr::CCmdRcvr()
    : CControl(nullptr, kCtlStyle), m_coords(MakeStr()),
      m_display(MakeStr()), m_message(MakeStr())
{
    RECT area{1, 1, kWidth - 2, kHeight - 2};
    Msg(MSG_CtlResize, &area);
    if (ITimeMgr* timers = Timers()) {
        // The timer repeats every kHideMs; each tick runs OnTimeTick.
        timers->TimeAdd(this, MSG_TimeTick, kHideMs, kHideTimer);
        timers->TimeResume(kHideTimer);
    }
}

CCmdRcvr::~CCmdRcvr()
{
    // The slot is cleared only while it still names this box.
    if (pgp[hCmdRcvr] == this)
        pgp[hCmdRcvr] = nullptr;
    if (ITimeMgr* timers = Timers())
        timers->TimeRemove(kHideTimer);
    for (IStr* s : {m_coords, m_display, m_message}) {
        if (s)
            s->Release();
    }
}

void* CCmdRcvr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CmdMgrPrompt: return OnPrompt(MPPTR);
    case MSG_CmdMgrEcho: return OnEcho(MPPTR);
    case MSG_CmdMgrShowMsg: return OnShowMsg(MPPTR);
    case MSG_CmdMgrClearMsg: return OnClearMsg(false);
    case MSG_CmdMgrShowProgress: return OnShowProgress(MPPTR);
    case MSG_CmdMgrPromptAt: return OnPromptAt(MPPTR);
    case MSG_CmdMgrShowPrompt: Show(); return IM_RTN_NOTHING;
    case MSG_CmdMgrHidePrompt: Hide(); return IM_RTN_NOTHING;
    case MSG_CmdMgrShowPt2: return OnShowPt2(MPPTR);
    case MSG_CmdMgrShowPt3: return OnShowPt3(MPPTR);
    case MSG_CmdMgrGetLastPt: return &m_last;
    case MSG_CmdMgrSetLastPt: return OnSetLastPt(MPPTR);
    case MSG_CmdMgrPromptOn: return OnPromptOn();
    case MSG_CmdMgrPromptOff: return OnPromptOff();
    case MSG_CmdMgrIsPromptOn: return MRTNVAL(m_off ? 0 : 1);
    case MSG_CmdMgrMovePrompt: return OnMovePrompt(MPPTR);
    case MSG_CmdMgrClearMsgHide: return OnClearMsg(true);
    case MSG_CmdMgrClearLine: return OnClearLine();
    case MSG_CmdMgrKeepPrompt: m_keep = true; return IM_RTN_NOTHING;
    case MSG_TimeTick: return OnTimeTick();
    case MSG_CtlDraw: Paint(); return IM_RTN_NOTHING;
    case MSG_CtlWindow: return static_cast<IMObject*>(m_win);
    case MSG_DbOType: return MRTNVAL(kObjKindCmdRcvr);
    }
    const uint32_t cls = MSGID & MSGC_MASK;
    if (cls == MSGC_DBOBJ || cls == MSGC_CTL)
        return CControl::Msg(MSGID, MPPTR);
    // Messages outside the object and control classes are reported as ignored, not passed to
    // CControl.
    return IM_RTN_IGNORED;
}

// ---- What the command manager passes on ---------------------------------------

void* CCmdRcvr::OnPrompt(MSGP)
{
    MPARMPTR(const char16_t*, text);
    // A script's pause text stands in for the prompt the command asks for.
    const auto* scriptPrompt = reinterpret_cast<const char16_t*>(pgp[hScriptPausePrompt]);
    // An empty slot and a null text both leave the prompt empty.
    SetText(m_prompt, scriptPrompt ? scriptPrompt : text);
    m_coords->StrClear();
    // A new prompt drops the keep flag, so the next tick may hide the box again.
    m_keep = false;
    ShowOrRedraw();
    return IM_RTN_NOTHING;
}

void* CCmdRcvr::OnEcho(MSGP)
{
    MPARMPTR(const char16_t*, text);
    SetText(m_echo, text);
    m_msgMode = false;
    // A typed line leaves message mode and holds the box against the timer.
    m_keep = true;
    ShowOrRedraw();
    return IM_RTN_NOTHING;
}

void* CCmdRcvr::OnShowMsg(MSGP)
{
    MPARMPTR(const MSGS_CmdMgrShowMsg*, m);
    if (!m)
        return IM_RTN_NOTHING;
    SetText(m_message, m->text);
    if (m->clearEcho)
        m_echo.clear();
    m_msgMode = true;
    m_progress = false;
    ShowOrRedraw();
    return IM_RTN_NOTHING;
}

void* CCmdRcvr::OnClearMsg(bool hide)
{
    // Without a message nothing changes and FALSE is returned.
    if (!m_msgMode)
        return IM_RTN_FALSE;
    ClearEchoAndMessage();
    m_msgMode = false;
    Paint();
    if (hide)
        Hide();
    return IM_RTN_TRUE;
}

void* CCmdRcvr::OnShowProgress(MSGP)
{
    MPARMPTR(const MSGS_CmdMgrShowProgress*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // Done and total are set to the same count, so the bar is drawn full.
    m_done = m_total = m->count;
    m_progress = true;
    m_msgMode = true;
    ShowOrRedraw();
    return IM_RTN_NOTHING;
}

void* CCmdRcvr::OnPromptAt(MSGP)
{
    MPARMPTR(const MSGS_CmdMgrPromptAt*, at);
    if (!at)
        return IM_RTN_NOTHING;
    MoveTo(at);
    if (!m_off)
        Show();
    return IM_RTN_NOTHING;
}

void* CCmdRcvr::OnMovePrompt(MSGP)
{
    MPARMPTR(const MSGS_CmdMgrPromptAt*, at);
    if (!at)
        return IM_RTN_FALSE;
    MoveTo(at);
    // The position is kept either way, but the box moves on screen only while a message is up and
    // it is switched on.
    if (!m_msgMode || m_off)
        return IM_RTN_FALSE;
    Show();
    return IM_RTN_TRUE;
}

void* CCmdRcvr::OnShowPt2(MSGP)
{
    MPARMPTR(const MSGS_CmdMgrShowPt2*, m);
    if (!m || !m->pt)
        return IM_RTN_NOTHING;
    m_coords->StrClear();
    switch (TrackMode(m->doc)) {
    case kTrackAbsolute: m_coords->StrAppendPt2(m->pt); break;
    case kTrackRelative: {
        // For example, a point (12, 7) with last point (10, 3) shows "@" followed by the delta (2,
        // 4); the z of m_last is not used.
        const GPOINT2D d{m->pt->x - m_last.x, m->pt->y - m_last.y};
        m_coords->StrAppendChar(u'@');
        m_coords->StrAppendPt2(&d);
        break;
    }
    default: break;
    }
    Paint();
    return IM_RTN_NOTHING;
}

void* CCmdRcvr::OnShowPt3(MSGP)
{
    MPARMPTR(const MSGS_CmdMgrShowPt3*, m);
    if (!m || !m->pt)
        return IM_RTN_NOTHING;
    m_coords->StrClear();
    // Only absolute tracking shows a 3D point; relative tracking leaves the coordinates empty.
    if (TrackMode(m->doc) == kTrackAbsolute)
        m_coords->StrAppendPt3(m->pt);
    Paint();
    return IM_RTN_NOTHING;
}

void* CCmdRcvr::OnSetLastPt(MSGP)
{
    MPARMPTR(const GPOINT3D*, pt);
    if (pt)
        m_last = *pt;
    return IM_RTN_NOTHING;
}

void* CCmdRcvr::OnPromptOn()
{
    m_off = false;
    Show();
    return IM_RTN_NOTHING;
}

void* CCmdRcvr::OnPromptOff()
{
    m_off = true;
    // m_off is set first, so no Show runs until OnPromptOn.
    Msg(MSG_CmdMgrHidePrompt, nullptr);
    return IM_RTN_NOTHING;
}

void* CCmdRcvr::OnClearLine()
{
    ClearEchoAndMessage();
    m_msgMode = false;
    Paint();
    return IM_RTN_NOTHING;
}

// A message or a kept box stays; the timer itself keeps running.
void* CCmdRcvr::OnTimeTick()
{
    // Returning TRUE keeps the tick handled even when nothing is hidden.
    if (m_win && !m_msgMode && !m_keep)
        Hide();
    return IM_RTN_TRUE;
}

// ---- Showing, hiding and painting ----------------------------------------------

// The position is taken to the screen even while the box is off, so that
// switching it on shows it where the cursor was last reported.
void CCmdRcvr::MoveTo(const MSGS_CmdMgrPromptAt* at)
{
    tagPOINT pt{at->x, at->y};
    IMObject* mgr = WinMgr();
    // Without a control or window manager the point is taken as already in screen units.
    if (at->control && mgr) {
        MSGS_WinMgrMapPoint map{at->control, &pt};
        mgr->Msg(MSG_WinMgrClientToScreen, &map);
    }
    m_x = pt.x;
    m_y = pt.y;
}

void CCmdRcvr::Show()
{
    // Nothing shows unless m_shown is set and the box is switched on; the position is still kept
    // by MoveTo.
    if (!m_shown || m_off)
        return;
    if (m_win) {
        m_win->WinMove(m_x, m_y);
    } else {
        // The prompt window is placed over the mouse window at the last reported position.
        m_win = MakeWindow(WT_PROMPT, AsView<IControl>(pgp[hMouseWin]), m_x, m_y, kWidth, kHeight, false, false);
        if (!m_win)
            return;
        // The window holds the box while it shows it; the command manager
        // keeps its own reference.
        AddRef();
        // Attaching comes before the resize, so the area is set against the new window.
        Msg(MSG_CtlAttach, m_win);
        m_win->WinSetTranslucency(kTranslucent);
        m_win->WinSetLevel(kPromptLevel);
        RECT area{1, 1, kWidth - 2, kHeight - 2};
        Msg(MSG_CtlResize, &area);
        if (IMObject* mgr = WinMgr())
            mgr->Msg(MSG_WinMgrSetPopup, m_win);
        m_win->WinShow();
        if (IMObject* cmds = pgp[hCmdMgr])
            cmds->Msg(MSG_CmdMgrFocus, nullptr);
        // The running command writes its prompt into the new box.
        if (IMObject* cmd = pgp[hCurCmd])
            cmd->Msg(MSG_CmdRestore, nullptr);
        if (!m_win)
            return;   // the command hid the box again
    }
    Paint();
    // The hide countdown restarts only while no typed line is shown.
    if (m_echo.empty()) {
        if (ITimeMgr* timers = Timers())
            timers->TimeRestart(kHideTimer, 0);
    }
}

// A message keeps the box on screen until it is cleared.
void CCmdRcvr::Hide()
{
    // The timer resumes even when the box stays up, so later ticks keep checking.
    if (ITimeMgr* timers = Timers())
        timers->TimeResume(kHideTimer);
    if (!m_win || m_msgMode)
        return;
    IWindow* win = m_win;
    // m_win is cleared before detaching and closing, so any paint they cause returns early.
    m_win = nullptr;
    Msg(MSG_CtlDetach, nullptr);
    Msg(MSG_CtlParentChanged, nullptr);   // forgets the window and its renderer
    if (IMObject* mgr = WinMgr())
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
    win->WinClose();
    Release();   // the window's hold; the command manager's stays
}

void CCmdRcvr::ShowOrRedraw()
{
    if (m_win)
        Paint();
    else
        Show();
}

const char16_t* CCmdRcvr::DisplayText()
{
    // A message replaces the prompt; the typed line, or else the coordinates, follows either one.
    // For example, prompt "Point: " with coordinates "10,5" and no typed line gives "Point: 10,5".
    if (m_msgMode)
        m_display->StrSetStr(m_message);
    else
        m_display->StrSet(m_prompt.c_str());
    if (!m_echo.empty())
        m_display->StrAppend(m_echo.c_str());
    else
        m_display->StrAppendStr(m_coords);
    return m_display->StrText();
}

void CCmdRcvr::Paint()
{
    if (!m_shown || !m_win)
        return;
    auto* d = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!d)
        return;
    const RECT r = m_rect;
    d->DrawSetFillColor(kFaceColor);
    d->DrawFillRect(r);
    // In progress mode only the face and the bar are drawn, without any text.
    if (m_msgMode && m_progress) {
        // A total of 0 has no share to show: the bar is left out.
        if (m_total > 0) {
            const int64_t span = int64_t(r.right - kBarInset) - (r.left + kBarInset) + 1;
            // With left 1 and right 358, span is (358 - 4) - (1 + 4) + 1 = 350; done 5 of total 10
            // gives width 175. The 64-bit product keeps span times done from overflowing.
            const int64_t width = span * m_done / m_total;
            d->DrawSetFillColor(kProgressColor);
            d->DrawFillRect(RECT{r.left + kBarInset, r.top + kBarInset, r.left + kBarInset + int32_t(width),
                                 r.bottom - kBarInset});
        }
        m_win->WinUpdate();
        return;
    }
    const char16_t* text = DisplayText();
    if (IMObject* mgr = WinMgr())
        mgr->Msg(MSG_WinMgrSetUIFont, d);
    d->DrawSetTextColor(kTextColor);
    d->DrawText(r.left + kTextLeft, r.top + kTextBaseline, text);
    if (m_focus) {
        SIZE size{0, 0};
        d->DrawTextSize(text, &size);
        // The caret sits at the end of the drawn text, measured with the UI font set just before.
        const int32_t x = r.left + kTextLeft + size.cx - 1;
        d->DrawSetFillColor(kCaretColor);
        d->DrawFillRect(RECT{x, r.top + kCaretInset, x, r.bottom - kCaretInset});
    }
    m_win->WinUpdate();
}

void CCmdRcvr::ClearEchoAndMessage()
{
    m_echo.clear();
    m_message->StrClear();
}

int32_t CCmdRcvr::TrackMode(IMObject* doc)
{
    // The document under the cursor wins over the one the point came with, and without either
    // nothing is tracked.
    IMObject* under = pgp[hCsrDoc] ? pgp[hCsrDoc] : doc;
    return under ? MsgI32(under->Msg(MSG_DocGetTrackMode, nullptr)) : kTrackNone;
}
