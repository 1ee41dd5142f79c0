#pragma once
// What the dimension commands measure alike beyond their base (CDimCmd):
// the segment of a picked object.

#include <drawkit.h>

namespace dims {

// The ends of the segment of the object nearest to q, in the object's own
// parameter range; false when the object does not say.
bool SegmentUnder(IMObject* object, const GPOINT3D& q, GPOINT2D* a, GPOINT2D* b);

}  // namespace dims
