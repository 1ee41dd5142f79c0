#pragma once
// "$REQWIN2": a 2-D window from two opposite corners.

#include "requests/CCmdReqWin.h"

class CCmdReqWin2 : public CCmdReqWin {
public:
    CCmdReqWin2();
};

IMObject* StartCmdReqWin2();
