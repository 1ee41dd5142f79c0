#pragma once
// A NURBS curve in space.

#include "curves/CGNurb.h"

class CGNurb3 : public CGNurb<GPOINT3D> {
public:
    void* Msg(MSGDISPATCH) override;
};
