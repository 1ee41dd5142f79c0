// A vector font drawn by the drawing engine into a real renderer: the glyph's
// stroke lands on the pixels it should and nowhere else.
#include <gtest/gtest.h>

#include <panekit.h>
#include <panekit/session/ISessionMgr.h>

#include <algorithm>

#include "FontsDrawFixture.h"

namespace {

class FontRenderTest : public FontsDrawFixture {
protected:
    void AddFiles() override
    {
        FntBuilder f;
        f.spacing = 0;
        // A bar along the base line, 24 units long.
        f.Glyph('_', 24, {FntBuilder::Point(0, 15, false), FntBuilder::Point(24, 15, true)});
        AddFile("bar.fnt", f.Build());
    }
};

TEST_F(FontRenderTest, BarGlyphPaintsItsRowOfPixels)
{
    constexpr uint32_t kSize = 64;
    constexpr uint32_t kRed = 0xFFFF0000;
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    ObjRef<IImage> image(MakeImage(kSize, kSize));
    ASSERT_TRUE(image);
    IMGBITS* bits = image->ImgGetBits();
    std::fill(bits->pixels, bits->end, kWhite);
    ObjRef<IDraw> draw(MakeDraw(image.Get()));
    ObjRef<IGeoProc> engine(MakeGDraw(nullptr));
    ASSERT_TRUE(draw && engine);
    int32_t rect[4] = {0, 0, int32_t(kSize) - 1, int32_t(kSize) - 1};
    engine->GPSetDevice(draw.Get(), rect, 96, 96);
    // One world unit per pixel, the world's origin at the device's centre.
    GVIEW view{};
    view.width = kSize;
    view.height = kSize;
    view.fwdVector[2] = -1;
    view.upVector[1] = 1;
    engine->GPSetView(&view);
    engine->GPSetLineColor(kRed);

    ObjRef<IGFont> font = Load(u"bar.fnt");
    GTEXTGEOM g = Geom(48.0, 0.0, 0, {-12, 0, 0});
    MSGS_GPText2 m{font.Get(), &g, u"_", 0};
    engine->Msg(MSG_GPText2, &m);

    int32_t dev[2] = {};
    engine->GPWorldToDev2(GPOINT2D{0, 0}, dev);
    auto pixel = [&](int32_t x, int32_t y) { return bits->pixels[uint32_t(y) * bits->width + uint32_t(x)]; };
    // The bar's row: the pixel row of the base line (the renderer may put a
    // line lying on a pixel boundary on the row above it).
    const int32_t row = pixel(dev[0], dev[1]) != kWhite ? dev[1] : dev[1] - 1;
    const uint32_t ink = pixel(dev[0], row);
    EXPECT_NE(ink, kWhite);
    EXPECT_EQ(pixel(dev[0] - 10, row), ink);
    EXPECT_EQ(pixel(dev[0] + 10, row), ink);
    // Beyond its ends and away from its row nothing is painted.
    EXPECT_EQ(pixel(dev[0] - 14, row), kWhite);
    EXPECT_EQ(pixel(dev[0] + 14, row), kWhite);
    EXPECT_EQ(pixel(dev[0], row - 5), kWhite);
    EXPECT_EQ(pixel(dev[0], row + 5), kWhite);
}

}  // namespace
