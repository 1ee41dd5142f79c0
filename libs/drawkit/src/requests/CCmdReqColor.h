#pragma once
// "$REQCOLOR": a colour typed as a number, picked from a drawing object,
// chosen in the colour selection dialog (Enter or the right button open
// it) or set from a colour control or the colour tool dialog while the
// request runs. It does not call itself a request, so that a colour chosen
// elsewhere ends it instead of going on to its parent.

#include "dialogs/ChildDlgLink.h"
#include "requests/CCmdReq.h"

class IDialog;

class CCmdReqColor : public CCmdReq {
public:
    CCmdReqColor();

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdText(MSGP) override;   // and the script's text
    void* OnCmdMouse(MSGP) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdLineChanged(MSGP) override;
    void* OnCmdAllowRClick(MSGP) override;
    void* OnPick();
    void* OpenDialog();
    void* OnInit(MSGP);
    void* OnDialogResult(MSGP);
    void* OnColorSet(MSGP);
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* d) override;

    GPOINT3D m_csrPt{};
    uint32_t m_initColor = 0xFF000000;
    int32_t m_kind = 0;
    ChildDlgLink m_dialog;
};

IMObject* StartCmdReqColor();
