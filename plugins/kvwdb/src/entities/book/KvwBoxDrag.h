#pragma once
// The rectangle of the box objects (book, page, paragraph text, index): a
// top-left origin and a size, put back in that order after every change,
// their four key points, their handles and the drag of a handle. Only one
// drag runs at a time, so each class keeps one drag state for all of its
// objects.

#include <cstdint>

#include <drawkit.h>

// The state of one class's drag: the handle found (RESIZEHANDLE bits) and
// the last point.
struct KvwBoxDrag {
    uint32_t code = 0;
    GPOINT2D last{};
};

// Origin := the top-left corner of (origin) and (origin + w, origin - h);
// size := the positive differences.
void KvwBoxOrder(GPOINT2D* origin, GSIZE2* size);

// Key point `which` of the box: 0 top middle, 1 bottom middle, 2 left
// middle, 3 right middle, all at z 0; false for any other.
bool BoxKeyPoint(const GPOINT2D& origin, const GSIZE2& size, int32_t which, GPOINT3D* out);

// The answer to MSG_EntGetInfo of an object whose reference point is `at`:
// the origin and centre codes write (x, y, 0) and answer 1; null for every
// other code (the caller passes those on).
void* GetInfoRefPoint(void* parm, const GPOINT2D& at);

// Whether the point lies in the box, edges included.
bool KvwInBox(const GPOINT2D& origin, const GSIZE2& size, const GPOINT3D& pt);

// The selection handles around the box.
void DrawBoxHandles(IMObject* gp, const GPOINT2D& origin, const GSIZE2& size);

// MSG_EntCheckResize: the handle under the packet's point, remembered with
// the cursor point; true when there is one.
bool KvwBoxCheckResize(KvwBoxDrag* drag, const void* pkt, const GPOINT2D& origin, const GSIZE2& size);
// MSG_EntPrepResize: the box follows the point by the remembered handle.
void KvwBoxPrepResize(KvwBoxDrag* drag, const GPOINT2D& to, GPOINT2D* origin, GSIZE2* size);
