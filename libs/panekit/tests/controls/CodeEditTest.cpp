// The code editor: wrapping and the gutter, the hit test, keys with the
// remembered column, typing and the clipboard, automatic scrolling with the
// timer driven by hand, all on a font whose characters are 10 pixels wide.
//
// The editor below is 200 by 120 pixels; its child area leaves 20 to the
// scroll bar, so a display line holds 11 characters (180 less the gutter and
// both margins: 111 pixels), starts at x 64, and lines lie 23 pixels apart
// from y 8; five of them are shown.

#include "CodeEditFixture.h"

namespace {

constexpr int32_t kX0 = 64;
constexpr int32_t kY0 = 8;
constexpr int32_t kPitch = 23;
constexpr int32_t kShown = 5;

// The middle of the box of column c on display line d (from the first shown).
int32_t ColX(int32_t c) { return kX0 + PitchFont::kAdvance * c + 2; }
int32_t LineY(int32_t d) { return kY0 + kPitch * d + 5; }

class CodeEditTest : public CodeEditFixture {
protected:
    // Makes editor 7 at 0,0, 200 by 120, loads the text, lays the tree out over 400 by 300 and
    // draws it once. After that, fonts.font.runs and codeDraw.anchored hold the first paint.
    IMLTextCtl* Make(const std::u16string& text)
    {
        const CTRLLOC loc = CtlAt(0, 0, 200, 120);
        IMLTextCtl* e = MakeCodeEdit(top, 7, &loc);
        EXPECT_NE(e, nullptr);
        e->CtlSetNotify(&notices);
        ObjRef<IStr> s(MakeStr(text.c_str()));
        EXPECT_TRUE(e->MLTextLoad(s.Get()));
        LayOut(400, 300);
        Draw(e);
        return e;
    }
    // The caret to i with keys, as a user would move it.
    void CaretAt(IMLTextCtl* e, int32_t i)
    {
        // PgUp puts the caret at the start of the text. Each Right then moves it one character,
        // line feeds included.
        Key(e, KEY_PGUP);
        for (int32_t k = 0; k < i; ++k)
            Key(e, KEY_RIGHT);
    }
    // The text with '|' typed over the selection, and what the selection held.
    std::u16string Marked(IMLTextCtl* e, std::u16string* selected = nullptr)
    {
        // Ctrl+C copies the selection into the cleared clip, and the typed '|' replaces the
        // selection or goes in at the caret. This changes the text, so it must be the last step of
        // a case.
        winMgr.clip.clear();
        Key(e, 3);   // Ctrl+C
        if (selected)
            *selected = winMgr.clip;
        Key(e, u'|');
        return Stored(e);
    }
    // These are the anchored texts of the last Draw, which are the gutter's line numbers.
    std::vector<std::u16string> Numbers() const
    {
        std::vector<std::u16string> out;
        for (const CodeDraw::Anchored& a : codeDraw.anchored)
            out.push_back(a.text);
        return out;
    }

    NoticeCounter notices;
};

TEST_F(CodeEditTest, LongLinesWrapAndEveryDisplayLineGetsANumber)
{
    struct WrapCase {
        const char* name;
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    // An 11-character line breaks like this. "aaa bbb ccc ddd" puts "aaa bbb ccc" in the first 11
    // columns, and the 12th character, a space, stays on that line.
    const WrapCase cases[] = {
        {"a line without spaces breaks at the last character that fits", u"abcdefghijklmnop",
         {u"abcdefghijk", u"lmnop"}},
        {"a line with spaces breaks after the last space that fits", u"aaa bbbbbbbbbb", {u"aaa ", u"bbbbbbbbbb"}},
        {"a space just past the width stays on its line", u"aaa bbb ccc ddd", {u"aaa bbb ccc ", u"ddd"}},
        {"line feeds end display lines", u"ab\ncd", {u"ab\n", u"cd"}},
        {"wrapped and unwrapped lines mix", u"abcdefghijklm\nx", {u"abcdefghijk", u"lm\n", u"x"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        IMLTextCtl* e = Make(c.text);
        EXPECT_EQ(fonts.font.runs, c.lines);
        std::vector<std::u16string> numbers;
        // Display lines are numbered from 0 with one digit each, so a wrapped continuation gets
        // its own number. The table never exceeds ten lines.
        for (size_t k = 0; k < c.lines.size(); ++k)
            numbers.push_back(std::u16string(1, char16_t(u'0' + k)));
        EXPECT_EQ(Numbers(), numbers);
        e->Release();
    }
}

TEST_F(CodeEditTest, TextEndingWithALineFeedShowsAnEmptyNumberedLastLine)
{
    IMLTextCtl* e = Make(u"ab\n");
    EXPECT_EQ(Numbers(), (std::vector<std::u16string>{u"0", u"1"}));
    ASSERT_FALSE(codeDraw.anchored.empty());
    EXPECT_EQ(codeDraw.anchored[0].anchor, 8);
    // x 54 is 10 pixels to the left of where the text starts at 64.
    EXPECT_EQ(codeDraw.anchored[0].x, 54);
    EXPECT_EQ(fonts.asked, (std::vector<std::u16string>{u"monos.ttf"}));
    EXPECT_EQ(fonts.font.size, 18);
    e->Release();
}

TEST_F(CodeEditTest, ClicksPlaceTheCaretByTheHalvesOfTheBoxes)
{
    struct HitCase {
        const char* name;
        int32_t x, y;
        std::u16string marked;
    };
    // kX0+12 is 76, in the left half of b's box of 74 to 83, so the caret goes before b. kX0+18 is
    // 82, in the right half, so it goes after b. kX0+200 hits the line feed's wide box, which puts
    // the caret before it. LineY(4) is below both lines of text.
    const HitCase cases[] = {
        {"left half of a character", kX0 + 12, LineY(0), u"a|bc\nde"},
        {"right half of a character", kX0 + 18, LineY(0), u"ab|c\nde"},
        {"right of a line ends before its line feed", kX0 + 200, LineY(0), u"abc|\nde"},
        {"on the second line", kX0 + 3, LineY(1), u"abc\n|de"},
        {"below the text is its end", kX0, LineY(4), u"abc\nde|"},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        IMLTextCtl* e = Make(u"abc\nde");
        Mouse(e, MC_LDOWN, c.x, c.y);
        // The click also gives the editor the focus.
        EXPECT_EQ(winMgr.focus, e);
        EXPECT_EQ(Marked(e), c.marked);
        e->Release();
    }
}

TEST_F(CodeEditTest, MovingKeysFollowTheBoxesAndRememberTheColumn)
{
    // Lines "abcdef", "ab" and "abcdef": characters 0-5, LF 6, 7-8, LF 9, 10-15.
    const std::u16string text = u"abcdef\nab\nabcdef";
    struct KeyCase {
        const char* name;
        int32_t caret;
        std::vector<uint32_t> keys;
        bool shift;
        std::u16string marked;
        std::u16string selected;
    };
    // Going down from column 5, the line "ab" holds the caret at column 2, and the next line
    // brings it back to column 5. Shift+Down from index 1 moves to index 8, which selects
    // "bcdef\na".
    const KeyCase cases[] = {
        {"down to a shorter line stops before its line feed", 5, {KEY_DOWN}, false, u"abcdef\nab|\nabcdef", u""},
        {"down twice comes back to the remembered column", 5, {KEY_DOWN, KEY_DOWN}, false,
         u"abcdef\nab\nabcde|f", u""},
        {"up twice the same way back", 15, {KEY_UP, KEY_UP}, false, u"abcde|f\nab\nabcdef", u""},
        {"up on the first line goes to the start", 3, {KEY_UP}, false, u"|abcdef\nab\nabcdef", u""},
        {"down on the last line goes to the end", 12, {KEY_DOWN}, false, u"abcdef\nab\nabcdef|", u""},
        {"home", 12, {KEY_HOME}, false, u"abcdef\nab\n|abcdef", u""},
        {"end stops before the line feed", 1, {KEY_END}, false, u"abcdef|\nab\nabcdef", u""},
        {"end of the last line is the end of the text", 11, {KEY_END}, false, u"abcdef\nab\nabcdef|", u""},
        {"page down goes to the end", 2, {KEY_PGDN}, false, u"abcdef\nab\nabcdef|", u""},
        {"page up goes to the start", 12, {KEY_PGUP}, false, u"|abcdef\nab\nabcdef", u""},
        {"left at the start stays", 0, {KEY_LEFT}, false, u"|abcdef\nab\nabcdef", u""},
        {"right at the end stays", 16, {KEY_RIGHT}, false, u"abcdef\nab\nabcdef|", u""},
        {"shift right twice selects two", 1, {KEY_RIGHT, KEY_RIGHT}, true, u"a|def\nab\nabcdef", u"bc"},
        {"shift left twice selects two backward", 3, {KEY_LEFT, KEY_LEFT}, true, u"a|def\nab\nabcdef", u"bc"},
        {"shift down selects to the same column below", 1, {KEY_DOWN}, true, u"a|b\nabcdef", u"bcdef\na"},
        {"shift end selects to the line end", 4, {KEY_END}, true, u"abcd|\nab\nabcdef", u"ef"},
        {"ctrl+a selects everything", 4, {1}, false, u"|", text},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        IMLTextCtl* e = Make(text);
        CaretAt(e, c.caret);
        for (uint32_t k : c.keys)
            Key(e, k, c.shift);
        std::u16string selected;
        EXPECT_EQ(Marked(e, &selected), c.marked);
        EXPECT_EQ(selected, c.selected);
        e->Release();
    }
}

TEST_F(CodeEditTest, TypingEditsTheTextAndTellsTheNotifyTarget)
{
    struct TypeCase {
        const char* name;
        int32_t caret;
        std::vector<uint32_t> keys;
        bool shift;
        std::u16string text;
        int notices;
    };
    // Backspace at the start and Delete at the end leave the text unchanged but still send one
    // notice. Shift+Enter, Esc, special keys and Ctrl+Y or Ctrl+Z send none.
    const TypeCase cases[] = {
        {"a character goes in at the caret", 1, {u'x'}, false, u"axbc", 1},
        {"enter inserts a line feed", 1, {KEY_ENTER}, false, u"a\nbc", 1},
        {"shift+enter is ignored", 1, {KEY_ENTER}, true, u"abc", 0},
        {"esc is ignored", 1, {KEY_ESC}, false, u"abc", 0},
        {"backspace deletes before the caret", 1, {KEY_BACK}, false, u"bc", 1},
        {"backspace at the start deletes nothing", 0, {KEY_BACK}, false, u"abc", 1},
        {"delete takes the last character too", 2, {KEY_DEL}, false, u"ab", 1},
        {"delete at the end deletes nothing", 3, {KEY_DEL}, false, u"abc", 1},
        {"special keys are never typed", 1, {KEY_F1, KEY_INSERT, KEY_HELP}, false, u"abc", 0},
        {"a typed character replaces the selection", 0, {KEY_RIGHT, KEY_RIGHT, u'z'}, true, u"zc", 1},
        {"ctrl+y and ctrl+z change nothing", 1, {25, 26}, false, u"abc", 0},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        IMLTextCtl* e = Make(u"abc");
        CaretAt(e, c.caret);
        notices.changed = 0;
        for (uint32_t k : c.keys)
            Key(e, k, c.shift && k != u'z');
        EXPECT_EQ(Stored(e), c.text);
        EXPECT_EQ(notices.changed, c.notices);
        e->Release();
    }
}

TEST_F(CodeEditTest, ClipboardKeysCopyCutAndPasteWithLineFeeds)
{
    IMLTextCtl* e = Make(u"a\nbc");
    Key(e, 1);   // Ctrl+A
    Key(e, 3);   // Ctrl+C: unchanged, no CR added
    EXPECT_EQ(winMgr.clip, u"a\nbc");
    notices.changed = 0;
    Key(e, 24);   // Ctrl+X
    EXPECT_EQ(Stored(e), u"");
    EXPECT_EQ(notices.changed, 1);
    winMgr.clip = u"x\r\ny\rz";
    Key(e, 22);   // Ctrl+V: the line ends become LF
    EXPECT_EQ(Stored(e), u"x\ny\nz");
    EXPECT_EQ(Marked(e), u"x\ny\nz|");
    e->Release();

    IMLTextCtl* f = Make(u"abc");
    // With the clipboard reported empty, Ctrl+V removes the selected "a" but sends no notice.
    winMgr.hasClip = false;
    CaretAt(f, 0);
    Key(f, KEY_RIGHT, true);
    notices.changed = 0;
    Key(f, 22);   // empty clipboard: only the selection goes
    EXPECT_EQ(Stored(f), u"bc");
    EXPECT_EQ(notices.changed, 0);
    f->Release();
}

TEST_F(CodeEditTest, LoadTakesLineFeedsAndStoreHandsOutCrLf)
{
    // Both CR LF and a lone CR load as single line feeds, so three display lines are drawn. Store
    // writes every line end back as CR LF.
    IMLTextCtl* e = Make(u"a\r\nb\rc");
    ObjRef<IStr> out(MakeStr());
    EXPECT_TRUE(e->MLTextStore(out.Get()));
    EXPECT_EQ(std::u16string(out->StrText()), u"a\r\nb\r\nc");
    EXPECT_EQ(fonts.font.runs, (std::vector<std::u16string>{u"a\n", u"b\n", u"c"}));
    EXPECT_EQ(e->MLTextGetText(), nullptr);
    EXPECT_FALSE(e->MLTextLoad(nullptr));
    EXPECT_FALSE(e->MLTextStore(nullptr));
    EXPECT_EQ(e->Msg(MSG_DbOType, nullptr), MsgParm(DBOTYPE_MLTEXT));
    EXPECT_TRUE(e->MLTextIsMLText());
    e->Release();
}

TEST_F(CodeEditTest, PrintingNeedsAPrintManager)
{
    IMLTextCtl* e = Make(u"ab\ncd");
    // 16 is Ctrl+P. With an empty hPrintMgr slot, the key does nothing.
    Key(e, 16);   // nothing without a print manager
    PrintDouble printer;
    pgp[hPrintMgr] = &printer;
    Key(e, 16);
    EXPECT_EQ(printer.printed, u"ab\ncd");
    EXPECT_EQ(printer.linesPerPage, 56);
    pgp[hPrintMgr] = nullptr;
    e->Release();
}

// Returns n one-letter lines joined by line feeds, with no line feed at the end. For example,
// NumberedLines(3) is "a\nb\nc". Thirty lines are far more than the five shown, which leaves room
// to scroll both ways.
std::u16string NumberedLines(int n)
{
    std::u16string s;
    for (int k = 0; k < n; ++k) {
        if (k)
            s += u'\n';
        s += std::u16string(1, char16_t(u'a' + k % 26));
    }
    return s;
}

TEST_F(CodeEditTest, DraggingAboveScrollsUpOneLineATickUntilTheFirstLine)
{
    IMLTextCtl* e = Make(NumberedLines(30));
    e->MLTextSetTopLine(3);
    Draw(e);
    EXPECT_EQ(Numbers().front(), u"3");
    Mouse(e, MC_LDOWN, ColX(0), LineY(1));   // before "e", line 4
    // y 5 is above the first line's top at 8, and the drag starts timer 10 with an interval of 16.
    Mouse(e, MC_LDRAG, ColX(0), 5);
    ASSERT_EQ(timers.added.size(), 1u);
    EXPECT_EQ(timers.added[0].hObj, e);
    EXPECT_EQ(timers.added[0].msg, MSG_TimeTick);
    EXPECT_EQ(timers.added[0].interval, 16u);
    EXPECT_EQ(timers.added[0].id, 10u);
    EXPECT_EQ(winMgr.capture, e);
    Mouse(e, MC_LDRAG, ColX(0), 4);   // a start while it runs changes nothing
    EXPECT_EQ(timers.added.size(), 1u);
    std::vector<bool> goOn;
    // Three ticks scroll the top line from 3 to 0. The fourth returns false, removes timer 10 and
    // lets go of the capture.
    for (int k = 0; k < 4; ++k)
        goOn.push_back(MsgBool(e->Msg(MSG_TimeTick, MsgParm(10))));
    EXPECT_EQ(goOn, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(timers.removed, (std::vector<uint32_t>{10}));
    EXPECT_EQ(winMgr.capture, nullptr);
    Draw(e);
    EXPECT_EQ(Numbers().front(), u"0");
    std::u16string selected;
    Marked(e, &selected);
    // The selection runs from the press before "e" at index 8 back to index 0.
    EXPECT_EQ(selected, u"a\nb\nc\nd\n");
    e->Release();
}

TEST_F(CodeEditTest, DraggingBelowScrollsDownAndReleasingStops)
{
    IMLTextCtl* e = Make(NumberedLines(30));
    Mouse(e, MC_LDOWN, ColX(0), LineY(0));
    // y 115 starts the downward scroll, and one tick moves the top line to 1.
    Mouse(e, MC_LDRAG, ColX(0), 115);
    ASSERT_EQ(timers.added.size(), 1u);
    EXPECT_TRUE(MsgBool(e->Msg(MSG_TimeTick, MsgParm(10))));
    Draw(e);
    EXPECT_EQ(Numbers().front(), u"1");
    // A drag back inside removes the timer. A new drag out and then a release start it and remove
    // it once more, which makes two removals in all.
    Mouse(e, MC_LDRAG, ColX(0), LineY(2));   // back inside: it stops
    EXPECT_EQ(timers.removed.size(), 1u);
    Mouse(e, MC_LDRAG, ColX(0), 115);
    Mouse(e, MC_LUP, ColX(0), 115);
    EXPECT_EQ(timers.removed.size(), 2u);
    EXPECT_FALSE(timers.running);
    EXPECT_EQ(winMgr.capture, nullptr);
    e->Release();
}

TEST_F(CodeEditTest, AnEditorDestroyedWhileScrollingTakesItsTimerAndCaptureWithIt)
{
    IMLTextCtl* e = Make(NumberedLines(30));
    Mouse(e, MC_LDOWN, ColX(0), LineY(0));
    Mouse(e, MC_LDRAG, ColX(0), 115);
    ASSERT_TRUE(timers.running);
    // Releasing the editor in the middle of a scroll must remove its timer and clear the capture.
    e->Release();
    EXPECT_FALSE(timers.running);
    EXPECT_EQ(winMgr.capture, nullptr);
}

TEST_F(CodeEditTest, ADoubleClickSelectsAllAndTheReleaseAfterItKeepsThat)
{
    IMLTextCtl* e = Make(u"abc\ndef");
    Mouse(e, MC_LDOWN, ColX(1), LineY(0));
    Mouse(e, MC_LDBLCLK, ColX(1), LineY(0));
    // The release after the double click is checked separately: the whole text must still be
    // selected after it.
    Mouse(e, MC_LUP, ColX(1), LineY(0));
    std::u16string selected;
    Marked(e, &selected);
    EXPECT_EQ(selected, u"abc\ndef");
    e->Release();
}

TEST_F(CodeEditTest, TheWheelScrollsFiveDisplayLines)
{
    IMLTextCtl* e = Make(NumberedLines(30));
    // A wheel delta of -120 scrolls five display lines down, from "a" to "f". A delta of +120
    // scrolls back, and five lines are still shown.
    Mouse(e, MC_WHEEL, ColX(0), LineY(0), -120);
    Draw(e);
    EXPECT_EQ(Numbers().front(), u"5");
    EXPECT_EQ(fonts.font.runs.front(), u"f\n");
    Mouse(e, MC_WHEEL, ColX(0), LineY(0), 120);
    Draw(e);
    EXPECT_EQ(Numbers().front(), u"0");
    EXPECT_EQ(int(Numbers().size()), kShown);
    e->Release();
}

TEST_F(CodeEditTest, HugeAndMalformedTextIsEditedAndDrawnWhole)
{
    // A line of 100,000 characters, lone surrogates and every kind of line end.
    std::u16string text(100000, u'x');
    // The line ends here are a lone CR, a CR LF and an LF, which load as three line feeds.
    text += u"\xD800 \xDC00\r\r\n\n";
    IMLTextCtl* e = Make(text);
    EXPECT_EQ(fonts.font.runs.size(), size_t(kShown));
    const size_t loaded = Stored(e).size();
    std::u16string paste;
    for (int k = 0; k < 50000; ++k)
        paste += u"abcdefghij\r\nklmnopqrs\r";
    winMgr.clip = paste;
    winMgr.hasClip = true;
    CaretAt(e, 3);
    Key(e, 22);
    Key(e, u'!');
    Draw(e);
    const std::u16string stored = Stored(e);
    // The expected size is the loaded text plus 50,000 · 21 pasted characters plus the typed '!'.
    EXPECT_EQ(stored.size(), loaded + 50000 * 21 + 1);   // every line end became one LF
    EXPECT_EQ(stored.substr(3, 11), u"abcdefghij\n");
    // The caret ends up after the paste, so '!' goes in just before the fourth 'x'.
    EXPECT_EQ(stored.substr(3 + 50000 * 21, 2), u"!x");
    // PgDn moves the caret to the end of the text, and Backspace then removes its last character.
    Key(e, KEY_PGDN);
    Key(e, KEY_BACK);
    EXPECT_EQ(Stored(e).size(), stored.size() - 1);
    e->Release();
}

}  // namespace
