#include "geoproc/CGExtents.h"

#include <cassert>
#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "basekit/geometry/ITMStack.h"

namespace {

// A font reports a text's outline as a closed ring of five points; the fifth
// repeats the first.
constexpr uint32_t kTextOutlinePoints = 5;
constexpr uint32_t kTextCorners = 4;

} // namespace

IGeoProc* MakeGExtents()
{
    auto* ext = new (std::nothrow) CGExtents();
    if (ext && !ext->IsUsable()) {
        ext->Release();
        return nullptr;
    }
    return ext;
}

CGExtents::CGExtents() : CGeoProcBase(MakeTMStack()) {}

// Curves, the lines given by value and the bookkeeping every processor
// shares are the base's; a curve comes back here as its point list.
void* CGExtents::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GPGetExtents: return OnGetExtents();
    case MSG_GPResetExtents: return OnResetExtents();
    case MSG_GPIsExtents: return IM_RTN_TRUE;
    case MSG_GPRect2: return OnRect2(MPPTR);
    case MSG_GPFillRect2: return OnRect2(MPPTR);
    case MSG_GPRoundRect2: return OnRect2(MPPTR);
    case MSG_GPFillRoundRect2: return OnRect2(MPPTR);
    case MSG_GPPoint2: return OnPoint<GPOINT2D>(MPPTR);
    case MSG_GPLine2: return OnLine<GLINE2D>(MPPTR);
    case MSG_GPPolyline2: return OnPointList<MSGS_GPPointList2>(MPPTR);
    case MSG_GPPolygon2: return OnPointList<MSGS_GPPointList2>(MPPTR);
    case MSG_GPFillPolygon2: return OnPointList<MSGS_GPPointList2>(MPPTR);
    case MSG_GPFillCircle2: return OnCurve2(MPPTR, MSG_GCurveCircle2);
    case MSG_GPFillEllipse2: return OnCurve2(MPPTR, MSG_GCurveEllipse2);
    case MSG_GPText2: return OnText2(MPPTR);
    case MSG_GPPoint3: return OnPoint<GPOINT3D>(MPPTR);
    case MSG_GPLine3: return OnLine<GLINE3D>(MPPTR);
    case MSG_GPPolyline3: return OnPointList<MSGS_GPPointList3>(MPPTR);
    case MSG_GPPolygon3: return OnPointList<MSGS_GPPointList3>(MPPTR);
    case MSG_GPFillPolygon3: return OnPointList<MSGS_GPPointList3>(MPPTR);
    case MSG_GPText3: return OnText3(MPPTR);
    case MSG_GPAddPoint3: return OnPoint<GPOINT3D>(MPPTR);
    case MSG_GPBox3: return OnBox3(MPPTR);
    case MSG_GPImage2: return OnImage2(MPPTR);
    }
    return MSGFWDBASE(CGeoProcBase, MSGID);
}

// The record stays the processor's; callers copy it before they release it.
void* CGExtents::OnGetExtents()
{
    // Bounds only ever widen from the first point, so lo never passes hi (a
    // NaN bound compares false and stays).
    assert(!m_box.valid || !(m_box.lo.x > m_box.hi.x || m_box.lo.y > m_box.hi.y || m_box.lo.z > m_box.hi.z));
    return &m_box;
}

// The corners keep their values but count for nothing until the next point.
void* CGExtents::OnResetExtents()
{
    m_box.valid = 0;
    return IM_RTN_NOTHING;
}

// Strict comparisons: a coordinate on a bound changes nothing, and a NaN
// fails every comparison, so only a first point can bring one in. The z
// bounds are left alone by flat points (a first flat point sets them to 0).
template <class Pt>
void CGExtents::Add(Pt p)
{
    constexpr bool flat = std::is_same_v<Pt, GPOINT2D>;
    m_xform->Msg(flat ? MSG_TMXformP2 : MSG_TMXformP3, &p);
    const GPOINT3D q = Lift(p);
    if (!m_box.valid) {
        m_box.lo = q;
        m_box.hi = q;
        m_box.valid = 1;
        return;
    }
    if (q.x < m_box.lo.x)
        m_box.lo.x = q.x;
    if (q.y < m_box.lo.y)
        m_box.lo.y = q.y;
    if (q.x > m_box.hi.x)
        m_box.hi.x = q.x;
    if (q.y > m_box.hi.y)
        m_box.hi.y = q.y;
    if constexpr (!flat) {
        if (q.z < m_box.lo.z)
            m_box.lo.z = q.z;
        if (q.z > m_box.hi.z)
            m_box.hi.z = q.z;
    }
}

void* CGExtents::OnRect2(MSGP)
{
    MPARMPTR(const MSGS_GPRect2*, pmsg);
    if (!pmsg)
        return IM_RTN_NOTHING;
    Add(GPOINT2D{pmsg->x, pmsg->y});
    Add(GPOINT2D{pmsg->x + pmsg->w, pmsg->y - pmsg->h});
    return IM_RTN_NOTHING;
}

// A null point ends a ring of the point buffer and adds nothing.
template <class Pt>
void* CGExtents::OnPoint(MSGP)
{
    MPARMPTR(const Pt*, p);
    if (p)
        Add(*p);
    return IM_RTN_NOTHING;
}

// The line records are two points one after the other.
template <class Line>
void* CGExtents::OnLine(MSGP)
{
    MPARMPTR(const Line*, l);
    if (!l)
        return IM_RTN_NOTHING;
    Add(l->p1);
    Add(l->p2);
    return IM_RTN_NOTHING;
}

template <class List>
void* CGExtents::OnPointList(MSGP)
{
    MPARMPTR(const List*, pmsg);
    if (!pmsg || !pmsg->points)
        return IM_RTN_NOTHING;
    AddList(pmsg->points, pmsg->count);
    return IM_RTN_NOTHING;
}

// A list is taken point by point through the stack while a transform is
// pushed; at level 0, where the stack changes nothing, the points go straight
// into the bounds with the same comparisons, the first point of all starting
// the box as Add would.
template <class Pt>
void CGExtents::AddList(const Pt* pts, uint32_t n)
{
    if (StackTransforms()) {
        AddEach(pts, n);
        return;
    }
    if (n > 0 && !m_box.valid) {
        m_box.lo = Lift(pts[0]);
        m_box.hi = m_box.lo;
        m_box.valid = 1;
        ++pts;
        --n;
    }
    Grow(pts, n);
}

// Kept out of the list's quick road, which then saves no registers for the
// stack's messages.
template <class Pt>
[[gnu::noinline]] void CGExtents::AddEach(const Pt* pts, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        Add(pts[i]);
}

// The bounds of a valid box grown by untransformed flat points, x and y side
// by side: lo := p < lo ? p : lo per axis, as in Add, so a NaN never moves a
// bound. The list is first reduced on its own from infinite bounds, four
// running pairs taking every fourth point so that no comparison waits for
// the one before, and only its result meets the box, so that one list does
// not wait for the last. The minimum is the sequential one except where a
// bound is zero (+0 and -0 compare equal, and the first seen must win), and
// there the list is taken again in order.
void CGExtents::Grow(const GPOINT2D* pts, uint32_t n)
{
    if (n == 0)
        return;
    assert(m_box.valid);
#if defined(__SSE2__)
    static_assert(sizeof(GPOINT2D) == 2 * sizeof(double));
    static_assert(offsetof(GPOINT3D, y) == offsetof(GPOINT3D, x) + sizeof(double));
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const __m128d up = _mm_set1_pd(kInf), down = _mm_set1_pd(-kInf);
    __m128d lo0 = up, lo1 = up, lo2 = up, lo3 = up;
    __m128d hi0 = down, hi1 = down, hi2 = down, hi3 = down;
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128d p0 = _mm_loadu_pd(&pts[i].x), p1 = _mm_loadu_pd(&pts[i + 1].x);
        const __m128d p2 = _mm_loadu_pd(&pts[i + 2].x), p3 = _mm_loadu_pd(&pts[i + 3].x);
        lo0 = _mm_min_pd(p0, lo0);
        hi0 = _mm_max_pd(p0, hi0);
        lo1 = _mm_min_pd(p1, lo1);
        hi1 = _mm_max_pd(p1, hi1);
        lo2 = _mm_min_pd(p2, lo2);
        hi2 = _mm_max_pd(p2, hi2);
        lo3 = _mm_min_pd(p3, lo3);
        hi3 = _mm_max_pd(p3, hi3);
    }
    if (i + 2 <= n) {
        const __m128d p0 = _mm_loadu_pd(&pts[i].x), p1 = _mm_loadu_pd(&pts[i + 1].x);
        lo0 = _mm_min_pd(p0, lo0);
        hi0 = _mm_max_pd(p0, hi0);
        lo1 = _mm_min_pd(p1, lo1);
        hi1 = _mm_max_pd(p1, hi1);
        i += 2;
    }
    if (i < n) {
        const __m128d p = _mm_loadu_pd(&pts[i].x);
        lo2 = _mm_min_pd(p, lo2);
        hi2 = _mm_max_pd(p, hi2);
    }
    // The infinite starts never pass a point: the running pairs hold no NaN,
    // and where no point of the list was a number the box keeps its bound.
    // The corners are read and written as the pairs they are stored as, so
    // that the next list reads what this one wrote without a stall.
    const __m128d lo = _mm_min_pd(_mm_min_pd(_mm_min_pd(lo0, lo1), _mm_min_pd(lo2, lo3)), _mm_loadu_pd(&m_box.lo.x));
    const __m128d hi = _mm_max_pd(_mm_max_pd(_mm_max_pd(hi0, hi1), _mm_max_pd(hi2, hi3)), _mm_loadu_pd(&m_box.hi.x));
    const __m128d zero = _mm_setzero_pd();
    if (_mm_movemask_pd(_mm_or_pd(_mm_cmpeq_pd(lo, zero), _mm_cmpeq_pd(hi, zero))) == 0) {
        _mm_storeu_pd(&m_box.lo.x, lo);
        _mm_storeu_pd(&m_box.hi.x, hi);
        return;
    }
#endif
    // The box is as it was: the quick pass above wrote nothing.
    double lx = m_box.lo.x, ly = m_box.lo.y, hx = m_box.hi.x, hy = m_box.hi.y;
    for (uint32_t k = 0; k < n; ++k) {
        const double x = pts[k].x, y = pts[k].y;
        lx = x < lx ? x : lx;
        ly = y < ly ? y : ly;
        hx = x > hx ? x : hx;
        hy = y > hy ? y : hy;
    }
    m_box.lo.x = lx;
    m_box.lo.y = ly;
    m_box.hi.x = hx;
    m_box.hi.y = hy;
}

// The text counts by the four corners of the outline its own font reports
// for its measured width; without a font or a geometry nothing is added.
void* CGExtents::OnText2(MSGP)
{
    GPOINT2D outline[kTextOutlinePoints] = {};
    if (!FontShape(static_cast<const MSGS_GPText2*>(MPPTR), MSG_FontTextWidth, MSG_FontBox2, outline))
        return IM_RTN_NOTHING;
    for (uint32_t i = 0; i < kTextCorners; ++i)
        Add(outline[i]);
    return IM_RTN_NOTHING;
}

void* CGExtents::OnText3(MSGP)
{
    GPOINT3D outline[kTextOutlinePoints] = {};
    if (!FontShape(static_cast<const MSGS_GPText3*>(MPPTR), MSG_FontTextWidth3, MSG_FontBox3, outline))
        return IM_RTN_NOTHING;
    for (uint32_t i = 0; i < kTextCorners; ++i)
        Add(outline[i]);
    return IM_RTN_NOTHING;
}

// As the flat Grow with three axes; no pairing, for points of three doubles.
void CGExtents::Grow(const GPOINT3D* pts, uint32_t n)
{
    GPOINT3D lo = m_box.lo, hi = m_box.hi;
    for (uint32_t k = 0; k < n; ++k) {
        const GPOINT3D& p = pts[k];
        lo.x = p.x < lo.x ? p.x : lo.x;
        lo.y = p.y < lo.y ? p.y : lo.y;
        lo.z = p.z < lo.z ? p.z : lo.z;
        hi.x = p.x > hi.x ? p.x : hi.x;
        hi.y = p.y > hi.y ? p.y : hi.y;
        hi.z = p.z > hi.z ? p.z : hi.z;
    }
    m_box.lo = lo;
    m_box.hi = hi;
}

// The box spans the origin and the given corner.
void* CGExtents::OnBox3(MSGP)
{
    MPARMPTR(const GPOINT3D*, p);
    if (!p)
        return IM_RTN_NOTHING;
    Add(GPOINT3D{0.0, 0.0, 0.0});
    Add(*p);
    return IM_RTN_NOTHING;
}

void* CGExtents::OnImage2(MSGP)
{
    MPARMPTR(const MSGS_GPImage2*, pmsg);
    if (!pmsg)
        return IM_RTN_NOTHING;
    Add(pmsg->a);
    Add(pmsg->b);
    return IM_RTN_NOTHING;
}
