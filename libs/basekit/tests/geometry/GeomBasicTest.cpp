/*
 * Checks basekit's scalar and small-vector helpers: distances, angles, polar conversion, rotation,
 * vector arithmetic, tolerance tests, NaN marking, rectangle ordering and containment, and 8-bit
 * channel scaling. Most tests are tables that are looped so a failing message names its input.
 * Several expectations fix library conventions rather than pure mathematics: angles folded with
 * the ten-digit 2π constant, a strict 1e-9 tolerance, y-up rectangle corners and an all-ones NaN
 * pattern. The tests share no state.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

TEST(GeomBasic, DistancesInBothForms)
{
    // A 3-4-5 triangle; the pointer and coordinate overloads must agree, and the squared forms
    // skip the root.
    GPOINT2D a{1, 2};
    GPOINT2D b{4, 6};
    EXPECT_DOUBLE_EQ(Dist2Pts(&a, &b), 5.0);
    EXPECT_DOUBLE_EQ(Dist2Pts(1, 2, 4, 6), 5.0);
    EXPECT_DOUBLE_EQ(Dist2PtsSq(&a, &b), 25.0);
    EXPECT_DOUBLE_EQ(Dist2PtsSq(1, 2, 4, 6), 25.0);
    // The difference (2,3,6) has length 7.
    GPOINT3D p{1, 2, 3};
    GPOINT3D q{3, 5, 9};
    EXPECT_DOUBLE_EQ(Dist2Pts3(&p, &q), 7.0);
}

TEST(GeomBasic, AnglesAreNormalisedWithTheLibraryConstant)
{
    // Expected angles from the origin; a negative atan2 result comes back shifted by the ten-digit
    // 2π constant, while π is kept exactly as atan2 gives it.
    struct Case {
        GPOINT2D to;
        double want;
    } cases[] = {
        {{1, 0}, 0.0},
        {{0, 1}, std::atan2(1.0, 0.0)},
        {{-1, 0}, std::atan2(0.0, -1.0)},                  // π stays as atan2 gives it
        {{0, -1}, -std::atan2(1.0, 0.0) + 6.283185307},    // 4.7123889802051036
    };
    GPOINT2D o{0, 0};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Ang2Pts(&o, &c.to), c.want);
        EXPECT_DOUBLE_EQ(Angle(0, 0, c.to.x, c.to.y), c.want);
    }
    EXPECT_DOUBLE_EQ(Ang2Pts(&o, &cases[3].to), 4.7123889802051036);
}

TEST(GeomBasic, ANormKeepsTheRangeAndNeverHangs)
{
    // The range's upper end is inclusive: the constant itself is returned unchanged, while 7.0 and
    // -13.0 are folded by one and three turns.
    EXPECT_EQ(ANorm(6.283185307), 6.283185307);
    EXPECT_DOUBLE_EQ(ANorm(-0.5), 5.783185307);
    EXPECT_DOUBLE_EQ(ANorm(7.0), 7.0 - 6.283185307);
    EXPECT_DOUBLE_EQ(ANorm(-13.0), -13.0 + 3 * 6.283185307);
    // 1e12 would take about 1.6e11 single-turn steps; the result must still land in range, and
    // infinities and NaN must give NaN rather than loop.
    double big = ANorm(1e12);
    EXPECT_GE(big, 0.0);
    EXPECT_LE(big, 6.283185307);
    EXPECT_TRUE(std::isnan(ANorm(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(ANorm(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(ANorm(std::numeric_limits<double>::quiet_NaN())));
}

TEST(GeomBasic, DirectionCosinesAndEllipseAngles)
{
    // The difference (3,4) has length 5, so cos is 0.6 and sin is 0.8.
    GPOINT2D a{1, 1};
    GPOINT2D b{4, 5};
    double c;
    double s;
    AngCS2Pts(&a, &b, &c, &s);
    EXPECT_DOUBLE_EQ(c, 0.6);
    EXPECT_DOUBLE_EQ(s, 0.8);
    // The two ellipse-angle conversions undo each other.
    for (double ang : {0.3, 1.2, 2.5, 4.0, 5.9}) {
        // Both conversions take the same extra arguments 0.5 and 0.7; the results are compared
        // after ANorm because either form may differ from the input by a turn.
        double param = E2CAngle(ang, 0.5, 0.7);
        // Within the gap between 2π and the library's ten-digit constant.
        EXPECT_NEAR(ANorm(C2EAngle(param, 0.5, 0.7)), ANorm(ang), 1e-9);
    }
    // An angle equal to the last argument, 0.7, maps to itself.
    EXPECT_DOUBLE_EQ(E2CAngle(0.7, 0.5, 0.7), 0.7);
}

TEST(GeomBasic, PathLengths)
{
    // Legs of 5 and 4 give 9; a single point or an empty path gives 0, and for count 0 a nullptr
    // array is accepted.
    GPOINT2D p2[] = {{0, 0}, {3, 4}, {3, 0}};
    EXPECT_DOUBLE_EQ(LengthPath2(3, p2), 9.0);
    EXPECT_DOUBLE_EQ(LengthPath2(1, p2), 0.0);
    EXPECT_DOUBLE_EQ(LengthPath2(0, nullptr), 0.0);
    // The first leg (2,3,6) has length 7 and the second adds 1.
    GPOINT3D p3[] = {{0, 0, 0}, {2, 3, 6}, {2, 3, 7}};
    EXPECT_DOUBLE_EQ(LengthPath3(3, p3), 8.0);
    EXPECT_DOUBLE_EQ(LengthPath3(1, p3), 0.0);
}

TEST(GeomBasic, OptSegsTable)
{
    // Expected counts from OptSegs(radius, tolerance); the nonzero results here lie in [8, 256],
    // and a zero or tiny radius or a tolerance above the radius gives 0.
    struct Case {
        double r, t;
        int want;
    } cases[] = {
        {1, 0.001, 99}, {1, 3, 0}, {0, 0.001, 0}, {1e-10, 0, 0},
        {1, 0.5, 8},       // a coarse tolerance is raised to 8
        {1e6, 1e-6, 256},  // a fine one is capped at 256
        {1, 0, 256},       // a zero tolerance would give an infinite count
    };
    for (const Case& c : cases)
        EXPECT_EQ(OptSegs(c.r, c.t), c.want) << c.r << " " << c.t;
}

TEST(GeomBasic, PolarConversionAndRotation)
{
    GPOINT2D out;
    // Centre (1,2), angle π/2, distance 3 gives (1, 5); x is compared loosely because the cosine
    // of the library's π/2 is only near zero.
    PConv2(1, 2, kGeomHalfPi, 3, &out);
    EXPECT_NEAR(out.x, 1, 1e-9);
    EXPECT_NEAR(out.y, 5, 1e-12);
    GPOINT2D c{1, 2};
    PConv2(&c, 0, 3, &out);
    EXPECT_DOUBLE_EQ(out.x, 4);
    EXPECT_DOUBLE_EQ(out.y, 2);
    // PConvCS2 takes cosine and sine directly: (1,2) + 5·(0.6, 0.8) = (4, 6).
    PConvCS2(1, 2, 0.6, 0.8, 5, &out);
    EXPECT_DOUBLE_EQ(out.x, 4);
    EXPECT_DOUBLE_EQ(out.y, 6);

    double x = 1, y = 0;
    Rotate2(kGeomHalfPi, &x, &y);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 1, 1e-12);
    // Sine 1 and cosine 0 make a quarter turn, so (2,3) becomes (-3, 2).
    x = 2, y = 3;
    SinCosRotate(1, 0, &x, &y);   // sine first
    EXPECT_DOUBLE_EQ(x, -3);
    EXPECT_DOUBLE_EQ(y, 2);
    // A half turn about (1,1) moves (2,1) to (0,1).
    GPOINT2D p{2, 1};
    GPOINT2D centre{1, 1};
    Rotate2(&p, kGeomPi, &centre);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 1, 1e-9);
}

TEST(GeomBasic, Vectors)
{
    GPOINT3D v{3, 4, 12};
    EXPECT_DOUBLE_EQ(LenV3(&v), 13);
    // NormV3 scales to unit length; a vector of length 1e-10 counts as zero, so the call returns
    // false and leaves the vector as it was.
    ASSERT_TRUE(NormV3(&v));
    EXPECT_DOUBLE_EQ(v.x, 3.0 / 13);
    GPOINT3D tiny{0, 0, 1e-10};
    EXPECT_FALSE(NormV3(&tiny));
    EXPECT_EQ(tiny.z, 1e-10);

    GPOINT3D x{1, 0, 0};
    GPOINT3D y{0, 1, 0};
    GPOINT3D z;
    CrossP3(&x, &y, &z);
    EXPECT_EQ(z.z, 1);
    EXPECT_EQ(DotP3(&x, &y), 0);
    CrossP3(&x, &y, &x);   // the result may replace an argument
    EXPECT_EQ(x.z, 1);
    EXPECT_EQ(x.x, 0);
    NegV3(&x);
    EXPECT_EQ(x.z, -1);

    GPOINT3D p{1, 1, 1};
    GPOINT3D d{1, 2, 3};
    GPOINT3D o;
    // With a factor, VAdd gives p + 2·d = (3,5,7); without one, it adds d into p in place.
    VAdd(&p, &d, 2, &o);
    EXPECT_EQ(o.z, 7);
    VAdd(&p, &d);
    EXPECT_EQ(p.y, 3);

    GPOINT2D a{1, 2}, b{3, 5}, r;
    PtAdd(&a, &b, &r);
    EXPECT_EQ(r.y, 7);
    PtSub(&a, &b, &r);
    EXPECT_EQ(r.x, -2);
    MidPt2(&a, &b, &r);
    EXPECT_EQ(r.y, 3.5);
    GPOINT3D a3{1, 2, 3}, b3{3, 4, 7}, r3;
    PtAdd(&a3, &b3, &r3);
    EXPECT_EQ(r3.z, 10);
    PtSub(&a3, &b3, &r3);
    EXPECT_EQ(r3.z, -4);
    MidPt3(&a3, &b3, &r3);
    EXPECT_EQ(r3.z, 5);

    // Copying a 2-D point into a 3-D one sets z to 0, and copying the other way drops z.
    GPOINT3D lifted{9, 9, 9};
    PtCopy(&a, &lifted);
    EXPECT_EQ(lifted.z, 0);
    Point3(&b, &lifted);
    EXPECT_EQ(lifted.x, 3);
    GPOINT2D flat;
    PtCopy(&b3, &flat);
    EXPECT_EQ(flat.y, 4);
    Point2(&a3, &flat);
    EXPECT_EQ(flat.x, 1);
}

TEST(GeomBasic, Swaps)
{
    double d1 = 1, d2 = 2;
    SwapDbl(&d1, &d2);
    EXPECT_EQ(d1, 2);
    int32_t i1 = 1, i2 = 2;
    SwapInt(&i1, &i2);
    EXPECT_EQ(i1, 2);
    // 2^40 needs more than 32 bits, so the swap must keep the high bits.
    int64_t l1 = 1, l2 = int64_t{1} << 40;
    SwapInt64(&l1, &l2);
    EXPECT_EQ(l1, int64_t{1} << 40);
    GPOINT2D a{1, 2}, b{3, 4};
    SwapPt2(&a, &b);
    EXPECT_EQ(a.x, 3);
    GPOINT3D c{1, 2, 3}, d{4, 5, 6};
    SwapPt3(&c, &d);
    EXPECT_EQ(c.z, 6);
}

TEST(GeomBasic, ToleranceComparisons)
{
    // The 1e-9 bound is strict: 9e-10 counts as zero and 1e-9 does not; DNSame applies it to the
    // difference, and the point forms apply it to coordinates that differ by 5e-10 or 2e-9.
    EXPECT_TRUE(DNZero(9e-10));
    EXPECT_FALSE(DNZero(1e-9));
    EXPECT_TRUE(DNSame(1.0, 1.0 + 5e-10));
    EXPECT_FALSE(DNSame(1.0, 1.0 + 2e-9));
    GPOINT2D a{1, 2}, b{1, 2 + 5e-10}, c{1, 2.1};
    EXPECT_TRUE(DNSame2(&a, &b));
    EXPECT_FALSE(DNSame2(&a, &c));
    GPOINT3D p{1, 2, 3}, q{1, 2, 3 + 2e-9};
    EXPECT_FALSE(DNSame3(&p, &q));
    q.z = 3;
    EXPECT_TRUE(DNSame3(&p, &q));
}

TEST(GeomBasic, NaNBits)
{
    double v;
    // SetNAN writes all 64 bits as ones; IsNAN is also true for infinity and false for the largest
    // finite double.
    SetNAN(&v);
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    EXPECT_EQ(bits, ~0ull);
    EXPECT_TRUE(IsNAN(&v));
    double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(IsNAN(&inf));
    double one = 1.0;
    EXPECT_FALSE(IsNAN(&one));
    double big = std::numeric_limits<double>::max();
    EXPECT_FALSE(IsNAN(&big));
}

TEST(GeomBasic, Ordering)
{
    // RECT is left, top, right, bottom; ordering swaps values so that left ≤ right and top ≤
    // bottom.
    RECT r{5, 6, 1, 2};
    OrderRect(&r);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.right, 5);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.bottom, 6);
    FDRECT f{5, 6, 1, 2};
    OrderRect(&f);
    EXPECT_EQ(f.left, 1);
    EXPECT_EQ(f.bottom, 6);

    // Top-left and bottom-right with y up.
    GPOINT2D a{5, 1}, b{1, 5};
    OrderRect(&a, &b);
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(a.y, 5);
    EXPECT_EQ(b.x, 5);
    EXPECT_EQ(b.y, 1);
    // The 3-D form carries z with the swapped point rather than sorting it on its own: c takes all
    // of d's (1,5,2).
    GPOINT3D c{5, 1, 9}, d{1, 5, 2};
    OrderRect(&c, &d);
    EXPECT_EQ(c.x, 1);
    EXPECT_EQ(c.y, 5);
    EXPECT_EQ(c.z, 2);
    EXPECT_EQ(d.z, 9);

    // OrderExt2 instead takes the minimum and maximum on each axis, giving (1,1) and (5,5);
    // OrderExt3 does the same for z.
    GPOINT2D lo{5, 1}, hi{1, 5};
    OrderExt2(&lo, &hi);
    EXPECT_EQ(lo.x, 1);
    EXPECT_EQ(lo.y, 1);
    EXPECT_EQ(hi.x, 5);
    EXPECT_EQ(hi.y, 5);
    GPOINT3D lo3{5, 1, 9}, hi3{1, 5, 2};
    OrderExt3(&lo3, &hi3);
    EXPECT_EQ(lo3.z, 2);
    EXPECT_EQ(hi3.x, 5);
}

TEST(GeomBasic, ContainmentIsInclusive)
{
    // The same 4×10 box in three forms: a y-up top-left corner plus a size, an FRECT and a GWIN2
    // of its minimum and maximum corners. Points on any edge count as inside.
    GPOINT2D corner{0, 10};
    GSIZE2 size{4, 10};
    FRECT fr{0, 10, 4, 0};
    GWIN2 w{0, 0, 4, 10};
    struct Case {
        GPOINT2D p;
        bool in;
    } cases[] = {
        {{2, 5}, true}, {{0, 0}, true}, {{4, 10}, true}, {{4, 5}, true},
        {{-0.1, 5}, false}, {{2, 10.1}, false}, {{2, -0.1}, false}, {{4.1, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PtInRect2(&c.p, &corner, &size), c.in) << c.p.x << "," << c.p.y;
        EXPECT_EQ(PtInRect2(&c.p, &fr), c.in) << c.p.x << "," << c.p.y;
        EXPECT_EQ(PtInRect2(&c.p, &w), c.in) << c.p.x << "," << c.p.y;
    }
}

TEST(GeomBasic, ChannelScaling)
{
    // ScaleV0 scales a by b/255 toward 0 (200·128/255 ≈ 100.4 gives 100), ScaleV255 moves a toward
    // 255 by b/255 (200 + 55·128/255 ≈ 227.6 gives 228), and ScaleV80 treats 128 as neutral,
    // moving a down below it and up above it.
    struct Case {
        unsigned a, b, v0, v255, v80;
    } cases[] = {
        {200, 255, 200, 255, 255},
        {200, 0, 0, 200, 0},
        {200, 128, 100, 228, 200},   // 128 is neutral for ScaleV80
        {0, 255, 0, 255, 255},
        {255, 64, 64, 255, 128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleV0(c.a, c.b), c.v0) << c.a << " " << c.b;
        EXPECT_EQ(ScaleV255(c.a, c.b), c.v255) << c.a << " " << c.b;
        EXPECT_EQ(ScaleV80(c.a, c.b), c.v80) << c.a << " " << c.b;
    }
    // SetBitFlag sets or clears every bit in the mask: 0x10 | 0x3 = 0x13, then clearing 0x11
    // leaves 0x2.
    unsigned flags = 0x10;
    SetBitFlag(&flags, 0x3, true);
    EXPECT_EQ(flags, 0x13u);
    SetBitFlag(&flags, 0x11, false);
    EXPECT_EQ(flags, 0x2u);
}

} // namespace
