// Rectangle fills write whole stretches of a row at once; they must write
// exactly what the pixel writer writes pixel by pixel, under every clip and
// every mode.
#include "DrawFixture.h"

#include <functional>
#include <random>
#include <vector>

namespace {

// Two images of one size, each with its own renderer; one takes a rectangle fill, the other the
// same pixels one at a time, and the tests compare the two arrays word for word.
class SpanWriterTest : public DrawFixture {
protected:
    // 23 columns by 7 rows: 161 pixels, the count that Scatter and ExpectSame walk by index.
    static constexpr uint32_t kSpanW = 23;
    static constexpr uint32_t kSpanH = 7;

    void SetUp() override
    {
        DrawFixture::SetUp();
        // Both images are the same size, so index i names the same pixel in each; a failed image
        // stops SetUp, and the test body does not run.
        for (auto* img : {&m_a, &m_b}) {
            img->Reset(MakeImage(kSpanW, kSpanH));
            ASSERT_TRUE(*img);
        }
        // Each renderer draws into its own image, made just above.
        m_drawA.Reset(MakeDraw(m_a.Get()));
        m_drawB.Reset(MakeDraw(m_b.Get()));
    }
    void TearDown() override
    {
        // Renderers are let go before the images they draw into, the reverse of SetUp.
        m_drawA.Reset();
        m_drawB.Reset();
        m_a.Reset();
        m_b.Reset();
        DrawFixture::TearDown();
    }

    // The same pseudo-random pixels, with every alpha, in both images.
    void Scatter(uint32_t seed)
    {
        // Each draw of the generator goes into both arrays at once, and all 32 bits are random, so
        // the top byte gives every alpha.
        std::mt19937 gen(seed);
        IMGBITS* a = m_a->ImgGetBits();
        IMGBITS* b = m_b->ImgGetBits();
        for (uint32_t i = 0; i < kSpanW * kSpanH; ++i)
            a->pixels[i] = b->pixels[i] = uint32_t(gen());
    }

    // Renderer A fills the rectangle; renderer B draws its pixels one by one
    // in the same order with the same colour.
    void FillBothWays(uint32_t colour, const RECT& r)
    {
        // Both renderers get the same colour value, set through the fill colour for A and the line
        // colour for B's DrawPixel.
        m_drawA->DrawSetFillColor(colour);
        m_drawA->DrawFillRect(r);
        m_drawB->DrawSetLineColor(colour);
        for (int32_t y = r.top; y <= r.bottom; ++y)
            for (int32_t x = r.left; x <= r.right; ++x)
                m_drawB->DrawPixel(x, y);
    }

    void Both(const std::function<void(IDraw*)>& f)
    {
        // A always gets the change before B, so both reach the same state by the same calls.
        f(m_drawA.Get());
        f(m_drawB.Get());
    }

    void ExpectSame(const char* what)
    {
        IMGBITS* a = m_a->ImgGetBits();
        IMGBITS* b = m_b->ImgGetBits();
        // Stops at the first differing word and names its index.
        for (uint32_t i = 0; i < kSpanW * kSpanH; ++i)
            ASSERT_EQ(a->pixels[i], b->pixels[i]) << what << ": word " << i;
    }

    ObjRef<IImage> m_a, m_b;
    ObjRef<IDraw> m_drawA, m_drawB;
};

// Clip set-ups: rectangles and polygons, included and excluded, nested.
const tagPOINT kDiamond[] = {{11, -2}, {24, 3}, {11, 9}, {-2, 3}, {11, -2}};
// An outer ring over columns 1 to 20, rows 0 to 6, and an inner one over 6 to 15, 2 to 4; each is
// closed in 5 points, as kRingCounts splits them.
const tagPOINT kRings[] = {{1, 0}, {20, 0}, {20, 6}, {1, 6}, {1, 0}, {6, 2}, {15, 2}, {15, 4}, {6, 4}, {6, 2}};
const uint32_t kRingCounts[] = {5, 5};

void ClipRect(IDraw* d, uint32_t id, RECT r) { d->Msg(id, &r); }
void ClipPoly(IDraw* d, uint32_t id)
{
    MSGS_DrawClipPolygon m{kDiamond, 5};
    d->Msg(id, &m);
}
void ClipRings(IDraw* d, uint32_t id)
{
    MSGS_DrawClipPolyPolygon m{kRings, kRingCounts, 2};
    d->Msg(id, &m);
}

// Each case names a clip set-up and applies it to one renderer; the tests apply it to both through
// Both.
const struct ClipCase {
    const char* name;
    std::function<void(IDraw*)> apply;
} kClips[] = {
    {"none", [](IDraw*) {}},
    {"include rect", [](IDraw* d) { ClipRect(d, MSG_DrawClipRect, {3, 1, 17, 5}); }},
    {"exclude rects",
     [](IDraw* d) {
         ClipRect(d, MSG_DrawClipExcludeRect, {2, 0, 4, 9});
         ClipRect(d, MSG_DrawClipExcludeRect, {4, 2, 9, 3});
         ClipRect(d, MSG_DrawClipExcludeRect, {15, -5, 40, 1});
     }},
    {"empty include", [](IDraw* d) { ClipRect(d, MSG_DrawClipRect, {5, 5, 4, 4}); }},
    {"include polygon", [](IDraw* d) { ClipPoly(d, MSG_DrawClipPolygon); }},
    {"exclude polygon", [](IDraw* d) { ClipPoly(d, MSG_DrawClipExcludePolygon); }},
    {"include rings", [](IDraw* d) { ClipRings(d, MSG_DrawClipPolyPolygon); }},
    {"exclude rings in a rect",
     [](IDraw* d) {
         // Includes a rectangle, pushes the clip, then excludes the rings and the one-column
         // rectangle at x 9 on top of it.
         ClipRect(d, MSG_DrawClipRect, {0, 1, 18, 6});
         d->DrawClipPush();
         ClipRings(d, MSG_DrawClipExcludePolyPolygon);
         ClipRect(d, MSG_DrawClipExcludeRect, {9, 0, 9, 9});
     }},
};

TEST_F(SpanWriterTest, FillsKeepToTheClipPointByPoint)
{
    for (const ClipCase& c : kClips) {
        // Each case starts from a clip over the whole image and blend mode 0, so no clip from an
        // earlier case carries over.
        Both([&](IDraw* d) { d->DrawClipReset(int32_t(kSpanW), int32_t(kSpanH)); });
        Both([&](IDraw* d) { d->DrawSetBlendMode(0); });
        Both([&](IDraw* d) { c.apply(d); });
        Scatter(7);
        // The rectangle reaches past every side of the 23 by 7 image, so the fill must also stop
        // at the image.
        FillBothWays(0xFF0000FF, RECT{-3, -2, 30, 12});
        ExpectSame(c.name);
        // Every pixel that changed may be drawn, and every one that may be
        // drawn changed (the scattered pixels are never opaque red).
        IMGBITS* a = m_a->ImgGetBits();
        for (int32_t y = 0; y < int32_t(kSpanH); ++y)
            for (int32_t x = 0; x < int32_t(kSpanW); ++x) {
                const bool may = m_drawA->DrawClipTestPoint(x, y);
                // Row y sits at stored row kSpanH-1-y, so y 0 reads from index 6 * 23 + x = 138 +
                // x; the colour given as 0xFF0000FF is read back as 0xFFFF0000.
                const bool drawn = a->pixels[(kSpanH - 1 - uint32_t(y)) * kSpanW + uint32_t(x)] == 0xFFFF0000u;
                EXPECT_EQ(may, drawn) << c.name << " at " << x << "," << y;
            }
    }
}

TEST_F(SpanWriterTest, TranslucentFillsFollowTheBlendFormulas)
{
    // No alpha of 0 or 255, so every channel mixes both colours.
    const uint32_t alphas[] = {0x01, 0x40, 0x80, 0xC3, 0xFE};
    for (uint32_t mode : {0u, 1u, 2u, 3u, 7u})
        for (uint32_t a : alphas) {
            Scatter(mode * 256 + a);
            IMGBITS* bits = m_a->ImgGetBits();
            const std::vector<uint32_t> before(bits->pixels, bits->end);
            // Built in the stored pixel layout and passed through ValueOf before it is set, so the
            // formulas below read channels straight from src.
            const uint32_t src = (a << 24) | 0x3399CCu;   // pixel form
            m_drawA->DrawSetBlendMode(mode);
            m_drawA->DrawSetFillColor(ValueOf(src));
            m_drawA->DrawFillRect(RECT{0, 0, int32_t(kSpanW) - 1, int32_t(kSpanH) - 1});
            for (size_t i = 0; i < before.size(); ++i) {
                const uint32_t d = before[i];
                const uint32_t dA = d >> 24;
                uint32_t colour = 0;
                for (int shift : {0, 8, 16})
                    colour |= Div255(((d >> shift) & 255) * (255 - a) + ((src >> shift) & 255) * a) << shift;
                // Mode 0 makes the pixel opaque, mode 1 adds a's share of the room left, mode 2
                // takes a, and modes 3 and 7 keep the old alpha; mode 1 with dA 0 and a 64 gives
                // Div255(255 * 64) = 64.
                const uint32_t alpha = mode == 0 ? 255 : mode == 1 ? dA + Div255((255 - dA) * a) : mode == 2 ? a : dA;
                ASSERT_EQ(bits->pixels[i], (alpha << 24) | colour) << "mode " << mode << " alpha " << a << " word " << i;
            }
        }
}

TEST_F(SpanWriterTest, EveryWriterStateMatchesPixelByPixel)
{
    const struct {
        const char* name;
        uint32_t colour;
        std::function<void(IDraw*)> state;
    } cases[] = {
        {"opaque, mode 1", 0xFF123456, [](IDraw* d) { d->DrawSetBlendMode(1); }},
        {"alpha multiply", 0x80123456, [](IDraw* d) { d->DrawSetBlendMode(4); }},
        {"restore without saved copy", 0x80123456, [](IDraw* d) { d->DrawSetBlendMode(5); }},
        {"restore from saved", 0x60123456,
         [](IDraw* d) {
             d->DrawSaveBits();
             d->DrawSetFillColor(0xFF00FF00);
             d->DrawFillRect(RECT{0, 0, 9, 3});
             d->DrawSetBlendMode(5);
         }},
        {"copy mode", 0x20123456, [](IDraw* d) { d->DrawSetBlending(false); }},
        {"recolour", 0x90808080,
         [](IDraw* d) {
             d->DrawSetImageColors(0xFF102030, 0xC0A0B0C0);
             d->DrawSetRecolor(true);
         }},
        {"recolour, opaque, no second colour", 0xFF404040,
         [](IDraw* d) {
             d->DrawSetImageColors(0xFF000030, 0);
             d->DrawSetRecolor(true);
         }},
        {"reveal", 0xFF000000,
         [](IDraw* d) {
             d->DrawSaveBits();
             d->DrawSetFillColor(0x80FF00FF);
             d->DrawFillRect(RECT{0, 0, 30, 30});
             d->DrawSetRevealSaved(true);
             d->DrawSetBlendMode(2);
         }},
        {"reveal with alpha multiply", 0xFF000000,
         [](IDraw* d) {
             d->DrawSaveBits();
             d->DrawSetRevealSaved(true);
             d->DrawSetBlendMode(4);
         }},
        {"dotted, clipped", 0xFF000000,
         [](IDraw* d) {
             RECT out{5, 0, 8, 3};
             d->DrawClipExcludeRect(out);
             d->DrawSetDashed(true);
         }},
    };
    for (const auto& c : cases) {
        // Resets every writer setting between cases, so a case sees only its own state.
        Both([](IDraw* d) {
            d->DrawSetBlendMode(0);
            d->DrawSetRecolor(false);
            d->DrawSetRevealSaved(false);
            d->DrawSetDashed(false);
            d->DrawSetBlending(true);
            d->Msg(MSG_ImgResize, nullptr);   // drops the saved copy and the clip
        });
        Scatter(99);
        Both(c.state);
        // Columns 1 to 21, rows 0 to 5: inside the 23 by 7 image, leaving the edge columns and one
        // row unwritten.
        FillBothWays(c.colour, RECT{1, 0, 21, 5});
        ExpectSame(c.name);
    }
}

}  // namespace
