/*
 * Base for the mouse-driven transparent view commands. It shows the prompt and sets the hand
 * cursor on every mouse event before handing the packet to OnViewMouse. Enter, Esc or '~' release
 * the command. The destructor restores the arrow.
 */
#include "viewcmds/CCmdMouseView.h"

#include "cmd/CmdSend.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr double kWheelZoomIn = 0.707;
constexpr double kWheelZoomOut = 1.414;
constexpr uint32_t kKeyTilde = 126;

}  // namespace

CCmdMouseView::CCmdMouseView(uint32_t promptId) : CCmd(CMDTYPE_TRANSPARENT), m_promptId(promptId)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
    // Shows the prompt as soon as the command is made, through the same handler as a restore.
    OnCmdRestore(nullptr);
}

CCmdMouseView::~CCmdMouseView()
{
    SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(uint32_t(CSR_ARROW)));
}

void* CCmdMouseView::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(m_promptId));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdMouseView::OnCmdKey(MSGP)
{
    const uint32_t key = MsgU32(MPPTR);
    if (key == KEY_ENTER || key == KEY_ESC || key == kKeyTilde)
        Release();
    return IM_RTN_TRUE;
}

void* CCmdMouseView::OnCmdMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    // The cursor is set again on every mouse event, whatever the event.
    SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(uint32_t(CSR_HAND)));
    if (pkt)
        OnViewMouse(*pkt);
    return IM_RTN_NOTHING;
}

void CCmdMouseView::ZoomAtWheel(IGeoProc* engine, IMObject* canvas, const MOUSEPKT& pkt)
{
    if (!engine)
        return;
    // The factor travels with the packet, so the engine zooms about that pixel. Since 0.707 ×
    // 1.414 ≈ 1.0, one turn forward and one back return to nearly the same size.
    MSGS_GPZoomAt z{pkt.wheel > 0 ? kWheelZoomIn : kWheelZoomOut, const_cast<MOUSEPKT*>(&pkt)};
    engine->Msg(MSG_GPZoomAt, &z);
    Send(canvas, MSG_CtlDraw);
}
