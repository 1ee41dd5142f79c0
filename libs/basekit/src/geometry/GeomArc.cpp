/*
 * Builds and edits 2D circles, arcs and ellipses, and builds and intersects 3D planes. An arc is a
 * center, radius, start angle and sweep. A parameter t from 0 to 1 walks from the start to start
 * plus sweep: T2PArc2 evaluates it, NTOnArc2 inverts it, and TrimArc2 and ArcEndClosestToPtOnArc
 * work in it too. Constructors return false only for degeneracies they detect: collinear points, a
 * line parallel to a plane or a near-zero normal.
 */
#include "basekit/geometry/GeomArc.h"

#include <cmath>

#include "basekit/geometry/GeomBasic.h"
#include "basekit/geometry/GeomIntersect.h"

namespace {

// Bulge arcs keep the constants they were always computed with.
constexpr double kBulgeHalfPi = 1.570795;
constexpr double kBulgeTwoPi = 6.28318;

} // namespace

bool Calc3PtCir2(const GPOINT2D* p1, const GPOINT2D* p2, const GPOINT2D* p3, GCIR2D* out)
{
    double bx = p2->x - p1->x;
    double by = p2->y - p1->y;
    double ax = p3->x - p1->x;
    double ay = p3->y - p1->y;
    // e is twice the cross product of the edges from p1 and is zero for collinear points; the
    // center is solved relative to p1. Example: p1 (0,0), p2 (2,0) and p3 (0,2) give e 8, f and g
    // 4, center offset (1,1) and radius √2.
    double e = 2.0 * (bx * ay - by * ax);
    if (std::fabs(e) < kGeomTol)
        return false;
    double f = bx * bx + by * by;
    double g = ax * ax + ay * ay;
    double cx = (ay * f - by * g) / e;
    double cy = (bx * g - ax * f) / e;
    out->radius = std::sqrt(cx * cx + cy * cy);
    out->center = GPOINT2D{p1->x + cx, p1->y + cy};
    return true;
}

bool Calc3PtArc2(const GPOINT2D* p1, const GPOINT2D* p2, const GPOINT2D* p3, GARC2D* out)
{
    GCIR2D c;
    if (!Calc3PtCir2(p1, p2, p3, &c))
        return false;
    double s = Ang2Pts(&c.center, p1);
    double w = Ang2Pts(&c.center, p3) - s;
    if (w <= 0.0)
        w += kGeomTwoPi;
    double m = Ang2Pts(&c.center, p2) - s;
    if (m < 0.0)
        m += kGeomTwoPi;
    // The middle point off the counter-clockwise arc: the arc runs clockwise.
    if (m < 0.0 || m > w)
        w -= kGeomTwoPi;
    // A clockwise arc becomes the same arc run counter-clockwise from p3, so the sweep is always
    // positive. Example about the origin: p1 (1,0), p2 (0,-1) and p3 (-1,0) give s 0, w π and m
    // 3π/2 > w, so w becomes -π, then start π and sweep π.
    if (w < 0.0) {
        s += w;
        w = -w;
    }
    *out = GARC2D{c.center, c.radius, ANorm(s), w};
    return true;
}

bool CalcBulgeArc2(const GPOINT2D* p1, const GPOINT2D* p2, double bulge, GARC2D* out)
{
    // The sweep is 4q, so a bulge of 1 (q = π/4) gives a half circle; beta is then near zero and
    // the center lies half the chord along the chord direction, at its midpoint.
    double q = std::atan(std::fabs(bulge));
    double chord = Dist2Pts(p1, p2);
    double beta = kBulgeHalfPi - 2.0 * q;
    double phi = Angle(p1->x, p1->y, p2->x, p2->y) + (bulge >= 0.0 ? beta : -beta);
    double r = (chord * 0.5) / std::cos(beta);
    GPOINT2D center;
    PConv2(p1, phi, r, &center);
    double start = Angle(center.x, center.y, p1->x, p1->y);
    // With a negative bulge the arc runs from p2 back to p1, so the start moves back by the sweep
    // to keep the sweep positive.
    if (bulge < 0.0) {
        start -= 4.0 * q;
        if (start < 0.0)
            start += kBulgeTwoPi;
    }
    *out = GARC2D{center, r, start, 4.0 * q};
    return true;
}

void T2PArc2(const GARC2D* arc, double t, GPOINT2D* out)
{
    PConv2(&arc->center, arc->start + t * arc->sweep, arc->radius, out);
}

bool NTOnArc2(const GARC2D* arc, const GPOINT2D* p, double* t)
{
    double along = ANorm(Ang2Pts(&arc->center, p) - arc->start);
    // A clockwise arc (negative sweep) is walked the other way round, so
    // that the parameter stays the inverse of T2PArc2.
    if (arc->sweep < 0.0 && along != 0.0)
        along -= kGeomTwoPi;
    // Example: for an arc starting at 0 with sweep π/2 and p at angle π/4, along is π/4 and t is
    // 0.5; only 0 to 1 counts as on the arc.
    double v = along / arc->sweep;
    if (t)
        *t = v;
    return v >= 0.0 && v <= 1.0;
}

bool AskPtOnArc2(const GARC2D* arc, const GPOINT2D* p)
{
    return NTOnArc2(arc, p, nullptr);
}

bool ArcEndClosestToPtOnArc(const GPOINT2D* p, const GARC2D* arc)
{
    GPOINT2D s;
    GPOINT2D e;
    T2PArc2(arc, 0.0, &s);
    T2PArc2(arc, 1.0, &e);
    // A tie counts as nearer the start: the result is true only when the end (t = 1) is strictly
    // nearer.
    return Dist2Pts(p, &s) > Dist2Pts(p, &e);
}

void TrimArc2(GARC2D* arc, const double* t, unsigned mode)
{
    double v = *t;
    switch (mode) {
    // Mode 0 keeps t to the end, mode 1 the start to t, and mode 2 drops the shorter side of t;
    // any other mode leaves the arc as it is. Example: start 0, sweep π and t 0.25 in mode 0 give
    // start π/4 and sweep 3π/4.
    case 0:
        arc->start = ANorm(arc->start + v * arc->sweep);
        arc->sweep = (1.0 - v) * arc->sweep;
        break;
    case 1:
        arc->sweep = v * arc->sweep;
        break;
    case 2:
        if (v < 0.5) {
            arc->start = arc->start + v * arc->sweep;
            arc->sweep = (1.0 - v) * arc->sweep;
        } else {
            arc->sweep = v * arc->sweep;
        }
        break;
    default:
        break;
    }
}

void TrimLineByLength(GLINE2D* line, double len, bool atEnd)
{
    // A degenerate line is left as it is, since AngCS2Pts would divide by its zero length.
    if (Dist2Pts(&line->p1, &line->p2) < kGeomTol)
        return;
    double c;
    double s;
    if (atEnd) {
        // The end moves by len toward the other end, so a positive len shortens the line and a
        // negative one lengthens it.
        AngCS2Pts(&line->p2, &line->p1, &c, &s);
        PConvCS2(line->p2.x, line->p2.y, c, s, len, &line->p2);
    } else {
        AngCS2Pts(&line->p1, &line->p2, &c, &s);
        PConvCS2(line->p1.x, line->p1.y, c, s, len, &line->p1);
    }
}

void PtOnElip2(const GELIP2D* e, double angle, GPOINT2D* out)
{
    double a = angle - e->rotation;
    // The polar angle, taken relative to the major axis, is turned into the ellipse parameter, so
    // the point lies on the ray from the center at that angle.
    double t = std::atan2(std::sin(a) / e->ratio, std::cos(a));
    double x = e->radius * std::cos(t);
    double y = e->radius * e->ratio * std::sin(t);
    Rotate2(e->rotation, &x, &y);
    *out = GPOINT2D{e->center.x + x, e->center.y + y};
}

bool Calc3PtElip2(const GPOINT2D* center, const GPOINT2D* axisEnd, const GPOINT2D* p3, GELIP2D* out)
{
    GLINE2D axis{*center, *axisEnd};
    double radius = Dist2Pts(center, axisEnd);
    // axisEnd must differ from center, since the radius divides the minor distance.
    double minor = DistPt2Ln2(&axis, p3, nullptr);
    *out = GELIP2D{*center, radius, minor / radius, Angle(center->x, center->y, axisEnd->x, axisEnd->y)};
    return true;
}

bool Calc5PtElA2(const GPOINT2D* center, const GPOINT2D* axisEnd, const GPOINT2D* p3,
                 const GPOINT2D* startPt, const GPOINT2D* endPt, GELA2D* out)
{
    GELIP2D e;
    Calc3PtElip2(center, axisEnd, p3, &e);
    double start = Angle(center->x, center->y, startPt->x, startPt->y);
    double sweep = ANorm(Angle(center->x, center->y, endPt->x, endPt->y) - start);
    *out = GELA2D{e.center, e.radius, e.ratio, e.rotation, start, sweep};
    return true;
}

void SetXYPlane3(GPLANE3* plane)
{
    *plane = GPLANE3{0.0, 0.0, 1.0, 0.0};
}

bool CalcGPlane3(const GPOINT3D* p1, const GPOINT3D* p2, const GPOINT3D* p3, GPLANE3* plane)
{
    double x1 = p1->x, y1 = p1->y, z1 = p1->z;
    double x2 = p2->x, y2 = p2->y, z2 = p2->z;
    double x3 = p3->x, y3 = p3->y, z3 = p3->z;
    // The expanded cross product of the edges gives a, b and c unnormalised; collinear points make
    // all three zero and still return true.
    plane->a = (z3 - z1) * y2 + (z2 - z3) * y1 + (z1 - z2) * y3;
    plane->b = -((z3 - z1) * x2 + (z2 - z3) * x1 + (z1 - z2) * x3);
    plane->c = (y3 - y1) * x2 + (y2 - y3) * x1 + (y1 - y2) * x3;
    plane->d = -((z1 * y3 - y1 * z3) * x2 + (z3 * y2 - y3 * z2) * x1 + (y1 * z2 - z1 * y2) * x3);
    return true;
}

bool CalcGPlane3(const GPOINT3D* point, const GPOINT3D* normal, GPLANE3* plane)
{
    GPOINT3D n = *normal;
    if (!NormV3(&n))
        return false;
    *plane = GPLANE3{n.x, n.y, n.z, -(n.x * point->x + n.y * point->y + n.z * point->z)};
    return true;
}

bool IntGPlane3(const GPLANE3* plane, const GLINE3D* line, GPOINT3D* out)
{
    const GPOINT3D& p1 = line->p1;
    const GPOINT3D& p2 = line->p2;
    double e = plane->a * (p2.x - p1.x) + plane->b * (p2.y - p1.y) + plane->c * (p2.z - p1.z);
    if (std::fabs(e) < kGeomTol)
        return false;
    // t is the line parameter where the plane equation is zero, and it is not limited to the
    // segment.
    double t = (-(plane->a * p1.x + plane->b * p1.y + plane->c * p1.z) - plane->d) / e;
    T2PL3(line, t, out);
    return true;
}

bool CalcIL3XY(const GLINE3D* line, GPOINT2D* out)
{
    const GPOINT3D& p1 = line->p1;
    const GPOINT3D& p2 = line->p2;
    if (std::fabs(p2.z - p1.z) < kGeomTol)
        return false;
    // The line meets the plane z = 0: p1.z -1 and p2.z 1 give t 0.5, the midpoint.
    double t = -p1.z / (p2.z - p1.z);
    *out = GPOINT2D{p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
    return true;
}

void CalcNormDV(const GPOINT3D pts[3], GPOINT3D* out)
{
    GPOINT3D a;
    GPOINT3D b;
    PtSub(&pts[1], &pts[0], &a);
    PtSub(&pts[2], &pts[0], &b);
    CrossP3(&a, &b, out);
    // For collinear points NormV3 fails and the cross product is left as computed, not of unit
    // length.
    NormV3(out);
}
