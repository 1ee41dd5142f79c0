/*
 * Checks basekit's 2-D and 3-D intersection and projection routines: line parameters, sides and
 * distances, feet of perpendiculars, crossings of lines, segments, circles and arcs, nearest
 * points on polylines, and pairs of 3-D lines. ExpectPt and ExpectPt3 compare coordinates within a
 * tolerance, while OnCircle and OnLine check results as properties, so cases at any angle can be
 * verified without precomputed answers. Calls that find nothing return 0 and, where this is
 * checked, leave the output untouched; other returns count the points written.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Default tolerance for ExpectPt and ExpectPt3; passing 0 demands exact equality.
constexpr double kIntersectEps = 1e-9;

void ExpectPt(const GPOINT2D& p, double x, double y, double eps = kIntersectEps)
{
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
}

void ExpectPt3(const GPOINT3D& p, double x, double y, double z, double eps = kIntersectEps)
{
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
    EXPECT_NEAR(p.z, z, eps);
}

// The distance to the centre must match the radius within an absolute 1e-9, which fits the small
// radii used here.
bool OnCircle(const GPOINT2D& p, const GCIR2D& c)
{
    return std::fabs(Dist2Pts(&p, &c.center) - c.radius) < 1e-9;
}

// The circle-line points are placed with the library's ten-digit π, which
// puts them off the line by up to about 1e-9 of the radius.
bool OnLine(const GPOINT2D& p, const GLINE2D& l)
{
    return DistPt2Ln2(&l, &p, nullptr) < 1e-8;
}

TEST(GeomIntersect, LineParameters)
{
    // T2PL2 maps t to p1 + t·(p2 − p1), so t = 0.5 is the midpoint (3,2), and P2TL2 inverts it.
    GLINE2D l{{1, 1}, {5, 3}};
    GPOINT2D p;
    T2PL2(&l, 0.5, &p);
    ExpectPt(p, 3, 2, 0);
    EXPECT_DOUBLE_EQ(P2TL2(&l, &p), 0.5);
    GLINE2D steep{{0, 0}, {1, 4}};
    GPOINT2D q{0.5, 1};   // off the line: measured on y, the larger extent
    EXPECT_DOUBLE_EQ(P2TL2(&steep, &q), 0.25);
    // AskPtOnLine2 is bounded by the segment: (7,4) is on the infinite line but past p2, while p2
    // itself counts.
    EXPECT_TRUE(AskPtOnLine2(&l, &p));
    GPOINT2D beyond{7, 4};
    EXPECT_FALSE(AskPtOnLine2(&l, &beyond));
    EXPECT_TRUE(AskPtOnLine2(&l, &l.p2));

    GLINE3D l3{{0, 0, 0}, {2, 4, 8}};
    GPOINT3D p3;
    T2PL3(&l3, 0.25, &p3);
    ExpectPt3(p3, 0.5, 1, 2, 0);
    // P2TL3 measures t on the axis with the largest extent; on ties z comes first, then y, then x.
    struct Case {
        GPOINT3D d;
        GPOINT3D p;
        double t;
    } axes[] = {
        {{1, 2, 3}, {0, 0, 1.5}, 0.5},   // z largest
        {{1, 3, 2}, {0, 1.5, 0}, 0.5},   // y largest
        {{3, 1, 2}, {1.5, 0, 0}, 0.5},   // x largest
        {{2, 2, 2}, {0, 0, 1}, 0.5},     // ties go to z
        {{2, 2, 1}, {0, 1, 0}, 0.5},     // y before x
    };
    for (const Case& c : axes) {
        GLINE3D l{{0, 0, 0}, c.d};
        EXPECT_DOUBLE_EQ(P2TL3(&l, &c.p), c.t) << c.d.x << c.d.y << c.d.z;
    }
}

TEST(GeomIntersect, SideAndDistance)
{
    // Sides are taken facing from p1 to p2: for a line along +x, y < 0 is the right side, reported
    // as 1, and the left side as -1.
    GLINE2D l{{0, 0}, {10, 0}};
    GPOINT2D above{5, 3}, below{5, -3};
    EXPECT_FALSE(IsPtRightSideOfLine2(&l, &above));
    EXPECT_TRUE(IsPtRightSideOfLine2(&l, &below));
    double side = 0;
    EXPECT_DOUBLE_EQ(DistPt2Ln2(&l, &above, &side), 3);
    EXPECT_EQ(side, -1.0);
    EXPECT_DOUBLE_EQ(DistPt2Ln2(&l, &below, &side), 3);
    EXPECT_EQ(side, 1.0);
    GPOINT2D far{20, 4};   // the infinite line, not the segment
    EXPECT_DOUBLE_EQ(DistPt2Ln2(&l, &far, nullptr), 4);
    // A zero-length line falls back to the point distance: from (1,1) to (5,3) is √20.
    GLINE2D dot{{1, 1}, {1, 1}};
    EXPECT_DOUBLE_EQ(DistPt2Ln2(&dot, &above, nullptr), std::sqrt(20.0));
}

TEST(GeomIntersect, FootOfPerpendicular)
{
    struct Case {
        GLINE2D l;
        GPOINT2D p, foot;
    } cases[] = {
        {{{2, 0}, {2, 5}}, {7, 3}, {2, 3}},      // vertical
        {{{0, 1}, {5, 1}}, {3, 7}, {3, 1}},      // horizontal
        {{{0, 0}, {4, 4}}, {0, 4}, {2, 2}},      // sloped
        {{{1, 0}, {0, 1}}, {0, 0}, {0.5, 0.5}},
    };
    // Axis-parallel lines are covered apart from sloped ones; the foot is the projection onto the
    // infinite line.
    for (const Case& c : cases) {
        GPOINT2D f;
        NPOnL2(&c.l, &c.p, &f);
        ExpectPt(f, c.foot.x, c.foot.y);
    }
}

TEST(GeomIntersect, InfiniteLines)
{
    // One overload writes the point and the other writes t along the first line: x = 1 on
    // (0,0)-(4,0) gives 0.25.
    GLINE2D a{{0, 0}, {4, 0}};
    GLINE2D b{{1, -1}, {1, 1}};
    GPOINT2D p{9, 9};
    ASSERT_EQ(IntL2(&a, &b, &p), 1);
    ExpectPt(p, 1, 0);
    double t;
    ASSERT_EQ(IntL2(&a, &b, &t), 1);
    EXPECT_DOUBLE_EQ(t, 0.25);
    GLINE2D far{{9, -1}, {9, 1}};   // beyond a's end: still crosses the infinite line
    ASSERT_EQ(IntL2(&a, &far, &p), 1);
    ExpectPt(p, 9, 0);

    // Parallel lines and a line against itself both give 0, since neither has a single crossing.
    GLINE2D parallel{{0, 1}, {4, 1}};
    p = {9, 9};
    EXPECT_EQ(IntL2(&a, &parallel, &p), 0);
    EXPECT_EQ(p.x, 9);   // left unchanged
    EXPECT_EQ(IntL2(&a, &a, &t), 0);
}

TEST(GeomIntersect, SegmentsMeetOnlyInsideBoth)
{
    // IntL2OnBoth counts a crossing only if it lies within both segments, endpoints included.
    GLINE2D a{{0, 0}, {4, 4}};
    struct Case {
        GLINE2D b;
        int n;
        GPOINT2D p;
    } cases[] = {
        {{{0, 4}, {4, 0}}, 1, {2, 2}},
        {{{4, 0}, {4, 8}}, 1, {4, 4}},    // at a's end
        {{{5, 0}, {5, 8}}, 0, {}},        // beyond a
        {{{0, 4}, {1, 3}}, 0, {}},        // beyond b
        {{{1, 0}, {5, 4}}, 0, {}},        // parallel
    };
    for (const Case& c : cases) {
        GPOINT2D p{};
        ASSERT_EQ(IntL2OnBoth(&a, &c.b, &p), c.n);
        if (c.n)
            ExpectPt(p, c.p.x, c.p.y);
    }
}

TEST(GeomIntersect, CircleAgainstLine)
{
    // Radius 5 and y = 3 meet at x = ±4, listed in order along the line from p1; with the flag
    // true only points within the segment are kept, so the half starting at x = 0 drops (-4,3).
    GCIR2D c{{0, 0}, 5};
    GLINE2D l{{-10, 3}, {10, 3}};
    GPOINT2D out[2];
    ASSERT_EQ(IntCir2Line(&c, &l, out, true), 2);
    ExpectPt(out[0], -4, 3);
    ExpectPt(out[1], 4, 3);

    GLINE2D half{{0, 3}, {10, 3}};
    ASSERT_EQ(IntCir2Line(&c, &half, out, true), 1);
    ExpectPt(out[0], 4, 3);
    ASSERT_EQ(IntCir2Line(&c, &half, out, false), 2);
    ExpectPt(out[0], -4, 3);

    // A tangent gives one point, (0,5), which lies before the short segment's start at x = 1, so
    // the bounded call finds none.
    GLINE2D tangent{{-10, 5}, {10, 5}};
    ASSERT_EQ(IntCir2Line(&c, &tangent, out, false), 1);
    ExpectPt(out[0], 0, 5);
    GLINE2D tangentShort{{1, 5}, {10, 5}};
    EXPECT_EQ(IntCir2Line(&c, &tangentShort, out, true), 0);

    GLINE2D miss{{-10, 6}, {10, 6}};
    EXPECT_EQ(IntCir2Line(&c, &miss, out, false), 0);

    // Property: every point lies on both shapes, at any slope.
    for (double ang = 0.1; ang < 6.2; ang += 0.7) {
        GLINE2D s{{-1 - 10 * std::cos(ang), 2 - 10 * std::sin(ang)}, {-1 + 10 * std::cos(ang), 2 + 10 * std::sin(ang)}};
        int n = IntCir2Line(&c, &s, out, true);
        ASSERT_EQ(n, 2) << ang;
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(OnCircle(out[i], c)) << ang;
            EXPECT_TRUE(OnLine(out[i], s)) << ang;
        }
    }
}

TEST(GeomIntersect, CircleAgainstCircle)
{
    // Unit circle against a table of second circles: tangency gives one point, and circles that
    // are apart, nested, identical or concentric give none.
    GCIR2D c1{{0, 0}, 1};
    struct Case {
        GCIR2D c2;
        int n;
        GPOINT2D first;
    } cases[] = {
        {{{2, 0}, 1}, 1, {1, 0}},       // outer touch
        {{{3, 0}, 1}, 0, {}},           // apart
        {{{0.5, 0}, 0.5}, 1, {1, 0}},   // inner touch, c2 inside
        {{{-1, 0}, 2}, 1, {1, 0}},      // inner touch, c1 inside
        {{{0.1, 0}, 0.2}, 0, {}},       // one inside the other
        {{{0, 0}, 1}, 0, {}},           // the same circle: no single point
        {{{0, 0}, 2}, 0, {}},           // concentric
    };
    for (const Case& c : cases) {
        GPOINT2D out[2];
        ASSERT_EQ(IntCir2Cir(&c1, &c.c2, out), c.n) << c.c2.center.x << " " << c.c2.radius;
        if (c.n)
            ExpectPt(out[0], c.first.x, c.first.y);
    }
    // Circles of radius 1 around (0,0) and (1,1) meet at (1,0) and (0,1), in that order.
    GCIR2D c2{{1, 1}, 1};
    GPOINT2D out[2];
    ASSERT_EQ(IntCir2Cir(&c1, &c2, out), 2);
    ExpectPt(out[0], 1, 0);
    ExpectPt(out[1], 0, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(OnCircle(out[i], c1));
        EXPECT_TRUE(OnCircle(out[i], c2));
    }
}

TEST(GeomIntersect, ArcsKeepOnlyTheirOwnPoints)
{
    // The circle meets the unit circle at (1,0) and (0,1); each arc keeps only the points within
    // its own angles, and an arc that starts at -0.1 still holds (1,0) across angle 0.
    GCIR2D c{{1, 1}, 1};
    GARC2D upper{{0, 0}, 1, 0, kGeomHalfPi};          // holds (1, 0) and (0, 1)
    GARC2D lower{{0, 0}, 1, kGeomPi, kGeomHalfPi};    // holds neither
    GPOINT2D out[2];
    EXPECT_EQ(IntCir2Arc(&c, &upper, out), 2);
    EXPECT_EQ(IntCir2Arc(&c, &lower, out), 0);
    GARC2D firstOnly{{0, 0}, 1, -0.1, 0.2};
    ASSERT_EQ(IntCir2Arc(&c, &firstOnly, out), 1);
    ExpectPt(out[0], 1, 0);

    // Seen from (1,1), (0,1) is at π and (1,0) at 3π/2; a sweep of π/2 + 0.2 from π − 0.1 covers
    // both, while a sweep of 0.5 covers only (0,1).
    GARC2D other{{1, 1}, 1, kGeomPi - 0.1, kGeomHalfPi + 0.2};   // past (0, 1) and (1, 0)
    EXPECT_EQ(IntArc2Arc(&upper, &other, out), 2);
    GARC2D otherHalf{{1, 1}, 1, kGeomPi - 0.1, 0.5};             // only near (0, 1)
    ASSERT_EQ(IntArc2Arc(&upper, &otherHalf, out), 1);
    ExpectPt(out[0], 0, 1);
    EXPECT_EQ(IntArc2Arc(&lower, &other, out), 0);
}

TEST(GeomIntersect, ArcAgainstLine)
{
    // The upper half of radius 5 keeps both crossings with y = 3 and none with y = -3; the quarter
    // arc keeps only (4,3).
    GARC2D top{{0, 0}, 5, 0, kGeomPi};
    GLINE2D l{{-10, 3}, {10, 3}};
    GPOINT2D out[2];
    ASSERT_EQ(IntArc2Line(&top, &l, out), 2);
    ExpectPt(out[0], -4, 3);
    ExpectPt(out[1], 4, 3);
    GLINE2D low{{-10, -3}, {10, -3}};
    EXPECT_EQ(IntArc2Line(&top, &low, out), 0);
    GARC2D right{{0, 0}, 5, 0, kGeomHalfPi};
    ASSERT_EQ(IntArc2Line(&right, &l, out), 1);
    ExpectPt(out[0], 4, 3);
    // The parameter overload gives t along the arc: (4,3) is at atan2(3,4) ≈ 0.6435 out of a π/2
    // sweep, so t ≈ 0.41.
    double t = -1;
    ASSERT_EQ(IntArc2Line(&right, &l, &t), 1);
    EXPECT_NEAR(t, std::atan2(3.0, 4.0) / kGeomHalfPi, 1e-9);
    // The short segment spans x ∈ [-1, 1] and ends before either crossing at x = ±4.
    GLINE2D shortLine{{-1, 3}, {1, 3}};
    EXPECT_EQ(IntArc2Line(&top, &shortLine, out), 0);
}

TEST(GeomIntersect, NearestOnPolyline)
{
    // NPOnNL2 writes the nearest foot of a perpendicular that falls inside some segment of
    // (0,0)-(10,0)-(10,10); when no foot falls inside, out keeps its 77s.
    GPOINT2D pts[] = {{0, 0}, {10, 0}, {10, 10}};
    struct Case {
        GPOINT2D p, want;
    } cases[] = {
        {{3, 2}, {3, 0}},
        {{9, 5}, {10, 5}},
        {{8, 1}, {8, 0}},          // both segments have feet: the nearer wins
        {{-5, -5}, {77, 77}},      // no foot inside any segment: out unchanged
        {{12, 12}, {77, 77}},
    };
    for (const Case& c : cases) {
        GPOINT2D out{77, 77};
        NPOnNL2(pts, 3, true, &c.p, &out);
        ExpectPt(out, c.want.x, c.want.y);
    }
    GPOINT2D out{77, 77};
    // A single point has no segment, so out is unchanged.
    NPOnNL2(pts, 1, false, &cases[0].p, &out);
    EXPECT_EQ(out.x, 77);
    // The closing segment (10, 10)-(0, 0) is never examined.
    GPOINT2D nearClose{4, 6};
    out = {77, 77};
    // The first two segments tie here at distance 6, at (4,0) and (10,6), and the first one is
    // kept.
    NPOnNL2(pts, 3, true, &nearClose, &out);
    ExpectPt(out, 4, 0);

    // (5,3,5) projects onto the first segment, which rises equally in x and z, at (5,0,5).
    GPOINT3D p3[] = {{0, 0, 0}, {10, 0, 10}, {10, 10, 10}};
    GPOINT3D q{5, 3, 5};
    GPOINT3D o3{77, 77, 77};
    NPOnNL3(p3, 3, false, &q, &o3);
    ExpectPt3(o3, 5, 0, 5);
}

TEST(GeomIntersect, ThreeDimensionalLinesAreExactWhenInclined)
{
    struct Case {
        GLINE3D l;
        GPOINT3D p;
    } cases[] = {
        {{{0, 0, 0}, {10, 0, 0}}, {3, 4, 0}},
        {{{0, 0, 0}, {0, 0, 10}}, {3, 4, 5}},     // vertical
        {{{1, 2, 3}, {4, 6, 15}}, {0, 5, -2}},    // inclined
        {{{1, 1, 1}, {2, 3, -1}}, {7, -3, 4}},
    };
    for (const Case& c : cases) {
        GPOINT3D foot;
        NPOnL3(&c.l, &c.p, &foot);
        // The foot lies on the line and the connection is square to it.
        GPOINT3D d, w, check;
        PtSub(&c.l.p2, &c.l.p1, &d);
        PtSub(&c.p, &foot, &w);
        EXPECT_NEAR(DotP3(&d, &w), 0, 1e-9);
        PtSub(&foot, &c.l.p1, &check);
        GPOINT3D cross;
        CrossP3(&check, &d, &cross);
        EXPECT_NEAR(LenV3(&cross), 0, 1e-9);
        // DistPt3Ln3 must agree to 1e-12 with the length of the perpendicular found by NPOnL3.
        EXPECT_NEAR(DistPt3Ln3(&c.l, &c.p), LenV3(&w), 1e-12);
    }
    // A zero-length line collapses to its point: the foot is exactly p1 and the distance is the
    // point distance, 3.
    GLINE3D dot{{1, 1, 1}, {1, 1, 1}};
    GPOINT3D p{1, 1, 4}, foot;
    NPOnL3(&dot, &p, &foot);
    ExpectPt3(foot, 1, 1, 1, 0);
    EXPECT_DOUBLE_EQ(DistPt3Ln3(&dot, &p), 3);
}

TEST(GeomIntersect, ThreeDimensionalCrossings)
{
    // NearP2L3 gives a's parameter at its closest approach to b: a runs from (0,0,0) to (4,4,4),
    // so (2,2,2) is t = 0.5.
    GLINE3D a{{0, 0, 0}, {4, 4, 4}};
    GLINE3D b{{0, 4, 2}, {4, 0, 2}};   // crosses a at (2, 2, 2), not at right angles
    EXPECT_NEAR(NearP2L3(&a, &b), 0.5, 1e-12);
    GPOINT3D out{};
    ASSERT_EQ(IntL3(&a, &b, &out), 1);
    ExpectPt3(out, 2, 2, 2);

    GLINE3D skew{{0, 4, 3}, {4, 0, 3}};   // one above b: no crossing
    // Against the skew line, the closest approach on a moves to t = 7/12 (z = 7/3); IntL3 returns
    // 0 because the lines do not touch, and out keeps its 7s.
    EXPECT_NEAR(NearP2L3(&a, &skew), 7.0 / 12, 1e-12);
    out = {7, 7, 7};
    EXPECT_EQ(IntL3(&a, &skew, &out), 0);
    EXPECT_EQ(out.x, 7);

    GLINE3D par{{1, 0, 0}, {5, 4, 4}};
    // Parallel lines have no single closest pair: NearP2L3 returns 0.0 and IntL3 returns 0.
    EXPECT_EQ(NearP2L3(&a, &par), 0.0);
    EXPECT_EQ(IntL3(&a, &par, &out), 0);

    // Lines in the plane at any angle meet where the 2-D crossing is.
    GLINE3D c{{-3, 1, 0}, {5, 2, 0}};
    GLINE3D d{{0, -4, 0}, {1, 6, 0}};
    GLINE2D c2{{-3, 1}, {5, 2}}, d2{{0, -4}, {1, 6}};
    GPOINT2D p2;
    ASSERT_EQ(IntL2(&c2, &d2, &p2), 1);
    ASSERT_EQ(IntL3(&c, &d, &out), 1);
    ExpectPt3(out, p2.x, p2.y, 0);
}

} // namespace
