#include "geoproc/CGPick.h"

#include "geoproc/CGDraw.h"
#include "geoproc/GeoShapes.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>
#include <new>
#include <utility>

#include "basekit/arrays/IArray.h"
#include "basekit/core/GPTable.h"
#include "basekit/core/ObjRef.h"
#include "basekit/geometry/IGCurve.h"
#include "drawkit/geoproc/GeoServices.h"

namespace {

// Half the side of a point pick's box: 9 x 9 pixels.
constexpr int32_t kPickHalf = 4;
// A filled list needs three corners and the closing point to bound an area.
constexpr uint32_t kAreaMinPoints = 4;
// Point lists are converted to pixels this many at a time.
constexpr uint32_t kPixelChunk = 64;
// Each end moves onto at most two edges; more passes than this can only come
// from rounding and end the test as a miss instead of looping.
constexpr int kMaxClipPasses = 8;

// Pixel products reach 64 bits; they are formed wider so that no sign is lost.
using Wide = __int128;
// Pixels within this distance of 0 differ by less than 2^31, so the clip's
// products stay below 2^62 and 64 bits hold them.
constexpr int64_t kNarrowPixel = int64_t(1) << 30;

bool Narrow(int64_t v)
{
    return v >= -kNarrowPixel && v <= kNarrowPixel;
}

// Doubles in their numeric order as unsigned keys (-0 just below +0), so
// that a bisection over keys walks the doubles in order.
uint64_t OrderKey(double d)
{
    const uint64_t u = std::bit_cast<uint64_t>(d);
    return (u & 0x8000000000000000u) ? ~u : (u | 0x8000000000000000u);
}

double FromOrderKey(uint64_t k)
{
    return std::bit_cast<double>((k & 0x8000000000000000u) ? (k & 0x7FFFFFFFFFFFFFFFu) : ~k);
}

// The least double v at which pred turns true, for a pred that is false up
// to some value and true from there on; false when it is not true even at
// infinity.
template <class Pred>
bool FirstTrue(Pred pred, double* out)
{
    uint64_t lo = OrderKey(-std::numeric_limits<double>::infinity());
    uint64_t hi = OrderKey(std::numeric_limits<double>::infinity());
    if (!pred(FromOrderKey(hi)))
        return false;
    if (pred(FromOrderKey(lo))) {
        *out = FromOrderKey(lo);
        return true;
    }
    while (hi - lo > 1) {   // pred(lo) false, pred(hi) true
        const uint64_t mid = lo + (hi - lo) / 2;
        if (pred(FromOrderKey(mid)))
            hi = mid;
        else
            lo = mid;
    }
    *out = FromOrderKey(hi);
    return true;
}

} // namespace

IGeoProc* MakeGPick(IGeoProc* view, const GPOINT3D* pt)
{
    if (!view || !pt)
        return nullptr;
    return new (std::nothrow) CGPick(view, pt);
}

IGeoProc* MakeGPick(IGeoProc* view, const GPOINT3D* p1, const GPOINT3D* p2)
{
    if (!view || !p1 || !p2)
        return nullptr;
    return new (std::nothrow) CGPick(view, p1, p2);
}

CGPick::CGPick(IGeoProc* view, const GPOINT3D* pt)
    : CGeoProcBase(nullptr), m_view(view), m_engine(dynamic_cast<CGDraw*>(view))
{
    Pixel p = Dev(*pt);
    m_box[0] = p.x - kPickHalf;
    m_box[1] = p.y - kPickHalf;
    m_box[2] = p.x + kPickHalf;
    m_box[3] = p.y + kPickHalf;
    m_boxNarrow = Narrow(m_box[0]) && Narrow(m_box[1]) && Narrow(m_box[2]) && Narrow(m_box[3]);
}

CGPick::CGPick(IGeoProc* view, const GPOINT3D* p1, const GPOINT3D* p2)
    : CGeoProcBase(nullptr), m_view(view), m_engine(dynamic_cast<CGDraw*>(view))
{
    Pixel a = Dev(*p1);
    Pixel b = Dev(*p2);
    m_box[0] = a.x < b.x ? a.x : b.x;
    m_box[1] = a.y < b.y ? a.y : b.y;
    m_box[2] = a.x < b.x ? b.x : a.x;
    m_box[3] = a.y < b.y ? b.y : a.y;
    m_boxNarrow = Narrow(m_box[0]) && Narrow(m_box[1]) && Narrow(m_box[2]) && Narrow(m_box[3]);
}

// The bookkeeping every processor shares, the lines given by value, the
// outline curves and the box are the base's; the curves come back here as
// point lists, and are skipped once something was hit.
void* CGPick::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GPGetPickHit: return OnGetPickHit();
    case MSG_GPResetPick: return OnResetPick();
    case MSG_GPIsPick: return IM_RTN_TRUE;
    case MSG_GPIsBoxOutside: return OnIsBoxOutside(MPPTR);
    case MSG_GPSetHitEnt: return OnSetHitEnt(MPPTR);
    case MSG_GPGetPickEnt: return OnGetPickEnt();
    case MSG_GPSetPickEnt: return OnSetPickEnt(MPPTR);
    case MSG_GPGetTMStack: return OnToView(MSGID, MPPTR);
    case MSG_GPTMChanged: return OnToView(MSGID, MPPTR);
    case MSG_GPGetPickMode: return OnGetPickMode();
    case MSG_GPSetPickMode: return OnSetPickMode(MPPTR);
    case MSG_GPPoint2: return OnPoint2(MPPTR);
    case MSG_GPLine2: return OnLine<GLINE2D>(MPPTR);
    case MSG_GPPolyline2: return OnPolyline<MSGS_GPPointList2>(MPPTR);
    case MSG_GPPolygon2: return OnPolyline<MSGS_GPPointList2>(MPPTR);
    case MSG_GPFillPolygon2: return OnFillPolygon2(MPPTR);
    case MSG_GPRect2: return OnRect2(MPPTR);
    case MSG_GPRoundRect2: return OnRect2(MPPTR);
    case MSG_GPFillRect2: return OnFillRect2(MPPTR);
    case MSG_GPFillRoundRect2: return OnFillRect2(MPPTR);
    case MSG_GPFillCircle2: return OnFillCircle2(MPPTR);
    case MSG_GPFillEllipse2: return OnFillEllipse2(MPPTR);
    case MSG_GPText2: return OnText2(MPPTR);
    case MSG_GPPoint3: return OnPoint3(MPPTR);
    case MSG_GPLine3: return OnLine<GLINE3D>(MPPTR);
    case MSG_GPPolyline3: return OnPolyline<MSGS_GPPointList3>(MPPTR);
    case MSG_GPPolygon3: return OnPolyline<MSGS_GPPointList3>(MPPTR);
    case MSG_GPFillPolygon3: return OnPolyline<MSGS_GPPointList3>(MPPTR);
    case MSG_GPText3: return OnText3(MPPTR);
    case MSG_GPImage2: return OnImage2(MPPTR);
    }
    return MSGFWDBASE(CGeoProcBase, MSGID);
}

// --- control ---

void* CGPick::OnGetPickHit()
{
    return MsgParm(m_hit);
}

void* CGPick::OnResetPick()
{
    m_hit = 0;
    m_pickEntity = nullptr;
    m_entity = nullptr;
    return IM_RTN_NOTHING;
}

// An entity whose box lies wholly beyond one edge of the pick box cannot
// touch it and need not draw; an empty box proves nothing.
void* CGPick::OnIsBoxOutside(MSGP)
{
    MPARMPTR(const GEXT3REC*, box);
    if (!box || !box->valid)
        return IM_RTN_FALSE;
    uint32_t code = OutCode(Dev(box->lo)) & OutCode(Dev(box->hi));
    return code ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CGPick::OnSetHitEnt(MSGP)
{
    m_pickEntity = static_cast<IMObject*>(MPPTR);
    return IM_RTN_NOTHING;
}

void* CGPick::OnGetPickEnt()
{
    return m_pickEntity;
}

// A composite entity names itself in place of its part, but only once the
// part was hit.
void* CGPick::OnSetPickEnt(MSGP)
{
    if (m_hit)
        m_pickEntity = static_cast<IMObject*>(MPPTR);
    return IM_RTN_NOTHING;
}

// Model transforms land on the view's stack, where its conversions apply them.
void* CGPick::OnToView(uint32_t id, MSGP)
{
    return m_view->Msg(id, MPPTR);
}

void* CGPick::OnGetPickMode()
{
    return MsgParm(m_pickMode);
}

void* CGPick::OnSetPickMode(MSGP)
{
    m_pickMode = MsgU32(MPPTR);
    return IM_RTN_NOTHING;
}

// --- tests ---

CGPick::Pixel CGPick::Dev(const GPOINT2D& p)
{
    int32_t out[2] = {};
    MSGS_GPConvert m{const_cast<GPOINT2D*>(&p), out};
    m_view->Msg(MSG_GPWorldToDev2, &m);
    return Pixel{out[0], out[1]};
}

CGPick::Pixel CGPick::Dev(const GPOINT3D& p)
{
    int32_t out[2] = {};
    MSGS_GPConvert m{const_cast<GPOINT3D*>(&p), out};
    m_view->Msg(MSG_GPWorldToDev3, &m);
    return Pixel{out[0], out[1]};
}

// The view converts; the drawing engine takes a whole list in one call, any
// other view one message a point, with the same answers.
template <class Pt>
void CGPick::DevList(const Pt* pts, uint32_t n, tagPOINT* out)
{
    if (m_engine) {
        m_engine->ToDeviceList(pts, n, out);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const Pixel p = Dev(pts[i]);
        out[i] = tagPOINT{p.x, p.y};
    }
}

// A point list is hit where one of the segments between consecutive points
// is; a single point where it lies. The pixels come a chunk at a time, and
// the test ends at the first hit.
template <class Pt>
void CGPick::PathTest(const Pt* pts, uint32_t count)
{
    if (DirectPathTest(pts, count))
        return;
    tagPOINT px[kPixelChunk];
    Pixel prev{};
    uint32_t prevCode = 0;
    for (uint32_t at = 0; at < count && !m_hit; at += kPixelChunk) {
        const uint32_t n = count - at < kPixelChunk ? count - at : kPixelChunk;
        DevList(pts + at, n, px);
        for (uint32_t i = 0; i < n && !m_hit; ++i) {
            const Pixel cur{px[i].x, px[i].y};
            const uint32_t code = OutCode(cur);
            // A segment with both ends beyond one edge misses at once.
            if (at + i > 0 && (prevCode & code) == 0)
                ClipTest(prev, prevCode, cur, code);
            prev = cur;
            prevCode = code;
        }
    }
    if (count == 1)
        PointTest(prev);
}

// The same test when the view is the drawing engine and its fit alone
// takes a point to its pixel: each point is taken to view space once, with
// the fit in registers, and its outcode read there; only a segment whose
// ends are not beyond one edge gets its exact pixels and the clip. The
// answers are those of the pixel test: the view-space edges are the exact
// points where each pixel coordinate crosses the box's bounds. False when
// this road does not apply (the caller takes the general one).
template <class Pt>
bool CGPick::DirectPathTest(const Pt* pts, uint32_t count)
{
    CGDraw::DeviceFit f;
    if (count < 2 || !m_engine || !m_engine->DirectFit(&f))
        return false;
    if (!BoundsFitSame(f) && !ViewBoundsFor(f))
        return false;
    if (!m_boundsUsable)
        return false;
    if (m_hit)
        return true;
    const ViewBounds b = m_viewBounds;
    // A flat point's z term is a zero that can change only the sign of a
    // zero coordinate, which moves no pixel and no comparison: it is left out
    // while the matrix's z column is finite.
    const bool flat = std::is_same_v<Pt, GPOINT2D> && std::isfinite(f.cx) && std::isfinite(f.cy);
    auto toView = [&](const Pt& p, double& x, double& y) {
        if (flat) {
            x = p.x * f.ax + p.y * f.bx + f.dx;
            y = p.x * f.ay + p.y * f.by + f.dy;
        } else {
            CGDraw::ViewXY(f, Lift(p), x, y);
        }
    };
    double px, py;
    toView(pts[0], px, py);
    uint32_t pc = b.Code(px, py);
    for (uint32_t i = 1; i < count; ++i) {
        double cx, cy;
        toView(pts[i], cx, cy);
        const uint32_t cc = b.Code(cx, cy);
        if ((pc & cc) == 0) {
            const tagPOINT pa = CGDraw::FitPixel(f, px, py), pb = CGDraw::FitPixel(f, cx, cy);
            const Pixel a{pa.x, pa.y}, c{pb.x, pb.y};
            ClipTest(a, OutCode(a), c, OutCode(c));
            if (m_hit)
                break;
        }
        px = cx;
        py = cy;
        pc = cc;
    }
    return true;
}

// Finds (once per fit) the view coordinates at which the pixel of a point
// crosses each bound of the box. The pixel is a monotone function of one
// view coordinate, so each crossing is a single double found by bisection
// over the doubles in order. A box edge that no finite point can pass (a
// bound at the end of the 32-bit range) leaves the general road in charge.
bool CGPick::ViewBoundsFor(const CGDraw::DeviceFit& f)
{
    static_assert(offsetof(CGDraw::DeviceFit, devTop) - offsetof(CGDraw::DeviceFit, viewW) == 5 * sizeof(double));
    std::memcpy(m_boundsFit, &f.viewW, sizeof m_boundsFit);
    m_boundsKnown = true;
    auto pixelX = [&f](double v) { return CGDraw::FitPixel(f, v, 0.0).x; };
    auto pixelY = [&f](double v) { return CGDraw::FitPixel(f, 0.0, v).y; };
    const int32_t left = m_box[0], top = m_box[1], right = m_box[2], bottom = m_box[3];
    ViewBounds vb{};
    m_boundsUsable = FirstTrue([&](double v) { return pixelX(v) >= left; }, &vb.left) &&
                     FirstTrue([&](double v) { return pixelX(v) > right; }, &vb.right) &&
                     FirstTrue([&](double v) { return pixelY(v) < top; }, &vb.top) &&
                     FirstTrue([&](double v) { return pixelY(v) <= bottom; }, &vb.bottom);
    m_viewBounds = vb;
    return m_boundsUsable;
}

// Whether the view-space bounds were found for this fit, bit for bit. Asked
// for every list, so compared in place rather than through a library call.
bool CGPick::BoundsFitSame(const CGDraw::DeviceFit& f) const
{
    const double now[6] = {f.viewW, f.viewH, f.devW, f.devH, f.devLeft, f.devTop};
    static_assert(sizeof now == sizeof m_boundsFit);
    uint64_t diff = 0;
    for (size_t i = 0; i < 6; ++i)
        diff |= std::bit_cast<uint64_t>(now[i]) ^ std::bit_cast<uint64_t>(m_boundsFit[i]);
    return m_boundsKnown && diff == 0;
}

// A pixel on a bound is inside.
uint32_t CGPick::OutCode(Pixel p) const
{
    uint32_t c = 0;
    if (p.y < m_box[1])
        c |= OUT_TOP;
    else if (p.y > m_box[3])
        c |= OUT_BOTTOM;
    if (p.x < m_box[0])
        c |= OUT_LEFT;
    else if (p.x > m_box[2])
        c |= OUT_RIGHT;
    return c;
}

void CGPick::PointTest(Pixel p)
{
    if (OutCode(p) == 0)
        m_hit = 1;
}

void CGPick::SegmentTest(Pixel a, Pixel b)
{
    ClipTest(a, OutCode(a), b, OutCode(b));
}

// Cohen-Sutherland on whole pixels: the outside end moves onto the edge its
// code names (right, left, bottom, top) until both ends are in or both lie
// beyond one edge. The divisor is never zero: an end beyond an edge with the
// other level with it shares that bit and has already stopped the test.
void CGPick::ClipTest(Pixel a, uint32_t ca, Pixel b, uint32_t cb)
{
    assert(m_box[0] <= m_box[2] && m_box[1] <= m_box[3] && "pick box out of order");
    // Each moved end lies between the two ends or on the box, so pixels that
    // start narrow stay narrow and their products fit 64 bits.
    const bool narrow = m_boxNarrow && Narrow(a.x) && Narrow(a.y) && Narrow(b.x) && Narrow(b.y);
    for (int pass = 0; pass < kMaxClipPasses; ++pass) {
        if (ca & cb)
            return;
        if ((ca | cb) == 0) {
            m_hit = 1;
            return;
        }
        if (ca == 0) {
            std::swap(a, b);
            std::swap(ca, cb);
        }
        if (ca & (OUT_RIGHT | OUT_LEFT)) {
            int32_t edge = (ca & OUT_RIGHT) ? m_box[2] : m_box[0];
            if (narrow)
                a.y = int32_t(a.y + (edge - int64_t(a.x)) * (int64_t(b.y) - a.y) / (int64_t(b.x) - a.x));
            else
                a.y = int32_t(a.y + Wide(edge - int64_t(a.x)) * (int64_t(b.y) - a.y) / (int64_t(b.x) - a.x));
            a.x = edge;
        } else {
            int32_t edge = (ca & OUT_BOTTOM) ? m_box[3] : m_box[1];
            if (narrow)
                a.x = int32_t(a.x + (edge - int64_t(a.y)) * (int64_t(b.x) - a.x) / (int64_t(b.y) - a.y));
            else
                a.x = int32_t(a.x + Wide(edge - int64_t(a.y)) * (int64_t(b.x) - a.x) / (int64_t(b.y) - a.y));
            a.y = edge;
        }
        ca = OutCode(a);
    }
}

// Even-odd rule at the pick box's centre over the corners 0 .. count - 2 (the
// last point only closes the list): an edge whose ends straddle the centre's
// column (left end strictly left of it) flips the flag when the centre's ray
// crosses it, by the sign of one cross product. Only a hit is recorded; a
// miss leaves an earlier hit alone.
void CGPick::AreaTest(uint32_t count, const GPOINT2D* pts)
{
    if (count < kAreaMinPoints || !pts)
        return;
    const int64_t cx = m_box[0] + (int64_t(m_box[2]) - m_box[0]) / 2;
    const int64_t cy = m_box[1] + (int64_t(m_box[3]) - m_box[1]) / 2;
    const uint32_t corners = count - 1;
    bool inside = false;
    Pixel prev = Dev(pts[corners - 1]);
    for (uint32_t i = 0; i < corners; ++i) {
        Pixel cur = Dev(pts[i]);
        Pixel l = prev, r = cur;
        if (r.x < l.x)
            std::swap(l, r);
        if (l.x < cx && r.x >= cx) {
            Wide lhs = Wide(int64_t(r.x) - l.x) * (cy - l.y);
            Wide rhs = Wide(int64_t(r.y) - l.y) * (cx - l.x);
            if (lhs < rhs)
                inside = !inside;
        }
        prev = cur;
    }
    if (inside)
        m_hit = 1;
}

void CGPick::Record()
{
    if (m_hit && !m_pickEntity)
        m_pickEntity = m_entity;
}



// --- primitives ---

void* CGPick::OnPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, p);
    if (!p)
        return IM_RTN_NOTHING;
    PointTest(Dev(*p));
    Record();
    return IM_RTN_NOTHING;
}

template <class Line>
void* CGPick::OnLine(MSGP)
{
    MPARMPTR(const Line*, l);
    if (!l || m_hit)
        return IM_RTN_NOTHING;
    SegmentTest(Dev(l->p1), Dev(l->p2));
    Record();
    return IM_RTN_NOTHING;
}

// Only the segments between consecutive points count: a closed figure is
// closed only when its list repeats the first point. Filled 3-D lists come
// here too: they count by their outline in every mode.
template <class List>
void* CGPick::OnPolyline(MSGP)
{
    MPARMPTR(const List*, pmsg);
    if (!pmsg || !pmsg->points || pmsg->count == 0)
        return IM_RTN_NOTHING;
    PathTest(pmsg->points, pmsg->count);
    Record();
    return IM_RTN_NOTHING;
}

void* CGPick::OnFillPolygon2(MSGP)
{
    if (m_pickMode == kModeOutlines)
        return Msg(MSG_GPPolygon2, MPPTR);
    MPARMPTR(const MSGS_GPPointList2*, pmsg);
    if (!pmsg)
        return IM_RTN_NOTHING;
    AreaTest(pmsg->count, pmsg->points);
    Record();
    return IM_RTN_NOTHING;
}

void* CGPick::OnRect2(MSGP)
{
    MPARMPTR(const MSGS_GPRect2*, r);
    if (!r)
        return IM_RTN_NOTHING;
    GPOINT2D pts[kRectPoints];
    RectOutline(*r, pts);
    MSGS_GPPointList2 m{kRectPoints, pts};
    return Msg(MSG_GPPolyline2, &m);
}

void* CGPick::OnFillRect2(MSGP)
{
    MPARMPTR(const MSGS_GPRect2*, r);
    if (!r)
        return IM_RTN_NOTHING;
    GPOINT2D pts[kRectPoints];
    RectOutline(*r, pts);
    MSGS_GPPointList2 m{kRectPoints, pts};
    return Msg(m_pickMode == kModeAreas ? MSG_GPFillPolygon2 : MSG_GPPolyline2, &m);
}

// A circle too small for its area to hold the box's centre is still hit
// where its horizontal diameter crosses the box.
void* CGPick::OnFillCircle2(MSGP)
{
    MPARMPTR(const GCIR2D*, c);
    if (!c || m_hit)
        return IM_RTN_NOTHING;
    if (m_pickMode == kModeOutlines)
        return Msg(MSG_GPCircle2, MPPTR);
    ObjRef<IArray> pts(FlattenCurve(MSG_GCurveCircle2, c));
    if (pts) {
        MSGS_GPPointList2 m{pts->ArrayCount(), static_cast<GPOINT2D*>(pts->ArrayData())};
        Msg(MSG_GPFillPolygon2, &m);
    }
    if (!m_hit) {
        SegmentTest(Dev(GPOINT2D{c->center.x - c->radius, c->center.y}),
                    Dev(GPOINT2D{c->center.x + c->radius, c->center.y}));
    }
    Record();
    return IM_RTN_NOTHING;
}

void* CGPick::OnFillEllipse2(MSGP)
{
    if (m_hit)
        return IM_RTN_NOTHING;
    if (m_pickMode == kModeOutlines)
        return Msg(MSG_GPEllipse2, MPPTR);
    ObjRef<IArray> pts(FlattenCurve(MSG_GCurveEllipse2, MPPTR));
    if (!pts)
        return IM_RTN_NOTHING;
    MSGS_GPPointList2 m{pts->ArrayCount(), static_cast<GPOINT2D*>(pts->ArrayData())};
    return Msg(MSG_GPFillPolygon2, &m);
}

// A text is hit only along its base line.
void* CGPick::OnText2(MSGP)
{
    GPOINT2D base[2] = {};
    if (!FontShape(static_cast<const MSGS_GPText2*>(MPPTR), MSG_FontTextWidth, MSG_FontBaseline2, base))
        return IM_RTN_NOTHING;
    MSGS_GPLineXY2 line{base[0].x, base[0].y, base[1].x, base[1].y};
    return Msg(MSG_GPLine2XY, &line);
}

void* CGPick::OnPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, p);
    if (!p || m_hit)
        return IM_RTN_NOTHING;
    PointTest(Dev(*p));
    Record();
    return IM_RTN_NOTHING;
}

void* CGPick::OnText3(MSGP)
{
    GPOINT3D base[2] = {};
    if (!FontShape(static_cast<const MSGS_GPText3*>(MPPTR), MSG_FontTextWidth3, MSG_FontBaseline3, base))
        return IM_RTN_NOTHING;
    GLINE3D line{base[0], base[1]};
    return Msg(MSG_GPLine3Pts, &line);
}

void* CGPick::OnImage2(MSGP)
{
    MPARMPTR(const MSGS_GPImage2*, pmsg);
    if (!pmsg)
        return IM_RTN_NOTHING;
    MSGS_GPRect2 r{pmsg->a.x, pmsg->a.y, pmsg->b.x - pmsg->a.x, pmsg->a.y - pmsg->b.y};
    return Msg(MSG_GPRect2, &r);
}
