// The "Grids" page in the document properties dialog's sheet over a grid
// table double: the rows and the current mark, renaming, making a grid
// current here and elsewhere, the add and row lists, and the editors and
// grids that outlive the page or their row.

#include "PropPagesFixture.h"

namespace {

enum : uint32_t { kColKind = 0, kColName, kColCurrent, kColId };

} // namespace

class GridsPageTest : public PropPagesFixture {
protected:
    void SetUp() override
    {
        PropPagesFixture::SetUp();
        doc->AddGrid(0, u"Main", 301);
        doc->AddGrid(1, u"Polar", 302);
        doc->AddGrid(2, u"Iso", 303);
        doc->curGrid = 302;
        Open();
    }
    void Open()
    {
        page = MakeGridsPSPage(doc, sheet);
        ASSERT_NE(page, nullptr);
        grid = CellGrid::s_last;
        ASSERT_NE(grid, nullptr);
        sheet->PSShowFirstPage();
        sheet->PSSelectPage(page->PSPageGetTitle());
    }
    std::vector<std::u16string> Column(uint32_t col)
    {
        std::vector<std::u16string> out;
        for (uint32_t r = 0; r < grid->rows.size(); ++r)
            out.push_back(grid->Text(r, col));
        return out;
    }
    std::vector<uint32_t> Marked()
    {
        std::vector<uint32_t> out;
        for (uint32_t r = 0; r < grid->rows.size(); ++r)
            if (grid->Has(r, kColCurrent, MSG_GridSetCellBit800))
                out.push_back(r);
        return out;
    }
    void Change(uint32_t row, uint32_t col)
    {
        MSGS_GridNotify n{grid, row, col};
        page->Msg(MSG_GridCellChanged, &n);
    }
    // The list that opened, closed again; null when none opened.
    bool ListOpened()
    {
        auto* popup = static_cast<IMObject*>(pgp[hWinMgr]->Msg(MSG_WinMgrGetPopup, nullptr));
        if (!popup)
            return false;
        popup->Msg(MSG_CtlMenuClose, nullptr);
        Drain();
        return true;
    }
    void Answer(uint32_t list, int32_t choice, uint32_t row = 0)
    {
        MSGS_CtlSelectorNotify a{choice, nullptr, MsgParm(row), list};
        page->Msg(MSG_CtlSelectorNotify, &a);
    }
    // A row's list and its answer.
    void RowChoice(uint32_t row, int32_t choice)
    {
        MSGS_GridClick c{grid, row, kColName, 30, 40};
        page->Msg(MSG_GridCellClick, &c);
        ASSERT_TRUE(ListOpened());
        Answer(991, choice, row);
    }
    void AddChoice(int32_t choice)
    {
        MSGS_BtnNotify n{1601, nullptr, 1};
        page->Msg(MSG_BtnNotify, &n);
        ASSERT_TRUE(ListOpened());
        Answer(990, choice);
    }
    // The editor opened last shows its grid of fields; it is a grid of
    // the same double, made after the page's.
    bool EditorOpened() const { return CellGrid::s_last && CellGrid::s_last != grid; }
    int SetCurs() const { return doc->Count(MSG_GridSetCur); }

    IPSPage* page = nullptr;
    CellGrid* grid = nullptr;
};

TEST_F(GridsPageTest, TheGridsAreListedWithTheCurrentOneMarked)
{
    EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"Grids"}));
    EXPECT_EQ(grid->NotifyTarget(), page);
    EXPECT_EQ(Column(kColKind), (std::vector<std::u16string>{u"type", u"Rectangular", u"Circular", u"Angled"}));
    EXPECT_EQ(Column(kColName), (std::vector<std::u16string>{u"grid name", u"Main", u"Polar", u"Iso"}));
    EXPECT_EQ(Column(kColCurrent), (std::vector<std::u16string>{u"current", u"", u"current", u""}));
    EXPECT_EQ(Column(kColId), (std::vector<std::u16string>{u"id", u"301", u"302", u"303"}));
    EXPECT_EQ(Marked(), (std::vector<uint32_t>{2}));
    EXPECT_EQ(grid->widths, (std::map<uint32_t, int32_t>{{0, 100}, {1, 280}, {2, 70}, {3, 90}}));
    for (uint32_t col : {kColKind, kColId})
        EXPECT_TRUE(grid->Has(1, col, MSG_GridSetReadOnly) && grid->Has(1, col, MSG_GridSetShaded));
    EXPECT_FALSE(grid->Has(1, kColName, MSG_GridSetReadOnly));
    EXPECT_TRUE(grid->Has(1, kColCurrent, MSG_GridSetClickable));
    ASSERT_EQ(doc->subscribers.size(), 1u);
    EXPECT_EQ(doc->subscribers[0].msgId, uint32_t(MSG_GridSetCur));
    // A second activation builds nothing more.
    const int resets = grid->resets;
    page->PSPageActivate(nullptr);
    EXPECT_EQ(grid->resets, resets);
    EXPECT_EQ(doc->subscribers.size(), 1u);
}

TEST_F(GridsPageTest, RenamingRenamesTheGridAndRebuilds)
{
    grid->GridSetCellText(3, kColName, u"Isometric");
    const int resets = grid->resets;
    Change(3, kColName);
    EXPECT_EQ(std::u16string(doc->grids[2]->name->StrText()), u"Isometric");
    EXPECT_EQ(grid->resets, resets + 1);
    EXPECT_EQ(Column(kColName).back(), u"Isometric");
    // The header and the read-only columns change nothing.
    Change(0, kColName);
    Change(1, kColKind);
    EXPECT_EQ(grid->resets, resets + 1);
    EXPECT_EQ(SetCurs(), 0);
}

TEST_F(GridsPageTest, TheMarkFollowsTheCurrentGridOnceWhereverItIsSet)
{
    // Clicked here: the document is told, and its notice moves the mark.
    Change(3, kColCurrent);
    EXPECT_EQ(doc->curGrid, 303u);
    EXPECT_EQ(Marked(), (std::vector<uint32_t>{3}));
    EXPECT_EQ(Column(kColCurrent), (std::vector<std::u16string>{u"current", u"", u"", u"current"}));
    EXPECT_EQ(SetCurs(), 2);   // the click, and the page's own once
    // Set elsewhere, with a second page on the same document.
    IPSPage* first = page;
    CellGrid* firstGrid = grid;
    Open();
    doc->got.clear();
    doc->Msg(MSG_GridSetCur, MsgParm(301u));
    EXPECT_EQ(doc->curGrid, 301u);
    EXPECT_EQ(SetCurs(), 3);   // here, and each page's own once
    for (CellGrid* g : {firstGrid, grid}) {
        grid = g;
        EXPECT_EQ(Marked(), (std::vector<uint32_t>{1}));
    }
    // An id no row shows moves nothing.
    grid = firstGrid;
    page = first;
    doc->Msg(MSG_GridSetCur, MsgParm(999u));
    EXPECT_EQ(Marked(), (std::vector<uint32_t>{1}));
}

TEST_F(GridsPageTest, AddNewGridAddsTheChosenKindAndOpensItsEditor)
{
    const struct Case {
        const char* what;
        int32_t choice;
        size_t grids;
        const char16_t* kind;
    } cases[] = {
        {"cancel", 3, 3, nullptr},   {"closed", 0, 3, nullptr},          {"circular", 2, 4, u"Circular"},
        {"angular", 4, 5, u"Angled"}, {"rectangular", 1, 6, u"Rectangular"}, {"hexagonal", 5, 7, u"Hexagonal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CellGrid* pageGrid = grid;
        AddChoice(c.choice);
        EXPECT_EQ(doc->grids.size(), c.grids);
        if (!c.kind) {
            EXPECT_EQ(CellGrid::s_last, pageGrid);
            continue;
        }
        EXPECT_EQ(Column(kColName).back(), u"(new grid name)");
        EXPECT_EQ(Column(kColKind).back(), c.kind);
        EXPECT_TRUE(EditorOpened());
        CellGrid::s_last = pageGrid;
    }
    // The button acts on the press only.
    MSGS_BtnNotify up{1601, nullptr, 0};
    page->Msg(MSG_BtnNotify, &up);
    EXPECT_FALSE(ListOpened());
}

TEST_F(GridsPageTest, TheRowListDeletesContinuesOrEdits)
{
    doc->grids[0]->protectedGrid = true;
    MSGS_GridClick header{grid, 0, kColName, 30, 40};
    page->Msg(MSG_GridCellClick, &header);
    EXPECT_FALSE(ListOpened());
    RowChoice(2, 2);   // "Continue"
    EXPECT_EQ(doc->grids.size(), 3u);
    EXPECT_FALSE(EditorOpened());
    RowChoice(1, 1);   // a protected grid stays listed
    EXPECT_EQ(Column(kColName), (std::vector<std::u16string>{u"grid name", u"Main", u"Polar", u"Iso"}));
    RowChoice(2, 1);
    EXPECT_EQ(Column(kColName), (std::vector<std::u16string>{u"grid name", u"Main", u"Iso"}));
    EXPECT_TRUE(Marked().empty());
    RowChoice(2, 3);
    EXPECT_TRUE(EditorOpened());
}

TEST_F(GridsPageTest, AGridDeletedElsewhereStaysValidUntilTheRowsAreRebuilt)
{
    doc->Delete(doc->grids[1]);
    RowChoice(2, 3);   // the editor opens on the grid the row still holds
    EXPECT_TRUE(EditorOpened());
    RowChoice(2, 1);
    EXPECT_EQ(Column(kColName), (std::vector<std::u16string>{u"grid name", u"Main", u"Iso"}));
}

TEST_F(GridsPageTest, AnEditorOutlivingThePageTellsItNothing)
{
    RowChoice(3, 3);
    ASSERT_TRUE(EditorOpened());
    auto* editor = static_cast<IMObject*>(CellGrid::s_last->Msg(MSG_DbParent, nullptr));
    ASSERT_NE(editor, nullptr);
    // While the page lives, the editor's changes rebuild its rows.
    const int resets = grid->resets;
    grid->GridSetCellText(3, kColName, u"Iso");
    page->Msg(MSG_DlgEditRedraw, nullptr);
    EXPECT_EQ(grid->resets, resets + 1);
    props->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
    props = nullptr;
    Drain();
    EXPECT_TRUE(doc->subscribers.empty());
    // The editor ends after the page: nothing reaches the page.
    editor->Msg(MSG_DlgEnd, nullptr);
    Drain();
}

TEST_F(GridsPageTest, MoreGridsThanTheOldTablesHeldAreAllListed)
{
    for (uint32_t i = 0; i < 1100; ++i)
        doc->AddGrid(0, u"g", 1000 + i);
    page->Msg(MSG_DlgEditRedraw, nullptr);
    ASSERT_EQ(grid->rows.size(), 1104u);
    EXPECT_EQ(grid->Text(1103, kColId), u"2099");
    doc->curGrid = 2099;
    Change(1103, kColCurrent);
    EXPECT_EQ(Marked(), (std::vector<uint32_t>{1103}));
}
