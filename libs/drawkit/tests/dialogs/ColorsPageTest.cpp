// The "Properties" page in the document properties dialog's sheet: the grid
// built from the document's header and tables, typed values applied row by
// row, and the colour and table choosers it opens, one at a time.

#include "PropPagesFixture.h"

#include "basekit/palette/IPaletteMgr.h"

namespace {

// Row 0 of the grid is the header, so the value rows start at 1; the twelve rows plus the header
// give the 13 rows the first test expects.
enum : uint32_t {
    kRowLineColor = 1,
    kRowWeight,
    kRowTextColor,
    kRowFillColor,
    kRowGradient,
    kRowHilight,
    kRowBackColor,
    kRowBackFill,
    kRowLayer,
    kRowLStyle,
    kRowFStyle,
    kRowFont,
};

// A control of that id anywhere below the object.
IMObject* FindBelow(IMObject* o, uint32_t id)
{
    // Searches depth first: a null object finds nothing, and each level returns the first match in
    // its enumeration order.
    if (!o)
        return nullptr;
    // The object is first asked for a child of that id, and its tree is walked only when the
    // answer is null.
    if (auto* c = static_cast<IMObject*>(o->Msg(MSG_DbFindChildId, MsgParm(id))))
        return c;
    // An object that is not an IDbObject has no enumerator, so the loop below ends at once and the
    // search stops at that object.
    auto* tree = dynamic_cast<IDbObject*>(o);
    ObjRef<IDbEnumObj> e(tree ? tree->DbGetEnum() : nullptr);
    while (IDbObject* child = e ? e->DbEnumNext() : nullptr)
        if (IMObject* found = FindBelow(child, id))
            return found;
    return nullptr;
}

} // namespace

// Fills the document with named table entries and header values before the page is made, so that
// building the grid reads them; the grid is the last CellGrid created, taken just after the page.
class ColorsPageTest : public PropPagesFixture {
protected:
    void SetUp() override
    {
        PropPagesFixture::SetUp();
        // One test puts the fixture's ColorCmd into the current command slot, so the slot's
        // earlier value is kept here and restored in TearDown.
        realCmd = pgp[hCurCmd];
        // Names and ids used by the name rows: layer 11, line style 21, fill styles 31 and 32,
        // font 41.
        doc->Add(u"Walls", 11);
        doc->Add(u"Dashed", 21);
        doc->Add(u"Solid", 31);
        doc->Add(u"Hatch", 32);
        doc->Add(u"romans.fnt", 41);
        // Colour slots as the tests map them: 0 is line, 1 fill, 2 gradient, 3 text, 4 background,
        // 6 hilight; slots not set here stay 0 and show as "0x0".
        doc->colors[0] = 0xFF0000FF;
        doc->colors[2] = 0x305;
        doc->colors[4] = 0xFFFFFFFF;
        doc->lineWeight = 3;
        doc->backFill = 31;
        doc->cur[MSG_LayerGetCurId] = 11;
        doc->cur[MSG_LStyleGetCurId] = 21;
        doc->cur[MSG_FStyleGetCurId] = 32;
        // No entry has id 99, so the font row's value is empty, yet its chooser still starts at
        // 99.
        doc->cur[MSG_FontGetCurId] = 99;   // no such font
        page = MakeColorsPSPage(doc, sheet);
        ASSERT_NE(page, nullptr);
        // Read straight after the page is made, before any other grid could be created.
        grid = CellGrid::s_last;
        ASSERT_NE(grid, nullptr);
        // Showing the page activates it, and that first activation is what fills the grid.
        sheet->PSShowFirstPage();
    }
    void TearDown() override
    {
        pgp[hCurCmd] = realCmd;
        PropPagesFixture::TearDown();
    }
    // Writes column 1 and then sends the change notice the grid would send; the page reads the
    // value back from the cell.
    void Type(uint32_t row, const char16_t* text)
    {
        grid->GridSetCellText(row, 1, text);
        MSGS_GridNotify n{grid, row, 1};
        page->Msg(MSG_GridCellChanged, &n);
    }
    void Click(uint32_t row)
    {
        // The click carries the point (40, 50); a name chooser's request is expected to have x 40.
        MSGS_GridClick c{grid, row, 1, 40, 50};
        page->Msg(MSG_GridCellClick, &c);
    }
    // The colour chooser on top: its dialog control.
    IMObject* ColorChooser()
    {
        // The chooser's dialog control has id 700 somewhere under the top window; with no chooser
        // open this gives null.
        auto* top = static_cast<IMObject*>(pgp[hWinMgr]->Msg(MSG_WinMgrGetTopWindow, nullptr));
        return FindBelow(top, 700);
    }
    // The user clicks the first swatch of the chooser's palette grid.
    void PickSwatch(uint32_t palette)
    {
        IMObject* dlg = ColorChooser();
        ASSERT_NE(dlg, nullptr);
        // The palette page is set before the click, and the tests expect the picked colour to
        // equal it (0x200 in, 0x200 stored).
        GPObj<IPaletteMgr>(hPaletteMgr)->PalSetCurPage(palette);
        IMObject* swatches = FindBelow(dlg, 701);
        ASSERT_NE(swatches, nullptr);
        const RECT r = *static_cast<RECT*>(swatches->Msg(MSG_CtlGetRect, nullptr));
        // One pixel inside the top-left corner of the swatch grid, which lands on its first
        // swatch.
        MOUSEPKT p{int32_t(MC_LDOWN), r.left + 1, r.top + 1, 0, swatches, nullptr, 0, 0, 0};
        swatches->Msg(MSG_CtlMouse, &p);
        // Lets the chooser's pending work run before the caller checks the document and the grid.
        Drain();
    }

    IPSPage* page = nullptr;
    CellGrid* grid = nullptr;
    ColorCmd cmd;
    IMObject* realCmd = nullptr;
};

TEST_F(ColorsPageTest, TheGridShowsTheDocumentsValuesOnce)
{
    EXPECT_EQ(MsgU32(page->Msg(MSG_DbOType, nullptr)), DBOTYPE_PSPAGE);
    EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"Properties"}));
    EXPECT_EQ(grid->NotifyTarget(), page);
    ASSERT_EQ(grid->rows.size(), 13u);
    EXPECT_EQ(grid->widths, (std::map<uint32_t, int32_t>{{0, 120}, {1, 300}}));
    const struct Row {
        uint32_t row;
        std::u16string tag, value;
        bool swatch, box;
    } rows[] = {
        {0, u"Tag", u"Value", false, false},
        {kRowLineColor, u"Line Color", u"0xff0000ff", true, true},
        {kRowWeight, u"Line Weight", u"3", false, false},
        {kRowTextColor, u"Text Color", u"0x0", true, true},
        {kRowGradient, u"Gradient Color", u"0x305", true, true},
        {kRowBackColor, u"Background Color", u"0xffffffff", true, true},
        {kRowBackFill, u"Background FStyle", u"Solid", false, true},
        {kRowLayer, u"Current Layer", u"Walls", false, true},
        {kRowLStyle, u"Cur Line Style", u"Dashed", false, true},
        {kRowFStyle, u"Cur Fill Style", u"Hatch", false, true},
        {kRowFont, u"Current Font", u"", false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(grid->Text(r.row, 0), r.tag);
        EXPECT_EQ(grid->Text(r.row, 1), r.value);
        // Every listed row has a read-only, shaded tag column; the value column is read-only only
        // in the header row.
        EXPECT_TRUE(grid->Has(r.row, 0, MSG_GridSetReadOnly) && grid->Has(r.row, 0, MSG_GridSetShaded));
        EXPECT_EQ(grid->Has(r.row, 1, MSG_GridSetReadOnly), r.row == 0);
        // Colour rows carry the first flag, and every row that opens a chooser carries the second;
        // the weight row carries neither.
        EXPECT_EQ(grid->Has(r.row, 1, MSG_GridSetCellBit1000), r.swatch);
        EXPECT_EQ(grid->Has(r.row, 1, MSG_GridSetCellBit2000), r.box);
    }
    // A later activation does not build again.
    doc->colors[0] = 0x12;
    // The document's line colour was changed above, but the cell keeps its first text, which shows
    // that activation does not build the grid again.
    page->PSPageDeactivate();
    page->PSPageActivate(nullptr);
    EXPECT_EQ(grid->rows.size(), 13u);
    EXPECT_EQ(grid->Text(kRowLineColor, 1), u"0xff0000ff");
}

TEST_F(ColorsPageTest, TypedValuesAreAppliedRowByRow)
{
    const struct Case {
        const char* what;
        uint32_t row;
        const char16_t* text;
        std::function<uint32_t(PropsDoc*)> read;
        uint32_t expected;
        // The cases run in order on one document, so each one starts from what the earlier cases
        // left.
        int redraws;
    } cases[] = {
        {"hex line colour", kRowLineColor, u"0xff", [](PropsDoc* d) { return d->colors[0]; }, 255, 0},
        {"decimal line colour", kRowLineColor, u"255", [](PropsDoc* d) { return d->colors[0]; }, 255, 0},
        {"no digits", kRowTextColor, u"red", [](PropsDoc* d) { return d->colors[3]; }, 0, 0},
        {"fill colour", kRowFillColor, u"0x10", [](PropsDoc* d) { return d->colors[1]; }, 16, 0},
        {"gradient colour", kRowGradient, u"7", [](PropsDoc* d) { return d->colors[2]; }, 7, 0},
        {"hilight colour", kRowHilight, u"8", [](PropsDoc* d) { return d->colors[6]; }, 8, 0},
        {"background colour redraws", kRowBackColor, u"9", [](PropsDoc* d) { return d->colors[4]; }, 9, 1},
        {"weight 300 ignored", kRowWeight, u"300", [](PropsDoc* d) { return d->lineWeight; }, 3, 0},
        {"weight 255 ignored", kRowWeight, u"255", [](PropsDoc* d) { return d->lineWeight; }, 3, 0},
        {"weight 254 set", kRowWeight, u"254", [](PropsDoc* d) { return d->lineWeight; }, 254, 0},
        {"background fill redraws", kRowBackFill, u"Hatch", [](PropsDoc* d) { return d->backFill; }, 32, 1},
        {"layer", kRowLayer, u"Walls", [](PropsDoc* d) { return d->cur[MSG_LayerGetCurId]; }, 11, 0},
        {"unknown layer passes 0", kRowLayer, u"Roof", [](PropsDoc* d) { return d->cur[MSG_LayerGetCurId]; }, 0,
         0},
        {"line style", kRowLStyle, u"Dashed", [](PropsDoc* d) { return d->cur[MSG_LStyleGetCurId]; }, 21, 0},
        {"fill style does not redraw", kRowFStyle, u"Solid", [](PropsDoc* d) { return d->cur[MSG_FStyleGetCurId]; },
         31, 0},
        {"font", kRowFont, u"romans.fnt", [](PropsDoc* d) { return d->cur[MSG_FontGetCurId]; }, 41, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = doc->redraws;
        Type(c.row, c.text);
        EXPECT_EQ(c.read(doc), c.expected);
        EXPECT_EQ(doc->redraws - before, c.redraws);
    }
    // The header row and notices of another grid change nothing.
    const size_t sent = doc->got.size();
    // Neither the header row nor a notice whose grid is not the page's grid may send the document
    // anything.
    Type(0, u"5");
    MSGS_GridNotify other{nullptr, kRowLineColor, 1};
    page->Msg(MSG_GridCellChanged, &other);
    EXPECT_EQ(doc->got.size(), sent);
}

TEST_F(ColorsPageTest, AChosenColourIsShownSetAndPassedOnExceptTheGradient)
{
    // Restored in TearDown from realCmd.
    pgp[hCurCmd] = &cmd;
    const struct Case {
        const char* what;
        uint32_t row;
        uint32_t selector;
        // The gradient is stored and shown like the others, but it is the only case that is not
        // passed to the command.
        bool command;
    } cases[] = {
        {"fill", kRowFillColor, 1, true},
        {"gradient", kRowGradient, 2, false},
        {"line", kRowLineColor, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cmd.told.clear();
        const int changed = grid->changed;
        Click(c.row);
        PickSwatch(0x200);
        EXPECT_EQ(doc->colors[c.selector], 0x200u);
        EXPECT_EQ(grid->Text(c.row, 1), u"0x200");
        // Each pick counts as exactly one grid change.
        EXPECT_EQ(grid->changed, changed + 1);
        ASSERT_EQ(cmd.told.size(), c.command ? 1u : 0u);
        if (c.command) {
            EXPECT_EQ(cmd.told[0].color, 0x200u);
            EXPECT_EQ(uint32_t(cmd.told[0].selector), c.selector);
        }
    }
}

TEST_F(ColorsPageTest, AChooserEndedWithoutAChoiceChangesNothing)
{
    Click(kRowTextColor);
    IMObject* dlg = ColorChooser();
    ASSERT_NE(dlg, nullptr);
    // The chooser is ended with no choice made; the layer chooser below is answered with a null
    // name and id 0.
    dlg->Msg(MSG_DlgEnd, nullptr);
    Drain();
    Click(kRowLayer);
    ASSERT_EQ(doc->choosers.size(), 1u);
    doc->choosers[0]->Answer(MSG_LayerSelected, nullptr, 0);
    EXPECT_EQ(doc->colors[3], 0u);
    EXPECT_EQ(grid->Text(kRowTextColor, 1), u"0x0");
    EXPECT_EQ(doc->cur[MSG_LayerGetCurId], 11u);
    EXPECT_EQ(grid->Text(kRowLayer, 1), u"Walls");
    // Neither ending changed any cell.
    EXPECT_EQ(grid->changed, 0);
}

TEST_F(ColorsPageTest, NameChoosersStartAtTheCurrentItemAndTheirAnswerApplies)
{
    const struct Case {
        const char* what;
        uint32_t row;
        uint32_t dialog, answer;
        uint32_t startsAt;
        const char16_t* name;
        uint32_t id;
        std::function<uint32_t(PropsDoc*)> read;
        int redraws;
    } cases[] = {
        {"background fill", kRowBackFill, MSG_FStyleSelectDlg, MSG_FStyleSelected, 31, u"Hatch", 32,
         [](PropsDoc* d) { return d->backFill; }, 1},
        {"current fill style", kRowFStyle, MSG_FStyleSelectDlg, MSG_FStyleSelected, 32, u"Solid", 31,
         [](PropsDoc* d) { return d->cur[MSG_FStyleGetCurId]; }, 0},
        {"layer", kRowLayer, MSG_LayerSelectDlg, MSG_LayerSelected, 11, u"Walls", 11,
         [](PropsDoc* d) { return d->cur[MSG_LayerGetCurId]; }, 0},
        {"line style", kRowLStyle, MSG_LStyleSelectDlg, MSG_LStyleSelected, 21, u"Dashed", 21,
         [](PropsDoc* d) { return d->cur[MSG_LStyleGetCurId]; }, 0},
        {"font", kRowFont, MSG_FontSelectDlg, MSG_FontSelected, 99, u"romans.fnt", 41,
         [](PropsDoc* d) { return d->cur[MSG_FontGetCurId]; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t n = doc->choosers.size();
        const int redraws = doc->redraws;
        Click(c.row);
        ASSERT_EQ(doc->choosers.size(), n + 1);
        ChooserDouble& chooser = *doc->choosers.back();
        EXPECT_EQ(chooser.msg, c.dialog);
        // The chooser starts at the current id even when that id has no name, as with font 99.
        EXPECT_EQ(chooser.ask.curId, c.startsAt);
        EXPECT_EQ(chooser.ask.owner, page);
        EXPECT_EQ(chooser.ask.x, 40);
        // The answer sets the id in the document and the name in the cell; only the background
        // fill redraws.
        chooser.Answer(c.answer, c.name, c.id);
        EXPECT_EQ(c.read(doc), c.id);
        EXPECT_EQ(grid->Text(c.row, 1), c.name);
        EXPECT_EQ(doc->redraws - redraws, c.redraws);
        // The answer is the page's once only.
        chooser.Answer(c.answer, u"Walls", 11);
        // The chooser's second answer leaves the cell as it was.
        EXPECT_EQ(grid->Text(c.row, 1), c.name);
    }
    // The header and the weight open nothing.
    Click(0);
    Click(kRowWeight);
    // One chooser per case and none for the header or the weight row.
    EXPECT_EQ(doc->choosers.size(), 5u);
}

TEST_F(ColorsPageTest, ASecondClickDetachesTheFirstChooser)
{
    Click(kRowLayer);
    Click(kRowFont);
    ASSERT_EQ(doc->choosers.size(), 2u);
    // Opening the font chooser ends the layer chooser first.
    EXPECT_EQ(doc->choosers[0]->done, 1);
    EXPECT_EQ(doc->choosers[1]->done, 0);
    // A late answer of the first is not the page's.
    doc->choosers[0]->Answer(MSG_LayerSelected, u"Walls", 11);
    doc->cur[MSG_LayerGetCurId] = 0;
    EXPECT_EQ(grid->Text(kRowLayer, 1), u"Walls");
    // The late layer answer sent no set-current message to the document.
    EXPECT_EQ(doc->Count(MSG_LayerSetCur), 0);
    doc->choosers[1]->Answer(MSG_FontSelected, u"romans.fnt", 41);
    EXPECT_EQ(doc->cur[MSG_FontGetCurId], 41u);
}

TEST_F(ColorsPageTest, LeavingThePageOrClosingTheSheetClosesTheOpenChooser)
{
    IPSPage* other = MakeTStylesPSPage(doc, sheet);
    ASSERT_NE(other, nullptr);
    Click(kRowHilight);
    ASSERT_NE(ColorChooser(), nullptr);
    EXPECT_TRUE(sheet->PSSelectPage(other->PSPageGetTitle()));
    Drain();
    // Moving to another sheet page closes the colour chooser without storing a hilight colour.
    EXPECT_EQ(ColorChooser(), nullptr);
    EXPECT_EQ(doc->colors[6], 0u);
    // A name chooser still open when the sheet closes hears that the page
    // is gone before the page goes.
    Click(kRowLayer);
    ASSERT_EQ(doc->choosers.size(), 1u);
    props->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
    props = nullptr;
    Drain();
    // The layer chooser is ended when the sheet closes.
    EXPECT_EQ(doc->choosers[0]->done, 1);
}
