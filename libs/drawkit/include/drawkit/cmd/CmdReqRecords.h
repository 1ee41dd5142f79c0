#pragma once
// The records the requests and the point modifiers hand over, and the
// framework texts they show. A request's result lives only while its
// parent handles the result message: the parent copies what it needs.

#include <cstdint>

#include <basekit.h>

#include "drawkit/controls/IGToolbar.h"

// A 3-D window: two opposite corners, lo holding the smaller coordinates.
struct GWIN3 {
    GPOINT3D lo;
    GPOINT3D hi;
};

// What a point modifier found (MSG_CmdModResult); one record for the process.
struct MSGS_CmdModResult {
    uint32_t id;          // the picked entity's object id, 0 for typed or clicked points
    uint32_t kind;        // how the point was found
    GPOINT3D refPt;       // the pick point, or the reference point
    GPOINT3D resultPt;
};

// What a point request asks of the cursor tracker (MSG_CmdModDrawCsr): the
// cursor record and the request that draws.
struct MSGS_CmdModDrawCsr {
    IMObject* view;
    IGeoProc* engine;
    GPOINT3D* point;
    IMObject* requester;
};

// ---- Framework texts of the requests ------------------------------------------
enum : uint32_t {
    kRscReqPickEntities = 404,       // "Pick entities (%1 selected): "
    kRscReqPickWindow = 405,         // "Pick in window (%1 selected): "
    kRscReqOppositeCorner = 408,     // "Opposite corner: "
    kRscReqPickColor = 409,          // "Pick by color (%1 selected): "
    kRscReqDepth = 415,              // "Depth [%1]:"
    kRscReqPickObjectId = 429,       // "Pick Object Id (%1 selected):"
    kRscReqDistToPoint = 481,        // "Distance to point:"
    kRscModPickRef = 487,            // "Pick %1 reference entity:"
    kRscModPercent = 488,            // "% along:"
    kRscModDistAlong = 489,          // "Distance along:"
    kRscModBearing = 490,            // "Bearing to point:"
    kRscModSameX = 491,
    kRscModSameY = 492,
    kRscModSameZ = 493,
    kRscModAngleDelta = 501,         // "Angle delta to entity:"
    kRscModRefPoint = 535,           // "@ Reference Point:"
    kRscModFixedDist = 536,
    kRscModFixedToward = 537,
    kRscModInt1 = 538,
    kRscModInt2 = 539,
};
