#pragma once
// Non-uniform rational B-spline curves in the plane and in space, made from
// a degree, control points and optional knots and weights.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"

enum : uint32_t {
    MSGC_NURB = 0x3300,
    MSG_NurbCopy = 0x3300,       // none: a new curve of the same class
    MSG_NurbDump = 0x3301,       // IStr*: appends a text description
    MSG_NurbGetInfo = 0x3302,    // MSGS_NurbGetInfo*
    MSG_NurbPoints2 = 0x330A,    // MSGS_NurbPoints*: plane curves only
    MSG_NurbEval2 = 0x330B,      // MSGS_NurbEval2*: plane curves only
    MSG_NurbPoints3 = 0x3314,    // MSGS_NurbPoints*: space curves only
    MSG_NurbEval3 = 0x3315,      // MSGS_NurbEval3*: space curves only
};

struct MSGS_NurbGetInfo {
    int32_t degree;
    uint32_t closed;      // a byte in a 32-bit slot
    int32_t nPts;         // after closing
    int32_t nKnots;
    uint32_t rational;    // a byte in a 32-bit slot
    const void* pts;      // GPOINT2D or GPOINT3D
    const double* weights;   // null when not rational
    const double* knots;
};

// The points request reads n from its fifth 32-bit word: n + 1 points at
// u = i / n answer as a new IArray.
struct MSGS_NurbPoints {
    uint32_t unused[4];
    uint32_t n;
};

struct MSGS_NurbEval2 {
    double u;
    GPOINT2D* out;
};

struct MSGS_NurbEval3 {
    double u;
    GPOINT3D* out;
};

class KV_EXPORT IGNurb : public IMObject {};

// A curve with one reference, or null when memory fails or the definition
// cannot make a curve (degree below 1, no more points than the degree, a
// closed curve too short to wrap). knots and weights may be null; given
// knots number degree + nPts + 1 (nPts counted after closing), given weights
// one per given point.
BASEKIT_API IMObject* MakeNurb2(int32_t degree, bool closed, int32_t nPts, const GPOINT2D* pts, const double* knots,
                                const double* weights);
BASEKIT_API IMObject* MakeNurb3(int32_t degree, bool closed, int32_t nPts, const GPOINT3D* pts, const double* knots,
                                const double* weights);
