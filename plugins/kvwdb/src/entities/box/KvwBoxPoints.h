#pragma once
// The points and marks of an axis-aligned box kept by its top-left origin:
// its four key points, whether a point lies in it, and its selection
// handles.

#include <cstdint>

#include <drawkit.h>

// Key point `which` of the box: 0 top middle, 1 bottom middle, 2 left
// middle, 3 right middle, all at z 0; false for any other.
bool BoxKeyPoint(const GPOINT2D& origin, const GSIZE2& size, int32_t which, GPOINT3D* out);

// Whether the point lies in the box, edges included.
bool KvwInBox(const GPOINT2D& origin, const GSIZE2& size, const GPOINT3D& pt);

// The selection handles around the box, in the processor's own colours.
void DrawBoxHandles(IMObject* gp, const GPOINT2D& origin, const GSIZE2& size);

// The length of a day in 100-ns steps, as the services object measures it.
void SvcDayLength(IMObject* services, int64_t* out);
