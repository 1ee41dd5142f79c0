/*
 * Checks how the renderer handles its own messages and those meant for its image: colour setters,
 * erasing, dashing, clipping, the saved copy and pixel access. RecordingImage sits between a
 * renderer and a real image. It logs each message id, notes the first pixel at every present, and
 * keeps the owner pointer itself instead of passing it on. DrawTest keeps the fixture's 8 x 6
 * renderer and adds a second one over a 4 x 3 recording image. Tests that need to see which
 * messages reach the image use that second pair; the others read the fixture's pixels.
 */
#include "DrawFixture.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// An image that hands every message to a real image, records the ids it
// received and can switch to another real image as a resize would.
class RecordingImage : public IImage {
public:
    explicit RecordingImage(IImage* inner) : m_inner(inner) {}

    // The id is logged before anything else, so even messages the inner image ignores appear in
    // ids.
    void* Msg(uint32_t id, void* parm) override
    {
        ids.push_back(id);
        // The first pixel is read before the present is passed on, so presented holds what each
        // present was asked to show; the swap test tells the saved picture from the live one by
        // it.
        if (id == MSG_ImgPresent) {
            IMGBITS* b = m_inner->ImgGetBits();
            presented.push_back(b->pixels[0]);
        }
        // The owner is kept here and never passed on; the answer is the previous owner, null on
        // the first call.
        if (id == MSG_ImgSetOwner)
            return std::exchange(owner, static_cast<IMObject*>(parm));
        return m_inner->Msg(id, parm);
    }

    // Stands in for a resize: later messages go to other, and the owner, if one was set, hears
    // MSG_ImgResize so the renderer rebinds to the new size.
    void SwitchTo(IImage* other)
    {
        m_inner.Reset(other);
        if (owner)
            owner->Msg(MSG_ImgResize, nullptr);
    }

    // A linear search over the whole log, so it answers whether the id arrived at any time since
    // ids was last cleared.
    bool Received(uint32_t id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

    std::vector<uint32_t> ids;
    std::vector<uint32_t> presented;
    IMObject* owner = nullptr;

private:
    ObjRef<IImage> m_inner;
};

class DrawTest : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        m_rec.Reset(new RecordingImage(MakeImage(4, 3)));
        m_recDraw.Reset(MakeDraw(m_rec.Get()));
        ASSERT_TRUE(m_recDraw);
        // Registers the second renderer as the image's owner directly, so SwitchTo can reach it.
        m_rec->Msg(MSG_ImgSetOwner, m_recDraw.Get());
        // Drops the ids logged while the renderer was made and registered, so each test sees only
        // its own traffic.
        m_rec->ids.clear();
    }
    void TearDown() override
    {
        // The renderer goes before the image it draws on.
        m_recDraw.Reset();
        m_rec.Reset();
        DrawFixture::TearDown();
    }

    ObjRef<RecordingImage> m_rec;
    ObjRef<IDraw> m_recDraw;
};

TEST_F(DrawTest, UnknownIdsReachTheImageAndAnswerZero)
{
    // An image message is passed on to the image, but the renderer itself answers null.
    EXPECT_EQ(m_recDraw->Msg(MSG_ImgIsImage, nullptr), nullptr);
    EXPECT_TRUE(m_rec->Received(MSG_ImgIsImage));
    EXPECT_EQ(m_recDraw->Msg(0x1234, nullptr), nullptr);
    EXPECT_TRUE(m_rec->Received(0x1234));

    m_rec->ids.clear();
    // A renderer message that does nothing is not passed on: the log stays empty.
    EXPECT_EQ(m_recDraw->Msg(MSG_DrawNoOp, MsgParm(7)), nullptr);
    EXPECT_TRUE(m_rec->ids.empty());
}

TEST_F(DrawTest, ImageClearSentToTheRendererClearsTheImage)
{
    FillAll(0xFF123456);
    EXPECT_EQ(m_draw->Msg(MSG_ImgClear, nullptr), nullptr);
    EXPECT_NE(Px(0, 0), 0xFF123456u);
}

// The setters hand back the previous value untouched, palette reference or plain colour, and the
// getters answer what was set, not a resolved colour.
TEST_F(DrawTest, SettingAColourAnswersThePreviousValueAsGiven)
{
    const uint32_t ref = 0x000105;   // a palette reference
    m_draw->DrawSetLineColor(ref);
    EXPECT_EQ(m_draw->DrawSetLineColor(0xFF0000FF), ref);
    EXPECT_EQ(m_draw->DrawGetLineColor(), 0xFF0000FFu);
    m_draw->DrawSetFillColor(0x11223344);
    EXPECT_EQ(m_draw->DrawSetFillColor(ref), 0x11223344u);
    EXPECT_EQ(m_draw->DrawGetFillColor(), ref);
    m_draw->DrawSetTextColor(ref);
    EXPECT_EQ(m_draw->DrawGetTextColor(), ref);
}

TEST_F(DrawTest, PlainColourBecomesAPixelWithRedAndBlueExchanged)
{
    m_draw->DrawSetLineColor(0xFF3322AA);   // red 0xAA, green 0x22, blue 0x33
    m_draw->DrawPixel(1, 2);
    // DrawGetPixel answers the stored pixel form, not the colour value.
    EXPECT_EQ(Px(1, 2), 0xFFAA2233u);
    EXPECT_EQ(m_draw->DrawGetPixel(1, 2), 0xFFAA2233u);
}

TEST_F(DrawTest, ColourReferenceIsResolvedThroughThePalette)
{
    auto* pal = GPObj<IPaletteMgr>(hPaletteMgr);
    const uint32_t ref = 0x000107;
    // The palette entry is in colour-value form as well: 0xFF405060 is stored as 0xFF605040, with
    // red and blue exchanged as for a plain colour.
    pal->PalSetEntry(ref, 0xFF405060);
    m_draw->DrawSetLineColor(ref);
    m_draw->DrawPixel(0, 0);
    EXPECT_EQ(Px(0, 0), 0xFF605040u);
}

TEST_F(DrawTest, LineWidthIsStoredAndAnswered)
{
    EXPECT_EQ(MsgI32(m_draw->Msg(MSG_DrawSetLineWidth, MsgParm(3))), 3);
    EXPECT_EQ(MsgI32(m_draw->Msg(MSG_DrawGetLineWidth, nullptr)), 3);
}

TEST_F(DrawTest, RectOutsideCountsSharedPixels)
{
    // The image spans 0..7 by 0..5 and rectangles are inclusive, so a rectangle is outside only
    // when it shares no pixel: {7, 5, 9, 9} touches the corner (7, 5) and answers 0, while {8, 0,
    // 10, 3} starts one column past and answers 1.
    const struct { RECT r; int32_t outside; } cases[] = {
        {{8, 0, 10, 3}, 1}, {{-5, -5, -1, 10}, 1}, {{0, 6, 7, 9}, 1},
        {{7, 5, 9, 9}, 0}, {{-5, -5, 0, 0}, 0}, {{2, 2, 3, 3}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MsgI32(m_draw->Msg(MSG_DrawRectOutside, const_cast<RECT*>(&c.r))), c.outside)
            << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
}

TEST_F(DrawTest, EraseFillsWhiteAndSetsBlendModeOne)
{
    FillAll(0x00000000);
    m_draw->DrawErase();
    EXPECT_EQ(m_draw->DrawGetFillColor(), 0xFFFFFFFFu);
    EXPECT_EQ(m_draw->DrawGetBlendMode(), 1u);
    EXPECT_EQ(Px(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Px(int32_t(kW) - 1, int32_t(kH) - 1), 0xFFFFFFFFu);
}

TEST_F(DrawTest, LayeredEraseClearsTheImage)
{
    // Turning layering on is passed to the image; in that mode erasing reaches the image as
    // MSG_ImgClear.
    m_recDraw->DrawSetLayered(true);
    EXPECT_TRUE(m_rec->Received(MSG_ImgSetLayered));
    EXPECT_EQ(MsgI32(m_recDraw->Msg(MSG_DrawIsLayered, nullptr)), 1);
    m_recDraw->DrawErase();
    EXPECT_TRUE(m_rec->Received(MSG_ImgClear));
    EXPECT_EQ(m_recDraw->DrawGetBlendMode(), 1u);
}

TEST_F(DrawTest, AnyNonZeroDashedValueGivesTheSamePattern)
{
    // Any non-zero parameter turns dashing on, and it is read back as 1.
    m_draw->Msg(MSG_DrawSetDashed, MsgParm(42));
    EXPECT_EQ(MsgI32(m_draw->Msg(MSG_DrawIsDashed, nullptr)), 1);
    FillAll(0xFFFFFFFF);
    m_draw->DrawSetLineColor(0xFF000000);
    // The dash runs on across DrawPixel calls: column 4 is still skipped, while column 5, the
    // sixth pixel drawn, is painted.
    for (int32_t x = 0; x < 6; ++x)
        m_draw->DrawPixel(x, 0);
    EXPECT_EQ(Px(4, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Px(5, 0), 0xFF000000u);
    m_draw->Msg(MSG_DrawSetDashed, nullptr);
    EXPECT_EQ(MsgI32(m_draw->Msg(MSG_DrawIsDashed, nullptr)), 0);
}

TEST_F(DrawTest, DeviceAndBitsDescribeTheImage)
{
    DEVICE* d = m_draw->DrawGetDevice();
    // The device rectangle is inclusive: its right and bottom are the last column and row.
    EXPECT_EQ(d->rect.right, int32_t(kW) - 1);
    EXPECT_EQ(d->rect.bottom, int32_t(kH) - 1);
    // The renderer answers MSG_ImgGetDevice with its own device, while MSG_ImgGetBits passes
    // through to the image; DrawGetBits gives the renderer's own block describing the same width.
    EXPECT_EQ(m_draw->Msg(MSG_ImgGetDevice, nullptr), d);
    IMGBITS* b = m_draw->DrawGetBits();
    EXPECT_EQ(b->width, kW);
    EXPECT_NE(b, m_image->ImgGetBits());
    EXPECT_EQ(m_draw->Msg(MSG_ImgGetBits, nullptr), m_image->ImgGetBits());
    EXPECT_EQ(m_draw->DrawGetImage(), m_image.Get());
}

TEST_F(DrawTest, ResizeRebindsAndDropsTheSavedCopy)
{
    // Saves a copy, then switches the image underneath to 6 x 5; the owner message makes the
    // renderer rebind.
    m_recDraw->DrawSaveBits();
    m_rec->SwitchTo(MakeImage(6, 5));
    IMGBITS* b = m_recDraw->DrawGetBits();
    EXPECT_EQ(b->width, 6u);
    EXPECT_EQ(b->height, 5u);
    EXPECT_EQ(MsgI32(m_recDraw->Msg(MSG_DrawSetRevealSaved, MsgParm(1))), 0) << "no saved copy any more";
    // The clip region follows the new size.
    tagPOINT p{5, 4};
    // (5, 4) is the bottom-right pixel of the 6 x 5 image and lies outside the old 4 x 3 one.
    EXPECT_EQ(MsgI32(m_recDraw->Msg(MSG_DrawClipTestPoint, &p)), 1);
    m_recDraw->DrawRestoreBits();
}

TEST_F(DrawTest, SwapSavedPresentsTheSavedPictureThenTheLiveOne)
{
    // b shares its first pixel with the image the recorder reads at each present, so presented
    // shows b->pixels[0] as it was at that moment.
    IMGBITS* b = m_recDraw->DrawGetBits();
    b->pixels[0] = 0xFF111111;
    m_recDraw->DrawSaveBits();
    b->pixels[0] = 0xFF222222;
    // The swap presents twice, first the saved picture and then the live one, and leaves the live
    // pixel in place.
    m_recDraw->DrawSwapSaved();
    ASSERT_EQ(m_rec->presented.size(), 2u);
    EXPECT_EQ(m_rec->presented[0], 0xFF111111u);
    EXPECT_EQ(m_rec->presented[1], 0xFF222222u);
    EXPECT_EQ(b->pixels[0], 0xFF222222u);
    // After the swap, one present sent to the renderer reaches the image twice, so the count goes
    // from 2 to 4.
    m_recDraw->Msg(MSG_ImgPresent, nullptr);
    EXPECT_EQ(m_rec->presented.size(), 4u);
}

TEST_F(DrawTest, PresentLockAndUnlockGoToTheImage)
{
    // DrawPresent reaches the image as MSG_ImgUpdate; lock and unlock pass on under their own ids.
    m_recDraw->DrawPresent(nullptr);
    m_recDraw->DrawLockUpdate();
    m_recDraw->DrawUnlockUpdate();
    EXPECT_TRUE(m_rec->Received(MSG_ImgUpdate));
    EXPECT_TRUE(m_rec->Received(MSG_ImgLockUpdate));
    EXPECT_TRUE(m_rec->Received(MSG_ImgUnlockUpdate));
}

TEST_F(DrawTest, ClipMessagesRestrictTheFill)
{
    FillAll(0xFFFFFFFF);
    // The clip is inclusive: columns 2 and 3 of rows 1 and 2.
    RECT clip{2, 1, 3, 2};
    m_draw->DrawClipRect(clip);
    m_draw->DrawSetFillColor(0xFF000000);
    m_draw->DrawFillRect(RECT{-100, -100, 100, 100});
    EXPECT_EQ(Px(2, 1), 0xFF000000u);
    EXPECT_EQ(Px(3, 2), 0xFF000000u);
    EXPECT_EQ(Px(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Px(4, 2), 0xFFFFFFFFu);
    EXPECT_EQ(Px(2, 3), 0xFFFFFFFFu);
    // The answered bounds still end at the image's last column, not at the clip's column 3.
    auto* bounds = static_cast<const RECT*>(m_draw->Msg(MSG_DrawClipGetBounds, nullptr));
    EXPECT_EQ(bounds->right, int32_t(kW) - 1);
}

TEST_F(DrawTest, PixelReadsOutsideTheImageAnswerZero)
{
    tagPOINT in{1, 1};
    tagPOINT out{int32_t(kW), 0};
    Px(1, 1) = 0xFF00FF00;
    // The address is that of the pixel Px finds, so the renderer counts rows from the top as the
    // fixture does; column kW is one past the right edge and gives null.
    EXPECT_EQ(m_draw->Msg(MSG_DrawPixelAddr, &in), &Px(1, 1));
    EXPECT_EQ(m_draw->Msg(MSG_DrawPixelAddr, &out), nullptr);
    EXPECT_EQ(m_draw->DrawGetPixel(-1, 0), 0u);
    EXPECT_EQ(m_draw->DrawGetPixel(1, 1), 0xFF00FF00u);
}

TEST_F(DrawTest, LineHeightWithoutFontIsSixteen)
{
    EXPECT_EQ(MsgI32(m_draw->Msg(MSG_DrawGetLineHeight, nullptr)), 16);
    EXPECT_EQ(m_draw->Msg(MSG_DrawGetFont, nullptr), nullptr);
}

TEST_F(DrawTest, MakeDrawNeedsAnImage)
{
    EXPECT_EQ(MakeDraw(nullptr), nullptr);
}

}  // namespace
