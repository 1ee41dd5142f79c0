#pragma once
// What ARCR and ARCS share: the arc begun at a centre as a full circle with
// its rubber radius line, the line and the arc following the cursor's
// direction, and the arc ended at a direction.

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

namespace arc {

// The arc just made at the centre c: a full circle there, and the rubber
// radius line from c to c (null when the document made none).
IMObject* BeginAt(IMObject* arc, const GPOINT2D& c);

// The radius line's free end on the circle of radius r about c in the
// direction of v; answers that direction.
double FollowDirection(IMObject* line, const GPOINT2D& c, double r, const GPOINT2D& v);

// The sweep from the start angle to the direction of v from c, in 0 .. 2π.
double SweepTo(const GPOINT2D& c, double start, const GPOINT2D& v);

}  // namespace arc
