// The geometric queries of lines, node lists, circles, arcs, ellipses and
// elliptic arcs. Lines and node lists are written once for the plane and for
// space: a small traits type per dimension supplies the point type and the
// geometry routines, and the 2-D functions add the codes only they answer.
#include "drawkit/geoproc/GeoInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "basekit/arrays/IArray.h"
#include "basekit/core/MsgVocab.h"
#include "basekit/geometry/GeomArc.h"
#include "basekit/geometry/GeomBasic.h"
#include "basekit/geometry/GeomIntersect.h"

namespace {

// The far half of a line or a path starts here: a point at exactly half
// way counts as nearer the end.
constexpr double kHalfWay = 0.5;

// --- writing answers ----------------------------------------------------------------

void* PutVector(void* out, double x, double y, double z)
{
    auto* o = static_cast<double*>(out);
    o[0] = x;
    o[1] = y;
    o[2] = z;
    return IM_RTN_TRUE;
}

void* PutPoint(void* out, const GPOINT2D& p)
{
    return PutVector(out, p.x, p.y, 0.0);
}

void* PutPoint(void* out, const GPOINT3D& p)
{
    return PutVector(out, p.x, p.y, p.z);
}

void* PutDouble(void* out, double v)
{
    *static_cast<double*>(out) = v;
    return IM_RTN_TRUE;
}

double InDouble(const void* in)
{
    return *static_cast<const double*>(in);
}

// --- the two dimensions -------------------------------------------------------------

struct Plane {
    using Pt = GPOINT2D;
    using Ln = GLINE2D;
    static const Pt& In(const void* in) { return *static_cast<const Pt*>(in); }
    static Pt At(const Pt& a, const Pt& b, double t) { return Pt{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }
    static double Param(const Ln& l, const Pt& p) { return P2TL2(&l, &p); }
    static Pt Foot(const Ln& l, const Pt& p)
    {
        Pt f;
        NPOnL2(&l, &p, &f);
        return f;
    }
    static double Dist(const Pt& a, const Pt& b) { return Dist2Pts(&a, &b); }
    static double Length(const Pt* pts, uint32_t n) { return LengthPath2(n, pts); }
    static void NearestOnList(const Pt* pts, uint32_t n, bool closed, const Pt& p, Pt* out)
    {
        NPOnNL2(pts, n, closed, &p, out);
    }
    static void* Tangent(void* out, const Ln& l) { return PutVector(out, l.p2.x - l.p1.x, l.p2.y - l.p1.y, 0.0); }
    static void* Normal(void* out, const Ln& l) { return PutVector(out, l.p1.y - l.p2.y, l.p2.x - l.p1.x, 0.0); }
    static void* AskLine(const Ln& l, EGETINFO code, const void* in, void* out)
    {
        return GetInfoGLine2(&l, code, in, out);
    }
};

struct Space {
    using Pt = GPOINT3D;
    using Ln = GLINE3D;
    static const Pt& In(const void* in) { return *static_cast<const Pt*>(in); }
    static Pt At(const Pt& a, const Pt& b, double t)
    {
        return Pt{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    }
    static double Param(const Ln& l, const Pt& p) { return P2TL3(&l, &p); }
    static Pt Foot(const Ln& l, const Pt& p)
    {
        Pt f;
        NPOnL3(&l, &p, &f);
        return f;
    }
    static double Dist(const Pt& a, const Pt& b) { return Dist2Pts3(&a, &b); }
    static double Length(const Pt* pts, uint32_t n) { return LengthPath3(n, pts); }
    static void NearestOnList(const Pt* pts, uint32_t n, bool closed, const Pt& p, Pt* out)
    {
        NPOnNL3(pts, n, closed, &p, out);
    }
    static void* Tangent(void* out, const Ln& l)
    {
        return PutVector(out, l.p2.x - l.p1.x, l.p2.y - l.p1.y, l.p2.z - l.p1.z);
    }
    // The normal turns x and y as in the plane and keeps the z of the direction.
    static void* Normal(void* out, const Ln& l)
    {
        return PutVector(out, l.p1.y - l.p2.y, l.p2.x - l.p1.x, l.p2.z - l.p1.z);
    }
    static void* AskLine(const Ln& l, EGETINFO code, const void* in, void* out)
    {
        return GetInfoGLine3(&l, code, in, out);
    }
};

// --- lines --------------------------------------------------------------------------

// The codes both line functions answer. The point at t is not limited to
// the segment; the nearest point is the foot on the infinite line.
template <class D>
void* LineInfo(const typename D::Ln& l, EGETINFO code, const void* in, void* out)
{
    switch (code) {
    case EGI_PT_AT_T:
    case EGI_PT_AT_U: return in ? PutPoint(out, D::At(l.p1, l.p2, InDouble(in))) : IM_RTN_FALSE;
    case EGI_PARAM:
    case EGI_PARAM_U: return in ? PutDouble(out, D::Param(l, D::In(in))) : IM_RTN_FALSE;
    case EGI_TANGENT: return D::Tangent(out, l);
    case EGI_NORMAL: return D::Normal(out, l);
    case EGI_ORG_PT: return PutPoint(out, l.p1);
    case EGI_MID_PT:
    case EGI_CEN_PT: return PutPoint(out, D::At(l.p1, l.p2, kHalfWay));
    case EGI_END_PT:
        if (!in)
            return IM_RTN_FALSE;
        return PutPoint(out, D::Param(l, D::In(in)) >= kHalfWay ? l.p2 : l.p1);
    case EGI_LENGTH: return PutDouble(out, D::Dist(l.p1, l.p2));
    case EGI_NEAR_PT:
        if (!in)
            return IM_RTN_FALSE;
        return PutPoint(out, D::At(l.p1, l.p2, D::Param(l, D::Foot(l, D::In(in)))));
    case EGI_PARAM_MAX: return PutDouble(out, 1.0);
    default: return IM_RTN_FALSE;
    }
}

// A point at a distance from one end towards the other.
void* PointFrom(void* out, const GPOINT2D& from, const GPOINT2D& towards, const void* in)
{
    if (!in)
        return IM_RTN_FALSE;
    GPOINT2D p;
    PConv2(&from, Ang2Pts(&from, &towards), InDouble(in), &p);
    return PutPoint(out, p);
}

// --- node lists ---------------------------------------------------------------------

// The segment whose perpendicular foot of p lies on it (parameter within
// 0..1) and is nearest to p; a later segment wins only when strictly nearer.
template <class D>
struct Candidate {
    uint32_t seg;
    double t;
    typename D::Pt foot;
};

template <class D>
bool NearestSegment(const typename D::Pt* pts, uint32_t n, const typename D::Pt& p, Candidate<D>* best)
{
    bool found = false;
    double bestDist = 0.0;
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const typename D::Ln seg{pts[i], pts[i + 1]};
        const typename D::Pt foot = D::Foot(seg, p);
        const double t = D::Param(seg, foot);
        if (!(t >= 0.0 && t <= 1.0))
            continue;
        const double d = D::Dist(p, foot);
        if (!found || d < bestDist) {
            *best = Candidate<D>{i, t, foot};
            bestDist = d;
            found = true;
        }
    }
    return found;
}

// The fraction of the path's length at the candidate's foot.
template <class D>
double PathParam(const typename D::Pt* pts, uint32_t n, const Candidate<D>& c)
{
    return (D::Length(pts, c.seg + 1) + D::Dist(pts[c.seg], c.foot)) / D::Length(pts, n);
}

// The first of the nodes nearest to p.
template <class D>
const typename D::Pt& NearestNode(const typename D::Pt* pts, uint32_t n, const typename D::Pt& p)
{
    uint32_t best = 0;
    double bestDist = D::Dist(p, pts[0]);
    for (uint32_t i = 1; i < n; ++i) {
        const double d = D::Dist(p, pts[i]);
        if (d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return pts[best];
}

// The point at the fraction t of the path's length: inside the first
// segment whose end lies beyond that length, or the last point.
template <class D>
void* PathPointAt(const typename D::Pt* pts, uint32_t n, double t, void* out)
{
    if (!(t >= 0.0 && t <= 1.0))
        return IM_RTN_FALSE;
    const double target = t * D::Length(pts, n);
    double before = 0.0;
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const double len = D::Dist(pts[i], pts[i + 1]);
        if (before + len > target)
            return PutPoint(out, D::At(pts[i], pts[i + 1], (target - before) / len));
        before += len;
    }
    return PutPoint(out, pts[n - 1]);
}

// The point at u of the own range 0..n-1: node i at whole numbers.
template <class D>
void* NodePointAt(const typename D::Pt* pts, uint32_t n, double u, void* out)
{
    if (!(u >= 0.0 && u <= double(n) - 1.0))
        return IM_RTN_FALSE;
    const auto i = static_cast<uint32_t>(u);
    const double f = u - i;
    if (DNZero(f))
        return PutPoint(out, pts[i]);
    return PutPoint(out, D::At(pts[i], pts[i + 1], f));
}

// Without a candidate segment the parameter is unknown: the nearer of the
// first and the last point answers, as callers always expect a point.
template <class D>
void* NearerEnd(const typename D::Pt* pts, uint32_t n, const typename D::Pt& p, void* out)
{
    const typename D::Pt& first = pts[0];
    const typename D::Pt& last = pts[n - 1];
    Candidate<D> c{};
    if (NearestSegment<D>(pts, n, p, &c))
        return PutPoint(out, PathParam<D>(pts, n, c) >= kHalfWay ? last : first);
    return PutPoint(out, D::Dist(p, last) <= D::Dist(p, first) ? last : first);
}

// The nearest foot on a segment, or, when no foot lies on any segment, the
// nearest node: callers always expect a point.
template <class D>
void* NearestOnPath(const typename D::Pt* pts, uint32_t n, bool closed, const typename D::Pt& p, void* out)
{
    typename D::Pt foot{};
    foot.x = std::numeric_limits<double>::quiet_NaN();
    D::NearestOnList(pts, n, closed, p, &foot);
    if (std::isnan(foot.x))
        return PutPoint(out, NearestNode<D>(pts, n, p));
    return PutPoint(out, foot);
}

// The codes answered from the nearest candidate segment.
template <class D>
void* SegmentInfo(const typename D::Pt* pts, uint32_t n, EGETINFO code, const void* in, void* out)
{
    Candidate<D> c{};
    if (!NearestSegment<D>(pts, n, D::In(in), &c))
        return IM_RTN_FALSE;
    const double u = c.seg + c.t;
    switch (code) {
    case EGI_PARAM_U: return PutDouble(out, u);
    case EGI_SEGMENT: *static_cast<uint32_t*>(out) = static_cast<uint32_t>(u); return IM_RTN_TRUE;
    case EGI_PARAM: return PutDouble(out, PathParam<D>(pts, n, c));
    default: {
        const uint32_t k = std::min(static_cast<uint32_t>(u), n - 2);
        return D::AskLine(typename D::Ln{pts[k], pts[k + 1]}, code, in, out);
    }
    }
}

template <class D>
void* NodeListInfo(IArray* points, bool closed, EGETINFO code, const void* in, void* out)
{
    if (!points || points->ArrayElemSize() != sizeof(typename D::Pt))
        return IM_RTN_FALSE;
    const auto* pts = static_cast<const typename D::Pt*>(points->ArrayData());
    const uint32_t n = points->ArrayCount();
    if (n == 0 || !pts)
        return IM_RTN_FALSE;
    switch (code) {
    case EGI_ORG_PT: return PutPoint(out, pts[0]);
    case EGI_LENGTH: return PutDouble(out, D::Length(pts, n));
    case EGI_PARAM_MAX: return PutDouble(out, double(n) - 1.0);
    case EGI_PT_AT_T: return in ? PathPointAt<D>(pts, n, InDouble(in), out) : IM_RTN_FALSE;
    case EGI_PT_AT_U: return in ? NodePointAt<D>(pts, n, InDouble(in), out) : IM_RTN_FALSE;
    case EGI_END_PT: return in ? NearerEnd<D>(pts, n, D::In(in), out) : IM_RTN_FALSE;
    case EGI_NEAR_PT: return in ? NearestOnPath<D>(pts, n, closed, D::In(in), out) : IM_RTN_FALSE;
    case EGI_PARAM:
    case EGI_TANGENT:
    case EGI_NORMAL:
    case EGI_PARAM_U:
    case EGI_SEGMENT:
    case EGI_SEG_END_PT:
    case EGI_SEG_MID_PT: return in ? SegmentInfo<D>(pts, n, code, in, out) : IM_RTN_FALSE;
    default: return IM_RTN_FALSE;
    }
}

// --- circles and arcs ---------------------------------------------------------------

GPOINT2D OnCircle(const GPOINT2D& c, double r, double angle)
{
    GPOINT2D p;
    PConv2(&c, angle, r, &p);
    return p;
}

// The arc's parameter of a point: points before the start, within half a
// turn beyond the arc's middle, are measured backwards and come out negative.
double ArcParam(const GARC2D& a, double angle)
{
    double d = ANorm(angle - a.start);
    if (a.sweep * kHalfWay + kGeomPi < d)
        d -= kGeomTwoPi;
    return d / a.sweep;
}

// --- ellipses -----------------------------------------------------------------------

GPOINT2D OnEllipse(const GELIP2D& e, double angle)
{
    GPOINT2D p;
    PtOnElip2(&e, angle, &p);
    return p;
}

// The ellipse's own angle of the direction from its centre to p.
double EllipseAngle(const GELIP2D& e, const void* in)
{
    const auto& p = *static_cast<const GPOINT2D*>(in);
    return C2EAngle(Ang2Pts(&e.center, &p), e.ratio, e.rotation);
}

// Splines, spline polygons and texts share this answer to every code.
void* NoGeometricAnswer()
{
    return IM_RTN_FALSE;
}

} // namespace

void* GetInfoGLine2(const GLINE2D* line, EGETINFO code, const void* in, void* out)
{
    if (!line || !out)
        return IM_RTN_FALSE;
    // A line is its own single segment.
    switch (code) {
    case EGI_SEG_PT_AT_T: return LineInfo<Plane>(*line, EGI_PT_AT_T, in, out);
    case EGI_SEG_PARAM: return LineInfo<Plane>(*line, EGI_PARAM, in, out);
    case EGI_SEG_MID_PT: return LineInfo<Plane>(*line, EGI_MID_PT, in, out);
    case EGI_SEG_END_PT: return LineInfo<Plane>(*line, EGI_END_PT, in, out);
    case EGI_DIST_START: return PointFrom(out, line->p1, line->p2, in);
    case EGI_DIST_END: return PointFrom(out, line->p2, line->p1, in);
    default: return LineInfo<Plane>(*line, code, in, out);
    }
}

void* GetInfoGLine3(const GLINE3D* line, EGETINFO code, const void* in, void* out)
{
    if (!line || !out)
        return IM_RTN_FALSE;
    return LineInfo<Space>(*line, code, in, out);
}

void* GetInfoNList2(IArray* points, bool closed, EGETINFO code, const void* in, void* out)
{
    return out ? NodeListInfo<Plane>(points, closed, code, in, out) : IM_RTN_FALSE;
}

void* GetInfoNList3(IArray* points, bool closed, EGETINFO code, const void* in, void* out)
{
    return out ? NodeListInfo<Space>(points, closed, code, in, out) : IM_RTN_FALSE;
}

void* GetInfoGCir2(const GCIR2D* cir, EGETINFO code, const void* in, void* out)
{
    if (!cir || !out)
        return IM_RTN_FALSE;
    const GPOINT2D& c = cir->center;
    const double r = cir->radius;
    switch (code) {
    case EGI_CEN_PT: return PutPoint(out, c);
    case EGI_ORG_PT:
    case EGI_END_PT: return PutPoint(out, GPOINT2D{c.x + r, c.y});
    case EGI_MID_PT: return PutPoint(out, OnCircle(c, r, kHalfWay * kGeomTwoPi));
    case EGI_PARAM_MAX: return PutDouble(out, 1.0);
    default: break;
    }
    if (!in)
        return IM_RTN_FALSE;
    switch (code) {
    case EGI_PT_AT_T:
    case EGI_PT_AT_U: return PutPoint(out, OnCircle(c, r, InDouble(in) * kGeomTwoPi));
    default: break;
    }
    const double a = Ang2Pts(&c, static_cast<const GPOINT2D*>(in));
    switch (code) {
    case EGI_PARAM:
    case EGI_PARAM_U: return PutDouble(out, ANorm(a) / kGeomTwoPi);
    case EGI_NEAR_PT: return PutPoint(out, OnCircle(c, r, ANorm(a) / kGeomTwoPi * kGeomTwoPi));
    case EGI_TANGENT: return PutVector(out, -std::sin(a), std::cos(a), 0.0);
    case EGI_NORMAL: return PutVector(out, std::cos(a), std::sin(a), 0.0);
    default: return IM_RTN_FALSE;
    }
}

void* GetInfoGArc2(const GARC2D* arc, EGETINFO code, const void* in, void* out)
{
    if (!arc || !out)
        return IM_RTN_FALSE;
    const GPOINT2D& c = arc->center;
    const double r = arc->radius, s = arc->start, w = arc->sweep;
    switch (code) {
    case EGI_CEN_PT: return PutPoint(out, c);
    case EGI_ORG_PT: return PutPoint(out, OnCircle(c, r, s));
    case EGI_MID_PT: return PutPoint(out, OnCircle(c, r, s + kHalfWay * w));
    case EGI_PARAM_MAX: return PutDouble(out, 1.0);
    default: break;
    }
    if (!in)
        return IM_RTN_FALSE;
    switch (code) {
    case EGI_PT_AT_T:
    case EGI_PT_AT_U: return PutPoint(out, OnCircle(c, r, s + InDouble(in) * w));
    default: break;
    }
    const double a = Ang2Pts(&c, static_cast<const GPOINT2D*>(in));
    const double u = ANorm(a - s) / w;
    const bool inside = 0.0 < u && u < 1.0;
    switch (code) {
    case EGI_END_PT: return PutPoint(out, OnCircle(c, r, ArcParam(*arc, a) >= kHalfWay ? s + w : s));
    case EGI_NEAR_PT: return PutPoint(out, OnCircle(c, r, s + u * w));
    case EGI_PARAM:
    case EGI_PARAM_U: return PutDouble(out, ArcParam(*arc, a));
    case EGI_TANGENT: return inside ? PutVector(out, -std::sin(a), std::cos(a), 0.0) : IM_RTN_FALSE;
    case EGI_NORMAL: return inside ? PutVector(out, std::cos(a), std::sin(a), 0.0) : IM_RTN_FALSE;
    default: return IM_RTN_FALSE;
    }
}

void* GetInfoGElip2(const GELIP2D* ellipse, EGETINFO code, const void* in, void* out)
{
    if (!ellipse || !out)
        return IM_RTN_FALSE;
    const GELIP2D& e = *ellipse;
    switch (code) {
    case EGI_CEN_PT: return PutPoint(out, e.center);
    case EGI_ORG_PT:
    case EGI_END_PT: return PutPoint(out, OnEllipse(e, 0.0));
    case EGI_MID_PT: return PutPoint(out, OnEllipse(e, kHalfWay * kGeomTwoPi));
    case EGI_PT_AT_T: return in ? PutPoint(out, OnEllipse(e, InDouble(in) * kGeomTwoPi)) : IM_RTN_FALSE;
    case EGI_PARAM: return in ? PutDouble(out, ANorm(EllipseAngle(e, in)) / kGeomTwoPi) : IM_RTN_FALSE;
    default: return IM_RTN_FALSE;
    }
}

void* GetInfoGElA2(const GELA2D* arc, EGETINFO code, const void* in, void* out)
{
    if (!arc || !out)
        return IM_RTN_FALSE;
    const GELIP2D e{arc->center, arc->radius, arc->ratio, arc->rotation};
    const double s = arc->start, w = arc->sweep;
    auto at = [&](double t) { return OnEllipse(e, s + t * w); };
    auto param = [&] { return ANorm(EllipseAngle(e, in) - s) / w; };
    switch (code) {
    case EGI_CEN_PT: return PutPoint(out, e.center);
    case EGI_ORG_PT: return PutPoint(out, at(0.0));
    case EGI_MID_PT: return PutPoint(out, at(kHalfWay));
    case EGI_END_PT: return in ? PutPoint(out, at(param() >= kHalfWay ? 1.0 : 0.0)) : IM_RTN_FALSE;
    case EGI_PT_AT_T: return in ? PutPoint(out, at(InDouble(in))) : IM_RTN_FALSE;
    case EGI_PARAM: return in ? PutDouble(out, param()) : IM_RTN_FALSE;
    default: return IM_RTN_FALSE;
    }
}

void* GetInfoSPoly2(const GSPLINE2*, EGETINFO, const void*, void*)
{
    return NoGeometricAnswer();
}

void* GetInfoSPoly3(const GSPLINE3*, EGETINFO, const void*, void*)
{
    return NoGeometricAnswer();
}

void* GetInfoSpline2(const GSPLINE2*, EGETINFO, const void*, void*)
{
    return NoGeometricAnswer();
}

void* GetInfoSpline3(const GSPLINE3*, EGETINFO, const void*, void*)
{
    return NoGeometricAnswer();
}

void* GetInfoGText2(const GTEXT2D*, const char16_t*, EGETINFO, const void*, void*)
{
    return NoGeometricAnswer();
}
