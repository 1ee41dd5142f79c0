#pragma once
// ZCEN: asks for a point and centres the current view on it.

#include "viewcmds/CCmdOnCanvas.h"

class CCmdZCen : public CCmdOnCanvas {
public:
    void* Msg(MSGDISPATCH) override;

private:
    void* OnDrawCsr(MSGP);
    void* OnPoint(MSGP);
};
