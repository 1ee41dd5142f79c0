/*
 * Holds the geometry shared by box objects, whose origin is the top-left corner and whose size
 * runs right and down. Corner ordering, key and reference points, hit testing and handle drawing
 * are plain functions of origin and size. A handle drag runs through KvwBoxCheckResize first,
 * which records the start point and the handle, and then KvwBoxPrepResize, which applies each move
 * relative to the last point.
 */
#include "entities/book/KvwBoxDrag.h"

#include <algorithm>

void KvwBoxOrder(GPOINT2D* origin, GSIZE2* size)
{
    GPOINT2D a = *origin;
    // Example: origin (2, 1) and size (-1, 3) give the corner (1, -2), and the result is origin
    // (1, 1) with size (1, 3).
    GPOINT2D b{origin->x + size->cx, origin->y - size->cy};
    OrderRect(&a, &b);
    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const double bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    *origin = {left, top};
    *size = {right - left, top - bottom};
}

bool BoxKeyPoint(const GPOINT2D& o, const GSIZE2& s, int32_t which, GPOINT3D* out)
{
    if (!out)
        return false;
    switch (which) {
    // Values 0 to 3 give the middle of the top, bottom, left and right side; any other value gives
    // false.
    case 0: *out = {o.x + s.cx / 2, o.y, 0.0}; return true;
    case 1: *out = {o.x + s.cx / 2, o.y - s.cy, 0.0}; return true;
    case 2: *out = {o.x, o.y - s.cy / 2, 0.0}; return true;
    case 3: *out = {o.x + s.cx, o.y - s.cy / 2, 0.0}; return true;
    }
    return false;
}

void* GetInfoRefPoint(void* parm, const GPOINT2D& at)
{
    auto* m = static_cast<MSGS_EntGetInfo*>(parm);
    // Only the origin and centre codes are answered, both with the given point. Other codes give
    // null so the caller can pass the message on.
    if (!m || !m->out || (m->code != EGI_ORG_PT && m->code != EGI_CEN_PT))
        return nullptr;
    *static_cast<GPOINT3D*>(m->out) = {at.x, at.y, 0.0};
    return IM_RTN_TRUE;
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
    // Handle and hit boxes are given as left, bottom, right, top.
    double box[4] = {o.x, o.y - s.cy, o.x + s.cx, o.y};
    MSGS_GPDrawHandles m{box, 0};
    gp->Msg(MSG_GPDrawHandles, &m);
}

bool KvwBoxCheckResize(KvwBoxDrag* drag, const void* parm, const GPOINT2D& o, const GSIZE2& s)
{
    auto* pkt = static_cast<const MOUSEPKT*>(parm);
    if (!drag || !pkt || !pkt->control)
        return false;
    auto* gp = static_cast<IMObject*>(pkt->control->Msg(MSG_CanvasGetGDraw, nullptr));
    if (!gp)
        return false;
    // The drag starts from the cursor point when one is set; a handle code of 0 means no handle
    // was hit.
    if (auto* at = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt0]))
        drag->last = {at->x, at->y};
    double box[4] = {o.x, o.y - s.cy, o.x + s.cx, o.y};
    MSGS_GPHitHandle hit{box, pkt->x, pkt->y};
    drag->code = MsgU32(gp->Msg(MSG_GPHitHandle, &hit));
    return drag->code != 0;
}

void KvwBoxPrepResize(KvwBoxDrag* drag, const GPOINT2D& p, GPOINT2D* o, GSIZE2* s)
{
    if (!drag || !o || !s)
        return;
    // Moves are applied as steps from the last point, which each call updates.
    const double dx = p.x - drag->last.x, dy = p.y - drag->last.y;
    drag->last = p;
    const uint32_t code = drag->code;
    if (code == RH_CENTER) {
        // The centre handle grows both ways: a step of 0.5 right widens the box by 1 and moves the
        // left edge 0.5 left.
        s->cx += 2 * dx;
        s->cy += 2 * dy;
        o->x -= dx;
        o->y += dy;
        return;
    }
    // When a code has both bits set, left wins over right and bottom over top.
    if (code & RH_LEFT) {
        o->x += dx;
        s->cx -= dx;
    } else if (code & RH_RIGHT) {
        s->cx += dx;
    }
    if (code & RH_BOTTOM) {
        s->cy -= dy;
    } else if (code & RH_TOP) {
        o->y += dy;
        s->cy += dy;
    }
}
