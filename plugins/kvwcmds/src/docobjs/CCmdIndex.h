#pragma once
// INDEX: an index box from two corners in either order, which opens its
// text editor once the command has ended.

#include <cstdint>

#include "docobjs/CDocBoxCmd.h"
#include "basekit/protocol/ObjKinds.h"

class CCmdIndex final : public CDocBoxCmd<GPOINT2D> {
public:
    CCmdIndex();
};

IMObject* StartCmdIndex();
