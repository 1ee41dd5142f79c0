#pragma once
// The shared curve object (slot 12, hGCurve): turns splines, circles, arcs,
// ellipses, elliptic arcs and cubic Bézier curves into point lists. Every
// request answers a new IArray of GPOINT2D or GPOINT3D with one reference
// (the caller releases it), or null when the request cannot be met.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"

enum : uint32_t {
    MSGC_GCURVE = 0x3100,
    MSG_GCurveSetSteps = 0x3100,        // unsigned: default points per unit of parameter
    MSG_GCurveSpline2 = 0x3101,         // MSGS_GCurveSpline2: the whole 2-D spline
    MSG_GCurveSpline2Range = 0x3102,    // MSGS_GCurveSpline2: between t0 and t1
    MSG_GCurveSpline3 = 0x3103,         // as 0x3101 with GPOINT3D
    MSG_GCurveSpline3Range = 0x3104,    // as 0x3102 with GPOINT3D
    MSG_GCurveCircle2 = 0x3105,         // MSGS_GCurveCircle2 {GCIR2D*, n}
    MSG_GCurveArc2 = 0x3106,            // MSGS_GCurveCircle2 {GARC2D*}
    MSG_GCurveEllipse2 = 0x3107,        // MSGS_GCurveCircle2 {GELIP2D*, n}
    MSG_GCurveEllArc2 = 0x3108,         // MSGS_GCurveCircle2 {GELA2D*}
    MSG_GCurveCircle3 = 0x3109,         // MSGS_GCurveCircle2 {GCIR3D*, n}
    MSG_GCurveArc3 = 0x310A,            // MSGS_GCurveCircle2 {GARC3D*}
    MSG_GCurveEllipse3 = 0x310B,        // MSGS_GCurveCircle2 {GELIP3D*, n}
    MSG_GCurveEllArc3 = 0x310C,         // MSGS_GCurveCircle2 {GELA3D*}
    MSG_GCurveBezier2 = 0x310D,         // MSGS_GCurveBezier2
    MSG_GCurveBezier3 = 0x310E,         // MSGS_GCurveBezier2 with GPOINT3D
};

// Spline kinds.
constexpr int32_t kGCurveCatmullRom = 2;   // through the points; any other kind is a uniform cubic B-spline

struct MSGS_GCurveSpline2 {
    int32_t kind;
    uint8_t closed;
    int32_t steps;       // 0: the default
    uint32_t count;
    const void* pts;     // GPOINT2D or GPOINT3D
    double t0;
    double t1;
};

// The shape messages: n is the segment count of full circles and ellipses
// (0 means 64, below 32 means 32); the arc forms read only the shape.
struct MSGS_GCurveCircle2 {
    const void* shape;
    uint32_t n;
};

struct MSGS_GCurveBezier2 {
    uint32_t unused;
    uint32_t steps;      // 0: the default
    double t0;
    double t1;
    IArray* ctrl;        // control points; the first four are used
};

// 3-D shapes lie in their local x-y plane; a local point p is placed at
// center + QRot(orientation, p).
struct GCIR3D {
    GPOINT3D center;
    double radius;
    QROT orientation;
};

struct GARC3D {
    GPOINT3D center;
    double radius;
    double start;
    double sweep;
    QROT orientation;
};

struct GELIP3D {
    GPOINT3D center;
    double radius;
    double ratio;
    double unused;
    QROT orientation;
};

// rotation is used only to turn the true start and end angles into
// parametric ones.
struct GELA3D {
    GPOINT3D center;
    double radius;
    double ratio;
    double rotation;
    double start;
    double sweep;
    QROT orientation;
};

class KV_EXPORT IGCurve : public IMObject {};

// Makes the shared curve object with one reference and stores it in slot 12.
BASEKIT_API IGCurve* MakeGCurve();
