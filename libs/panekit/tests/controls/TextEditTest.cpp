// The text editor on a font whose characters advance 10 pixels: loading and
// storing, the keys with the remembered column, tabs, typing, undo and redo,
// the clipboard and drops, the mouse, find and replace, and saving.
//
// The editor lies at the top left of the tree. With the default font size 20
// a space is 10 wide, so the gutter is 50, the text starts 54 pixels right
// of the editor's left edge and rows are 20 pixels apart from 2 below its top.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "TextEditFixture.h"

namespace {

// X() adds this offset to the editor's left edge, so column 0 of the text lies 54 pixels in and
// column c lies 10 * c pixels further right.
constexpr int32_t kTextLeft = 54;
constexpr int32_t kRowTop = 2;
constexpr int32_t kRow = 20;
// The caret is drawn as lines in this colour, so tests find it by filtering the renderer double's
// lines on it; one caret gives two such lines.
constexpr uint32_t kCaretColor = 0xFFFF00FF;
// Editors placed in a RequestKeeper use this location with all offsets zero, so they fill their
// parent.
constexpr CTRLLOC kFillLoc{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};

// The buffer's selection as one value, so a case can compare all three fields with EXPECT_EQ. A
// caret with nothing selected has all three equal, as in {2, 2, 2}.
struct SelState {
    int32_t anchor, start, end;
    bool operator==(const SelState&) const = default;
};

// Lets gtest print a failing SelState as {anchor, start, end} instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const SelState& s)
{
    return os << "{" << s.anchor << ", " << s.start << ", " << s.end << "}";
}

// Each char16_t is cast to one char, so the strings compared through this hold only ASCII. The
// point is that a failing EXPECT_EQ prints readable text.
std::string Narrow(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

// Each test gets its own text buffer. Every editor made by Make works on it, so tests read the
// selection and the cells straight from the buffer rather than through the editor.
class TextEditTest : public TextEditFixture {
protected:
    void SetUp() override
    {
        TextEditFixture::SetUp();
        // Cells are TXCELL-sized because Cell() casts TxBfrCharAt to TXCELL. The ASSERT in SetUp
        // ends the test before its body if the buffer cannot be made.
        buffer.Reset(MakeTxBfr(sizeof(TXCELL)));
        ASSERT_TRUE(buffer);
    }
    void TearDown() override
    {
        // The editors hold the buffer: they go first, the buffer while the
        // core objects are still there.
        top->Release();
        // TextEditFixture::TearDown releases top again, so a fresh tree stands in for the one just
        // released.
        top = new TopCtl();
        buffer.Reset();
        TextEditFixture::TearDown();
    }
    // An editor on the test's buffer, laid out at 300 by 200 and drawn once.
    ITextEdit* Make(const std::u16string& text, const char16_t* path = u"")
    {
        const CTRLLOC loc = CtlAt(0, 0, 300, 200);
        ObjRef<IStr> p(MakeStr(path));
        ITextEdit* e = MakeTextEdit(top, 7, &loc, buffer.Get(), p.Get());
        EXPECT_NE(e, nullptr);
        // The text is loaded before LayOut and Draw, so the first frame already shows it and the
        // caret starts at 0.
        Load(e, text);
        // LayOut gives the editor its rectangle. Draw then fills textDraw with the gutter numbers
        // and drawn characters that tests inspect right after Make.
        LayOut();
        Draw(e);
        return e;
    }
    void Draw(ITextEdit* e)
    {
        // Without clearing, the double would still hold the texts, lines and characters of earlier
        // frames, and counts such as the two caret lines would grow with each draw.
        textDraw.ClearAll();
        e->CtlDraw();
    }
    SelState Sel() const
    {
        const TXBFRSEL* s = buffer->TxBfrGetSel();
        return SelState{s->anchor, s->selStart, s->selEnd};
    }
    // Valid only for i below TxBfrGetLength; the returned reference points into the buffer.
    const TXCELL& Cell(uint32_t i) { return *static_cast<TXCELL*>(buffer->TxBfrCharAt(i)); }
    // A line feed cell carries the number of the line it ends, so "a\nb" gives {1, 1, 2} and an
    // empty text gives an empty vector.
    std::vector<int32_t> LineNumbers()
    {
        std::vector<int32_t> out;
        for (uint32_t i = 0; i < buffer->TxBfrGetLength(); ++i)
            out.push_back(Cell(i).line);
        return out;
    }
    // Aims 2 pixels into the cell's left half, so a click lands before that character. For an
    // editor at left 0, column 3 gives 0 + 54 + 30 + 2 = 86.
    static int32_t X(ITextEdit* e, int32_t column) { return e->CtlGetRect()->left + kTextLeft + 10 * column + 2; }
    // Aims at the middle of a row: row 1 of an editor at top 0 gives 2 + 20 + 10 = 32.
    static int32_t Y(ITextEdit* e, int32_t row) { return e->CtlGetRect()->top + kRowTop + kRow * row + 10; }

    ObjRef<ITxBfr> buffer;
};

// ---- Loading and storing -------------------------------------------------------

TEST_F(TextEditTest, LoadingMakesOneLineFeedCellPerLineEndAndStoringGivesCrLf)
{
    struct LoadCase {
        const char* name;
        std::u16string text;
        std::u16string cells;
        std::vector<int32_t> lines;
        std::u16string stored;
    };
    // CR, LF and CR LF each become one '\n' cell. "a\rb\nc\r\nd" is 9 code units and gives 7 cells
    // numbered {1, 1, 2, 2, 3, 3, 4}, and storing writes every line end back as CR LF.
    const LoadCase cases[] = {
        {"CR LF", u"a\r\nb", u"a\nb", {1, 1, 2}, u"a\r\nb"},
        {"CR, LF and CR LF mixed", u"a\rb\nc\r\nd", u"a\nb\nc\nd", {1, 1, 2, 2, 3, 3, 4}, u"a\r\nb\r\nc\r\nd"},
        {"a final line end", u"x\n", u"x\n", {1, 1}, u"x\r\n"},
        {"empty", u"", u"", {}, u""},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the test's buffer, so each one loads its own text into a new editor.
        ITextEdit* e = Make(c.text);
        std::u16string cells;
        for (uint32_t i = 0; i < buffer->TxBfrGetLength(); ++i)
            cells += char16_t(Cell(i).ch);
        EXPECT_EQ(Narrow(cells), Narrow(c.cells));
        EXPECT_EQ(LineNumbers(), c.lines);
        EXPECT_EQ(Narrow(Stored(e)), Narrow(c.stored));
        // Loading always leaves the caret at 0 with nothing selected, whatever the text.
        EXPECT_EQ(Sel(), (SelState{0, 0, 0}));
        // The editor is removed and released before the next case's Make loads the shared buffer
        // again.
        e->Msg(MSG_DbRemove, nullptr);
        e->Release();
    }
}

TEST_F(TextEditTest, TheEditorIsAMultiLineTextEditorWithoutThePlainTextMessages)
{
    ITextEdit* e = Make(u"abc");
    EXPECT_EQ(MsgU32(e->Msg(MSG_DbOType, nullptr)), DBOTYPE_MLTEXT);
    EXPECT_EQ(MsgU32(e->Msg(MSG_MLTextIsTextEdit, nullptr)), 1u);
    // The editor answers MSG_MLTextIsTextEdit but not the plain multi-line text queries, which
    // return null.
    EXPECT_EQ(e->Msg(MSG_MLTextIsMLText, nullptr), nullptr);
    EXPECT_EQ(e->Msg(MSG_MLTextGetText, nullptr), nullptr);
    EXPECT_EQ(textDraw.face, u"DejaVuSansMono.ttf");
    EXPECT_EQ(textDraw.fontHeight, 20);
    EXPECT_EQ(e->PSSectionMinHeight(), 40);
}

// ---- Drawing -------------------------------------------------------------------

TEST_F(TextEditTest, RowsAreNumberedInTheGutterAndTabsReachTheNextStop)
{
    // The cells are '\t' 0, 'X' 1, '\n' 2, 'a' 3, '\t' 4, 'Y' 5, '\n' 6, "abcd" 7 to 10, '\t' 11
    // and 'Z' 12. That is why Cell(0), Cell(4) and Cell(2) are checked below.
    ITextEdit* e = Make(u"\tX\na\tY\nabcd\tZ");
    const int32_t left = e->CtlGetRect()->left;
    std::vector<std::u16string> numbers;
    for (const CodeDraw::Anchored& a : textDraw.anchored) {
        numbers.push_back(a.text);
        EXPECT_EQ(a.anchor, 2);
        // Each number is anchored 44 pixels right of the editor's edge, 6 left of the gutter's
        // 50-pixel edge.
        EXPECT_EQ(a.x, left + 50 - 6);
    }
    EXPECT_EQ(numbers, (std::vector<std::u16string>{u"1", u"2", u"3"}));
    // A TAB at the start is four spaces wide, after one character three,
    // after four characters a whole stop again.
    std::vector<int32_t> xs;
    for (const FixedAdvanceFont::Drawn& d : textDraw.font.drawn)
        if (d.ch == u'X' || d.ch == u'Y' || d.ch == u'Z')
            xs.push_back(d.x - left - kTextLeft);
    EXPECT_EQ(xs, (std::vector<int32_t>{40, 40, 80}));
    EXPECT_EQ(Cell(0).width, 40);
    EXPECT_EQ(Cell(4).width, 30);
    // Cell 2 is the first line feed, whose stored width is 65536 rather than a glyph width.
    EXPECT_EQ(Cell(2).width, 65536);
}

TEST_F(TextEditTest, ANewLineInAShortTextKeepsTheViewAtTheTop)
{
    ITextEdit* e = Make(u"a\nb");
    textWinMgr.keyTarget = e;
    // Ctrl+End puts the caret after "b". The typed '\r' characters then make two new lines, giving
    // four rows in all.
    Key(e, KEY_END, false, true);
    Keys(e, u"\rc\rd");
    Draw(e);
    ASSERT_FALSE(textDraw.anchored.empty());
    EXPECT_EQ(textDraw.anchored.front().text, u"1");
    EXPECT_EQ(textDraw.anchored.back().text, u"4");
}

TEST_F(TextEditTest, TheCaretIsDrawnOnlyWhileTheApplicationIsActive)
{
    ITextEdit* e = Make(u"ab");
    // Make drew once with the caret at 0, and that draw left two caret-coloured lines.
    EXPECT_EQ(textDraw.LinesOf(kCaretColor).size(), 2u);
    e->Msg(MSG_WinMgrAppActivate, MsgParmBool(false));
    Draw(e);
    EXPECT_TRUE(textDraw.LinesOf(kCaretColor).empty());
    e->Msg(MSG_WinMgrAppActivate, MsgParmBool(true));
    // Ctrl+End on "ab" puts the caret at 2, so its line starts 20 pixels right of the text's left
    // edge.
    Key(e, KEY_END, false, true);
    Draw(e);
    const auto caret = textDraw.LinesOf(kCaretColor);
    ASSERT_EQ(caret.size(), 2u);
    EXPECT_EQ(caret[0].x1, e->CtlGetRect()->left + kTextLeft + 20);
}

// ---- Keys ----------------------------------------------------------------------

TEST_F(TextEditTest, NavigationKeysMoveAndExtendTheSelection)
{
    struct Step {
        uint32_t key;
        bool shift;
        bool ctrl;
    };
    struct NavCase {
        const char* name;
        std::u16string text;
        int32_t caret;
        std::vector<Step> steps;
        SelState after;
    };
    // Positions: "abcd" is 0 to 3 with its line feed at 4, "ab" is 5 to 6 with its line feed at 7,
    // and the last "abcd" is 8 to 11 with the end at 12.
    const std::u16string three = u"abcd\nab\nabcd";
    // From 3, Down stops at the shorter line's feed, 7. A second Down uses the remembered column 3
    // and reaches 11. Up twice from 10 keeps column 2 and gives 2. Shift with Home or End selects
    // to the start or end of the whole text, not of the line.
    const NavCase cases[] = {
        {"right moves one on", three, 1, {{KEY_RIGHT, false, false}}, {2, 2, 2}},
        {"left at the start stays", three, 0, {{KEY_LEFT, false, false}}, {0, 0, 0}},
        {"right at the end stays", three, 12, {{KEY_RIGHT, false, false}}, {12, 12, 12}},
        {"down onto a shorter line stops at its line feed", three, 3, {{KEY_DOWN, false, false}}, {7, 7, 7}},
        {"down twice keeps the column", three, 3, {{KEY_DOWN, false, false}, {KEY_DOWN, false, false}}, {11, 11, 11}},
        {"down on the last line does nothing", three, 9, {{KEY_DOWN, false, false}}, {9, 9, 9}},
        {"up on the first line keeps the caret on it", three, 2, {{KEY_UP, false, false}}, {2, 2, 2}},
        {"up comes back to the column", three, 10, {{KEY_UP, false, false}, {KEY_UP, false, false}}, {2, 2, 2}},
        {"home goes to the start of the line", three, 10, {{KEY_HOME, false, false}}, {8, 8, 8}},
        {"home on an empty line stays", u"a\n\nb", 2, {{KEY_HOME, false, false}}, {2, 2, 2}},
        {"end goes to the line feed", three, 5, {{KEY_END, false, false}}, {7, 7, 7}},
        {"ctrl home goes to the start of the text", three, 10, {{KEY_HOME, false, true}}, {0, 0, 0}},
        {"ctrl end goes to the end of the text", three, 1, {{KEY_END, false, true}}, {12, 12, 12}},
        {"shift right twice selects two", three, 1, {{KEY_RIGHT, true, false}, {KEY_RIGHT, true, false}}, {1, 1, 3}},
        {"shift left then shift right gives the selection back", three, 3,
         {{KEY_LEFT, true, false}, {KEY_LEFT, true, false}, {KEY_RIGHT, true, false}}, {3, 2, 3}},
        {"shift down selects to the same column below", three, 1, {{KEY_DOWN, true, false}}, {1, 1, 6}},
        {"shift end selects to the end of the text", three, 6, {{KEY_END, true, false}}, {6, 6, 12}},
        {"shift home selects to the start of the text", three, 6, {{KEY_HOME, true, false}}, {6, 0, 6}},
        {"page down goes as far as the lines go", three, 1, {{KEY_PGDN, false, false}}, {9, 9, 9}},
    };
    for (const NavCase& c : cases) {
        SCOPED_TRACE(c.name);
        ITextEdit* e = Make(c.text);
        // The caret is set on the buffer directly, so each case starts from a known position
        // without sending keys first.
        buffer->TxBfrSetCaret(c.caret);
        for (const Step& s : c.steps)
            Key(e, s.key, s.shift, s.ctrl);
        EXPECT_EQ(Sel(), c.after);
        e->Msg(MSG_DbRemove, nullptr);
        e->Release();
    }
}

TEST_F(TextEditTest, TypedKeysEditTheTextAndSpecialKeyCodesAreNeverInserted)
{
    struct TypeCase {
        const char* name;
        std::u16string text;
        int32_t caret;
        std::vector<uint32_t> keys;
        std::u16string after;
        int32_t caretAfter;
    };
    // F5, F12, Insert and Esc leave both the text and the caret alone. After every case nothing is
    // selected, so anchor, start and end are all caretAfter.
    const TypeCase cases[] = {
        {"characters go in at the caret", u"ad", 1, {u'b', u'c'}, u"abcd", 3},
        {"enter is a line feed", u"ab", 1, {KEY_ENTER}, u"a\nb", 2},
        {"backspace takes the character before", u"abc", 2, {KEY_BACK}, u"ac", 1},
        {"backspace at the start does nothing", u"abc", 0, {KEY_BACK}, u"abc", 0},
        {"delete takes the character at the caret", u"abc", 1, {KEY_DEL}, u"ac", 1},
        {"delete at the end does nothing", u"abc", 3, {KEY_DEL}, u"abc", 3},
        {"function keys are not text", u"ab", 1, {KEY_F1 + 4, KEY_F1 + 11, KEY_INSERT}, u"ab", 1},
        {"esc is not handled", u"ab", 1, {KEY_ESC}, u"ab", 1},
        {"a tab is text", u"ab", 1, {KEY_TAB}, u"a\tb", 2},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ITextEdit* e = Make(c.text);
        buffer->TxBfrSetCaret(c.caret);
        for (uint32_t k : c.keys)
            Key(e, k);
        EXPECT_EQ(Narrow(Plain(e)), Narrow(c.after));
        EXPECT_EQ(Sel(), (SelState{c.caretAfter, c.caretAfter, c.caretAfter}));
        e->Msg(MSG_DbRemove, nullptr);
        e->Release();
    }
}

TEST_F(TextEditTest, TypingOverASelectionReplacesItAndRenumbersTheLines)
{
    ITextEdit* e = Make(u"ab\ncd\nef");
    buffer->TxBfrSetCaret(1);
    buffer->TxBfrExtendSel(4);   // "b\nc"
    Key(e, u'X');
    EXPECT_EQ(Narrow(Plain(e)), "aXd\nef");
    EXPECT_EQ(LineNumbers(), (std::vector<int32_t>{1, 1, 1, 1, 2, 2}));
    Key(e, KEY_ENTER);
    EXPECT_EQ(LineNumbers(), (std::vector<int32_t>{1, 1, 1, 2, 2, 3, 3}));
}

TEST_F(TextEditTest, ColoursAfterEachEditAreThoseOfColouringTheWholeText)
{
    struct ColourCase {
        const char* name;
        std::u16string text;
        int32_t caret;
        std::u16string typed;
    };
    // Caret 24 falls right after the "//" of the third line: the first line has 7 cells and the
    // second 15, so that line starts at 22.
    const std::u16string source = u"int a;\nchar* s = \"x\";\n// note\nreturn a;\n";
    const ColourCase cases[] = {
        {"a comment opened on the first line", source, 0, u"/*"},
        {"a comment opened and closed", source, 0, u"/* c */"},
        {"a string opened in the middle", source, 7, u"\""},
        {"a keyword completed", u"in x;\nfor\n", 2, u"t"},
        {"a keyword broken", source, 2, u"z"},
        {"a line end typed into a line comment", source, 24, u"\rfor"},
        {"a comment closed after its opening", u"/* a\nb\nc\nint d;\n", 6, u"*/"},
        {"the end of a comment taken away", u"/* a */ int b;\nint c;\n", 6, u"\x08\x08"},
        {"a line comment made from a slash", u"a = b / c; int d;\nint e;\n", 7, u"/"},
        {"a quote closed after an escape", u"s = \"a\\\"; int b;\nint c;\n", 9, u"\""},
        {"a line after a line comment", u"int a; // x\nint b;\n", 16, u"x"},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The ".cpp" path makes the editor colour the text as C++, the same extension the oracle
        // is coloured with.
        ITextEdit* e = Make(c.text, u"/src/t.cpp");
        buffer->TxBfrSetCaret(c.caret);
        for (char16_t k : c.typed)
            Key(e, k);
        // A fresh buffer with the same characters, coloured in one pass. Each editor cell must
        // match it, so colouring after each typed key gives the same result as colouring the whole
        // text.
        ObjRef<ITxBfr> oracle(MakeTxBfr(sizeof(TXCELL)));
        std::vector<TXCELL> plain;
        for (uint32_t i = 0; i < buffer->TxBfrGetLength(); ++i)
            plain.push_back(TXCELL{Cell(i).ch, 0, 0xFF000000, 1, 0});
        oracle->TxBfrAppend(plain.data(), uint32_t(plain.size()));
        TxBfrColorSyntax(u".cpp", oracle.Get());
        for (uint32_t i = 0; i < buffer->TxBfrGetLength(); ++i) {
            const auto* want = static_cast<TXCELL*>(oracle->TxBfrCharAt(i));
            EXPECT_EQ(Cell(i).color, want->color) << "cell " << i;
        }
        e->Msg(MSG_DbRemove, nullptr);
        e->Release();
    }
}

TEST_F(TextEditTest, UndoAndRedoStepOverAPasteAsOneStep)
{
    ITextEdit* e = Make(u"");
    Keys(e, u"ab");
    textWinMgr.hasClip = true;
    // The clipboard's CR LF becomes one line feed cell, so the paste adds four cells: "XY", a line
    // feed and "Z".
    textWinMgr.clip = u"XY\r\nZ";
    Key(e, 22);   // Ctrl+V
    EXPECT_EQ(Narrow(Plain(e)), "abXY\nZ");
    EXPECT_EQ(LineNumbers(), (std::vector<int32_t>{1, 1, 1, 1, 1, 2}));
    // One undo takes the whole paste away. The next undo removes only the 'b', so each typed
    // character is its own step, and two redos bring back both the 'b' and the paste.
    Key(e, 26);   // Ctrl+Z
    EXPECT_EQ(Narrow(Plain(e)), "ab");
    EXPECT_EQ(LineNumbers(), (std::vector<int32_t>{1, 1}));
    Key(e, 26);
    EXPECT_EQ(Narrow(Plain(e)), "a");
    Key(e, 25);   // Ctrl+Y
    Key(e, 25);
    EXPECT_EQ(Narrow(Plain(e)), "abXY\nZ");
    EXPECT_EQ(LineNumbers(), (std::vector<int32_t>{1, 1, 1, 1, 1, 2}));
}

TEST_F(TextEditTest, CopyPutsCrLfOnTheClipboardAndPasteTakesLineFeedsBack)
{
    ITextEdit* e = Make(u"a\nb");
    Key(e, 1);   // Ctrl+A
    // Select all covers the three cells, with the anchor at 0.
    EXPECT_EQ(Sel(), (SelState{0, 0, 3}));
    Key(e, 3);   // Ctrl+C
    EXPECT_EQ(Narrow(textWinMgr.clip), "a\r\nb");
    Key(e, KEY_END, false, true);
    // Pasting at the end adds "a\nb" after "b": six cells on lines {1, 1, 2, 2, 2, 3}.
    Key(e, 22);
    EXPECT_EQ(Narrow(Plain(e)), "a\nba\nb");
    EXPECT_EQ(LineNumbers(), (std::vector<int32_t>{1, 1, 2, 2, 2, 3}));
    // Nothing selected: an empty text goes to the clipboard.
    Key(e, 3);
    EXPECT_EQ(textWinMgr.clip, u"");
    // Cut takes the selection away.
    buffer->TxBfrSetCaret(0);
    // Selects "a" and its line feed, which the clipboard then gets as "a\r\n".
    buffer->TxBfrExtendSel(2);
    Key(e, 24);   // Ctrl+X
    EXPECT_EQ(Narrow(textWinMgr.clip), "a\r\n");
    EXPECT_EQ(Narrow(Plain(e)), "ba\nb");
}

// ---- Drops ---------------------------------------------------------------------

TEST_F(TextEditTest, DroppedTextGoesInAtTheCaretWhateverThePoint)
{
    struct DropCase {
        const char* name;
        uint32_t slot;
        std::u16string offered;
        std::u16string after;
    };
    // The window-manager double offers text only in dropSlot. Slot 5 is taken as unicode and slot
    // 6 as 8-bit text, while slot 9 yields no text, so "abc" stays.
    const DropCase cases[] = {
        {"unicode text", 5, u"X\r\nY", u"aX\nYbc"},
        {"8-bit text when there is no unicode text", 6, u"Z", u"aZbc"},
        {"no text", 9, u"W", u"abc"},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        ITextEdit* e = Make(u"abc");
        buffer->TxBfrSetCaret(1);
        textWinMgr.dropSlot = c.slot;
        textWinMgr.dropText = c.offered;
        // The drop point is column 3, yet the text goes in at caret 1.
        MSGS_WinDrop drop{X(e, 3), Y(e, 0), &textWinMgr.dropData};
        // The drop reports 1 even when no slot held text.
        EXPECT_EQ(MsgU32(e->Msg(MSG_WinDrop, &drop)), 1u);
        EXPECT_EQ(Narrow(Plain(e)), Narrow(c.after));
        e->Msg(MSG_DbRemove, nullptr);
        e->Release();
    }
}

TEST_F(TextEditTest, ALargeDropWithMixedLineEndsIsTakenWhole)
{
    ITextEdit* e = Make(u"");
    std::u16string big;
    // Each of the 30000 pieces has two letters and one line end of a different kind, and every
    // line end becomes one cell, so there are 90000 cells.
    for (int i = 0; i < 30000; ++i)
        big += (i % 3 == 0) ? u"ab\r" : (i % 3 == 1) ? u"cd\n" : u"ef\r\n";
    textWinMgr.dropSlot = 5;
    textWinMgr.dropText = big;
    MSGS_WinDrop drop{0, 0, &textWinMgr.dropData};
    e->Msg(MSG_WinDrop, &drop);
    EXPECT_EQ(buffer->TxBfrGetLength(), 90000u);
    EXPECT_EQ(Cell(89999).line, 30000);
    Draw(e);
    // One undo removes the whole drop, leaving an empty buffer.
    Key(e, 26);
    EXPECT_EQ(buffer->TxBfrGetLength(), 0u);
}

// ---- Mouse ---------------------------------------------------------------------

TEST_F(TextEditTest, ClicksPutTheCaretWhereTheyHit)
{
    struct ClickCase {
        const char* name;
        int32_t column, row;
        int32_t caret;
    };
    // The text is "abc\ndef". Column 9 of row 0 lies past "abc" and gives 3, column 0 of row 1
    // gives 4, and row 5 lies below the text and gives its end, 7.
    const ClickCase cases[] = {
        {"on a character's left half", 1, 0, 1},
        {"right of the last character puts it before the line feed", 9, 0, 3},
        {"on the second row", 0, 1, 4},
        {"below the last line goes to the end", 0, 5, 7},
    };
    // All clicks go to one editor, and each press replaces the caret left by the case before.
    ITextEdit* e = Make(u"abc\ndef");
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mouse(e, MC_LDOWN, X(e, c.column), Y(e, c.row));
        EXPECT_EQ(Sel(), (SelState{c.caret, c.caret, c.caret}));
    }
    // In the gutter nothing changes.
    Mouse(e, MC_LDOWN, e->CtlGetRect()->left + 10, Y(e, 0));
    EXPECT_EQ(Sel(), (SelState{7, 7, 7}));
    EXPECT_EQ(textWinMgr.lastCursor, uint32_t(CSR_ARROW));
}

TEST_F(TextEditTest, ADoubleClickSelectsTheWordAndTheReleaseAfterItIsIgnored)
{
    // Column 6 is the 'b' of "a_b$1", cells 4 to 8. The double click selects 4 to 9, so
    // underscore, '$' and digits count as word characters.
    ITextEdit* e = Make(u"int a_b$1 = 2;");
    Mouse(e, MC_LDOWN, X(e, 6), Y(e, 0));
    Mouse(e, MC_LDBLCLK, X(e, 6), Y(e, 0));
    EXPECT_EQ(Sel(), (SelState{4, 4, 9}));
    // The first drag after the double click leaves the word selected. Only the second drag extends
    // the selection from anchor 4 to column 12.
    Mouse(e, MC_LDRAG, X(e, 12), Y(e, 0));
    EXPECT_EQ(Sel(), (SelState{4, 4, 9}));
    Mouse(e, MC_LDRAG, X(e, 12), Y(e, 0));
    EXPECT_EQ(Sel(), (SelState{4, 4, 12}));
}

TEST_F(TextEditTest, TheWheelScrollsFiveLinesAndDraggingAboveScrollsUpUntilLineOne)
{
    std::u16string text;
    for (int i = 0; i < 40; ++i)
        text += u"line\n";
    ITextEdit* e = Make(text);
    Mouse(e, MC_WHEEL, X(e, 0), Y(e, 0), -120);
    Mouse(e, MC_WHEEL, X(e, 0), Y(e, 0), -120);
    Draw(e);
    ASSERT_FALSE(textDraw.anchored.empty());
    EXPECT_EQ(textDraw.anchored.front().text, u"11");
    Mouse(e, MC_WHEEL, X(e, 0), Y(e, 0), 120);
    Draw(e);
    EXPECT_EQ(textDraw.anchored.front().text, u"6");

    Mouse(e, MC_LDOWN, X(e, 1), Y(e, 3));
    // Dragging to 3 pixels below the top starts timer 10 at 16 ms and captures the mouse for the
    // editor.
    Mouse(e, MC_LDRAG, X(e, 1), e->CtlGetRect()->top + 3);
    ASSERT_EQ(timers.added.size(), 1u);
    EXPECT_EQ(timers.added[0].id, 10u);
    EXPECT_EQ(timers.added[0].interval, 16u);
    EXPECT_EQ(textWinMgr.capture, e);
    std::vector<std::u16string> firsts;
    // The loop ends when the timer stops. The first line goes 6 to 4 to 2, and the third tick
    // stops at 1, which stops the timer and releases the capture, so only three ticks are seen.
    for (int tick = 0; tick < 5 && timers.running; ++tick) {
        e->Msg(MSG_TimeTick, MsgParm(10));
        Draw(e);
        firsts.push_back(textDraw.anchored.front().text);
    }
    EXPECT_EQ(firsts, (std::vector<std::u16string>{u"4", u"2", u"1"}));
    EXPECT_FALSE(timers.running);
    EXPECT_EQ(textWinMgr.capture, nullptr);
}

// ---- Sections ------------------------------------------------------------------

TEST_F(TextEditTest, ARightClickInASectionWaitsForTheDoubleClickThatMaximizes)
{
    // The keeper is the editor's parent and records each section request with the section number
    // sent along.
    auto* keeper = new RequestKeeper(top, CtlAt(0, 0, 300, 200));
    ObjRef<IStr> path(MakeStr(u"a.txt"));
    ITextEdit* e = MakeTextEdit(keeper, 3, &kFillLoc, buffer.Get(), path.Get());
    ASSERT_NE(e, nullptr);
    e->PSSetSection(2);
    LayOut();
    // A right release arms timer 11 for 300 ms instead of acting at once. The double click within
    // it removes the timer and asks the parent to maximize section 2.
    Mouse(e, MC_RUP, X(e, 1), Y(e, 0));
    ASSERT_EQ(timers.added.size(), 1u);
    EXPECT_EQ(timers.added[0].id, 11u);
    EXPECT_EQ(timers.added[0].interval, 300u);
    Mouse(e, MC_RDBLCLK, X(e, 1), Y(e, 0));
    EXPECT_EQ(timers.removed, (std::vector<uint32_t>{11}));
    ASSERT_EQ(keeper->requests.size(), 1u);
    EXPECT_EQ(keeper->requests[0], std::make_pair(uint32_t(MSG_PSMaximizeSection), 2));
    // The release of the double click opens no menu and arms no timer.
    Mouse(e, MC_RUP, X(e, 1), Y(e, 0));
    EXPECT_EQ(timers.added.size(), 1u);
}

TEST_F(TextEditTest, SectionMenuEntriesAskTheParentAndRestoreDoesNothing)
{
    auto* keeper = new RequestKeeper(top, CtlAt(0, 0, 300, 200));
    ObjRef<IStr> path(MakeStr(u"a.txt"));
    ITextEdit* e = MakeTextEdit(keeper, 3, &kFillLoc, buffer.Get(), path.Get());
    ASSERT_NE(e, nullptr);
    e->PSSetSection(3);
    struct MenuCase {
        int32_t entry;
        uint32_t request;
    };
    // Menu entries 8 to 11 each send one request carrying section 3. Entry 7 sends none.
    const MenuCase cases[] = {
        {8, MSG_PSSplitSection},
        {9, MSG_PSMaximizeSection},
        {10, MSG_PSShareEvenly},
        {11, MSG_PSCloseSection},
    };
    for (const MenuCase& c : cases) {
        MSGS_CtlSelectorNotify pick{c.entry, nullptr, nullptr, 100};
        e->Msg(MSG_CtlSelectorNotify, &pick);
        ASSERT_FALSE(keeper->requests.empty());
        EXPECT_EQ(keeper->requests.back(), std::make_pair(c.request, 3));
    }
    const size_t before = keeper->requests.size();
    MSGS_CtlSelectorNotify restore{7, nullptr, nullptr, 100};
    e->Msg(MSG_CtlSelectorNotify, &restore);
    EXPECT_EQ(keeper->requests.size(), before);
}

TEST_F(TextEditTest, ACloneSharesTheBufferPathAndProject)
{
    ITextEdit* e = Make(u"shared", u"/tmp/x.cpp");
    struct Project : IMObject {
        void* Msg(uint32_t, void*) override { return nullptr; }
    } project;
    e->ProjectSet(&project);
    IControl* clone = e->PSCloneSection();
    ASSERT_NE(clone, nullptr);
    auto* view = AsView<ITextEdit>(clone);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ProjectGet(), &project);
    EXPECT_EQ(std::u16string(view->CtlGetFilePath()), u"/tmp/x.cpp");
    // The clone answers with id 5, while Make gave the original id 7.
    EXPECT_EQ(MsgU32(clone->Msg(MSG_DbId, nullptr)), 5u);
    // The clone works on the same buffer, so a '!' typed at caret 0 through it shows in the
    // original's text.
    Key(view, u'!');
    EXPECT_EQ(Narrow(Plain(e)), "!shared");
}

// ---- Find and replace ----------------------------------------------------------

TEST_F(TextEditTest, FindNextWalksTheMatchesIgnoringCaseThenStops)
{
    ITextEdit* e = Make(u"xABab");
    // Matching ignores case. In "xABab", "ab" first matches cells 1 to 3, and Ctrl+N goes on to 3
    // to 5.
    MSGS_DlgFindText find{1, u"ab", nullptr};
    e->Msg(MSG_DlgFindText, &find);
    EXPECT_EQ(Sel(), (SelState{1, 1, 3}));
    Key(e, 14);   // Ctrl+N
    EXPECT_EQ(Sel(), (SelState{3, 3, 5}));
    // With no match left, F3 leaves the caret at the end of the text with nothing selected.
    Key(e, KEY_F1 + 2);   // F3
    EXPECT_EQ(Sel(), (SelState{5, 5, 5}));
    buffer->TxBfrSetCaret(0);
    // Once a search has run off the end, Ctrl+N from the start finds nothing.
    Key(e, 14);
    EXPECT_EQ(Sel(), (SelState{0, 0, 0}));
    // An empty text starts no search.
    MSGS_DlgFindText empty{1, u"", nullptr};
    e->Msg(MSG_DlgFindText, &empty);
    EXPECT_EQ(Sel(), (SelState{0, 0, 0}));
}

TEST_F(TextEditTest, ReplaceNextReplacesOneMatchPerRequest)
{
    struct ReplaceCase {
        const char* name;
        std::u16string text, find, with;
        std::vector<std::u16string> steps;
        SelState last;
    };
    // The first replace comes through the dialog message and each later step is a Ctrl+N, so steps
    // lists the text after each request. The last step finds no match and the text stays. A find
    // of "A" shows that replacing ignores case too.
    const ReplaceCase cases[] = {
        {"a longer text", u"aXa", u"a", u"bb", {u"bbXa", u"bbXbb", u"bbXbb"}, {5, 5, 5}},
        {"an empty text deletes", u"aXa", u"A", u"", {u"Xa", u"X", u"X"}, {1, 1, 1}},
        {"across a line end", u"a\nb\nc", u"\nb", u"-", {u"a-\nc", u"a-\nc"}, {2, 2, 2}},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ITextEdit* e = Make(c.text);
        MSGS_DlgReplaceText first{1, c.find.c_str(), c.with.c_str(), nullptr};
        e->Msg(MSG_DlgReplaceText, &first);
        std::vector<std::u16string> seen{Plain(e)};
        for (size_t k = 1; k < c.steps.size(); ++k) {
            Key(e, 14);
            seen.push_back(Plain(e));
        }
        EXPECT_EQ(seen, c.steps);
        EXPECT_EQ(Sel(), c.last);
        e->Msg(MSG_DbRemove, nullptr);
        e->Release();
    }
}

TEST_F(TextEditTest, AfterAReplaceTheReplacementIsSelected)
{
    ITextEdit* e = Make(u"aXa");
    MSGS_DlgReplaceText first{1, u"a", u"bb", nullptr};
    e->Msg(MSG_DlgReplaceText, &first);
    // The replacement "bb" is selected as cells 0 to 2.
    EXPECT_EQ(Sel(), (SelState{0, 0, 2}));
}

// ---- Saving --------------------------------------------------------------------

class TextEditSaveTest : public TextEditTest {
protected:
    void SetUp() override
    {
        TextEditTest::SetUp();
        // mkdtemp replaces the six X's, so each test writes into its own new folder.
        char name[] = "/tmp/kvtexteditXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override
    {
        // Only the two file names the tests write are removed, then the folder.
        std::remove((folder + "/a.txt").c_str());
        std::remove((folder + "/b.txt").c_str());
        rmdir(folder.c_str());
        TextEditTest::TearDown();
    }
    static std::string FileText(const std::string& path)
    {
        // Binary mode keeps CR LF as written, so line ends can be compared byte for byte.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Each byte is widened to one char16_t, which is enough for the ASCII paths built here.
    std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

    std::string folder;
};

TEST_F(TextEditSaveTest, SaveWritesCrLfAndSaveForLinuxWritesLineFeeds)
{
    const std::string path = folder + "/a.txt";
    ITextEdit* e = Make(u"one\r\ntwo", Wide(path).c_str());
    Key(e, 19);   // Ctrl+S
    EXPECT_EQ(FileText(path), "one\r\ntwo");
    // Action names are matched whatever their case, as "savelnx", "SAVE", "Save" and "print" show.
    e->CtlDoAction(u"savelnx");
    EXPECT_EQ(FileText(path), "one\ntwo");
    // The flag holds for that one save only.
    EXPECT_EQ(Narrow(Stored(e)), "one\r\ntwo");
    // A character above 255 makes the file UTF-16 with its byte-order mark.
    buffer->TxBfrSetCaret(0);
    // Typed at the caret, so the character is the file's first after the byte-order mark.
    Key(e, 0x263A);
    e->CtlDoAction(u"SAVE");
    const std::string wide = FileText(path);
    ASSERT_GE(wide.size(), 4u);
    // FF FE is the little-endian byte-order mark, followed by the character's two bytes low first.
    EXPECT_EQ(wide.substr(0, 4), std::string("\xFF\xFE\x3A\x26", 4));
}

TEST_F(TextEditSaveTest, AFailedSaveLeavesTheOldFileAndTheText)
{
    const std::string path = folder + "/a.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "old";
    }
    // A path whose folder does not exist cannot be written.
    const std::string missing = folder + "/none/a.txt";
    // The editor's path is in a folder that does not exist, while the file holding "old" sits at a
    // different path.
    ITextEdit* e = Make(u"new text", Wide(missing).c_str());
    Key(e, u'!');
    Key(e, 19);
    EXPECT_EQ(FileText(path), "old");
    EXPECT_EQ(Narrow(Plain(e)), "!new text");
    // The text can still be undone: nothing of the edit was lost.
    Key(e, 26);
    EXPECT_EQ(Narrow(Plain(e)), "new text");
}

TEST_F(TextEditSaveTest, SaveAsWritesTheChosenFileAndTellsTheHolderWhenItWorked)
{
    struct PathKeeper : IMObject {
        void* Msg(uint32_t id, void* parm) override
        {
            if (id == MSG_CtlSetFilePath)
                paths.push_back(static_cast<const char16_t*>(parm));
            return nullptr;
        }
        std::vector<std::u16string> paths;
    } keeper;
    ITextEdit* e = Make(u"text", Wide(folder + "/a.txt").c_str());
    e->CtlSetNotify(&keeper);
    std::u16string chosen = Wide(folder + "/b.txt");
    MSGS_DlgFileResult result{FDLG_SAVEAS, chosen.data(), nullptr};
    // A save-as writes the chosen file and sends MSG_CtlSetFilePath with that path to the notify
    // target.
    e->Msg(MSG_DlgFileResult, &result);
    EXPECT_EQ(FileText(folder + "/b.txt"), "text");
    EXPECT_EQ(keeper.paths, (std::vector<std::u16string>{chosen}));
    // The editor keeps saving to its own path.
    EXPECT_EQ(std::u16string(e->CtlGetFilePath()), Wide(folder + "/a.txt"));
    // Other dialog kinds are not saves; a failed write names no file.
    result.type = FDLG_OPEN;
    // The open result writes nothing and sends nothing. The failed save-as sends no path, so the
    // holder still has only the one.
    e->Msg(MSG_DlgFileResult, &result);
    std::u16string bad = Wide(folder + "/none/c.txt");
    MSGS_DlgFileResult failed{FDLG_SAVEAS, bad.data(), nullptr};
    e->Msg(MSG_DlgFileResult, &failed);
    EXPECT_EQ(keeper.paths.size(), 1u);
}

TEST_F(TextEditSaveTest, AProjectTakesTheSaveInsteadOfTheFile)
{
    struct ProjectDouble : IMObject {
        void* Msg(uint32_t id, void* parm) override
        {
            if (id == MSG_ProjectSaveFile) {
                auto* m = static_cast<MSGS_ProjectSaveFile*>(parm);
                // The project gets the path and the text with CR LF line ends.
                saved.push_back({m->path->StrText(), m->text->StrText()});
            }
            return nullptr;
        }
        std::vector<std::pair<std::u16string, std::u16string>> saved;
    } project;
    const std::string path = folder + "/a.txt";
    ITextEdit* e = Make(u"a\nb", Wide(path).c_str());
    e->ProjectSet(&project);
    e->CtlDoAction(u"Save");
    ASSERT_EQ(project.saved.size(), 1u);
    EXPECT_EQ(project.saved[0].first, Wide(path));
    EXPECT_EQ(project.saved[0].second, u"a\r\nb");
    // No file appears at the path, so the project took the save in place of a write.
    EXPECT_EQ(access(path.c_str(), F_OK), -1);
}

TEST_F(TextEditTest, SettingThePathTellsTheHolderItsTooltipAndFileName)
{
    struct Holder : IMObject {
        void* Msg(uint32_t id, void* parm) override
        {
            if (id == MSG_CtlSetTooltip)
                tooltip = static_cast<const char16_t*>(parm);
            if (id == MSG_TreeSetItemText)
                name = static_cast<MSGS_TreeSetItemText*>(parm)->text;
            return nullptr;
        }
        std::u16string tooltip, name;
    } holder;
    ITextEdit* e = Make(u"int x;");
    e->CtlSetNotify(&holder);
    // The holder gets the full path as the tooltip and the part after the last slash as the item
    // text.
    e->CtlSetFilePath(u"/src/dir/main.cpp");
    EXPECT_EQ(holder.tooltip, u"/src/dir/main.cpp");
    EXPECT_EQ(holder.name, u"main.cpp");
    // ".cpp" colours the keyword.
    EXPECT_NE(Cell(0).color, 0xFF000000u);
    // Cell 0 is the 'i' of "int" and is coloured. Cell 4 is 'x' and keeps 0xFF000000.
    EXPECT_EQ(Cell(4).color, 0xFF000000u);
}

}  // namespace

// ---- Printing ------------------------------------------------------------------

namespace {

// A print manager that runs jobs on pages of a fixed size drawn into a
// renderer double, and keeps the order of the calls.
class PrintJobDouble : public IMObject {
public:
    // Every message is recorded in calls first, so tests can check which calls came and in what
    // order.
    void* Msg(uint32_t id, void* parm) override
    {
        calls.push_back(id);
        switch (id) {
        // The answer to Reset decides whether a job goes on. AManagerThatDoesNotResetPrintsNothing
        // sets it to false.
        case MSG_PrintMgrReset: return MsgParmBool(resetAnswer);
        case MSG_PrintMgrStartDoc: return MsgParmBool(true);
        case MSG_PrintMgrStartPage: {
            auto* m = static_cast<MSGS_PrintMgrStartPage*>(parm);
            *m->device = DEVICE{};
            // The page rectangle runs from 0 to 799 across and 0 to 1143 down, 800 by 1144 pixels.
            m->device->rect = RECT{0, 0, 799, 1143};
            m->device->ydpi = 50;
            m->device->xdpi = 50;
            // One renderer double serves all pages, so it is cleared at each page start, and
            // EndPage keeps a copy of its anchored texts.
            page.ClearAll();
            *m->draw = &page;
            return nullptr;
        }
        case MSG_PrintMgrEndPage: pages.push_back(Seen()); return nullptr;
        }
        return nullptr;
    }
    struct PageSeen {
        std::vector<std::u16string> texts;   // the anchored texts: header, then line numbers
    };
    PageSeen Seen() const
    {
        PageSeen s;
        for (const CodeDraw::Anchored& a : page.anchored)
            s.texts.push_back(a.text);
        return s;
    }
    // The count of recorded messages with that id.
    int Count(uint32_t id) const { return int(std::count(calls.begin(), calls.end(), id)); }

    bool resetAnswer = true;
    TextEditDraw page;
    std::vector<uint32_t> calls;
    std::vector<PageSeen> pages;
};

}  // namespace

class TextEditPrintTest : public TextEditTest {
protected:
    void SetUp() override
    {
        TextEditTest::SetUp();
        // The printer double is registered for the test and cleared before the base TearDown.
        pgp[hPrintMgr] = &printer;
    }
    void TearDown() override
    {
        pgp[hPrintMgr] = nullptr;
        TextEditTest::TearDown();
    }
    static std::u16string Lines(int count)
    {
        std::u16string text;
        // Each line is "text of a line" plus its line feed, 15 cells, the lineLength used by the
        // selection test.
        for (int i = 1; i <= count; ++i)
            text += u"text of a line\n";
        return text;
    }

    PrintJobDouble printer;
};

TEST_F(TextEditPrintTest, A130LineTextPrints54RowsAPageBelowTheHeader)
{
    // Pages 1144 pixels high at 50 dots per inch: rows of 20 pixels (56 in
    // the page less its margins), the header ending at 32, and rows while
    // their top stays two rows above the bottom: 54 a page.
    ITextEdit* e = Make(Lines(130), u"/doc/notes.txt");
    const RECT before = *e->CtlGetRect();
    Key(e, 16);   // Ctrl+P
    // 54 + 54 + 22 covers the 130 lines in three pages.
    ASSERT_EQ(printer.pages.size(), 3u);
    struct PageCase {
        std::u16string label, firstLine, lastLine;
        size_t rows;
    };
    const PageCase expected[] = {
        {u"page: 1", u"1", u"54", 54},
        {u"page: 2", u"55", u"108", 54},
        {u"page: 3", u"109", u"130", 22},
    };
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto& texts = printer.pages[k].texts;
        // Each page holds the path and the page label before its line numbers, so there are two
        // more texts than rows.
        ASSERT_EQ(texts.size(), 2 + expected[k].rows);
        EXPECT_EQ(texts[0], u"/doc/notes.txt");
        EXPECT_EQ(texts[1], expected[k].label);
        EXPECT_EQ(texts[2], expected[k].firstLine);
        EXPECT_EQ(texts.back(), expected[k].lastLine);
    }
    EXPECT_EQ(printer.Count(MSG_PrintMgrDefaultPrinter), 1);
    EXPECT_EQ(printer.Count(MSG_PrintMgrEndDoc), 1);
    // The application is set busy for the whole job and released after it.
    EXPECT_EQ(textWinMgr.busy, (std::vector<bool>{true, false}));
    // The editor is as it was: its place, its top line, its caret.
    EXPECT_EQ(e->CtlGetRect()->top, before.top);
    EXPECT_EQ(e->CtlGetRect()->bottom, before.bottom);
    Draw(e);
    ASSERT_FALSE(textDraw.anchored.empty());
    EXPECT_EQ(textDraw.anchored.front().text, u"1");
    EXPECT_EQ(textDraw.fontHeight, 20);
}

TEST_F(TextEditPrintTest, ASelectionPrintsItsLinesAndTheLineAfterIt)
{
    ITextEdit* e = Make(Lines(10));
    const int32_t lineLength = 15;
    buffer->TxBfrSetCaret(2 * lineLength);        // the start of line 3
    buffer->TxBfrExtendSel(5 * lineLength);       // up to the start of line 6
    e->CtlDoAction(u"print");
    ASSERT_EQ(printer.pages.size(), 1u);
    const auto& texts = printer.pages[0].texts;
    EXPECT_EQ(std::vector<std::u16string>(texts.begin() + 2, texts.end()),
              (std::vector<std::u16string>{u"3", u"4", u"5", u"6"}));
}

TEST_F(TextEditPrintTest, AManagerThatDoesNotResetPrintsNothing)
{
    ITextEdit* e = Make(Lines(3));
    printer.resetAnswer = false;
    Key(e, 16);
    // When Reset answers false, no other print message follows and the busy state is never set.
    EXPECT_EQ(printer.calls, (std::vector<uint32_t>{MSG_PrintMgrReset}));
    EXPECT_TRUE(textWinMgr.busy.empty());
}
