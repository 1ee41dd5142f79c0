#pragma once
// The requests whose answer is a line (typed, or played by a script as
// MSG_ScriptRunText) and that keep the prompt box shown while they wait:
// "$REQTEXT", "$REQCOLOR", "$REQLAYER" and the other table requests. Such a
// request shows its parent's prompt, hands the parent every change of the
// command line and takes the right button. What an empty Enter does is the
// request's own.

#include "requests/CCmdReq.h"

class CCmdReqLine : public CCmdReq {
protected:
    void* OnOther(MSGDISPATCH) override;     // MSG_ScriptRunText is a typed line
    void* OnCmdRestore(MSGP) override;       // the parent's prompt, the box kept shown
    void* OnCmdLineChanged(MSGP) override;   // the parent's
    void* OnCmdAllowRClick(MSGP) override;
};
