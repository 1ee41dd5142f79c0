// The window manager's answers to where the pointer is, apart from the
// routing of mouse packets: the control it left, the rollover that brings a
// hovered document window forward, the tooltip delay and the tooltips of the
// caption buttons, and the running command's cursor kept while the text
// editor is open and the pointer is over other controls.

#include <algorithm>
#include <string_view>

#include <basekit.h>

#include "basekit/rsc/IRscMgr.h"
#include "basekit/timers/ITimeMgr.h"
#include "panekit/controls/Tooltip.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/window/IWindow.h"
#include "window/CWinMgr.h"

namespace {

// How OnRaiseWindow brings a hovered window forward.
constexpr uint32_t kRaiseHover = 13;
// Tooltips of the caption buttons: resource texts, shown 12 right of and 23
// below the pointer.
constexpr uint32_t kCloseTipText = 460;
constexpr uint32_t kMaximiseTipText = 461;
constexpr uint32_t kMinimiseTipText = 462;
constexpr uint32_t kRestoreTipText = 485;
constexpr int32_t kTipOffsetX = 12;
constexpr int32_t kTipOffsetY = 23;

} // namespace

void* CWinMgr::OnMouseLeave(MOUSEPKT* p)
{
    // A control holding the capture has the pointer wherever it goes, so
    // the window it left is not left: an open menu lives in a window of
    // its own, and the pointer entering it must not close it.
    if (m_capture)
        return IM_RTN_NOTHING;
    if (IMObject* last = m_lastHovered) {
        m_lastHovered = nullptr;
        last->Msg(MSG_CtlMouse, p);
    }
    OnCancelPopups();
    return IM_RTN_NOTHING;
}

bool CWinMgr::LeaveLastHovered(IMObject* target)
{
    if (m_lastHovered && m_lastHovered != target && target != pgp[hCurTooltip]) {
        MOUSEPKT leave = m_packet;
        leave.code = MC_LEAVE;
        leave.control = m_lastHovered;
        IMObject* old = m_lastHovered;
        m_lastHovered = target;
        old->Msg(MSG_CtlMouse, &leave);
        // The first move into a new control only tells the old one.
        if (m_packet.code == MC_MOVE || m_packet.code == MC_LDRAG)
            return true;
    }
    m_lastHovered = target;
    return false;
}

void CWinMgr::RollOver(IMObject* target, const SESSIONDATA* s)
{
    if (!m_capture && m_sysDlgNesting == 0 && s) {
        IMObject* top = static_cast<IMObject*>(OnTopDocOrDialog());
        IMObject* targetWin = WindowOf(target);
        if (top && targetWin && targetWin != top &&
            (s->rolloverAlways != 0 || (m_buttonHeld && s->rolloverDrag != 0))) {
            pgp[hMouseWin] = top;
            MSGS_WinMgrHover hover{static_cast<IWindow*>(targetWin), 0};
            if (MsgBool(OnHoverWindow(&hover)) && pgp[hActiveTextEdit])
                RestoreCommandCursor();
        }
    }
    pgp[hMouseWin] = m_packet.window;
}

bool CWinMgr::HideTooltipOver(IMObject* target)
{
    IMObject* tip = pgp[hCurTooltip];
    if (!tip)
        return false;
    tip->Msg(MSG_CtlHideTooltip, nullptr);
    return target == tip;
}

void CWinMgr::HoldTooltipDelay(const SESSIONDATA* s)
{
    // The tooltip delay is held while the pointer moves over controls; the
    // tick and the frame test start it again.
    if (s && s->ttShowMs != 0) {
        if (ITimeMgr* timers = Timers())
            timers->TimePause(kTooltipTimer);
    }
}

void CWinMgr::KeepTextCursor(IMObject* target)
{
    // Over the canvas the command draws its own cursor; anywhere else the
    // text editor's caret would be left without it.
    if (pgp[hActiveTextEdit] && MsgU32(target->Msg(MSG_DbOType, nullptr)) != DBOTYPE_CANVAS)
        RestoreCommandCursor();
}

void CWinMgr::RestoreCommandCursor()
{
    if (IMObject* cmd = pgp[hCurCmd])
        cmd->Msg(MSG_CmdRestoreCsr, nullptr);
}

void* CWinMgr::OnTimeTick(void*)
{
    if (ITimeMgr* timers = Timers())
        timers->TimeResume(kTooltipTimer);
    const SESSIONDATA* s = KvSession();
    IMObject* c = m_packet.control;
    if (s && s->ttShowMs != 0 && m_tooltipsEnabled && c && (c == this || InControlsTree(c))) {
        MSGS_CtlTooltip tip{0, m_packet.x, m_packet.y};
        c->Msg(MSG_CtlTooltip, &tip);
    }
    return IM_RTN_TRUE;
}

void* CWinMgr::OnHoverWindow(MSGP)
{
    MPARMPTR(const MSGS_WinMgrHover*, h);
    if (!h)
        return IM_RTN_FALSE;
    IMObject* w = h->window;
    m_lastHoveredWindow = w;
    if (w == pgp[hMouseWin])
        return IM_RTN_FALSE;
    m_hoverCandidate = w;
    const SESSIONDATA* s = KvSession();
    if (s && s->rolloverDelay != 0) {
        if (ITimeMgr* timers = Timers())
            timers->TimeAdd(this, MSG_WinMgrHoverTimer, uint32_t(std::max(s->rolloverDelay, 0)), kHoverTimer);
    }
    return IM_RTN_TRUE;
}

void* CWinMgr::OnHoverTimer()
{
    if (ITimeMgr* timers = Timers())
        timers->TimeResume(kHoverTimer);
    if (m_hoverCandidate && m_hoverCandidate == pgp[hMouseWin]) {
        pgp[hDocWindow] = m_lastHoveredWindow;
        if (m_lastHoveredWindow) {
            MSGS_WinMgrRaise raise{static_cast<IWindow*>(m_lastHoveredWindow), kRaiseHover};
            OnRaiseWindow(&raise);
        }
    }
    return IM_RTN_FALSE;
}

void* CWinMgr::OnTooltip(MSGP)
{
    MPARMPTR(const MSGS_CtlTooltip*, t);
    IMObject* win = m_packet.window;
    if (!t || !win || MsgU32(win->Msg(MSG_WinGetType, nullptr)) != WT_DOCUMENT ||
        !MsgBool(win->Msg(MSG_WinHasCaptionButtons, nullptr)))
        return IM_RTN_TRUE;
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    uint32_t text = kCloseTipText;
    if (m_captionHit == 1)
        text = MsgBool(win->Msg(MSG_WinIsMaximized, nullptr)) ? kRestoreTipText : kMaximiseTipText;
    else if (m_captionHit == 2)
        text = kMinimiseTipText;
    const char16_t* words = rsc ? rsc->RscText(text) : nullptr;
    if (words && *words && std::u16string_view(words) != kRscBadText) {
        MakeTooltip(static_cast<IWindow*>(win), t->x + kTipOffsetX, t->y + kTipOffsetY, words);
    }
    return IM_RTN_TRUE;
}
