#pragma once
// ZWIN: asks for a window and fits the current view to it.

#include "viewcmds/CCmdOnCanvas.h"

class CCmdZWin : public CCmdOnCanvas {
private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdGWin3(MSGP) override;
};
