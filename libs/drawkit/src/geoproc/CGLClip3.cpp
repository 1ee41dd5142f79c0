#include "geoproc/CGLClip3.h"

#include <new>
#include <utility>

IGLClip3* MakeGLClip3()
{
    return new (std::nothrow) CGLClip3();
}

void* CGLClip3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GPLClipSegment: return OnClipSegment(MPPTR);
    case MSG_GPLClipTestSegment: return OnTestSegment(MPPTR);
    case MSG_GPLClipPointInBox: return OnPointInBox(MPPTR);
    case MSG_GPLClipBoxOutside: return OnBoxOutside(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// Strict comparisons: a point on a face is inside. The high bit of an axis
// is only tested when the low one is clear.
uint32_t CGLClip3::OutCode(const GEXT3REC& box, double x, double y, double z)
{
    uint32_t c = 0;
    if (x < box.lo.x)
        c |= OUT_XLOW;
    else if (x > box.hi.x)
        c |= OUT_XHIGH;
    if (y < box.lo.y)
        c |= OUT_YLOW;
    else if (y > box.hi.y)
        c |= OUT_YHIGH;
    if (z < box.lo.z)
        c |= OUT_ZLOW;
    else if (z > box.hi.z)
        c |= OUT_ZHIGH;
    return c;
}

namespace {

double& Axis(GPOINT3D& p, int axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

// Moves p onto the face its code names first (z high, z low, x low, x high,
// y low, y high), along the line to q.
void MoveToFace(const GEXT3REC& box, uint32_t code, GPOINT3D& p, GPOINT3D& q)
{
    int axis;
    double bound;
    if (code & CGLClip3::OUT_ZHIGH) {
        axis = 2;
        bound = box.hi.z;
    } else if (code & CGLClip3::OUT_ZLOW) {
        axis = 2;
        bound = box.lo.z;
    } else if (code & CGLClip3::OUT_XLOW) {
        axis = 0;
        bound = box.lo.x;
    } else if (code & CGLClip3::OUT_XHIGH) {
        axis = 0;
        bound = box.hi.x;
    } else if (code & CGLClip3::OUT_YLOW) {
        axis = 1;
        bound = box.lo.y;
    } else {
        axis = 1;
        bound = box.hi.y;
    }
    // Never zero: q is inside on this axis while p is beyond the face.
    double t = (bound - Axis(p, axis)) / (Axis(q, axis) - Axis(p, axis));
    for (int o = 0; o < 3; ++o) {
        if (o != axis)
            Axis(p, o) = (Axis(q, o) - Axis(p, o)) * t + Axis(p, o);
    }
    Axis(p, axis) = bound;
}

} // namespace

void* CGLClip3::OnClipSegment(MSGP)
{
    MPARMPTR(MSGS_GPLClip*, pmsg);
    const GEXT3REC box = *pmsg->box;
    GPOINT3D* a = &pmsg->pts[0];
    GPOINT3D* b = &pmsg->pts[1];
    uint32_t ca = OutCode(box, a->x, a->y, a->z);
    uint32_t cb = OutCode(box, b->x, b->y, b->z);
    for (;;) {
        if (ca & cb)
            return IM_RTN_FALSE;
        if ((ca | cb) == 0)
            return IM_RTN_TRUE;
        // The point to move is the one outside; after a swap the other's code is 0
        // or it is outside too, and its turn comes on a later pass.
        if (ca == 0) {
            std::swap(a, b);
            std::swap(ca, cb);
        }
        MoveToFace(box, ca, *a, *b);
        ca = OutCode(box, a->x, a->y, a->z);
    }
}

void* CGLClip3::OnTestSegment(MSGP)
{
    MPARMPTR(MSGS_GPLClip*, pmsg);
    GPOINT3D copy[2] = {pmsg->pts[0], pmsg->pts[1]};
    MSGS_GPLClip m{pmsg->box, copy};
    return Msg(MSG_GPLClipSegment, &m);
}

void* CGLClip3::OnPointInBox(MSGP)
{
    MPARMPTR(MSGS_GPLClip*, pmsg);
    const GEXT3REC& b = *pmsg->box;
    const GPOINT3D& p = *pmsg->pts;
    // Written as inclusive comparisons so that a NaN coordinate fails them.
    bool in = b.lo.x <= p.x && p.x <= b.hi.x && b.lo.y <= p.y && p.y <= b.hi.y && b.lo.z <= p.z && p.z <= b.hi.z;
    return in ? IM_RTN_TRUE : IM_RTN_FALSE;
}

// Each bit depends on one coordinate only, so the corners between lo and hi
// add nothing: the other box is outside when the codes of its two stored
// corners share a bit.
void* CGLClip3::OnBoxOutside(MSGP)
{
    MPARMPTR(MSGS_GPLClipBox*, pmsg);
    const GEXT3REC& box = *pmsg->box;
    const GEXT3& o = *pmsg->other;
    uint32_t code = OutCode(box, o.lo.x, o.lo.y, o.lo.z) & OutCode(box, o.hi.x, o.hi.y, o.hi.z);
    return code ? IM_RTN_TRUE : IM_RTN_FALSE;
}
