#include "DrawFixture.h"

#include <algorithm>
#include <random>
#include <vector>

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

TEST_F(CoverageTest, HugeSegmentDrawsItsPartOverTheImage)
{
    // Four thousand million columns for three rows: the 16.16 step is 0, so
    // the pen runs along row 0 across the whole image.
    Stroke({{INT32_MIN + 5, 0}, {INT32_MAX - 5, 3}}, 2);
    for (int32_t x = 0; x < int32_t(kW); ++x) {
        for (int32_t y = 0; y <= 2; ++y)
            EXPECT_EQ(Px(x, y), 0xFF000000u) << x << "," << y;
        EXPECT_EQ(Px(x, 3), 0xFFFFFFFFu) << x;
    }
}

// The buffer of a segment is cut to the image; the cut must not change a
// pixel: strokes on a small image match the same corner of a large one.
TEST_F(CoverageTest, CutToTheImageChangesNoPixel)
{
    auto target = [](int32_t w, int32_t h) {
        ObjRef<IImage> img(MakeImage(uint32_t(w), uint32_t(h)));
        IMGBITS* b = img->ImgGetBits();
        std::fill(b->pixels, b->pixels + size_t(w) * size_t(h), 0xFFFFFFFFu);
        return img;
    };
    std::mt19937 rng(11);
    for (int i = 0; i < 200; ++i) {
        const int32_t n = 2 + int32_t(rng() % 3);
        std::vector<tagPOINT> pts;
        for (int32_t k = 0; k < n; ++k)
            pts.push_back({int32_t(rng() % 400) - 60, int32_t(rng() % 400) - 60});
        const int32_t radius = int32_t(rng() % 7);
        ObjRef<IImage> small(target(40, 30)), large(target(400, 400));
        for (IImage* img : {small.Get(), large.Get()}) {
            ObjRef<IDraw> d(MakeDraw(img));
            d->DrawSetLineColor(0xFF000000);
            MSGS_DrawPolylineAA m{pts.data(), n, radius};
            d->Msg(MSG_DrawPolylineAA, &m);
        }
        const IMGBITS* s = small->ImgGetBits();
        const IMGBITS* l = large->ImgGetBits();
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x)
                ASSERT_EQ(s->pixels[(29 - y) * 40 + x], l->pixels[(399 - y) * 400 + x])
                    << "stroke " << i << " at " << x << "," << y;
    }
}

}  // namespace
