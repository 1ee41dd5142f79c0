#pragma once
// What the circle commands do alike: the circle's two fields, the circle on
// a diameter and through three points, and the cursor point they follow.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>
#include "basekit/protocol/ObjKinds.h"

namespace circle {

// The circle's centre and radius, by key; the radius is a plain double.
void SetCenter(IMObject* cir, const GPOINT2D& c);
void SetRadius(IMObject* cir, double r);

// The circle whose diameter runs from a to b.
void SetOnDiameter(IMObject* cir, const GPOINT2D& a, const GPOINT2D& b);

// The circle through a, b and c; false, with the circle left as it was,
// when the three lie on one line or two of them coincide.
bool SetThrough(IMObject* cir, const GPOINT2D& a, const GPOINT2D& b, const GPOINT2D& c);

// The cursor's x and y, moved first onto the plane z = 0 along the view
// direction when project is set; false when the message carries no point.
bool CursorAt(const MSGS_CmdDrawCsr* m, bool project, GPOINT2D* v);

// The flat cross-hair through the cursor.
void CrossHair(const MSGS_CmdDrawCsr* m);

}  // namespace circle
