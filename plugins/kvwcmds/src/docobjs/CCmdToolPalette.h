#pragma once
// TOOLPALETTE: a tool palette from two corners in space, the first its
// top-left origin (a second corner left of or above it gives a negative
// size, passed on as it is); its label editor opens once the command has
// ended.

#include <cstdint>

#include "docobjs/CDocBoxCmd.h"
#include "basekit/protocol/ObjKinds.h"

class CCmdToolPalette final : public CDocBoxCmd<GPOINT3D> {
public:
    CCmdToolPalette();
};

IMObject* StartCmdToolPalette();
