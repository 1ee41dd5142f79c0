#pragma once
// CIRD: CIRR with the circles' diameter given instead of their radius.

#include "circle/CCmdCirR.h"

class CCmdCirD final : public CCmdCirR {
public:
    CCmdCirD();
};

IMObject* StartCmdCirD();
