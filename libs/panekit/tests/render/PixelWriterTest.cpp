/*
 * Tests how the renderer of DrawFixture writes single pixels and coverage masks into the image,
 * reading each result back through Px. The blend mode, blending on or off, dashing, recolour and
 * reveal are set on m_draw first, and then a one-pixel fill, a pixel or a mask is drawn. The
 * helpers FillOne, Mix and MixRGB rebuild each expected channel with Div255, so the expectations
 * follow the same rounding as the renderer.
 */
#include "DrawFixture.h"

namespace {

class PixelWriterTest : public DrawFixture {
protected:
    // Fills one pixel at (2, 2) with the fill colour given as a pixel.
    void FillOne(uint32_t sourcePixel)
    {
        m_draw->DrawSetFillColor(ValueOf(sourcePixel));
        m_draw->DrawFillRect(RECT{2, 2, 2, 2});
    }

    // Weights the byte at shift in x by a and the same byte in y by 255 − a, rounds with Div255
    // and returns it at the same shift. For example, a = 0x80, x = 0xFF and y = 0 give
    // Div255(32640) = 128.
    static uint32_t Mix(uint32_t a, uint32_t x, uint32_t y, int shift)
    {
        return Div255(a * ((x >> shift) & 255) + (255 - a) * ((y >> shift) & 255)) << shift;
    }
    static uint32_t MixRGB(uint32_t a, uint32_t x, uint32_t y) { return Mix(a, x, y, 0) | Mix(a, x, y, 8) | Mix(a, x, y, 16); }
};

// 65025 is 255·255 and 32640 is 128·255, so both divide exactly.
TEST_F(PixelWriterTest, Div255RoundsToTheNearest)
{
    EXPECT_EQ(Div255(0), 0u);
    EXPECT_EQ(Div255(65025), 255u);
    EXPECT_EQ(Div255(32640), 128u);
}

TEST_F(PixelWriterTest, OpaqueSourceReplacesThePixelInModesZeroToFour)
{
    // Even with a destination alpha of 0x80, an opaque source ends fully replacing the pixel in
    // each of these modes.
    for (uint32_t mode = 0; mode <= 4; ++mode) {
        Px(2, 2) = 0x80102030;
        m_draw->DrawSetBlendMode(mode);
        FillOne(0xFF405060);
        EXPECT_EQ(Px(2, 2), 0xFF405060u) << mode;
    }
}

TEST_F(PixelWriterTest, TranslucentSourceBlendsColourAndSetsAlphaByMode)
{
    const uint32_t dest = 0x400000FF;
    const uint32_t src = 0x80FF0000;
    // Source alpha 0x80 gives red 0xFF·128/255 = 0x80 and blue Div255(127·0xFF) = 0x7F, so the
    // colour is 0x0080007F in every mode.
    const uint32_t colour = MixRGB(0x80, src, dest);
    // Only the alpha depends on the mode. Mode 0 makes it opaque, and mode 1 adds the source alpha
    // to destination 0x40 over the rest (0x40 + Div255(191·128)). Mode 2 takes the source alpha
    // 0x80, and modes 3 and 9 keep the destination's 0x40.
    const struct { uint32_t mode; uint32_t alpha; } cases[] = {
        {0, 255}, {1, 0x40 + Div255((255 - 0x40) * 0x80)}, {2, 0x80}, {3, 0x40}, {9, 0x40},
    };
    for (const auto& c : cases) {
        Px(2, 2) = dest;
        m_draw->DrawSetBlendMode(c.mode);
        FillOne(src);
        EXPECT_EQ(Px(2, 2), (c.alpha << 24) | colour) << c.mode;
    }
    EXPECT_EQ(colour, 0x0080007Fu);
}

TEST_F(PixelWriterTest, AlphaMultiplyScalesAlphaAndColour)
{
    m_draw->DrawSetBlendMode(4);
    Px(2, 2) = 0x80402010;
    FillOne(0x80FFFFFF);
    // The new alpha is Div255(128·128) = 64. Each colour channel of the destination is scaled by
    // 64/0x80, so red 0x40 becomes 32.
    const uint32_t a = Div255(0x80 * 0x80);
    EXPECT_EQ(Px(2, 2), (a << 24) | ((a * 0x40 / 0x80) << 16) | ((a * 0x20 / 0x80) << 8) | (a * 0x10 / 0x80));

    // A destination with zero alpha ends as zero in every byte.
    Px(2, 2) = 0x00FFFFFF;
    FillOne(0x80123456);
    EXPECT_EQ(Px(2, 2), 0u);
}

TEST_F(PixelWriterTest, RestoreFromSavedMovesTowardsTheSavedPixel)
{
    // Mode 5 needs a copy saved with DrawSaveBits. Without one, the pixel stays as it was.
    m_draw->DrawSetBlendMode(5);
    Px(2, 2) = 0xFF102030;
    FillOne(0x40000000);
    EXPECT_EQ(Px(2, 2), 0xFF102030u) << "no saved copy: nothing is written";

    const uint32_t saved = 0x80A0B0C0;
    Px(2, 2) = saved;
    m_draw->DrawSaveBits();
    const uint32_t live = 0xFF102030;
    Px(2, 2) = live;
    FillOne(0x40000000);
    // The alpha combines the saved alpha 0x80 with the source alpha 0x40: 128 + Div255(127·64) =
    // 160. The colour moves from the live pixel towards the saved one by 0x40.
    const uint32_t alpha = 0x80 + Div255((255 - 0x80) * 0x40);
    EXPECT_EQ(Px(2, 2), (alpha << 24) | MixRGB(0x40, live, saved));
}

TEST_F(PixelWriterTest, CopyModeStoresTranslucentSourcesAsTheyAre)
{
    // With blending off, the source pixel is stored as it is, its low alpha included.
    m_draw->DrawSetBlending(false);
    Px(2, 2) = 0xFFFFFFFF;
    FillOne(0x20304050);
    EXPECT_EQ(Px(2, 2), 0x20304050u);
}

TEST_F(PixelWriterTest, DottedLinesWriteOnePixelInSix)
{
    FillAll(0xFFFFFFFF);
    m_draw->DrawSetLineColor(0xFF000000);
    m_draw->DrawSetDashed(true);
    // In dashed mode only every sixth call writes, so k = 5 and k = 11 take the line colour.
    for (int32_t k = 0; k < 12; ++k)
        m_draw->DrawPixel(k % int32_t(kW), k / int32_t(kW));
    for (int32_t k = 0; k < 12; ++k) {
        const bool written = k == 5 || k == 11;
        EXPECT_EQ(Px(k % int32_t(kW), k / int32_t(kW)), written ? 0xFF000000u : 0xFFFFFFFFu) << k;
    }
}

TEST_F(PixelWriterTest, ClippedPointIsNotCountedByTheDots)
{
    FillAll(0xFFFFFFFF);
    RECT out{0, 0, 0, 0};
    // Excluding the one-pixel rectangle at (0, 0) clips that point. The later writes show it was
    // not counted: the sixth written pixel is (6, 1), not (5, 1).
    m_draw->DrawClipExcludeRect(out);
    m_draw->DrawSetLineColor(0xFF000000);
    m_draw->Msg(MSG_DrawSetDashed, MsgParm(3));
    m_draw->DrawPixel(0, 0);
    for (int32_t x = 1; x <= 6; ++x)
        m_draw->DrawPixel(x, 1);
    EXPECT_EQ(Px(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Px(5, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Px(6, 1), 0xFF000000u);
}

TEST_F(PixelWriterTest, RecolourMapsBlackToFirstAndWhiteToSecondColour)
{
    const uint32_t c1 = 0xFF102030;
    const uint32_t c2 = 0xFFA0B0C0;
    // The recolour results follow the source's grey level. Black gives c1, white gives c2, and
    // 0x80 grey mixes c2 into c1 at weight 0x80, made opaque.
    m_draw->DrawSetImageColors(ValueOf(c1), ValueOf(c2));
    m_draw->DrawSetRecolor(true);
    FillOne(0xFF000000);
    EXPECT_EQ(Px(2, 2), c1);
    FillOne(0xFFFFFFFF);
    EXPECT_EQ(Px(2, 2), c2);
    FillOne(0xFF808080);
    EXPECT_EQ(Px(2, 2), 0xFF000000u | MixRGB(0x80, c2, c1));
    // A plain colour cannot be fully transparent; a mask byte of 0 can.
    Px(2, 2) = 0x12345678;
    const uint8_t none = 0;
    m_draw->DrawMask(MSGS_DrawMask{2, 2, 1, 1, 1, &none});
    EXPECT_EQ(Px(2, 2), 0x12345678u) << "a transparent source writes nothing";
}

TEST_F(PixelWriterTest, RecolourWithoutSecondColourLightensTowardsWhite)
{
    // With no second colour, white writes nothing. Black lightens the destination towards white by
    // 0x40, and the alpha combines 0x80 with 0x40.
    const uint32_t c1 = 0xFF000040;   // k = 0x40
    m_draw->DrawSetImageColors(ValueOf(c1), 0);
    m_draw->DrawSetRecolor(true);
    const uint32_t dest = 0x80204060;
    Px(2, 2) = dest;
    FillOne(0xFFFFFFFF);
    EXPECT_EQ(Px(2, 2), dest) << "opaque white writes nothing";
    FillOne(0xFF000000);
    EXPECT_EQ(Px(2, 2), ((0x80 + Div255((255 - 0x80) * 0x40)) << 24) | MixRGB(0x40, 0xFFFFFFFF, dest));
}

TEST_F(PixelWriterTest, RecolourWithPartialSourceBlendsTowardsFirstColour)
{
    const uint32_t c1 = 0xC0102030;
    m_draw->DrawSetImageColors(ValueOf(c1), 0);
    m_draw->DrawSetRecolor(true);
    const uint32_t dest = 0x40506070;
    Px(2, 2) = dest;
    FillOne(0x60000000);
    // With source alpha 0x60, c1 is mixed into the destination at weight 0x60. The alpha combines
    // the destination's 0x40 with c1's alpha 0xC0.
    EXPECT_EQ(Px(2, 2), ((0x40 + Div255((255 - 0x40) * 0xC0)) << 24) | MixRGB(0x60, c1, dest));
    Px(2, 2) = 0x40506000;
    FillOne(0x60000000);
    EXPECT_EQ(Px(2, 2), 0x40506030u) << "a blue byte of 0 takes the first colour's blue only";
}

TEST_F(PixelWriterTest, RevealBringsTheSavedDrawingBackThroughShapes)
{
    FillAll(0xFF0000FF);
    m_draw->DrawSaveBits();
    FillAll(0xFF00FF00);
    // Turning reveal on returns 1 and puts the saved blue picture into the image. A pixel drawn
    // afterwards shows the green painted before, not the black line colour.
    EXPECT_EQ(MsgI32(m_draw->Msg(MSG_DrawSetRevealSaved, MsgParm(1))), 1);
    EXPECT_EQ(Px(2, 2), 0xFF0000FFu) << "the image shows the saved picture";
    m_draw->DrawSetLineColor(0xFF000000);
    m_draw->DrawPixel(2, 2);
    EXPECT_EQ(Px(2, 2), 0xFF00FF00u);
    EXPECT_EQ(Px(3, 2), 0xFF0000FFu);
}

TEST_F(PixelWriterTest, MaskBlendsTheTextColourByCoverage)
{
    FillAll(0xFFFFFFFF);
    m_draw->DrawSetTextColor(ValueOf(0x80000000));   // its own alpha is not used
    m_draw->DrawSetBlendMode(3);
    const uint8_t cov[] = {255, 128, 9, 0, 64, 9};
    // Mask rows are three bytes apart and two pixels wide, so the 9s are never read. The pixels at
    // (1,1), (2,1), (1,2) and (2,2) take the coverages 255, 128, 0 and 64 of the black text
    // colour.
    m_draw->DrawMask(MSGS_DrawMask{1, 1, 2, 2, 3, cov});
    EXPECT_EQ(Px(1, 1), 0xFF000000u);
    EXPECT_EQ(Px(2, 1), 0xFF000000u | MixRGB(128, 0, 0xFFFFFFFF));
    EXPECT_EQ(Px(1, 2), 0xFFFFFFFFu);
    EXPECT_EQ(Px(2, 2), 0xFF000000u | MixRGB(64, 0, 0xFFFFFFFF));
    EXPECT_EQ(Px(3, 1), 0xFFFFFFFFu);
    // Drawing the mask leaves the blend mode that was set at 3.
    EXPECT_EQ(m_draw->DrawGetBlendMode(), 3u);
}

TEST_F(PixelWriterTest, MaskOutsideTheImageDrawsNothingAndKeepsTheMode)
{
    FillAll(0xFFFFFFFF);
    m_draw->DrawSetBlendMode(2);
    const uint8_t cov[] = {255, 255, 255, 255};
    // Each mask lies wholly left of, above or right of the image, or has zero width or negative
    // height, so none of them writes.
    const MSGS_DrawMask cases[] = {
        {-3, 0, 2, 2, 2, cov}, {0, -3, 2, 2, 2, cov}, {9, 0, 2, 2, 2, cov}, {0, 0, 0, 2, 2, cov}, {0, 0, 2, -1, 2, cov},
    };
    for (const auto& m : cases)
        m_draw->DrawMask(m);
    for (int32_t y = 0; y < int32_t(kH); ++y)
        for (int32_t x = 0; x < int32_t(kW); ++x)
            EXPECT_EQ(Px(x, y), 0xFFFFFFFFu);
    EXPECT_EQ(m_draw->DrawGetBlendMode(), 2u);
}

TEST_F(PixelWriterTest, MaskReachingPastTheEdgeIsClipped)
{
    FillAll(0xFFFFFFFF);
    const uint8_t cov[] = {255, 255, 255, 255};
    // Only the mask's first byte falls on the image, at its bottom-right pixel.
    m_draw->DrawMask(MSGS_DrawMask{int32_t(kW) - 1, int32_t(kH) - 1, 2, 2, 2, cov});
    EXPECT_EQ(Px(int32_t(kW) - 1, int32_t(kH) - 1), 0xFF000000u);

    // Reaching past the top-left corner: the mask's second row and column
    // land on row and column 0.
    FillAll(0xFFFFFFFF);
    const uint8_t grid[] = {255, 255, 255, 9,  //
                            255, 0, 128, 9,    //
                            255, 64, 255, 9};
    // With the origin at (−1, −1), grid byte (1,1) = 0 lands on (0,0), 128 lands on (1,0), 64 on
    // (0,1) and 255 on (1,1). The mask is three wide, so column 2 of the image stays white.
    m_draw->DrawMask(MSGS_DrawMask{-1, -1, 3, 3, 4, grid});
    EXPECT_EQ(Px(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Px(1, 0), 0xFF000000u | MixRGB(128, 0, 0xFFFFFFFF));
    EXPECT_EQ(Px(0, 1), 0xFF000000u | MixRGB(64, 0, 0xFFFFFFFF));
    EXPECT_EQ(Px(1, 1), 0xFF000000u);
    EXPECT_EQ(Px(2, 0), 0xFFFFFFFFu);
}

}  // namespace
