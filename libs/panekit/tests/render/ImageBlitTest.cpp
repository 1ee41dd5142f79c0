// Drawing images: placement by the origin, centring, letter-boxing, scaled
// blits with cut and odd rectangles, stretching by the middle row and column,
// tiles, two-colour recolouring, turned blits and dimmed drawing.
#include "BlitFixture.h"

#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <random>

namespace {

constexpr double kPi = 3.141592654;

// Fixture helpers that wrap the drawing calls, plus a reference for where a turned blit's pixels
// should come from.
class ImageBlitTest : public BlitFixture {
protected:
    // Null rectangles are passed through as they are; the scaled test expects a null destination
    // to cover the whole bound surface and a null source to mean the whole image.
    void Blend(IImage* img, const RECT* dest, const RECT* src)
    {
        m_draw->DrawImageBlend(img, dest, src);
    }

    // The source defaults to null, which the source-rectangle test shows draws the same as a
    // rectangle covering the whole image.
    void Rotated(IImage* img, int32_t cx, int32_t cy, int32_t w, int32_t h, double angle, const RECT* src = nullptr)
    {
        m_draw->DrawImageRotated(MSGS_DrawImageRotated{img, cx, cy, w, h, src, angle});
    }

    // What a turned blit puts at (x, y): the pixel turned back into the
    // image, from the mapping of columns and rows of the w x h box.
    static uint32_t TurnedTag(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t w, int32_t h, double angle,
                              int64_t iw, int64_t ih)
    {
        // The y difference is taken as cy - y, so y grows upward and a positive angle turns
        // counter-clockwise on screen.
        const double dx = x - cx;
        const double dy = cy - y;
        // Turning by -angle carries a screen offset back into the unturned box, with the centre as
        // origin.
        const double xt = dx * std::cos(-angle) - dy * std::sin(-angle);
        const double yt = dx * std::sin(-angle) + dy * std::cos(-angle);
        // int64_t() truncates toward zero, and half the width shifts the box centre to column zero
        // before scaling to the image. For example, with w = 16 and iw = 8, xt = -8.0 gives 0 * 8
        // / 16 = 0, and xt = 7.9 gives 15 * 8 / 16 = 7; the clamp holds edge pixels in range.
        const int64_t col = std::clamp<int64_t>((int64_t(xt) + (w >> 1)) * iw / w, 0, iw - 1);
        // Rows count down from the top, so yt is subtracted from half the height. With h = 12 and
        // ih = 6, yt = 5.5 gives (6 - 5) * 6 / 12 = 0, the top row.
        const int64_t row = std::clamp<int64_t>(((h >> 1) - int64_t(yt)) * ih / h, 0, ih - 1);
        return Tag(col, row);
    }
};

TEST_F(ImageBlitTest, DrawImagePlacesTheOriginOnThePoint)
{
    Bind(16, 16);
    // The origin is (1, 1), so drawing at (10, 10) puts the image's top-left pixel at (9, 9).
    ObjRef<IImage> img = Source(3, 3, 1, 1);
    m_draw->DrawImage(img.Get(), 10, 10);
    // A ring one pixel wide around the 3 x 3 image is checked too, so nothing may spill past it.
    for (int32_t y = 8; y <= 12; ++y)
        for (int32_t x = 8; x <= 12; ++x) {
            const bool inside = x >= 9 && x <= 11 && y >= 9 && y <= 11;
            EXPECT_EQ(Px(x, y), inside ? Tag(x - 9, y - 9) : kBackground) << x << "," << y;
        }
}

// Every pixel of the image against the nearest-neighbour mapping, computed
// here in 128 bits so that the extreme rectangles are checked too.
TEST_F(ImageBlitTest, ScaledBlitTakesTheNearestSourcePixel)
{
    Bind(12, 10);
    ObjRef<IImage> img = Source(4, 3);
    const struct Case {
        const char* name;
        std::optional<RECT> dest, src;
    } cases[] = {
        {"twice the size", RECT{2, 2, 9, 7}, std::nullopt},
        {"smaller", RECT{1, 1, 2, 1}, std::nullopt},
        {"left of the image keeps its scale", RECT{-4, 0, 3, 5}, std::nullopt},
        {"past the right and the bottom", RECT{8, 6, 15, 11}, std::nullopt},
        {"a part of the source", RECT{0, 0, 11, 9}, RECT{1, 1, 2, 2}},
        {"a source partly outside the image", RECT{0, 0, 7, 7}, RECT{-2, -1, 5, 4}},
        {"no destination: the whole image", std::nullopt, std::nullopt},
        {"same size, past the right", RECT{9, 0, 12, 2}, std::nullopt},
        {"every other column, cut at the left", RECT{-1, 0, 0, 2}, std::nullopt},
        {"every other column of a source past both sides", RECT{0, 0, 3, 2}, RECT{-2, 0, 5, 2}},
        {"every third column of a source past the left", RECT{0, 0, 2, 2}, RECT{-3, 0, 5, 2}},
        {"vast destination", RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, std::nullopt},
        {"vast source", RECT{0, 0, 11, 9}, RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
    };
    for (const Case& c : cases) {
        Paint(kBackground);
        // An empty optional is passed as null, so the call gets the blit's own defaults.
        Blend(img.Get(), c.dest ? &*c.dest : nullptr, c.src ? &*c.src : nullptr);
        // The defaults the blit is expected to use: the whole 12 x 10 surface as destination and
        // the whole 4 x 3 image as source.
        const RECT d = c.dest.value_or(RECT{0, 0, int32_t(W()) - 1, int32_t(H()) - 1});
        const RECT s = c.src.value_or(RECT{0, 0, 3, 2});
        // The widths are counted in 128 bits because, for the vast cases, the offset of x times a
        // width near 2^32 would overflow 64 bits.
        const __int128 dw = int64_t(d.right) - d.left + 1, dh = int64_t(d.bottom) - d.top + 1;
        const __int128 sw = int64_t(s.right) - s.left + 1, sh = int64_t(s.bottom) - s.top + 1;
        int drawn = 0;
        for (int32_t y = 0; y < int32_t(H()); ++y)
            for (int32_t x = 0; x < int32_t(W()); ++x) {
                uint32_t want = kBackground;
                if (x >= d.left && x <= d.right && y >= d.top && y <= d.bottom) {
                    // For "twice the size", d = {2, 2, 9, 7} gives dw = 8 and sw = 4, so x = 5
                    // maps to column (3 * 4) / 8 = 1.
                    const int64_t col = s.left + int64_t((int64_t(x) - d.left) * sw / dw);
                    const int64_t row = s.top + int64_t((int64_t(y) - d.top) * sh / dh);
                    // Destination pixels that map to a source position outside the 4 x 3 image
                    // must stay untouched.
                    if (col >= 0 && col < 4 && row >= 0 && row < 3)
                        want = Tag(col, row);
                }
                drawn += want != kBackground;
                ASSERT_EQ(Px(x, y), want) << c.name << " at " << x << "," << y;
            }
        // Each case has to draw something, so a blit that writes nothing cannot pass by matching a
        // blank expectation.
        EXPECT_GT(drawn, 0) << c.name;
    }
}

TEST_F(ImageBlitTest, TwoByTwoIntoFourByFourWritesBlocks)
{
    ObjRef<IImage> img = Source(2, 2);
    const RECT dest{0, 0, 3, 3};
    // No Bind here, so the fixture's default surface is used; 4 / 2 is exact, so each source pixel
    // becomes a 2 x 2 block and x / 2 picks it.
    Blend(img.Get(), &dest, nullptr);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(Px(x, y), Tag(x / 2, y / 2));
}

TEST_F(ImageBlitTest, EmptyAndInvertedRectanglesAndNullImagesDrawNothing)
{
    Bind(8, 8);
    ObjRef<IImage> img = Source(3, 3);
    const RECT inverted{5, 5, 4, 4};
    // Corners are inclusive, so a right edge one left of the left edge gives a width of zero.
    const RECT zeroWide{5, 2, 4, 6};
    const RECT fine{1, 1, 6, 6};
    const RECT invertedSrc{2, 2, 1, 1};
    const struct Case {
        const char* name;
        uint32_t id;
        MSGS_DrawImageBlend blend;
        MSGS_DrawImageRect rect;
    } cases[] = {
        {"inverted destination", MSG_DrawImageBlend, {img.Get(), &inverted, nullptr}, {}},
        {"zero-wide destination", MSG_DrawImageBlend, {img.Get(), &zeroWide, nullptr}, {}},
        {"inverted source", MSG_DrawImageBlend, {img.Get(), &fine, &invertedSrc}, {}},
        {"null image blend", MSG_DrawImageBlend, {nullptr, &fine, nullptr}, {}},
        {"inverted stretch", MSG_DrawImageStretched, {}, {img.Get(), &inverted}},
        {"null image stretch", MSG_DrawImageStretched, {}, {nullptr, &fine}},
        {"inverted tiles", MSG_DrawImageTiled, {}, {img.Get(), &inverted}},
        {"null image tiles", MSG_DrawImageTiled, {}, {nullptr, &fine}},
        {"null image centred", MSG_DrawImageCentered, {}, {nullptr, &fine}},
        {"null image fitted, not even the black", MSG_DrawImageFit, {}, {nullptr, &fine}},
        {"inverted fit", MSG_DrawImageFit, {}, {img.Get(), &inverted}},
    };
    for (const Case& c : cases) {
        Paint(0xFFFFFFFF);
        // The raw message is sent, with the argument struct chosen to match the message id.
        m_draw->Msg(c.id, c.id == MSG_DrawImageBlend ? static_cast<void*>(const_cast<MSGS_DrawImageBlend*>(&c.blend))
                                                     : static_cast<void*>(const_cast<MSGS_DrawImageRect*>(&c.rect)));
        // 64 is the 8 x 8 surface, which must still be all white.
        EXPECT_EQ(Snapshot(), std::vector<uint32_t>(64, 0xFFFFFFFF)) << c.name;
    }
    // Null images also go through the point, two-colour and turned entry points.
    MSGS_DrawImage at{nullptr, 2, 2};
    m_draw->Msg(MSG_DrawImage, &at);
    m_draw->DrawImageTwoColor(nullptr, fine, 0xFF0000FF, 0xFF00FF00);
    Rotated(nullptr, 4, 4, 4, 4, 0.5);
    // A null argument block must make every image message return null and leave the surface
    // unchanged.
    for (uint32_t id : {MSG_DrawImage, MSG_DrawImageCentered, MSG_DrawImageFit, MSG_DrawImageBlend,
                        MSG_DrawImageRotated, MSG_DrawImageStretched, MSG_DrawImageTwoColor, MSG_DrawImageTiled})
        EXPECT_EQ(m_draw->Msg(id, nullptr), nullptr);
    EXPECT_EQ(Snapshot(), std::vector<uint32_t>(64, 0xFFFFFFFF));
}

TEST_F(ImageBlitTest, CentredLeftAndTopTruncateTowardZero)
{
    Bind(12, 12);
    ObjRef<IImage> img = Source(3, 3);
    const struct Case {
        RECT rect;
        int32_t left, top;
    } cases[] = {
        {{0, 0, 9, 9}, 3, 3},      // (9 - 3 + 1) / 2
        {{2, 1, 6, 8}, 3, 3},      // (4 - 2) / 2 = 1, (7 - 2) / 2 = 2
        {{0, 0, 1, 1}, 0, 0},      // (1 - 3 + 1) / 2 is -1 / 2: 0, not -1
        {{4, 4, 4, 4}, 3, 3},      // (0 - 2) / 2 = -1
    };
    for (const Case& c : cases) {
        Paint(kBackground);
        // Each case gives the expected top-left corner, where the 3 x 3 image must appear whole
        // and nothing else may change.
        m_draw->DrawImageCentered(img.Get(), c.rect);
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 12; ++x) {
                const bool inside = x >= c.left && x < c.left + 3 && y >= c.top && y < c.top + 3;
                ASSERT_EQ(Px(x, y), inside ? Tag(x - c.left, y - c.top) : kBackground) << c.left << " " << x << "," << y;
            }
    }
}

TEST_F(ImageBlitTest, FitLetterBoxesOnBlack)
{
    Bind(100, 100);
    const RECT rect{0, 0, 99, 99};
    m_draw->DrawSetFillColor(0xFF123456);
    const struct Case {
        uint32_t iw, ih;
        RECT dest;
    } cases[] = {
        {200, 100, {0, 25, 99, 75}},   // sh = 100 x 100 / 200 = 50
        {100, 200, {25, 0, 75, 99}},
        {100, 100, {0, 0, 99, 99}},
    };
    for (const Case& c : cases) {
        Paint(0xFFFFFFFF);
        ObjRef<IImage> img = Source(c.iw, c.ih);
        m_draw->DrawImageFit(img.Get(), rect);
        // The fitted box is counted inclusively; for the first case, rows 25 to 75 give dh = 51.
        const int64_t dw = c.dest.right - c.dest.left + 1, dh = c.dest.bottom - c.dest.top + 1;
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x) {
                const bool inside = x >= c.dest.left && x <= c.dest.right && y >= c.dest.top && y <= c.dest.bottom;
                // Inside the fitted box the image maps nearest-neighbour; the rest of the
                // rectangle, which here is the whole surface, must be black, so no white remains.
                const uint32_t want = inside ? Tag((x - c.dest.left) * c.iw / dw, (y - c.dest.top) * c.ih / dh) : 0xFF000000;
                ASSERT_EQ(Px(x, y), want) << c.iw << "x" << c.ih << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(m_draw->DrawGetFillColor(), 0xFF123456u) << "the fill colour is put back";
}

TEST_F(ImageBlitTest, StretchingRepeatsTheMiddleColumnAndRow)
{
    Bind(12, 10);
    const struct Case {
        const char* name;
        uint32_t iw, ih;
        RECT rect;
        std::vector<int> cols, rows;   // source index of each destination column and row
    } cases[] = {
        {"4x4 into 8x4", 4, 4, {0, 0, 7, 3}, {0, 1, 2, 2, 2, 2, 2, 3}, {0, 1, 2, 3}},
        {"4x4 into 4x7", 4, 4, {2, 1, 5, 7}, {0, 1, 2, 3}, {0, 1, 2, 2, 2, 2, 3}},
        {"odd sides", 5, 3, {0, 0, 6, 4}, {0, 1, 2, 3, 3, 3, 4}, {0, 1, 2, 2, 2}},
        {"smaller than the image: its first columns and rows", 4, 4, {3, 3, 4, 4}, {0, 1}, {0, 1}},
        {"one pixel", 1, 1, {0, 0, 3, 2}, {0, 0, 0, 0}, {0, 0, 0}},
        {"partly left of and above the image", 4, 4, {-3, -2, 5, 3}, {0, 1, 2, 2, 2, 2, 2, 2, 3}, {0, 1, 2, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        Paint(kBackground);
        ObjRef<IImage> img = Source(c.iw, c.ih);
        m_draw->DrawImageStretched(img.Get(), c.rect);
        for (int32_t y = 0; y < int32_t(H()); ++y)
            for (int32_t x = 0; x < int32_t(W()); ++x) {
                const bool inside = x >= c.rect.left && x <= c.rect.right && y >= c.rect.top && y <= c.rect.bottom;
                // The index is measured from the rectangle's own corner, so columns cut off at the
                // left still use up entries of the table.
                const uint32_t want = inside ? Tag(c.cols[x - c.rect.left], c.rows[y - c.rect.top]) : kBackground;
                ASSERT_EQ(Px(x, y), want) << c.name << " at " << x << "," << y;
            }
    }
}

TEST_F(ImageBlitTest, TilesAreWholeImagesFromTheTopLeftCorner)
{
    Bind(10, 8);
    const struct Case {
        RECT rect;
        int32_t ox, oy;
        RECT covered;
    } cases[] = {
        {{1, 1, 6, 4}, 0, 0, {1, 1, 6, 4}},    // tiles at x 1, 3, 5 and y 1, 3: the last ones pass the edge
        {{1, 1, 5, 3}, 0, 0, {1, 1, 4, 2}},    // a tile starting on the right or bottom edge is not drawn
        {{2, 2, 7, 5}, 1, 1, {1, 1, 6, 4}},    // the origin shifts every tile
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 0, 0, {0, 0, 9, 7}},
        {{-7, -5, 20, 20}, 0, 0, {0, 0, 9, 7}},
    };
    for (const Case& c : cases) {
        Paint(kBackground);
        // The origin given to Source shifts where the tiles start: in the third case, with origin
        // (1, 1) and rect left 2, the first tile begins at column 1.
        ObjRef<IImage> img = Source(2, 2, c.ox, c.oy);
        m_draw->DrawImageTiled(img.Get(), c.rect);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 10; ++x) {
                const bool inside = x >= c.covered.left && x <= c.covered.right && y >= c.covered.top &&
                                    y <= c.covered.bottom;
                // Both terms are widened to 64 bits so INT32_MIN does not overflow, and adding 2
                // before the second modulo keeps negative offsets in 0..1. For example, x = 1,
                // left = 2 and ox = 1 give column 0.
                const int64_t col = ((int64_t(x) - c.rect.left + c.ox) % 2 + 2) % 2;
                const int64_t row = ((int64_t(y) - c.rect.top + c.oy) % 2 + 2) % 2;
                ASSERT_EQ(Px(x, y), inside ? Tag(col, row) : kBackground) << c.rect.left << " at " << x << "," << y;
            }
    }
}

TEST_F(ImageBlitTest, TwoColourDrawsBlackAsTheFirstColourAndWhiteAsTheSecond)
{
    // A 2 x 1 image with one black and one white pixel, to see which colour replaces each.
    ObjRef<IImage> img = Pixels(2, 1, {0xFF000000, 0xFFFFFFFF});
    const RECT rect{0, 0, 1, 0};
    const uint32_t c1 = 0xFF102030, c2 = 0xFF405060;
    m_draw->DrawSetBlendMode(3);
    m_draw->DrawImageTwoColor(img.Get(), rect, ValueOf(c1), ValueOf(c2));
    EXPECT_EQ(Px(0, 0), c1);
    EXPECT_EQ(Px(1, 0), c2);
    EXPECT_EQ(m_draw->DrawGetBlendMode(), 3u) << "the blend mode is put back";

    // Recolouring is off afterwards: the image draws as it is.
    m_draw->DrawImage(img.Get(), 0, 1);
    // White drawn plainly stays white rather than becoming c2.
    EXPECT_EQ(Px(1, 1), 0xFFFFFFFFu);

    // In the restore mode the blit restores instead: without a saved copy
    // it writes nothing.
    m_draw->DrawSetBlendMode(5);
    const RECT below{0, 2, 1, 2};
    // No DrawSaveBits has been called in this test, so the pixel must keep the background.
    m_draw->DrawImageTwoColor(img.Get(), below, ValueOf(c1), ValueOf(c2));
    EXPECT_EQ(Px(0, 2), kBackground);
    EXPECT_EQ(m_draw->DrawGetBlendMode(), 5u);
}

// The spans written directly, several pixels at a time, must give what the
// pixel writer gives: each blit is drawn again with a clip that excludes a
// far rectangle, which sends every pixel through the writer.
TEST_F(ImageBlitTest, DirectSpansMatchThePixelWriter)
{
    Bind(83, 12);
    std::vector<uint32_t> rows;
    // Alpha is zero when i is a multiple of 7, since 37 and 7 share no factor, and i * 53 mod 256
    // otherwise.
    for (uint32_t i = 0; i < 9 * 4; ++i)   // every kind of alpha: clear, faint, half, nearly and fully opaque
        rows.push_back(uint32_t(i * 37 % 7 == 0 ? 0 : i * 53 % 256) << 24 | ((i * 0x0A1B2C) & 0xFFFFFF));
    // The first five pixels are forced opaque, including i = 0, which the formula made clear.
    for (size_t i = 0; i < 5; ++i)
        rows[i] |= 0xFF000000u;
    ObjRef<IImage> img = Pixels(9, 4, rows);
    const RECT wide{1, 1, 80, 10};
    // Seventy-three columns from nine widen the image, while two rows from four halve it.
    const RECT narrow{3, 2, 75, 3};
    // This source starts left of and above the image, so part of it maps to nothing.
    const RECT partOutside{-3, -1, 6, 2};
    const struct Blit {
        const char* name;
        std::function<void(IImage*)> draw;
    } blits[] = {
        {"scaled up", [&](IImage* i) { Blend(i, &wide, nullptr); }},
        {"scaled down", [&](IImage* i) { Blend(i, &narrow, nullptr); }},
        {"turned", [&](IImage* i) { Rotated(i, 41, 6, 70, 9, 0.2); }},
        {"turned, source partly outside", [&](IImage* i) { Rotated(i, 41, 6, 70, 9, 0.2, &partOutside); }},
        {"stretched", [&](IImage* i) {
             m_draw->DrawImageStretched(i, wide);
         }},
    };
    // This rectangle lies outside the 83 x 12 surface, so excluding it removes no pixel.
    const RECT far{1000, 1000, 1001, 1001};
    // Mode 5 moves pixels back towards a saved copy that differs from them.
    Paint(0xC0A05010);
    // The saved copy is taken from a colour that differs from the 0x80336699 painted before each
    // pass.
    m_draw->DrawSaveBits();
    for (const Blit& b : blits)
        for (uint32_t mode : {0u, 1u, 2u, 3u, 5u, 7u})
            for (int copy = 0; copy <= 1; ++copy)
                for (int dim = 0; dim <= 1; ++dim) {
                    std::vector<uint32_t> results[2];
                    for (int viaWriter = 0; viaWriter <= 1; ++viaWriter) {
                        // Each pass starts from the same pixels, so the two snapshots differ only
                        // by how they were written.
                        Paint(0x80336699);
                        // The clip is reset on every pass, so the exclusion made for the writer
                        // pass does not carry into the next direct pass.
                        m_draw->DrawClipReset(int32_t(W()), int32_t(H()));
                        if (viaWriter)
                            m_draw->DrawClipExcludeRect(far);
                        GPObj<IPaletteMgr>(hPaletteMgr)->Msg(dim ? MSG_PalDimOn : MSG_PalDimOff, nullptr);
                        m_draw->DrawSetBlendMode(mode);
                        // copy = 1 turns blending off, so pixels are stored as they come.
                        m_draw->DrawSetBlending(!copy);
                        b.draw(img.Get());
                        results[viaWriter] = Snapshot();
                    }
                    ASSERT_EQ(results[0], results[1]) << b.name << ", mode " << mode << " copy " << copy << " dim " << dim;
                    // The blit must change something, or two equal blank results would pass.
                    ASSERT_NE(results[0], std::vector<uint32_t>(W() * H(), 0x80336699)) << b.name;
                }
}

// Turned blits written directly pick their source pixels a run at a time
// (and, blending, eight at a time straight from the image); the pixel
// writer picks them one by one. Random turns, sizes (so scales up and
// down), centres (near and past the image's edges), source rectangles
// (inside, partly and wholly outside the image), clip rectangles, blend
// modes (restoring too), copying and dimming, on rows of every length
// across the runs' ends, must come out the same both ways.
TEST_F(ImageBlitTest, TurnedRunsMatchThePixelWriter)
{
    Bind(157, 93);
    // A fixed seed keeps the 150 cases the same from run to run, so a failing case index can be
    // reproduced.
    std::mt19937 rng(2112);
    const auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    std::vector<uint32_t> rows;
    for (uint32_t i = 0; i < 23 * 17; ++i) {
        // Values 2 and 3 both mean between, so about half the pixels are partly transparent.
        const int32_t kind = pick(0, 3);   // clear, opaque or between
        const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : uint32_t(pick(1, 254));
        rows.push_back(a << 24 | uint32_t(pick(0, 0xFFFFFF)));
    }
    ObjRef<IImage> img = Pixels(23, 17, rows);
    // In order: the whole image, a part inside it, a rectangle around it, one past its
    // bottom-right corner, and one wholly outside it.
    const RECT sources[] = {{0, 0, 22, 16}, {3, 2, 9, 14}, {-4, -3, 26, 19}, {20, 15, 30, 25}, {-9, -9, -2, -2}};
    const RECT far{1000, 1000, 1001, 1001};
    const uint32_t modes[] = {0, 1, 2, 3, 5, 7};
    // Mode 5 moves pixels back towards a saved copy that differs from them.
    Paint(0xC0A05010);
    m_draw->DrawSaveBits();
    for (int i = 0; i < 150; ++i) {
        // Centres range past every side of the 157 x 93 surface.
        const int32_t cx = pick(-40, 197);
        const int32_t cy = pick(-30, 123);
        const int32_t w = pick(1, 260);
        const int32_t h = pick(1, 180);
        // Up to seven radians either way, which is more than a full turn.
        const double angle = std::uniform_real_distribution<double>(-7.0, 7.0)(rng);
        // About one case in three uses a source rectangle.
        const RECT* src = pick(0, 2) == 0 ? &sources[pick(0, 4)] : nullptr;
        // The left and top come from below the right and bottom ranges, so the rectangle is never
        // inverted, though it can be one pixel wide.
        const RECT clip{pick(-5, 60), pick(-5, 40), pick(60, 165), pick(40, 100)};
        const bool clipped = pick(0, 1) == 1;
        const uint32_t mode = modes[pick(0, int32_t(std::size(modes)) - 1)];
        const bool copy = pick(0, 3) == 0;
        const bool dim = pick(0, 3) == 0;
        // Dimming and blending are set once per case because both passes must share them.
        GPObj<IPaletteMgr>(hPaletteMgr)->Msg(dim ? MSG_PalDimOn : MSG_PalDimOff, nullptr);
        m_draw->DrawSetBlending(!copy);
        std::vector<uint32_t> results[2];
        for (int viaWriter = 0; viaWriter <= 1; ++viaWriter) {
            Paint(0x80336699);
            m_draw->DrawClipReset(int32_t(W()), int32_t(H()));
            if (clipped)
                m_draw->DrawClipRect(clip);
            if (viaWriter)
                m_draw->DrawClipExcludeRect(far);
            m_draw->DrawSetBlendMode(mode);
            Rotated(img.Get(), cx, cy, w, h, angle, src);
            results[viaWriter] = Snapshot();
        }
        ASSERT_EQ(results[0], results[1]) << "case " << i << ": centre " << cx << "," << cy << " size " << w << "x" << h
                                          << " angle " << angle << (src ? " with a source rectangle" : "")
                                          << (clipped ? " clipped" : "") << ", mode " << mode
                                          << (copy ? " copying" : "") << (dim ? " dimmed" : "");
    }
    // Dimming, blending, the clip and the blend mode are put back before the test ends.
    GPObj<IPaletteMgr>(hPaletteMgr)->Msg(MSG_PalDimOff, nullptr);
    m_draw->DrawSetBlending(true);
    m_draw->DrawClipReset(int32_t(W()), int32_t(H()));
    m_draw->DrawSetBlendMode(1);
}

TEST_F(ImageBlitTest, BlitsKeepToTheClipRegion)
{
    Bind(10, 10);
    ObjRef<IImage> img = Source(5, 5);
    const RECT clip{2, 3, 6, 7};
    const RECT hole{4, 4, 4, 5};
    m_draw->DrawClipRect(clip);
    for (int withHole = 0; withHole <= 1; ++withHole) {
        Paint(kBackground);
        if (withHole)
            m_draw->DrawClipExcludeRect(hole);
        // A null destination covers the 10 x 10 surface with the 5 x 5 image, so each source pixel
        // doubles and Tag(x / 2, y / 2) is expected.
        Blend(img.Get(), nullptr, nullptr);
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x) {
                // Clip corners are inclusive, like the other rectangles.
                bool inside = x >= 2 && x <= 6 && y >= 3 && y <= 7;
                if (withHole && x == 4 && (y == 4 || y == 5))
                    inside = false;
                ASSERT_EQ(Px(x, y), inside ? Tag(x / 2, y / 2) : kBackground) << withHole << " " << x << "," << y;
            }
    }
}

TEST_F(ImageBlitTest, DimmedDrawingHalvesTheAlphaOfScaledAndTurnedBlits)
{
    Bind(8, 8);
    ObjRef<IImage> img = Pixels(1, 1, {0xFF204060});
    GPObj<IPaletteMgr>(hPaletteMgr)->Msg(MSG_PalDimOn, nullptr);
    m_draw->DrawSetBlending(false);   // store pixels as they come
    m_draw->DrawImage(img.Get(), 1, 1);
    // An alpha of 0xFF halves to 0x7F, the half truncated.
    EXPECT_EQ(Px(1, 1), 0x7F204060u);
    // A 4 x 4 box at angle zero centred on (4, 4) covers that pixel with the single image pixel.
    Rotated(img.Get(), 4, 4, 4, 4, 0.0);
    EXPECT_EQ(Px(4, 4), 0x7F204060u);
    // Stretching is not dimmed.
    const RECT r{6, 6, 6, 6};
    m_draw->DrawImageStretched(img.Get(), r);
    EXPECT_EQ(Px(6, 6), 0xFF204060u);
    GPObj<IPaletteMgr>(hPaletteMgr)->Msg(MSG_PalDimOff, nullptr);
    // With dimming off, the same blit writes full alpha again.
    m_draw->DrawImage(img.Get(), 1, 1);
    EXPECT_EQ(Px(1, 1), 0xFF204060u);
}

TEST_F(ImageBlitTest, TurningByZeroKeepsTheImageUpright)
{
    Bind(20, 20);
    ObjRef<IImage> img = Source(4, 4);
    Rotated(img.Get(), 10, 10, 4, 4, 0.0);
    // The box spans columns 8 .. 11; its top row meets one edge only and
    // stays empty, so rows 9 .. 11 are drawn.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const bool inside = x >= 8 && x <= 11 && y >= 9 && y <= 11;
            // The box's top edge is at 8, so row 9 takes image row 1.
            ASSERT_EQ(Px(x, y), inside ? Tag(x - 8, y - 8) : kBackground) << x << "," << y;
        }
}

TEST_F(ImageBlitTest, TurnedBlitsMapEveryPixelBackIntoTheImage)
{
    Bind(40, 40);
    ObjRef<IImage> img = Source(8, 6);
    const struct Case {
        int32_t cx, cy, w, h;
        double angle;
    } cases[] = {
        {20, 20, 16, 12, kPi / 2}, {20, 20, 16, 12, kPi}, {20, 20, 16, 12, -kPi / 2}, {20, 20, 16, 12, 0.3},
        {20, 20, 8, 6, 2.5},       {20, 20, 30, 10, 4.0},  {2, 3, 16, 12, 1.1},        {38, 37, 16, 12, 5.9},
    };
    for (const Case& c : cases) {
        Paint(kBackground);
        Rotated(img.Get(), c.cx, c.cy, c.w, c.h, c.angle);
        // The reach is half the box's diagonal plus one pixel of slack; nothing beyond it may be
        // drawn.
        const double reach = std::hypot(c.w / 2.0, c.h / 2.0) + 1;
        int drawn = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                const double dx = x - c.cx, dy = c.cy - y;
                if (std::hypot(dx, dy) > reach) {
                    ASSERT_EQ(Px(x, y), kBackground) << c.angle << " outside at " << x << "," << y;
                    continue;
                }
                // Inside the turned box, away from its edges (corners and crossings
                // are truncated), every pixel is drawn.
                const double u = dx * std::cos(-c.angle) - dy * std::sin(-c.angle);
                const double v = dx * std::sin(-c.angle) + dy * std::cos(-c.angle);
                // The last column and row of the image are never reached:
                // spans and rows end before the box's limit.
                const bool deep = std::abs(u) < c.w / 2.0 - 2.5 && std::abs(v) < c.h / 2.0 - 2.5 && x < 39 && y < 39;
                if (Px(x, y) != kBackground) {
                    ++drawn;
                    // Every drawn pixel must match the reference exactly, so the blit's truncation
                    // and scaling must agree with TurnedTag.
                    ASSERT_EQ(Px(x, y), TurnedTag(x, y, c.cx, c.cy, c.w, c.h, c.angle, 8, 6))
                        << c.angle << " at " << x << "," << y;
                } else {
                    // An undrawn pixel is allowed only near the box's edges or in the surface's
                    // last row or column.
                    ASSERT_FALSE(deep) << c.angle << " missing at " << x << "," << y;
                }
            }
        EXPECT_GT(drawn, 0) << c.angle;
    }
}

TEST_F(ImageBlitTest, AQuarterTurnMovesTheTopLeftToTheBottomLeft)
{
    Bind(20, 20);
    ObjRef<IImage> img = Source(8, 8);
    Rotated(img.Get(), 10, 10, 8, 8, kPi / 2);   // counter-clockwise with y up
    // (8, 12) is left of and below the centre; the checks read the column from bits 16 to 23 and
    // the row from bits 8 to 15.
    const uint32_t p = Px(8, 12);
    ASSERT_NE(p, kBackground);
    EXPECT_LT((p >> 16) & 0xFF, 4u) << "a left column";
    EXPECT_LT((p >> 8) & 0xFF, 4u) << "a top row";
    const uint32_t q = Px(12, 8);
    // The opposite point, right of and above the centre, must come from the right half and the
    // lower half of the image.
    EXPECT_GE((q >> 16) & 0xFF, 4u);
    EXPECT_GE((q >> 8) & 0xFF, 4u);
}

TEST_F(ImageBlitTest, TurnedBlitsRefuseEmptySizesAndOddAngles)
{
    Bind(12, 12);
    ObjRef<IImage> img = Source(4, 4);
    // A source wholly past the 4 x 4 image, which must draw nothing.
    const RECT outside{10, 10, 13, 13};
    const struct Case {
        int32_t w, h;
        double angle;
        const RECT* src;
    } cases[] = {
        {0, 4, 0.5, nullptr},       {4, 0, 0.5, nullptr},      {-4, 4, 0.5, nullptr},
        {4, 4, NAN, nullptr},       {4, 4, INFINITY, nullptr}, {6, 6, 0.5, &outside},
    };
    for (const Case& c : cases) {
        Rotated(img.Get(), 6, 6, c.w, c.h, c.angle, c.src);
        // 144 is the 12 x 12 surface; no case may change it.
        EXPECT_EQ(Snapshot(), std::vector<uint32_t>(144, kBackground)) << c.w << " " << c.h << " " << c.angle;
    }
    // Sizes far beyond the image neither overflow nor write outside it.
    Rotated(img.Get(), 6, 6, INT32_MAX, INT32_MAX, 0.7);
    Rotated(img.Get(), INT32_MIN, INT32_MAX, INT32_MAX, 3, 0.7);
    // Of the two huge blits, the first is centred on (6, 6) and must cover it.
    EXPECT_NE(Px(6, 6), kBackground);
}

TEST_F(ImageBlitTest, TurnedSourceRectangleMapsLikeTheWholeImage)
{
    Bind(30, 30);
    ObjRef<IImage> img = Source(6, 6);
    const RECT whole{0, 0, 5, 5};
    Rotated(img.Get(), 15, 15, 12, 12, 0.8);
    const std::vector<uint32_t> plain = Snapshot();
    Paint(kBackground);
    // A source rectangle covering the whole image must give exactly the same pixels as a null
    // source.
    Rotated(img.Get(), 15, 15, 12, 12, 0.8, &whole);
    EXPECT_EQ(Snapshot(), plain);

    // A part of the image: only its pixels appear.
    Paint(kBackground);
    const RECT part{2, 1, 3, 4};
    Rotated(img.Get(), 15, 15, 12, 12, 0.8, &part);
    // Every drawn pixel must come from columns 2 to 3 and rows 1 to 4, the bounds of the part.
    for (uint32_t p : Snapshot()) {
        if (p == kBackground)
            continue;
        EXPECT_GE((p >> 16) & 0xFF, 2u);
        EXPECT_LE((p >> 16) & 0xFF, 3u);
        EXPECT_GE((p >> 8) & 0xFF, 1u);
        EXPECT_LE((p >> 8) & 0xFF, 4u);
    }
}

}  // namespace
