#pragma once
// Circles, arcs and ellipses built from picked points, walking along and
// trimming arcs, and planes.

#include "basekit/core/Export.h"
#include "basekit/geometry/GeomTypes.h"

// Circles and arcs.
// The circle through three points; false (out unchanged) when collinear.
BASEKIT_API bool Calc3PtCir2(const GPOINT2D* p1, const GPOINT2D* p2, const GPOINT2D* p3, GCIR2D* out);
// The arc from p1 through p2 to p3, stored with a positive sweep.
BASEKIT_API bool Calc3PtArc2(const GPOINT2D* p1, const GPOINT2D* p2, const GPOINT2D* p3, GARC2D* out);
// The arc between two points with a bulge (tangent of a quarter of the
// included angle; negative runs clockwise from p1). Always true.
BASEKIT_API bool CalcBulgeArc2(const GPOINT2D* p1, const GPOINT2D* p2, double bulge, GARC2D* out);
// The point at angle start + t·sweep.
BASEKIT_API void T2PArc2(const GARC2D* arc, double t, GPOINT2D* out);
// The arc parameter of the direction of p from the centre (t may be null);
// true when it lies in [0, 1].
BASEKIT_API bool NTOnArc2(const GARC2D* arc, const GPOINT2D* p, double* t);
BASEKIT_API bool AskPtOnArc2(const GARC2D* arc, const GPOINT2D* p);
// True when p is strictly farther from the arc's start than from its end.
BASEKIT_API bool ArcEndClosestToPtOnArc(const GPOINT2D* p, const GARC2D* arc);
// Mode 0 keeps the part after *t, mode 1 the part before, mode 2 the longer
// part (start left unnormalised); other modes change nothing.
BASEKIT_API void TrimArc2(GARC2D* arc, const double* t, unsigned mode);
// Moves one end by len along the line towards the other end (a negative len
// lengthens). A line of zero length is left as it is.
BASEKIT_API void TrimLineByLength(GLINE2D* line, double len, bool atEnd);

// Ellipses.
// Where the ray at the true angle from the centre meets the ellipse.
BASEKIT_API void PtOnElip2(const GELIP2D* e, double angle, GPOINT2D* out);
BASEKIT_API bool Calc3PtElip2(const GPOINT2D* center, const GPOINT2D* axisEnd, const GPOINT2D* p3, GELIP2D* out);
BASEKIT_API bool Calc5PtElA2(const GPOINT2D* center, const GPOINT2D* axisEnd, const GPOINT2D* p3,
                             const GPOINT2D* startPt, const GPOINT2D* endPt, GELA2D* out);

// Planes.
BASEKIT_API void SetXYPlane3(GPLANE3* plane);
// The plane through three points (not normalised). Always true.
BASEKIT_API bool CalcGPlane3(const GPOINT3D* p1, const GPOINT3D* p2, const GPOINT3D* p3, GPLANE3* plane);
// The plane through a point with a normal; false for a zero normal.
BASEKIT_API bool CalcGPlane3(const GPOINT3D* point, const GPOINT3D* normal, GPLANE3* plane);
// Where the infinite line meets the plane; false when parallel.
BASEKIT_API bool IntGPlane3(const GPLANE3* plane, const GLINE3D* line, GPOINT3D* out);
// Where the infinite line meets z = 0; false when parallel to it.
BASEKIT_API bool CalcIL3XY(const GLINE3D* line, GPOINT2D* out);
// The unit normal (p2 - p1) × (p3 - p1); left unnormalised when shorter than
// the tolerance.
BASEKIT_API void CalcNormDV(const GPOINT3D pts[3], GPOINT3D* out);
