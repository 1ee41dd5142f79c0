#include "curves/CGCurve.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#include "basekit/arrays/IArray.h"
#include "basekit/core/GPTable.h"
#include "basekit/geometry/GeomBasic.h"
#include "basekit/geometry/GeomXform.h"
#include "geometry/GeomArrayPoints.h"

namespace {

// Full circles and ellipses: 0 segments means this many, and fewer are raised.
constexpr uint32_t kDefaultRoundSegs = 64;
constexpr uint32_t kMinRoundSegs = 32;
// Arcs get this many segments per full turn, but never fewer than 32.
constexpr double kArcSegsPerTurn = 64.0;
// Splines and Bézier curves get at least this many segments.
constexpr double kMinCurveSegs = 4.0;
// A request for more segments than this is refused: the sizes come from
// drawings, and a damaged one must not ask for gigabytes.
constexpr double kMaxCurveSegs = 1 << 22;

// w0·p0 + w1·p1 + w2·p2 + w3·p3.
GPOINT2D Blend(const GPOINT2D* p, const double* w)
{
    return GPOINT2D{w[0] * p[0].x + w[1] * p[1].x + w[2] * p[2].x + w[3] * p[3].x,
                    w[0] * p[0].y + w[1] * p[1].y + w[2] * p[2].y + w[3] * p[3].y};
}

GPOINT3D Blend(const GPOINT3D* p, const double* w)
{
    return GPOINT3D{w[0] * p[0].x + w[1] * p[1].x + w[2] * p[2].x + w[3] * p[3].x,
                    w[0] * p[0].y + w[1] * p[1].y + w[2] * p[2].y + w[3] * p[3].y,
                    w[0] * p[0].z + w[1] * p[1].z + w[2] * p[2].z + w[3] * p[3].z};
}

// The phantom point 2·a − b beyond an open spline's end a.
GPOINT2D Phantom(const GPOINT2D& a, const GPOINT2D& b)
{
    return GPOINT2D{2.0 * a.x - b.x, 2.0 * a.y - b.y};
}

GPOINT3D Phantom(const GPOINT3D& a, const GPOINT3D& b)
{
    return GPOINT3D{2.0 * a.x - b.x, 2.0 * a.y - b.y, 2.0 * a.z - b.z};
}

// A new array of count points, all counted, and its element storage.
template <class Pt>
IArray* NewPointArray(uint32_t count, Pt** data)
{
    IArray* arr = MakeArray(sizeof(Pt), count, alignof(Pt));
    if (!arr)
        return nullptr;
    if (!arr->ArrayAddCount(static_cast<int32_t>(count))) {
        arr->Release();
        return nullptr;
    }
    *data = static_cast<Pt*>(arr->ArrayData());
    return arr;
}

// The segment count trunc(v), at least lo; false when v is not a number or
// beyond the largest request served.
bool SegmentCount(double v, double lo, uint32_t* n)
{
    if (!(v < kMaxCurveSegs))
        return false;
    *n = static_cast<uint32_t>(v < lo ? lo : v);
    return true;
}

bool RoundSegments(uint32_t given, uint32_t* n)
{
    uint32_t segs = given == 0 ? kDefaultRoundSegs : (given < kMinRoundSegs ? kMinRoundSegs : given);
    return SegmentCount(segs, 0.0, n);
}

bool ArcSegments(double sweep, uint32_t* n)
{
    return SegmentCount(std::fabs(sweep) * kArcSegsPerTurn / kGeomTwoPi, kMinRoundSegs, n);
}

// n + 1 points of a sweep from the vector radius·(cos start, sin start),
// each next one the last turned by sweep / n (two multiplications and
// additions per point instead of a sine and cosine); place turns a local
// (x, y) into the output point.
template <class Place>
IArray* RotateSweep(double radius, double start, double sweep, uint32_t n, Place place)
{
    using Pt = decltype(place(0.0, 0.0));
    Pt* out;
    IArray* arr = NewPointArray<Pt>(n + 1, &out);
    if (!arr)
        return nullptr;
    double step = sweep / n;
    double c = std::cos(step);
    double s = std::sin(step);
    double x = radius * std::cos(start);
    double y = radius * std::sin(start);
    for (uint32_t k = 0; k <= n; ++k) {
        out[k] = place(x, y);
        double nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
    }
    return arr;
}

// Local ellipse or circle points placed in the plane: y scaled by ratio,
// turned by rotation, moved to the centre.
struct Place2 {
    GPOINT2D center;
    double ratio;
    double cosRot;
    double sinRot;

    Place2(const GPOINT2D& c, double r, double rotation)
        : center(c), ratio(r), cosRot(std::cos(rotation)), sinRot(std::sin(rotation)) {}

    GPOINT2D operator()(double x, double y) const
    {
        y *= ratio;
        return GPOINT2D{center.x + (x * cosRot - y * sinRot), center.y + (x * sinRot + y * cosRot)};
    }
};

// Local points placed in space by the orientation quaternion.
struct Place3 {
    GPOINT3D center;
    double ratio;
    QROT orientation;

    GPOINT3D operator()(double x, double y) const
    {
        GPOINT3D p{x, y * ratio, 0.0};
        QRot(&orientation, &p);
        return GPOINT3D{center.x + p.x, center.y + p.y, center.z + p.z};
    }
};

// The parametric start and counter-clockwise parametric sweep of an
// elliptic arc whose start and sweep are true angles.
void ParametricArc(double start, double sweep, double ratio, double rotation, double* ps, double* psweep)
{
    double a = start - rotation;
    double b = start + sweep - rotation;
    *ps = std::atan2(std::sin(a) / ratio, std::cos(a));
    double pe = std::atan2(std::sin(b) / ratio, std::cos(b));
    *psweep = ANorm(pe - *ps);
}

template <class Place>
IArray* EllipticArc(double radius, double start, double sweep, double ratio, double rotation, Place place)
{
    double ps;
    double psweep;
    ParametricArc(start, sweep, ratio, rotation, &ps, &psweep);
    uint32_t n;
    if (!ArcSegments(psweep, &n))
        return nullptr;
    return RotateSweep(radius, ps, psweep, n, place);
}

// Evaluates a uniform cubic spline (B-spline or Catmull-Rom) over its
// control points, loading a segment's four points only when the segment
// changes.
template <class Pt>
class SplineWalker {
public:
    SplineWalker(const Pt* pts, uint32_t count, bool closed, bool catmull)
        : m_pts(pts), m_count(count), m_closed(closed), m_catmull(catmull)
    {
        if (!closed) {
            m_before = Phantom(pts[0], pts[1]);
            m_after = Phantom(pts[count - 1], pts[count - 2]);
        }
    }

    Pt At(double t)
    {
        double fi = std::floor(t);
        // Far outside the curve the segment index is pinned, so that it fits
        // its integer; an open spline reads only its phantoms there.
        constexpr double kIndexLimit = 1e15;
        fi = fi < -kIndexLimit ? -kIndexLimit : (fi > kIndexLimit ? kIndexLimit : fi);
        int64_t i = static_cast<int64_t>(fi);
        double u = t - fi;
        if (i != m_segment || !m_loaded) {
            for (int k = 0; k < 4; ++k)
                m_seg[k] = Ctrl(i - 1 + k);
            m_segment = i;
            m_loaded = true;
        }
        double c = 1.0 - u;
        double w[4];
        if (m_catmull) {
            w[0] = -0.5 * u * c * c;
            w[1] = 0.5 * c * (u * (2.0 - 3.0 * u) + 2.0);
            w[2] = 0.5 * u * (u * (4.0 - 3.0 * u) + 1.0);
            w[3] = -0.5 * u * u * c;
        } else {
            w[0] = c * c * c / 6.0;
            w[1] = (u * u * (3.0 * u - 6.0) + 4.0) / 6.0;
            w[2] = (c * c * (3.0 * c - 6.0) + 4.0) / 6.0;
            w[3] = u * u * u / 6.0;
        }
        return Blend(m_seg, w);
    }

private:
    Pt Ctrl(int64_t i) const
    {
        int64_t count = m_count;
        if (m_closed) {
            // Indexes wrap round the closed curve, however far outside.
            i %= count;
            if (i < 0)
                i += count;
            return m_pts[i];
        }
        if (i < 0)
            return m_before;
        if (i >= count)
            return m_after;
        return m_pts[i];
    }

    const Pt* m_pts;
    uint32_t m_count;
    bool m_closed;
    bool m_catmull;
    Pt m_before{};
    Pt m_after{};
    Pt m_seg[4]{};
    int64_t m_segment = 0;
    bool m_loaded = false;
};

template <class Pt>
IArray* SplineRange(const MSGS_GCurveSpline2* rec, uint32_t defaultSteps)
{
    if (!rec || (rec->count > 0 && !rec->pts))
        return nullptr;
    auto* pts = static_cast<const Pt*>(rec->pts);
    Pt* out;
    // Two points are a straight line; fewer have no curve to sample.
    if (rec->count <= 2) {
        IArray* arr = NewPointArray<Pt>(rec->count, &out);
        for (uint32_t k = 0; arr && k < rec->count; ++k)
            out[k] = pts[k];
        return arr;
    }
    double steps = rec->steps != 0 ? rec->steps : static_cast<double>(defaultSteps);
    uint32_t n;
    if (!SegmentCount((rec->t1 - rec->t0) * steps, kMinCurveSegs, &n))
        return nullptr;
    IArray* arr = NewPointArray<Pt>(n + 1, &out);
    if (!arr)
        return nullptr;
    SplineWalker<Pt> walker(pts, rec->count, rec->closed != 0, rec->kind == kGCurveCatmullRom);
    double dt = (rec->t1 - rec->t0) / n;
    for (uint32_t k = 0; k <= n; ++k)
        out[k] = walker.At(rec->t0 + k * dt);
    return arr;
}

template <class Pt>
IArray* Bezier(const MSGS_GCurveBezier2* rec, uint32_t defaultSteps)
{
    const Pt* ctrl;
    uint32_t count;
    // A cubic needs its four control points.
    if (!rec || !ArrayPoints(rec->ctrl, 4, &ctrl, &count))
        return nullptr;
    double steps = rec->steps != 0 ? rec->steps : defaultSteps;
    uint32_t n;
    if (!SegmentCount((rec->t1 - rec->t0) * steps, kMinCurveSegs, &n))
        return nullptr;
    Pt* out;
    IArray* arr = NewPointArray<Pt>(n + 1, &out);
    if (!arr)
        return nullptr;
    double d = count - 1;
    double u0 = rec->t0 / d;
    double du = ((rec->t1 - rec->t0) / n) / d;
    for (uint32_t k = 0; k <= n; ++k) {
        double u = u0 + k * du;
        double c = 1.0 - u;
        double w[4] = {c * c * c, 3.0 * u * c * c, 3.0 * u * u * c, u * u * u};
        out[k] = Blend(ctrl, w);
    }
    return arr;
}

// The shape a request points at, or null.
template <class Shape>
const Shape* ShapeOf(void* parm)
{
    auto* rec = static_cast<const MSGS_GCurveCircle2*>(parm);
    return rec ? static_cast<const Shape*>(rec->shape) : nullptr;
}

uint32_t SegmentsOf(void* parm)
{
    return static_cast<const MSGS_GCurveCircle2*>(parm)->n;
}

// The request for a whole spline: a closed one runs round all its points.
MSGS_GCurveSpline2 WholeSpline(const MSGS_GCurveSpline2& rec)
{
    MSGS_GCurveSpline2 whole = rec;
    whole.t0 = 0.0;
    whole.t1 = rec.closed ? rec.count : static_cast<double>(rec.count) - 1.0;
    return whole;
}

} // namespace

IGCurve* MakeGCurve()
{
    CGCurve* curve = new (std::nothrow) CGCurve;
    if (curve && pgp)
        pgp[hGCurve] = curve;
    return curve;
}

CGCurve::~CGCurve()
{
    if (pgp && pgp[hGCurve] == this)
        pgp[hGCurve] = nullptr;
}

void* CGCurve::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GCurveSetSteps: return OnSetSteps(MPPTR);
    case MSG_GCurveSpline2: return OnSpline2(MPPTR);
    case MSG_GCurveSpline2Range: return OnSpline2Range(MPPTR);
    case MSG_GCurveSpline3: return OnSpline3(MPPTR);
    case MSG_GCurveSpline3Range: return OnSpline3Range(MPPTR);
    case MSG_GCurveCircle2: return OnCircle2(MPPTR);
    case MSG_GCurveArc2: return OnArc2(MPPTR);
    case MSG_GCurveEllipse2: return OnEllipse2(MPPTR);
    case MSG_GCurveEllArc2: return OnEllArc2(MPPTR);
    case MSG_GCurveCircle3: return OnCircle3(MPPTR);
    case MSG_GCurveArc3: return OnArc3(MPPTR);
    case MSG_GCurveEllipse3: return OnEllipse3(MPPTR);
    case MSG_GCurveEllArc3: return OnEllArc3(MPPTR);
    case MSG_GCurveBezier2: return OnBezier2(MPPTR);
    case MSG_GCurveBezier3: return OnBezier3(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CGCurve::OnSetSteps(MSGP)
{
    m_steps = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(MPPTR));
    return IM_RTN_NOTHING;
}

void* CGCurve::OnSpline2(MSGP)
{
    MPARMPTR(const MSGS_GCurveSpline2*, rec);
    if (!rec)
        return IM_RTN_NULL;
    MSGS_GCurveSpline2 whole = WholeSpline(*rec);
    return Msg(MSG_GCurveSpline2Range, &whole);
}

void* CGCurve::OnSpline3(MSGP)
{
    MPARMPTR(const MSGS_GCurveSpline2*, rec);
    if (!rec)
        return IM_RTN_NULL;
    MSGS_GCurveSpline2 whole = WholeSpline(*rec);
    // The 3-D spline goes to the shared curve object.
    IMObject* shared = pgp && pgp[hGCurve] ? pgp[hGCurve] : this;
    return shared->Msg(MSG_GCurveSpline3Range, &whole);
}

void* CGCurve::OnSpline2Range(MSGP)
{
    return SplineRange<GPOINT2D>(static_cast<const MSGS_GCurveSpline2*>(MPPTR), m_steps);
}

void* CGCurve::OnSpline3Range(MSGP)
{
    return SplineRange<GPOINT3D>(static_cast<const MSGS_GCurveSpline2*>(MPPTR), m_steps);
}

void* CGCurve::OnCircle2(MSGP)
{
    const GCIR2D* c = ShapeOf<GCIR2D>(MPPTR);
    uint32_t n;
    if (!c || !RoundSegments(SegmentsOf(MPPTR), &n))
        return IM_RTN_NULL;
    return RotateSweep(c->radius, 0.0, kGeomTwoPi, n, Place2(c->center, 1.0, 0.0));
}

void* CGCurve::OnArc2(MSGP)
{
    const GARC2D* a = ShapeOf<GARC2D>(MPPTR);
    uint32_t n;
    if (!a || !ArcSegments(a->sweep, &n))
        return IM_RTN_NULL;
    return RotateSweep(a->radius, a->start, a->sweep, n, Place2(a->center, 1.0, 0.0));
}

void* CGCurve::OnEllipse2(MSGP)
{
    const GELIP2D* e = ShapeOf<GELIP2D>(MPPTR);
    uint32_t n;
    if (!e || !RoundSegments(SegmentsOf(MPPTR), &n))
        return IM_RTN_NULL;
    return RotateSweep(e->radius, 0.0, kGeomTwoPi, n, Place2(e->center, e->ratio, e->rotation));
}

void* CGCurve::OnEllArc2(MSGP)
{
    const GELA2D* e = ShapeOf<GELA2D>(MPPTR);
    if (!e)
        return IM_RTN_NULL;
    return EllipticArc(e->radius, e->start, e->sweep, e->ratio, e->rotation,
                       Place2(e->center, e->ratio, e->rotation));
}

void* CGCurve::OnCircle3(MSGP)
{
    const GCIR3D* c = ShapeOf<GCIR3D>(MPPTR);
    uint32_t n;
    if (!c || !RoundSegments(SegmentsOf(MPPTR), &n))
        return IM_RTN_NULL;
    return RotateSweep(c->radius, 0.0, kGeomTwoPi, n, Place3{c->center, 1.0, c->orientation});
}

void* CGCurve::OnArc3(MSGP)
{
    const GARC3D* a = ShapeOf<GARC3D>(MPPTR);
    uint32_t n;
    if (!a || !ArcSegments(a->sweep, &n))
        return IM_RTN_NULL;
    return RotateSweep(a->radius, a->start, a->sweep, n, Place3{a->center, 1.0, a->orientation});
}

void* CGCurve::OnEllipse3(MSGP)
{
    const GELIP3D* e = ShapeOf<GELIP3D>(MPPTR);
    uint32_t n;
    if (!e || !RoundSegments(SegmentsOf(MPPTR), &n))
        return IM_RTN_NULL;
    return RotateSweep(e->radius, 0.0, kGeomTwoPi, n, Place3{e->center, e->ratio, e->orientation});
}

void* CGCurve::OnEllArc3(MSGP)
{
    const GELA3D* e = ShapeOf<GELA3D>(MPPTR);
    if (!e)
        return IM_RTN_NULL;
    return EllipticArc(e->radius, e->start, e->sweep, e->ratio, e->rotation,
                       Place3{e->center, e->ratio, e->orientation});
}

void* CGCurve::OnBezier2(MSGP)
{
    return Bezier<GPOINT2D>(static_cast<const MSGS_GCurveBezier2*>(MPPTR), m_steps);
}

void* CGCurve::OnBezier3(MSGP)
{
    return Bezier<GPOINT3D>(static_cast<const MSGS_GCurveBezier2*>(MPPTR), m_steps);
}
