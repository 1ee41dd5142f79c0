// The framework script's texts and pictures that the style manager and the
// dialogs rely on, read through the embedded pack.

#include <gtest/gtest.h>

#include <string>

#include "../PackRscFixture.h"

// Each text is compared whole, so a trailing blank, as after "Version: " or "Rename ", must
// survive the read from the pack.
class StyleResources : public PackRscFixture {};

TEST_F(StyleResources, TextsKeepTheirWordingToTheLastBlank)
{
    const struct Case {
        uint32_t id;
        const char16_t* want;
    } cases[] = {
        {403, u"Version: "},     {416, u"Open"},           {419, u"Rename "},
        {420, u"Open File"},     {424, u"Switch to File (Open new file and close old file)"},
        {428, u"About Korvane"}, {430, u"0-All Files"},    {431, u"0+All Drawings"},
        {450, u"Document Properties: %1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(RscText(c.id)), c.want) << c.id;
    // These ids are checked only for being present and non-empty, not for their wording.
    for (uint32_t id : {426u, 460u, 461u, 462u, 485u})
        EXPECT_FALSE(std::u16string(RscText(id)).empty()) << id;
}

TEST_F(StyleResources, EveryPictureLoadsAndTheStyleHandsOutItsOwn)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    // Each picture must resolve through the resource manager to an image whose bits report a
    // nonzero width and a nonzero height.
    for (uint32_t id : {2u, 8u, 9u, 10u, 11u, 12u, 13u, 19u, 22u, 23u, 24u, 25u, 26u, 27u, 28u, 29u, 31u, 33u, 34u,
                        39u, 40u, 42u, 44u, 67u, 78u, 79u, 91u, 92u, 1502u, 1503u, 1504u, 1505u}) {
        auto* img = static_cast<IImage*>(rsc->RscPtr(id));
        ASSERT_NE(img, nullptr) << id;
        const IMGBITS* b = img->ImgGetBits();
        EXPECT_GT(b->width, 0u) << id;
        EXPECT_GT(b->height, 0u) << id;
    }
    // The style manager is made only after every picture is known to load, and is then reached
    // through its slot hUIStyleMgr.
    ASSERT_NE(MakeUIStyleMgr(), nullptr);
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    const struct Case {
        const char16_t* set;
        uint32_t code;
        uint32_t id;   // 0: no image
    } cases[] = {
        {u"Default", 0, 79},    {u"Default", 1, 78},    {u"Default", 2, 79}, {u"Default", 3, 91},
        {u"Default", 4, 92},    {u"Default", 5, 13},    {u"Default", 6, 34}, {u"Light Blue", 6, 67},
        {u"Default", 7, 0},
    };
    for (const Case& c : cases) {
        style->UIStyleSelect(c.set);
        // The image a set hands out must be the very pointer RscPtr returns for that id, so
        // pointers are compared rather than pixels; an id of 0 expects null, as code 7 does under
        // Default.
        EXPECT_EQ(style->UIStyleGetImage(c.code), c.id ? rsc->RscPtr(c.id) : nullptr) << c.code;
    }
    style->Release();
}
