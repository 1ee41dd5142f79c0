#pragma once
// What the shape commands (points, boxes, polygons, arcs, ellipses, and
// circles and arcs in space) do alike: their objects' own setters, the
// rubber line they draw beside the object under construction, the two
// drawn at once, and the angle constants they work with.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

#include "line/LineCmds.h"
#include "basekit/protocol/ObjKinds.h"

namespace shapes {

// The angle constants of the drawing commands, as decimals.
constexpr double kPi = 3.141592654;
constexpr double kTwoPi = 6.283185307;

// A value setter of the object (MSG_EntSetRadius, MSG_EntSetRadius2,
// MSG_EntSetStart, MSG_EntSetSweep) with its index.
void SetValue(IMObject* object, uint32_t msg, int32_t index, double value);
// The orientation of an object in space.
void SetOrientation(IMObject* object, const QROT& q);
// The object drops what it cached of its shape.
void Changed(IMObject* object);

// A rubber line of the kind (a flat or a spatial line) made by the
// document, temporary, both ends at p; never handed over. Null when the
// document made none.
IMObject* MakeRubberLine(IMObject* doc, uint32_t kind, const GPOINT3D& p);
// Releases the rubber line and clears the holder.
void DropRubberLine(IMObject** line);

// The polygon's own node list, grown to count nodes; null when the
// polygon has none or it could not grow.
IArray* NodesOf(IMObject* poly, int32_t count);

// The object, then the line, drawn at once in the view: the first without
// the update, the second with it.
void DrawPair(IMObject* view, IMObject* object, IMObject* line);

// The cursor's x and y, moved onto the plane z = 0 first along the view
// direction; false when the message carries no point.
bool FlatCursor(const MSGS_CmdDrawCsr* m, GPOINT2D* v);

}  // namespace shapes
