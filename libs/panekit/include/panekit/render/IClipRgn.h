#pragma once
// The renderer's clip: nested levels of include and exclude rectangles and
// polygon stencils. The renderer forwards its clip messages here and asks,
// pixel by pixel, whether a point may be drawn.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"
#include "panekit/core/Export.h"

enum : uint32_t {
    MSG_DrawClipReset = 0x850,              // MSGS_DrawClipReset*
    MSG_DrawClipTestPoint = 0x851,          // POINT*: 1 when the point may be drawn
    MSG_DrawClipPush = 0x852,
    MSG_DrawClipPop = 0x853,
    MSG_DrawClipRect = 0x854,               // RECT*
    MSG_DrawClipExcludeRect = 0x855,        // RECT*
    MSG_DrawClipPolygon = 0x856,            // MSGS_DrawClipPolygon*
    MSG_DrawClipExcludePolygon = 0x857,     // MSGS_DrawClipPolygon*
    MSG_DrawClipPolyPolygon = 0x858,        // MSGS_DrawClipPolyPolygon*
    MSG_DrawClipExcludePolyPolygon = 0x859, // MSGS_DrawClipPolyPolygon*
    MSG_DrawClipGetBounds = 0x85A,          // the base RECT*
};

struct MSGS_DrawClipReset {
    int32_t w;
    int32_t h;
};

struct MSGS_DrawClipPolygon {
    const tagPOINT* pts;
    int32_t n;
};

struct MSGS_DrawClipPolyPolygon {
    const tagPOINT* pts;
    const uint32_t* counts;
    int32_t n;   // number of rings
};

// The clip region holds at most this many entries, the base included; an
// entry beyond it is refused.
constexpr int32_t kClipMaxEntries = 1024;

// A new, empty clip region with one reference.
PANEKIT_API IMObject* MakeClipRgn();
