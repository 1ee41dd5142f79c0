// The Sheets page on a real property sheet over a document double: the
// grid of sheets, renaming, the current sheet, hiding and locking with the
// current sheet kept, the buttons that act on all sheets, adding a sheet,
// deleting one after a question, and sheets a command deleted while the
// page was open.

#include "PageFixture.h"

namespace {

// Each test starts from three sheets that SetUp adds to the document double, with Plan current,
// and a Sheets page built over them and shown once. The tests drive the page only through messages
// it receives: grid cell changes, button notices, cell clicks followed by script text, and answers
// to the ask box. They then check two things: the grid cells, where row 0 is the header and sheet
// rows start at 1, and the double's own fields. Refusals are read from the alert log in
// PageBoxes() or from the command manager's alerts.
constexpr uint32_t kCols = 7;

// Holds the page, its grid and the three sheets, so tests can compare grid rows with the sheets'
// fields directly.
class SheetsPage : public PageFixture {
protected:
    // The sheets must exist before the page is made, because the page fills its grid when first
    // activated; ids come from nextId, so COMMON is 200, Plan 201 and Detail 202.
    void SetUp() override
    {
        PageFixture::SetUp();
        common = doc.Add(u"COMMON");
        common->common = true;
        plan = doc.Add(u"Plan");
        detail = doc.Add(u"Detail");
        doc.current = plan;
        page = MakeKvwSheetsPSPage(&doc, sheet);
        ASSERT_NE(page, nullptr);
        Show(page);
        // The grid is the page's child with id 801; without it no test can read or change a row.
        grid = AsView<IDataGridCtl>(static_cast<IMObject*>(page->DbFindChildId(801)));
        ASSERT_NE(grid, nullptr);
    }
    std::u16string Cell(uint32_t row, uint32_t col)
    {
        // A cell with no text yields null, which is turned into an empty string so comparisons and
        // emptiness checks work.
        const char16_t* t = grid->GridGetCellText(row, col);
        return t ? t : u"";
    }
    // The states a row shows, "current" to "print", each as its letter or '.'.
    std::u16string States(uint32_t row)
    {
        std::u16string s;
        // Columns 1 to 5 are current, hidden, locked, overlay and print; for example, Plan,
        // current and printing, reads "c...p".
        for (uint32_t col = 1; col <= 5; ++col)
            s += Cell(row, col).empty() ? u'.' : Cell(row, col)[0];
        return s;
    }
    // With no text this acts as a click on a state column and toggles it; with text it first
    // writes the cell, as a typed rename would.
    void Change(uint32_t row, uint32_t col, const char16_t* text = nullptr)
    {
        if (text)
            grid->GridSetCellText(row, col, text);
        MSGS_GridNotify n{grid, row, col};
        page->Msg(MSG_GridCellChanged, &n);
    }
    void Button(uint32_t id)
    {
        MSGS_BtnNotify n{id, nullptr, 1};
        page->Msg(MSG_BtnNotify, &n);
    }
    uint32_t Command(uint32_t row, const char16_t* text)
    {
        // The click on column 0 selects the row, so the script command that follows acts on that
        // row; the click also raises the page's popup menu.
        MSGS_GridClick c{grid, row, 0, 40, 50};
        page->Msg(MSG_GridCellClick, &c);
        // The page's answer is returned so tests can tell a command it handled (1) from one it
        // ignores (0).
        return MsgU32(page->Msg(MSG_ScriptRunText, const_cast<char16_t*>(text)));
    }
    // The header row is not a sheet.
    uint32_t Rows() { return grid->GridGetRowCount() - 1; }

    PageDoc doc;
    PageSheet* common = nullptr;
    PageSheet* plan = nullptr;
    PageSheet* detail = nullptr;
    IPSPage* page = nullptr;
    IDataGridCtl* grid = nullptr;
};

TEST_F(SheetsPage, TheGridListsEverySheetWithItsStatesUnderTheHeader)
{
    const char16_t* header[kCols] = {u"name", u"current", u"hidden", u"locked", u"overlay", u"print", u"id"};
    for (uint32_t col = 0; col < kCols; ++col)
        EXPECT_EQ(Cell(0, col), header[col]);
    ASSERT_EQ(Rows(), 3u);
    EXPECT_EQ(Cell(1, 0), u"COMMON");
    EXPECT_EQ(Cell(2, 0), u"Plan");
    EXPECT_EQ(Cell(3, 6), u"202");
    // Detail is neither current nor hidden, locked or overlaid, and print starts true, so only its
    // last letter shows.
    EXPECT_EQ(States(2), u"c...p");
    EXPECT_EQ(States(3), u"....p");
    // SetUp's Show activated the page once, so one modified mark is already there.
    EXPECT_EQ(doc.Count(MSG_DocSetModified), 1);
    // Every activation marks the document modified.
    page->PSPageActivate(paper.Get());
    EXPECT_EQ(doc.Count(MSG_DocSetModified), 2);
    EXPECT_EQ(Rows(), 3u);
}

TEST_F(SheetsPage, ARenameToAnotherSheetsNameInOtherLettersIsRefused)
{
    struct Case {
        const char16_t* typed;
        bool refused;
    };
    // The cases run in order on Detail, so after the rename to "Section" no sheet is named Detail
    // any more and "DETAIL" is accepted.
    const Case cases[] = {{u"pLAN", true}, {u"common", true}, {u"Section", false}, {u"DETAIL", false}};
    for (const Case& c : cases) {
        PageBoxes().alerts.clear();
        const std::u16string before = detail->name;
        Change(3, 0, c.typed);
        if (c.refused) {
            EXPECT_EQ(detail->name, before);
            ASSERT_EQ(PageBoxes().alerts.size(), 1u);
            EXPECT_EQ(PageBoxes().alerts[0].title, u"Sheet name already in use");
            // The alert text is the rejected name itself.
            EXPECT_EQ(PageBoxes().alerts[0].text, c.typed);
            EXPECT_EQ(Cell(3, 0), before);
        } else {
            EXPECT_EQ(detail->name, c.typed);
            EXPECT_TRUE(PageBoxes().alerts.empty());
        }
    }
}

TEST_F(SheetsPage, ClickingCurrentOnTheCurrentRowLeavesNoCurrentSheet)
{
    Change(3, 1);
    EXPECT_EQ(doc.current, static_cast<IMObject*>(detail));
    EXPECT_EQ(States(3)[0], u'c');
    EXPECT_EQ(States(2)[0], u'.');
    // A second click on the current row's own cell clears the current sheet rather than keeping
    // it.
    Change(3, 1);
    EXPECT_EQ(doc.current, nullptr);
    EXPECT_EQ(States(3)[0], u'.');
}

TEST_F(SheetsPage, TheCurrentSheetCannotBeHiddenOrLockedOthersFlip)
{
    struct Case {
        uint32_t row, col;
        const char16_t* alert;   // or null
        bool PageSheet::*state;
        bool expect;
    };
    // Row 2 is Plan, the current sheet, and row 3 is Detail; print starts true, so toggling it
    // yields false.
    const Case cases[] = {
        {2, 2, u"Can't hide current sheet", &PageSheet::hidden, false},
        {2, 3, u"Can't lock current sheet", &PageSheet::locked, false},
        {3, 2, nullptr, &PageSheet::hidden, true},
        {3, 3, nullptr, &PageSheet::locked, true},
        {2, 4, nullptr, &PageSheet::overlay, true},
        {2, 5, nullptr, &PageSheet::print, false},
    };
    for (const Case& c : cases) {
        cmdMgr.alerts.clear();
        PageSheet* s = c.row == 2 ? plan : detail;
        Change(c.row, c.col);
        EXPECT_EQ(s->*c.state, c.expect) << c.row << "," << c.col;
        // Refusals come through the command manager's alert, not the alert box.
        if (c.alert) {
            ASSERT_EQ(cmdMgr.alerts.size(), 1u);
            EXPECT_EQ(cmdMgr.alerts[0], c.alert);
        } else {
            EXPECT_TRUE(cmdMgr.alerts.empty());
            // A state cell shows text exactly when its state is on.
            EXPECT_EQ(Cell(c.row, c.col).empty(), !c.expect);
        }
    }
}

TEST_F(SheetsPage, TheAllButtonsSpareTheCurrentSheet)
{
    struct Case {
        uint32_t button;
        bool PageSheet::*state;
        bool currentAfter, othersAfter;
    };
    // The cases run in order on the same sheets, so 811 undoes what 810 did and 813 undoes 812;
    // Plan stays unhidden and unlocked throughout.
    const Case cases[] = {
        {810, &PageSheet::hidden, false, true},
        {811, &PageSheet::hidden, false, false},
        {812, &PageSheet::locked, false, true},
        {813, &PageSheet::locked, false, false},
    };
    for (const Case& c : cases) {
        Button(c.button);
        EXPECT_EQ(plan->*c.state, c.currentAfter) << c.button;
        EXPECT_EQ(common->*c.state, c.othersAfter) << c.button;
        EXPECT_EQ(detail->*c.state, c.othersAfter) << c.button;
    }
    EXPECT_GE(doc.Count(MSG_DocRedraw), 2);
}

TEST_F(SheetsPage, AddNewSheetAddsTheLastRowMakesItCurrentAndPutsTheCursorInItsName)
{
    Button(816);
    ASSERT_EQ(Rows(), 4u);
    EXPECT_EQ(Cell(4, 0), u"(new)");
    ASSERT_EQ(doc.Sheets().size(), 4u);
    // The new sheet is appended at the end of the document's list.
    EXPECT_EQ(doc.current, static_cast<IMObject*>(doc.Sheets()[3]));
    EXPECT_EQ(States(4)[0], u'c');
    EXPECT_EQ(States(2)[0], u'.');
}

TEST_F(SheetsPage, NewSheetFromThePopupFollowsTheClickedRowInTheList)
{
    // Clicking row 1 (COMMON) puts the new sheet right after it, so Plan moves down to row 3.
    EXPECT_EQ(Command(1, u"newsheet;"), 1u);
    ASSERT_EQ(Rows(), 4u);
    EXPECT_EQ(Cell(2, 0), u"(new)");
    EXPECT_EQ(Cell(3, 0), u"Plan");
    const auto sheets = doc.Sheets();
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_EQ(sheets[1]->name, u"(new)");
    EXPECT_EQ(winMgr.popup.menu, 119u);
    EXPECT_EQ(winMgr.popup.target, static_cast<IMObject*>(page));
    // A command the page does not know returns 0.
    EXPECT_EQ(Command(1, u"ZOOM;"), 0u);
}

TEST_F(SheetsPage, DeletingRefusesCommonProtectedAndLockedSheetsAndLeavesNoCurrentSheet)
{
    struct Case {
        const char* what;
        PageSheet* PageSheetsRef;
        bool PageSheet::*flag;
        const char16_t* alert;   // through the command manager, else the alert box
    };
    doc.current = common;
    page->PSPageActivate(paper.Get());
    // The page is reactivated and the row changed so the grid shows COMMON as current before the
    // delete is tried.
    Change(1, 1);   // refills with COMMON current
    doc.current = common;
    EXPECT_EQ(Command(1, u"DELSHEET;"), 1u);
    ASSERT_EQ(PageBoxes().alerts.size(), 1u);
    // Deleting COMMON is refused through the alert box and clears the current sheet, and no
    // question is asked.
    EXPECT_EQ(PageBoxes().alerts[0].text, u"The COMMON sheet can never be deleted");
    EXPECT_EQ(doc.current, nullptr);
    EXPECT_TRUE(PageBoxes().asks.empty());
    const Case cases[] = {
        {"protected", plan, &PageSheet::protect, u"Can't delete protected sheet"},
        {"locked", detail, &PageSheet::locked, u"Can't delete locked sheet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.PageSheetsRef->*c.flag = true;
        cmdMgr.alerts.clear();
        // The row is picked from the sheet: Plan is row 2, Detail row 3.
        Command(c.PageSheetsRef == plan ? 2 : 3, u"DELSHEET;");
        ASSERT_EQ(cmdMgr.alerts.size(), 1u);
        EXPECT_EQ(cmdMgr.alerts[0], c.alert);
    }
    EXPECT_EQ(doc.Sheets().size(), 3u);
    EXPECT_TRUE(PageBoxes().asks.empty());
}

TEST_F(SheetsPage, DeletingAsksFirstAndNoKeepsTheSheet)
{
    Command(3, u"DELSHEET;");
    ASSERT_EQ(PageBoxes().asks.size(), 1u);
    EXPECT_EQ(PageBoxes().asks[0].title, u"CAUTION!");
    EXPECT_EQ(PageBoxes().asks[0].text, u"Is it OK to delete this sheet:\n\nDetail\n\nAND ALL OF ITS CONTENTS?");
    EXPECT_EQ(PageBoxes().asks[0].asker, static_cast<IMObject*>(page));
    // BUTTON130 is the answer that keeps the sheet.
    MSGS_DlgAskResult no{DLGASK_BUTTON130, nullptr, nullptr};
    page->Msg(MSG_DlgAskResult, &no);
    EXPECT_EQ(doc.Sheets().size(), 3u);
    EXPECT_EQ(Rows(), 3u);
    // A later "Delete" answers no question.
    MSGS_DlgAskResult del{DLGASK_BUTTON120, nullptr, nullptr};
    page->Msg(MSG_DlgAskResult, &del);
    EXPECT_EQ(doc.Sheets().size(), 3u);
}

TEST_F(SheetsPage, DeleteRemovesTheRowAndTheSheet)
{
    Command(3, u"DELSHEET;");
    MSGS_DlgAskResult del{DLGASK_BUTTON120, nullptr, nullptr};
    page->Msg(MSG_DlgAskResult, &del);
    ASSERT_EQ(doc.Sheets().size(), 2u);
    // With Detail gone, COMMON and Plan remain, in list order.
    EXPECT_EQ(doc.Sheets()[1], plan);
    EXPECT_EQ(Rows(), 2u);
    EXPECT_EQ(Cell(2, 0), u"Plan");
}

TEST_F(SheetsPage, ASheetDeletedByACommandWhileThePageIsOpenLosesItsRow)
{
    Command(3, u"DELSHEET;");
    // A command deletes the sheet before the answer comes; undo keeps it
    // erased in the tree.
    detail->Msg(MSG_DbErase, MsgParm(1));
    MSGS_DlgAskResult del{DLGASK_BUTTON120, nullptr, nullptr};
    // The answer arrives after the sheet is already erased, and it must not delete anything
    // further.
    page->Msg(MSG_DlgAskResult, &del);
    Button(811);
    EXPECT_EQ(Rows(), 2u);
    EXPECT_EQ(doc.Sheets().size(), 2u);
    // Row 3 no longer exists after the grid shrank to two rows.
    Change(3, 2);   // a row that is gone changes nothing
    EXPECT_EQ(Rows(), 2u);
}

} // namespace
