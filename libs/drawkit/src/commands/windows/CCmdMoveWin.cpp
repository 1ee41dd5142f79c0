#include "commands/windows/CCmdMoveWin.h"

#include <new>

#include "basekit/protocol/WinMgrMsgs.h"
#include "cmd/CmdSend.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

using cmdeng::SendSlot;

namespace {

constexpr uint32_t kRscDragPrompt = 469;
constexpr uint32_t kTranslucentWhileMoved = 2;
constexpr uint32_t kOpaque = 0;

IMObject* StartStatus(uintptr_t status)
{
    return reinterpret_cast<IMObject*>(status);
}

}  // namespace

bool CCmdMoveWin::s_moveEnded = false;

IMObject* StartCmdMoveWin()
{
    CCmdMoveWin::ClearMoveEnded();
    auto* cmd = new (std::nothrow) CCmdMoveWin(false);
    if (!cmd)
        return StartStatus(CMDSTART_DONE);
    cmd->Msg(MSG_CmdRestore, nullptr);
    return cmd;
}

// Started by a press on an object: that press begins the move at once.
IMObject* StartCmdMoveObjWin()
{
    IMObject* under = pgp[hMouseWin];
    if (!under)
        return StartCmdMoveWin();
    CCmdMoveWin::ClearMoveEnded();
    auto* cmd = new (std::nothrow) CCmdMoveWin(true);
    if (!cmd)
        return StartStatus(CMDSTART_DONE);
    cmd->Msg(MSG_CmdRestore, nullptr);
    const auto* now = static_cast<const MOUSEPKT*>(SendSlot(hWinMgr, MSG_WinMgrGetMousePkt));
    MOUSEPKT pkt = now ? *now : MOUSEPKT{};
    pkt.window = static_cast<IWindow*>(under);
    cmd->Msg(MSG_CmdMouse, &pkt);
    if (CCmdMoveWin::MoveEnded())
        return StartStatus(CMDSTART_DONE);
    return cmd;
}

// The window-drag flag is up for the whole command: while it is, the window
// manager hands every press to the command manager, so that a press on a
// dialog's controls reaches this command rather than the control.
CCmdMoveWin::CCmdMoveWin(bool objectMode) : CCmd(CMDTYPE_NORMAL), m_objectMode(objectMode ? 1 : 0)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
    SendSlot(hWinMgr, MSG_WinMgrSetDragging, MsgParmBool(true));
}

CCmdMoveWin::~CCmdMoveWin()
{
    // An abort in the middle of a drag must not leave the mouse captured or
    // the window translucent.
    if (m_window)
        EndDrag();
    SendSlot(hWinMgr, MSG_WinMgrSetDragging, MsgParmBool(false));
    s_moveEnded = true;
    SendSlot(hCmdMgr, MSG_CmdMgrPromptOn);
}

void* CCmdMoveWin::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(kRscDragPrompt));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdMoveWin::OnCmdMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    if (!pkt)
        return IM_RTN_NOTHING;
    switch (pkt->code) {
    case MC_LDOWN: OnPress(*pkt); return IM_RTN_NOTHING;
    case MC_LDRAG: OnDrag(*pkt); return IM_RTN_NOTHING;
    case MC_LUP: OnRelease(); return IM_RTN_NOTHING;
    }
    return IM_RTN_NOTHING;
}

// The capture goes to the command manager, which hands every packet to the
// current command: given to the window itself it would reach the window's
// first control, which has no use for it.
void CCmdMoveWin::OnPress(const MOUSEPKT& pkt)
{
    if (!pkt.window || m_window)
        return;
    pkt.window->AddRef();
    m_window.Reset(pkt.window);
    SendSlot(hCmdMgr, MSG_CmdMgrPromptOff);
    m_lastX = pkt.sx;
    m_lastY = pkt.sy;
    if (!m_objectMode)
        m_window->WinSetTranslucency(kTranslucentWhileMoved);
    SendSlot(hWinMgr, MSG_WinMgrSetCapture, pgp[hCmdMgr]);
    SendSlot(hWinMgr, MSG_WinMgrSetDragging, MsgParmBool(true));
}

void CCmdMoveWin::OnDrag(const MOUSEPKT& pkt)
{
    if (!m_window)
        return;
    const int32_t dx = pkt.sx - m_lastX;
    const int32_t dy = pkt.sy - m_lastY;
    m_lastX = pkt.sx;
    m_lastY = pkt.sy;
    // The window shows itself opaque again at each event it gets itself.
    if (!m_objectMode)
        m_window->WinSetTranslucency(kTranslucentWhileMoved);
    if (dx == 0 && dy == 0)
        return;
    int32_t at[2] = {0, 0};
    m_window->Msg(MSG_WinGetOrigin, at);
    m_window->WinMove(at[0] + dx, at[1] + dy);
}

// A release without the press before it (the press went elsewhere) changes
// nothing; the command waits on.
void CCmdMoveWin::OnRelease()
{
    if (!m_window)
        return;
    EndDrag();
    Release();
}

void CCmdMoveWin::EndDrag()
{
    SendSlot(hWinMgr, MSG_WinMgrSetCapture, nullptr);
    if (!m_objectMode)
        m_window->WinSetTranslucency(kOpaque);
    SendSlot(hWinMgr, MSG_WinMgrSetDragging, MsgParmBool(false));
    m_window.Reset();
}
