/*
 * Floating-point intersections and projections for 2-D and 3-D lines, circles and arcs. Lines are
 * handled through a parameter t: T2PL2 and T2PL3 turn t into a point, P2TL2 and P2TL3 turn a point
 * back into t, and InUnit decides whether t lies between the two ends. Circle and arc crossings
 * all go through IntCir2Cir or IntCir2Line on full circles, and KeepPoints then drops points using
 * AskPtOnArc2 for arcs or the line parameter for segments. Callers pass output arrays with room
 * for two points, and the returned count says how many were written.
 */
#include "basekit/geometry/GeomIntersect.h"

#include <cmath>

#include "basekit/geometry/GeomArc.h"
#include "basekit/geometry/GeomBasic.h"

namespace {

// 3-D crossings are accepted at this distance.
constexpr double kIntL3Tol = 1e-8;

bool InUnit(double t)
{
    // Both ends are included, so a t of exactly 0 or 1 counts as on the segment.
    return t >= 0.0 && t <= 1.0;
}

// Keeps the points that pass the test, packed in order; answers how many.
template <class Keep>
int KeepPoints(GPOINT2D* pts, int n, GPOINT2D* out, Keep keep)
{
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (keep(pts[i]))
            out[kept++] = pts[i];
    return kept;
}

GCIR2D CircleOf(const GARC2D* arc)
{
    return GCIR2D{arc->center, arc->radius};
}

// The nearest foot of p over the polyline's segments whose foot lies inside
// them; the first found wins unless a later segment is strictly nearer.
template <class Pt, class Ln, class Foot, class Param, class Dist>
void NearestOnPolyline(const Pt* pts, unsigned n, const Pt* p, Pt* out, Foot foot, Param param, Dist dist)
{
    bool found = false;
    double best = 0.0;
    // The i + 1 < n test keeps an n of 0 or 1 from wrapping. When no foot lies inside a segment,
    // out is left untouched.
    for (unsigned i = 0; i + 1 < n; ++i) {
        Ln seg{pts[i], pts[i + 1]};
        Pt f;
        foot(&seg, p, &f);
        if (!InUnit(param(&seg, &f)))
            continue;
        double d = dist(&seg, p);
        if (!found || d < best) {
            *out = f;
            best = d;
            found = true;
        }
    }
}

} // namespace

// A t of 0 gives p1 and a t of 1 gives p2; other values extend beyond the ends.
void T2PL2(const GLINE2D* line, double t, GPOINT2D* out)
{
    *out = GPOINT2D{line->p1.x + t * (line->p2.x - line->p1.x), line->p1.y + t * (line->p2.y - line->p1.y)};
}

void T2PL3(const GLINE3D* line, double t, GPOINT3D* out)
{
    *out = GPOINT3D{line->p1.x + t * (line->p2.x - line->p1.x), line->p1.y + t * (line->p2.y - line->p1.y),
                    line->p1.z + t * (line->p2.z - line->p1.z)};
}

double P2TL2(const GLINE2D* line, const GPOINT2D* p)
{
    double dx = line->p2.x - line->p1.x;
    double dy = line->p2.y - line->p1.y;
    // Divides by the larger component, so the smaller one may be 0; ties use y. For a point on the
    // line either axis gives the same t, but for a point off it the result depends on the chosen
    // axis alone.
    if (std::fabs(dx) > std::fabs(dy))
        return (p->x - line->p1.x) / dx;
    return (p->y - line->p1.y) / dy;
}

double P2TL3(const GLINE3D* line, const GPOINT3D* p)
{
    double dx = line->p2.x - line->p1.x;
    double dy = line->p2.y - line->p1.y;
    double dz = line->p2.z - line->p1.z;
    double ax = std::fabs(dx), ay = std::fabs(dy), az = std::fabs(dz);
    // Uses the axis with the largest component. y wins ties with x, z wins ties with y or x, and x
    // is used only when it is strictly largest.
    if (ay > az && ay >= ax)
        return (p->y - line->p1.y) / dy;
    if (ay <= az && az >= ax)
        return (p->z - line->p1.z) / dz;
    return (p->x - line->p1.x) / dx;
}

bool AskPtOnLine2(const GLINE2D* line, const GPOINT2D* p)
{
    // Only the parameter is tested, so the point is taken to lie on the line already.
    return InUnit(P2TL2(line, p));
}

bool IsPtRightSideOfLine2(const GLINE2D* line, const GPOINT2D* p)
{
    const GPOINT2D& a = line->p1;
    const GPOINT2D& b = line->p2;
    // Needs a strictly positive cross product, so a point on the line gives false; with y growing
    // upwards, this is the right-hand side when looking from p1 to p2.
    return (b.y - a.y) * (p->x - a.x) - (b.x - a.x) * (p->y - a.y) > 0.0;
}

double DistPt2Ln2(const GLINE2D* line, const GPOINT2D* p, double* side)
{
    const GPOINT2D& a = line->p1;
    const GPOINT2D& b = line->p2;
    // Uses the same cross product as IsPtRightSideOfLine2, so side is +1 on that side and on the
    // line and -1 on the other.
    double cross = (p->x - a.x) * (b.y - a.y) - (p->y - a.y) * (b.x - a.x);
    if (side)
        *side = cross < 0.0 ? -1.0 : 1.0;
    double len = Dist2Pts(&a, &b);
    // A zero-length line falls back to the distance from its single point.
    if (len == 0.0)
        return Dist2Pts(&a, p);
    return std::fabs(cross) / len;
}

void NPOnL2(const GLINE2D* line, const GPOINT2D* p, GPOINT2D* out)
{
    double x1 = line->p1.x, y1 = line->p1.y, x2 = line->p2.x, y2 = line->p2.y;
    // Near-vertical and near-horizontal lines are handled directly from p, which avoids an
    // infinite or zero slope below.
    if (std::fabs(x1 - x2) < kGeomTol) {
        *out = GPOINT2D{x1, p->y};
        return;
    }
    if (std::fabs(y1 - y2) < kGeomTol) {
        *out = GPOINT2D{p->x, y1};
        return;
    }
    // m is the slope and n the slope of the perpendicular, and x solves both line equations; the
    // line (0,0)-(2,2) with p = (2,0) gives m = 1, n = -1, x = 1 and the foot (1, 1).
    double m = (y1 - y2) / (x1 - x2);
    double n = -1.0 / m;
    double x = (m * x1 - n * p->x + p->y - y1) / (m - n);
    double y = y1 + (x - x1) / (x2 - x1) * (y2 - y1);
    *out = GPOINT2D{x, y};
}

// t is the parameter along a of the crossing of both infinite lines; when |det| is below kGeomTol
// the function returns 0 and leaves t unset.
int IntL2(const GLINE2D* a, const GLINE2D* b, double* t)
{
    double adx = a->p2.x - a->p1.x, ady = a->p2.y - a->p1.y;
    double bdx = b->p2.x - b->p1.x, bdy = b->p2.y - b->p1.y;
    double det = adx * bdy - ady * bdx;
    if (std::fabs(det) < kGeomTol)
        return 0;
    *t = ((b->p1.x - a->p1.x) * bdy - (b->p1.y - a->p1.y) * bdx) / det;
    return 1;
}

int IntL2(const GLINE2D* a, const GLINE2D* b, GPOINT2D* out)
{
    double t;
    if (!IntL2(a, b, &t))
        return 0;
    T2PL2(a, t, out);
    return 1;
}

int IntL2OnBoth(const GLINE2D* a, const GLINE2D* b, GPOINT2D* out)
{
    double ta;
    double tb;
    // Both parameters must lie in [0, 1]; the second call swaps the lines to get b's own
    // parameter, and the point is taken from b.
    if (!IntL2(a, b, &ta) || !InUnit(ta))
        return 0;
    if (!IntL2(b, a, &tb) || !InUnit(tb))
        return 0;
    T2PL2(b, tb, out);
    return 1;
}

int IntCir2Line(const GCIR2D* cir, const GLINE2D* line, GPOINT2D* out, bool segment)
{
    GPOINT2D f;
    NPOnL2(line, &cir->center, &f);
    double a = Dist2Pts(&cir->center, &f);
    double r = cir->radius;
    // No crossing when the foot is farther than the radius; only exact equality counts as tangent,
    // so a nearly tangent line goes on with h near 0.
    if (a > r)
        return 0;
    if (a == r) {
        if (segment && !AskPtOnLine2(line, &f))
            return 0;
        out[0] = f;
        return 1;
    }
    // h is the half angle at the centre between the two crossings, so a foot at 1 with radius 2
    // gives acos(0.5), 60° either way. theta is square to the line, and the probe turns it round
    // when it points away from the foot.
    double h = std::acos(a / r);
    double theta = Ang2Pts(&line->p1, &line->p2) + kGeomHalfPi;
    GPOINT2D probe;
    PConv2(&cir->center, theta, r, &probe);
    if (Dist2Pts(&probe, &f) > r)
        theta += kGeomPi;
    GPOINT2D pts[2];
    PConv2(&cir->center, theta + h, r, &pts[0]);
    PConv2(&cir->center, theta - h, r, &pts[1]);
    if (!segment) {
        out[0] = pts[0];
        out[1] = pts[1];
        return 2;
    }
    // With segment set, only crossings whose parameter lies in [0, 1] are kept, packed from
    // out[0].
    return KeepPoints(pts, 2, out, [line](const GPOINT2D& p) { return AskPtOnLine2(line, &p); });
}

int IntCir2Cir(const GCIR2D* c1, const GCIR2D* c2, GPOINT2D* out)
{
    double r1 = c1->radius;
    double r2 = c2->radius;
    double dx = c2->center.x - c1->center.x;
    double dy = c2->center.y - c1->center.y;
    double d = Dist2Pts(&c1->center, &c2->center);
    // Concentric circles share no single point (equal ones share them all).
    if (d == 0.0)
        return 0;
    // One circle inside the other, or the two apart, gives no crossing; the exact equalities below
    // are the only tangent cases.
    if (d < std::fabs(r1 - r2) || d > r1 + r2)
        return 0;
    if (d == std::fabs(r1 - r2)) {
        // For inner tangency the touch point lies on c1 on the side away from c2's centre when c2
        // is the larger or equal circle, and towards it otherwise.
        double k = r2 >= r1 ? -r1 : r1;
        out[0] = GPOINT2D{c1->center.x + k * dx / d, c1->center.y + k * dy / d};
        return 1;
    }
    if (d == r1 + r2) {
        out[0] = GPOINT2D{c1->center.x + r1 * dx / d, c1->center.y + r1 * dy / d};
        return 1;
    }
    // l is the distance along the centre line from c1 to the chord, and h is half the chord; radii
    // 5 and 5 at distance 8 give l = 4 and h = 3.
    double l = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    double h = std::sqrt(r1 * r1 - l * l);
    double mx = c1->center.x + l * dx / d;
    double my = c1->center.y + l * dy / d;
    out[0] = GPOINT2D{mx + dy * h / d, my - dx * h / d};
    out[1] = GPOINT2D{mx - dy * h / d, my + dx * h / d};
    return 2;
}

int IntCir2Arc(const GCIR2D* cir, const GARC2D* arc, GPOINT2D* out)
{
    GCIR2D other = CircleOf(arc);
    GPOINT2D pts[2];
    int n = IntCir2Cir(cir, &other, pts);
    return KeepPoints(pts, n, out, [arc](const GPOINT2D& p) { return AskPtOnArc2(arc, &p); });
}

int IntArc2Arc(const GARC2D* a, const GARC2D* b, GPOINT2D* out)
{
    GCIR2D ca = CircleOf(a);
    GCIR2D cb = CircleOf(b);
    GPOINT2D pts[2];
    int n = IntCir2Cir(&ca, &cb, pts);
    return KeepPoints(pts, n, out, [a, b](const GPOINT2D& p) { return AskPtOnArc2(a, &p) && AskPtOnArc2(b, &p); });
}

int IntArc2Line(const GARC2D* arc, const GLINE2D* line, GPOINT2D* out)
{
    GCIR2D c = CircleOf(arc);
    GPOINT2D pts[2];
    int n = IntCir2Line(&c, line, pts, true);
    // A point is kept only if it lies on the arc and within the segment.
    return KeepPoints(pts, n, out,
                      [arc, line](const GPOINT2D& p) { return AskPtOnArc2(arc, &p) && InUnit(P2TL2(line, &p)); });
}

int IntArc2Line(const GARC2D* arc, const GLINE2D* line, double* t)
{
    GPOINT2D pts[2];
    int n = IntArc2Line(arc, line, pts);
    // t is the arc parameter NTOnArc2 gives for the first kept point only; with no point it is
    // left unset.
    if (n > 0)
        NTOnArc2(arc, &pts[0], t);
    return n;
}

void NPOnNL2(const GPOINT2D* pts, unsigned n, bool closed, const GPOINT2D* p, GPOINT2D* out)
{
    (void)closed;   // the closing segment is never examined
    NearestOnPolyline<GPOINT2D, GLINE2D>(
        pts, n, p, out, NPOnL2, P2TL2,
        [](const GLINE2D* seg, const GPOINT2D* q) { return DistPt2Ln2(seg, q, nullptr); });
}

void NPOnNL3(const GPOINT3D* pts, unsigned n, bool closed, const GPOINT3D* p, GPOINT3D* out)
{
    (void)closed;
    NearestOnPolyline<GPOINT3D, GLINE3D>(pts, n, p, out, NPOnL3, P2TL3, DistPt3Ln3);
}

// Distance to the infinite line, measured to the foot NPOnL3 gives.
double DistPt3Ln3(const GLINE3D* line, const GPOINT3D* p)
{
    GPOINT3D foot;
    NPOnL3(line, p, &foot);
    return Dist2Pts3(p, &foot);
}

void NPOnL3(const GLINE3D* line, const GPOINT3D* p, GPOINT3D* out)
{
    // The projection of p onto the line's direction: the true foot of the
    // perpendicular for every direction, inclined lines included.
    const GPOINT3D& a = line->p1;
    double vx = line->p2.x - a.x, vy = line->p2.y - a.y, vz = line->p2.z - a.z;
    double vv = vx * vx + vy * vy + vz * vz;
    // A zero-length line has no direction, so its one point is the answer.
    if (vv == 0.0) {
        *out = a;
        return;
    }
    // t = (p - a)·v / v·v; a = (0,0,0), v = (2,0,0) and p = (1,5,0) give t = 0.5 and the foot
    // (1,0,0).
    double t = ((p->x - a.x) * vx + (p->y - a.y) * vy + (p->z - a.z) * vz) / vv;
    *out = GPOINT3D{a.x + t * vx, a.y + t * vy, a.z + t * vz};
}

// Returns a parameter on a, not a point. Setting the derivatives of |a(t) - b(s)|² to zero gives
// t·aa - s·ab = -ar and t·ab - s·bb = -br, which are solved here for t.
double NearP2L3(const GLINE3D* a, const GLINE3D* b)
{
    // The common perpendicular of the two lines: the point a(t) whose
    // connection to line b is square to both directions.
    GPOINT3D da;
    GPOINT3D db;
    GPOINT3D r;
    PtSub(&a->p2, &a->p1, &da);
    PtSub(&b->p2, &b->p1, &db);
    PtSub(&a->p1, &b->p1, &r);
    double aa = DotP3(&da, &da);
    double ab = DotP3(&da, &db);
    double bb = DotP3(&db, &db);
    double ar = DotP3(&da, &r);
    double br = DotP3(&db, &r);
    // A zero-length a has no parameter to give, and 0 points at its first end.
    if (aa < kGeomTol * kGeomTol)
        return 0.0;
    if (bb < kGeomTol * kGeomTol)
        return -ar / aa;   // b is a point: the foot of it on a
    double denom = aa * bb - ab * ab;
    // The test is scaled by both squared lengths, so it does not depend on the size of the lines.
    if (std::fabs(denom) < kGeomTol * aa * bb)
        return 0.0;   // parallel: every point is as near as any other
    return (ab * br - bb * ar) / denom;
}

int IntL3(const GLINE3D* a, const GLINE3D* b, GPOINT3D* out)
{
    double t = NearP2L3(a, b);
    GPOINT3D q;
    T2PL3(a, t, &q);
    double s = P2TL3(b, &q);
    GPOINT3D onB;
    T2PL3(b, s, &onB);
    // Only a gap below kIntL3Tol counts as a crossing; the negated test also rejects a NaN
    // distance.
    if (!(Dist2Pts3(&q, &onB) < kIntL3Tol))
        return 0;
    *out = q;
    return 1;
}
