#pragma once
// "$REQCOLOR": a colour typed as a number, picked from a drawing object,
// chosen in the colour selection dialog (Enter or the right button open
// it) or set from a colour control or the colour tool dialog while the
// request runs. It does not call itself a request, so that a colour chosen
// elsewhere ends it instead of going on to its parent.

#include "dialogs/ChildDlgLink.h"
#include "requests/CCmdReqLine.h"

class IDialog;

class CCmdReqColor : public CCmdReqLine {
public:
    CCmdReqColor();

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdText(MSGP) override;
    void* OnCmdMouse(MSGP) override;
    void* OnCmdBreak(MSGP) override;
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
