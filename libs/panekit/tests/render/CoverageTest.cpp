#include "DrawFixture.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// The stroke written out as the coverage buffer is described: each segment
// stamped into a buffer over its whole bounding box grown by the pen, then
// blended in black over the grey levels of an opaque image (w by h, top row
// first) as a mode 1 mask.
void ReferenceStroke(const std::vector<tagPOINT>& pts, int32_t radius, int32_t w, int32_t h,
                     std::vector<uint32_t>& grey)
{
    ObjRef<IPenAA> pen(GetPenAA(radius));
    const int32_t size = pen->PenSize(), r = pen->PenRadius();
    const uint8_t* bits = pen->PenBits();
    auto div255 = [](uint32_t p) { return (p + 128 + ((p + 128) >> 8)) >> 8; };
    for (size_t s = 0; s + 1 < pts.size(); ++s) {
        const tagPOINT a = pts[s], b = pts[s + 1];
        const int32_t bx = std::min(a.x, b.x) - r, by = std::min(a.y, b.y) - r;
        const int32_t bw = std::max(a.x, b.x) + r - bx + 1, bh = std::max(a.y, b.y) + r - by + 1;
        std::vector<uint32_t> buf(size_t(bw) * size_t(bh), 0);
        auto stamp = [&](int32_t px, int32_t py, uint32_t alpha) {
            for (int32_t j = 0; j < size; ++j)
                for (int32_t i = 0; i < size; ++i) {
                    const int32_t x = px - r + i - bx, y = py - r + j - by;
                    if (x < 0 || y < 0 || x >= bw || y >= bh)
                        continue;
                    uint32_t& d = buf[size_t(y) * size_t(bw) + size_t(x)];
                    d += div255(div255(bits[j * size + i] * alpha) * (255 - d));
                }
        };
        const int32_t dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
        const int32_t sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
        int32_t x = a.x, y = a.y;
        if (dy < dx && dy == 0) {
            for (int32_t k = 0; k < dx; ++k)
                stamp(x += sx, y, 255);
        } else if (dy == dx) {
            for (int32_t k = 0; k < std::max(dx, 1); ++k)
                stamp(x += sx, y += sy, 255);
        } else if (dx == 0) {
            for (int32_t k = 0; k < dy; ++k)
                stamp(x, y += sy, 255);
        } else {
            const bool xMajor = dy < dx;
            const int32_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
            const uint32_t step = uint32_t((minor << 16) / major);
            uint32_t acc = xMajor ? 0 : 0x7FFF;
            stamp(x, y, 255);
            for (int32_t k = 0; k < major - 1; ++k) {
                acc += step;
                if (acc > 0xFFFF) {
                    acc &= 0xFFFF;
                    (xMajor ? y : x) += xMajor ? sy : sx;
                }
                (xMajor ? x : y) += xMajor ? sx : sy;
                const uint32_t f = (acc >> 8) & 255;
                stamp(x, y, 255 - f);
                stamp(xMajor ? x : x + sx, xMajor ? y + sy : y, f);
            }
            stamp(b.x, b.y, 255);
        }
        for (int32_t y0 = 0; y0 < bh; ++y0)
            for (int32_t x0 = 0; x0 < bw; ++x0) {
                const int32_t ix = bx + x0, iy = by + y0;
                if (ix >= 0 && iy >= 0 && ix < w && iy < h) {
                    uint32_t& g = grey[size_t(iy) * size_t(w) + size_t(ix)];
                    g = div255((255 - buf[size_t(y0) * size_t(bw) + size_t(x0)]) * g);
                }
            }
    }
}

// Strokes pts with the radius on a white w by h image and checks every
// pixel against the written-out stamping.
void ExpectStrokeAsWrittenOut(const std::vector<tagPOINT>& pts, int32_t radius, int32_t w, int32_t h,
                              const std::string& what)
{
    ObjRef<IImage> img(MakeImage(uint32_t(w), uint32_t(h)));
    IMGBITS* b = img->ImgGetBits();
    std::fill(b->pixels, b->pixels + size_t(w) * size_t(h), 0xFFFFFFFFu);
    ObjRef<IDraw> d(MakeDraw(img.Get()));
    d->DrawSetLineColor(0xFF000000);
    d->DrawPolylineAA(pts.data(), int32_t(pts.size()), radius);
    std::vector<uint32_t> grey(size_t(w) * size_t(h), 255);
    ReferenceStroke(pts, radius, w, h, grey);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            ASSERT_EQ(b->pixels[size_t(h - 1 - y) * size_t(w) + size_t(x)],
                      0xFF000000u | (grey[size_t(y) * size_t(w) + size_t(x)] * 0x010101u))
                << what << " radius " << radius << " at " << x << "," << y;
}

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
        m_draw->DrawPolylineAA(pts.begin(), int32_t(pts.size()), radius);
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

// Pens with and without a partial rim, along every kind of segment and
// across the image's edges, give the coverage the description gives: narrow
// pens on a small image, and wide ones (whose rows span several of the
// kernels' groups) on a larger image, at any slope.
TEST_F(CoverageTest, StrokesMatchTheWrittenOutStamping)
{
    struct Case {
        uint32_t seed;
        int32_t w, h;
        int strokes;
        int32_t radiusMin, radiusMax;
        int32_t spread, offset;   // points at -offset .. spread - offset - 1
    };
    const Case cases[] = {
        {5, 40, 30, 150, 0, 12, 80, 20},
        {17, 150, 110, 24, 10, 30, 230, 40},
        // Wide pens on long segments running out of the image.
        {23, 160, 120, 30, 5, 40, 420, 130},
        // Pens of only 0 and 255 around the narrowest that settle columns.
        {31, 90, 70, 60, 4, 12, 130, 20},
    };
    for (const Case& c : cases) {
        std::mt19937 rng(c.seed);
        for (int i = 0; i < c.strokes; ++i) {
            const int32_t n = 2 + int32_t(rng() % 3);
            std::vector<tagPOINT> pts;
            for (int32_t k = 0; k < n; ++k)
                pts.push_back({int32_t(rng() % uint32_t(c.spread)) - c.offset,
                               int32_t(rng() % uint32_t(c.spread - 10)) - c.offset});
            if (i % 5 == 0)
                pts[1] = {pts[0].x + int32_t(rng() % 3), pts[0].y};   // short and straight pieces
            const int32_t radius = c.radiusMin + int32_t(rng() % uint32_t(c.radiusMax - c.radiusMin + 1));
            ObjRef<IImage> img(MakeImage(uint32_t(c.w), uint32_t(c.h)));
            IMGBITS* b = img->ImgGetBits();
            std::fill(b->pixels, b->pixels + c.w * c.h, 0xFFFFFFFFu);
            ObjRef<IDraw> d(MakeDraw(img.Get()));
            d->DrawSetLineColor(0xFF000000);
            d->DrawPolylineAA(pts.data(), n, radius);
            std::vector<uint32_t> grey(size_t(c.w * c.h), 255);
            ReferenceStroke(pts, radius, c.w, c.h, grey);
            for (int32_t y = 0; y < c.h; ++y)
                for (int32_t x = 0; x < c.w; ++x)
                    ASSERT_EQ(b->pixels[(c.h - 1 - y) * c.w + x], 0xFF000000u | (grey[size_t(y * c.w + x)] * 0x010101u))
                        << "seed " << c.seed << ", stroke " << i << " radius " << radius << " at " << x << "," << y;
        }
    }
}

// Wide pens leave much of a stroke to be settled at full coverage without
// stamping it; every slope, both walk directions and segments of a few steps
// must still give exactly the stamped pixels.
TEST_F(CoverageTest, WidePensMatchTheWrittenOutStampingAtEverySlope)
{
    struct Case {
        int32_t dx, dy;
    };
    const Case slopes[] = {{90, 1},  {90, 17}, {90, 45}, {90, 89}, {89, 90}, {45, 90}, {17, 90},
                           {1, 90},  {-90, 7}, {-7, 90}, {60, -59}, {-33, -90}, {12, 5}, {5, 12}};
    const int32_t radii[] = {5, 7, 8, 13, 30};
    for (const Case& c : slopes)
        for (int32_t radius : radii) {
            const tagPOINT from{60, 55};
            ExpectStrokeAsWrittenOut({from, {from.x + c.dx, from.y + c.dy}}, radius, 220, 200,
                                     "slope " + std::to_string(c.dx) + "/" + std::to_string(c.dy));
            // The same line cut short and continued back the other way.
            ExpectStrokeAsWrittenOut({from, {from.x + c.dx / 6, from.y + c.dy / 6}, {from.x - c.dx / 2, from.y}},
                                     radius, 220, 200, "short piece " + std::to_string(c.dx));
        }
}

// A straight stroke's middle is worked out once and copied; its ends, every
// pen, both directions and a stroke that leaves the image must still give
// exactly the stamped pixels.
TEST_F(CoverageTest, StraightStrokesMatchTheWrittenOutStamping)
{
    struct Case {
        int32_t dx, dy;
    };
    const Case directions[] = {{70, 0}, {-70, 0}, {0, 70}, {0, -70}, {70, 70}, {-70, 70}, {70, -70}, {-70, -70}};
    const int32_t radii[] = {0, 1, 2, 3, 4, 7, 11};
    for (const Case& c : directions)
        for (int32_t radius : radii)
            for (const tagPOINT from : {tagPOINT{90, 85}, tagPOINT{20, 12}}) {
                const std::string what = "direction " + std::to_string(c.dx) + "/" + std::to_string(c.dy) +
                                         " from " + std::to_string(from.x) + "," + std::to_string(from.y);
                ExpectStrokeAsWrittenOut({from, {from.x + c.dx, from.y + c.dy}}, radius, 180, 170, what);
                // Just long enough to have a middle, and just too short.
                for (int32_t length : {4 * radius + 2, 4 * radius + 1})
                    ExpectStrokeAsWrittenOut({from, {from.x + c.dx * length / 70, from.y + c.dy * length / 70}},
                                             radius, 180, 170, what + " length " + std::to_string(length));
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
            d->DrawPolylineAA(pts.data(), n, radius);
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
