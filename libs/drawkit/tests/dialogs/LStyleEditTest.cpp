// The line-style editors over style doubles: the bit pattern's typed
// numbers with their fallbacks, its cells and their mask, "Restore"; the
// segment text read on "Update" and at the end, "Undo" twice; the sample
// label switched off while open; the owner told at the end; a style
// deleted under an open editor.

#include "LStyleFixture.h"

// A fixture with two styles, one per editor kind: "Dashes" for the bit-pattern editor and "Dots"
// for the segment-length editor. Each test opens editors over these styles and checks what reaches
// the style, the owner and the dialog's fields.
class LStyleEditTest : public LStyleFixture {
protected:
    void SetUp() override
    {
        LStyleFixture::SetUp();
        // The kind passed to Add decides which editor accepts the style. The test at 486 shows
        // that the other editor refuses it.
        dashes = lstyles->Add(LSADD_PATTERN, u"Dashes");
        // These four values are the record at opening. "Restore" and the rejected entries at 521
        // fall back to them.
        dashes->bits.pattern = 0xF0F0F0F0;
        dashes->bits.validBits = 16;
        dashes->bits.repeats = 2;
        dashes->bits.scale = 0.5f;
        // Two lengths with a scale of 2. The segment editor shows them as "0.5\n0.25\n" and "2" in
        // field 1604.
        lengths = lstyles->Add(LSADD_SEGMENTS, u"Dots");
        lengths->SetLengths({0.5f, 0.25f});
        lengths->segs.scale = 2.0f;
    }
    static std::u16string Text(IDialog* dlg, uint32_t id)
    {
        // A field that answers with no text reads as empty, so comparisons never touch a null
        // pointer.
        const auto* t = static_cast<const char16_t*>(Child(dlg, id)->Msg(MSG_EditGetText, nullptr));
        return t ? t : u"";
    }
    // Types the text into the field and presses Enter in it.
    static void Enter(IDialog* dlg, uint32_t id, const char16_t* text)
    {
        // The field must exist before its text is set. The dialog, not the field, receives
        // MSG_EditEnter, with the typed text and the field it came from.
        IMObject* field = Child(dlg, id);
        ASSERT_NE(field, nullptr);
        field->Msg(MSG_EditSetText, const_cast<char16_t*>(text));
        MSGS_EditText e{text, field};
        dlg->Msg(MSG_EditEnter, &e);
    }
    static void Press(IDialog* dlg, uint32_t id)
    {
        // The last value 1 is a press. The release, with 0, is sent by hand at 616.
        MSGS_BtnNotify n{id, Child(dlg, id), 1};
        dlg->Msg(MSG_BtnNotify, &n);
    }
    // A left press on the bit editor's cell of that column (bit 31 - col).
    static void PressCell(IDialog* dlg, int32_t col)
    {
        // In the bit-pattern editor, id 1603 is the grid of 32 bit cells. In the segment editor
        // the same id is the text, see SegmentText.
        IControl* bits = AsView<IControl>(Child(dlg, 1603));
        const RECT& r = *bits->CtlGetRect();
        constexpr int32_t kGap = 2;
        // Cells are spaced by a 2-pixel gap. For a rectangle from 0 to 322 wide, w = (322 - 2 - 0)
        // / 32 - 2 = 8, so column 0 is hit at x = 0 + 1 + 2 + 0 + 4 = 7, the middle of its cell.
        const int32_t w = (r.right - kGap - r.left) / 32 - kGap, h = (r.bottom - r.top - kGap) - kGap;
        MOUSEPKT p{
            MC_LDOWN, r.left + 1 + kGap + col * (w + kGap) + w / 2, r.top + 1 + kGap + h / 2, 0, bits, nullptr, 0, 0,
            0};
        bits->Msg(MSG_CtlMouse, &p);
    }
    static IStr* SegmentText(IDialog* dlg)
    {
        // The segment editor's text object. The tests set it with StrSet to type without pressing
        // anything.
        return static_cast<IStr*>(Child(dlg, 1603)->Msg(MSG_MLTextGetText, nullptr));
    }

    LStyleDouble* dashes = nullptr;
    LStyleDouble* lengths = nullptr;
    // Records what the editors send their owner. The tests count MSG_GCtlChanged and read the last
    // parm.
    Recorder owner;
};

TEST_F(LStyleEditTest, EachKindOpensOnlyItsOwnEditorAndNothingOpensWithoutAStyle)
{
    // Without a style neither factory builds a dialog. A style of the other kind is refused too,
    // so each factory checks the kind.
    EXPECT_EQ(MakeDlgLSEditBitPattern(&owner, nullptr), nullptr);
    EXPECT_EQ(MakeDlgLSEditSegLen(&owner, nullptr), nullptr);
    EXPECT_EQ(MakeDlgLSEditBitPattern(&owner, lengths), nullptr);
    EXPECT_EQ(MakeDlgLSEditSegLen(&owner, dashes), nullptr);
}

TEST_F(LStyleEditTest, TheBitPatternEditorShowsTheRecordAndTheSampleLabelIsOffWhileItIsOpen)
{
    IDialog* dlg = MakeDlgLSEditBitPattern(&owner, dashes);
    ASSERT_NE(dlg, nullptr);
    // Opening switches the style's sample label off, and the close at 504 switches it back on.
    EXPECT_FALSE(dashes->showName);
    EXPECT_EQ(Text(dlg, 1601), u"Dashes");
    EXPECT_EQ(Text(dlg, 1605), u"0xf0f0f0f0");
    EXPECT_EQ(Text(dlg, 1606), u"16");
    EXPECT_EQ(Text(dlg, 1607), u"2");
    EXPECT_EQ(Text(dlg, 1608), u"0.5");
    CloseBox(dlg);
    EXPECT_TRUE(dashes->showName);
    // The owner hears once, at the end, with the edited style itself as the parm.
    ASSERT_EQ(owner.Count(MSG_GCtlChanged), 1u);
    EXPECT_EQ(owner.parms.back(), static_cast<IMObject*>(dashes));
}

struct LSBitsEnterCase {
    const char* what;
    uint32_t field;
    const char16_t* typed;
    uint32_t pattern, validBits, repeats;
    float length;
    // The refresh after Enter rewrites the field from the stored value, so a rejected entry shows
    // the old value again.
    const char16_t* shown;   // what the field shows after the refresh
};

TEST_F(LStyleEditTest, EnterStoresTheTypedNumberOrFallsBackToTheValueAtOpening)
{
    // Out-of-range entries keep the value at opening: 0, 33 and -1 valid bits stay 16, 9 repeats
    // stays 2, and a zero, negative, overflowing or wordless length stays 0.5. A pattern with no
    // digits is not rejected but stored as 0. Decimal 255 shows as 0x000000ff.
    const LSBitsEnterCase cases[] = {
        {"hexadecimal pattern", 1605, u"0x0F0F00FF", 0x0F0F00FF, 16, 2, 0.5f, u"0x0f0f00ff"},
        {"decimal pattern", 1605, u"255", 255, 16, 2, 0.5f, u"0x000000ff"},
        {"pattern without digits", 1605, u"dots", 0, 16, 2, 0.5f, u"0x00000000"},
        {"valid bits", 1606, u"9", 0xF0F0F0F0, 9, 2, 0.5f, u"9"},
        {"all 32 valid bits", 1606, u"32", 0xF0F0F0F0, 32, 2, 0.5f, u"32"},
        {"no valid bits", 1606, u"0", 0xF0F0F0F0, 16, 2, 0.5f, u"16"},
        {"33 valid bits", 1606, u"33", 0xF0F0F0F0, 16, 2, 0.5f, u"16"},
        {"negative valid bits", 1606, u"-1", 0xF0F0F0F0, 16, 2, 0.5f, u"16"},
        {"repeats", 1607, u"8", 0xF0F0F0F0, 16, 8, 0.5f, u"8"},
        {"9 repeats", 1607, u"9", 0xF0F0F0F0, 16, 2, 0.5f, u"2"},
        {"repeats without digits", 1607, u"x", 0xF0F0F0F0, 16, 2, 0.5f, u"2"},
        {"length", 1608, u"2.5", 0xF0F0F0F0, 16, 2, 2.5f, u"2.5"},
        {"zero length", 1608, u"0", 0xF0F0F0F0, 16, 2, 0.5f, u"0.5"},
        {"negative length", 1608, u"-3", 0xF0F0F0F0, 16, 2, 0.5f, u"0.5"},
        {"length past a float", 1608, u"1e300", 0xF0F0F0F0, 16, 2, 0.5f, u"0.5"},
        {"length no number", 1608, u"long", 0xF0F0F0F0, 16, 2, 0.5f, u"0.5"},
    };
    for (const LSBitsEnterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset before each editor opens, because the previous case's close stores the field
        // contents into the same style.
        dashes->bits.pattern = 0xF0F0F0F0;
        dashes->bits.validBits = 16;
        dashes->bits.repeats = 2;
        dashes->bits.scale = 0.5f;
        IDialog* dlg = MakeDlgLSEditBitPattern(&owner, dashes);
        ASSERT_NE(dlg, nullptr);
        const int changes = dashes->changes;
        Enter(dlg, c.field, c.typed);
        EXPECT_EQ(dashes->bits.pattern, c.pattern);
        EXPECT_EQ(dashes->bits.validBits, c.validBits);
        EXPECT_EQ(dashes->bits.repeats, c.repeats);
        EXPECT_EQ(dashes->bits.scale, c.length);
        EXPECT_EQ(Text(dlg, c.field), c.shown);
        // Every Enter tells the style, including a rejected one.
        EXPECT_GT(dashes->changes, changes);   // the style hears of it
        CloseBox(dlg);
        // Lets the closed editor finish before the next case opens another over the same style.
        Drain();
    }
}

TEST_F(LStyleEditTest, OnlyTheValidBitsCellsToggleAndEachToggleReachesThePatternField)
{
    struct Case {
        const char* what;
        uint32_t validBits;
        int32_t col;
        uint32_t pattern;   // after the press, from 0xF0F0F0F0
    };
    // A cell in column col toggles bit 31 - col. For example, column 0 gives 0xF0F0F0F0 ^
    // 0x80000000 = 0x70F0F0F0, and column 15 flips bit 16 to give 0xF0F1F0F0. Columns at or past
    // validBits change nothing, so with one valid bit only column 0 would act.
    const Case cases[] = {
        {"first cell", 16, 0, 0x70F0F0F0},
        {"last valid cell", 16, 15, 0xF0F1F0F0},
        {"first masked cell", 16, 16, 0xF0F0F0F0},
        {"last cell, masked", 16, 31, 0xF0F0F0F0},
        {"last cell with 32 valid bits", 32, 31, 0xF0F0F0F1},
        {"second cell with one valid bit", 1, 1, 0xF0F0F0F0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dashes->bits.pattern = 0xF0F0F0F0;
        dashes->bits.validBits = c.validBits;
        IDialog* dlg = MakeDlgLSEditBitPattern(&owner, dashes);
        ASSERT_NE(dlg, nullptr);
        PressCell(dlg, c.col);
        EXPECT_EQ(dashes->bits.pattern, c.pattern);
        EXPECT_EQ(
            Text(dlg, 1605), u"0x" + [](uint32_t v) {
                std::u16string s;
                for (int shift = 28; shift >= 0; shift -= 4)
                    s += u"0123456789abcdef"[(v >> shift) & 0xF];
                return s;
            }(c.pattern));
        CloseBox(dlg);
        Drain();
    }
}

TEST_F(LStyleEditTest, RestoreBringsBackTheRecordOfTheOpeningButNotTheTypedName)
{
    IDialog* dlg = MakeDlgLSEditBitPattern(&owner, dashes);
    ASSERT_NE(dlg, nullptr);
    // Every part of the record is changed, by Enter and by a cell press, before Restore is
    // pressed.
    Enter(dlg, 1605, u"0x12345678");
    Enter(dlg, 1606, u"30");
    Enter(dlg, 1607, u"5");
    Enter(dlg, 1608, u"4");
    PressCell(dlg, 0);
    // The name is typed without Enter, so only the close stores it. Restore leaves it alone, which
    // 612 and 620 check.
    Child(dlg, 1601)->Msg(MSG_EditSetText, const_cast<char16_t*>(u"Long dashes"));
    Press(dlg, 1604);
    EXPECT_EQ(dashes->bits.pattern, 0xF0F0F0F0u);
    EXPECT_EQ(dashes->bits.validBits, 16u);
    EXPECT_EQ(dashes->bits.repeats, 2u);
    EXPECT_EQ(dashes->bits.scale, 0.5f);
    // Restore also keeps the record's id equal to the style's.
    EXPECT_EQ(dashes->bits.id, dashes->id);
    EXPECT_EQ(dashes->Name(), u"Long dashes");
    EXPECT_EQ(Text(dlg, 1605), u"0xf0f0f0f0");
    // Its release does nothing more.
    Enter(dlg, 1607, u"3");
    MSGS_BtnNotify up{1604, Child(dlg, 1604), 0};
    dlg->Msg(MSG_BtnNotify, &up);
    EXPECT_EQ(dashes->bits.repeats, 3u);
    CloseBox(dlg);
    EXPECT_EQ(dashes->Name(), u"Long dashes");
}

TEST_F(LStyleEditTest, ANameTypedWithoutEnterIsKeptAtTheEndOfEitherEditor)
{
    for (LStyleDouble* style : {dashes, lengths}) {
        SCOPED_TRACE(std::string(style == dashes ? "bit pattern" : "segment lengths"));
        // Both editors open with no owner. The name is still stored at the close and the label
        // comes back.
        IDialog* dlg = style == dashes ? MakeDlgLSEditBitPattern(nullptr, style) : MakeDlgLSEditSegLen(nullptr, style);
        ASSERT_NE(dlg, nullptr);
        Child(dlg, 1601)->Msg(MSG_EditSetText, const_cast<char16_t*>(u"Renamed"));
        EXPECT_NE(style->Name(), u"Renamed");
        CloseBox(dlg);
        EXPECT_EQ(style->Name(), u"Renamed");
        EXPECT_TRUE(style->showName);
    }
}

TEST_F(LStyleEditTest, TheSegmentTextShowsTheLengthsOneToALine)
{
    IDialog* dlg = MakeDlgLSEditSegLen(&owner, lengths);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(lengths->showName);
    ASSERT_NE(SegmentText(dlg), nullptr);
    // Each length is followed by a newline, including the last.
    EXPECT_EQ(std::u16string(SegmentText(dlg)->StrText()), u"0.5\n0.25\n");
    EXPECT_EQ(Text(dlg, 1604), u"2");
    CloseBox(dlg);
    EXPECT_TRUE(lengths->showName);
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1u);
}

TEST_F(LStyleEditTest, UpdateReadsTheNumbersUpToTheFirstWordThatIsNone)
{
    struct Case {
        const char* what;
        const char16_t* typed;
        std::vector<float> stored;
        const char16_t* shown;
    };
    // Reading splits on blanks and newlines and stops at the first word that is no number, or one
    // past a float. For "1\n1e300\n2\n" only 1 is kept. Zero and negative lengths are taken here.
    // The text is then rewritten from what was stored.
    const Case cases[] = {
        {"two lines", u"0.5\n0.25\n", {0.5f, 0.25f}, u"0.5\n0.25\n"},
        {"blanks and one line", u"  1 2\t3", {1.0f, 2.0f, 3.0f}, u"1\n2\n3\n"},
        {"a word in the middle", u"1\n2\nx\n3\n", {1.0f, 2.0f}, u"1\n2\n"},
        {"zero and negative, as typed", u"0\n-0.5\n", {0.0f, -0.5f}, u"0\n-0.5\n"},
        {"past a float", u"1\n1e300\n2\n", {1.0f}, u"1\n"},
        {"empty", u"", {}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lengths->SetLengths({0.5f, 0.25f});
        IDialog* dlg = MakeDlgLSEditSegLen(&owner, lengths);
        ASSERT_NE(dlg, nullptr);
        SegmentText(dlg)->StrSet(c.typed);
        // In the segment editor, 1606 is "Update", 1605 is "Undo" and 1604 is the pattern length.
        Press(dlg, 1606);
        EXPECT_EQ(lengths->Lengths(), c.stored);
        EXPECT_EQ(std::u16string(SegmentText(dlg)->StrText()), c.shown);
        CloseBox(dlg);
        // The close reads the rewritten text again, so the stored lengths stay as Update left
        // them.
        EXPECT_EQ(lengths->Lengths(), c.stored);
        Drain();
    }
}

TEST_F(LStyleEditTest, TextTypedWithoutUpdateIsStoredAtTheEnd)
{
    IDialog* dlg = MakeDlgLSEditSegLen(&owner, lengths);
    ASSERT_NE(dlg, nullptr);
    SegmentText(dlg)->StrSet(u"0.75\n0.125\n1\n");
    // Typing alone changes nothing until the close reads the text.
    EXPECT_EQ(lengths->Lengths(), (std::vector<float>{0.5f, 0.25f}));
    CloseBox(dlg);
    EXPECT_EQ(lengths->Lengths(), (std::vector<float>{0.75f, 0.125f, 1.0f}));
}

TEST_F(LStyleEditTest, UndoBringsBackTheLengthsAndThePatternLengthAsOftenAsAsked)
{
    IDialog* dlg = MakeDlgLSEditSegLen(&owner, lengths);
    ASSERT_NE(dlg, nullptr);
    // Two rounds show that Undo goes back to the values at opening each time, not to the state
    // before the last Undo.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SegmentText(dlg)->StrSet(u"3\n");
        Press(dlg, 1606);
        Enter(dlg, 1604, u"6");
        EXPECT_EQ(lengths->Lengths(), std::vector<float>{3.0f});
        EXPECT_EQ(lengths->segs.scale, 6.0f);
        Press(dlg, 1605);
        EXPECT_EQ(lengths->Lengths(), (std::vector<float>{0.5f, 0.25f}));
        EXPECT_EQ(lengths->segs.scale, 2.0f);
        EXPECT_EQ(std::u16string(SegmentText(dlg)->StrText()), u"0.5\n0.25\n");
        EXPECT_EQ(Text(dlg, 1604), u"2");
    }
    CloseBox(dlg);
    EXPECT_EQ(lengths->Lengths(), (std::vector<float>{0.5f, 0.25f}));
}

TEST_F(LStyleEditTest, APatternLengthThatIsNoPositiveNumberIsNotTaken)
{
    struct Case {
        const char16_t* typed;
        float length;
    };
    // Only a positive number is taken. Zero, negative, empty and wordless entries keep the scale
    // of 2.
    for (const Case& c :
         {Case{u"0.25", 0.25f}, Case{u"0", 2.0f}, Case{u"-1", 2.0f}, Case{u"", 2.0f}, Case{u"wide", 2.0f}}) {
        // Narrows each char16_t to char for the trace label. The typed texts are plain ASCII.
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        lengths->segs.scale = 2.0f;
        IDialog* dlg = MakeDlgLSEditSegLen(&owner, lengths);
        ASSERT_NE(dlg, nullptr);
        Enter(dlg, 1604, c.typed);
        EXPECT_EQ(lengths->segs.scale, c.length);
        CloseBox(dlg);
        Drain();
    }
}

// The table lets the style go while its editor is open: the editor's hold
// keeps it, edits and the end still reach it, and it goes with the editor.
TEST_F(LStyleEditTest, AStyleDeletedUnderAnOpenEditorLivesUntilTheEditorEnds)
{
    for (LStyleDouble* style : {dashes, lengths}) {
        SCOPED_TRACE(std::string(style == dashes ? "bit pattern" : "segment lengths"));
        int released = 0;
        // The style bumps this counter when it is finally released.
        style->released = &released;
        IDialog* dlg = style == dashes ? MakeDlgLSEditBitPattern(&owner, style) : MakeDlgLSEditSegLen(&owner, style);
        ASSERT_NE(dlg, nullptr);
        // The table reports the delete as done, yet nothing is released while the editor holds the
        // style.
        ASSERT_EQ(MsgU32(style->Msg(MSG_LStyleDelete, nullptr)), 1u);
        EXPECT_EQ(released, 0);
        if (style == dashes) {
            Enter(dlg, 1607, u"3");
            EXPECT_EQ(style->bits.repeats, 3u);
        } else {
            SegmentText(dlg)->StrSet(u"4\n");
            Press(dlg, 1606);
            EXPECT_EQ(style->Lengths(), std::vector<float>{4.0f});
        }
        Child(dlg, 1601)->Msg(MSG_EditSetText, const_cast<char16_t*>(u"Gone"));
        CloseBox(dlg);
        // The close drops the editor's hold, and the style is released exactly once.
        EXPECT_EQ(released, 1);
        Drain();
    }
    // The owner heard once for each of the two styles, deleted or not.
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 2u);
}

TEST_F(LStyleEditTest, ClosingAnOwnersGroupClosesItsLineStyleEditors)
{
    Recorder other;
    ASSERT_NE(MakeDlgLSEditBitPattern(&owner, dashes), nullptr);
    ASSERT_NE(MakeDlgLSEditSegLen(&other, lengths), nullptr);
    // Only the editors opened for that owner close. The other group's editor stays open with its
    // label off until its own group closes.
    pgp[hWinMgr]->Msg(MSG_WinMgrCloseGroup, &owner);
    Drain();
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1u);
    EXPECT_EQ(other.Count(MSG_GCtlChanged), 0u);
    EXPECT_TRUE(dashes->showName);
    EXPECT_FALSE(lengths->showName);
    pgp[hWinMgr]->Msg(MSG_WinMgrCloseGroup, &other);
    Drain();
    EXPECT_EQ(other.Count(MSG_GCtlChanged), 1u);
    EXPECT_TRUE(lengths->showName);
}
