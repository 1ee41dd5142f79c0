#pragma once
// INDEX: an index box from two corners in either order, which opens its
// text editor once the command has ended.

#include <cstdint>

#include "docobjs/CDocBoxCmd.h"

constexpr uint32_t kKindIndex = 0x6004B;

class CCmdIndex final : public CDocBoxCmd<GPOINT2D> {
public:
    CCmdIndex();
};

IMObject* StartCmdIndex();
