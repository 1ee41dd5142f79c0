#pragma once
// DGRID: a data grid from two corners in either order. Drawings do not take
// the kind, so in a drawing the command shows the refusal at the first
// corner; grids come from stored drawings.

#include <cstdint>

#include "docobjs/CDocBoxCmd.h"
#include "basekit/protocol/ObjKinds.h"

class CCmdDGrid final : public CDocBoxCmd<GPOINT2D> {
public:
    CCmdDGrid();
};

IMObject* StartCmdDGrid();
