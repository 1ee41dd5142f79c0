#pragma once
// The identity of one glyph image of the layout fonts: the glyph cache is
// keyed by it and every laid-out character carries one.

#include <cstdint>

struct GLYPHKEY {
    uint16_t angle;       // tenths of a degree, counter-clockwise
    uint16_t faceId;
    uint16_t pixelSize;
    uint16_t ch;          // one UTF-16 unit
};
static_assert(sizeof(GLYPHKEY) == 8);
