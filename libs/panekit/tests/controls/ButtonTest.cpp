// Buttons driven by scripted mouse packets in a window on the headless
// display: what each style tells its notify target, writes into its bound
// variable and shows, and how radio groups, end-dialog marks and default
// key clicks behave.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "../window/WinFixture.h"

namespace {

// A notify target that keeps every button notice in order.
class Notices : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_BtnNotify)
            states.push_back(static_cast<MSGS_BtnNotify*>(parm)->down);
        else if (id == MSG_BtnRightClick)
            ++rightClicks;
        else if (id == MSG_BtnOwnerDraw)
            ++ownerDraws;
        return nullptr;
    }
    std::vector<int> states;
    int rightClicks = 0;
    int ownerDraws = 0;
};

// A parent that stands in for a dialog and keeps the end requests.
class EndProbe : public CControl {
public:
    // The location goes through this object's own Msg, which hands it on to CControl. The
    // const_cast is needed only because Msg takes a non-const parameter.
    explicit EndProbe(IMObject* parent) : CControl(parent, 0)
    {
        const CTRLLOC all{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
        Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(&all));
    }
    // Only MSG_DlgEnd is kept: its parameter is read with MsgU32, and the tests compare it with
    // the ending button's DbId. Every other message goes to CControl, so the probe still works as
    // an ordinary parent for the buttons.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DlgEnd) {
            ends.push_back(MsgU32(parm));
            return nullptr;
        }
        return CControl::Msg(id, parm);
    }
    std::vector<uint32_t> ends;
};

// Turns x, y, width and height into a parent-relative rectangle whose right and bottom are x + w
// and y + h. For example, At(10, 10, 100, 20) gives 10,10 to 110,30, the standard button of these
// tests, whose middle is kInX, kInY.
constexpr CTRLLOC At(float x, float y, float w, float h)
{
    return CTRLLOC{int32_t(CTRLLOC_PARENT), x, y, x + w, y + h, 0};
}

// A point inside the standard button of these tests, one outside it and
// one on the mark box of a check-style button.
constexpr int32_t kInX = 60, kInY = 20;
// y 250 is below every button made here; their rectangles lie between y 10 and y 150.
constexpr int32_t kOutX = 300, kOutY = 250;
// x 13 is 3 pixels right of the standard button's left edge at 10.
constexpr int32_t kMarkX = 13, kMarkY = 20;

// One mouse packet to replay: the MC_ code and the point that goes into both coordinate pairs of
// the packet.
struct Step {
    int32_t code;
    int32_t x, y;
};
const Step kDown{MC_LDOWN, kInX, kInY};
const Step kUp{MC_LUP, kInX, kInY};
const Step kUpOut{MC_LUP, kOutX, kOutY};
// kDragOut and kUpOut move the pointer off the button while the left button is held, so each case
// can tell a release inside from one outside.
const Step kDragOut{MC_LDRAG, kOutX, kOutY};
const Step kLeave{MC_LEAVE, kOutX, kOutY};
const Step kDouble{MC_LDBLCLK, kInX, kInY};
const Step kMarkDown{MC_LDOWN, kMarkX, kMarkY};

} // namespace

// Every button is a child of an EndProbe that sits in the fixture's window. Notices go to the
// shared Notices object, and end requests collect in parent->ends.
class Buttons : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        // The probe is made after WinFixture::SetUp, because that is where m_win comes from.
        parent = new EndProbe(m_win);
    }
    // Sends MSG_WinLayout, which places the buttons from their CTRLLOC rectangles. Tests call it
    // after making buttons and before replaying steps whose points assume those places.
    void Layout() { m_win->Msg(MSG_WinLayout, nullptr); }
    // Each step goes straight to the button's MSG_CtlMouse with the button and the window in the
    // packet. No hit test picks the receiver, so a release at kOutX, kOutY still reaches the
    // button it was meant for.
    void Play(IMObject* button, const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            MOUSEPKT p{s.code, s.x, s.y, 0, button, m_win, 0, s.x, s.y};
            button->Msg(MSG_CtlMouse, &p);
        }
    }
    // Makes a self-painted button with id 10 at (x, 10), 100 by 20, captioned "Caption", with an
    // empty second caption and both trailing flags false. The value is what a radio style writes
    // into its bound variable.
    IButtonCtl* Button(BUTTONTYPE type, int32_t value = 0, float x = 10)
    {
        const CTRLLOC loc = At(x, 10, 100, 20);
        IButtonCtl* b = MakeButtonCtl(parent, 10, &loc, type, value, u"Caption", u"", false, false);
        b->CtlSetNotify(&notices);
        return b;
    }

    EndProbe* parent = nullptr;
    Notices notices;
};

struct ButtonCase {
    const char* name;
    BUTTONTYPE type;
    std::vector<Step> steps;
    std::vector<int> notices;
    // Both trailing flags are false here; the end-dialog and default cases have their own tests.
    int32_t variable;   // starts at 0; the radio button's value is 2
    int32_t state;
};

TEST_F(Buttons, EachStyleNotifiesAndWritesItsVariableAsTheMouseGoes)
{
    // In these rows a switch sends only 1 on its first click and only 0 on its second. Tray, flat,
    // no-frame and plain buttons send a single 0 per click. A press with no release, or a release
    // with no press, sends nothing.
    const ButtonCase cases[] = {
        {"3-D click", BT_BTN3D, {kDown, kUp}, {1, 0}, 0, 0},
        {"3-D released outside", BT_BTN3D, {kDown, kDragOut, kUpOut}, {1, 0}, 0, 0},
        {"3-D double click", BT_BTN3D, {kDown, kUp, kDouble, kUp}, {1, 0, 1, 0}, 0, 0},
        {"switch on", BT_SWITCH, {kDown, kUp}, {1}, 1, 1},
        {"switch on and off", BT_SWITCH, {kDown, kUp, kDown, kUp}, {1, 0}, 0, 0},
        {"switch dragged off shows off, toggles on release", BT_SWITCH, {kDown, kDragOut, kUpOut}, {1}, 1, 1},
        {"check on the mark", BT_CHECKBOX, {kMarkDown, kUp}, {1}, 1, 1},
        {"check beside the mark", BT_CHECKBOX, {kDown, kUp}, {1}, 1, 1},
        {"check twice", BT_CHECKBOX, {kMarkDown, kUp, kMarkDown, kUp}, {1, 0}, 0, 0},
        {"radio writes its value", BT_RADIOBTN, {kDown, kUp}, {1}, 2, 1},
        {"tray", BT_TRAY, {kDown, kUp}, {0}, 0, 0},
        {"flat", BT_FLAT, {kDown, kUp}, {0}, 0, 0},
        {"no frame", BT_NOFRAME, {kDown, kUp}, {0}, 0, 0},
        {"plain", BT_PLAIN, {kDown, kUp}, {0}, 0, 0},
        {"left before the release: no click", BT_SWITCH, {kDown, kLeave, kUp}, {}, 0, 0},
        {"release without a press", BT_BTN3D, {kUp}, {}, 0, 0},
    };
    // Each case gets a fresh button, variable and notice list, and the button is released at the
    // end, so no state carries from one row to the next.
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        notices.states.clear();
        // Only the radio style gets the value 2. A 2 in the variable can then only come from that
        // value, and never from a toggle's 1.
        IButtonCtl* b = Button(c.type, c.type == BT_RADIOBTN ? 2 : 0);
        int32_t variable = 0;
        b->BtnBindVar(&variable);
        Layout();
        Play(b, c.steps);
        EXPECT_EQ(notices.states, c.notices);
        EXPECT_EQ(variable, c.variable);
        EXPECT_EQ(b->BtnGetState(), c.state);
        // The press let go of the mouse again.
        EXPECT_NE(AsView<IWinMgr>(pgp[hWinMgr])->WinMgrGetCapture(), b);
        b->Release();
    }
}

// The radio buttons sit at x 10, 120 and 230, each 100 wide, with values 0, 1 and 2, all bound to
// choice.
TEST_F(Buttons, ThreeRadioButtonsShareOneVariable)
{
    int32_t choice = 0;
    IButtonCtl* radios[3];
    for (int i = 0; i < 3; ++i) {
        radios[i] = Button(BT_RADIOBTN, i, 10.0f + 110.0f * float(i));
        radios[i]->BtnBindVar(&choice);
    }
    Layout();
    // x 280 lies inside the third button's span of 230 to 330.
    Play(radios[2], {{MC_LDOWN, 280, 20}, {MC_LUP, 280, 20}});
    EXPECT_EQ(choice, 2);
    // The release repainted the group: only the third shows selected.
    EXPECT_EQ(radios[0]->BtnGetState(), 0);
    EXPECT_EQ(radios[1]->BtnGetState(), 0);
    EXPECT_EQ(radios[2]->BtnGetState(), 1);

    // The style-painted radio buttons do the same through their parent.
    IButtonCtl* styled[3];
    for (int i = 0; i < 3; ++i) {
        // This row is at y 50 to 70, with ids 20 to 22. The point 170,60 falls in the second
        // button's span of 120 to 220.
        const CTRLLOC loc = At(10.0f + 110.0f * float(i), 50, 100, 20);
        styled[i] = MakeRadioButton(parent, 20 + uint32_t(i), &loc, i, false, false);
        styled[i]->BtnBindVar(&choice);
    }
    Layout();
    Play(styled[1], {{MC_LDOWN, 170, 60}, {MC_LUP, 170, 60}});
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(styled[0]->BtnGetState(), 0);
    EXPECT_EQ(styled[1]->BtnGetState(), 1);
    EXPECT_EQ(styled[2]->BtnGetState(), 0);
}

// Both kinds of radio button are made with the value 3 and then given 4. Only a click that writes
// 4 passes, so the value given at creation must have been replaced.
TEST_F(Buttons, ValuesChangeWithoutChangingTheStyle)
{
    int32_t choice = -1;
    const CTRLLOC loc = At(10, 10, 100, 20);
    IButtonCtl* r = MakeRadioButton(parent, 5, &loc, 3, false, false);
    IButtonCtl* b = Button(BT_RADIOBTN, 3, 120);
    for (IButtonCtl* x : {r, b}) {
        x->BtnBindVar(&choice);
        x->BtnSetValue(4);
    }
    Layout();
    Play(r, {kDown, kUp});
    EXPECT_EQ(choice, 4);
    // Resetting to -1 makes sure the second 4 comes from b's click and is not left over from r's.
    choice = -1;
    Play(b, {{MC_LDOWN, 170, 20}, {MC_LUP, 170, 20}});
    EXPECT_EQ(choice, 4);
    EXPECT_EQ(b->BtnGetState(), 1);
}

TEST_F(Buttons, StylePaintedButtonsTellTheirTargetOnPressAndRelease)
{
    struct Case {
        const char* name;
        IButtonCtl* button;
        std::vector<Step> steps;
        std::vector<int> notices;
        int32_t variable;
    };
    const CTRLLOC loc = At(10, 10, 100, 20);
    int32_t variable = 0;
    IButtonCtl* check = MakeCheckBox(parent, 1, &loc, false, false, u"Check");
    IButtonCtl* push = MakePushButton(parent, 2, &loc, u"Push", false, false);
    IButtonCtl* radio = MakeRadioButton(parent, 3, &loc, 7, false, false);
    // The three buttons share one rectangle, which is harmless because Play addresses each one
    // directly. The push button is never bound, and variable is not reset between rows: "off
    // again" needs the 1 from the row before it to turn back into 0.
    const Case cases[] = {
        {"check box toggles on the press", check, {kDown, kUp}, {1, 1}, 1},
        {"check box off again", check, {kDown, kUp}, {0, 0}, 0},
        {"push button released outside", push, {kDown, kUpOut}, {1, 0}, 0},
        {"radio button", radio, {kDown, kUp}, {1, 0}, 7},
    };
    Layout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.states.clear();
        c.button->CtlSetNotify(&notices);
        if (c.button != push)
            c.button->BtnBindVar(&variable);
        Play(c.button, c.steps);
        EXPECT_EQ(notices.states, c.notices);
        EXPECT_EQ(variable, c.variable);
    }
}

TEST_F(Buttons, GetStateAnswersTheBoxOrItsVariable)
{
    const CTRLLOC loc = At(10, 10, 100, 20);
    IButtonCtl* check = MakeCheckBox(parent, 1, &loc, false, false, u"Check");
    Layout();
    Play(check, {kDown, kUp});
    EXPECT_EQ(check->BtnGetState(), 1) << "without a variable the box's own state";
    int32_t variable = 5;
    check->BtnBindVar(&variable);
    EXPECT_EQ(check->BtnGetState(), 5) << "with one, the variable's value";
    check->BtnBindVar(nullptr);
    EXPECT_EQ(check->BtnGetState(), 1) << "unbinding leaves the state";

    // The push button is never laid out or clicked, so these results come from BtnSetState alone.
    IButtonCtl* push = MakePushButton(parent, 2, &loc, u"Push", false, false);
    push->BtnSetState(true);
    EXPECT_EQ(push->BtnGetState(), 1);
    push->BtnSetState(false);
    EXPECT_EQ(push->BtnGetState(), 0);
}

TEST_F(Buttons, EndDialogMarksEndTheParentWithTheButtonsId)
{
    struct Case {
        const char* name;
        IButtonCtl* button;
        std::vector<Step> steps;
    };
    const CTRLLOC loc = At(10, 10, 100, 20);
    // Ids 31 to 35 are all different, so each recorded end can be matched to its own button. The
    // flat button ends on a lone right press, with no release.
    const Case cases[] = {
        {"self-painted, left click", MakeButtonCtl(parent, 31, &loc, BT_BTN3D, 0, u"A", nullptr, true, false),
         {kDown, kUp}},
        {"self-painted, right click", MakeButtonCtl(parent, 32, &loc, BT_FLAT, 0, u"B", nullptr, true, false),
         {{MC_RDOWN, kInX, kInY}}},
        {"push button, released outside", MakePushButton(parent, 33, &loc, u"C", true, false), {kDown, kUpOut}},
        {"check box", MakeCheckBox(parent, 34, &loc, true, false, u"D"), {kDown, kUp}},
        {"radio button", MakeRadioButton(parent, 35, &loc, 0, true, false), {kDown, kUp}},
    };
    Layout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parent->ends.clear();
        c.button->CtlSetNotify(&notices);
        Play(c.button, c.steps);
        ASSERT_EQ(parent->ends.size(), 1u);
        EXPECT_EQ(parent->ends[0], c.button->DbId());
    }
    // The total is taken over all rows, so only the right-click row may have sent a right-click
    // notice.
    EXPECT_EQ(notices.rightClicks, 1);

    // Without the mark nothing ends.
    parent->ends.clear();
    IButtonCtl* plain = MakePushButton(parent, 36, &loc, u"E", false, false);
    Layout();
    Play(plain, {kDown, kUp});
    EXPECT_TRUE(parent->ends.empty());
}

TEST_F(Buttons, KeysClickOnlyTheDefaultButton)
{
    // The last argument of MakeButtonCtl stays false here, so b starts out as not the default.
    IButtonCtl* b = Button(BT_SWITCH);
    Layout();
    EXPECT_FALSE(b->CtlKey(KEY_ENTER));
    EXPECT_FALSE(b->CtlKey(KEY_ESC));
    EXPECT_TRUE(notices.states.empty()) << "no click, and Esc does not reach the control base";

    // The DEFAULT option only sets the control base's mark.
    const CTRLLOC loc = At(10, 10, 100, 20);
    // The last argument, true, is the DEFAULT option. The notice list stays empty, so Enter did
    // not click it.
    IButtonCtl* marked = MakeButtonCtl(parent, 11, &loc, BT_SWITCH, 0, u"D", nullptr, false, true);
    marked->CtlSetNotify(&notices);
    marked->CtlKey(KEY_ENTER);
    EXPECT_TRUE(notices.states.empty());

    b->BtnSetDefault(true);
    // Once BtnSetDefault(true) has been called, any key, here 'x', produces one press and one
    // release notice.
    EXPECT_FALSE(b->CtlKey(u'x')) << "the key counts as not taken";
    EXPECT_EQ(notices.states, (std::vector<int>{1, 0}));
    // The click made it a 3-D button: a press now shows it down.
    notices.states.clear();
    Play(b, {kDown});
    EXPECT_EQ(notices.states, (std::vector<int>{1}));
    EXPECT_EQ(b->BtnGetState(), 1);
}

TEST_F(Buttons, OwnerDrawingIsOfferedOnEveryPaint)
{
    // The count is taken after Layout, so any paint that layout causes is left out of the
    // comparison.
    IButtonCtl* b = Button(BT_BTN3D);
    Layout();
    const int before = notices.ownerDraws;
    b->CtlDraw();
    EXPECT_EQ(notices.ownerDraws, before + 1);
    b->CtlSetNotify(nullptr);
    b->CtlDraw();
    EXPECT_EQ(notices.ownerDraws, before + 1);
}

// The cut is seen in the paint: a centred caption of 300 characters lands
// where its first 259 do, and one of 258 does not.
TEST_F(Buttons, CaptionsAreCutTo259Characters)
{
    // The letters run from a to z over and over, so captions of different lengths paint different
    // glyphs at their ends.
    auto text = [](size_t n) {
        std::u16string s;
        for (size_t i = 0; i < n; ++i)
            s += char16_t(u'a' + i % 26);
        return s;
    };
    const CTRLLOC loc = At(10, 10, 200, 24);
    // Each paint makes a fresh plain button with id 1 in the same rectangle, copies the whole
    // window image and then releases the button.
    auto paint = [&](const std::u16string& caption) {
        IButtonCtl* b = MakeButtonCtl(parent, 1, &loc, BT_PLAIN, 0, caption.c_str(), nullptr, false, false);
        Layout();
        b->CtlDraw();
        auto* img = static_cast<IImage*>(m_win->Msg(MSG_DrawGetImage, nullptr));
        IMGBITS* bits = img->ImgGetBits();
        std::vector<uint32_t> pixels(bits->pixels, bits->end);
        b->Release();
        return pixels;
    };
    // kBtnMaxCaption is the cut length. One character fewer than the cut must already paint
    // differently.
    const auto cut = paint(text(kBtnMaxCaption));
    EXPECT_EQ(paint(text(300)), cut);
    EXPECT_NE(paint(text(kBtnMaxCaption - 1)), cut);
}

TEST_F(Buttons, ASecondCaptionShowsWhileTheStateIsSet)
{
    const CTRLLOC loc = At(10, 10, 100, 24);
    auto paint = [&](const char16_t* caption, const char16_t* caption2, bool state) {
        IButtonCtl* b = MakeButtonCtl(parent, 1, &loc, BT_SWITCH, 0, caption, caption2, false, false);
        b->BtnSetState(state);
        Layout();
        b->CtlDraw();
        auto* img = static_cast<IImage*>(m_win->Msg(MSG_DrawGetImage, nullptr));
        IMGBITS* bits = img->ImgGetBits();
        std::vector<uint32_t> pixels(bits->pixels, bits->end);
        b->Release();
        return pixels;
    };
    // When the state is set, the second caption paints exactly like a button whose first caption
    // is that text. When the state is off, the first caption paints.
    EXPECT_EQ(paint(u"Off", u"On", true), paint(u"On", u"", true));
    EXPECT_EQ(paint(u"Off", u"On", false), paint(u"Off", u"", false));
    EXPECT_NE(paint(u"Off", u"", false), paint(u"Off", u"", true)) << "the frame sinks with the state";
}

TEST_F(Buttons, KeywordsMakeButtonsWithTheirMarks)
{
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    // The rows test, in order: a radio button with an end mark, a lower-case style word, a check
    // box with DEFAULT, a push button with both marks, and a radio button whose second caption is
    // given as "dropped".
    const std::u16string text = u"BUTTON 1,PARENT,10,10,100,20,0,RADIOBTN,3,\"R\",\"\",ENDDLG\n"
                                u"BUTTON 2,PARENT,10,40,100,20,0,flat,\"\",\"\",NONE\n"
                                u"CHECKBOX 3,PARENT,10,70,100,20,0,\"C\",DEFAULT\n"
                                u"PUSHBUTTON 4,PARENT,10,100,100,20,0,\"P\",ENDDLG+DEFAULT\n"
                                u"RADIOBTN 5,PARENT,10,130,100,20,0,6,\"R\",\"dropped\",NONE\n"
                                u"END\n";
    ASSERT_NE(maker->MakeMgrRunScript(parent, text.c_str()), nullptr);
    Layout();
    auto child = [&](uint32_t id) { return AsView<IButtonCtl>(parent->DbFindChildId(id)); };
    int32_t variable = 0;
    child(1)->BtnBindVar(&variable);
    child(5)->BtnBindVar(&variable);
    Play(child(1), {kDown, kUp});
    EXPECT_EQ(variable, 3);
    EXPECT_EQ(parent->ends, (std::vector<uint32_t>{1}));
    // x 20, y 140 lies inside child 5's rectangle, which runs from 10,130 to 110,150.
    Play(child(5), {{MC_LDOWN, 20, 140}, {MC_LUP, 20, 140}});
    EXPECT_EQ(variable, 6);
    parent->ends.clear();
    Play(child(4), {kDown, kUp});
    EXPECT_EQ(parent->ends, (std::vector<uint32_t>{4}));
    // Every keyword, whichever style it names, makes an object that reports DBOTYPE_BUTTON.
    for (uint32_t id = 1; id <= 5; ++id)
        EXPECT_EQ(child(id)->Msg(MSG_DbOType, nullptr), MsgParm(DBOTYPE_BUTTON));

    // The failed script must leave no child with id 9 behind.
    EXPECT_EQ(maker->MakeMgrRunScript(parent, u"BUTTON 9,PARENT,0,0,10,10,0,ROUND,\"\",\"\",NONE\nEND\n"), nullptr)
        << "a style word not in the list makes nothing";
    EXPECT_EQ(parent->DbFindChildId(9), nullptr);
}
