#pragma once
// "$REQAWID": an angle width, handed over in degrees as typed.

#include "requests/CCmdReqValue.h"

class CCmdReqAWid : public CCmdReqValue {
public:
    CCmdReqAWid();

    // The value handed to the parent, valid while it handles the result.
    static double s_value;
};

IMObject* StartCmdReqAWid();
