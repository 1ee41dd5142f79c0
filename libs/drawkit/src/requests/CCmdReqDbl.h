#pragma once
// "$REQDBL": one number.

#include "requests/CCmdReqValue.h"

class CCmdReqDbl : public CCmdReqValue {
public:
    CCmdReqDbl();

    // The value handed to the parent, valid while it handles the result.
    static double s_value;
};

IMObject* StartCmdReqDbl();
