#pragma once
// The overlay grid's drawing request, as the grid table declares it. Kept
// here only until the grid table's protocol lands on this branch.

#include <cstdint>

class IGeoProc;

enum : uint32_t {
    MSG_GridDraw = 13352,                // MSGS_GridDraw*
};

struct MSGS_GridDraw {
    IGeoProc* gp;
    uint8_t dots;              // points at the crossings instead of lines
};
