#include "entities/box/KvwBox.h"

#include <utility>

KvwBoxEdges KvwEdgesFromOrigin(const GPOINT2D& origin, const GSIZE2& size)
{
    return {origin.x, origin.y - size.cy, origin.x + size.cx, origin.y};
}

KvwBoxEdges KvwEdgesFromCentre(const GPOINT2D& centre, const GSIZE2& size)
{
    const double hw = size.cx * 0.5, hh = size.cy * 0.5;
    return {centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh};
}

void KvwOrderBox(GPOINT2D* origin, GSIZE2* size)
{
    if (!origin || !size)
        return;
    GPOINT2D a = *origin;
    GPOINT2D b{origin->x + size->cx, origin->y - size->cy};
    OrderRect(&a, &b);
    *origin = a;
    *size = GSIZE2{b.x - a.x, a.y - b.y};
}

void* KvwBoxCheckResize(KvwBoxDrag& drag, void* parm, const KvwBoxEdges& box, size_t cursorSlot)
{
    auto* pkt = static_cast<MOUSEPKT*>(parm);
    if (!pkt || !pkt->control)
        return MRTNVAL(0);
    auto* engine = static_cast<IMObject*>(pkt->control->Msg(MSG_CanvasGetGDraw, nullptr));
    if (!engine)
        return MRTNVAL(0);
    if (pgp && pgp[cursorSlot]) {
        const auto* pt = reinterpret_cast<const GPOINT3D*>(pgp[cursorSlot]);
        drag.last = GPOINT2D{pt->x, pt->y};
    }
    double rect[4] = {box.left, box.bottom, box.right, box.top};
    MSGS_GPHitHandle hit{rect, pkt->x, pkt->y};
    drag.handle = MsgU32(engine->Msg(MSG_GPHitHandle, &hit));
    return MRTNVAL(drag.handle ? 1 : 0);
}

namespace {

// One axis: the low edge (left, bottom) or the high edge (right, top) moves
// by d; the box grows by what the high edge gains and the low edge loses.
// A box kept by its origin moves the origin with the edge that holds it
// (the left edge for x, the top edge for y); one kept by its centre moves
// the centre by half the step.
void MoveAxis(bool low, bool high, bool originOnLow, KvwBoxRule rule, double d, double* ref, double* extent)
{
    if (!low && !high)
        return;
    *extent += low ? -d : d;
    if (rule == KvwBoxRule::MovesCentre)
        *ref += d * 0.5;
    else if (low == originOnLow)
        *ref += d;
}

} // namespace

void KvwBoxMoveBy(uint32_t handle, KvwBoxRule rule, double dx, double dy, GPOINT2D* ref, GSIZE2* size)
{
    if (!ref || !size)
        return;
    const bool left = (handle & RH_LEFT) != 0;
    const bool bottom = (handle & RH_BOTTOM) != 0;
    // The left edge wins over the right, the bottom over the top.
    MoveAxis(left, !left && (handle & RH_RIGHT) != 0, true, rule, dx, &ref->x, &size->cx);
    MoveAxis(bottom, !bottom && (handle & RH_TOP) != 0, false, rule, dy, &ref->y, &size->cy);
    if (handle & RH_CENTER) {
        size->cx += 2.0 * dx;
        size->cy += 2.0 * dy;
        // The origin is the top-left corner: it moves out as the box grows.
        if (rule == KvwBoxRule::MovesOrigin) {
            ref->x -= dx;
            ref->y += dy;
        }
    }
}

void* KvwBoxPrepResize(IMObject* obj, KvwBoxDrag& drag, const void* parm, KvwBoxRule rule, GPOINT2D* ref, GSIZE2* size)
{
    const auto* q = static_cast<const GPOINT2D*>(parm);
    if (!q)
        return IM_RTN_NULL;
    const double dx = q->x - drag.last.x;
    const double dy = q->y - drag.last.y;
    drag.last = *q;
    KvwBoxMoveBy(drag.handle, rule, dx, dy, ref, size);
    if (obj)
        obj->Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void* GetInfoRefPoint(CDbEntity* obj, void* parm, const GPOINT2D& ref)
{
    auto* m = static_cast<MSGS_EntGetInfo*>(parm);
    if (m && m->out && (m->code == EGI_ORG_PT || m->code == EGI_CEN_PT)) {
        *static_cast<GPOINT3D*>(m->out) = GPOINT3D{ref.x, ref.y, 0.0};
        return IM_RTN_TRUE;
    }
    return obj ? obj->OnEntGetInfo(parm) : IM_RTN_NULL;
}
