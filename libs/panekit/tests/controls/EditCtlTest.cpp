// The edit field driven by key and mouse sequences: caret moves, Shift
// selections, deletion, the clipboard keys, the notices, numbers, and texts
// far longer than a fixed table would hold.

#include "EditFixture.h"

#include <string>
#include <vector>

namespace {

// A notify target that keeps what the field tells it.
class EditNotices : public IMObject {
public:
    // One recorded notice: the id the field sent and the text it carried, which stays empty for
    // the focus-lost and button notices.
    struct Notice {
        uint32_t id;
        std::u16string text;
    };
    // Records Enter and Tab with the text read from their MSGS_EditText, and focus-lost and button
    // notices with empty text; every other id is dropped. Only the Tab notice gets an answer, so
    // the Tab tests can steer whether an Enter notice follows it.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_EditEnter || id == MSG_EditTab)
            seen.push_back(Notice{id, static_cast<MSGS_EditText*>(parm)->text});
        else if (id == MSG_EditFocusLost || id == MSG_BtnNotify)
            seen.push_back(Notice{id, u""});
        // MsgParmBool(false) reads as an unanswered Tab, after which the tests expect an Enter
        // notice as well.
        return id == MSG_EditTab ? MsgParmBool(tabAnswer) : nullptr;
    }
    std::vector<Notice> seen;
    bool tabAnswer = false;
};

// The flag lies above the 16 key bits, so Key strips it with 0xFFFF and turns it into the fake
// Shift state instead of sending it to the field.
constexpr uint32_t kEditShift = 0x10000;   // in the tables: the key is pressed with Shift
// The ASCII control codes for Ctrl+A, Ctrl+C, Ctrl+V and Ctrl+X, the letters' places in the
// alphabet.
constexpr uint32_t kCtrlA = 1, kEditCtrlC = 3, kEditCtrlV = 22, kCtrlX = 24;

} // namespace

class EditCtl : public ControlTreeFixture {
protected:
    // Each test starts with field id 7 under the tree's top, at (10,10), 200 by 24, holding
    // "abcd".
    void SetUp() override
    {
        ControlTreeFixture::SetUp();
        const CTRLLOC loc = CtlAt(10, 10, 200, 24);
        edit = MakeEditCtl(top, 7, &loc, u"abcd");
        ASSERT_NE(edit, nullptr);
    }
    // Shift is down only during the one CtlKey call, where the field asks for it through
    // MSG_WinMgrIsShiftDown. It is cleared afterwards so later keys and mouse packets do not see
    // it. Returns whether the field took the key.
    bool Key(uint32_t k)
    {
        winMgr.shift = (k & kEditShift) != 0;
        const bool taken = edit->CtlKey(k & 0xFFFF);
        winMgr.shift = false;
        return taken;
    }
    // The selection as the field shows it to the clipboard and to typing:
    // Ctrl+C copies it, then "|" replaces it.
    std::pair<std::u16string, std::u16string> Shown()
    {
        // Copying first keeps the selection's text before "|" overwrites it. With no selection the
        // cases expect an empty clip and "|" at the caret. Both the text and the clipboard change,
        // so call this once, after a case's last key.
        Key(kEditCtrlC);
        Key(u'|');
        return {winMgr.clip, edit->EditGetText()};
    }

    IEditCtl* edit = nullptr;
};

TEST_F(EditCtl, KeysMoveTheCaretAndShiftSelectsFromTheAnchor)
{
    // The two expected strings are what Shown returns after the keys.
    const struct Case {
        const char* name;
        std::vector<uint32_t> keys;
        std::u16string selected;
        std::u16string text;   // "|" marks where the caret or selection was
    } cases[] = {
        {"a new field's caret is at 0", {}, u"", u"|abcd"},
        {"End goes to the end", {KEY_END}, u"", u"abcd|"},
        {"Left steps back", {KEY_END, KEY_LEFT}, u"", u"abc|d"},
        {"Left at 0 stays", {KEY_LEFT}, u"", u"|abcd"},
        {"Right at the end stays", {KEY_END, KEY_RIGHT}, u"", u"abcd|"},
        {"Shift+Left selects back", {KEY_END, KEY_LEFT | kEditShift, KEY_LEFT | kEditShift}, u"cd", u"ab|"},
        {"Shift+Right selects forward", {KEY_RIGHT | kEditShift, KEY_RIGHT | kEditShift}, u"ab", u"|cd"},
        {"Shift+Left shrinks a forward selection", {KEY_RIGHT, KEY_RIGHT | kEditShift, KEY_RIGHT | kEditShift, KEY_LEFT | kEditShift},
         u"b", u"a|cd"},
        {"Shift+Left at 0 without a selection does nothing", {KEY_LEFT | kEditShift}, u"", u"|abcd"},
        {"Shift+Right at the end does nothing", {KEY_END, KEY_RIGHT | kEditShift}, u"", u"abcd|"},
        {"Home with Shift collapses to 0", {KEY_END, KEY_LEFT | kEditShift, KEY_HOME | kEditShift}, u"", u"|abcd"},
        {"Right with a selection goes one past its end", {KEY_RIGHT | kEditShift, KEY_RIGHT}, u"", u"ab|cd"},
        {"Left with a selection goes one before its start",
         {KEY_END, KEY_LEFT | kEditShift, KEY_LEFT}, u"", u"ab|cd"},
        {"Up, Down and LF change nothing", {KEY_RIGHT, KEY_UP, KEY_DOWN, 10}, u"", u"a|bcd"},
        {"Ctrl+A selects all", {KEY_RIGHT, kCtrlA}, u"abcd", u"|"},
        {"Backspace deletes before the caret", {KEY_END, KEY_BACK}, u"", u"abc|"},
        {"Backspace at 0 does nothing", {KEY_BACK}, u"", u"|abcd"},
        {"Backspace deletes a selection", {KEY_RIGHT | kEditShift, KEY_RIGHT | kEditShift, KEY_BACK}, u"", u"|cd"},
        {"Delete deletes after the caret", {KEY_DEL}, u"", u"|bcd"},
        {"Delete at the end does nothing", {KEY_END, KEY_DEL}, u"", u"abcd|"},
        {"Delete deletes a selection", {KEY_END, KEY_LEFT | kEditShift, KEY_DEL}, u"", u"abc|"},
        {"typing replaces the selection", {KEY_RIGHT | kEditShift, u'x'}, u"", u"x|bcd"},
        {"typing inserts at the caret", {KEY_RIGHT, u'x', u'y'}, u"", u"axy|bcd"},
    };
    // Each case restarts from "abcd" with the caret at 0. Example, "Shift+Left shrinks": Right
    // puts the caret at 1, two Shift+Rights select "bc" from anchor 1, Shift+Left leaves "b", and
    // typing "|" over it gives "a|cd".
    for (const Case& c : cases) {
        edit->EditSetText(u"abcd");
        Key(KEY_HOME);
        for (uint32_t k : c.keys)
            EXPECT_TRUE(Key(k)) << c.name;
        const auto [selected, text] = Shown();
        EXPECT_EQ(selected, c.selected) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

// Only the listed codes are checked. Codes in the same high range split both ways in the table, so
// the field must know particular key codes, not a cut-off value.
TEST_F(EditCtl, OnlyCharactersAreInsertedNeverKeyCodes)
{
    const struct Case {
        uint32_t code;
        bool inserted;
    } cases[] = {
        {u'a', true},    {u' ', true},    {0xE9, true},    {0x4E2D, true},  {0xEFFF, true},
        {0xF000, true},  {0xFF21, true},  {0xF00D, true},  {0xF111, true},
        {0, false},      {2, false},      {7, false},      {11, false},     {31, false},
        {KEY_PGUP, false}, {KEY_PGDN, false}, {KEY_INSERT, false},
        {KEY_PRINT, false}, {0xF00B, false}, {KEY_HELP, false}, {KEY_F1, false},
        {0xF108, false}, {KEY_F16, false},
    };
    for (const Case& c : cases) {
        // The expected "ab" plus the character shows that EditSetText leaves the caret at the end
        // of the new text.
        edit->EditSetText(u"ab");
        const bool taken = Key(c.code);
        const std::u16string text = edit->EditGetText();
        if (c.inserted) {
            EXPECT_TRUE(taken) << std::hex << c.code;
            // Each inserted code fits one UTF-16 unit, so the expected text grows by exactly one
            // unit.
            EXPECT_EQ(text, u"ab" + std::u16string(1, char16_t(c.code))) << std::hex << c.code;
        } else {
            // Not a key of the field: it goes on to the next handler.
            EXPECT_FALSE(taken) << std::hex << c.code;
            EXPECT_EQ(text, u"ab") << std::hex << c.code;
        }
    }
}

TEST_F(EditCtl, CutCopyAndPasteGoThroughTheClipboardWithTheirLineEnds)
{
    // The text holds a bare LF so that the clipboard conversion in both directions can be seen.
    edit->EditSetText(u"one\ntwo");
    Key(kCtrlA);
    Key(kEditCtrlC);
    // Copy widens each LF to CR LF.
    EXPECT_EQ(winMgr.clip, u"one\r\ntwo");
    Key(KEY_HOME);
    Key(KEY_RIGHT | kEditShift);
    Key(KEY_RIGHT | kEditShift);
    // Cut copies "on" and removes it, leaving the caret at 0.
    Key(kCtrlX);
    EXPECT_EQ(winMgr.clip, u"on");
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"e\ntwo");
    // hasClip is already true from the copy, so the paste reads this string.
    winMgr.clip = u"A\r\nB";
    Key(KEY_END);
    Key(kEditCtrlV);
    // Paste narrows CR LF back to LF and inserts at the caret, which End put after "two".
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"e\ntwoA\nB");
    Key(u'!');   // the caret stands after the pasted text
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"e\ntwoA\nB!");

    // An empty clipboard only deletes the selection.
    winMgr.hasClip = false;
    Key(kCtrlA);
    // With hasClip false the fake's paste answer is null.
    Key(kEditCtrlV);
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"");
}

TEST_F(EditCtl, AFiveThousandUnitPasteIsKeptLaidOutAndDrawnWhole)
{
    // The last unit is made a 'z' so that a cut-off tail would show.
    constexpr size_t kLong = 5000;
    std::u16string big(kLong, u'x');
    big[kLong - 1] = u'z';
    // A fresh fixture has never copied, so hasClip must be set by hand for the paste to find text.
    winMgr.hasClip = true;
    winMgr.clip = big;
    edit->EditClear();
    Key(kEditCtrlV);
    // The '!' lands after the 5,000 pasted units only if the caret followed the paste.
    Key(u'!');
    EXPECT_EQ(std::u16string(edit->EditGetText()), big + u"!");

    // Layout gives the field its rectangle, which the x positions below are measured from.
    Layout();
    winMgr.focus = nullptr;
    edit->Msg(MSG_CtlSetFocus, nullptr);   // draws with the caret
    // Drops what SetFocus drew, so only this CtlDraw is counted.
    draw.Clear();
    edit->CtlDraw();
    ASSERT_EQ(draw.texts.size(), 1u);
    EXPECT_EQ(draw.texts[0].text, big + u"!");
    // The caret sits after the last of the 5,001 characters.
    const int32_t x0 = edit->CtlGetRect()->left + 6;
    const auto carets = draw.FillsOf(0x33);
    ASSERT_EQ(carets.size(), 1u);
    // With a pitch of 10, the 5,001 characters end at x0 + 50010, and the caret fill is expected
    // one pixel left of that, at x0 + 50009.
    EXPECT_EQ(carets[0].rect.left, x0 + PitchDraw::kPitch * int32_t(kLong + 1) - 1);

    // Selecting the last three characters draws three runs at their boundaries.
    Key(KEY_LEFT | kEditShift);
    Key(KEY_LEFT | kEditShift);
    Key(KEY_LEFT | kEditShift);
    draw.Clear();
    edit->CtlDraw();
    // Nothing follows the selection, so two runs are drawn.
    ASSERT_EQ(draw.texts.size(), 2u);
    // The unselected run is the first 4998 units, kLong - 2; the two runs are expected in two
    // different colors.
    EXPECT_EQ(draw.texts[0].text.size(), kLong - 2);
    EXPECT_EQ(draw.texts[0].color, 0x73u);
    EXPECT_EQ(draw.texts[1].text, u"xz!");
    // The selected run starts at unit 4998: x0 + 10 × 4998 = x0 + 49980.
    EXPECT_EQ(draw.texts[1].x, x0 + PitchDraw::kPitch * int32_t(kLong - 2));
    EXPECT_EQ(draw.texts[1].color, 0x75u);
}

TEST_F(EditCtl, EnterTabAndEscTellTheTargetAndGoOn)
{
    // The target lives on the stack and stays valid until the test ends.
    EditNotices target;
    edit->CtlSetNotify(&target);
    edit->EditSetText(u"42");

    EXPECT_TRUE(Key(KEY_ENTER));
    ASSERT_EQ(target.seen.size(), 1u);
    EXPECT_EQ(target.seen[0].id, MSG_EditEnter);
    EXPECT_EQ(target.seen[0].text, u"42");

    // A target that does not answer the Tab notice hears Enter after it.
    target.seen.clear();
    // With tabAnswer false, Tab is reported and then Enter follows.
    EXPECT_TRUE(Key(KEY_TAB));
    ASSERT_EQ(target.seen.size(), 2u);
    EXPECT_EQ(target.seen[0].id, MSG_EditTab);
    EXPECT_EQ(target.seen[1].id, MSG_EditEnter);

    target.seen.clear();
    target.tabAnswer = true;
    // Once the target answers Tab, no Enter notice follows.
    EXPECT_TRUE(Key(KEY_TAB));
    ASSERT_EQ(target.seen.size(), 1u);
    EXPECT_EQ(target.seen[0].id, MSG_EditTab);

    // Esc leaves exactly one character, 27, and reports it as Tab does.
    target.seen.clear();
    target.tabAnswer = false;
    // Esc is taken even though it replaces "42" entirely.
    EXPECT_TRUE(Key(KEY_ESC));
    EXPECT_EQ(std::u16string(edit->EditGetText()), std::u16string(1, char16_t(27)));
    ASSERT_EQ(target.seen.size(), 2u);
    EXPECT_EQ(target.seen[0].id, MSG_EditTab);
    EXPECT_EQ(target.seen[0].text, std::u16string(1, char16_t(27)));
    EXPECT_EQ(target.seen[1].id, MSG_EditEnter);

    // Losing the focus is told once; the field is a tab stop.
    target.seen.clear();
    // The focus-lost notice carries no text, as EditNotices records it.
    edit->Msg(MSG_CtlKillFocus, nullptr);
    ASSERT_EQ(target.seen.size(), 1u);
    EXPECT_EQ(target.seen[0].id, MSG_EditFocusLost);
    EXPECT_EQ(edit->Msg(MSG_CtlIsTabStop, nullptr), IM_RTN_TRUE);
    EXPECT_EQ(MsgU32(edit->Msg(MSG_DbOType, nullptr)), DBOTYPE_EDIT);
}

TEST_F(EditCtl, AFieldThatIsNotEditableAnswersNoKey)
{
    edit->EditSetEditable(false);
    // Each key is cast to uint32_t so that the braced list has one element type. Movement (End) is
    // refused too, not only keys that edit.
    for (uint32_t k : {uint32_t(u'a'), uint32_t(KEY_BACK), uint32_t(KEY_ENTER), uint32_t(kEditCtrlV), uint32_t(KEY_END)})
        EXPECT_FALSE(Key(k)) << k;
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"abcd");
}

TEST_F(EditCtl, NumbersAreWrittenAndReadBackAndBadTextLeavesTheValue)
{
    // Writes the value in decimal. The getter returns true and overwrites the 5 placed in i.
    edit->EditSetInt(-17);
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"-17");
    int32_t i = 5;
    EXPECT_TRUE(edit->EditGetInt(&i));
    EXPECT_EQ(i, -17);
    edit->EditSetText(u"0x1F");
    // A 0x prefix is read as hexadecimal: 0x1F gives 31.
    EXPECT_TRUE(edit->EditGetInt(&i));
    EXPECT_EQ(i, 31);

    edit->EditSetHex32(0xAB);
    // Hex32 writes eight lowercase digits, zero-padded.
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"0x000000ab");
    edit->EditSetHex8(0xA);
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"0x0a");
    edit->EditSetHex8(0x1234);
    // Hex8 pads to two digits but does not cut a larger value: 0x1234 keeps all four digits.
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"0x1234");

    edit->EditSetDouble(2.5);
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"2.5");
    double d = 0;
    EXPECT_TRUE(edit->EditGetDouble(&d));
    EXPECT_EQ(d, 2.5);

    edit->EditSetPoint2(GPOINT2D{1.5, -2});
    // Point coordinates are joined by commas with no spaces, and whole values have no decimals.
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"1.5,-2");
    GPOINT2D p2{};
    EXPECT_TRUE(edit->EditGetPoint2(&p2));
    EXPECT_EQ(p2.x, 1.5);
    EXPECT_EQ(p2.y, -2);
    edit->EditSetPoint3(GPOINT3D{1, 2, 3});
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"1,2,3");
    GPOINT3D p3{};
    EXPECT_TRUE(edit->EditGetPoint3(&p3));
    EXPECT_EQ(p3.z, 3);

    edit->EditSetAngle(3.141592654 / 2);
    // The angle is given in radians and written in degrees with a degree sign: π/2 gives 90°.
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"90\u00B0");
    edit->EditSetText(u"45");
    double a = 0;
    // Text is read as degrees and returned in radians: "45" gives π/4.
    EXPECT_TRUE(edit->EditGetAngle(&a));
    EXPECT_NEAR(a, 3.141592654 / 4, 1e-9);

    // Text that does not parse: the answer is 0, value and text stay.
    const struct Bad {
        const char16_t* text;
    } bad[] = {{u"abc"}, {u""}, {u"   "}, {u",5"}};
    for (const Bad& b : bad) {
        edit->EditSetText(b.text);
        int32_t iv = 77;
        double dv = 7.5;
        GPOINT2D pv{9, 9};
        GPOINT3D qv{8, 8, 8};
        EXPECT_FALSE(edit->EditGetInt(&iv));
        EXPECT_FALSE(edit->EditGetDouble(&dv));
        // dv is shared by the Double and Angle getters, so both must leave 7.5 untouched for the
        // check below to pass.
        EXPECT_FALSE(edit->EditGetAngle(&dv));
        EXPECT_FALSE(edit->EditGetPoint2(&pv));
        EXPECT_FALSE(edit->EditGetPoint3(&qv));
        EXPECT_EQ(iv, 77);
        EXPECT_EQ(dv, 7.5);
        EXPECT_EQ(pv.x, 9);
        EXPECT_EQ(qv.z, 8);
        EXPECT_EQ(std::u16string(edit->EditGetText()), b.text);
    }
    // One number where a point needs two fails and leaves the point.
    edit->EditSetText(u"3");
    GPOINT2D one{9, 9};
    EXPECT_FALSE(edit->EditGetPoint2(&one));
    EXPECT_EQ(one.x, 9);
}

TEST_F(EditCtl, ClicksPlaceTheCaretDragsSelectAndADoubleClickSelectsAll)
{
    edit->EditSetText(u"abcdef");
    Layout();
    draw.Clear();
    edit->CtlDraw();   // lays the boundaries out
    const int32_t x0 = edit->CtlGetRect()->left + 6;
    // Only the code and x are set; y stays 0.
    auto mouse = [&](int32_t code, int32_t x) {
        MOUSEPKT p{};
        p.code = code;
        p.x = x;
        edit->Msg(MSG_CtlMouse, &p);
    };
    // x0 + 16 lies past the middle of "b": the boundary before "c".
    mouse(MC_LDOWN, x0 + 16);
    // The press also gives the field the focus.
    EXPECT_EQ(winMgr.focus, edit);
    // "e" spans x0+40 to x0+50, so x0+44 lies before its middle: the boundary before "e". The
    // selection is therefore "cd", units 2 to 4.
    mouse(MC_LDRAG, x0 + 44);
    mouse(MC_LUP, x0 + 44);
    EXPECT_EQ(Shown(), std::make_pair(std::u16string(u"cd"), std::u16string(u"ab|ef")));

    edit->EditSetText(u"abcdef");
    // A double click selects all whatever its x.
    mouse(MC_LDBLCLK, x0 + 16);
    mouse(MC_LUP, x0 + 16);   // the release after a double click keeps the selection
    EXPECT_EQ(Shown(), std::make_pair(std::u16string(u"abcdef"), std::u16string(u"|")));
    EXPECT_EQ(winMgr.lastCursor, uint32_t(CSR_ARROW));
}

TEST_F(EditCtl, TheIconButtonIsMadeOnceAndItsNoticesGoToTheTarget)
{
    EditNotices target;
    edit->CtlSetNotify(&target);
    // The second call makes no new button: child 41 is expected not to exist.
    edit->EditAddButton(40);
    edit->EditAddButton(41);
    auto* button = static_cast<IControl*>(edit->DbFindChildId(40));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(edit->DbFindChildId(41), nullptr);
    // The button notifies the field, not the target; the field passes the button notice on to the
    // target.
    EXPECT_EQ(button->CtlGetNotify(), edit);
    MOUSEPKT p{};
    p.code = MC_LUP;
    // A single release packet is enough for one button notice and moves the focus to the field.
    button->Msg(MSG_CtlMouse, &p);
    ASSERT_EQ(target.seen.size(), 1u);
    EXPECT_EQ(target.seen[0].id, MSG_BtnNotify);
    EXPECT_EQ(winMgr.focus, edit);
}

TEST_F(EditCtl, TheEditKeywordMakesAFieldWithItsText)
{
    // The made maker is held by ObjRef and then fetched through its hMakeMgr slot.
    ObjRef<IMObject> made(MakeCMakeMgr());
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    ASSERT_NE(maker, nullptr);
    // The fields are the id 110, PARENT, four numbers for place and size, a 0 and the quoted
    // starting text; END closes the script.
    auto* field = static_cast<IEditCtl*>(maker->MakeMgrRunScript(top, u"EDIT,110,PARENT,10,85,370,24,0,\"start\"\nEND\n"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::u16string(field->EditGetText()), u"start");
    EXPECT_EQ(MsgU32(field->Msg(MSG_DbId, nullptr)), 110u);
    // A line that stops after the position makes nothing, so the call returns null.
    EXPECT_EQ(maker->MakeMgrRunScript(top, u"EDIT,110,PARENT,10,85\nEND\n"), nullptr);
}
