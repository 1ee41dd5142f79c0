// The Drawing Tools page on a real property sheet over a document double
// and a grid double that reports its settings to the real metadata
// manager: the switches and the tracking mode, the grid of the current
// grid's fields, editing them in place, and choosing a colour.

#include "PageFixture.h"

#include "pages/CKvwToolsPSPage.h"

namespace {

// A grid: reports some of its settings; a change of its colour through its
// field's address stops it choosing colours itself.
class ToolsGrid : public IMObject {
public:
    ToolsGrid() : name(MakeStr(u"Rectangular")) {}  // made once the core is up
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_MDMEnumObjData: Report(static_cast<MSGS_MDMEnumObjData*>(parm)); return nullptr;
        case MSG_EntDataChanged:
            changes.push_back(parm);
            if (parm == &color)
                autocolor = 0;
            return nullptr;
        }
        return nullptr;
    }
    void Report(MSGS_MDMEnumObjData* m)
    {
        auto item = [m](const char16_t* key, void* data, uint32_t type, const char16_t* texts) {
            MSGS_MDMDataItem d{m->parm, key, data, type, texts, nullptr, nullptr, 0};
            m->metadata->Msg(MSG_MDMDataItem, &d);
        };
        item(u"name", &name, MDT_STR, nullptr);
        item(u"nsnap", &nsnap, MDT_UINT32, nullptr);
        item(u"color", &color, MDT_COLOR, nullptr);
        item(u"autocolor", &autocolor, MDT_BOOL, nullptr);
    }
    ObjRef<IStr> name;
    uint32_t nsnap = 4;
    uint32_t color = 0x808080;
    uint8_t autocolor = 1;
    std::vector<void*> changes;
};

class ToolsPage : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        gridObj = new ToolsGrid();
        doc.grid = gridObj;
        page = MakeKvwToolsPSPage(&doc, sheet);
        ASSERT_NE(page, nullptr);
        Show(page);
        gridCtl = AsView<IDataGridCtl>(static_cast<IMObject*>(page->DbFindChildId(721)));
        ASSERT_NE(gridCtl, nullptr);
    }
    // The page goes before the grid it holds, and both before the core.
    void TearDown() override
    {
        if (top)
            top->Release();
        top = nullptr;
        if (gridObj)
            gridObj->Release();
        PageFixture::TearDown();
    }
    // A press and a release in the middle of the control.
    void Click(uint32_t id)
    {
        auto* ctl = AsView<IControl>(static_cast<IMObject*>(page->DbFindChildId(id)));
        ASSERT_NE(ctl, nullptr);
        const RECT r = *ctl->CtlGetRect();
        for (int32_t code : {int32_t(MC_LDOWN), int32_t(MC_LUP)}) {
            MOUSEPKT p{code, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 0, ctl, nullptr, 0, 0, 0};
            ctl->Msg(MSG_CtlMouse, &p);
        }
    }
    std::u16string Cell(uint32_t row, uint32_t col)
    {
        const char16_t* t = gridCtl->GridGetCellText(row, col);
        return t ? t : u"";
    }
    uint32_t RowOf(const char16_t* key)
    {
        for (uint32_t row = 1; row < gridCtl->GridGetRowCount(); ++row)
            if (Cell(row, 0) == key)
                return row;
        return 0;
    }
    void Change(uint32_t row, const char16_t* text = nullptr)
    {
        if (text)
            gridCtl->GridSetCellText(row, 1, text);
        MSGS_GridNotify n{gridCtl, row, 1};
        page->Msg(MSG_GridCellChanged, &n);
    }

    PageDoc doc;
    ToolsGrid* gridObj = nullptr;
    ToolsGrid& grid() { return *gridObj; }
    IPSPage* page = nullptr;
    IDataGridCtl* gridCtl = nullptr;
};

TEST_F(ToolsPage, EachSwitchSetsItsFlagAndOnlyGridRedraws)
{
    struct Case {
        uint32_t id;
        size_t flag;
        bool after;
        bool redraws;
    };
    const Case cases[] = {
        {702, 0, true, true},    // Grid
        {703, 1, false, false},  // Snap, read as on
        {705, 2, true, false},   // Ortho Lock
        {704, 3, true, false},   // Attach
        {706, 4, true, false},   // Depth
    };
    for (const Case& c : cases) {
        const int before = doc.Count(MSG_DocRedraw);
        Click(c.id);
        EXPECT_EQ(doc.flags[c.flag].on, c.after) << c.id;
        EXPECT_EQ(doc.Count(MSG_DocRedraw) > before, c.redraws) << c.id;
    }
}

TEST_F(ToolsPage, TheTrackingModeButtonsSendTheirMode)
{
    const std::pair<uint32_t, uint32_t> cases[] = {{714, 3}, {711, 0}, {715, 4}, {713, 2}};
    for (auto [id, mode] : cases) {
        Click(id);
        EXPECT_EQ(doc.trackMode, mode) << id;
    }
}

TEST_F(ToolsPage, TheGridListsTheCurrentGridsFieldsUnderItsTitleRow)
{
    EXPECT_EQ(Cell(0, 0), u"Tag");
    EXPECT_EQ(Cell(0, 1), u"Current Grid Settings");
    const char16_t* keys[] = {u"name", u"nsnap", u"color", u"autocolor"};
    for (uint32_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(Cell(i + 1, 0), keys[i]);
    EXPECT_EQ(Cell(2, 1), u"4");
    EXPECT_EQ(doc.Count(MSG_DocSetModified), 1);
}

TEST_F(ToolsPage, ClickingAFlagTogglesItAndRedrawsTheViews)
{
    const uint32_t row = RowOf(u"autocolor");
    ASSERT_NE(row, 0u);
    const int before = doc.Count(MSG_DocRedraw);
    Change(row);
    EXPECT_EQ(grid().autocolor, 0);
    Change(row);
    EXPECT_EQ(grid().autocolor, 1);
    EXPECT_EQ(doc.Count(MSG_DocRedraw) - before, 2);
}

TEST_F(ToolsPage, ATypedColourSetsItWithoutClearingAutocolor)
{
    const uint32_t row = RowOf(u"color");
    Change(row, u"0x123456");
    EXPECT_EQ(grid().color, 0x123456u);
    EXPECT_EQ(grid().autocolor, 1);
    Change(RowOf(u"nsnap"), u"10");
    EXPECT_EQ(grid().nsnap, 10u);
}

TEST_F(ToolsPage, AChosenColourSetsItAndClearsAutocolor)
{
    const uint32_t row = RowOf(u"color");
    MSGS_GridClick click{gridCtl, row, 1, 10, 10};
    page->Msg(MSG_GridCellClick, &click);
    ASSERT_EQ(PageBoxes().colorDialogs, 1);
    EXPECT_EQ(PageBoxes().colorAsker, static_cast<IMObject*>(page));
    uint32_t chosen = 0x00FF8800;
    MSGS_DlgColorResult r{&chosen, chosen, PageBoxes().colorData};
    page->Msg(MSG_DlgColorResult, &r);
    EXPECT_EQ(grid().color, chosen);
    EXPECT_EQ(grid().autocolor, 0);
    // A second answer about the freed record is not taken.
    grid().color = 1;
    page->Msg(MSG_DlgColorResult, &r);
    EXPECT_EQ(grid().color, 1u);
}

TEST_F(ToolsPage, AColourDialogClosedWithoutAChoiceChangesNothing)
{
    const uint32_t row = RowOf(u"color");
    MSGS_GridClick click{gridCtl, row, 1, 10, 10};
    page->Msg(MSG_GridCellClick, &click);
    MSGS_DlgColorResult none{nullptr, 0, PageBoxes().colorData};
    page->Msg(MSG_DlgColorResult, &none);
    EXPECT_EQ(grid().color, 0x808080u);
    EXPECT_EQ(grid().autocolor, 1);
    // Leaving the page with a dialog open closes it (its record freed, ASan).
    page->Msg(MSG_GridCellClick, &click);
    page->PSPageDeactivate();
    EXPECT_EQ(PageBoxes().colorClosed, 1);
    // A click on a cell that is no colour opens nothing.
    MSGS_GridClick other{gridCtl, RowOf(u"nsnap"), 1, 10, 10};
    page->Msg(MSG_GridCellClick, &other);
    EXPECT_EQ(PageBoxes().colorDialogs, 2);
}

} // namespace
