#pragma once
// "$REQINT": one integer, handed over in the result's parameter itself.

#include "requests/CCmdReqValue.h"

class CCmdReqInt : public CCmdReqValue {
public:
    CCmdReqInt();
};

IMObject* StartCmdReqInt();
