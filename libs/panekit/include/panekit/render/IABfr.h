#pragma once
// The renderer's 8-bit coverage buffer for anti-aliased wide polylines.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"
#include "panekit/core/Export.h"

class IDraw;

enum : uint32_t {
    MSG_ABfrSetRect = 0x8CB,   // MSGS_ABfrSetRect*
    MSG_ABfrSetPen = 0x8CC,    // int radius
    MSG_ABfrStroke = 0x8CD,    // MSGS_ABfrStroke*
    MSG_ABfrOutput = 0x8CE,    // IDraw* target
};

struct MSGS_ABfrSetRect {
    int32_t x, y, w, h;
};

struct MSGS_ABfrStroke {
    IDraw* target;
    const tagPOINT* points;
    int32_t n;
    int32_t radius;   // the pen's radius
};
