/*
 * Checks basekit's fixed-point and integer geometry: a sine and cosine table in tenths of a degree
 * scaled near 4096, polar conversion with y growing downward, integer roots and distances, vector
 * scaling and quarter turns, segment crossings that need wide products, half-plane tests, and
 * rounding helpers. Many cases sit at the int32 limits to check wrap-around, saturation and
 * overflow-free arithmetic rather than typical values. Each test stands alone.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

TEST(GeomInt, IntSinCosQuadrants)
{
    // Angles are in tenths of a degree, 3600 to a turn; the table peaks at 4095, and negative or
    // multi-turn angles fold into [0, 3600).
    struct Case {
        int32_t angle, sin, cos;
    } cases[] = {
        {0, 0, 4095},        // the cosine reads the 89.9° entry
        {900, 4095, 0},
        {1800, 0, -4095},
        {2700, -4095, 0},
        {-900, -4095, 0},    // as 2700
        {-1, 0, 4095},       // as 3599: quadrant 3 at its last entry
        {-3600, 0, 4095},    // as 0
        {3600, 0, 4095},     // a full turn wraps instead of reading past the table
        {7200 + 900, 4095, 0},
    };
    for (const Case& c : cases) {
        int32_t s = 99, co = 99;
        IntSinCos(c.angle, &s, &co);
        EXPECT_EQ(s, c.sin) << c.angle;
        EXPECT_EQ(co, c.cos) << c.angle;
    }
    int32_t s, co;
    IntSinCos(300, &s, &co);
    // Away from the axes an entry equals the sine times 4096, truncated, as computed here with a
    // ten-digit π.
    EXPECT_EQ(s, static_cast<int32_t>(std::sin(30.0 * 3.141592654 / 180.0) * 4096.0));
    IntSinCos(kMin32, &s, &co);   // no overflow at the extreme
    EXPECT_LE(std::abs(s), 4096);
}

TEST(GeomInt, PolarConversionWithYDown)
{
    tagPOINT p;
    // Because y grows downward, a distance of 4096 at 900 (straight up) subtracts 4095 from y;
    // results are (r·entry) >> 12, so 8192 at angle 0 gives 8190.
    IntSPConv(100, 100, 4096, 900, &p);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 100 - 4095);
    IntSPConv(0, 0, 8192, 0, &p);
    EXPECT_EQ(p.x, 8190);
    EXPECT_EQ(p.y, 0);
    IntSPConv(0, 0, 10, 1800, &p);
    EXPECT_EQ(p.x, -10);   // (10 * -4095) >> 12 rounds down
    IntSPConv(kMax32, 0, kMax32, 0, &p);
    EXPECT_EQ(p.x, kMax32);   // saturates instead of overflowing

    // PConv2I takes radians and produces integers, again with y downward, so π/2 from (10,10) by 5
    // lands at y = 5.
    PConv2I(10, 10, kGeomHalfPi, 5, &p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 5);
    PConv2I(0, 0, kGeomPi, 5, &p);
    EXPECT_EQ(p.x, -4);   // trunc(-5 + 0.5) towards zero
    EXPECT_EQ(p.y, 0);
}

TEST(GeomInt, IntAngleInTenths)
{
    // Radians convert to tenths of a degree with negative angles folded up; -π/2 gives 2699, not
    // 2700, for both the library constant and full-precision π/2, and NaN maps to 0.
    EXPECT_EQ(IntAngle(-kGeomHalfPi), 2699);
    EXPECT_EQ(IntAngle(-1.5707963267948966), 2699);
    EXPECT_EQ(IntAngle(0.0), 0);
    EXPECT_EQ(IntAngle(kGeomPi), 1800);
    EXPECT_EQ(IntAngle(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(GeomInt, IntSqrtAndDist)
{
    // Square roots of uint32 values round down (15 gives 3, 99 gives 9); both the largest uint32
    // and 65536·65535 give 65535.
    struct Case {
        uint32_t v, root;
    } cases[] = {{0, 0}, {1, 1}, {15, 3}, {16, 4}, {99, 9}, {0xFFFFFFFFu, 65535}, {65536u * 65535u, 65535}};
    for (const Case& c : cases)
        EXPECT_EQ(IntSqrt(c.v), c.root) << c.v;
    // Integer distance is the same in either direction: a 3-4-5 triangle.
    EXPECT_EQ(IntDist(1, 1, 4, 5), 5u);
    EXPECT_EQ(IntDist(4, 5, 1, 1), 5u);
}

TEST(GeomInt, VectorLengthAndQuarterTurns)
{
    // IntSetVecLen rescales to the given length and keeps the direction: (3,4) doubled is (6,8);
    // (-3,4) already has length 5.
    tagPOINT v{3, 4};
    IntSetVecLen(&v, 10);
    EXPECT_EQ(v.x, 6);
    EXPECT_EQ(v.y, 8);
    tagPOINT n{-3, 4};
    IntSetVecLen(&n, 5);
    EXPECT_EQ(n.x, -3);
    tagPOINT zero{0, 0};
    IntSetVecLen(&zero, 10);   // no division by zero
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);

    // A quarter turn maps (x, y) to (-y, x); the 180° and 270° turns then continue from each
    // result.
    tagPOINT r{2, 3};
    IntRotVec90(&r);
    EXPECT_EQ(r.x, -3);
    EXPECT_EQ(r.y, 2);
    IntRotVec180(&r);
    EXPECT_EQ(r.x, 3);
    EXPECT_EQ(r.y, -2);
    IntRotVec270(&r);
    EXPECT_EQ(r.x, -2);
    EXPECT_EQ(r.y, -3);
    // -(-2^31) does not fit int32, and the half turn is expected to give kMax32.
    tagPOINT extreme{kMin32, kMin32};
    IntRotVec180(&extreme);
    EXPECT_EQ(extreme.x, kMax32);
}

TEST(GeomInt, IntegerLineCrossing)
{
    // IntL2 returns 1 and writes the crossing; for parallel lines it returns 0 and leaves the
    // point untouched.
    LINE a{0, 0, 10, 10};
    LINE b{0, 10, 10, 0};
    tagPOINT p{-1, -1};
    EXPECT_EQ(IntL2(&a, &b, &p), 1);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 5);
    LINE c{0, 1, 10, 11};
    p = {-1, -1};
    EXPECT_EQ(IntL2(&a, &c, &p), 0);
    EXPECT_EQ(p.x, -1);
    // Coordinates far apart: the products need more than 64 bits.
    LINE big1{kMin32, kMin32, kMax32, kMax32};
    LINE big2{kMin32, kMax32, kMax32, kMin32};
    // The diagonals of the full int32 square cross near the origin; a margin of ±1 allows for
    // rounding.
    EXPECT_EQ(IntL2(&big1, &big2, &p), 1);
    EXPECT_LE(std::abs(p.x), 1);
    EXPECT_LE(std::abs(p.y), 1);
}

TEST(GeomInt, HalfPlanes)
{
    // Stores the origin, a direction scaled to 10000 with y flipped for the screen, and sign and
    // steepness flags that TestHalfPlane reads.
    HALFPLANE hp;
    SetHalfPlane(&hp, 0.0, 10, 20);
    EXPECT_EQ(hp.x, 10);
    EXPECT_EQ(hp.y, 20);
    EXPECT_EQ(hp.dx, 10000);
    EXPECT_EQ(hp.dy, 0);
    EXPECT_EQ(hp.dxNegative, 0);
    EXPECT_EQ(hp.dyPositive, 0);
    EXPECT_EQ(hp.steep, 0);
    // Pointing along +x on screen: the side with smaller y (above) is inside.
    EXPECT_TRUE(TestHalfPlane(&hp, 50, 5));
    // Points on the boundary line count as inside.
    EXPECT_TRUE(TestHalfPlane(&hp, 50, 20));
    EXPECT_FALSE(TestHalfPlane(&hp, 50, 21));

    SetHalfPlane(&hp, kGeomHalfPi, 0, 0);   // up on screen: dy negative
    EXPECT_EQ(hp.dx, 0);
    EXPECT_EQ(hp.dy, -10000);
    EXPECT_EQ(hp.steep, 1);
    EXPECT_EQ(hp.dyPositive, 0);
    // Facing up, the inside is the left half, x < 0.
    EXPECT_TRUE(TestHalfPlane(&hp, -5, 3));
    EXPECT_FALSE(TestHalfPlane(&hp, 5, 3));

    // Facing −x, the inside is below on screen: y = 5 is in and y = -5 is out.
    SetHalfPlane(&hp, kGeomPi, 0, 0);
    EXPECT_EQ(hp.dxNegative, 1);
    EXPECT_FALSE(TestHalfPlane(&hp, 3, -5));
    EXPECT_TRUE(TestHalfPlane(&hp, 3, 5));

    HALFPLANE empty{};
    EXPECT_FALSE(TestHalfPlane(&empty, 1, 1));   // no direction: no division
}

TEST(GeomInt, RoundingTable)
{
    // Each helper rounds to a multiple of step. Round goes to nearest, with 2.5 giving 2 and 3.5
    // giving 4; SignedRound takes ties away from zero; RoundDown and RoundUp go toward and away
    // from zero and ignore the step's sign; RoundLow and RoundHigh go toward −∞ and +∞. A zero
    // step returns the value.
    struct Case {
        double (*fn)(double, double);
        const char* name;
        double v, step, want;
    } cases[] = {
        {Round, "Round", 2.5, 1, 2},
        {Round, "Round", 3.5, 1, 4},
        {Round, "Round", 7.4, 5, 5},
        {Round, "Round", -7.6, 5, -10},
        {SignedRound, "SignedRound", -2.5, 1, -3},
        {SignedRound, "SignedRound", 2.5, 1, 3},
        {SignedRound, "SignedRound", 0, 1, 0},
        {SignedRound, "SignedRound", 12, 5, 10},
        {RoundDown, "RoundDown", -7, 5, -5},
        {RoundDown, "RoundDown", 7, -5, 5},
        {RoundUp, "RoundUp", -7, 5, -10},
        {RoundUp, "RoundUp", 7, 5, 10},
        {RoundLow, "RoundLow", -7, 5, -10},
        {RoundLow, "RoundLow", 7, 5, 5},
        {RoundHigh, "RoundHigh", -7, 5, -5},
        {RoundHigh, "RoundHigh", 7, 5, 10},
        {Round, "Round", 7, 0, 7},   // a zero step leaves the value
        {SignedRound, "SignedRound", 7, 0, 7},
        {RoundDown, "RoundDown", 7, 0, 7},
        {RoundHigh, "RoundHigh", 7, 0, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fn(c.v, c.step), c.want) << c.name << "(" << c.v << ", " << c.step << ")";
}

TEST(GeomInt, TruncateIsFloor)
{
    // Rounds toward −∞ (-1.5 gives -2); values past the int32 range clamp to its limits, and NaN
    // gives 0.
    EXPECT_EQ(Truncate(-1.5), -2);
    EXPECT_EQ(Truncate(2.0), 2);
    EXPECT_EQ(Truncate(2.7), 2);
    EXPECT_EQ(Truncate(-3.0), -3);
    EXPECT_EQ(Truncate(1e20), kMax32);
    EXPECT_EQ(Truncate(-1e20), kMin32);
    EXPECT_EQ(Truncate(std::numeric_limits<double>::quiet_NaN()), 0);
}

} // namespace
