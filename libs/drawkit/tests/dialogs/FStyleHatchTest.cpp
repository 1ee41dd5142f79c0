// The hatch editor over a style double with the real data grids: what the
// two grids show, cell edits stored with single precision (the refused
// spacing among them), the segment menu's choices, the header click that
// starts a dash pattern, and stepping through, adding and deleting sets by
// the buttons and the header menu.

#include "StyleFixture.h"

class FStyleHatchTest : public StyleFixture {
protected:
    void SetUp() override
    {
        StyleFixture::SetUp();
        hatch = styles->Add(FSTYLE_HATCH, u"Steel");
    }
    IDialog* Open()
    {
        dlg = MakeDlgFSEditHatch(&owner, hatch);
        EXPECT_NE(dlg, nullptr);
        return dlg;
    }
    IDataGridCtl* Grid(uint32_t id) { return AsView<IDataGridCtl>(Child(dlg, id)); }
    IDataGridCtl* SettingsGrid() { return Grid(1603); }
    IDataGridCtl* SegmentGrid() { return Grid(1604); }
    std::u16string Cell(IDataGridCtl* g, uint32_t row, uint32_t col) { return g->GridGetCellText(row, col); }
    // Types into a cell and reports it, as the grid does when a cell is left.
    void Edit(IDataGridCtl* g, uint32_t row, uint32_t col, const char16_t* text)
    {
        g->GridSetCellText(row, col, text);
        MSGS_GridNotify n{g, row, col};
        dlg->Msg(MSG_GridCellChanged, &n);
    }
    // A right click on a row; then the choice (0: dismissed) the pick list
    // reports, when one opened.
    void RightClick(IDataGridCtl* g, uint32_t row, int32_t choice)
    {
        MSGS_GridClick c{g, row, 0, 40, 40};
        auto* before = pgp[hWinMgr]->Msg(MSG_WinMgrGetPopup, nullptr);
        dlg->Msg(MSG_GridCellClick, &c);
        auto* popup = static_cast<IMObject*>(pgp[hWinMgr]->Msg(MSG_WinMgrGetPopup, nullptr));
        if (!popup || popup == before)
            return;
        popup->Msg(MSG_CtlMenuClose, nullptr);
        MSGS_CtlSelectorNotify n{choice, g, MsgParm(row), 999};
        dlg->Msg(MSG_CtlSelectorNotify, &n);
    }
    void Button(uint32_t id)
    {
        MSGS_BtnNotify b{id, nullptr, 1};
        dlg->Msg(MSG_BtnNotify, &b);
    }

    StyleDouble* hatch = nullptr;
    IDialog* dlg = nullptr;
    Recorder owner;
};

TEST_F(FStyleHatchTest, TheGridsShowTheCurrentSetAndAContinuousSetsHeaderIsHighlighted)
{
    hatch->AddFamily(0.5f);
    hatch->AddFamily(0.25f, {0.5f, -0.25f});
    hatch->AddFamily(1.0f);
    hatch->Family(1).offsetSide = 3.0f;
    hatch->Family(1).patternLength = 0.75f;
    ASSERT_NE(Open(), nullptr);
    IDataGridCtl* s = SettingsGrid();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GridGetRowCount(), 8u);
    EXPECT_EQ(Cell(s, 0, 1), u"Current set 1 of 3 sets");
    EXPECT_EQ(Cell(s, 1, 0), u"Sample size");
    EXPECT_EQ(Cell(s, 1, 1), u"2");
    EXPECT_EQ(Cell(s, 5, 1), u"0.5");
    IDataGridCtl* g = SegmentGrid();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GridGetRowCount(), 1u);
    EXPECT_EQ(Cell(g, 0, 0), u"Segment lengths (- is gap)");
    Button(1605);
    EXPECT_EQ(Cell(s, 0, 1), u"Current set 2 of 3 sets");
    EXPECT_EQ(Cell(s, 3, 1), u"3");
    EXPECT_EQ(Cell(s, 7, 1), u"0.75");
    ASSERT_EQ(g->GridGetRowCount(), 3u);
    EXPECT_EQ(Cell(g, 1, 0), u"0.5");
    EXPECT_EQ(Cell(g, 2, 0), u"-0.25");
    CloseBox(dlg);
}

TEST_F(FStyleHatchTest, CellEditsGoIntoTheRecordAndARefusedSpacingShowsTheOldValue)
{
    hatch->AddFamily(0.5f);
    ASSERT_NE(Open(), nullptr);
    IDataGridCtl* s = SettingsGrid();
    struct Case {
        uint32_t row;
        const char16_t* typed;
        const char16_t* shown;
    };
    for (const Case& c : {Case{1, u"3.5", u"3.5"}, Case{2, u"0.1", u"0.1"}, Case{3, u"1.25", u"1.25"},
                          Case{4, u"-2", u"-2"}, Case{5, u"0", u"0.5"}, Case{5, u"-1", u"0.5"}, Case{5, u"0.2", u"0.2"},
                          Case{7, u"9", u"0"}}) {
        Edit(s, c.row, 1, c.typed);
        EXPECT_EQ(Cell(s, c.row, 1), c.shown) << c.row << " " << int(c.typed[0]);
    }
    EXPECT_EQ(hatch->hatch.sampleSize, double(3.5f));
    EXPECT_EQ(hatch->hatch.scale, 0.1f);
    EXPECT_EQ(hatch->Family(0).offsetSide, 1.25f);
    EXPECT_EQ(hatch->Family(0).offsetAlong, -2.0f);
    EXPECT_EQ(hatch->Family(0).spacing, 0.2f);
    EXPECT_EQ(hatch->Family(0).patternLength, 0.0f);   // read-only and computed
    Edit(s, 6, 1, u"45");
    EXPECT_NEAR(hatch->Family(0).bearing, 0.785398, 1e-6);
    CloseBox(dlg);
}

TEST_F(FStyleHatchTest, TheHeaderClickStartsADashPatternAndTheSegmentMenuChanges)
{
    hatch->AddFamily(0.5f);
    ASSERT_NE(Open(), nullptr);
    IDataGridCtl* g = SegmentGrid();
    RightClick(g, 0, 0);
    EXPECT_EQ(hatch->Segments(0), (std::vector<float>{0.25f}));
    EXPECT_EQ(hatch->Family(0).patternLength, 0.25f);
    RightClick(g, 0, 0);   // with segments the header does nothing
    EXPECT_EQ(hatch->Segments(0), (std::vector<float>{0.25f}));
    Edit(g, 1, 0, u"0.5");
    struct Case {
        const char* what;
        std::vector<float> before;
        uint32_t row;
        int32_t choice;
        std::vector<float> after;
        float length;
    };
    const Case cases[] = {
        {"add segment after a dash", {0.5f}, 1, 1, {0.5f, -0.5f}, 1.0f},
        {"add segment after a gap", {0.5f, -0.2f}, 2, 1, {0.5f, -0.2f, 0.2f}, 0.9f},
        {"flip sign", {0.5f, 0.2f}, 2, 2, {0.5f, -0.2f}, 0.7f},
        {"alternate from a dash", {0.5f, 0.2f, 0.1f}, 1, 4, {0.5f, -0.2f, 0.1f}, 0.8f},
        {"alternate from a gap", {-0.5f, -0.2f, -0.1f}, 3, 4, {-0.5f, 0.2f, -0.1f}, 0.8f},
        {"delete segment", {0.5f, -0.25f, 0.1f}, 2, 5, {0.5f, 0.1f}, 0.6f},
        {"continue", {0.5f, -0.25f, 0.1f}, 1, 3, {0.5f, -0.25f, 0.1f}, 0.85f},
        {"dismissed", {0.5f, -0.25f, 0.1f}, 1, 0, {0.5f, -0.25f, 0.1f}, 0.85f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IArray* segs = hatch->Family(0).segments;
        segs->ArrayClear();
        segs->ArrayAppend(c.before.data(), uint32_t(c.before.size()));
        hatch->Family(0).patternLength = 0.85f;
        RightClick(g, c.row, c.choice);
        EXPECT_EQ(hatch->Segments(0), c.after);
        EXPECT_FLOAT_EQ(hatch->Family(0).patternLength, c.length);
        if (c.choice != 3) {
            ASSERT_EQ(g->GridGetRowCount(), c.after.size() + 1);
        }
    }
    // A typed zero, or text that is no number, reads as 0.
    Edit(g, 1, 0, u"abc");
    EXPECT_EQ(hatch->Segments(0)[0], 0.0f);
    EXPECT_EQ(Cell(g, 1, 0), u"0");
    CloseBox(dlg);
}

TEST_F(FStyleHatchTest, SetsAreSteppedAddedAsSeparateCopiesAndDeletedDownToOne)
{
    hatch->AddFamily(0.5f, {0.5f, -0.5f});
    hatch->AddFamily(1.0f);
    ASSERT_NE(Open(), nullptr);
    IDataGridCtl* s = SettingsGrid();
    Button(1606);   // prior on the first: stays
    EXPECT_EQ(Cell(s, 0, 1), u"Current set 1 of 2 sets");
    Button(1607);   // add: two equal sets, the later one current
    EXPECT_EQ(Cell(s, 0, 1), u"Current set 2 of 3 sets");
    ASSERT_EQ(hatch->hatch.families->ArrayCount(), 3u);
    EXPECT_EQ(hatch->Segments(0), hatch->Segments(1));
    EXPECT_NE(hatch->Family(0).segments, hatch->Family(1).segments);
    Edit(SegmentGrid(), 1, 0, u"0.75");   // the copy's list is its own
    EXPECT_EQ(hatch->Segments(1)[0], 0.75f);
    EXPECT_EQ(hatch->Segments(0)[0], 0.5f);
    Button(1605);
    Button(1605);   // next on the last: stays
    EXPECT_EQ(Cell(s, 0, 1), u"Current set 3 of 3 sets");
    Button(1608);
    EXPECT_EQ(Cell(s, 0, 1), u"Current set 2 of 2 sets");
    RightClick(s, 0, 5);   // the header menu's "Delete Set"
    EXPECT_EQ(Cell(s, 0, 1), u"Current set 1 of 1 sets");
    RightClick(s, 0, 5);   // the only set stays
    ASSERT_EQ(hatch->hatch.families->ArrayCount(), 1u);
    EXPECT_EQ(hatch->Segments(0), (std::vector<float>{0.5f, -0.5f}));
    RightClick(s, 0, 4);   // "Add Set"
    RightClick(s, 0, 2);   // "Prior Set"
    EXPECT_EQ(Cell(s, 0, 1), u"Current set 1 of 2 sets");
    RightClick(s, 3, 1);   // other rows open nothing
    EXPECT_EQ(Cell(s, 0, 1), u"Current set 1 of 2 sets");
    CloseBox(dlg);
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1u);
}

// A style made new has no set: adding one gives a blank set (nothing drawn
// until a spacing is typed) instead of doing nothing, so a hatch can be
// built from nothing in the editor.
TEST_F(FStyleHatchTest, TheFirstSetOfANewStyleIsAddedBlank)
{
    ASSERT_NE(Open(), nullptr);
    IDataGridCtl* s = SettingsGrid();
    Button(1607);
    ASSERT_EQ(hatch->hatch.families->ArrayCount(), 1u);
    EXPECT_EQ(Cell(s, 0, 1), u"Current set 1 of 1 sets");
    EXPECT_EQ(hatch->Family(0).spacing, 0.0f);
    EXPECT_EQ(hatch->Family(0).segments, nullptr);
    Edit(s, 5, 1, u"0.5");   // the spacing row
    EXPECT_EQ(hatch->Family(0).spacing, 0.5f);
    Button(1607);   // from here on a copy of the current set, as before
    ASSERT_EQ(hatch->hatch.families->ArrayCount(), 2u);
    EXPECT_EQ(hatch->Family(1).spacing, 0.5f);
    CloseBox(dlg);
}

TEST_F(FStyleHatchTest, OnlyAHatchStyleOpensIt)
{
    StyleDouble* brush = styles->Add(FSTYLE_BRUSH, u"Bricks");
    EXPECT_EQ(MakeDlgFSEditHatch(&owner, brush), nullptr);
    EXPECT_EQ(MakeDlgFSEditBrush(&owner, hatch), nullptr);
    EXPECT_EQ(MakeDlgFSEditHatch(&owner, nullptr), nullptr);
}
