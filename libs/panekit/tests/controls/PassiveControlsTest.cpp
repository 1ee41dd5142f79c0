// Containers, labels, group boxes, images and icons on a memory image:
// what they paint, how they lay out, and what the icon tells its target.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <array>
#include <string>
#include <vector>

#include "KvCoreFixture.h"
#include "panekit/controls/CControl.h"

namespace {

// The top of a control tree drawing into a memory image.
struct Top : CControl {
    // A null parent makes this the root of the tree; SetUp hands it the draw before any test
    // creates children under it.
    Top() : CControl(nullptr, 0) {}
};

// A notify target that keeps the button notices.
class PassiveNotices : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        // Only button notices are recorded. Each one appends its down field, so the vector keeps
        // the reports in arrival order; every other id is ignored and answered with nullptr.
        if (id == MSG_BtnNotify)
            downs.push_back(static_cast<MSGS_BtnNotify*>(parm)->down);
        return nullptr;
    }
    std::vector<int> downs;
};

uint32_t PixelOf(uint32_t value)
{
    // Swaps the lowest and third bytes and keeps the other two, so a colour can be compared with a
    // stored pixel; 0xFF3366CC becomes 0xFFCC6633.
    return (value & 0xFF00FF00u) | ((value & 0xFFu) << 16) | ((value >> 16) & 0xFFu);
}

constexpr CTRLLOC At(float x, float y, float w, float h)
{
    // The location is relative to the parent, and right and bottom are x + w and y + h; At(10, 10,
    // 5, 5) spans 10 to 15 on both axes.
    return CTRLLOC{int32_t(CTRLLOC_PARENT), x, y, x + w, y + h, 0};
}

} // namespace

class PassiveControls : public KvCoreFixture {
protected:
    static constexpr uint32_t kW = 120;
    static constexpr uint32_t kH = 80;
    static constexpr uint32_t kBlack = 0xFF000000u;

    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
        ASSERT_NE(MakeUIStyleMgr(), nullptr);
        style = GPObj<IUIStyleMgr>(hUIStyleMgr);
        style->UIStyleSelect(u"Default");
        image.Reset(MakeImage(kW, kH));
        draw.Reset(MakeDraw(image.Get()));
        IMGBITS* b = image->ImgGetBits();
        // The whole image is made opaque black and DrawSaveBits keeps that as the saved
        // background, so tests can expect kBlack wherever a control restores it or draws nothing.
        for (uint32_t* p = b->pixels; p != b->end; ++p)
            *p = kBlack;
        draw->DrawSaveBits();
        top = new Top();
        top->CtlSetDraw(draw.Get());
    }
    void TearDown() override
    {
        top->Release();
        draw.Reset();
        image.Reset();
        if (pgp[hUIStyleMgr])
            pgp[hUIStyleMgr]->Release();
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        KvCoreFixture::TearDown();
    }
    // Lays the tree out over the whole image and draws it.
    void Paint()
    {
        // Right and bottom are the last pixel, not one past it, which is why the container test
        // expects r.right == kW - 1.
        RECT area{0, 0, int32_t(kW) - 1, int32_t(kH) - 1};
        top->CtlResize(&area);
        top->CtlDraw();
    }
    uint32_t Px(int32_t x, int32_t y)
    {
        IMGBITS* b = image->ImgGetBits();
        // Rows are stored bottom-up, so screen row y is buffer row height - 1 - y; with kH = 80,
        // Px(60, 0) reads buffer row 79.
        return b->pixels[(b->height - 1 - uint32_t(y)) * b->width + uint32_t(x)];
    }

    IUIStyleMgr* style = nullptr;
    ObjRef<IImage> image;
    ObjRef<IDraw> draw;
    Top* top = nullptr;
};

TEST_F(PassiveControls, APlainContainerFillsTheWholeAreaWithItsColour)
{
    const CTRLLOC small = At(10, 10, 5, 5);
    // Colour 0 falls back to the style's button body colour, a plain colour is painted as given,
    // and the gradient mark yields a fixed colour on the top row.
    const struct Case {
        uint32_t color4;
        uint32_t want;   // 0: the gradient's first row
    } cases[] = {
        {0, PixelOf(style->UIStyleGetColor(UIE_BUTTON, kUIStateBody, 2))},
        {0xFF3366CCu, PixelOf(0xFF3366CCu)},
        {kContainerGradientMark, PixelOf(0xFF381F1Fu)},
    };
    for (const Case& c : cases) {
        IControl* box = MakeContainer(top, 1);
        ASSERT_NE(box, nullptr);
        box->CtlSetLoc(&small);   // a container ignores its location
        box->Msg(MSG_CtlSetColor4, MsgParm(c.color4));
        Paint();
        const RECT r = *box->CtlGetRect();
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.right, int32_t(kW) - 1);
        EXPECT_EQ(r.bottom, int32_t(kH) - 1);
        // Sampling the top row in the middle and at x = kW - 1 shows the fill covers the full
        // width despite the 5 by 5 location.
        EXPECT_EQ(Px(60, 0), c.want) << std::hex << c.color4;
        EXPECT_EQ(Px(119, 0), c.want) << std::hex << c.color4;
        // Each case detaches and releases its container so the next one paints alone under the
        // top.
        box->Msg(MSG_CtlDetach, nullptr);
        box->Release();
    }
}

TEST_F(PassiveControls, AContainerSwallowsKeysAndOtherClasses)
{
    IControl* box = MakeContainer(top, 1);
    IControl* ex = MakeContainerEx(top, 2, std::array<CTRLLOC, 1>{At(0, 0, 10, 10)}.data());
    for (IControl* c : {box, ex}) {
        EXPECT_FALSE(c->CtlKey(27));
        EXPECT_NE(pgp[hSystem], nullptr);
        MSGS_BtnNotify n{1, nullptr, 1};
        EXPECT_EQ(c->Msg(MSG_BtnNotify, &n), nullptr);
        EXPECT_EQ(c->Msg(MSG_DbOType, nullptr), MsgParm(DBOTYPE_CONTAINER));
        EXPECT_EQ(c->Msg(MSG_DbId, nullptr), MsgParm(c == box ? 1 : 2));
    }
}

TEST_F(PassiveControls, AnImageDrawsAtItsOwnSizeFromTheTopLeft)
{
    const CTRLLOC loc = At(20, 10, 4, 4);
    IButtonCtl* pic = MakeImageCtl(top, 5, &loc, nullptr, false, false);
    ASSERT_NE(pic, nullptr);
    Paint();
    EXPECT_EQ(Px(20, 10), kBlack);   // no picture: nothing drawn
    ObjRef<IImage> source(MakeImage(8, 8));
    IMGBITS* b = source->ImgGetBits();
    for (uint32_t* p = b->pixels; p != b->end; ++p)
        *p = 0xFF11AA33u;
    pic->BtnSetImage(source.Get());
    Paint();
    // The source pixels are compared without PixelOf, so the picture's words reach the target
    // unchanged.
    EXPECT_EQ(Px(20, 10), 0xFF11AA33u);
    // The 8 by 8 picture at (20, 10) covers x 20 to 27 and y 10 to 17, past its 4 by 4 location;
    // columns 19 and 28 stay black.
    EXPECT_EQ(Px(27, 17), 0xFF11AA33u);
    EXPECT_EQ(Px(28, 17), kBlack);
    EXPECT_EQ(Px(19, 10), kBlack);
}

TEST_F(PassiveControls, IconWithoutPictureAndLabelsWithoutTextPaintOnlyTheirParts)
{
    const CTRLLOC iconAt = At(5, 5, 20, 20), labelAt = At(40, 5, 60, 20), groupAt = At(5, 40, 100, 30);
    MakeIconCtl(top, 1, &iconAt, nullptr, false);
    ILabelCtl* label = MakeLabelCtl2(top, 2, &labelAt, u"", false, false);
    ILabelCtl* box = MakeGroupBox(top, 3, &groupAt, u"Old");
    Paint();
    // The icon's body in its normal state restores the saved background.
    EXPECT_EQ(Px(15, 15), kBlack);
    EXPECT_EQ(Px(70, 15), kBlack);
    const uint32_t frame = PixelOf(style->UIStyleGetColor(UIE_BUTTON, kUIStateBody, 2));
    // The group box occupies y 40 to 70, so (5, 60) lies on its left edge, painted in the button
    // body colour.
    EXPECT_EQ(Px(5, 60), frame);
    label->LabelSetText(u"New text");
    EXPECT_EQ(std::u16string(label->LabelGetText()), u"New text");
    box->LabelSetText(u"New title");
    EXPECT_EQ(std::u16string(box->LabelGetText()), u"New title");
}

TEST_F(PassiveControls, PlainIconNotifiesOnReleaseAndASwitchAlternates)
{
    const CTRLLOC loc = At(5, 5, 20, 20);
    PassiveNotices plainSeen, switchSeen;
    IButtonCtl* plain = MakeIconCtl(top, 1, &loc, nullptr, false);
    IButtonCtl* toggle = MakeIconCtl(top, 2, &loc, nullptr, true);
    plain->CtlSetNotify(&plainSeen);
    toggle->CtlSetNotify(&switchSeen);
    // Three press and release pairs, with a move or a leave between them, go to both icons in the
    // same order.
    const int32_t codes[] = {MC_MOVE, MC_LDOWN, MC_LUP, MC_LEAVE, MC_LDOWN, MC_LUP, MC_MOVE, MC_LDOWN, MC_LUP};
    for (int32_t code : codes) {
        MOUSEPKT p{};
        p.code = code;
        plain->Msg(MSG_CtlMouse, &p);
        toggle->Msg(MSG_CtlMouse, &p);
    }
    EXPECT_EQ(plainSeen.downs, (std::vector<int>{1, 1, 1}));
    // The plain icon reports 1 on each release, while the switch alternates 1, 0, 1 across the
    // three presses.
    EXPECT_EQ(switchSeen.downs, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(plain->Msg(MSG_DbOType, nullptr), MsgParm(DBOTYPE_ICON));
}
