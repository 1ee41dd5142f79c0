#pragma once
// "$REQPT2": one 2-D point for the running command, on z = 0.

#include "requests/CCmdReqPoint.h"

class CCmdReqPt2 : public CCmdReqPoint {
public:
    CCmdReqPt2();

private:
    void* OnCmdMouse(MSGP) override;
};

IMObject* StartCmdReqPt2();
