// The colour control on a control tree: the cell a click lands in, as a
// reference in the palette's current page, on grids whose sides are and are
// not multiples of 16; the drawing of the table it holds; and the dialog end.

#include "EditFixture.h"

#include <vector>

namespace {

// A parent that keeps the dialog ends its children ask for.
struct ColorEndProbe : TopCtl {
    // Dialog ends are recorded and stop here, not reaching TopCtl; every other message goes to
    // TopCtl unchanged.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DlgEnd) {
            ends.push_back(MsgU32(parm));
            return nullptr;
        }
        return TopCtl::Msg(id, parm);
    }
    std::vector<uint32_t> ends;
};

// Records the value of each colour-change notice in order and answers nullptr to every message, so
// a test reads exactly how many picks a click gave.
class Picks : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_ColorCtlChanged)
            values.push_back(MsgU32(parm));
        return nullptr;
    }
    std::vector<uint32_t> values;
};

} // namespace

class ColorCtl : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // Pal() reads this slot, and the tests set the palette's current page through it.
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hWinMgr] = &winMgr;
        top = new ColorEndProbe();
        top->CtlSetDraw(&draw);
        // Each entry is opaque with its index in the low byte, so every cell has its own colour:
        // entry 0x25 is 0xFF000025.
        for (uint32_t i = 0; i < 256; ++i)
            table[i] = 0xFF000000u | i;
    }
    void TearDown() override
    {
        // The top is released while both managers are still installed; only then are the slots
        // cleared and the palette released.
        top->Release();
        pgp[hWinMgr] = nullptr;
        pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        KvCoreFixture::TearDown();
    }
    // Places the grid at (10, 20) with the given size under the shared top. The top is resized
    // over a 600 by 600 area so the location rule gives the control its rectangle. Callers release
    // what they make.
    IColorCtl* Make(float w, float h, bool endDialog, uint32_t* t)
    {
        const CTRLLOC loc = CtlAt(10, 20, w, h);
        IColorCtl* c = MakeColorCtl(top, 701, &loc, t, endDialog);
        EXPECT_NE(c, nullptr);
        c->CtlSetNotify(&picks);
        RECT area{0, 0, 599, 599};
        top->CtlResize(&area);
        return c;
    }
    void Mouse(IColorCtl* c, int32_t code, int32_t x, int32_t y)
    {
        MOUSEPKT p{};
        p.code = code;
        p.x = x;
        p.y = y;
        // The packet goes straight to the control, so no hit test on the top decides who gets it.
        c->Msg(MSG_CtlMouse, &p);
    }
    IPaletteMgr* Pal() { return GPObj<IPaletteMgr>(hPaletteMgr); }

    FakeWinMgr winMgr;
    PitchDraw draw;
    Picks picks;
    ColorEndProbe* top = nullptr;
    uint32_t table[256] = {};
};

// Points are given from the grid's top-left corner (10, 20).
TEST_F(ColorCtl, AClickNamesTheCellUnderItAndTheStripsBelongToTheLastRowAndColumn)
{
    // A cell is side / 16 pixels wide, and the cell is row * 16 + column. On 250 a cell is 15
    // pixels: (78, 44) is column 5, row 2, so 0x25. The 10 leftover pixels (240 to 249) belong to
    // the last column or row, so 245 gives 0x0F. On 15 a cell is still one pixel: (4, 9) gives
    // 0x94. Points past the end give 0xFF, and points before the start give 0.
    const struct Case {
        const char* name;
        float side;
        int32_t dx, dy;
        uint32_t cell;
    } cases[] = {
        {"250: the top-left cell", 250, 0, 0, 0},
        {"250: row 2, column 5", 250, 5 * 15 + 3, 2 * 15 + 14, 0x25},
        {"250: the last whole cell", 250, 15 * 15 + 14, 15 * 15 + 14, 0xFF},
        {"250: the strip right of the last column", 250, 245, 0, 0x0F},
        {"250: the strip below the last row", 250, 0, 248, 0xF0},
        {"250: the corner of both strips", 250, 249, 249, 0xFF},
        {"16: one pixel a cell", 16, 7, 3, 0x37},
        {"16: the far edge", 16, 16, 16, 0xFF},
        {"15: cells of one pixel", 15, 4, 9, 0x94},
        {"15: past the last pixel", 15, 15, 15, 0xFF},
        {"a point above and left of the grid", 250, -3, -3, 0},
    };
    // With page 0 the reference is the bare cell index.
    Pal()->PalSetCurPage(0);
    for (const Case& c : cases) {
        IColorCtl* ctl = Make(c.side, c.side, false, table);
        picks.values.clear();
        Mouse(ctl, MC_LDOWN, 10 + c.dx, 20 + c.dy);
        ASSERT_EQ(picks.values.size(), 1u) << c.name;
        EXPECT_EQ(picks.values[0], c.cell) << c.name;
        ctl->Release();
    }
    // Made without the end mark, no click ends the dialog.
    EXPECT_TRUE(top->ends.empty());
}

TEST_F(ColorCtl, TheReferenceCarriesThePalettesCurrentPageWhateverTheTableShows)
{
    IColorCtl* ctl = Make(256, 256, false, table);
    const struct Case {
        uint32_t page;
        int32_t row, column;
        uint32_t want;
    } cases[] = {{0x000, 0, 0, 0x000}, {0x300, 2, 5, 0x325}, {0x1000, 15, 15, 0x10FF}};
    for (const Case& c : cases) {
        Pal()->PalSetCurPage(c.page);
        picks.values.clear();
        // On a 256 side a cell is 16 pixels, so +8 lands in the middle of the cell.
        Mouse(ctl, MC_LDOWN, 10 + 16 * c.column + 8, 20 + 16 * c.row + 8);
        ASSERT_EQ(picks.values.size(), 1u);
        EXPECT_EQ(picks.values[0], c.want);
    }
    // Other buttons and moves change nothing, and every event sets the arrow.
    picks.values.clear();
    // Cleared first, so the check shows that these events set the cursor.
    winMgr.lastCursor = 0;
    for (int32_t code : {int32_t(MC_RDOWN), int32_t(MC_MOVE), int32_t(MC_LUP), int32_t(MC_LDRAG)})
        Mouse(ctl, code, 20, 30);
    EXPECT_TRUE(picks.values.empty());
    EXPECT_EQ(winMgr.lastCursor, uint32_t(CSR_ARROW));
}

TEST_F(ColorCtl, WithTheEndMarkOneClickNotifiesThenEndsTheDialogWithTheControlsId)
{
    IColorCtl* ctl = Make(160, 160, true, table);
    // On a 160 side a cell is 10 pixels, so (15, 25) is 5 pixels into the first cell.
    Mouse(ctl, MC_LDOWN, 15, 25);
    EXPECT_EQ(picks.values.size(), 1u);
    // The end carries 701, the id given to MakeColorCtl.
    EXPECT_EQ(top->ends, std::vector<uint32_t>{701});
    // Without a notify target the dialog still ends.
    ctl->CtlSetNotify(nullptr);
    Mouse(ctl, MC_LDOWN, 15, 25);
    EXPECT_EQ(top->ends.size(), 2u);
    EXPECT_EQ(picks.values.size(), 1u);
}

TEST_F(ColorCtl, TheGridPaintsEveryEntryAsABevelledCellAndANewTableShowsAtTheNextDrawing)
{
    IColorCtl* ctl = Make(160, 160, false, table);
    ctl->CtlDraw();
    // One fill per entry, in table order. Cells are 10 pixels, and a cell's right and bottom are
    // the next cell's left and top: entry 0x25 fills (60, 40) to (70, 50).
    ASSERT_EQ(draw.fills.size(), 256u);
    for (uint32_t i = 0; i < 256; ++i) {
        const RECT& r = draw.fills[i].rect;
        const int32_t row = int32_t(i / 16), col = int32_t(i % 16);
        EXPECT_EQ(draw.fills[i].color, table[i]);
        EXPECT_EQ(r.left, 10 + 10 * col);
        EXPECT_EQ(r.top, 20 + 10 * row);
        EXPECT_EQ(r.right, 20 + 10 * col);
        EXPECT_EQ(r.bottom, 30 + 10 * row);
    }

    uint32_t other[256];
    for (uint32_t& v : other)
        v = 0xFF00FF00u;
    draw.Clear();
    // Setting a table hands back the old one and draws nothing until CtlDraw.
    EXPECT_EQ(ctl->ColorCtlSetTable(other), table);
    EXPECT_TRUE(draw.fills.empty());
    ctl->CtlDraw();
    EXPECT_EQ(draw.FillsOf(0xFF00FF00u).size(), 256u);
    // Setting the fixture table again returns the other table and leaves the control as it was.
    EXPECT_EQ(ctl->ColorCtlSetTable(table), other);
}

TEST_F(ColorCtl, TheMakersTakeTheCurrentPageWithoutATableAndTheKeywordReadsItsOption)
{
    Pal()->PalSetCurPage(0x200);
    IColorCtl* made = Make(160, 160, false, nullptr);
    // Without a table the control uses the table of the current page, 0x200.
    EXPECT_EQ(made->ColorCtlSetTable(nullptr), Pal()->PalPageTable(0x200));
    EXPECT_EQ(MsgU32(made->Msg(MSG_DbOType, nullptr)), DBOTYPE_COLORCTL);
    EXPECT_FALSE(made->CtlKey(KEY_ESC));
    made->Release();

    const struct Case {
        const char16_t* line;
        bool made, ends;
    } cases[] = {
        {u"701,PARENT,20,40,160,160,0,NONE", true, false},
        {u"701,PARENT,20,40,160,160,0,ENDDLG", true, true},
        {u"701,PARENT,20,40,160,160,0", false, false},
        {u"701,PARENT,20,40", false, false},
    };
    for (const Case& c : cases) {
        const char16_t* cursor = c.line;
        IMObject* parent = top;
        IMObject* obj = MakeColorCtl(&cursor, &parent);
        ASSERT_EQ(obj != nullptr, c.made);
        if (!obj)
            continue;
        auto* ctl = AsView<IColorCtl>(obj);
        // A control made from a line also takes the current page's table.
        EXPECT_EQ(ctl->ColorCtlSetTable(nullptr), Pal()->PalPageTable(0x200));
        RECT area{0, 0, 599, 599};
        top->CtlResize(&area);
        top->ends.clear();
        // This is the grid's top-left corner, since the line placed it at (20, 40).
        Mouse(ctl, MC_LDOWN, 30, 50);
        EXPECT_EQ(top->ends.size(), c.ends ? 1u : 0u);
        ctl->Release();
    }
}
