// The drawing engine's cursors and selection handles: cross-hairs, the pick
// box, rubber-band lines and windows drawn for a command waiting for input,
// and the nine-handle box of a selected object with the test of which handle
// lies under a device point.
#include "geoproc/CGDraw.h"

#include "panekit/render/IDraw.h"

namespace {

// Half the side of the pick box and of a handle, in pixels.
constexpr int32_t kPickHalf = 4;
constexpr double kHandleHalfPixels = 4.0;
// Depth of the handle bands of the hit test, in pixels.
constexpr int32_t kHandleBand = 8;
// The cross-hair reaches this many view widths to each side.
constexpr double kCrossHairReach = 100.0;
// Handle colours: opaque red outline, translucent orange fill.
constexpr uint32_t kHandleLineColor = 0xFFEE0000;
constexpr uint32_t kHandleFillColor = 0xAFEE673B;
constexpr uint32_t kHandleCount = 9;

// Handle codes: edge bits with the kind of handle.
constexpr uintptr_t kHitTopLeft = 0x89;
constexpr uintptr_t kHitTopMiddle = 0x51;
constexpr uintptr_t kHitTopRight = 0x83;
constexpr uintptr_t kHitMiddleLeft = 0x68;
constexpr uintptr_t kHitCentre = 0x100;
constexpr uintptr_t kHitMiddleRight = 0x62;
constexpr uintptr_t kHitBottomLeft = 0x8C;
constexpr uintptr_t kHitBottomMiddle = 0x54;
constexpr uintptr_t kHitBottomRight = 0x86;
constexpr uintptr_t kHitNone = 0;

// One band of handles (top or bottom): left corner, middle, right corner.
uintptr_t BandHandle(int32_t x, int32_t x1, int32_t x2, int32_t mx, uintptr_t left, uintptr_t middle,
                     uintptr_t right)
{
    if (x < mx - kPickHalf)
        return (x1 < x && x < x1 + kHandleBand) ? left : kHitNone;
    if (x <= mx + kPickHalf)
        return middle;
    return (x2 - kHandleBand < x && x < x2) ? right : kHitNone;
}

} // namespace

// The cross-hair goes through the line primitive, so a line style set on the
// engine applies to it.
void* CGDraw::OnXHCsr2(MSGP)
{
    MPARMPTR(const GPOINT3D*, pt);
    m_lineWeight = 0;
    if (!pt)
        return IM_RTN_NOTHING;
    GPOINT3D p = *pt;
    Msg(MSG_GPProjectXY, &p);
    const double reach = kCrossHairReach * m_viewW;
    MSGS_GPLineXY2 across{p.x - reach, p.y, p.x + reach, p.y};
    Msg(MSG_GPLine2XY, &across);
    MSGS_GPLineXY2 down{p.x, p.y - reach, p.x, p.y + reach};
    Msg(MSG_GPLine2XY, &down);
    return IM_RTN_NOTHING;
}

// Lines across the whole device through the point's pixel, each only when
// the pixel lies strictly inside the device on the other axis.
void* CGDraw::OnXHCsr3(MSGP)
{
    MPARMPTR(const GPOINT3D*, pt);
    m_lineWeight = 0;
    if (!pt || !Bound())
        return IM_RTN_NOTHING;
    int32_t p[2];
    ToDevice(*pt, p);
    if (m_devRect[1] < p[1] && p[1] < m_devRect[3])
        m_draw->DrawLine(m_devRect[0], p[1], m_devRect[2], p[1]);
    if (m_devRect[0] < p[0] && p[0] < m_devRect[2])
        m_draw->DrawLine(p[0], m_devRect[1], p[0], m_devRect[3]);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnPickCsr(MSGP)
{
    MPARMPTR(const GPOINT3D*, pt);
    m_lineWeight = 0;
    if (!pt || !Bound())
        return IM_RTN_NOTHING;
    int32_t p[2];
    ToDevice(*pt, p);
    m_draw->DrawRect(RECT{p[0] - kPickHalf, p[1] - kPickHalf, p[0] + kPickHalf, p[1] + kPickHalf});
    return IM_RTN_NOTHING;
}

void* CGDraw::OnLineCsr(MSGP)
{
    MPARMPTR(const MSGS_GPLineCsr*, pmsg);
    m_lineWeight = 0;
    if (!pmsg || !pmsg->p1 || !pmsg->p2 || !Bound())
        return IM_RTN_NOTHING;
    int32_t a[2], b[2];
    ToDevice(*pmsg->p1, a);
    ToDevice(*pmsg->p2, b);
    m_draw->DrawLine(a[0], a[1], b[0], b[1]);
    return IM_RTN_NOTHING;
}

// The window is the screen-aligned rectangle of the view under the cursor,
// which may be another view than this one; its corners are drawn here.
void* CGDraw::OnWinCsr(MSGP)
{
    MPARMPTR(const MSGS_GPWinCsr*, pmsg);
    m_lineWeight = 0;
    if (!pmsg || !pmsg->over || !pmsg->pt || !pmsg->p1)
        return IM_RTN_NOTHING;
    MSGS_GPWinRect3 rect{pmsg->pt, pmsg->p1};
    auto* corners = static_cast<GPOINT3D*>(pmsg->over->Msg(MSG_GPWinRect3, &rect));
    if (!corners)
        return IM_RTN_NOTHING;
    GPOINT3D ring[5];
    for (int i = 0; i < 5; ++i)
        ring[i] = corners[i];
    MSGS_GPPointList3 m{5, ring};
    Msg(MSG_GPPolyline3, &m);
    return IM_RTN_NOTHING;
}

// An 8-pixel square centred on the point, filled and then outlined.
void* CGDraw::OnDrawHandle(MSGP)
{
    MPARMPTR(const GPOINT2D*, c);
    if (!c)
        return IM_RTN_NOTHING;
    m_handleHalf = PixelsToWorld(kHandleHalfPixels);
    m_handleSize = 2.0 * m_handleHalf;
    Msg(MSG_GPSetLineWeight, MsgParm(0u));
    MSGS_GPRect2 r{c->x - m_handleHalf, c->y + m_handleHalf, m_handleSize, m_handleSize};
    Msg(MSG_GPFillRect2, &r);
    Msg(MSG_GPRect2, &r);
    return IM_RTN_NOTHING;
}

// The box outline and nine handles inside it, their outer edges on the
// outline: the corners, the middles of the sides, then the centre.
void* CGDraw::OnDrawHandles(MSGP)
{
    MPARMPTR(const MSGS_GPDrawHandles*, pmsg);
    if (!pmsg || !pmsg->rect)
        return IM_RTN_NOTHING;
    const double left = pmsg->rect[0], bottom = pmsg->rect[1], right = pmsg->rect[2], top = pmsg->rect[3];
    m_fillStyle = nullptr;
    const double s = PixelsToWorld(kHandleHalfPixels);
    if (!pmsg->keepColours) {
        Msg(MSG_GPSetLineColor, MsgParm(kHandleLineColor));
        Msg(MSG_GPSetFillColor, MsgParm(kHandleFillColor));
    }
    MSGS_GPRect2 outline{left, top, right - left, top - bottom};
    Msg(MSG_GPRect2, &outline);
    const double l = left + s, r = right - s, b = bottom + s, t = top - s;
    const double mx = (l + r) / 2, my = (b + t) / 2;
    GPOINT2D handles[kHandleCount] = {{l, b}, {r, t}, {l, t}, {r, b}, {l, my}, {r, my}, {mx, b}, {mx, t}, {mx, my}};
    for (GPOINT2D& h : handles)
        Msg(MSG_GPDrawHandle, &h);
    return IM_RTN_NOTHING;
}

// Bands 8 pixels deep inside the top and bottom edges and one 8 pixels high
// about the middle; corners and side middles only within 8 pixels of a side.
void* CGDraw::OnHitHandle(MSGP)
{
    MPARMPTR(const MSGS_GPHitHandle*, pmsg);
    if (!pmsg || !pmsg->rect)
        return reinterpret_cast<void*>(kHitNone);
    int32_t lb[2], rt[2];
    ToDevice2(GPOINT2D{pmsg->rect[0], pmsg->rect[1]}, lb);
    ToDevice2(GPOINT2D{pmsg->rect[2], pmsg->rect[3]}, rt);
    const int32_t x1 = lb[0], y1 = lb[1], x2 = rt[0], y2 = rt[1];
    const int32_t mx = int32_t((int64_t(x1) + x2) >> 1);
    const int32_t my = int32_t((int64_t(y1) + y2) >> 1);
    const int32_t x = pmsg->x, y = pmsg->y;
    uintptr_t code = kHitNone;
    if (y < y2)
        code = kHitNone;
    else if (y < y2 + kHandleBand)
        code = BandHandle(x, x1, x2, mx, kHitTopLeft, kHitTopMiddle, kHitTopRight);
    else if (y1 - kHandleBand <= y && y < y1)
        code = BandHandle(x, x1, x2, mx, kHitBottomLeft, kHitBottomMiddle, kHitBottomRight);
    else if (my - kPickHalf <= y && y < my + kPickHalf) {
        if (x1 < x && x < x1 + kHandleBand)
            code = kHitMiddleLeft;
        else if (x2 - kHandleBand < x && x < x2)
            code = kHitMiddleRight;
        else if (mx - kPickHalf < x && x < mx + kPickHalf)
            code = kHitCentre;
    }
    return reinterpret_cast<void*>(code);
}

// Whether the device point lies in the 9 x 9 box about the point's pixel,
// bounds included.
bool CGDraw::NearPixel(const MSGS_GPPointNear& m)
{
    int32_t q[2];
    ToDevice2(*m.pt, q);
    return q[0] - kPickHalf <= m.x && m.x <= q[0] + kPickHalf && q[1] - kPickHalf <= m.y && m.y <= q[1] + kPickHalf;
}

void* CGDraw::OnAwayFromPoint(MSGP)
{
    MPARMPTR(const MSGS_GPPointNear*, pmsg);
    if (!pmsg || !pmsg->pt)
        return IM_RTN_TRUE;
    return NearPixel(*pmsg) ? IM_RTN_FALSE : IM_RTN_TRUE;
}

void* CGDraw::OnPointInBox(MSGP)
{
    MPARMPTR(const MSGS_GPPointNear*, pmsg);
    if (!pmsg || !pmsg->pt)
        return IM_RTN_FALSE;
    return NearPixel(*pmsg) ? IM_RTN_TRUE : IM_RTN_FALSE;
}
