// The character index: hit tests, mouse selection and key moves over a line
// that mixes a left-to-right and a right-to-left run, as the text layout
// records it (boxes in drawing order, lines sharing their top).

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <vector>

#include "KvCoreFixture.h"

namespace {

// Window manager double installed under hWinMgr: it answers MSG_WinMgrIsShiftDown with the shift
// field and every other message with null, so the key cases that set shift expect the selection to
// grow from the anchor instead of collapsing.
class ShiftWinMgr : public IWinMgr {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_WinMgrIsShiftDown ? MsgParmBool(shift) : nullptr; }
    bool shift = false;
};

struct Box {
    // One layout box: its pixel rectangle, the logical index of its character, and flags such as
    // TXIDX_RTL and TXIDX_PARASEP; the tables list boxes in drawing order, not logical order.
    int32_t left, top, right, bottom, index;
    char16_t ch;
    uint16_t flags;
};

// "ab" then the right-to-left "XY" (logical 2, 3, drawn Y then X) on the
// first line, "cd" on the second; 10 pixels a character, 20 a line.
const std::vector<Box> kMixed = {
    {0, 0, 10, 20, 0, u'a', 0},        {10, 0, 20, 20, 1, u'b', 0},
    {20, 0, 30, 20, 3, u'Y', TXIDX_RTL}, {30, 0, 40, 20, 2, u'X', TXIDX_RTL},
    {0, 20, 10, 40, 4, u'c', 0},       {10, 20, 20, 40, 5, u'd', 0},
};
// A line of right-to-left text only: logical 0 drawn right of logical 1.
const std::vector<Box> kRtlOnly = {
    {0, 0, 10, 20, 1, u'B', TXIDX_RTL},
    {10, 0, 20, 20, 0, u'A', TXIDX_RTL},
};

// "a" ended by a separator on the first line; on the second a right-to-left
// separator drawn left of a right-to-left character.
const std::vector<Box> kSeparators = {
    {0, 0, 10, 20, 0, u'a', 0},
    {10, 0, 20, 20, 1, u'\n', TXIDX_PARASEP},
    {10, 20, 20, 40, 3, u'S', TXIDX_RTL | TXIDX_PARASEP},
    {20, 20, 30, 40, 2, u'X', TXIDX_RTL},
};

class TxIndexTest : public KvCoreFixture {
protected:
    // The window manager double goes in before the index is made, and the index is handed the
    // fixture's spec, which it writes on every move.
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hWinMgr] = &winMgr;
        index = MakeTxIndex(&spec);
        ASSERT_NE(index, nullptr);
    }
    // hWinMgr is cleared before the base teardown because it points at winMgr, a member of this
    // fixture.
    void TearDown() override
    {
        if (index)
            index->Release();
        pgp[hWinMgr] = nullptr;
        KvCoreFixture::TearDown();
    }
    // Clear takes the coming count, then the boxes are added in table order; TxIdxData hands them
    // back in that same order.
    void Fill(const std::vector<Box>& boxes)
    {
        index->TxIdxClear(uint32_t(boxes.size()));
        for (const Box& b : boxes) {
            RECT r{b.left, b.top, b.right, b.bottom};
            index->TxIdxAddChar(&r, b.index, b.flags, b.ch);
        }
    }
    // Collapses the selection onto i with the anchor there too, as a caret with nothing selected.
    void Caret(int32_t i) { spec = TXSELSPEC{i, i, i}; }
    // A left press both hit tests and collapses the selection, so start alone gives the caret
    // place.
    int32_t Hit(int32_t x, int32_t y)
    {
        index->TxIdxMouse(MC_LDOWN, x, y);
        return spec.start;
    }

    ShiftWinMgr winMgr;
    // Starts at 7 so the first test can show that MakeTxIndex zeroes it.
    TXSELSPEC spec{7, 7, 7};
    ITxIndex* index = nullptr;
};

TEST_F(TxIndexTest, MakingTheIndexClearsTheCallersSelection)
{
    EXPECT_EQ(spec.start, 0);
    EXPECT_EQ(spec.end, 0);
    EXPECT_EQ(spec.anchor, 0);
    // Without a selection to write into, no index is made.
    EXPECT_EQ(MakeTxIndex(nullptr), nullptr);
}

TEST_F(TxIndexTest, EntriesKeepWhatTheLayoutRecorded)
{
    Fill(kMixed);
    const TXIDXENTRY* e = index->TxIdxData();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e[2].index, 3);
    EXPECT_EQ(e[2].ch, u'Y');
    EXPECT_EQ(e[2].flags, TXIDX_RTL);
    EXPECT_EQ(e[3].box.left, 30);
    // A box with no rectangle is followed by a clear to zero; with nothing left, a press anywhere
    // answers 0.
    index->TxIdxAddChar(nullptr, 9, 0, u'z');
    index->TxIdxClear(0);
    EXPECT_EQ(Hit(100, 100), 0);   // nothing indexed
}

TEST_F(TxIndexTest, HitTestAnswersTheCaretPlaceUnderAPoint)
{
    struct HitCase {
        const char* name;
        const std::vector<Box>* boxes;
        int32_t x, y, expected;
    };
    // Worked example on kMixed: x 8 lies in the right half of a (0..10), giving 1; x 18 in the
    // right half of b runs into the right-to-left run, whose first drawn box is Y, giving 3; x 22
    // in the left half of Y goes back to the box drawn before it, b, giving 1; below all boxes
    // gives 6, one past the last index 5.
    const HitCase cases[] = {
        {"left half of a left-to-right box", &kMixed, 2, 10, 0},
        {"right half of a left-to-right box is the next box", &kMixed, 8, 10, 1},
        {"right half before a right-to-left run is the run's first drawn box", &kMixed, 18, 10, 3},
        {"right half of a right-to-left box is that character", &kMixed, 28, 10, 3},
        {"left half of a right-to-left box is the previous drawn box", &kMixed, 22, 10, 1},
        {"left half of the last right-to-left box of the line", &kMixed, 32, 10, 3},
        {"right of a line is the start of the next one", &kMixed, 50, 10, 4},
        {"left of a left-to-right line is its first character", &kMixed, -5, 30, 4},
        {"right half of the last box is after it", &kMixed, 19, 30, 6},
        {"below everything is after the last box", &kMixed, 50, 50, 6},
        {"above everything is the start", &kMixed, 5, -5, 0},
        {"left of a right-to-left line is after its last character", &kRtlOnly, -5, 10, 2},
        {"right half of the logically first right-to-left character", &kRtlOnly, 18, 10, 0},
        {"left half of the first drawn right-to-left box", &kRtlOnly, 2, 10, 1},
        {"right of a right-to-left line ends on its last drawn box", &kRtlOnly, 30, 10, 0},
        {"anywhere right of a line's separator is before it", &kSeparators, 500, 10, 1},
        {"left of a right-to-left separator is that separator", &kSeparators, 5, 30, 3},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case refills the index, so the table a case uses is the only one indexed.
        Fill(*c.boxes);
        EXPECT_EQ(Hit(c.x, c.y), c.expected);
        EXPECT_EQ(spec.end, c.expected);
        EXPECT_EQ(spec.anchor, c.expected);
    }
}

// The press at x 12 (left half of b) anchors at 1, and the drag to d's left half ends at 5.
// Releasing at a's left half swings the selection to 0..1 while the anchor stays 1. A move with no
// button down leaves it alone.
TEST_F(TxIndexTest, DraggingSelectsFromTheAnchorInEitherDirection)
{
    Fill(kMixed);
    index->TxIdxMouse(MC_LDOWN, 12, 10);
    index->TxIdxMouse(MC_LDRAG, 15, 30);
    EXPECT_EQ(spec.start, 1);
    EXPECT_EQ(spec.end, 5);
    index->TxIdxMouse(MC_LUP, 2, 10);
    EXPECT_EQ(spec.start, 0);
    EXPECT_EQ(spec.end, 1);
    EXPECT_EQ(spec.anchor, 1);
    index->TxIdxMouse(MC_MOVE, 50, 50);
    EXPECT_EQ(spec.end, 1);
}

TEST_F(TxIndexTest, KeysMoveTheCaretOrExtendTheSelection)
{
    struct KeyCase {
        const char* name;
        int32_t caret;
        std::vector<uint32_t> keys;
        bool shift;
        TXSELSPEC expected;
        bool used;
    };
    const KeyCase cases[] = {
        {"right", 1, {KEY_RIGHT}, false, {2, 2, 2}, true},
        {"right at the end stays", 6, {KEY_RIGHT}, false, {6, 6, 6}, true},
        {"left at the start stays", 0, {KEY_LEFT}, false, {0, 0, 0}, true},
        {"left", 2, {KEY_LEFT}, false, {1, 1, 1}, true},
        {"shift right twice extends from the anchor", 1, {KEY_RIGHT, KEY_RIGHT}, true, {1, 3, 1}, true},
        {"shift left twice extends backward", 4, {KEY_LEFT, KEY_LEFT}, true, {2, 4, 4}, true},
        {"home goes to the first character of the visual line", 5, {KEY_HOME}, false, {4, 4, 4}, true},
        {"end stops on the last drawn box of a line", 1, {KEY_END}, false, {2, 2, 2}, true},
        {"end on the last line is the text's end", 4, {KEY_END}, false, {6, 6, 6}, true},
        {"page up", 5, {KEY_PGUP}, false, {0, 0, 0}, true},
        {"page down", 1, {KEY_PGDN}, false, {5, 5, 5}, true},
        {"shift page down", 1, {KEY_PGDN}, true, {1, 5, 1}, true},
        {"ctrl+a selects everything", 3, {1}, false, {0, 6, 0}, true},
        {"down keeps the column", 1, {KEY_DOWN}, false, {5, 5, 5}, true},
        {"up keeps the column", 5, {KEY_UP}, false, {1, 1, 1}, true},
        {"up on the first line goes to the start", 1, {KEY_UP}, false, {0, 0, 0}, true},
        {"down on the last line goes to the end", 4, {KEY_DOWN}, false, {6, 6, 6}, true},
        {"down then up returns to the remembered column", 2, {KEY_DOWN, KEY_UP}, false, {2, 2, 2}, true},
        {"up from the end of the text moves from the last box", 6, {KEY_UP}, false, {1, 1, 1}, true},
        {"shift down extends", 0, {KEY_DOWN}, true, {0, 4, 0}, true},
        {"a character is not a moving key", 2, {u'a'}, false, {2, 2, 2}, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(kMixed);
        Caret(c.caret);
        // The press at the top left puts the caret at 0, so Caret runs again afterwards to restore
        // the case's start.
        index->TxIdxMouse(MC_LDOWN, -100, -100);   // forgets the column and Shift of the last case
        Caret(c.caret);
        winMgr.shift = c.shift;
        bool used = false;
        for (uint32_t k : c.keys)
            used = index->TxIdxKey(k);
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(spec.start, c.expected.start);
        EXPECT_EQ(spec.end, c.expected.end);
        EXPECT_EQ(spec.anchor, c.expected.anchor);
    }
}

// With no boxes, every moving key is still reported as used and the caret stays at 0.
TEST_F(TxIndexTest, AnEmptyIndexKeepsTheCaretAtTheStart)
{
    index->TxIdxClear(0);
    for (uint32_t key : {uint32_t(KEY_PGDN), uint32_t(KEY_DOWN), uint32_t(KEY_UP), uint32_t(KEY_END),
                         uint32_t(KEY_HOME), uint32_t(KEY_RIGHT), uint32_t(KEY_LEFT)}) {
        EXPECT_TRUE(index->TxIdxKey(key));
        EXPECT_EQ(spec.start, 0);
        EXPECT_EQ(spec.end, 0);
    }
}

}  // namespace
