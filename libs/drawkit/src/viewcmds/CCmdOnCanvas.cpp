/*
 * Base for view commands that work on the current canvas. It registers for that canvas's deletion
 * notice and withdraws it in the destructor. When the canvas goes, every running command is
 * aborted.
 */
#include "viewcmds/CCmdOnCanvas.h"

#include "cmd/CmdSend.h"

using cmdeng::SendSlot;

CCmdOnCanvas::CCmdOnCanvas() : CCmd(CMDTYPE_TRANSPARENT)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
    m_canvas = static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurCanvas));
    // With no current canvas, no notice is registered and m_canvas stays null.
    if (m_canvas)
        m_canvas->Msg(MSG_CtlSetDelNotify, this);
}

CCmdOnCanvas::~CCmdOnCanvas()
{
    if (m_canvas)
        m_canvas->Msg(MSG_CtlSetDelNotify, nullptr);
}

void* CCmdOnCanvas::OnOther(MSGDISPATCH)
{
    if (MSGID == MSG_CtlDelNotify)
        return OnCanvasGone(MPPTR);
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdOnCanvas::OnRestore(uint32_t promptId)
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(promptId));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdOnCanvas::OnCanvasGone(MSGP)
{
    // Only a notice about our own canvas clears it. Every notice aborts all commands.
    if (MPPTR == m_canvas)
        m_canvas = nullptr;
    SendSlot(hCmdMgr, MSG_CmdMgrAbortAll);
    return IM_RTN_NOTHING;
}
