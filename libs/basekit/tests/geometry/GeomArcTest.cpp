/*
 * Checks basekit's arc, circle, ellipse and plane constructors against small shapes whose centres,
 * radii, angles and plane coefficients can be worked out by hand. Arcs are checked as a round
 * trip: a constructor such as Calc3PtArc2 or CalcBulgeArc2 fills a GARC2D, then T2PArc2 and
 * NTOnArc2 map between the parameter t in [0, 1] and points on it, which confirms the stored start
 * and sweep. Degenerate input, such as collinear points or a zero normal, must return false. In
 * the circle case the output must also be left untouched. The tests share only the tolerance
 * constant and need no call order.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Absolute tolerance for results that are exact up to rounding; checks that depend on the
// library's angle constants use 1e-8 or 1e-5 instead.
constexpr double kEps = 1e-9;

TEST(GeomArc, CircleThroughThreePoints)
{
    // Right angle at a, so the circumcentre is the midpoint of the hypotenuse bc, (1, 1), and the
    // radius is half of |bc| = 2√2, which is √2.
    GPOINT2D a{0, 0}, b{2, 0}, c{0, 2};
    GCIR2D cir;
    ASSERT_TRUE(Calc3PtCir2(&a, &b, &c, &cir));
    EXPECT_NEAR(cir.center.x, 1, kEps);
    EXPECT_NEAR(cir.center.y, 1, kEps);
    EXPECT_NEAR(cir.radius, std::sqrt(2.0), kEps);

    GPOINT2D d{1, 1}, e{3, 3};
    // Filled with sevens so the checks below can see that a failing call writes nothing into the
    // circle.
    GCIR2D untouched{{7, 7}, 7};
    // a, d and e all lie on y = x, so no circle passes through them.
    EXPECT_FALSE(Calc3PtCir2(&a, &d, &e, &untouched));
    EXPECT_EQ(untouched.radius, 7);
    EXPECT_EQ(untouched.center.x, 7);
}

TEST(GeomArc, ThreePointArcIsStoredCounterClockwise)
{
    // Each case gives three points in input order, then the start angle and positive sweep the
    // stored arc must have; for example (0,1), (-1,0), (1,0) runs counter-clockwise from π/2
    // through π to 2π, a sweep of 3π/2.
    struct Case {
        GPOINT2D p1, p2, p3;
        double start, sweep;
    } cases[] = {
        {{1, 0}, {0, 1}, {-1, 0}, 0.0, M_PI},
        {{-1, 0}, {0, 1}, {1, 0}, 0.0, M_PI},       // clockwise input, same arc
        {{1, 0}, {0, -1}, {-1, 0}, M_PI, M_PI},     // the lower half
        {{0, 1}, {-1, 0}, {1, 0}, M_PI / 2, 3 * M_PI / 2},
    };
    for (const Case& c : cases) {
        GARC2D arc;
        ASSERT_TRUE(Calc3PtArc2(&c.p1, &c.p2, &c.p3, &arc));
        EXPECT_NEAR(arc.center.x, 0, kEps);
        EXPECT_NEAR(arc.radius, 1, kEps);
        EXPECT_GT(arc.sweep, 0);
        // std::remainder folds the start difference into [-π, π], so a start that differs by a
        // whole turn, such as 2π for 0, still matches.
        EXPECT_NEAR(std::remainder(arc.start - c.start, kGeomTwoPi), 0, 1e-8) << c.p1.x << "," << c.p1.y;
        EXPECT_NEAR(arc.sweep, c.sweep, 1e-8) << c.p1.x << "," << c.p1.y;
        // All three points lie on the stored arc.
        for (const GPOINT2D& p : {c.p1, c.p2, c.p3}) {
            double t;
            // t is the point's fraction of the sweep; each input point, in whatever order it was
            // given, must fall within [0, 1] up to 1e-8.
            NTOnArc2(&arc, &p, &t);
            EXPECT_GT(t, -1e-8);
            EXPECT_LT(t, 1 + 1e-8);
        }
    }
    GPOINT2D a{0, 0}, b{1, 1}, c{2, 2};
    GARC2D arc{};
    EXPECT_FALSE(Calc3PtArc2(&a, &b, &c, &arc));
}

TEST(GeomArc, BulgeArcs)
{
    GPOINT2D a{0, 0}, b{2, 0};
    GARC2D arc;
    // A bulge of 1 between (0,0) and (2,0) is a half circle on the chord midpoint with radius 1;
    // 4·atan(1) is π at full double precision.
    ASSERT_TRUE(CalcBulgeArc2(&a, &b, 1.0, &arc));
    EXPECT_NEAR(arc.radius, 1, 1e-5);
    EXPECT_NEAR(arc.center.x, 1, 1e-5);
    EXPECT_NEAR(arc.center.y, 0, 1e-5);
    EXPECT_DOUBLE_EQ(arc.sweep, 4 * std::atan(1.0));
    EXPECT_NEAR(arc.start, M_PI, 1e-5);   // counter-clockwise from p1 below the chord

    ASSERT_TRUE(CalcBulgeArc2(&a, &b, -1.0, &arc));
    EXPECT_NEAR(arc.center.y, 0, 1e-5);
    EXPECT_GT(arc.sweep, 0);
    EXPECT_NEAR(arc.start, 0, 1e-5);   // stored from p2 counter-clockwise to p1
    GPOINT2D end;
    // Evaluating at t = 1 shows the stored arc ends at p1 (x = 0), so a negative bulge is stored
    // reversed with a positive sweep.
    T2PArc2(&arc, 1.0, &end);
    EXPECT_NEAR(end.x, 0, 1e-5);

    // A quarter-circle bulge: tan(π/8).
    ASSERT_TRUE(CalcBulgeArc2(&a, &b, std::tan(M_PI / 8), &arc));
    // A bulge of tan(θ/4) with θ = π/2 gives a quarter turn, and chord 2 = 2r·sin(π/4) gives r =
    // √2.
    EXPECT_NEAR(arc.radius, std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(arc.sweep, M_PI / 2, 1e-12);
}

TEST(GeomArc, ParametersAlongArcs)
{
    // Centre (1,1), radius 2, start π/2, sweep π: t = 0.5 is at angle π, giving (1 − 2, 1) = (-1,
    // 1).
    GARC2D arc{{1, 1}, 2, kGeomHalfPi, kGeomPi};
    GPOINT2D p;
    T2PArc2(&arc, 0.5, &p);
    EXPECT_NEAR(p.x, -1, kEps);
    EXPECT_NEAR(p.y, 1, kEps);
    double t = -1;
    EXPECT_TRUE(NTOnArc2(&arc, &p, &t));
    EXPECT_NEAR(t, 0.5, kEps);
    // (3, 1) is at angle 0, outside [π/2, 3π/2], so both calls report false; the nullptr shows the
    // t output may be omitted.
    GPOINT2D right{3, 1};
    EXPECT_FALSE(AskPtOnArc2(&arc, &right));
    EXPECT_FALSE(NTOnArc2(&arc, &right, nullptr));

    // A clockwise arc: T2PArc2 and NTOnArc2 stay inverse to each other.
    GARC2D cw{{0, 0}, 1, 0.0, -kGeomHalfPi};
    // The negative sweep runs from angle 0 down to -π/2, so t = 1 is (0, -1), and each t must come
    // back unchanged.
    for (double tt : {0.0, 0.25, 0.5, 1.0}) {
        GPOINT2D q;
        T2PArc2(&cw, tt, &q);
        double back = -1;
        EXPECT_TRUE(NTOnArc2(&cw, &q, &back)) << tt;
        EXPECT_NEAR(back, tt, 1e-8);
    }
    // (0, 1) is on the circle at +π/2, on the side the negative sweep does not cover.
    GPOINT2D up{0, 1};
    EXPECT_FALSE(AskPtOnArc2(&cw, &up));
}

TEST(GeomArc, ClosestEnd)
{
    // Quarter arc from (1,0) to (0,1): the call is true for a point nearer the end and false for
    // one near or exactly at the start.
    GARC2D arc{{0, 0}, 1, 0, kGeomHalfPi};
    GPOINT2D nearStart{1, 0.1}, nearEnd{0.1, 1}, start{1, 0};
    EXPECT_FALSE(ArcEndClosestToPtOnArc(&nearStart, &arc));
    EXPECT_TRUE(ArcEndClosestToPtOnArc(&nearEnd, &arc));
    EXPECT_FALSE(ArcEndClosestToPtOnArc(&start, &arc));
}

TEST(GeomArc, TrimModes)
{
    // Each case trims a fresh arc with start 6.0 and sweep 2.0 at angle 6.0 + 2.0·t. Mode 0 keeps
    // the part after t, with its start 6.5 folded by the library's 2π constant. Mode 1 keeps the
    // part before t, sweep 0.5. In both mode 2 cases the longer part is kept, with the start left
    // unfolded. Mode 7 leaves the arc as it was.
    struct Case {
        unsigned mode;
        double t;
        double start, sweep;
    } cases[] = {
        {0, 0.25, 6.0 + 0.5 - 6.283185307, 1.5},   // the part after t, start normalised
        {1, 0.25, 6.0, 0.5},
        {2, 0.25, 6.5, 1.5},                       // start moved, not normalised
        {2, 0.75, 6.0, 1.5},
        {7, 0.25, 6.0, 2.0},
    };
    for (const Case& c : cases) {
        GARC2D arc{{0, 0}, 1, 6.0, 2.0};
        TrimArc2(&arc, &c.t, c.mode);
        EXPECT_NEAR(arc.start, c.start, 1e-12) << c.mode << " " << c.t;
        EXPECT_NEAR(arc.sweep, c.sweep, 1e-12) << c.mode << " " << c.t;
    }
}

TEST(GeomArc, TrimLineByLength)
{
    // Each call shortens the line by the length, at p2 when the flag is true and at p1 when it is
    // false: p2 goes from 10 to 8, p1 goes to 3, then a length of -1 moves p1 back out to 2.
    GLINE2D l{{0, 0}, {10, 0}};
    TrimLineByLength(&l, 2, true);
    EXPECT_DOUBLE_EQ(l.p2.x, 8);
    TrimLineByLength(&l, 3, false);
    EXPECT_DOUBLE_EQ(l.p1.x, 3);
    TrimLineByLength(&l, -1, false);   // lengthens
    EXPECT_DOUBLE_EQ(l.p1.x, 2);
    GLINE2D dot{{1, 1}, {1, 1}};
    TrimLineByLength(&dot, 1, true);
    EXPECT_EQ(dot.p2.x, 1);   // no direction: unchanged, no NaN
    EXPECT_EQ(dot.p2.y, 1);
}

TEST(GeomArc, Ellipses)
{
    // Centre (1,2), radius 4, ratio 0.5, so the minor radius is 2, with no rotation; angle π/2
    // reaches (1, 4).
    GELIP2D e{{1, 2}, 4, 0.5, 0};
    GPOINT2D p;
    PtOnElip2(&e, kGeomHalfPi, &p);
    EXPECT_NEAR(p.x, 1, kEps);
    EXPECT_NEAR(p.y, 4, kEps);
    PtOnElip2(&e, M_PI / 4, &p);   // the ray's point lies on the ray
    EXPECT_NEAR(p.x - 1, p.y - 2, kEps);
    // u and v rescale the point onto the unit circle; with x − 1 = y − 2 this shows the angle is
    // the polar direction of a ray from the centre, not the parametric angle.
    double u = (p.x - 1) / 4, v = (p.y - 2) / 2;
    EXPECT_NEAR(u * u + v * v, 1, kEps);

    // With a rotation of π/2 the major axis points along y, and the angle is in world terms, so
    // π/2 reaches the major radius at (0, 2).
    GELIP2D turned{{0, 0}, 2, 0.5, kGeomHalfPi};
    PtOnElip2(&turned, kGeomHalfPi, &p);
    EXPECT_NEAR(p.x, 0, kEps);
    EXPECT_NEAR(p.y, 2, kEps);

    // Centre, end of the major axis and a side point: (5,1) gives radius 4 along x and rotation 0,
    // and the side point's height 2 above the axis over 4 gives ratio 0.5.
    GPOINT2D c{1, 1}, axis{5, 1}, side{3, 3};
    GELIP2D made;
    ASSERT_TRUE(Calc3PtElip2(&c, &axis, &side, &made));
    EXPECT_EQ(made.radius, 4);
    EXPECT_EQ(made.ratio, 0.5);
    EXPECT_EQ(made.rotation, 0);

    // The start point (1,5) is straight above the centre, giving π/2; the end point (5,1) is on
    // the axis, so the sweep runs to the library's full turn.
    GPOINT2D s{1, 5}, f{5, 1};
    GELA2D ela;
    ASSERT_TRUE(Calc5PtElA2(&c, &axis, &side, &s, &f, &ela));
    EXPECT_DOUBLE_EQ(ela.start, std::atan2(1.0, 0.0));
    EXPECT_NEAR(ela.sweep, 6.283185307 - ela.start, 1e-12);
    EXPECT_EQ(ela.ratio, 0.5);
}

TEST(GeomArc, Planes)
{
    GPLANE3 pl;
    // Planes are stored as ax + by + cz + d = 0, so the XY plane is c = 1, d = 0.
    SetXYPlane3(&pl);
    EXPECT_EQ(pl.c, 1);
    EXPECT_EQ(pl.d, 0);

    // Three points at z = 2 give z − 2 = 0.
    GPOINT3D a{0, 0, 2}, b{1, 0, 2}, c{0, 1, 2};
    ASSERT_TRUE(CalcGPlane3(&a, &b, &c, &pl));
    EXPECT_EQ(pl.a, 0);
    EXPECT_EQ(pl.b, 0);
    EXPECT_EQ(pl.c, 1);
    EXPECT_EQ(pl.d, -2);
    // Any three points: each lies on its plane.
    GPOINT3D p[3] = {{1, 2, 3}, {-4, 0.5, 2}, {3, -1, -7}};
    ASSERT_TRUE(CalcGPlane3(&p[0], &p[1], &p[2], &pl));
    for (const GPOINT3D& q : p)
        EXPECT_NEAR(pl.a * q.x + pl.b * q.y + pl.c * q.z + pl.d, 0, 1e-9);

    // Point-and-normal form: the normal (0,0,5) comes back as c = 1, and a zero normal has no
    // direction, so it is rejected.
    GPOINT3D normal{0, 0, 5};
    ASSERT_TRUE(CalcGPlane3(&a, &normal, &pl));
    EXPECT_EQ(pl.c, 1);
    EXPECT_EQ(pl.d, -2);
    GPOINT3D zero{0, 0, 0};
    EXPECT_FALSE(CalcGPlane3(&a, &zero, &pl));

    // The segment from z = 5 to z = 4 never reaches z = 2, yet it still hits, so the line is
    // treated as infinite; the flat line at z = 5 is parallel and gives false.
    GLINE3D down{{1, 1, 5}, {1, 1, 4}};
    GPOINT3D hit;
    ASSERT_TRUE(IntGPlane3(&pl, &down, &hit));
    EXPECT_DOUBLE_EQ(hit.z, 2);
    GLINE3D flat{{0, 0, 5}, {1, 0, 5}};
    EXPECT_FALSE(IntGPlane3(&pl, &flat, &hit));

    GPOINT2D on;
    // CalcIL3XY finds where the line reaches z = 0, which here is p2 itself; the flat line stays
    // at z = 5 and never does.
    GLINE3D slope{{0, 0, 2}, {2, 4, 0}};
    ASSERT_TRUE(CalcIL3XY(&slope, &on));
    EXPECT_DOUBLE_EQ(on.x, 2);
    EXPECT_DOUBLE_EQ(on.y, 4);
    EXPECT_FALSE(CalcIL3XY(&flat, &on));

    // A counter-clockwise triangle in the XY plane gives the unit normal +z; collinear points give
    // x and z of 0.
    GPOINT3D tri[3] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}};
    GPOINT3D n;
    CalcNormDV(tri, &n);
    EXPECT_EQ(n.z, 1);
    GPOINT3D line[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    CalcNormDV(line, &n);
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.z, 0);
}

} // namespace
