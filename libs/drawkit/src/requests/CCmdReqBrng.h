#pragma once
// "$REQBRNG": a bearing typed in degrees, handed over in radians and not reduced to one turn.

#include "requests/CCmdReqValue.h"

class CCmdReqBrng : public CCmdReqValue {
public:
    CCmdReqBrng();

    // The value handed to the parent, valid while it handles the result.
    static double s_value;
};

IMObject* StartCmdReqBrng();
