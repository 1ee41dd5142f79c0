#pragma once
// Intersections of lines, circles, arcs and point paths in the plane, nearest
// points on lines and polylines in two and three dimensions, and conversion
// between points and line parameters.
//
// Every function that returns points writes them to the caller's array and
// answers how many it wrote (0 = none). A circle or arc against a line,
// circle or arc needs room for two points.

#include "basekit/core/Export.h"
#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"

// Lines and parameters.
BASEKIT_API void T2PL2(const GLINE2D* line, double t, GPOINT2D* out);
BASEKIT_API void T2PL3(const GLINE3D* line, double t, GPOINT3D* out);
// The parameter of p (taken to be on the line), measured on the axis of the
// line's larger extent.
BASEKIT_API double P2TL2(const GLINE2D* line, const GPOINT2D* p);
BASEKIT_API double P2TL3(const GLINE3D* line, const GPOINT3D* p);
BASEKIT_API bool AskPtOnLine2(const GLINE2D* line, const GPOINT2D* p);
BASEKIT_API bool IsPtRightSideOfLine2(const GLINE2D* line, const GPOINT2D* p);
// Distance from p to the infinite line (to p1 for a line of zero length);
// side (may be null) gets -1.0 or 1.0.
BASEKIT_API double DistPt2Ln2(const GLINE2D* line, const GPOINT2D* p, double* side);
// The foot of the perpendicular from p.
BASEKIT_API void NPOnL2(const GLINE2D* line, const GPOINT2D* p, GPOINT2D* out);
// The crossing of two infinite lines, as the point on a or its parameter
// along a; 0 when they are parallel.
BASEKIT_API int IntL2(const GLINE2D* a, const GLINE2D* b, GPOINT2D* out);
BASEKIT_API int IntL2(const GLINE2D* a, const GLINE2D* b, double* t);
// The crossing only when it lies on both segments; the point is taken on b.
BASEKIT_API int IntL2OnBoth(const GLINE2D* a, const GLINE2D* b, GPOINT2D* out);

// Circles and arcs against lines and circles.
// segment = true keeps only the points on the segment.
BASEKIT_API int IntCir2Line(const GCIR2D* cir, const GLINE2D* line, GPOINT2D* out, bool segment);
BASEKIT_API int IntCir2Cir(const GCIR2D* c1, const GCIR2D* c2, GPOINT2D* out);
BASEKIT_API int IntCir2Arc(const GCIR2D* cir, const GARC2D* arc, GPOINT2D* out);
BASEKIT_API int IntArc2Arc(const GARC2D* a, const GARC2D* b, GPOINT2D* out);
BASEKIT_API int IntArc2Line(const GARC2D* arc, const GLINE2D* line, GPOINT2D* out);
// The same count; *t gets the arc parameter of the first point.
BASEKIT_API int IntArc2Line(const GARC2D* arc, const GLINE2D* line, double* t);

// Point paths: an IArray of GPOINT2D; a path of fewer than two points, or an
// array of other elements, meets nothing. The result is the number of path
// segments that meet the other shape; for each of them out receives the
// first point its test found, so out needs one point per segment.
BASEKIT_API int IntPath2Line(IArray* path, const GLINE2D* line, GPOINT2D* out);
// Per segment of a: the first point where it meets path b.
BASEKIT_API int IntPath2Path(IArray* a, IArray* b, GPOINT2D* out);
BASEKIT_API int IntPath2Cir(IArray* path, const GCIR2D* cir, GPOINT2D* out, bool segment);
BASEKIT_API int IntPath2Arc(IArray* path, const GARC2D* arc, GPOINT2D* out);

// Nearest points on polylines and in 3-D.
// The nearest foot of p inside a segment of the polyline (the closing
// segment is not examined); out is left as it is when no foot lies inside.
BASEKIT_API void NPOnNL2(const GPOINT2D* pts, unsigned n, bool closed, const GPOINT2D* p, GPOINT2D* out);
BASEKIT_API void NPOnNL3(const GPOINT3D* pts, unsigned n, bool closed, const GPOINT3D* p, GPOINT3D* out);
// Perpendicular distance from p to the infinite line, and its foot.
BASEKIT_API double DistPt3Ln3(const GLINE3D* line, const GPOINT3D* p);
BASEKIT_API void NPOnL3(const GLINE3D* line, const GPOINT3D* p, GPOINT3D* out);
// The parameter along a of the point of a nearest to the infinite line b;
// 0 for parallel lines.
BASEKIT_API double NearP2L3(const GLINE3D* a, const GLINE3D* b);
// The crossing of two 3-D lines: 1 and the point when they meet within 1e-8.
BASEKIT_API int IntL3(const GLINE3D* a, const GLINE3D* b, GPOINT3D* out);
