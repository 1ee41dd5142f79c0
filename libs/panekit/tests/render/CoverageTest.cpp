#include "DrawFixture.h"

namespace {

class CoverageTest : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        FillAll(0xFFFFFFFF);
        m_draw->DrawSetLineColor(0xFF000000);
        m_draw->DrawSetTextColor(0xFF00FF00);
    }

    void Stroke(std::initializer_list<tagPOINT> pts, int32_t radius)
    {
        MSGS_DrawPolylineAA m{pts.begin(), int32_t(pts.size()), radius};
        m_draw->Msg(MSG_DrawPolylineAA, &m);
    }

    // White covered by black with coverage c.
    static uint32_t Grey(uint32_t c) { return 0xFF000000u | (Div255(255 * (255 - c)) * 0x010101u); }
};

TEST_F(CoverageTest, HorizontalSegmentSkipsItsStartPoint)
{
    Stroke({{1, 1}, {5, 1}}, 0);
    EXPECT_EQ(Px(1, 1), 0xFFFFFFFFu);
    for (int32_t x = 2; x <= 5; ++x)
        EXPECT_EQ(Px(x, 1), 0xFF000000u) << x;
    EXPECT_EQ(Px(6, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Px(3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(m_draw->DrawGetTextColor(), 0xFF00FF00u) << "the text colour is put back";
}

TEST_F(CoverageTest, ZeroLengthSegmentStampsOnceDiagonally)
{
    // The stamp lands one step down and right; the buffer spans the point
    // grown by the radius, so the stamp's far side is cut off.
    Stroke({{2, 2}, {2, 2}}, 1);
    EXPECT_EQ(Px(3, 3), 0xFF000000u);
    EXPECT_EQ(Px(2, 2), Grey(149));
    EXPECT_EQ(Px(2, 3), 0xFF000000u);
    EXPECT_EQ(Px(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Px(1, 1), 0xFFFFFFFFu);
}

TEST_F(CoverageTest, OnePointDrawsNothing)
{
    Stroke({{2, 2}}, 3);
    for (int32_t y = 0; y < int32_t(kH); ++y)
        for (int32_t x = 0; x < int32_t(kW); ++x)
            EXPECT_EQ(Px(x, y), 0xFFFFFFFFu);
}

TEST_F(CoverageTest, ThreePointsDrawTwoSegments)
{
    Stroke({{1, 1}, {3, 1}, {3, 4}}, 0);
    for (auto p : {tagPOINT{2, 1}, tagPOINT{3, 1}, tagPOINT{3, 2}, tagPOINT{3, 3}, tagPOINT{3, 4}})
        EXPECT_EQ(Px(p.x, p.y), 0xFF000000u) << p.x << "," << p.y;
    EXPECT_EQ(Px(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Px(2, 2), 0xFFFFFFFFu);
}

TEST_F(CoverageTest, ShallowSegmentSplitsCoverageBetweenRows)
{
    Stroke({{0, 0}, {4, 1}}, 0);
    // Step 1/4 of a row per column: the coverage moves to the lower row.
    EXPECT_EQ(Px(0, 0), 0xFF000000u);
    EXPECT_EQ(Px(1, 0), Grey(191));
    EXPECT_EQ(Px(1, 1), Grey(64));
    EXPECT_EQ(Px(2, 0), Grey(127));
    EXPECT_EQ(Px(2, 1), Grey(128));
    EXPECT_EQ(Px(3, 0), Grey(63));
    EXPECT_EQ(Px(3, 1), Grey(192));
    EXPECT_EQ(Px(4, 1), 0xFF000000u);
}

TEST_F(CoverageTest, OverlappingStampsStayFullyCovered)
{
    // A pen of radius 1 stamped at every step overlaps itself.
    Stroke({{1, 2}, {5, 2}}, 1);
    for (int32_t x = 2; x <= 5; ++x)
        EXPECT_EQ(Px(x, 2), 0xFF000000u) << x;
    EXPECT_EQ(Px(3, 1), 0xFF000000u);
    EXPECT_EQ(Px(3, 3), 0xFF000000u);
}

TEST_F(CoverageTest, HugeSegmentIsRefusedWithoutHarm)
{
    Stroke({{INT32_MIN + 5, 0}, {INT32_MAX - 5, 3}}, 2);
    EXPECT_EQ(Px(0, 0), 0xFFFFFFFFu);
}

}  // namespace
