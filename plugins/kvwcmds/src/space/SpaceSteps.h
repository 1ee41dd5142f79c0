#pragma once
// What CIR3D and ARC3D share: the orientation that turns the z axis onto
// the direction of a normal point from the centre.

#include <drawkit.h>

namespace space {

// The orientation for the normal point n seen from the centre c; false
// when n lies on c, where no direction is given. A normal straight down
// is the half turn about x, which the general construction cannot give.
bool OrientationToward(const GPOINT3D& c, const GPOINT3D& n, QROT* q);

}  // namespace space
