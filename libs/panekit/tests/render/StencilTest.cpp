/*
 * Builds stencils from point rings over a bounding rectangle with MakeStencilPoly or
 * MakeStencilPolyPoly, then reads them back through StencilTestPoint, mostly by counting set
 * points over a box with CountSet. Edges and vertices count as inside, and a row with an unpaired
 * crossing drops that crossing. Later cases change a built stencil through messages, StencilFill,
 * StencilAnd and StencilAndNot, and check the points that follow. The last case checks that bounds
 * that are empty or too large make no stencil.
 */
#include <KvCoreFixture.h>
#include <panekit.h>

#include <vector>

namespace {

class StencilTest : public KvCoreFixture {
protected:
    static constexpr RECT kBounds{0, 0, 99, 99};

    // Every set point of the stencil within the box, as (x, y) pairs.
    static int CountSet(IStencil* s, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        // Adds one for each point of the inclusive box that StencilTestPoint reports set; the box
        // may reach past the stencil's bounds, so outside points must read as unset for the counts
        // below to hold.
        int n = 0;
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                n += s->StencilTestPoint(x, y) ? 1 : 0;
        return n;
    }
};

TEST_F(StencilTest, ClosedSquareSetsItsEdgesToo)
{
    const tagPOINT sq[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    ObjRef<IStencil> s(MakeStencilPoly(&kBounds, sq, 5));
    ASSERT_TRUE(s);
    // Crossings at x 0 and 10 are filled inclusively on rows 0 through 10, so 11 by 11 gives 121.
    EXPECT_EQ(CountSet(s.Get(), 0, 0, 99, 99), 121);
    EXPECT_TRUE(s->StencilTestPoint(10, 10));
    EXPECT_FALSE(s->StencilTestPoint(11, 5));
    EXPECT_FALSE(s->StencilTestPoint(5, 11));
}

TEST_F(StencilTest, TriangleTopVertexSetsOnePixel)
{
    const tagPOINT tri[] = {{20, 5}, {30, 15}, {10, 15}, {20, 5}};
    ObjRef<IStencil> s(MakeStencilPoly(&kBounds, tri, 4));
    ASSERT_TRUE(s);
    // Row 5 meets only the top vertex, where the edge in ends and the edge out starts, giving the
    // pair [20, 20] and one pixel.
    EXPECT_EQ(CountSet(s.Get(), 0, 5, 99, 5), 1);
    EXPECT_TRUE(s->StencilTestPoint(20, 5));
    EXPECT_EQ(CountSet(s.Get(), 0, 0, 99, 4), 0);
}

TEST_F(StencilTest, NestedRingsLeaveTheInnerColumnsClear)
{
    const tagPOINT pts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                            {3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}};
    const uint32_t counts[] = {5, 5};
    ObjRef<IStencil> s(MakeStencilPolyPoly(&kBounds, pts, counts, 2));
    ASSERT_TRUE(s);
    // On rows 3 to 6 the sorted crossings are 0, 3, 6 and 10, giving pairs [0, 3] and [6, 10];
    // columns 3 and 6 are set and 4 and 5 fall between the pairs.
    for (int32_t y = 3; y <= 6; ++y) {
        EXPECT_FALSE(s->StencilTestPoint(4, y)) << y;
        EXPECT_FALSE(s->StencilTestPoint(5, y)) << y;
        EXPECT_TRUE(s->StencilTestPoint(3, y)) << y;
        EXPECT_TRUE(s->StencilTestPoint(6, y)) << y;
    }
    EXPECT_TRUE(s->StencilTestPoint(1, 5));
}

TEST_F(StencilTest, PolygonReachingOutsideSetsOnlyInsidePixels)
{
    const RECT small{0, 0, 9, 9};
    const tagPOINT big[] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}, {-50, -50}};
    ObjRef<IStencil> s(MakeStencilPoly(&small, big, 5));
    ASSERT_TRUE(s);
    // The box asks 21 by 21 points, but only the 10 by 10 of the bounds can be set.
    EXPECT_EQ(CountSet(s.Get(), -5, -5, 15, 15), 100);
}

TEST_F(StencilTest, OpenRingDropsItsUnpairedCrossing)
{
    // Without the closing edge each row meets only the right edge.
    const tagPOINT open[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    ObjRef<IStencil> s(MakeStencilPoly(&kBounds, open, 4));
    ASSERT_TRUE(s);
    // Each row from 1 to 9 has one crossing, at x 10, with nothing to pair it; rows 0 and 10, on
    // the horizontal edges, are left out of the count.
    EXPECT_EQ(CountSet(s.Get(), 0, 1, 99, 9), 0);
}

TEST_F(StencilTest, RectangleNotAtOriginMapsBitsToItsOwnCorner)
{
    const RECT off{50, 60, 59, 69};
    const tagPOINT sq[] = {{52, 62}, {55, 62}, {55, 65}, {52, 65}, {52, 62}};
    ObjRef<IStencil> s(MakeStencilPoly(&off, sq, 5));
    ASSERT_TRUE(s);
    // Columns 52 to 55 and rows 62 to 65 give 4 by 4 = 16, read at the stencil's own offset, not
    // from the origin.
    EXPECT_EQ(CountSet(s.Get(), 40, 50, 70, 80), 16);
    EXPECT_TRUE(s->StencilTestPoint(52, 62));
    EXPECT_FALSE(s->StencilTestPoint(2, 2));
    // Filling sets all 10 by 10 of the bounds; the points just outside them stay unset.
    s->StencilFill(true);
    EXPECT_EQ(CountSet(s.Get(), 40, 50, 70, 80), 100);
    EXPECT_FALSE(s->StencilTestPoint(49, 60));
    EXPECT_FALSE(s->StencilTestPoint(60, 69));
}

TEST_F(StencilTest, RectangleSetAndClearAreClippedToTheStencil)
{
    const RECT bounds{0, 0, 9, 9};
    ObjRef<IStencil> s(MakeStencilPoly(&bounds, nullptr, 0));
    ASSERT_TRUE(s);
    RECT r{-5, -5, 2, 2};
    // On an empty stencil the part of r inside the bounds, columns and rows 0 to 2, becomes set: 9
    // points.
    s->Msg(MSG_DrawClipRect, &r);
    EXPECT_EQ(CountSet(s.Get(), 0, 0, 9, 9), 9);
    RECT c{1, 1, 40, 40};
    // Clearing from (1, 1) onward removes (1, 1), (2, 1), (1, 2) and (2, 2) from the 9, leaving 5.
    s->Msg(MSG_DrawClipExcludeRect, &c);
    EXPECT_EQ(CountSet(s.Get(), 0, 0, 9, 9), 5);
    EXPECT_TRUE(s->StencilTestPoint(0, 2));
    EXPECT_FALSE(s->StencilTestPoint(1, 1));
}

TEST_F(StencilTest, AndAndAndNotCombineStencilsOfTheSameSize)
{
    const RECT bounds{0, 0, 9, 9};
    const tagPOINT left[] = {{0, 0}, {4, 0}, {4, 9}, {0, 9}, {0, 0}};
    const tagPOINT top[] = {{0, 0}, {9, 0}, {9, 4}, {0, 4}, {0, 0}};
    ObjRef<IStencil> a(MakeStencilPoly(&bounds, left, 5));
    ObjRef<IStencil> b(MakeStencilPoly(&bounds, top, 5));
    ObjRef<IStencil> c(MakeStencilPoly(&bounds, left, 5));
    // Columns 0 to 4 meet rows 0 to 4 in 25 points; the AndNot below keeps columns 0 to 4 on rows
    // 5 to 9, also 25.
    a->StencilAnd(b.Get());
    EXPECT_EQ(CountSet(a.Get(), 0, 0, 9, 9), 25);
    c->StencilAndNot(b.Get());
    EXPECT_EQ(CountSet(c.Get(), 0, 0, 9, 9), 25);
    EXPECT_TRUE(c->StencilTestPoint(0, 9));
    EXPECT_FALSE(c->StencilTestPoint(0, 0));

    // A stencil twice as wide: after the And, the count of c still reads 25.
    const RECT other{0, 0, 19, 9};
    ObjRef<IStencil> d(MakeStencilPoly(&other, nullptr, 0));
    c->StencilAnd(d.Get());
    EXPECT_EQ(CountSet(c.Get(), 0, 0, 9, 9), 25);
}

TEST_F(StencilTest, ManyCrossingsOnOneRowAreAllKept)
{
    // A comb of 1,500 teeth gives 3,000 crossings on its middle rows.
    std::vector<tagPOINT> comb;
    // Each tooth spans columns 4t+1 to 4t+3 over rows 0 to 10; the last, t = 1499, spans 5997 to
    // 5999, so 6000 lies past its right crossing.
    const int teeth = 1500;
    comb.push_back({0, 0});
    for (int t = 0; t < teeth; ++t) {
        comb.push_back({4 * t + 1, 0});
        comb.push_back({4 * t + 1, 10});
        comb.push_back({4 * t + 3, 10});
        comb.push_back({4 * t + 3, 0});
    }
    comb.push_back({4 * teeth + 1, 0});
    comb.push_back({4 * teeth + 1, -5});
    comb.push_back({0, -5});
    comb.push_back({0, 0});
    const RECT bounds{0, 0, 6009, 19};
    ObjRef<IStencil> s(MakeStencilPoly(&bounds, comb.data(), uint32_t(comb.size())));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->StencilTestPoint(5997, 5));
    EXPECT_TRUE(s->StencilTestPoint(5999, 5));
    EXPECT_FALSE(s->StencilTestPoint(6000, 5));
}

TEST_F(StencilTest, ExcludedRingsClearWhatTheSameRingsSet)
{
    // An odd-sized rectangle whose rows start inside bytes; a square (two
    // crossings a row) and a ring zig-zagging across every row (hundreds),
    // both reaching past the rectangle's last row.
    const RECT bounds{-7, 3, 69, 61};
    const tagPOINT square[] = {{-20, 10}, {50, 10}, {50, 80}, {-20, 80}, {-20, 10}};
    std::vector<tagPOINT> zigzag;
    for (int32_t i = 0; i < 300; ++i)
        zigzag.push_back({-10 + (i * 37) % 83, i % 2 ? 70 : 0});
    zigzag.push_back(zigzag.front());
    const struct {
        const char* what;
        const tagPOINT* pts;
        uint32_t n;
    } cases[] = {{"square", square, 5}, {"zigzag", zigzag.data(), uint32_t(zigzag.size())}};
    for (const auto& c : cases) {
        ObjRef<IStencil> set(MakeStencilPoly(&bounds, c.pts, c.n));
        ObjRef<IStencil> cleared(MakeStencilPoly(&bounds, nullptr, 0));
        ASSERT_TRUE(set && cleared);
        // The cleared stencil starts full, so excluding the same ring should leave exactly the
        // complement of what the set stencil holds.
        cleared->StencilFill(true);
        MSGS_DrawClipPolygon ring{c.pts, int32_t(c.n)};
        cleared->Msg(MSG_DrawClipExcludePolygon, &ring);
        int changed = 0;
        for (int32_t y = bounds.top; y <= bounds.bottom; ++y)
            for (int32_t x = bounds.left; x <= bounds.right; ++x) {
                ASSERT_NE(cleared->StencilTestPoint(x, y), set->StencilTestPoint(x, y)) << c.what << " " << x << "," << y;
                changed += set->StencilTestPoint(x, y) ? 1 : 0;
            }
        // At least one point must be set, so the complement check is not met by an empty and a
        // full stencil.
        EXPECT_GT(changed, 0) << c.what;
    }
}

TEST_F(StencilTest, EmptyOrHugeRectangleMakesNoStencil)
{
    const RECT empty{5, 5, 4, 4};
    // Right below left makes the rectangle empty; no stencil is returned.
    EXPECT_EQ(MakeStencilPoly(&empty, nullptr, 0), nullptr);
    const RECT huge{0, 0, INT32_MAX, INT32_MAX};
    // Bounds spanning the whole positive int32 range also give no stencil.
    EXPECT_EQ(MakeStencilPoly(&huge, nullptr, 0), nullptr);
}

}  // namespace
