// The style sample on a memory image through the real renderer: the view it
// gives a sample of a stated size and of no size, the frame and clear colour
// around the sample, nothing painted before a sample is set, the mouse
// cursor, and its layout keyword.

#include "LayoutCtlFixture.h"

#include <array>

namespace {

// Colours the same whichever way round red and blue are read.
constexpr uint32_t kSampleGreen = 0xFF00C000u;
constexpr uint32_t kClearWhite = 0xFFFFFFFFu;
constexpr uint32_t kSampleBlack = 0xFF000000u;
constexpr uint32_t kUntouched = 0xFF808080u;

// A style that draws a green line along the middle of its box and
// remembers where the engine puts the box's corners and centre.
class SampleDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_GCtlSampleColor:
            colorAsked = MsgU32(parm);
            return MsgParm(kClearWhite);
        case MSG_GCtlSampleWidth: return hasSize ? &width : nullptr;
        case MSG_GCtlSampleHeight: return hasSize ? &height : nullptr;
        case MSG_GCtlSampleDraw: return OnDraw(static_cast<MSGS_GCtlSampleDraw*>(parm));
        }
        return nullptr;
    }
    void* OnDraw(MSGS_GCtlSampleDraw* m)
    {
        ++draws;
        auto* engine = AsView<IGeoProc>(m->engine);
        rect = {m->rect[0], m->rect[1], m->rect[2], m->rect[3]};
        const double w = hasSize ? width : 1.0;
        const double h = hasSize ? height : 1.0;
        engine->GPWorldToDev2(GPOINT2D{0, 0}, lowLeft);
        engine->GPWorldToDev2(GPOINT2D{w, h}, highRight);
        engine->GPWorldToDev2(GPOINT2D{w / 2, h / 2}, centre);
        // A line along the middle of the box, end to end.
        engine->GPSetLineColor(kSampleGreen);
        engine->GPLine2(0, h / 2, w, h / 2);
        return nullptr;
    }

    bool hasSize = true;
    double width = 3.0;
    double height = 0.2;
    uint32_t colorAsked = 0;
    int draws = 0;
    std::array<int32_t, 4> rect{};
    int32_t lowLeft[2] = {}, highRight[2] = {}, centre[2] = {};
};

} // namespace

class CtlGSampleTest : public LayoutCtlFixture {
protected:
    static constexpr uint32_t kW = 140;
    static constexpr uint32_t kH = 80;
    // The layout's control at (10, 10): R is 10..112 by 10..52 and the
    // sample's own rectangle 11..111 by 11..51, 101 by 41 pixels.
    static constexpr const char16_t* kLine = u"GSAMPLE,5,PARENT,10,10,102,42,0\nEND\n";

    void SetUp() override
    {
        sample = AsView<ICtlGSample>(BuildFromLine(CTLTYPE_GSAMPLE, u"GSAMPLE", &MakeCtlGSample, kLine, kW, kH));
        ASSERT_NE(draw.Get(), nullptr);
        draw->DrawSetFillColor(kUntouched);
        draw->DrawFillRect(RECT{0, 0, int32_t(kW) - 1, int32_t(kH) - 1});
        ASSERT_NE(sample, nullptr);
    }
    uint32_t Px(int32_t x, int32_t y) { return draw->DrawGetPixel(x, y); }
    // Whether the sample's line crosses column x near the row: the renderer
    // smooths lines, so the line may share itself between two rows.
    bool LineAt(int32_t x, int32_t row)
    {
        for (int32_t y = row - 1; y <= row + 1; ++y) {
            const uint32_t p = Px(x, y);
            const int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (g - r >= kGreenMargin && g - b >= kGreenMargin)
                return true;
        }
        return false;
    }
    static constexpr int32_t kGreenMargin = 0x40;

    ICtlGSample* sample = nullptr;
    SampleDouble style;
};

TEST_F(CtlGSampleTest, ALineStyleOfThreeByAFifthFillsTheWidthCentredOnItsMiddle)
{
    sample->GCtlSetSample(&style);
    Paint();
    ASSERT_EQ(style.draws, 1);
    EXPECT_EQ(style.colorAsked, 4u);
    EXPECT_EQ(style.rect, (std::array<int32_t, 4>{11, 11, 111, 51}));
    // The width decides the scale: 3.0 across 101 pixels. The middle of the
    // box, (1.5, 0.1), is the middle of the rectangle.
    EXPECT_NEAR(style.lowLeft[0], 11, 1);
    EXPECT_NEAR(style.highRight[0], 111.5, 1);
    EXPECT_NEAR(style.centre[0], 61.5, 1);
    EXPECT_NEAR(style.centre[1], 31.5, 1);
    // A fifth of a unit is about 7 pixels high, y growing downwards.
    EXPECT_NEAR(style.lowLeft[1] - style.highRight[1], 0.2 * 101 / 3.0, 1.5);
    EXPECT_GT(style.lowLeft[1], style.highRight[1]);

    // On the image: the sample's line from end to end of the rectangle,
    // white above and below it inside the black frame.
    const int32_t row = style.centre[1];
    for (int32_t x : {13, 62, 109})
        EXPECT_TRUE(LineAt(x, row)) << x;
    EXPECT_EQ(Px(62, 15), kClearWhite);
    EXPECT_EQ(Px(62, 47), kClearWhite);
    EXPECT_EQ(Px(11, 20), kSampleBlack);
    EXPECT_EQ(Px(62, 51), kSampleBlack);
    // Outside the control nothing changed.
    EXPECT_EQ(Px(5, 5), kUntouched);
    EXPECT_EQ(Px(120, 60), kUntouched);
}

TEST_F(CtlGSampleTest, ASampleWithoutASizeIsAUnitSquareCentredOnItsMiddle)
{
    style.hasSize = false;
    sample->GCtlSetSample(&style);
    Paint();
    ASSERT_EQ(style.draws, 1);
    // The height decides here: one unit across 41 pixels, centred.
    EXPECT_NEAR(style.centre[0], 61.5, 1);
    EXPECT_NEAR(style.centre[1], 31.5, 1);
    EXPECT_NEAR(style.lowLeft[1] - style.highRight[1], 41, 1.5);
    EXPECT_NEAR(style.highRight[0] - style.lowLeft[0], 41, 1.5);
    const int32_t row = style.centre[1];
    EXPECT_TRUE(LineAt(62, row));
    EXPECT_FALSE(LineAt(20, row));
    EXPECT_FALSE(LineAt(104, row));
    EXPECT_EQ(Px(20, row), kClearWhite);
}

TEST_F(CtlGSampleTest, NothingIsPaintedBeforeASampleIsSet)
{
    Paint();
    for (int32_t y = 0; y < int32_t(kH); y += 3)
        for (int32_t x = 0; x < int32_t(kW); x += 3)
            ASSERT_EQ(Px(x, y), kUntouched) << x << "," << y;
    // Set and then taken away again: nothing either.
    sample->GCtlSetSample(&style);
    sample->GCtlSetSample(nullptr);
    Paint();
    EXPECT_EQ(style.draws, 0);
    EXPECT_EQ(Px(62, 31), kUntouched);
}

TEST_F(CtlGSampleTest, TheMouseShowsTheArrowAndTheWheelRepaintsNothing)
{
    sample->GCtlSetSample(&style);
    for (int32_t wheel : {120, -120}) {
        MOUSEPKT p{MC_WHEEL, 50, 30, wheel, nullptr, nullptr, 0, 0, 0};
        sample->Msg(MSG_CtlMouse, &p);
    }
    MOUSEPKT move{MC_MOVE, 50, 30, 0, nullptr, nullptr, 0, 0, 0};
    sample->Msg(MSG_CtlMouse, &move);
    EXPECT_EQ(winMgr.Count(MSG_WinMgrSetCursor), 3);
    EXPECT_EQ(MsgU32(winMgr.LastParm(MSG_WinMgrSetCursor)), uint32_t(CSR_ARROW));
    EXPECT_EQ(style.draws, 0);
}

TEST_F(CtlGSampleTest, TheKeywordReadsIdAndLocationAndALineThatDoesNotParseMakesNothing)
{
    EXPECT_EQ(MsgU32(sample->Msg(MSG_DbOType, nullptr)), uint32_t(DBOTYPE_GSAMPLE));
    EXPECT_EQ(MsgU32(sample->Msg(MSG_DbId, nullptr)), 5u);
    EXPECT_EQ(sample->Msg(MSG_DbParent, nullptr), static_cast<IMObject*>(top));
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    for (const char16_t* line : {u"GSAMPLE\nEND\n", u"GSAMPLE x\nEND\n", u"GSAMPLE,6\nEND\n",
                                 u"GSAMPLE,6,NOWHERE\nEND\n"}) {
        EXPECT_EQ(maker->MakeMgrRunScript(top, line), nullptr);
    }
    EXPECT_EQ(top->DbLastMainSL(), sample);   // nothing more was made
}
