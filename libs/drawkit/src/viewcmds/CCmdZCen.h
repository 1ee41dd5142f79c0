#pragma once
// ZCEN: asks for a point and centres the current view on it.

#include "viewcmds/CCmdOnCanvas.h"

class CCmdZCen : public CCmdOnCanvas {
private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdGPoint3(MSGP) override;
};
