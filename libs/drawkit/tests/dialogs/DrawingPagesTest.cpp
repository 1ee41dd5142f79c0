// The "View Data" and "Arrowhead Style" pages in a real property sheet:
// what each lists, how edits reach the view or the drawing's arrowhead
// record, and the view closed while its page is open.

#include "DrawingFixture.h"

// Uses only the fixture's sheet, page and grid helpers.
class DrawingPages : public DrawingFixture {};

TEST_F(DrawingPages, WithoutAViewUnderTheCursorThereIsNoViewDataPage)
{
    // With the cursor-view slot empty, no page is made and the sheet gains no child with id 1.
    pgp[hCsrView] = nullptr;
    EXPECT_EQ(MakeViewPSPage(drawing, m_sheet), nullptr);
    EXPECT_EQ(m_sheet->Msg(MSG_DbFindChildId, MsgParm(1u)), nullptr);
}

TEST_F(DrawingPages, TheViewDataPageListsTheViewsFieldsWithStructureMembersNumbered)
{
    IPSPage* page = MakeViewPSPage(drawing, m_sheet);
    ASSERT_NE(page, nullptr);
    // The page reports itself as a property-sheet page.
    EXPECT_EQ(MsgU32(page->Msg(MSG_DbOType, nullptr)), DBOTYPE_PSPAGE);
    EXPECT_EQ(std::u16string(page->PSPageGetTitle()->title), u"View Data");
    IDataGridCtl* grid = ShowPage(page);
    ASSERT_NE(grid, nullptr);
    // The "center" row has no data of its own. Its three doubles follow it, tagged by their index.
    const std::vector<std::u16string> tags = {u"Tag", u"wireframe", u"fwd offset", u"center", u"0", u"1", u"2"};
    // The center row's value is empty, and its members show the view double's centre (10, 20, 0).
    const std::vector<std::u16string> values = {u"Value", u"no", u"0", u"", u"10", u"20", u"0"};
    EXPECT_EQ(GridColumn(grid, 0), tags);
    EXPECT_EQ(GridColumn(grid, 1), values);
}

TEST_F(DrawingPages, EditsOnTheViewDataPageGoIntoTheViewWhichIsToldOfEach)
{
    IDataGridCtl* grid = ShowPage(MakeViewPSPage(drawing, m_sheet));
    ASSERT_NE(grid, nullptr);
    // A click on the switch toggles it at once; typed numbers are parsed.
    grid->GridSetCurCell(GridRow(grid, u"wireframe"), 1, false);
    // Wireframe starts at 0 in the view double, so one toggle makes it 1.
    EXPECT_EQ(view->rec.wireframe, 1);
    EXPECT_EQ(view->Last(MSG_EntDataChanged), &view->rec.wireframe);
    EXPECT_EQ(std::u16string(grid->GridGetCellText(GridRow(grid, u"wireframe"), 1)), u"yes");
    // Each case gives the tag of the row to type into, the text to type, the field it must land in
    // and the value expected. Tag "1" is the centre's second member.
    const struct {
        const char16_t* tag;
        const char16_t* typed;
        double* field;
        double want;
    } cases[] = {
        {u"fwd offset", u"2.5", &view->rec.fwdOffset, 2.5},
        {u"1", u"-7", &view->rec.center[1], -7},
    };
    for (const auto& c : cases) {
        TypeCell(grid, GridRow(grid, c.tag), c.typed);
        // A failure is labelled with the first character of the tag.
        EXPECT_EQ(*c.field, c.want) << std::string(c.tag, c.tag + 1);
        EXPECT_EQ(view->Last(MSG_EntDataChanged), c.field);
    }
}

TEST_F(DrawingPages, AViewClosedUnderItsPageStaysUntilThePageEnds)
{
    IDataGridCtl* grid = ShowPage(MakeViewPSPage(drawing, m_sheet));
    ASSERT_NE(grid, nullptr);
    // The test gives up its own pointer, so the fixture's teardown does not release the view a
    // second time.
    DrawingView* closing = std::exchange(view, nullptr);
    pgp[hCsrView] = nullptr;
    closing->Release();   // the window's reference goes
    // The page's reference keeps the view alive.
    EXPECT_EQ(viewsEnded, 0);
    TypeCell(grid, GridRow(grid, u"fwd offset"), u"4");
    // Edits still reach the closed view, and the view is told of each one.
    EXPECT_EQ(closing->rec.fwdOffset, 4);
    EXPECT_EQ(closing->Last(MSG_EntDataChanged), &closing->rec.fwdOffset);
}

TEST_F(DrawingPages, AZeroArrowLengthShowsTheDefaultArrowhead)
{
    IPSPage* page = MakeAStyPSPage(drawing, m_sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::u16string(page->PSPageGetTitle()->title), u"Arrowhead Style");
    IDataGridCtl* grid = ShowPage(page);
    ASSERT_NE(grid, nullptr);
    const std::vector<std::u16string> tags = {u"Tag", u"length", u"height", u"astyle", u"thick"};
    // The double's arrow length starts at 0, so the first read resets the record to the default
    // 0.18 and 0.08, and those values are shown.
    const std::vector<std::u16string> values = {u"Value", u"0.18", u"0.08", u"0", u"0"};
    EXPECT_EQ(GridColumn(grid, 0), tags);
    EXPECT_EQ(GridColumn(grid, 1), values);
}

TEST_F(DrawingPages, ArrowheadEditsAreStoredAtOnceAndTheDrawingToldOfTheRecord)
{
    IDataGridCtl* grid = ShowPage(MakeAStyPSPage(drawing, m_sheet));
    ASSERT_NE(grid, nullptr);
    const struct {
        const char16_t* tag;
        const char16_t* typed;
        MDMARROW want;
    } cases[] = {
        {u"length", u"0.25", {0.25f, 0.08f, 0, 0}},
        {u"height", u"0.5", {0.25f, 0.5f, 0, 0}},
        {u"astyle", u"3", {0.25f, 0.5f, 3, 0}},
        {u"thick", u"2", {0.25f, 0.5f, 3, 2}},
        // A length typed as 0 is stored as typed: the record is not asked
        // for again, so it is not reset behind the user's back.
        {u"length", u"0", {0.0f, 0.5f, 3, 2}},
    };
    // Each edit changes only its own field, on top of the edits before it. The drawing is told
    // once per edit, with the address of the whole arrow record.
    for (const auto& c : cases) {
        const int told = drawing->Count(MSG_EntDataChanged);
        TypeCell(grid, GridRow(grid, c.tag), c.typed);
        EXPECT_EQ(drawing->arrow.length, c.want.length);
        EXPECT_EQ(drawing->arrow.height, c.want.height);
        EXPECT_EQ(drawing->arrow.style, c.want.style);
        EXPECT_EQ(drawing->arrow.thick, c.want.thick);
        EXPECT_EQ(drawing->Count(MSG_EntDataChanged), told + 1);
        EXPECT_EQ(drawing->Last(MSG_EntDataChanged), &drawing->arrow);
    }
    // None of these edits marks the drawing modified.
    EXPECT_EQ(drawing->Count(MSG_DocSetModified), 0);
}

TEST_F(DrawingPages, ADrawingWithoutAnArrowheadRecordGivesTheHeaderRowAlone)
{
    // The drawing answers null to the arrowhead query.
    drawing->hasArrow = false;
    IDataGridCtl* grid = ShowPage(MakeAStyPSPage(drawing, m_sheet));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(GridColumn(grid, 0), std::vector<std::u16string>{u"Tag"});
}

TEST_F(DrawingPages, SwitchingToAnotherPageAndBackDoesNotRebuildTheArrowheadGrid)
{
    IPSPage* arrows = MakeAStyPSPage(drawing, m_sheet);
    IPSPage* viewPage = MakeViewPSPage(drawing, m_sheet);
    IDataGridCtl* grid = ShowPage(arrows);
    ASSERT_NE(grid, nullptr);
    // This changes the double directly, without going through the grid.
    drawing->arrow.style = 9;   // changed behind the page
    ShowPage(viewPage);
    ShowPage(arrows);
    // The grid keeps its five rows and the old style 0, so showing the page again did not read the
    // record anew.
    EXPECT_EQ(grid->GridGetRowCount(), 5u);
    EXPECT_EQ(std::u16string(grid->GridGetCellText(GridRow(grid, u"astyle"), 1)), u"0");
}
