#pragma once
// "$REQWIN3": a 3-D window from two opposite corners.

#include "requests/CCmdReqWin.h"

class CCmdReqWin3 : public CCmdReqWin {
public:
    CCmdReqWin3();
};

IMObject* StartCmdReqWin3();
