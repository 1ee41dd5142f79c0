#pragma once
// A NURBS curve in the plane.

#include "curves/CGNurb.h"

class CGNurb2 : public CGNurb<GPOINT2D> {
public:
    void* Msg(MSGDISPATCH) override;
};
