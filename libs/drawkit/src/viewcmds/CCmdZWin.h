#pragma once
// ZWIN: asks for a window and fits the current view to it.

#include "viewcmds/CCmdOnCanvas.h"

class CCmdZWin : public CCmdOnCanvas {
public:
    void* Msg(MSGDISPATCH) override;

private:
    void* OnWindow(MSGP);
};
