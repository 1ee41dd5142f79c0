// The progress bar on a memory image: how much of its width shows as done
// for a maximum and a position, its keyword, and that setting values alone
// leaves the screen as it was.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include "KvCoreFixture.h"
#include "panekit/controls/CControl.h"

namespace {

struct ProgTop : CControl {
    ProgTop() : CControl(nullptr, 0) {}
};

constexpr uint32_t kDone = 0xFF20C040u;
constexpr uint32_t kToDo = 0xFFE0E0E0u;
constexpr uint32_t kBlack = 0xFF000000u;

uint32_t ProgPixelOf(uint32_t value)
{
    return (value & 0xFF00FF00u) | ((value & 0xFFu) << 16) | ((value >> 16) & 0xFFu);
}

} // namespace

class ProgBar : public KvCoreFixture {
protected:
    static constexpr uint32_t kW = 140;
    static constexpr uint32_t kH = 40;
    // The bar: 100 pixels wide from x = 10 (right - left = 100).
    static constexpr int32_t kLeft = 10;
    static constexpr int32_t kWidth = 100;
    static constexpr int32_t kMidY = 20;
    // The bevel covers the outer pixels; the rows and columns inside it
    // show the two parts.
    static constexpr int32_t kInside = 3;

    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
        ASSERT_NE(MakeCMakeMgr(), nullptr);
        image.Reset(MakeImage(kW, kH));
        draw.Reset(MakeDraw(image.Get()));
        Clear();
        top = new ProgTop();
        top->CtlSetDraw(draw.Get());
    }
    void TearDown() override
    {
        top->Release();
        draw.Reset();
        image.Reset();
        for (size_t slot : {size_t(hMakeMgr), size_t(hPaletteMgr)}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        KvCoreFixture::TearDown();
    }
    void Clear()
    {
        IMGBITS* b = image->ImgGetBits();
        for (uint32_t* p = b->pixels; p != b->end; ++p)
            *p = kBlack;
    }
    IProgBarCtl* Bar(uint32_t maximum, uint32_t position)
    {
        const CTRLLOC loc{int32_t(CTRLLOC_PARENT), float(kLeft), 10, float(kLeft + kWidth), 30, 0};
        IProgBarCtl* bar = MakeProgBar(top, 7, &loc, maximum, position);
        if (bar) {
            bar->CtlSetColor(kDone, 1);
            bar->CtlSetColor(kToDo, 4);
        }
        return bar;
    }
    void Paint()
    {
        RECT area{0, 0, int32_t(kW) - 1, int32_t(kH) - 1};
        top->CtlResize(&area);
        top->CtlDraw();
    }
    uint32_t Px(int32_t x, int32_t y)
    {
        IMGBITS* b = image->ImgGetBits();
        return b->pixels[(b->height - 1 - uint32_t(y)) * b->width + uint32_t(x)];
    }
    // Columns inside the bevel in the done colour, counted from the left;
    // checks that the rest are in the to-do colour.
    int32_t DoneColumns(IControl* bar)
    {
        const RECT r = *bar->CtlGetRect();
        EXPECT_EQ(r.right - r.left, kWidth);
        int32_t done = 0;
        for (int32_t x = r.left + kInside; x <= r.right - kInside; ++x) {
            const uint32_t p = Px(x, kMidY);
            if (p == ProgPixelOf(kDone)) {
                EXPECT_EQ(done, x - r.left - kInside) << "a done pixel after a to-do pixel at " << x;
                ++done;
            } else {
                EXPECT_EQ(p, ProgPixelOf(kToDo)) << x;
            }
        }
        return done == 0 ? 0 : done + kInside;
    }

    ObjRef<IImage> image;
    ObjRef<IDraw> draw;
    ProgTop* top = nullptr;
};

TEST_F(ProgBar, TheDonePartIsPositionOverMaximumOfTheWidthTruncatedAndClamped)
{
    const struct {
        uint32_t maximum;
        int32_t position;
        int32_t done;   // pixels from the left edge
    } cases[] = {
        {200, 50, 25},
        {100, 100, 100},
        {100, 150, 100},   // above the maximum: full
        {100, -5, 0},      // negative: empty
        {0, 50, 0},        // no maximum: empty
        {3, 1, 33},        // 33.3 truncated
        {3, 2, 66},        // 66.7 truncated, not rounded
        {100, 0, 0},
        {1000, 999, 99},
        {0x80000000u, 5, 0},   // a maximum read as negative gives a negative part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maximum << " " << c.position);
        Clear();
        IProgBarCtl* bar = Bar(c.maximum, uint32_t(c.position));
        ASSERT_NE(bar, nullptr);
        Paint();
        // Columns inside the bevel: the done part starts at the bar's left
        // edge, so its first kInside pixels lie under the frame.
        const int32_t shown = DoneColumns(bar);
        EXPECT_EQ(shown, c.done <= kInside ? 0 : std::min(c.done, kWidth - kInside + 1));
        bar->Msg(MSG_CtlDetach, nullptr);
        bar->Release();
    }
}

TEST_F(ProgBar, SettingValuesChangesNothingUntilTheOwnerRedraws)
{
    IProgBarCtl* bar = Bar(200, 50);
    ASSERT_NE(bar, nullptr);
    Paint();
    EXPECT_EQ(DoneColumns(bar), 25);
    bar->ProgBarSetMax(100);
    bar->ProgBarSetPos(80);
    bar->ProgBarSetRefresh(false);
    EXPECT_EQ(DoneColumns(bar), 25);
    bar->CtlDraw();
    EXPECT_EQ(DoneColumns(bar), 80);
    EXPECT_EQ(bar->Msg(MSG_DbOType, nullptr), MsgParm(DBOTYPE_PROGBAR));
}

TEST_F(ProgBar, ItsOwnColoursAreThePaletteEntriesOfTheToDoAndDoneParts)
{
    const CTRLLOC loc{int32_t(CTRLLOC_PARENT), float(kLeft), 10, float(kLeft + kWidth), 30, 0};
    IProgBarCtl* bar = MakeProgBar(top, 7, &loc, 2, 1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(MsgU32(bar->Msg(MSG_CtlGetColor4, nullptr)), 70u);
    Paint();
    // The same palette entries filled by the renderer itself.
    ObjRef<IImage> ref(MakeImage(2, 1));
    ObjRef<IDraw> refDraw(MakeDraw(ref.Get()));
    refDraw->DrawSetFillColor(71);
    refDraw->DrawFillRect(RECT{0, 0, 0, 0});
    refDraw->DrawSetFillColor(70);
    refDraw->DrawFillRect(RECT{1, 0, 1, 0});
    EXPECT_EQ(Px(kLeft + 20, kMidY), ref->ImgGetBits()->pixels[0]);
    EXPECT_EQ(Px(kLeft + 80, kMidY), ref->ImgGetBits()->pixels[1]);
}

TEST_F(ProgBar, TheKeywordNeedsEveryField)
{
    const struct {
        const char16_t* line;
        bool made;
    } cases[] = {
        {u"PROGBAR,7,PARENT,10,10,100,20,0,200,50\nEND\n", true},
        {u"PROGBAR,7,PARENT,10,10,100,20,0,200\nEND\n", false},
        {u"PROGBAR,7,PARENT,10,10,100,20,0,x,50\nEND\n", false},
        {u"PROGBAR,7,PARENT,10,10,0\nEND\n", false},
    };
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<const void*>(c.line));
        IMObject* made = maker->MakeMgrRunScript(top, c.line);
        EXPECT_EQ(made != nullptr, c.made);
        if (!made)
            continue;
        EXPECT_EQ(made->Msg(MSG_DbOType, nullptr), MsgParm(DBOTYPE_PROGBAR));
        auto* bar = AsView<IProgBarCtl>(made);
        ASSERT_NE(bar, nullptr);
        bar->CtlSetColor(kDone, 1);
        bar->CtlSetColor(kToDo, 4);
        Clear();
        Paint();
        EXPECT_EQ(DoneColumns(bar), 25);
        made->Msg(MSG_CtlDetach, nullptr);
        made->Release();
    }
}
