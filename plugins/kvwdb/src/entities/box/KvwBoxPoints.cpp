/*
 * The geometry of a box kept by its top-left origin: key points at the edge midpoints, a
 * point-in-box test through PtInRect2, and handle drawing from the box's edges. Also here is a
 * time-unit query to a services object.
 */
#include "entities/box/KvwBoxPoints.h"

bool BoxKeyPoint(const GPOINT2D& o, const GSIZE2& s, int32_t which, GPOINT3D* out)
{
    if (!out)
        return false;
    switch (which) {
    // Example: origin (2,3) and size (3,2) give (3.5,3), (3.5,1), (2,2) and (5,2).
    case 0: *out = {o.x + s.cx / 2, o.y, 0.0}; return true;
    case 1: *out = {o.x + s.cx / 2, o.y - s.cy, 0.0}; return true;
    case 2: *out = {o.x, o.y - s.cy / 2, 0.0}; return true;
    case 3: *out = {o.x + s.cx, o.y - s.cy / 2, 0.0}; return true;
    }
    return false;
}

bool KvwInBox(const GPOINT2D& origin, const GSIZE2& size, const GPOINT3D& pt)
{
    const GPOINT2D p{pt.x, pt.y};
    return PtInRect2(&p, &origin, &size);
}

void DrawBoxHandles(IMObject* gp, const GPOINT2D& o, const GSIZE2& s)
{
    if (!gp)
        return;
    // Left, bottom, right, top.
    double box[4] = {o.x, o.y - s.cy, o.x + s.cx, o.y};
    MSGS_GPDrawHandles m{box, 0};
    gp->Msg(MSG_GPDrawHandles, &m);
}

void SvcDayLength(IMObject* services, int64_t* out)
{
    constexpr uint32_t kDay = 3;
    if (!services || !out)
        return;
    MSGS_SvcTimeUnit m{out, kDay};
    services->Msg(MSG_SvcTimeUnit, &m);
}
