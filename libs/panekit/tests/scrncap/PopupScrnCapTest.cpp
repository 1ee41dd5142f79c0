// The screen-capture popup on the headless display, with a synthetic screen
// picture whose pixels tell where they came from and a recording renderer
// put in place of the popup's own after it opened.

#include <memory>
#include <utility>
#include <vector>

#include "../window/WinFixture.h"
#include "hostkit/Display.h"
#include "hostkit/KeyState.h"
#include "panekit/render/IDraw.h"
#include "panekit/scrncap/IPopupScrnCap.h"

namespace {

// Both sizes stay below 4096, so the x and y fields of ScreenPixel never overlap.
constexpr int32_t kScreenW = 640;
constexpr int32_t kScreenH = 480;

// Puts x in the low 12 bits and y from bit 12 up, under a full alpha byte, so each point has its
// own value: ScreenPixel(100, 100) is 0xFF064064.
uint32_t ScreenPixel(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(y) << 12 | uint32_t(x); }

// Rows are stored from the bottom: screen row y goes to stored row 479 - y. A failed MakeImage
// gives nullptr, which reaches the popup as no picture.
IImage* MakeScreen()
{
    IImage* img = MakeImage(kScreenW, kScreenH);
    if (!img)
        return nullptr;
    IMGBITS* b = img->ImgGetBits();
    for (int32_t y = 0; y < kScreenH; ++y)
        for (int32_t x = 0; x < kScreenW; ++x)
            b->pixels[(kScreenH - 1 - y) * kScreenW + x] = ScreenPixel(x, y);
    return img;
}

// Keeps every result; holds the image results.
class ResultRec : public IMObject {
public:
    // Before the run ends: images live in the system's memory.
    void ReleaseImages()
    {
        // std::exchange nulls each pointer as it is released, so the test's own call and the one
        // in TearDown never release the same image twice.
        for (auto& r : results)
            if (r.result == SCRNWIN_IMAGE && r.data)
                static_cast<IImage*>(std::exchange(r.data, nullptr))->Release();
    }
    void* Msg(uint32_t id, void* parm) override
    {
        // Only capture results are kept, copied by value; every other message is answered with
        // nullptr.
        if (id == MSG_CtlScreenCapResult)
            results.push_back(*static_cast<MSGS_CtlScreenCapResult*>(parm));
        return nullptr;
    }
    std::vector<MSGS_CtlScreenCapResult> results;
};

// Records the blended images and whether a picture was drawn at all.
class LensDraw : public IDraw {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        // Each blend keeps its destination rectangle, which the lens test measures; image draws
        // and presents are only counted.
        if (id == MSG_DrawImageBlend)
            blends.push_back(*static_cast<MSGS_DrawImageBlend*>(parm)->dest);
        else if (id == MSG_DrawImage)
            ++images;
        else if (id == MSG_DrawPresent)
            ++presents;
        return nullptr;
    }
    std::vector<RECT> blends;
    int images = 0;
    int presents = 0;
};

class PopupScrnCapTest : public WinFixture {
public:   // the case table's actions drive the popup too
    // Shift is released so a test that left it down cannot carry over into the next one, and the
    // popup goes before its result images are released.
    void TearDown() override
    {
        hk::SetKeyDown(hk::VKEY_SHIFT, false);
        if (popup)
            popup->Release();
        popup = nullptr;
        rec.ReleaseImages();
        WinFixture::TearDown();
    }
    void Open(SCRNWINRTN mode, bool magnifier = false, bool withScreen = true)
    {
        popup = MakePopupScrnCap(mode, &rec, magnifier, withScreen ? MakeScreen() : nullptr);
        ASSERT_NE(popup, nullptr);
    }
    void Mouse(int32_t code, int32_t x, int32_t y)
    {
        MOUSEPKT p{};
        p.code = code;
        p.x = x;
        p.y = y;
        popup->Msg(MSG_CtlMouse, &p);
    }
    // One click as a pointer gives it: a move to the point, a press and a
    // release there (a press takes the rectangle as the last move left it).
    void Click(int32_t x, int32_t y)
    {
        Mouse(MC_MOVE, x, y);
        Mouse(MC_LDOWN, x, y);
        // Once a result has arrived with the press, as a fixed-size frame gives it, no release
        // goes to the finished popup.
        if (rec.results.empty())
            Mouse(MC_LUP, x, y);
    }
    bool Key(uint32_t k) { return MsgBool(popup->Msg(MSG_CtlKey, MsgParm(k))); }
    // Gives null unless exactly one result arrived and it is an image, so asserting non-null also
    // checks the count and the kind.
    IImage* ResultImage()
    {
        if (rec.results.size() != 1 || rec.results[0].result != SCRNWIN_IMAGE)
            return nullptr;
        return static_cast<IImage*>(rec.results[0].data);
    }

    ResultRec rec;
    IControl* popup = nullptr;
};

TEST_F(PopupScrnCapTest, TwoClicksCutTheSortedRectangle)
{
    struct Case {
        tagPOINT first, second;
    };
    // Diagonal, reversed and anti-diagonal corners all span x 100..300 and y 100..200. Both
    // corners count, so each cut is 300 - 100 + 1 = 201 by 200 - 100 + 1 = 101 pixels.
    const Case cases[] = {{{100, 100}, {300, 200}}, {{300, 200}, {100, 100}}, {{300, 100}, {100, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.x);
        rec.results.clear();
        Open(SCRNWIN_IMAGE);
        Click(c.first.x, c.first.y);
        Mouse(MC_MOVE, c.second.x, c.second.y);
        EXPECT_TRUE(rec.results.empty());
        Click(c.second.x, c.second.y);
        IImage* img = ResultImage();
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->ImgGetBits()->width, 201u);
        EXPECT_EQ(img->ImgGetBits()->height, 101u);
        EXPECT_EQ(PicturePx(img, 0, 0), ScreenPixel(100, 100));
        EXPECT_EQ(PicturePx(img, 200, 100), ScreenPixel(300, 200));
        // Each case opened its own popup, so the popup and its images are released here rather
        // than left to TearDown.
        rec.ReleaseImages();
        rec.results.clear();
        popup->Release();
        popup = nullptr;
    }
}

TEST_F(PopupScrnCapTest, FixedSizeFrameTakesOneClick)
{
    Open(SCRNWIN_IMAGE);
    const int32_t size[2] = {500, 400};
    // With a fixed 500 by 400 frame, one press is the whole capture. The frame starts at the press
    // point, so its last pixel is (20 + 499, 30 + 399) = (519, 429), still inside the screen.
    popup->Msg(MSG_CtlScreenCapSize, const_cast<int32_t*>(size));
    Mouse(MC_MOVE, 20, 30);
    Mouse(MC_LDOWN, 20, 30);
    IImage* img = ResultImage();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->ImgGetBits()->width, 500u);
    EXPECT_EQ(img->ImgGetBits()->height, 400u);
    EXPECT_EQ(PicturePx(img, 0, 0), ScreenPixel(20, 30));
    EXPECT_EQ(PicturePx(img, 499, 399), ScreenPixel(519, 429));
}

TEST_F(PopupScrnCapTest, RectangleModeAndEmptyResults)
{
    Open(SCRNWIN_RECT);
    Click(10, 20);
    Click(40, 60);
    ASSERT_EQ(rec.results.size(), 1u);
    // Rectangle mode answers a RECT with the clicked corners as given, right 40 and bottom 60. It
    // is not widened by one, as the image sizes are.
    EXPECT_EQ(rec.results[0].result, uint32_t(SCRNWIN_RECT));
    const auto* r = static_cast<const RECT*>(rec.results[0].data);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->left, 10);
    EXPECT_EQ(r->top, 20);
    EXPECT_EQ(r->right, 40);
    EXPECT_EQ(r->bottom, 60);
    popup->Release();
    popup = nullptr;

    // Esc before any click, a right click, and a rectangle of one row.
    struct Case {
        const char* what;
        void (*act)(PopupScrnCapTest*);
    };
    // Each action must end the popup with exactly one SCRNWIN_NONE result carrying null data, and
    // Esc must also be answered as taken.
    const Case cases[] = {
        {"esc", [](PopupScrnCapTest* t) { EXPECT_TRUE(t->Key(27)); }},
        {"right", [](PopupScrnCapTest* t) { t->Mouse(MC_RDOWN, 5, 5); }},
        {"one row", [](PopupScrnCapTest* t) {
             t->Click(10, 20);
             t->Click(90, 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.results.clear();
        Open(SCRNWIN_IMAGE);
        c.act(this);
        ASSERT_EQ(rec.results.size(), 1u);
        EXPECT_EQ(rec.results[0].result, uint32_t(SCRNWIN_NONE));
        EXPECT_EQ(rec.results[0].data, nullptr);
        popup->Release();
        popup = nullptr;
    }
}

TEST_F(PopupScrnCapTest, NoPictureDrawsBlackAndGivesNoImage)
{
    Open(SCRNWIN_IMAGE, false, false);
    LensDraw draw;
    // The recording renderer replaces the popup's own after Open, so only drawing from the next
    // move onward is seen.
    popup->CtlSetDraw(&draw);
    Mouse(MC_MOVE, 50, 50);
    // Without a picture, the move draws no image yet still presents, and two corners that would
    // span 31 by 41 pixels still end as SCRNWIN_NONE.
    EXPECT_EQ(draw.images, 0);
    EXPECT_GT(draw.presents, 0);
    Click(50, 50);
    Click(80, 90);
    ASSERT_EQ(rec.results.size(), 1u);
    EXPECT_EQ(rec.results[0].result, uint32_t(SCRNWIN_NONE));
}

TEST_F(PopupScrnCapTest, LensKeysSetThePower)
{
    Open(SCRNWIN_IMAGE, true);
    LensDraw draw;
    popup->CtlSetDraw(&draw);
    Mouse(MC_MOVE, 200, 200);
    // The lens half-size shows as half the blended square's width.
    auto half = [&] { return (draw.blends.back().right - draw.blends.back().left) / 2; };
    ASSERT_FALSE(draw.blends.empty());
    EXPECT_EQ(half(), 50);
    hk::SetKeyDown(hk::VKEY_SHIFT, false);
    const struct {
        uint32_t key;
        int32_t lens;
    } steps[] = {{'3', 51}, {0xF007, 52}, {0xF007, 55}, {0xF008, 56}, {'9', 63}, {0xF007, 63}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key);
        EXPECT_TRUE(Key(s.key));
        EXPECT_EQ(half(), s.lens);
    }
    // Keys that do nothing are consumed too.
    EXPECT_TRUE(Key(0xF101));
    EXPECT_TRUE(Key('x'));
}

TEST_F(PopupScrnCapTest, ArrowsAndEnterStandInForTheMouse)
{
    Open(SCRNWIN_RECT);
    Mouse(MC_MOVE, 100, 100);
    EXPECT_TRUE(Key(13));          // the first corner
    for (int i = 0; i < 3; ++i)
        Key(0xF004);               // right
    Key(0xF002);                   // down
    // Three right steps and one down step of one pixel each put the second corner at (103, 101),
    // and this Enter closes the rectangle there.
    Key(13);
    ASSERT_EQ(rec.results.size(), 1u);
    const auto* r = static_cast<const RECT*>(rec.results[0].data);
    EXPECT_EQ(r->left, 100);
    EXPECT_EQ(r->right, 103);
    EXPECT_EQ(r->bottom, 101);
}

TEST_F(PopupScrnCapTest, CtrlShiftCWithoutAPictureKeepsTheOld)
{
    // The headless display cannot be read back: the old picture stays.
    Open(SCRNWIN_IMAGE);
    hk::SetKeyDown(hk::VKEY_SHIFT, true);
    // With Shift down, key code 3 is taken. The capture message that follows finds no display
    // picture, so the synthetic screen stays.
    EXPECT_TRUE(Key(3));
    popup->Msg(MSG_CtlScreenCap, nullptr);
    hk::SetKeyDown(hk::VKEY_SHIFT, false);
    Click(0, 0);
    Click(9, 9);
    IImage* img = ResultImage();
    ASSERT_NE(img, nullptr);
    // The 10 by 10 cut from (0, 0) to (9, 9) still holds the synthetic pixel at its far corner.
    EXPECT_EQ(PicturePx(img, 9, 9), ScreenPixel(9, 9));
}

} // namespace
