// The text buffer: edits across cells, the undo log, the selection and C/C++
// colouring. The oracle is the text the buffer should hold after each step.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "KvCoreFixture.h"

namespace {

// Builds one cell per character. Every cell carries the same fixed values apart from its
// character.
std::vector<TXCELL> Cells(const std::u16string& text)
{
    std::vector<TXCELL> out;
    for (char16_t c : text)
        out.push_back(TXCELL{c, 0, 0xFF000000, 1, 0});
    return out;
}

// Rebuilds the buffer's text cell by cell. TxBfrNextChar advances i and answers null at the end,
// which stops the walk.
std::u16string Text(ITxBfr* b)
{
    std::u16string out;
    int32_t i = 0;
    while (auto* c = static_cast<TXCELL*>(b->TxBfrNextChar(&i)))
        out += char16_t(c->ch);
    return out;
}

// One step of an editing sequence.
enum class Op { kInsert, kDelete, kChange, kGap, kUndo, kRedo, kRedoAll };
// One editing step. Only the fields its op reads matter: at and text for insert, change and gap;
// at and n for delete.
struct Step {
    Op op;
    uint32_t at = 0;
    std::u16string text;   // inserted cells, or the new cells of a change or gap
    uint32_t n = 0;        // deleted cells
};

Step Ins(uint32_t at, const std::u16string& text) { return Step{Op::kInsert, at, text, 0}; }
Step Del(uint32_t at, uint32_t n) { return Step{Op::kDelete, at, u"", n}; }
Step Change(uint32_t at, const std::u16string& text) { return Step{Op::kChange, at, text, 0}; }
Step Gap(uint32_t at, const std::u16string& text) { return Step{Op::kGap, at, text, 0}; }
const Step kUndo{Op::kUndo, 0, u"", 0};
const Step kRedo{Op::kRedo, 0, u"", 0};
const Step kRedoAll{Op::kRedoAll, 0, u"", 0};

// A change saves its range with TxBfrSaveCells before writing in place, so undo can restore the
// old cells. A gap is opened, written and then committed, which records it as a single insertion
// step.
void Apply(ITxBfr* b, const Step& s)
{
    std::vector<TXCELL> cells = Cells(s.text);
    switch (s.op) {
    case Op::kInsert: b->TxBfrInsert(s.at, uint32_t(cells.size()), cells.data()); break;
    case Op::kDelete: b->TxBfrDelete(s.at, s.n); break;
    case Op::kChange:
        b->TxBfrSaveCells(s.at, uint32_t(cells.size()));
        for (size_t k = 0; k < cells.size(); ++k)
            static_cast<TXCELL*>(b->TxBfrCharAt(uint32_t(s.at + k)))->ch = cells[k].ch;
        break;
    case Op::kGap:
        b->TxBfrInsertGap(s.at, uint32_t(cells.size()));
        for (size_t k = 0; k < cells.size(); ++k)
            static_cast<TXCELL*>(b->TxBfrCharAt(uint32_t(s.at + k)))->ch = cells[k].ch;
        b->TxBfrCommitGap();
        break;
    case Op::kUndo: b->TxBfrUndo(); break;
    case Op::kRedo: b->TxBfrRedo(); break;
    case Op::kRedoAll: b->TxBfrRedoAll(); break;
    }
}

// One named sequence of steps, with the text expected afterwards and the caret position expected,
// or -1 when the caret is not checked.
struct EditCase {
    const char* name;
    std::vector<Step> steps;
    std::u16string text;
    int32_t caret;   // -1: not checked
};

class TxBfrTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        buffer = MakeTxBfr(sizeof(TXCELL));
        ASSERT_NE(buffer, nullptr);
    }
    void TearDown() override
    {
        if (buffer)
            buffer->Release();
        KvCoreFixture::TearDown();
    }

    ITxBfr* buffer = nullptr;
};

TEST_F(TxBfrTest, EditSequencesLeaveTheTextAndCaretOfTheirLastStep)
{
    const Step abc = Ins(0, u"abc");
    // Tracing the deletion undo: abcd minus 2 cells at 1 is ad. Undo restores bc and leaves the
    // caret after them at 1 + 2 = 3. A refused step records nothing, so the next undo takes back
    // the abc insertion and leaves an empty text.
    const EditCase cases[] = {
        {"insert in the middle", {abc, Ins(1, u"XY")}, u"aXYbc", -1},
        {"undo of an insertion puts the caret at the insertion point",
         {abc, Ins(1, u"XY"), kUndo}, u"abc", 1},
        {"undo of a deletion puts the caret after the restored cells",
         {Ins(0, u"abcd"), Del(1, 2), kUndo}, u"abcd", 3},
        {"redo of a deletion deletes again", {abc, Del(0, 2), kUndo, kRedo}, u"c", 0},
        {"a new insertion discards the undone step, so redo does nothing",
         {abc, Ins(3, u"d"), kUndo, Ins(0, u"e"), kRedo}, u"eabc", -1},
        {"undo with nothing done does nothing", {kUndo}, u"", 0},
        {"undo past the first step does nothing", {abc, kUndo, kUndo}, u"", 0},
        {"redo with nothing undone does nothing", {abc, kRedo}, u"abc", -1},
        {"a change at cell 0 is undone as a change, not as an insertion",
         {abc, Change(0, u"XY"), kUndo}, u"abc", -1},
        {"a change undone and redone alternates the two versions",
         {abc, Change(1, u"Z"), kUndo, kRedo}, u"aZc", -1},
        {"a change undone twice over a redo is back at the first version",
         {abc, Change(1, u"Z"), kUndo, kRedo, kUndo}, u"abc", -1},
        {"redo-all redoes every undone step, a change at cell 0 included",
         {abc, Change(0, u"X"), Ins(3, u"d"), kUndo, kUndo, kRedoAll}, u"Xbcd",
         4},
        {"after redo-all an undo takes back the last step",
         {abc, Ins(3, u"d"), kUndo, kRedoAll, kUndo}, u"abc", 3},
        {"after redo-all a new step is the one undone next",
         {abc, Ins(3, u"d"), kUndo, kRedoAll, Ins(0, u"e"), kUndo}, u"abcd",
         0},
        {"redo-all with every step undone does nothing", {abc, kUndo, kRedoAll}, u"", 0},
        {"a committed gap is one insertion step", {abc, Gap(1, u"XY"), kUndo}, u"abc", 1},
        {"a committed gap is redone with the cells written into it",
         {abc, Gap(1, u"XY"), kUndo, kRedo}, u"aXYbc", 3},
        {"an insertion past the end is refused and records nothing",
         {abc, Ins(4, u"x"), kUndo}, u"", 0},
        {"a deletion reaching past the end is refused and records nothing",
         {abc, Del(2, 2), kUndo}, u"", 0},
        {"a deletion starting past the end is refused", {abc, Del(5, 1)}, u"abc", -1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing must also empty the undo log. Otherwise "undo with nothing done" would take
        // back a step left over from the previous case.
        buffer->TxBfrClear();
        for (const Step& s : c.steps)
            Apply(buffer, s);
        EXPECT_EQ(Text(buffer), c.text);
        // Checks that the length in cells matches the expected text, independent of the walk in
        // Text.
        EXPECT_EQ(buffer->TxBfrGetLength(), c.text.size());
        if (c.caret >= 0) {
            EXPECT_TRUE(buffer->TxBfrIsCaretAt(c.caret));
        }
    }
}

TEST_F(TxBfrTest, EditsAcrossManyCellsAreUndoneAndRedoneWhole)
{
    // More cells than one growth step of the arrays, edited in the middle.
    std::u16string model;
    for (int k = 0; k < 70000; ++k)
        model += char16_t(u'a' + k % 26);
    std::vector<TXCELL> cells = Cells(model);
    // After deleting 66000 cells at 1000, 4000 cells remain. Inserting 40000 at 500 then gives
    // 44000 cells.
    buffer->TxBfrInsert(0, uint32_t(cells.size()), cells.data());
    buffer->TxBfrDelete(1000, 66000);
    std::u16string afterDelete = model.substr(0, 1000) + model.substr(67000);
    EXPECT_EQ(Text(buffer), afterDelete);
    std::vector<TXCELL> more = Cells(model.substr(0, 40000));
    buffer->TxBfrInsert(500, uint32_t(more.size()), more.data());
    std::u16string afterInsert = afterDelete.substr(0, 500) + model.substr(0, 40000) + afterDelete.substr(500);
    EXPECT_EQ(Text(buffer), afterInsert);
    buffer->TxBfrUndo();
    buffer->TxBfrUndo();
    EXPECT_EQ(Text(buffer), model);
    // Undoing the deletion puts the caret after the restored cells, at 1000 + 66000 = 67000.
    EXPECT_TRUE(buffer->TxBfrIsCaretAt(67000));
    buffer->TxBfrRedo();
    buffer->TxBfrRedo();
    EXPECT_EQ(Text(buffer), afterInsert);
}

TEST_F(TxBfrTest, InsertingCellsOfTheBufferItselfCopiesThemBeforeTheyMove)
{
    std::vector<TXCELL> cells = Cells(u"abcdef");
    buffer->TxBfrInsert(0, 6, cells.data());
    // The source pointer is the buffer's own cell 3 (def). The insertion moves those cells, so
    // they must be copied first for the text to read defabcdef.
    buffer->TxBfrInsert(0, 3, buffer->TxBfrCharAt(3));
    EXPECT_EQ(Text(buffer), u"defabcdef");
    buffer->TxBfrUndo();
    EXPECT_EQ(Text(buffer), u"abcdef");
}

TEST_F(TxBfrTest, GrowAndAppendAddCellsWithoutUndoStepsAndResetTheSelection)
{
    std::vector<TXCELL> cells = Cells(u"ab");
    buffer->TxBfrAppend(cells.data(), 2);
    buffer->TxBfrSetCaret(2);
    // Grow adds two cells whose character is 0 and answers the start of the cell array. It resets
    // the selection to a caret at 0.
    auto* data = static_cast<TXCELL*>(buffer->TxBfrGrow(2));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data, buffer->TxBfrCharAt(0));
    EXPECT_EQ(data[2].ch, 0);
    EXPECT_TRUE(buffer->TxBfrIsCaretAt(0));
    // Neither Append nor Grow recorded a step, so undo leaves all 4 cells in place.
    buffer->TxBfrUndo();
    EXPECT_EQ(buffer->TxBfrGetLength(), 4u);
    EXPECT_EQ(buffer->TxBfrCharAt(4), nullptr);
    // Both index 4, at the end, and a negative index answer null.
    int32_t i = 4;
    EXPECT_EQ(buffer->TxBfrNextChar(&i), nullptr);
    i = -1;
    EXPECT_EQ(buffer->TxBfrNextChar(&i), nullptr);
    // The array's element size is the cell size passed to MakeTxBfr.
    EXPECT_EQ(buffer->TxBfrGetArray()->ArrayElemSize(), sizeof(TXCELL));
}

TEST_F(TxBfrTest, SelectionMessagesKeepTheAnchorAndOrderTheEnds)
{
    struct SelCase {
        const char* name;
        int32_t caret, extendTo;
        TXBFRSEL sel;
        int32_t selected, notSelected;
    };
    // Forward: caret 2 extended to 5 selects cells 2 to 4, and the end cell 5 is excluded.
    // Backward: the anchor stays at 5 while the start moves to 1.
    const SelCase cases[] = {
        {"extending forward", 2, 5, {2, 2, 5}, 4, 5},
        {"extending backward", 5, 1, {5, 1, 5}, 1, 5},
        {"extending to the anchor is a caret", 3, 3, {3, 3, 3}, -1, 3},
    };
    for (const SelCase& c : cases) {
        SCOPED_TRACE(c.name);
        buffer->TxBfrSetCaret(c.caret);
        buffer->TxBfrExtendSel(c.extendTo);
        const TXBFRSEL* sel = buffer->TxBfrGetSel();
        EXPECT_EQ(sel->anchor, c.sel.anchor);
        EXPECT_EQ(sel->selStart, c.sel.selStart);
        EXPECT_EQ(sel->selEnd, c.sel.selEnd);
        EXPECT_EQ(buffer->TxBfrGetSelStart(), c.sel.selStart);
        if (c.selected >= 0) {
            EXPECT_TRUE(buffer->TxBfrIsSelected(c.selected));
        }
        EXPECT_FALSE(buffer->TxBfrIsSelected(c.notSelected));
        const bool range = c.sel.selStart != c.sel.selEnd;
        // Collapsing answers true only when a range was selected, and it leaves the caret at the
        // range's start.
        EXPECT_EQ(buffer->TxBfrCollapseSel(), range);
        EXPECT_TRUE(buffer->TxBfrIsCaretAt(c.sel.selStart));
    }
}

TEST_F(TxBfrTest, MalformedRequestsAndForeignIdsChangeNothing)
{
    // Cells of 0 or 1 byte are refused. A 2-byte cell size is accepted, as shown further below.
    EXPECT_EQ(MakeTxBfr(0), nullptr);
    EXPECT_EQ(MakeTxBfr(1), nullptr);
    std::vector<TXCELL> cells = Cells(u"ab");
    buffer->TxBfrInsert(0, 2, cells.data());
    // Inserting 3 cells from a null pointer, sending null message arguments and committing with no
    // gap open all leave the text ab.
    MSGS_TxBfrInsert nullCells{0, 3, nullptr};
    buffer->Msg(MSG_TxBfrInsert, &nullCells);
    buffer->Msg(MSG_TxBfrInsert, nullptr);
    buffer->Msg(MSG_TxBfrDelete, nullptr);
    buffer->Msg(MSG_TxBfrAppend, nullptr);
    buffer->TxBfrCommitGap();   // no gap open
    EXPECT_EQ(Text(buffer), u"ab");
    EXPECT_TRUE(buffer->TxBfrIsTxBfr());
    // An unrecognised message id and MSG_DbOType both answer null.
    EXPECT_EQ(buffer->Msg(0x3FFF013C, nullptr), nullptr);
    EXPECT_EQ(buffer->Msg(MSG_DbOType, nullptr), nullptr);
}

// Colouring: the expected colours of a source, given as runs of one kind.
struct ColorRun {
    std::u16string text;
    uint32_t color;
};
// These are the colours the colourer is expected to write for plain text, keywords, literals and
// comments.
constexpr uint32_t kText = 0xFF000000;
constexpr uint32_t kKeyword = 0xFFFF5940;
constexpr uint32_t kLiteral = 0xFF1E00C8;
constexpr uint32_t kComment = 0xFF386800;

TEST_F(TxBfrTest, CppSourceIsColouredByCommentsLiteralsAndKeywords)
{
    // A keyword inside a string stays a literal, and the escaped quote in '\'' does not end its
    // literal. A line comment's colour covers its newline. The slash that closes the block comment
    // is expected in the text colour.
    const std::vector<ColorRun> runs = {
        {u"while", kKeyword}, {u" (x) { s = ", kText}, {u"\"while\"", kLiteral}, {u"; c = ", kText},
        {u"'\\''", kLiteral},  {u"; } ", kText},       {u"// end\n", kComment},   {u"return", kKeyword},
        {u"; ", kText},        {u"/* a*", kComment},   {u"/ x", kText},
    };
    std::u16string source;
    std::vector<uint32_t> colors;
    for (const ColorRun& r : runs) {
        source += r.text;
        colors.insert(colors.end(), r.text.size(), r.color);
    }
    // The extension matches without regard to case. Colours are zeroed first, so every cell
    // checked must have been written by the colourer.
    for (const char16_t* ext : {u".cpp", u".CPP"}) {
        buffer->TxBfrClear();
        std::vector<TXCELL> cells = Cells(source);
        for (TXCELL& c : cells)
            c.color = 0;
        buffer->TxBfrAppend(cells.data(), uint32_t(cells.size()));
        TxBfrColorSyntax(ext, buffer);
        for (size_t k = 0; k < source.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "cell " << k << " '" << char(source[k]) << "'");
            EXPECT_EQ(static_cast<TXCELL*>(buffer->TxBfrCharAt(uint32_t(k)))->color, colors[k]);
        }
    }
}

TEST_F(TxBfrTest, OtherExtensionsAndSmallCellsAreNotColoured)
{
    std::vector<TXCELL> cells = Cells(u"while x\n");
    for (TXCELL& c : cells)
        c.color = 7;
    buffer->TxBfrAppend(cells.data(), uint32_t(cells.size()));
    // Neither .h, .cppx nor a null extension colours anything, so the first cell keeps colour 7.
    TxBfrColorSyntax(u".h", buffer);
    TxBfrColorSyntax(u".cppx", buffer);
    TxBfrColorSyntax(nullptr, buffer);
    EXPECT_EQ(static_cast<TXCELL*>(buffer->TxBfrCharAt(0))->color, 7u);
    // A buffer of 2-byte cells holds bare characters. Colouring it as .cpp leaves them untouched,
    // so 'h' is still at index 1.
    ITxBfr* narrow = MakeTxBfr(2);
    ASSERT_NE(narrow, nullptr);
    const char16_t text[] = u"while x\n";
    narrow->TxBfrAppend(text, 8);
    TxBfrColorSyntax(u".cpp", narrow);
    EXPECT_EQ(static_cast<char16_t*>(narrow->TxBfrCharAt(1))[0], u'h');
    narrow->Release();
}

}  // namespace
