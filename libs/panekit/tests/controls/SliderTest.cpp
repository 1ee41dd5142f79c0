// The sliders driven by mouse packets on a control tree whose renderer
// double keeps what each drawing paints: the thumb and track are found by
// their colours, and the value is read back as the notify target would.

#include "EditFixture.h"

#include <vector>

namespace {

// The thumb and track get these two distinct colours in Make, so SliderDraw::Last can tell their
// fills apart from the background and any other fill.
constexpr uint32_t kThumb = 0xFF102030;
constexpr uint32_t kTrack = 0xFF405060;

// Keeps the fills with their colours, the line colour of each outline, the
// frames and the restored backgrounds.
class SliderDraw : public IDraw {
public:
    // One filled rectangle, paired with the fill colour that was current when it was drawn.
    struct Fill {
        uint32_t color;
        RECT rect;
    };
    // Colours arrive as state before the shapes, so each fill or outline is recorded with whatever
    // colour was set last; every other drawing message is ignored.
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DrawSetFillColor: m_fill = MsgU32(parm); return nullptr;
        case MSG_DrawSetLineColor: m_line = MsgU32(parm); return nullptr;
        case MSG_DrawFillRect: fills.push_back(Fill{m_fill, *static_cast<RECT*>(parm)}); return nullptr;
        case MSG_DrawRect: outlines.push_back(m_line); return nullptr;
        case MSG_DrawFrame: frameStyles.push_back(static_cast<MSGS_DrawFrame*>(parm)->style); return nullptr;
        case MSG_DrawRestoreRectMargin: restores.push_back(*static_cast<RECT*>(parm)); return nullptr;
        }
        return nullptr;
    }
    // Called between drawings so that Last and the vectors see only what the next CtlDraw paints.
    void Clear()
    {
        fills.clear();
        outlines.clear();
        frameStyles.clear();
        restores.clear();
    }
    // The latest fill of a colour.
    RECT Last(uint32_t color) const
    {
        // Searches from the end, so after several drawings the most recent fill of the colour
        // wins.
        for (auto it = fills.rbegin(); it != fills.rend(); ++it)
            if (it->color == color)
                return it->rect;
        // A missing colour fails the test but still returns an empty rectangle, so the caller's
        // comparisons can go on.
        ADD_FAILURE() << "no fill of colour " << std::hex << color;
        return RECT{};
    }

    std::vector<Fill> fills;
    std::vector<uint32_t> outlines;
    std::vector<int32_t> frameStyles;
    std::vector<RECT> restores;

private:
    uint32_t m_fill = 0;
    uint32_t m_line = 0;
};

// One notification as the slider sent it: the message, the control id from the record, and the
// sender.
struct Notice {
    uint32_t msg;
    uint32_t id;
    IMObject* sender;
};

// Records only the two slider messages, in order; Make sets it as every slider's notify target, so
// tests can check both the count and the kind.
class SliderNotices : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SliderTracking || id == MSG_SliderChanged) {
            auto* n = static_cast<MSGS_CtlNotify*>(parm);
            notices.push_back(Notice{id, n->id, n->sender});
        }
        return nullptr;
    }
    std::vector<Notice> notices;
};

// RECT has no equality of its own; the tests compare rectangles field by field through
// EXPECT_TRUE(a == b).
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

class Slider : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // The palette and style managers are real here, so sliders paint with the style's own
        // colours; MakeUIStyleMgr must register itself, since TearDown releases pgp[hUIStyleMgr].
        pgp[hPaletteMgr] = MakePaletteMgr();
        ASSERT_NE(MakeUIStyleMgr(), nullptr);
        pgp[hWinMgr] = &winMgr;
        top = new TopCtl();
        // Every control under top draws through this recorder.
        top->CtlSetDraw(&draw);
    }
    void TearDown() override
    {
        // The control tree is released first, before the managers it drew with are released and
        // cleared.
        top->Release();
        pgp[hWinMgr] = nullptr;
        pgp[hUIStyleMgr]->Release();
        pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        KvCoreFixture::TearDown();
    }
    // A slider of the given size at (10, 10), laid out and drawn once.
    ISliderCtl* Make(float w, float h, bool second = false)
    {
        const CTRLLOC loc = CtlAt(10, 10, w, h);
        // Every slider made here has id 7, which the notification test checks.
        ISliderCtl* s = second ? MakeSlider2(top, 7, &loc) : MakeSlider(top, 7, &loc);
        EXPECT_NE(s, nullptr);
        s->SliderSetColor(kThumb);
        s->SliderSetTrackColor(kTrack);
        s->CtlSetNotify(&notices);
        // Laying out top over 600 x 600 gives the slider its rectangle, and the first drawing
        // leaves a thumb fill for ThumbCentre and Last.
        RECT area{0, 0, 599, 599};
        top->CtlResize(&area);
        s->CtlDraw();
        return s;
    }
    void Mouse(ISliderCtl* s, int32_t code, int32_t x, int32_t y)
    {
        MOUSEPKT p{};
        p.code = code;
        p.x = x;
        p.y = y;
        s->Msg(MSG_CtlMouse, &p);
    }
    // The centre of the latest thumb.
    void ThumbCentre(int32_t* x, int32_t* y)
    {
        // Integer halves: a thumb from 168 to 182 has its centre at 175.
        const RECT t = draw.Last(kThumb);
        *x = (t.left + t.right) / 2;
        *y = (t.top + t.bottom) / 2;
    }

    FakeWinMgr winMgr;
    SliderDraw draw;
    SliderNotices notices;
    TopCtl* top = nullptr;
};

TEST_F(Slider, TheMakersGiveMaximum255AndValue128AndTheSettersDoNotClamp)
{
    for (bool second : {false, true}) {
        const CTRLLOC loc = CtlAt(0, 0, 20, 100);
        ISliderCtl* s = second ? MakeSlider2(top, 1, &loc) : MakeSlider(top, 1, &loc);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->SliderGetMax(), 255);
        EXPECT_EQ(s->SliderGetPos(), 128);
        EXPECT_EQ(MsgU32(s->Msg(MSG_DbOType, nullptr)), DBOTYPE_SLIDER);
        EXPECT_FALSE(s->CtlKey(KEY_ESC));
        // A message in the slider's range that it does not handle answers null.
        EXPECT_EQ(s->Msg(MSGC_SLIDER + 0x40, nullptr), nullptr);
        s->SliderSetPos(300);
        EXPECT_EQ(s->SliderGetPos(), 300);
    }
    // With no parent and no location, nothing is made.
    EXPECT_EQ(MakeSlider(nullptr, 1, nullptr), nullptr);
}

// A 26 x 174 slider has the inner rectangle (12, 12)-(34, 182), half width
// 11 and a thumb half length of 7: the track runs from 19 to 175 in the
// column 21-25.
TEST_F(Slider, TheThumbSitsAtTheBottomOrRightForZeroAndMovesByTheTrackShare)
{
    const struct Case {
        const char* name;
        float w, h;
        uint32_t max, pos;
        RECT track, thumb;
    } cases[] = {
        {"vertical at 0", 26, 174, 255, 0, {21, 19, 25, 175}, {12, 168, 33, 182}},
        {"vertical at the maximum", 26, 174, 255, 255, {21, 19, 25, 175}, {12, 12, 33, 26}},
        {"vertical half way", 26, 174, 100, 50, {21, 19, 25, 175}, {12, 90, 33, 104}},
        {"horizontal at 0", 174, 26, 255, 0, {19, 21, 175, 25}, {168, 12, 182, 33}},
        {"horizontal at the maximum", 174, 26, 255, 255, {19, 21, 175, 25}, {12, 12, 26, 33}},
        {"a maximum of 0 leaves the thumb at the start", 26, 174, 0, 10, {21, 19, 25, 175}, {12, 168, 33, 182}},
    };
    // Worked case "vertical half way": the track runs 156 pixels from 175 up to 19, so 50 of 100
    // puts the thumb's centre 78 above 175, at 97, and the half length 7 gives 90 to 104.
    for (const Case& c : cases) {
        ISliderCtl* s = Make(c.w, c.h);
        s->SliderSetMax(c.max);
        s->SliderSetPos(c.pos);
        // Cleared after the setters, so Last reads only this drawing.
        draw.Clear();
        s->CtlDraw();
        EXPECT_TRUE(draw.Last(kTrack) == c.track) << c.name;
        EXPECT_TRUE(draw.Last(kThumb) == c.thumb) << c.name;
        s->Release();
    }
}

// A 24 x 116 slider: track from 18 to 118, 100 pixels, in 256 bins.
TEST_F(Slider, TheValueComesFromThePointerInMaxPlusOneBinsClampedAtTheEnds)
{
    const struct Case {
        const char* name;
        float w, h;
        uint32_t max;
        int32_t x, y;
        int32_t want;
    } cases[] = {
        {"50 above the bottom: 128.5", 24, 116, 255, 20, 68, 128},
        {"at the bottom", 24, 116, 255, 20, 118, 0},
        {"below the bottom", 24, 116, 255, 20, 200, 0},
        {"at the top", 24, 116, 255, 20, 18, 255},
        {"above the top", 24, 116, 255, 20, -50, 255},
        {"one bin above the bottom", 24, 116, 99, 20, 117, 1},
        {"horizontal: the value grows to the left", 116, 24, 255, 68, 20, 128},
        {"horizontal right of the track", 116, 24, 255, 300, 20, 0},
        {"a maximum of 0 reads 0", 24, 116, 0, 20, 40, 0},
        {"a track under a pixel reads 0", 4, 4, 255, 12, 12, 0},
    };
    // Worked numbers: the track is 100 pixels and there are max + 1 = 256 bins; at the top, y 18
    // is 100 pixels up, 256 bins, clamped to 255; with max 99, y 117 is 1 pixel of 100 and one
    // bin, so 1.
    for (const Case& c : cases) {
        ISliderCtl* s = Make(c.w, c.h);
        s->SliderSetMax(c.max);
        s->CtlDraw();
        // A release with no press before: the grab offsets are 0.
        Mouse(s, MC_LUP, c.x, c.y);
        EXPECT_EQ(s->SliderGetPos(), c.want) << c.name;
        s->Release();
    }
}

TEST_F(Slider, APressOnTheThumbTracksTheDragAndTheReleaseTellsTheChange)
{
    ISliderCtl* s = Make(24, 116);
    // Focus starts on top so the test can see that the press clears it.
    winMgr.focus = top;
    int32_t x = 0, y = 0;
    ThumbCentre(&x, &y);
    // Pressed 3 pixels below the thumb's centre: the value stays where it was.
    Mouse(s, MC_LDOWN, x, y + 3);
    // The press 3 pixels below the centre keeps that offset as the grab, so the value does not
    // jump.
    EXPECT_EQ(winMgr.capture, s);
    EXPECT_EQ(winMgr.focus, nullptr);
    EXPECT_EQ(winMgr.lastCursor, uint32_t(CSR_ARROW));
    // The press alone sends one Tracking notice, carrying id 7 and the slider as sender.
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].msg, MSG_SliderTracking);
    EXPECT_EQ(notices.notices[0].id, 7u);
    EXPECT_EQ(notices.notices[0].sender, s);
    EXPECT_EQ(s->SliderGetPos(), 128);

    // Dragged so that the thumb's centre is 25 pixels above the bottom.
    Mouse(s, MC_LDRAG, x, 118 - 25 + 3);
    // With the 3-pixel grab taken off, the thumb's centre is at 93, which is 25 of the 100 track
    // pixels up from 118: 25 x 256 / 100 = 64.
    EXPECT_EQ(s->SliderGetPos(), 64);
    ASSERT_EQ(notices.notices.size(), 2u);
    EXPECT_EQ(notices.notices[1].msg, MSG_SliderTracking);
    // The redraw shows the thumb where the value puts it.
    ThumbCentre(&x, &y);
    EXPECT_EQ(y, 118 - 25);

    // The release uses the same grab: 75 pixels up gives 75 x 256 / 100 = 192, and the notice is
    // Changed instead of Tracking.
    Mouse(s, MC_LUP, x, 118 - 75 + 3);
    EXPECT_EQ(s->SliderGetPos(), 192);
    ASSERT_EQ(notices.notices.size(), 3u);
    EXPECT_EQ(notices.notices[2].msg, MSG_SliderChanged);
    EXPECT_EQ(winMgr.capture, nullptr);
}

TEST_F(Slider, APressOffTheThumbAndTheRightButtonLeaveTheValue)
{
    ISliderCtl* s = Make(24, 116);
    const RECT thumb = draw.Last(kThumb);
    // On the track below the thumb, and on the thumb's own edge.
    for (int32_t y : {thumb.bottom + 10, thumb.top}) {
        // A press on the track, or on the thumb's top edge, counts as off the thumb: no capture
        // and no notice.
        Mouse(s, MC_LDOWN, 22, y);
        EXPECT_EQ(s->SliderGetPos(), 128);
        EXPECT_EQ(winMgr.capture, nullptr);
    }
    EXPECT_TRUE(notices.notices.empty());
    // A right press sends Changed but leaves the value as it was.
    Mouse(s, MC_RDOWN, 22, 20);
    EXPECT_EQ(s->SliderGetPos(), 128);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].msg, MSG_SliderChanged);
    // Moves without a button and right releases do nothing.
    Mouse(s, MC_MOVE, 22, 20);
    Mouse(s, MC_RUP, 22, 20);
    EXPECT_EQ(notices.notices.size(), 1u);
    // Without a notify target nothing is told.
    s->CtlSetNotify(nullptr);
    // With a null notify target, this release is not recorded.
    Mouse(s, MC_LUP, 22, 20);
    EXPECT_EQ(notices.notices.size(), 1u);
}

TEST_F(Slider, TheFirstKindFillsItsBackgroundAndTheSecondRestoresIt)
{
    // Colour 4 set on the parent is what the first kind fills its background with.
    top->Msg(MSG_CtlSetColor4, MsgParm(0xFF445566));
    ISliderCtl* s = Make(26, 174);
    const RECT* rect = s->CtlGetRect();
    // The first fill is that background, covering the slider's whole rectangle; the first kind
    // restores nothing.
    ASSERT_FALSE(draw.fills.empty());
    EXPECT_EQ(draw.fills[0].color, 0xFF445566u);
    EXPECT_TRUE(draw.fills[0].rect == *rect);
    EXPECT_TRUE(draw.restores.empty());
    // The first kind draws exactly one outline and one frame; these are the colour and style it
    // passes.
    EXPECT_EQ(draw.outlines, std::vector<uint32_t>{98});
    EXPECT_EQ(draw.frameStyles, std::vector<int32_t>{4});

    draw.Clear();
    // The second kind restores its background through the margin call instead of filling it.
    ISliderCtl* s2 = Make(26, 174, true);
    ASSERT_EQ(draw.restores.size(), 1u);
    EXPECT_TRUE(draw.restores[0] == *s2->CtlGetRect());
    // Its single outline takes the style manager's button body colour at index 1.
    const uint32_t styleLine = GPObj<IUIStyleMgr>(hUIStyleMgr)->UIStyleGetColor(UIE_BUTTON, kUIStateBody, 1);
    EXPECT_EQ(draw.outlines, std::vector<uint32_t>{styleLine});
    EXPECT_EQ(draw.fills.size(), 2u);   // the track and the thumb only
}

TEST_F(Slider, TheKeywordsSetThePositionAndMaximumAndRefuseMissingFields)
{
    const struct Case {
        const char* name;
        const char16_t* line;
        bool made;
        int32_t max, pos;
    } cases[] = {
        {"a channel at 0", u"708,PARENT,326,115,26,174,0,255,0", true, 255, 0},
        {"a channel at 128", u"709,PARENT,359,115,26,174,0,255,128", true, 255, 128},
        {"no position", u"709,PARENT,359,115,26,174,0,255", false, 0, 0},
        {"a maximum that is no number", u"709,PARENT,359,115,26,174,0,x,1", false, 0, 0},
    };
    for (const Case& c : cases) {
        for (bool second : {false, true}) {
            const char16_t* cursor = c.line;
            IMObject* parent = top;
            // The fields run id, PARENT, x, y, w, h, 0, maximum, position; a missing position or a
            // maximum that is not a number makes nothing, with either maker.
            IMObject* made = second ? MakeSlider2(&cursor, &parent) : MakeSlider(&cursor, &parent);
            ASSERT_EQ(made != nullptr, c.made) << c.name;
            if (!made)
                continue;
            auto* s = AsView<ISliderCtl>(made);
            EXPECT_EQ(s->SliderGetMax(), c.max);
            EXPECT_EQ(s->SliderGetPos(), c.pos);
            s->Release();
        }
    }
}
