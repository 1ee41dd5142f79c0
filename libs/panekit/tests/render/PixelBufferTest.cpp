// Operations on the renderer's own pixels: colour replacement, saving and
// restoring rectangles (also partly outside the image), and the second
// renderer on a new image of the same device.
#include "BlitFixture.h"

#include <climits>

namespace {

class PixelBufferTest : public BlitFixture {
protected:
    // Pixel (x, y) of the two pictures a save and restore test tells apart.
    static uint32_t Before(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y); }
    static uint32_t After(int32_t x, int32_t y) { return 0x80000000u | uint32_t(x) << 16 | uint32_t(y); }

    void Picture(uint32_t (*pixel)(int32_t, int32_t))
    {
        for (int32_t y = 0; y < int32_t(kH); ++y)
            for (int32_t x = 0; x < int32_t(kW); ++x)
                Px(x, y) = pixel(x, y);
    }

    // Every pixel is Before inside the inclusive rectangle and After outside.
    void ExpectRestored(const RECT& r, const char* name)
    {
        for (int32_t y = 0; y < int32_t(kH); ++y)
            for (int32_t x = 0; x < int32_t(kW); ++x) {
                const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                ASSERT_EQ(Px(x, y), inside ? Before(x, y) : After(x, y)) << name << " at " << x << "," << y;
            }
    }
};

TEST_F(PixelBufferTest, ReplaceColorChangesOnlyExactMatches)
{
    Paint(0xFF112233);
    Px(1, 1) = 0x80112233;   // differs in alpha only
    Px(2, 1) = 0xFF112234;
    m_draw->DrawReplaceColor(ValueOf(0xFF112233), ValueOf(0xFF445566));
    EXPECT_EQ(Px(0, 0), 0xFF445566u);
    EXPECT_EQ(Px(7, 5), 0xFF445566u);
    EXPECT_EQ(Px(1, 1), 0x80112233u);
    EXPECT_EQ(Px(2, 1), 0xFF112234u);
    EXPECT_EQ(m_draw->Msg(MSG_DrawReplaceColor, nullptr), nullptr);
}

TEST_F(PixelBufferTest, SetAllColorKeepsEachAlpha)
{
    Px(0, 0) = 0x00ABCDEF;
    Px(3, 2) = 0x80010203;
    Px(7, 5) = 0xFFFFFFFF;
    m_draw->DrawSetAllColor(ValueOf(0x12345678));
    EXPECT_EQ(Px(0, 0), 0x00345678u);
    EXPECT_EQ(Px(3, 2), 0x80345678u);
    EXPECT_EQ(Px(7, 5), 0xFF345678u);
    EXPECT_EQ(Px(1, 4), 0xFF345678u);
}

TEST_F(PixelBufferTest, SavedRectanglesComeBackLimitedToTheImage)
{
    const struct Case {
        const char* name;
        RECT rect;
        bool margin;
        RECT restored;   // what comes back, limited to the 8 x 6 image
    } cases[] = {
        {"inside", {2, 1, 4, 3}, false, {2, 1, 4, 3}},
        {"one pixel", {5, 4, 5, 4}, false, {5, 4, 5, 4}},
        {"partly left and above", {-3, -2, 1, 2}, false, {0, 0, 1, 2}},
        {"partly right and below", {6, 4, 20, 30}, false, {6, 4, 7, 5}},
        {"everything", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, false, {0, 0, 7, 5}},
        {"with the margin", {3, 2, 3, 2}, true, {1, 0, 5, 4}},
        {"margin past the edges", {0, 0, 7, 5}, true, {0, 0, 7, 5}},
        {"margin at the extremes", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, true, {0, 0, 7, 5}},
    };
    for (const Case& c : cases) {
        Picture(Before);
        m_draw->Msg(c.margin ? MSG_DrawSaveRectMargin : MSG_DrawSaveRect, const_cast<RECT*>(&c.rect));
        Picture(After);
        m_draw->Msg(c.margin ? MSG_DrawRestoreRectMargin : MSG_DrawRestoreRect, const_cast<RECT*>(&c.rect));
        ExpectRestored(c.restored, c.name);
    }
}

TEST_F(PixelBufferTest, RectanglesOutsideTheImageOrInvertedCopyNothing)
{
    Picture(Before);
    m_draw->DrawSaveBits();
    Picture(After);
    const RECT cases[] = {
        {8, 0, 12, 5}, {-5, -5, -1, 3}, {0, 6, 7, 9}, {4, 3, 2, 3}, {4, 3, 4, 1},
    };
    for (const RECT& r : cases)
        m_draw->DrawRestoreRect(r);
    m_draw->Msg(MSG_DrawRestoreRect, nullptr);
    ExpectRestored(RECT{0, 0, -1, -1}, "nothing");
    // A restore after the whole buffer was saved brings back just the rectangle.
    m_draw->DrawRestoreRect(cases[0]);
    const RECT part{3, 2, 5, 4};
    m_draw->DrawRestoreRect(part);
    ExpectRestored(part, "part");
}

TEST_F(PixelBufferTest, RestoreBeforeAnySaveRestoresNothing)
{
    Picture(After);
    const RECT r{0, 0, 7, 5};
    for (uint32_t id : {MSG_DrawRestoreRect, MSG_DrawRestoreRectMargin})
        m_draw->Msg(id, const_cast<RECT*>(&r));
    m_draw->DrawRestoreBits();
    ExpectRestored(RECT{0, 0, -1, -1}, "no saved copy");
    // Saving a rectangle takes the saved copy that the whole-buffer restore uses.
    Picture(Before);
    m_draw->DrawSaveRect(r);
    Picture(After);
    m_draw->DrawRestoreBits();
    ExpectRestored(r, "whole");
}

TEST_F(PixelBufferTest, MakeCopyGivesARendererOnItsOwnImageOfTheDevice)
{
    ObjRef<IDraw> copy(m_draw->DrawMakeCopy());
    ASSERT_TRUE(copy);
    IMGBITS* b = copy->DrawGetBits();
    EXPECT_EQ(b->width, kW);
    EXPECT_EQ(b->height, kH);
    auto* image = static_cast<IBkImage*>(copy->DrawGetImage());
    ASSERT_TRUE(image);
    EXPECT_NE(image, static_cast<IImage*>(m_image.Get()));
    EXPECT_EQ(image->ImgGetBits()->pixels, b->pixels);

    // Drawing into the copy leaves the first image alone.
    Paint(0xFF000000);
    copy->DrawSetFillColor(0xFFFFFFFF);
    copy->DrawFillRect(RECT{0, 0, 7, 5});
    EXPECT_EQ(b->pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(Px(0, 0), 0xFF000000u);

    // The copy owns its image: a resize of the image re-binds it.
    const RECT bigger{0, 0, 11, 9};
    image->ImgResize(&bigger);
    EXPECT_EQ(copy->DrawGetBits()->width, 12u);
    EXPECT_EQ(copy->DrawGetBits()->height, 10u);
}

}  // namespace
