/*
 * Runs TOOLTIP. OnCmdText makes a pinned tooltip at the mouse and asks it to send this command its
 * deletion notice; OnTipGone takes that notice and releases the command. If no tooltip could be
 * made, the command releases itself at once. The destructor withdraws the request, so a tooltip
 * that is still alive never notifies a freed command.
 */
#include "tools/CCmdTooltip.h"

#include "cmd/CmdSend.h"
#include "tools/ToolCmdStarts.h"

using cmdeng::SendSlot;

IMObject* StartCmdTooltip()
{
    auto* cmd = new CCmdTooltip();
    CmdMgrRunCmd(u"$REQTEXT");
    return cmd;
}

CCmdTooltip::CCmdTooltip() : CCmd(CMDTYPE_TRANSPARENT)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

CCmdTooltip::~CCmdTooltip()
{
    // A tooltip that outlives the command must not tell it of its end.
    if (m_tip)
        m_tip->Msg(MSG_CtlSetDelNotify, nullptr);
}

void* CCmdTooltip::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CtlDelNotify: return OnTipGone(MPPTR);
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdTooltip::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(kRscTooltipText));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdTooltip::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    m_text.Reset(MakeStr(text ? text : u""));
    SendSlot(hCmdMgr, MSG_CmdMgrHidePrompt);
    const auto* pkt = static_cast<const MOUSEPKT*>(SendSlot(hWinMgr, MSG_WinMgrGetMousePkt));
    // The tooltip belongs to the control under the mouse; a mouse window that is not an IControl
    // gives no tooltip.
    auto* owner = pkt ? dynamic_cast<IControl*>(static_cast<IMObject*>(pkt->window)) : nullptr;
    m_tip = (owner && m_text) ? MakeTooltip(owner, pkt->x, pkt->y, m_text->StrText()) : nullptr;
    // Without a tooltip there is nothing to wait for.
    if (!m_tip) {
        Release();
        return IM_RTN_NOTHING;
    }
    m_tip->Msg(MSG_CtlSetDelNotify, this);
    m_tip->Msg(MSG_CtlPinTooltip, nullptr);
    return IM_RTN_NOTHING;
}

void* CCmdTooltip::OnTipGone(MSGP)
{
    // Notices from other controls are ignored. m_tip is cleared before Release, so the destructor
    // does not message the tooltip that is going away.
    if (MPPTR != m_tip)
        return IM_RTN_NOTHING;
    m_tip = nullptr;
    Release();
    return IM_RTN_NOTHING;
}
