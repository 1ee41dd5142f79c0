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
    OnRestore();
}

CCmdMouseView::~CCmdMouseView()
{
    SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(uint32_t(CSR_ARROW)));
}

void* CCmdMouseView::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnRestore();
    case MSG_CmdKey: return OnKey(MPPTR);
    case MSG_CmdMouse: return OnMouse(MPPTR);
    }
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return MSGFWDBASE(CCmd, MSGID);
    return IM_RTN_IGNORED;
}

void* CCmdMouseView::OnRestore()
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(m_promptId));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdMouseView::OnKey(MSGP)
{
    const uint32_t key = MsgU32(MPPTR);
    if (key == KEY_ENTER || key == KEY_ESC || key == kKeyTilde)
        Release();
    return IM_RTN_TRUE;
}

void* CCmdMouseView::OnMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(uint32_t(CSR_HAND)));
    if (pkt)
        OnViewMouse(*pkt);
    return IM_RTN_NOTHING;
}

void CCmdMouseView::ZoomAtWheel(IGeoProc* engine, IMObject* canvas, const MOUSEPKT& pkt)
{
    if (!engine)
        return;
    MSGS_GPZoomAt z{pkt.wheel > 0 ? kWheelZoomIn : kWheelZoomOut, const_cast<MOUSEPKT*>(&pkt)};
    engine->Msg(MSG_GPZoomAt, &z);
    Send(canvas, MSG_CtlDraw);
}
