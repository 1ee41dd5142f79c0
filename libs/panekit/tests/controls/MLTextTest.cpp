// The multi-line edit and text controls driven through their messages: the
// lines they lay out and draw (line ends of every kind, scrolling, lines and
// controls larger than any fixed table), the key table with and without
// Shift, the mouse, the adopted string, the notices and quick print.

#include "EditFixture.h"

#include <map>
#include <string>
#include <vector>

namespace {

// The bit lies above the 16 bits that Key passes to CtlKey, so Key strips it and turns it into the
// window manager double's shift state for that one call.
constexpr uint32_t kShift = 0x10000;   // in the tables: the key is pressed with Shift
// Control codes as Ctrl with a letter gives them: the letter's place in the alphabet, so A is 1, P
// is 16 and X is 24.
constexpr uint32_t kCtrlA = 1, kCtrlB = 2, kCtrlC = 3, kCtrlP = 16, kCtrlV = 22, kCtrlX = 24;
// Taken as the code seven past KEY_F1.
constexpr uint32_t kKeyF8 = KEY_F1 + 7;
// Text drawn in this colour counts as selected; Shown collects every recorded text piece of this
// colour.
constexpr uint32_t kSelectionText = 0x75;
// The caret is looked for as recorded fills of this colour.
constexpr uint32_t kCaretColor = 0x33;

// Fixed-pitch text with 16-pixel lines: the controls put lines 20 apart.
// The record holds the last draw only: a control's draw begins by filling
// its background.
class MLLineDraw : public PitchDraw {
public:
    static constexpr int32_t kFontHeight = 16;
    static constexpr uint32_t kBackColor = 0x72;
    // Every message is passed on to PitchDraw, so measuring and recording still happen; this class
    // only adds the line height and the clearing.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DrawGetLineHeight)
            return MsgParm(uint32_t(kFontHeight));
        if (id == MSG_DrawSetFillColor)
            m_fillColor = MsgU32(parm);
        // A fill in the background colour starts a control's draw, so clearing here leaves the
        // record holding the newest draw only; whatever PitchDraw records for this fill comes
        // after the clear.
        if (id == MSG_DrawFillRect && m_fillColor == kBackColor)
            Clear();
        return PitchDraw::Msg(id, parm);
    }

private:
    // Starts at 0, which is not kBackColor, so a fill made before any colour is set never clears
    // the record.
    uint32_t m_fillColor = 0;
};

// A notify target that keeps what the edit tells it.
class MLNotices : public IMObject {
public:
    // Answers null to every message; the enter notice carries the edit's text as it is when the
    // notice is sent.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_EditEnter)
            seen.push_back(u"enter:" + std::u16string(static_cast<MSGS_EditText*>(parm)->text));
        else if (id == MSG_CtlTextChanged)
            seen.push_back(u"changed");
        return nullptr;
    }
    // Kept in arrival order, so the tests check the order of notices as well as their kinds.
    std::vector<std::u16string> seen;
};

// Stands in for the print manager.
class PrintDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_PrintMgrQuickPrint) {
            auto* m = static_cast<MSGS_PrintMgrQuickPrint*>(parm);
            // A null face is stored as an empty string, so a job without a face still compares.
            jobs.push_back(Job{m->text->StrText(), m->face ? m->face : u"", m->linesPerPage});
        }
        return nullptr;
    }
    struct Job {
        std::u16string text, face;
        int32_t lines;
    };
    std::vector<Job> jobs;
};

} // namespace

// Each test builds its controls under the fixture's top control and reads what they drew back from
// the lines record.
class MLText : public ControlTreeFixture {
protected:
    // The controls' line pitch; rows are told apart by it, not by the 16-pixel font height.
    static constexpr int32_t kLine = 20;
    static constexpr int32_t kTop = 10, kLeft = 10;
    static constexpr int32_t kTextX = kLeft + 4;
    // The baseline of row 0, 10 + 20 - 2 = 28; row n sits at 28 + 20n, so a baseline at 68 is row
    // 2.
    static constexpr int32_t kFirstBaseline = kTop + kLine - 2;

    void SetUp() override
    {
        ControlTreeFixture::SetUp();
        // The draw object is set on the top control, and the tests expect the controls made under
        // it to draw into lines.
        top->CtlSetDraw(&lines);
    }
    void TearDown() override
    {
        // The Ctrl+P test puts a local PrintDouble into this slot; it is emptied here so nothing
        // is left pointing at it once that test ends.
        pgp[hPrintMgr] = nullptr;
        ControlTreeFixture::TearDown();
    }
    // A control with room for `fit` whole lines and part of one more, laid
    // out and drawn once.
    IMLTextCtl* Make(bool edit, int32_t fit, const char16_t* text, IStr* adopted = nullptr)
    {
        // The height is fit * 20 + 10: for fit 3 it is 70 pixels, three whole lines and half a
        // fourth, which the tests count on to see where the shown lines stop.
        const CTRLLOC loc = CtlAt(float(kLeft), float(kTop), 300, float(fit * kLine + kLine / 2));
        IMLTextCtl* c = edit ? MakeMLEdit(top, 7, &loc, adopted) : MakeMLText(top, 7, &loc, adopted);
        if (!c)
            return nullptr;
        if (text)
            c->MLTextGetText()->StrSet(text);
        // For fit 3 the area reaches 10 + 60 + 20 = 90, past the control's bottom at 80, so the
        // resize lays the whole control out before the first draw.
        RECT area{0, 0, 399, 10 + fit * kLine + kLine};
        top->CtlResize(&area);
        Draw(c);
        return c;
    }
    // The record is cleared first so that Rows and Shown see this draw even if it does not start
    // with a background fill.
    void Draw(IMLTextCtl* c)
    {
        lines.Clear();
        c->CtlDraw();
    }
    bool Key(IMLTextCtl* c, uint32_t k)
    {
        // Shift is on only for the duration of this one key and is always switched off again, so
        // an unshifted key that follows is never read as shifted.
        winMgr.shift = (k & kShift) != 0;
        const bool taken = c->CtlKey(k & 0xFFFF);
        winMgr.shift = false;
        return taken;
    }
    // The drawn rows as "row:text", pieces of one row joined left to right.
    std::vector<std::string> Rows() const
    {
        std::map<int32_t, std::map<int32_t, std::u16string>> rows;
        // Integer division on the baseline: y = 48 gives (48 - 28) / 20 = 1.
        for (const PitchDraw::Text& t : lines.texts)
            rows[(t.y - kFirstBaseline) / kLine][t.x] += t.text;
        std::vector<std::string> out;
        for (const auto& [row, pieces] : rows) {
            std::string s = std::to_string(row) + ":";
            for (const auto& [x, piece] : pieces)
                s += std::string(piece.begin(), piece.end());
            out.push_back(s);
        }
        return out;
    }
    // What the last draw showed selected, and the text with "|" typed over
    // the selection (or at the caret).
    std::pair<std::u16string, std::u16string> Shown(IMLTextCtl* c)
    {
        std::u16string selected;
        for (const PitchDraw::Text& t : lines.texts)
            if (t.color == kSelectionText)
                selected += t.text;
        // The typed '|' replaces the selection, or goes in at the caret if nothing is selected,
        // which marks both places in the returned text.
        Key(c, u'|');
        return {selected, c->MLTextGetText()->StrText()};
    }
    void Mouse(IMLTextCtl* c, int32_t code, int32_t x, int32_t y)
    {
        MOUSEPKT p{code, x, y, 0, c, nullptr, 0, 0, 0};
        // The packet goes straight to the control's Msg rather than through a window manager.
        c->Msg(MSG_CtlMouse, &p);
    }
    // The middle of a row: row 1 gives 10 + 20 + 10 = 40.
    static int32_t RowY(int32_t row) { return kTop + row * kLine + kLine / 2; }
    // One pixel into column col: column 0 gives 15 when kTextX is 14.
    static int32_t ColX(int32_t col) { return kTextX + col * PitchDraw::kPitch + 1; }

    MLLineDraw lines;
};

TEST_F(MLText, LinesEndAtLfCrLfAndALoneCrAndOnlyTheFittingOnesAreDrawn)
{
    const struct Case {
        const char* name;
        const char16_t* text;
        int32_t topLine;
        std::vector<std::string> rows;
    } cases[] = {
        {"every kind of line end", u"ab\ncd\r\nef\rgh", 0, {"0:ab", "1:cd", "2:ef"}},
        {"CR CR LF is two line ends", u"a\r\r\nb", 0, {"0:a", "2:b"}},
        {"a final line end adds an empty line", u"a\nb\n", 0, {"0:a", "1:b"}},
        {"the first shown line moves the rest up", u"ab\ncd\r\nef\rgh", 2, {"0:ef", "1:gh"}},
        {"a first line past the text shows nothing", u"ab\ncd", 5, {}},
        {"an empty text draws no text", u"", 0, {}},
    };
    // Each case makes a fresh three-line control and releases it, so no top line or text is
    // carried over into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IMLTextCtl* ml = Make(true, 3, c.text);
        ASSERT_NE(ml, nullptr);
        ml->MLTextSetTopLine(c.topLine);
        EXPECT_EQ(Rows(), c.rows);
        ml->Release();
    }
}

TEST_F(MLText, TheBarShowsOnlyWhenMoreLinesExistThanFitAndScrollsTheText)
{
    // Three lines in a control that has room for three, so the bar stays hidden.
    IMLTextCtl* ml = Make(true, 3, u"a\nb\nc");
    auto* bar = static_cast<IScrollBarCtl*>(ml->Msg(MSG_DbFindChildId, MsgParm(2)));
    ASSERT_NE(bar, nullptr);
    // Three lines fit: the bar stays hidden and the point it would cover is
    // the text's.
    const int32_t barX = kLeft + 300 - 8;
    EXPECT_EQ(ml->CtlFindXY(barX, RowY(0)), ml);
    // Six lines, counting the empty one after the final LF, against three that fit.
    ml->MLTextGetText()->StrSet(u"a\nb\nc\nd\ne\n");   // six lines, the last one empty
    Draw(ml);
    EXPECT_EQ(ml->CtlFindXY(barX, RowY(0)), bar);
    EXPECT_EQ(bar->ScrollGetPos(), 0.0);
    bar->ScrollSetPos(2);
    MSGS_CtlNotify n{2, bar, 0};
    ml->Msg(MSG_ScrollNotify, &n);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0:c", "1:d", "2:e"}));
    ml->Release();
}

TEST_F(MLText, LongLinesAndTallControlsAreLaidOutWhole)
{
    // A line of 2,000 characters is measured and drawn whole; the caret at
    // its end stands after the last boundary.
    const std::u16string longLine(2000, u'x');
    IMLTextCtl* ml = Make(true, 2, (u"ab\n" + longLine).c_str());
    // The press at x 5000 lies far right of the line and gives the control the focus before End is
    // sent.
    Mouse(ml, MC_LDOWN, 5000, RowY(1));
    Key(ml, KEY_END);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0:ab", "1:" + std::string(2000, 'x')}));
    const auto carets = lines.FillsOf(kCaretColor);
    ASSERT_EQ(carets.size(), 1u);
    // The caret's left edge is one pixel left of the end of the last character.
    EXPECT_EQ(carets[0].rect.left, kTextX + 2000 * PitchDraw::kPitch - 1);
    ml->Release();

    // A control with room for 300 lines shows 300 of 400.
    std::u16string many;
    for (int i = 0; i < 400; ++i)
        many += u"y\n";
    ml = Make(true, 300, many.c_str());
    // The half line below the 300th is not drawn, so the count is exactly 300 and the last row is
    // 299.
    EXPECT_EQ(Rows().size(), 300u);
    EXPECT_EQ(Rows().back(), "299:y");
    ml->Release();
}

TEST_F(MLText, KeysMoveTheCaretShiftSelectsAndEditingKeysChangeTheText)
{
    const struct Case {
        const char* name;
        const char16_t* text;
        std::vector<uint32_t> keys;
        bool lastTaken;
        std::u16string selected;
        std::u16string shown;   // "|" typed over the selection or at the caret
    } cases[] = {
        {"a new control's caret is at 0", u"ab\ncd\nef", {}, true, u"", u"|ab\ncd\nef"},
        {"End goes to the end", u"ab\ncd\nef", {KEY_END}, true, u"", u"ab\ncd\nef|"},
        {"Right steps one character", u"ab\ncd", {KEY_RIGHT}, true, u"", u"a|b\ncd"},
        {"Down steps one character, not a line", u"ab\ncd", {KEY_DOWN}, true, u"", u"a|b\ncd"},
        {"Right at the end stays", u"ab", {KEY_END, KEY_RIGHT}, true, u"", u"ab|"},
        {"Left at 0 stays", u"ab", {KEY_LEFT}, true, u"", u"|ab"},
        {"Up keeps the column", u"ab\ncd\nef", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_UP}, true, u"",
         u"a|b\ncd\nef"},
        {"Up from a line's start goes to the start of the line above", u"ab\ncd\nef",
         {KEY_END, KEY_LEFT, KEY_LEFT, KEY_UP}, true, u"", u"ab\n|cd\nef"},
        {"Up to a shorter line goes to its end", u"a\nlong", {KEY_END, KEY_UP}, true, u"", u"a|\nlong"},
        {"Up over CR LF stops before the line end", u"a\r\nlong", {KEY_END, KEY_UP}, true, u"", u"a|\r\nlong"},
        {"Up on the first line collapses the selection", u"abc\nd",
         {KEY_RIGHT | kShift, KEY_RIGHT | kShift, KEY_UP}, true, u"", u"|abc\nd"},
        {"Shift+Up does nothing", u"abc\nd", {KEY_RIGHT | kShift, KEY_UP | kShift}, true, u"a", u"|bc\nd"},
        {"Shift+Right selects forward", u"ab\ncd", {KEY_RIGHT | kShift, KEY_RIGHT | kShift, KEY_RIGHT | kShift},
         true, u"ab", u"|cd"},
        {"Shift+Down selects like Shift+Right", u"ab", {KEY_DOWN | kShift}, true, u"a", u"|b"},
        {"Shift+Left selects back", u"ab\ncd", {KEY_END, KEY_LEFT | kShift, KEY_LEFT | kShift}, true, u"cd",
         u"ab\n|"},
        {"Shift+Left shrinks a forward selection", u"abc",
         {KEY_RIGHT | kShift, KEY_RIGHT | kShift, KEY_LEFT | kShift}, true, u"a", u"|bc"},
        {"Home collapses to 0", u"ab\ncd", {KEY_END, KEY_LEFT | kShift, KEY_HOME}, true, u"", u"|ab\ncd"},
        {"F8 collapses to the selection's start", u"abcd", {KEY_RIGHT, KEY_RIGHT | kShift, KEY_RIGHT | kShift, kKeyF8},
         true, u"", u"a|bcd"},
        {"Ctrl+A selects everything", u"ab\ncd", {KEY_RIGHT, kCtrlA}, true, u"abcd", u"|"},
        {"Ctrl+C is taken and changes nothing", u"ab", {kCtrlA, kCtrlC}, true, u"ab", u"|"},
        {"Ctrl+X is refused and cuts nothing", u"ab", {kCtrlA, kCtrlX}, false, u"ab", u"|"},
        {"Ctrl+V is refused and pastes nothing", u"ab", {KEY_END, kCtrlV}, false, u"", u"ab|"},
        {"Tab and Esc are refused", u"ab", {KEY_TAB, KEY_ESC}, false, u"", u"|ab"},
        {"PgUp, PgDn and Insert are no characters", u"ab", {KEY_PGUP, KEY_PGDN, KEY_INSERT}, false, u"", u"|ab"},
        {"function keys and control codes are no characters", u"ab", {KEY_F1, KEY_F16, kCtrlB}, false, u"",
         u"|ab"},
        {"Backspace at 0 does nothing", u"ab", {KEY_BACK}, true, u"", u"|ab"},
        {"Backspace on an empty text does nothing", u"", {KEY_BACK}, true, u"", u"|"},
        {"Backspace deletes the character before", u"ab\ncd", {KEY_END, KEY_BACK}, true, u"", u"ab\nc|"},
        {"Backspace joins lines", u"ab\ncd", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_BACK}, true, u"", u"ab|cd"},
        {"Backspace deletes a selection", u"abcd", {KEY_RIGHT, KEY_RIGHT | kShift, KEY_RIGHT | kShift, KEY_BACK},
         true, u"", u"a|d"},
        {"Delete deletes the character after", u"abc", {KEY_RIGHT, KEY_DEL}, true, u"", u"a|c"},
        {"Delete at the end does nothing", u"ab", {KEY_END, KEY_DEL}, true, u"", u"ab|"},
        {"Delete deletes a selection", u"abcd", {KEY_RIGHT, KEY_RIGHT | kShift, KEY_RIGHT | kShift, KEY_DEL}, true,
         u"", u"a|d"},
        {"Enter puts in one LF", u"ab", {KEY_RIGHT, KEY_ENTER}, true, u"", u"a\n|b"},
        {"Enter replaces the selection", u"abc", {KEY_RIGHT, KEY_RIGHT | kShift, KEY_ENTER}, true, u"", u"a\n|c"},
        {"a character replaces the selection", u"abc", {KEY_RIGHT | kShift, KEY_RIGHT | kShift, u'z'}, true, u"",
         u"z|c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IMLTextCtl* ml = Make(true, 4, c.text);
        ASSERT_NE(ml, nullptr);
        // Starts as true, so a case with no keys expects lastTaken to be true.
        bool taken = true;
        for (uint32_t k : c.keys)
            taken = Key(ml, k);
        EXPECT_EQ(taken, c.lastTaken);
        const auto [selected, shown] = Shown(ml);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(shown, c.shown);
        // No case puts anything on the clipboard, Ctrl+C and Ctrl+X included.
        EXPECT_EQ(winMgr.copies, 0);
        ml->Release();
    }
}

TEST_F(MLText, EnterMovesTheFirstLineDownOnlyWhenTheTextDoesNotFit)
{
    // The caret is at 0, so Enter gives "\na\nb\nc\nd", five lines against three that fit, and the
    // top line moves to 1 and shows a, b, c; "\na\nb" fits, so row 0 is the empty line and draws
    // no text.
    for (const auto& [text, rows] : std::vector<std::pair<std::u16string, std::vector<std::string>>>{
             {u"a\nb\nc\nd", {"0:a", "1:b", "2:c"}},
             {u"a\nb", {"1:a", "2:b"}},
         }) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        IMLTextCtl* ml = Make(true, 3, text.c_str());
        // Cleared so that Rows shows only what the Enter key itself draws.
        lines.Clear();
        Key(ml, KEY_ENTER);
        EXPECT_EQ(Rows(), rows);
        ml->Release();
    }
}

TEST_F(MLText, AReadOnlyControlMovesButRefusesEditsAndTheMouse)
{
    IMLTextCtl* ml = Make(true, 3, u"ab\ncd");
    MLNotices notices;
    ml->CtlSetNotify(&notices);
    ml->MLTextSetReadOnly(true);
    EXPECT_FALSE(Key(ml, u'x'));
    EXPECT_FALSE(Key(ml, KEY_BACK));
    EXPECT_FALSE(Key(ml, KEY_ENTER));
    // Moving and selecting are still taken while the control is read-only.
    EXPECT_TRUE(Key(ml, KEY_RIGHT));
    EXPECT_TRUE(Key(ml, KEY_RIGHT | kShift));
    Mouse(ml, MC_LDOWN, ColX(0), RowY(1));
    EXPECT_EQ(winMgr.focus, nullptr);
    EXPECT_EQ(winMgr.lastCursor, uint32_t(CSR_ARROW));
    EXPECT_EQ(std::u16string(ml->MLTextGetText()->StrText()), u"ab\ncd");
    EXPECT_TRUE(notices.seen.empty());
    // The Right and Shift+Right sent while the control was read-only left "b" selected, so the '|'
    // typed by Shown replaces it: "a|\ncd".
    ml->MLTextSetReadOnly(false);
    const auto [selected, shown] = Shown(ml);
    EXPECT_EQ(selected, u"b");
    EXPECT_EQ(shown, u"a|\ncd");
    ml->Release();
}

TEST_F(MLText, TheMouseSelectsByLineAndColumn)
{
    const struct Case {
        const char* name;
        std::vector<std::tuple<int32_t, int32_t, int32_t>> events;   // code, column, row
        std::u16string selected;
        std::u16string shown;
    } cases[] = {
        {"a press puts the caret", {{MC_LDOWN, 1, 1}}, u"", u"ab\nc|d\nef"},
        {"a press right of a line goes to its end", {{MC_LDOWN, 9, 0}}, u"", u"ab|\ncd\nef"},
        {"a press below the last line goes to its end", {{MC_LDOWN, 0, 4}}, u"", u"ab\ncd\nef|"},
        {"a drag down selects across lines", {{MC_LDOWN, 1, 0}, {MC_LDRAG, 1, 1}}, u"bc", u"a|d\nef"},
        {"a drag up selects back to the anchor", {{MC_LDOWN, 1, 1}, {MC_LDRAG, 1, 0}}, u"bc", u"a|d\nef"},
        {"a drag back to the anchor leaves no selection", {{MC_LDOWN, 1, 1}, {MC_LDRAG, 2, 1}, {MC_LDRAG, 1, 1}},
         u"", u"ab\nc|d\nef"},
        {"a double click selects everything and the release keeps it",
         {{MC_LDOWN, 1, 1}, {MC_LDBLCLK, 1, 1}, {MC_LUP, 1, 1}}, u"abcdef", u"|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IMLTextCtl* ml = Make(true, 4, u"ab\ncd\nef");
        // For example, a press at column 1, row 1 lands between c and d; a drag from column 1 of
        // row 0 to column 1 of row 1 selects "b\nc", which draws as "bc" because line ends draw no
        // text.
        for (const auto& [code, col, row] : c.events)
            Mouse(ml, code, ColX(col), RowY(row));
        // Drawn again so that the selection shows in the record before Shown reads it.
        Draw(ml);
        EXPECT_EQ(winMgr.focus, ml);
        const auto [selected, shown] = Shown(ml);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(shown, c.shown);
        // The double's focus is cleared so that the next case's check starts from no focus.
        winMgr.focus = nullptr;
        ml->Release();
    }
}

TEST_F(MLText, APressInAnEmptyControlTakesTheFocusAndShowsTheCaret)
{
    IMLTextCtl* ml = Make(true, 3, u"");
    Mouse(ml, MC_LDOWN, ColX(3), RowY(2));
    EXPECT_EQ(winMgr.focus, ml);
    const auto carets = lines.FillsOf(kCaretColor);
    ASSERT_EQ(carets.size(), 1u);
    // In the empty text the press lands at offset 0 wherever it falls, so the caret sits one pixel
    // left of kTextX.
    EXPECT_EQ(carets[0].rect.left, kTextX - 1);
    // After Enter at the end the caret stands on the new empty line.
    Key(ml, u'a');
    Key(ml, KEY_ENTER);
    ASSERT_EQ(lines.FillsOf(kCaretColor).size(), 1u);
    // The new empty line is row 1, whose bottom is 10 + 2 * 20 = 50.
    EXPECT_EQ(lines.FillsOf(kCaretColor)[0].rect.bottom, kTop + 2 * kLine);
    ml->Release();
}

TEST_F(MLText, TheEditSetsItsFocusFlagAtThePressTheTextControlWaitsForTheManager)
{
    for (const bool edit : {true, false}) {
        SCOPED_TRACE(edit ? "edit" : "text");
        IMLTextCtl* ml = Make(edit, 3, u"ab");
        Mouse(ml, MC_LDOWN, ColX(1), RowY(0));
        EXPECT_EQ(winMgr.focus, ml);
        // The double asks nothing of the control, so only the edit draws a caret.
        EXPECT_EQ(lines.FillsOf(kCaretColor).size(), edit ? 1u : 0u);
        // Once the focus message is sent, both kinds of control draw the caret, and after the kill
        // message neither does.
        ml->Msg(MSG_CtlSetFocus, nullptr);
        EXPECT_EQ(lines.FillsOf(kCaretColor).size(), 1u);
        ml->Msg(MSG_CtlKillFocus, nullptr);
        EXPECT_EQ(lines.FillsOf(kCaretColor).size(), 0u);
        ml->Release();
    }
}

TEST_F(MLText, TheEditTellsItsTargetAboutEnterAndEditingKeysTheTextControlTellsNothing)
{
    const std::vector<uint32_t> keys = {u'x', KEY_RIGHT, KEY_ENTER, KEY_TAB, kCtrlA, KEY_BACK};
    for (const bool edit : {true, false}) {
        SCOPED_TRACE(edit ? "edit" : "text");
        IMLTextCtl* ml = Make(edit, 3, u"ab");
        MLNotices notices;
        ml->CtlSetNotify(&notices);
        for (uint32_t k : keys)
            Key(ml, k);
        // The enter notice already carries the LF that Enter put in.
        const std::vector<std::u16string> want = {u"changed", u"enter:xa\nb", u"changed", u"changed", u"changed"};
        EXPECT_EQ(notices.seen, edit ? want : std::vector<std::u16string>{});
        // Both controls end up empty, because Ctrl+A followed by Backspace clears the text, the
        // text control's included.
        EXPECT_EQ(std::u16string(ml->MLTextGetText()->StrText()), u"");
        ml->Release();
    }
}

TEST_F(MLText, CtrlPPrintsTheEditsTextThroughThePrintManagerWhenThereIsOne)
{
    PrintDouble printer;
    for (const bool withManager : {false, true}) {
        // Without a manager Ctrl+P is still taken and nothing is printed, so only the second pass
        // adds a job.
        pgp[hPrintMgr] = withManager ? &printer : nullptr;
        IMLTextCtl* edit = Make(true, 3, u"ab\ncd");
        EXPECT_TRUE(Key(edit, kCtrlP));
        EXPECT_EQ(std::u16string(edit->MLTextGetText()->StrText()), u"ab\ncd");
        edit->Release();
    }
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].text, u"ab\ncd");
    EXPECT_EQ(printer.jobs[0].face, u"Arial");
    EXPECT_EQ(printer.jobs[0].lines, 60);
    // The text control neither prints nor types the control code.
    IMLTextCtl* text = Make(false, 3, u"ab");
    EXPECT_FALSE(Key(text, kCtrlP));
    EXPECT_EQ(std::u16string(text->MLTextGetText()->StrText()), u"ab");
    EXPECT_EQ(printer.jobs.size(), 1u);
    text->Release();
}

TEST_F(MLText, AnAdoptedStringIsEditedInPlaceAndNeverTaken)
{
    ObjRef<IStr> mine(MakeStr(u"ab"));
    IMLTextCtl* ml = Make(true, 3, nullptr, mine.Get());
    EXPECT_EQ(ml->MLTextGetText(), mine.Get());
    // The count stays at 1, so the control does not hold a reference of its own to the adopted
    // string.
    EXPECT_EQ(mine->RefCount(), 1u);
    Key(ml, KEY_END);
    Key(ml, u'c');
    EXPECT_EQ(std::u16string(mine->StrText()), u"abc");
    // Set replaces the string (the owned one goes), resets the selection and
    // the read-only flag, and Get answers it.
    IMLTextCtl* other = Make(true, 3, u"xyz");
    Key(other, KEY_END);
    other->MLTextSetReadOnly(true);
    // The End key and the read-only flag set just before are both undone by this call, so the '|'
    // typed by Shown lands at 0 and is accepted.
    other->MLTextSetText(mine.Get());
    EXPECT_EQ(other->MLTextGetText(), mine.Get());
    const auto [selected, shown] = Shown(other);
    EXPECT_EQ(shown, u"|abc");
    ml->Release();
    other->Release();
    // Releasing both controls leaves the count at 1, and the text typed through other stays in the
    // string.
    EXPECT_EQ(mine->RefCount(), 1u);
    EXPECT_EQ(std::u16string(mine->StrText()), u"|abc");
}

TEST_F(MLText, TextSetBeforeTheFirstDrawIsLaidOutByThatDraw)
{
    const CTRLLOC loc = CtlAt(float(kLeft), float(kTop), 300, 3 * kLine + kLine / 2);
    IMLTextCtl* ml = MakeMLEdit(top, 7, &loc, nullptr);
    ObjRef<IStr> text(MakeStr(u"a\nb"));
    ml->MLTextSetText(text.Get());
    // Setting the text draws nothing; the lines only appear with the first draw after the resize.
    EXPECT_TRUE(lines.texts.empty());
    RECT area{0, 0, 399, 99};
    top->CtlResize(&area);
    Draw(ml);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0:a", "1:b"}));
    // A null string leaves the control an empty one of its own.
    ml->MLTextSetText(nullptr);
    ASSERT_NE(ml->MLTextGetText(), nullptr);
    EXPECT_EQ(ml->MLTextGetText()->StrLength(), 0u);
    ml->Release();
}

TEST_F(MLText, SetSelClampsItsEndsAndOnlyTheEditAnswersIt)
{
    const struct Case {
        int32_t start, end;
        std::u16string shown;
    } cases[] = {
        {1, 3, u"a|de"},
        {-5, 2, u"|cde"},
        {2, -1, u"ab|"},
        {2, 99, u"ab|"},
        {99, 2, u"ab|"},
        {4, 1, u"a|e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        IMLTextCtl* ml = Make(true, 3, u"abcde");
        // Ends are clamped and put in order: -5 becomes 0, a negative end reaches the text's end,
        // so (2, -1) selects 2 to 5 and '|' gives "ab|", and (4, 1) selects 1 to 4, giving "a|e".
        ml->MLTextSetSel(c.start, c.end);
        EXPECT_EQ(Shown(ml).second, c.shown);
        ml->Release();
    }
    IMLTextCtl* text = Make(false, 3, u"abcde");
    text->MLTextSetSel(1, 3);
    // The text control ignores the call, so its caret stays at 0.
    EXPECT_EQ(Shown(text).second, u"|abcde");
    text->Release();
}

TEST_F(MLText, BothAnswerTheirKindAndLeaveTheEditorsMessagesUnanswered)
{
    ObjRef<IStr> other(MakeStr(u"zz"));
    for (const bool edit : {true, false}) {
        IMLTextCtl* ml = Make(edit, 3, u"ab");
        EXPECT_EQ(MsgU32(ml->Msg(MSG_DbOType, nullptr)), DBOTYPE_MLTEXT);
        EXPECT_TRUE(ml->MLTextIsMLText());
        // Both calls are refused and leave both strings as they were.
        EXPECT_FALSE(ml->MLTextLoad(other.Get()));
        EXPECT_FALSE(ml->MLTextStore(other.Get()));
        EXPECT_EQ(std::u16string(other->StrText()), u"zz");
        EXPECT_EQ(std::u16string(ml->MLTextGetText()->StrText()), u"ab");
        ml->Release();
    }
}

TEST_F(MLText, TheKeywordsMakeBothControlsWithTextsOfTheirOwn)
{
    ObjRef<IMObject> maker(MakeCMakeMgr());
    ASSERT_NE(maker.Get(), nullptr);
    // Here the keyword is followed by a comma rather than a space, and both forms still make a
    // control with an empty string of its own.
    for (const char16_t* script : {u"MLEDIT,5,PARENT,10,10,200,80,0\nEND\n", u"MLTEXT,5,PARENT,10,10,200,80,0\nEND\n"}) {
        auto* made = static_cast<IMLTextCtl*>(GPObj<IMakeMgr>(hMakeMgr)->MakeMgrRunScript(top, script));
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->MLTextIsMLText());
        ASSERT_NE(made->MLTextGetText(), nullptr);
        EXPECT_EQ(made->MLTextGetText()->StrLength(), 0u);
        made->Release();
    }
}
