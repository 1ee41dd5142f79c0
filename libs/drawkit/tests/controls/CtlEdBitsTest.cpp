// The bit-pattern editor on a memory image through the real renderer: which
// cells show set for a pattern (most significant bit first, bytes of a row
// reversed when asked), the cell a press lands in (clamped into the grid),
// locked cells, a control without a pattern, and its layout keyword. The
// mouse arrives as synthetic packets.

#include "LayoutCtlFixture.h"

#include <set>
#include <utility>

namespace {

// SetCells tells set from clear by comparing each cell's centre pixel with these colours after
// BitsPixelOf, so the set colour, the clear colour, kGrey and kBlack must all differ from one
// another.
constexpr uint32_t kSetColor = 0xFF2040C0u;
constexpr uint32_t kClearColor = 0xFFE0E0E0u;
constexpr uint32_t kGrey = 0xFFC0C0C0u;
// Clear fills the image with kBlack, so a pixel that is still black after Paint is one the control
// did not draw.
constexpr uint32_t kBlack = 0xFF000000u;

// A colour reference as the image holds it: red and blue change places.
uint32_t BitsPixelOf(uint32_t value)
{
    // Keeps the alpha and green bytes and swaps the low byte with bits 16 to 23. For example,
    // 0x00AABBCC becomes 0x00CCBBAA.
    return (value & 0xFF00FF00u) | ((value & 0xFFu) << 16) | ((value >> 16) & 0xFFu);
}

using Cell = std::pair<uint32_t, uint32_t>;   // column, row

} // namespace

// Builds the control from kLine on a kW by kH image and routes its notifications to owner. The
// helpers compute each cell's centre from the control's rectangle and read that pixel back, so no
// test depends on the renderer's internals.
class CtlEdBitsTest : public LayoutCtlFixture {
protected:
    static constexpr uint32_t kW = 140;
    static constexpr uint32_t kH = 140;
    // The layout's control: 98 x 98 pixels at (10, 10).
    static constexpr const char16_t* kLine = u"EDITBITS,5,PARENT,10,10,98,98,0\nEND\n";
    // The space in pixels left between cells and around the grid; CellW, CellH and Centre all
    // assume it.
    static constexpr int32_t kGap = 2;

    void SetUp() override
    {
        // Clear only touches the image, so it runs before the null check and the image is reset
        // either way.
        bits = AsView<ICtlEdBits>(BuildFromLine(CTLTYPE_EDITBITS, u"EDITBITS", &MakeCtlEdBits, kLine, kW, kH));
        Clear();
        ASSERT_NE(bits, nullptr);
        // After this call, owner receives the MSG_GCtlChanged messages that the press tests count.
        bits->Msg(MSG_CtlSetNotify, &owner);
    }
    void Clear()
    {
        IMGBITS* b = image->ImgGetBits();
        // Walks every pixel from pixels up to end, so nothing painted by an earlier case survives.
        for (uint32_t* p = b->pixels; p != b->end; ++p)
            *p = kBlack;
    }
    uint32_t Px(int32_t x, int32_t y)
    {
        IMGBITS* b = image->ImgGetBits();
        // Rows are stored bottom-up, so y is flipped against the height. With a height of 140, y
        // 10 reads stored row 129.
        return b->pixels[(b->height - 1 - uint32_t(y)) * b->width + uint32_t(x)];
    }
    // The cells as the documented layout places them: from one pixel inside
    // the rectangle and a gap, cells of the size the columns and rows share.
    int32_t CellW(uint32_t columns) { return (Rect().right - kGap - Rect().left) / int32_t(columns) - kGap; }
    // With the 98-pixel square control and 8 rows, this gives (98 - 2) / 8 - 2 = 10, the same as
    // CellW, which the framing test asserts.
    int32_t CellH(uint32_t rows) { return (Rect().bottom - Rect().top - kGap) / int32_t(rows) - kGap; }
    std::pair<int32_t, int32_t> Centre(Cell c, uint32_t columns, uint32_t rows)
    {
        const int32_t w = CellW(columns), h = CellH(rows);
        // For cell column 2 of 8 with the rectangle's left at 10: 10 + 1 + 2 + 2 * 12 + 5 = 42.
        return {Rect().left + 1 + kGap + int32_t(c.first) * (w + kGap) + w / 2,
                Rect().top + 1 + kGap + int32_t(c.second) * (h + kGap) + h / 2};
    }
    // The cells that show the set colour; every other cell shows the clear
    // colour or, when listed, grey.
    std::set<Cell> SetCells(uint32_t columns, uint32_t rows, const std::set<Cell>& grey = {})
    {
        std::set<Cell> out;
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < columns; ++c) {
                // Only the centre pixel of each cell is sampled, so the frame and gap pixels are
                // not checked here.
                const auto [x, y] = Centre({c, r}, columns, rows);
                const uint32_t p = Px(x, y);
                // A listed grey cell is never returned, even when its bit is set, because a locked
                // cell shows grey instead.
                if (grey.count({c, r})) {
                    EXPECT_EQ(p, BitsPixelOf(kGrey)) << c << "," << r;
                }
                else if (p == BitsPixelOf(kSetColor))
                    out.insert({c, r});
                else
                    EXPECT_EQ(p, BitsPixelOf(kClearColor)) << c << "," << r;
            }
        return out;
    }
    void Press(int32_t x, int32_t y, int32_t code = MC_LDOWN)
    {
        // Only the code and the position vary; the remaining fields stay zero or null for every
        // press.
        MOUSEPKT p{code, x, y, 0, nullptr, nullptr, 0, 0, 0};
        bits->Msg(MSG_CtlMouse, &p);
    }
    // Returns a reference to the control's own rectangle, so it reflects whatever the last Layout
    // or Paint placed.
    const RECT& Rect() { return *bits->CtlGetRect(); }

    ICtlEdBits* bits = nullptr;
    MsgRecorder owner;
};

TEST_F(CtlEdBitsTest, TheLayoutLineMakesTheControlAndALineThatDoesNotParseMakesNone)
{
    EXPECT_EQ(MsgU32(bits->Msg(MSG_DbOType, nullptr)), DBOTYPE_EDITBITS);
    EXPECT_EQ(MsgU32(bits->Msg(MSG_DbId, nullptr)), 5u);
    EXPECT_EQ(bits->Msg(MSG_DbParent, nullptr), static_cast<IMObject*>(top));
    EXPECT_EQ(MsgU32(bits->Msg(MSG_CtlGetColor4, nullptr)), 49u);
    Layout();
    EXPECT_EQ(Rect().left, 10);
    EXPECT_EQ(Rect().right - Rect().left, 98);
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    // Each line breaks the keyword differently: no fields, only an id, a non-numeric id, an
    // unknown parent, or too few coordinates.
    for (const char16_t* line : {u"EDITBITS\nEND\n", u"EDITBITS,5\nEND\n", u"EDITBITS,x,PARENT,10,10,98,98,0\nEND\n",
                                 u"EDITBITS,5,NOWHERE,10,10,98,98,0\nEND\n", u"EDITBITS,5,PARENT,10,10\nEND\n"}) {
        // The lines are UTF-16, so the trace names each one by its address.
        SCOPED_TRACE(testing::Message() << static_cast<const void*>(line));
        EXPECT_EQ(maker->MakeMgrRunScript(top, line), nullptr);
    }
    // The last main object is still the control, which shows the failing lines added nothing.
    EXPECT_EQ(top->DbLastMainSL(), static_cast<IMObject*>(bits));   // nothing more was made
    EXPECT_EQ(MakeCtlEdBits(nullptr, nullptr), nullptr);
}

TEST_F(CtlEdBitsTest, BitsShowMostSignificantFirstAndReversedRowsSwapTheirBytes)
{
    struct Case {
        const char* name;
        uint32_t columns, rows;
        std::vector<uint8_t> bytes;
        bool reversed;
        std::set<Cell> set;
    };
    // In the reversed 16-column case, row 0's bytes 0x80, 0x01 are read as 0x01, 0x80, lighting
    // columns 7 and 8. Row 1's bytes 0x00, 0x80 light column 0. With 10 columns a row still takes
    // two bytes, so 0x40 in the second byte is column 9.
    const Case cases[] = {
        {"0x80 is the top-left cell", 8, 8, {0x80, 0, 0, 0, 0, 0, 0, 0}, false, {{0, 0}}},
        {"an 8-column row reversed looks the same", 8, 8, {0x80, 0, 0, 0, 0, 0, 0, 0}, true, {{0, 0}}},
        {"the low bit is the last column", 8, 2, {0x01, 0x41}, false, {{7, 0}, {1, 1}, {7, 1}}},
        {"16 columns", 16, 2, {0x80, 0x01, 0x00, 0x80}, false, {{0, 0}, {15, 0}, {8, 1}}},
        {"16 columns reversed", 16, 2, {0x80, 0x01, 0x00, 0x80}, true, {{7, 0}, {8, 0}, {0, 1}}},
        {"a row of 10 columns takes two bytes", 10, 2, {0x00, 0x40, 0x80, 0x00}, false, {{9, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the top window and the control, so a reversal set by an earlier case
        // does not carry over. No owner is set here.
        top->Release();
        top = new Top();
        top->CtlSetDraw(draw.Get());
        bits = AsView<ICtlEdBits>(GPObj<IMakeMgr>(hMakeMgr)->MakeMgrRunScript(top, kLine));
        ASSERT_NE(bits, nullptr);
        // The control is handed this copy, while c.bytes stays untouched so the two can be
        // compared after painting.
        std::vector<uint8_t> pattern = c.bytes;
        bits->GCtlSetBits(pattern.data(), c.columns, c.rows, kClearColor, kSetColor);
        if (c.reversed)
            bits->GCtlBitsReversed();
        Clear();
        Paint();
        EXPECT_EQ(SetCells(c.columns, c.rows), c.set);
        EXPECT_EQ(pattern, c.bytes);   // painting changes no bit
    }
}

TEST_F(CtlEdBitsTest, CellsAreFramedByTheBackgroundAndTheGap)
{
    uint8_t pattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    bits->GCtlSetBits(pattern, 8, 8, kClearColor, kSetColor);
    Paint();
    // The background in the renderer's own colour for palette entry 49.
    ObjRef<IImage> ref(MakeImage(1, 1));
    ObjRef<IDraw> refDraw(MakeDraw(ref.Get()));
    // The background colour is learned by filling a 1-by-1 image through the same renderer, rather
    // than by writing its value here.
    refDraw->DrawSetFillColor(49);
    refDraw->DrawFillRect(RECT{0, 0, 0, 0});
    const uint32_t back = ref->ImgGetBits()->pixels[0];
    const int32_t w = CellW(8);
    ASSERT_EQ(w, 10);
    // The first cell starts at 10 + 1 + 2 = 13 and covers 13 to 22, the gap covers 23 and 24, and
    // the next cell starts at 25. Pixel 12 is background.
    const int32_t x0 = Rect().left + 1 + kGap;
    const int32_t y = Centre({0, 0}, 8, 8).second;
    EXPECT_EQ(Px(x0, y), BitsPixelOf(kSetColor));
    EXPECT_EQ(Px(x0 + w - 1, y), BitsPixelOf(kSetColor));
    EXPECT_EQ(Px(x0 + w, y), back);
    EXPECT_EQ(Px(x0 + w + kGap - 1, y), back);
    EXPECT_EQ(Px(x0 + w + kGap, y), BitsPixelOf(kSetColor));
    EXPECT_EQ(Px(x0 - 1, y), back);
}

TEST_F(CtlEdBitsTest, APressFlipsItsCellTellsTheOwnerAndRepaints)
{
    uint8_t pattern[8] = {};
    bits->GCtlSetBits(pattern, 8, 8, kClearColor, kSetColor);
    Paint();
    const auto [x, y] = Centre({2, 3}, 8, 8);
    Press(x, y);
    // Row 3 is byte 3, and column 2 is bit 0x80 >> 2 = 0x20.
    EXPECT_EQ(pattern[3], 0x20);
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1);
    EXPECT_EQ(owner.LastParm(MSG_GCtlChanged), nullptr);
    EXPECT_EQ(SetCells(8, 8), (std::set<Cell>{{2, 3}}));   // repainted
    EXPECT_EQ(MsgU32(winMgr.LastParm(MSG_WinMgrSetCursor)), 13u);
    Press(x, y);
    EXPECT_EQ(pattern[3], 0);
    EXPECT_TRUE(SetCells(8, 8).empty());
    // Other buttons and moves only set the cursor.
    for (int32_t code : {MC_MOVE, MC_LUP, MC_RDOWN, MC_LDRAG})
        Press(x, y, code);
    EXPECT_EQ(pattern[3], 0);
    // The count stays at two because only left-button downs flip a cell and notify.
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 2);
    // Six cursor sets: the two presses plus the four other codes.
    EXPECT_EQ(winMgr.Count(MSG_WinMgrSetCursor), 6);
}

TEST_F(CtlEdBitsTest, ALockedCellDoesNotFlipButTheOwnerIsStillTold)
{
    uint8_t pattern[2] = {0x80, 0x00};
    // The mask is indexed like the pattern, so with reversed rows, column 0's lock bit is 0x80 of
    // byte 1.
    uint8_t mask[2] = {0x00, 0x80};   // the bytes reversed: column 0 is in byte 1
    bits->GCtlSetBits(pattern, 16, 1, kClearColor, kSetColor);
    bits->GCtlBitsReversed();
    bits->GCtlBitsMask(mask);
    Paint();
    // Byte 0's 0x80 shows in column 8 once the bytes are reversed, while the locked column 0 shows
    // grey.
    EXPECT_EQ(SetCells(16, 1, {{0, 0}}), (std::set<Cell>{{8, 0}}));
    const auto [x, y] = Centre({0, 0}, 16, 1);
    Press(x, y);
    EXPECT_EQ(pattern[0], 0x80);
    EXPECT_EQ(pattern[1], 0x00);
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1);
    const auto [x1, y1] = Centre({1, 0}, 16, 1);
    Press(x1, y1);
    // Column 1 is bit 0x40 of byte 1 under reversal.
    EXPECT_EQ(pattern[1], 0x40);
    EXPECT_EQ(SetCells(16, 1, {{0, 0}}), (std::set<Cell>{{1, 0}, {8, 0}}));
}

TEST_F(CtlEdBitsTest, PressesOutsideTheCellsClampIntoTheGrid)
{
    uint8_t pattern[4] = {};
    bits->GCtlSetBits(pattern, 8, 4, kClearColor, kSetColor);
    Paint();
    const RECT r = Rect();
    const auto [cx, cy] = Centre({3, 2}, 8, 4);
    struct Case {
        const char* name;
        int32_t x, y;
        size_t byte;
        uint8_t bit;
    };
    // In the 8-by-4 grid, row 2 is byte 2 and column 3 is bit 0x10. Presses past an edge land on
    // the nearest column or row.
    const Case cases[] = {
        {"the frame left of the first column", r.left, cy, 2, 0x80},
        {"right of the last column", r.right, cy, 2, 0x01},
        {"above the first row", cx, r.top, 0, 0x10},
        {"below the last row", cx, r.bottom, 3, 0x10},
        {"far outside, up and left", -1000, -1000, 0, 0x80},
        {"far outside, down and right", 100000, 100000, 3, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the pattern before each press means exactly one byte should end up non-zero.
        std::fill(std::begin(pattern), std::end(pattern), uint8_t(0));
        Press(c.x, c.y);
        for (size_t b = 0; b < 4; ++b)
            EXPECT_EQ(pattern[b], b == c.byte ? c.bit : 0) << b;
    }
}

TEST_F(CtlEdBitsTest, APressBeforeTheFirstPaintUsesTheCurrentRectangle)
{
    uint8_t pattern[8] = {};
    bits->GCtlSetBits(pattern, 8, 8, kClearColor, kSetColor);
    Layout();
    const auto [x, y] = Centre({5, 6}, 8, 8);
    Press(x, y);
    // Cell (5, 6) is byte 6, bit 0x80 >> 5 = 0x04. The rectangle comes from Layout alone, with no
    // paint.
    EXPECT_EQ(pattern[6], 0x04);
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1);
}

TEST_F(CtlEdBitsTest, WithoutAPatternNothingIsPaintedOrFlippedButTheOwnerIsTold)
{
    uint8_t pattern[8] = {0x80};
    struct Case {
        const char* name;
        uint8_t* bits;
        uint32_t columns, rows;
    };
    const Case cases[] = {
        {"never set", nullptr, 0, 0},
        {"no columns", pattern, 0, 8},
        {"no rows", pattern, 8, 0},
        {"no bytes", nullptr, 8, 8},
    };
    int told = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The control persists across cases, so "never set" must come first. Every later case
        // replaces the previous pattern.
        if (c.bits || c.columns || c.rows)
            bits->GCtlSetBits(c.bits, c.columns, c.rows, kClearColor, kSetColor);
        Clear();
        Paint();
        for (int32_t x : {Rect().left, Rect().left + 20, Rect().right})
            EXPECT_EQ(Px(x, Rect().top + 20), kBlack);
        Press(Rect().left + 5, Rect().top + 5);
        EXPECT_EQ(pattern[0], 0x80);
        EXPECT_EQ(owner.Count(MSG_GCtlChanged), ++told);
    }
}

TEST_F(CtlEdBitsTest, MoreCellsThanPixelsGiveEmptyCellsAndPressesStillLand)
{
    // 200 columns pack into 25 bytes per row, for 100 rows.
    std::vector<uint8_t> pattern(size_t(100) * 25, 0);
    bits->GCtlSetBits(pattern.data(), 200, 100, kClearColor, kSetColor);
    Paint();   // cells of no size: only the background and the frame
    Press(Rect().left + 50, Rect().top + 50);
    size_t set = 0;
    for (uint8_t b : pattern)
        set += b != 0;
    // Exactly one set bit shows the press landed in a single cell even though the cells have no
    // size.
    EXPECT_EQ(set, 1u);
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1);
}
