// The "Drawing Tools" and "Zoom 3d view" dialogs from the framework's
// layouts in a window, over the drawing, grid, view and canvas doubles:
// the switches, the tracking mode and the grid's fields; the standard
// views, typed fields and the view switches of whichever canvas is current.

#include "DrawingFixture.h"

#include <cmath>

// Adds helpers that drive the dialogs the way input would: a click, an entry typed into a field,
// and reads of a button's state or a field's text. Each helper finds its control by id under the
// owning dialog.
class DrawingDialogs : public DrawingFixture {
protected:
    void TearDown() override
    {
        // The dialogs still open end with the windows.
        DrawingFixture::TearDown();
    }
    // A press and a release in the middle of the dialog's control.
    void ClickCtl(IDialog* owner, uint32_t id)
    {
        // An ASSERT in a void helper returns from the helper only. The calling test records the
        // failure and goes on.
        auto* ctl = AsView<IControl>(Child(owner, id));
        ASSERT_NE(ctl, nullptr) << id;
        const RECT r = *ctl->CtlGetRect();
        // The press is sent before the release, both at the control's centre, so the control sees
        // a whole click. The Front test expects a single zoom from one click, on the press.
        for (int32_t code : {int32_t(MC_LDOWN), int32_t(MC_LUP)}) {
            // The centre is the midpoint of the rect: for left 10 and right 30, x is (10+30)/2 =
            // 20.
            MOUSEPKT p{code, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 0, ctl, nullptr, 0, 0, 0};
            ctl->Msg(MSG_CtlMouse, &p);
        }
    }
    // The Tools dialog's data grid is its child with id 721.
    IDataGridCtl* ToolsGrid(IDialog* owner) { return AsView<IDataGridCtl>(Child(owner, 721)); }
    // Sends the button a state query and reads the answer as a boolean.
    static bool Checked(IDialog* owner, uint32_t id) { return MsgBool(MsgTo(Child(owner, id), MSG_BtnGetState)); }
    // Types into an edit field and presses Enter there.
    void Enter(IDialog* owner, uint32_t id, const char16_t* text)
    {
        auto* edit = AsView<IEditCtl>(Child(owner, id));
        ASSERT_NE(edit, nullptr) << id;
        // The field's text is set before the dialog hears of Enter, so the field and the notice
        // carry the same string.
        edit->Msg(MSG_EditSetText, const_cast<char16_t*>(text));
        MSGS_EditText e{text, edit};
        // The Enter notice goes to the owning dialog rather than to the field; the tests then
        // check that the value was applied.
        owner->Msg(MSG_EditEnter, &e);
    }
    std::u16string FieldText(IDialog* owner, uint32_t id)
    {
        auto* text = static_cast<const char16_t*>(MsgTo(Child(owner, id), MSG_EditGetText));
        // A null answer from the field becomes an empty string, so a u16string is never built from
        // null.
        return text ? text : u"";
    }
};

// ---- Drawing Tools -----------------------------------------------------------------

TEST_F(DrawingDialogs, WithoutACurrentDrawingNoToolsDialogIsMade)
{
    // The manager double answers both the current and the active document query with this pointer,
    // so both come back empty.
    docMgr.doc = nullptr;
    EXPECT_EQ(MakeDlgDwgTools(), nullptr);
}

TEST_F(DrawingDialogs, TheToolsDialogShowsTheDrawingsNameSwitchesModeAndGridFields)
{
    IDialog* dlg = MakeDlgDwgTools();
    ASSERT_NE(dlg, nullptr);
    // Grid and Attach are on, Absolute tracking.
    const std::pair<uint32_t, bool> shown[] = {{702, true}, {703, false}, {705, false}, {704, true}, {706, false},
                                               {711, false}, {712, true}, {714, false}};
    // The drawing double starts with aids {1,0,0,1,0} and tracking mode 1. The cases below show
    // 702 and 704 carry aids 0 and 3, so those are the two that are on, and 712 is the only
    // tracking button that is on.
    for (auto [id, on] : shown)
        EXPECT_EQ(Checked(dlg, id), on) << id;
    IDataGridCtl* grid = ToolsGrid(dlg);
    ASSERT_NE(grid, nullptr);
    // Column 0 holds the tags: a title row, then one row for each item the grid double reports, in
    // the order it reports them.
    EXPECT_EQ(GridColumn(grid, 0), (std::vector<std::u16string>{u"Tag", u"name", u"spacing", u"visible", u"kind", u"id"}));
    // The values are the grid double's defaults. Kind 0 shows as the first enum text, and the id
    // item shows as the number 3.
    EXPECT_EQ(GridColumn(grid, 1),
              (std::vector<std::u16string>{u"Current Grid Settings", u"Main", u"0.5", u"yes", u"Rectangular", u"3"}));
}

TEST_F(DrawingDialogs, EachSwitchGoesToTheDrawingAndOnlyTheGridRedrawsIt)
{
    IDialog* dlg = MakeDlgDwgTools();
    ASSERT_NE(dlg, nullptr);
    // id is the switch clicked and aid is its index in the drawing's aids (Grid, Snap, Ortho Lock,
    // Attach, Depth). after is the value expected once the switch is clicked from the start values
    // {1,0,0,1,0}, and redraws says whether a redraw follows.
    const struct {
        uint32_t id;
        int aid;
        uint32_t after;
        bool redraws;
    } cases[] = {
        {702, 0, 0, true}, {703, 1, 1, false}, {705, 2, 1, false}, {704, 3, 0, false}, {706, 4, 1, false},
    };
    // The counts are taken fresh before each click, so only that click's messages are weighed.
    // Every switch must mark the drawing modified.
    for (const auto& c : cases) {
        const int redraws = drawing->Count(MSG_DocRedraw);
        const int marks = drawing->Count(MSG_DocSetModified);
        ClickCtl(dlg, c.id);
        EXPECT_EQ(drawing->aids[c.aid], c.after) << c.id;
        EXPECT_EQ(drawing->Count(MSG_DocRedraw) > redraws, c.redraws) << c.id;
        EXPECT_GT(drawing->Count(MSG_DocSetModified), marks) << c.id;
    }
}

TEST_F(DrawingDialogs, TheTrackingButtonsSetTheirMode)
{
    IDialog* dlg = MakeDlgDwgTools();
    ASSERT_NE(dlg, nullptr);
    // The clicks run in this order, each starting from the mode the one before left. None of them
    // is the starting mode 1, so every click shows as a change.
    const std::pair<uint32_t, uint32_t> cases[] = {{714, 3}, {711, 0}, {715, 4}, {713, 2}};
    for (auto [id, mode] : cases) {
        ClickCtl(dlg, id);
        EXPECT_EQ(drawing->trackMode, mode) << id;
    }
}

TEST_F(DrawingDialogs, GridFieldEditsGoIntoTheGridAndMarkTheDrawing)
{
    IDialog* dlg = MakeDlgDwgTools();
    ASSERT_NE(dlg, nullptr);
    IDataGridCtl* grid = ToolsGrid(dlg);
    ASSERT_NE(grid, nullptr);
    DrawingGrid& g = *drawing->grid;
    // A click toggles the boolean at once.
    const int marks = drawing->Count(MSG_DocSetModified);
    // Making the boolean's value cell current, without editing, toggles it: visible goes from 1 to
    // 0.
    grid->GridSetCurCell(GridRow(grid, u"visible"), 1, false);
    EXPECT_EQ(g.visible, 0);
    // The grid tells the owning object of the change, passing the address of the field it changed.
    EXPECT_EQ(g.Last(MSG_EntDataChanged), &g.visible);
    EXPECT_EQ(drawing->Count(MSG_DocSetModified), marks + 1);
    EXPECT_EQ(std::u16string(grid->GridGetCellText(GridRow(grid, u"visible"), 1)), u"no");
    TypeCell(grid, GridRow(grid, u"spacing"), u"2.5");
    EXPECT_EQ(g.spacing, 2.5);
    TypeCell(grid, GridRow(grid, u"name"), u"Fine");
    EXPECT_EQ(std::u16string(g.name->StrText()), u"Fine");
    // A choice list's answer: "Angled" is the third.
    MSGS_CtlSelectorNotify angled{3, nullptr, reinterpret_cast<void*>(uintptr_t(GridRow(grid, u"kind"))), 999};
    // The notice carries the grid row in its pointer member. Choice 3 counts from 1, so it picks
    // kKinds[2], which is 2, and the cell shows the third text.
    dlg->Msg(MSG_CtlSelectorNotify, &angled);
    EXPECT_EQ(g.kind, 2);
    EXPECT_EQ(std::u16string(grid->GridGetCellText(GridRow(grid, u"kind"), 1)), u"Angled");
    // A list closed without a choice changes nothing, but marks and redraws.
    const int redraws = drawing->Count(MSG_DocRedraw);
    MSGS_CtlSelectorNotify none{0, nullptr, reinterpret_cast<void*>(uintptr_t(GridRow(grid, u"kind"))), 999};
    dlg->Msg(MSG_CtlSelectorNotify, &none);
    EXPECT_EQ(g.kind, 2);
    // A notice with no choice still brings exactly one redraw.
    EXPECT_EQ(drawing->Count(MSG_DocRedraw), redraws + 1);
}

TEST_F(DrawingDialogs, AValueTypedButNotReportedIsAppliedWhenTheDialogCloses)
{
    IDialog* dlg = MakeDlgDwgTools();
    ASSERT_NE(dlg, nullptr);
    IDataGridCtl* grid = ToolsGrid(dlg);
    ASSERT_NE(grid, nullptr);
    // The cell is opened for editing and a key is typed, but Enter is never pressed. Spacing stays
    // 0.5 until the close applies the pending edit.
    grid->GridSetCurCell(GridRow(grid, u"spacing"), 1, true);
    for (char16_t c : std::u16string(u"4"))
        grid->CtlKey(c);
    EXPECT_EQ(drawing->grid->spacing, 0.5);
    CloseBox(dlg);
    EXPECT_EQ(drawing->grid->spacing, 4);
}

TEST_F(DrawingDialogs, ClosingTheDrawingEndsItsToolsDialogOnly)
{
    IDialog* dlg = MakeDlgDwgTools();
    ASSERT_NE(dlg, nullptr);
    // The closed-document notices are raised through the subscription service kept in the handle
    // table.
    auto* subscribe = GPObj<ISubscribe>(hSubscribe);
    ASSERT_NE(subscribe, nullptr);
    // The dialog holds the last reference on the grid: its end shows as the
    // grid's.
    DrawingGrid* held = std::exchange(drawing->grid, nullptr);
    held->Release();
    auto* other = new DrawingDoc();
    // A notice about some other drawing must leave the dialog open, so no grid ends.
    subscribe->SubNotice(MSG_NtfDocClosed, other);
    // Drain runs queued work, such as a dialog ending, before the count is read.
    Drain();
    EXPECT_EQ(gridsEnded, 0);
    other->Release();
    // The notice for the dialog's own drawing ends the dialog, which drops the last reference on
    // the grid.
    subscribe->SubNotice(MSG_NtfDocClosed, drawing);
    Drain();
    EXPECT_EQ(gridsEnded, 1);
    // Unsubscribed as it went: a later notice reaches nobody.
    subscribe->SubNotice(MSG_NtfDocClosed, drawing);
    // This drain reaches no dialog; the test passes if nothing touches the dialog that has already
    // ended.
    Drain();
}

TEST_F(DrawingDialogs, TheCurrentGridDeletedWhileTheDialogIsOpenStaysUntilItEnds)
{
    IDialog* dlg = MakeDlgDwgTools();
    ASSERT_NE(dlg, nullptr);
    DrawingGrid* deleted = std::exchange(drawing->grid, nullptr);
    deleted->Release();   // the table lets it go
    EXPECT_EQ(gridsEnded, 0);
    IDataGridCtl* grid = ToolsGrid(dlg);
    // Edits still reach the deleted grid, because the dialog's reference keeps it alive.
    TypeCell(grid, GridRow(grid, u"spacing"), u"7");
    EXPECT_EQ(deleted->spacing, 7);
    CloseBox(dlg);
    // The grid ends only when CloseBox ends the dialog.
    EXPECT_EQ(gridsEnded, 1);
}

TEST_F(DrawingDialogs, WithoutACurrentGridTheGridShowsItsTitleRowAlone)
{
    // The grid is released and cleared so that MSG_GridGetCur answers null when the dialog is
    // built.
    drawing->grid->Release();
    drawing->grid = nullptr;
    IDialog* dlg = MakeDlgDwgTools();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(GridColumn(ToolsGrid(dlg), 0), std::vector<std::u16string>{u"Tag"});
}

// ---- Zoom 3d view ------------------------------------------------------------------

TEST_F(DrawingDialogs, ASecondZ3DOpensNothingNew)
{
    IDialog* first = MakeDlgZ3D();
    ASSERT_NE(first, nullptr);
    // A second call returns the dialog that is already open. After CloseBox, a new dialog can be
    // made.
    EXPECT_EQ(MakeDlgZ3D(), first);
    CloseBox(first);
    IDialog* again = MakeDlgZ3D();
    ASSERT_NE(again, nullptr);
    CloseBox(again);
}

TEST_F(DrawingDialogs, TheZ3DFieldsShowTheCurrentViewsRecord)
{
    // This is set before the dialog is made, because the fields are filled from the record read
    // when the dialog is built.
    view->rec.wireframe = 1;
    IDialog* dlg = MakeDlgZ3D();
    ASSERT_NE(dlg, nullptr);
    // The centre (10, 20, 0) is written comma-separated. 821 shows the width 100 and 824 the up
    // vector.
    EXPECT_EQ(FieldText(dlg, 820), u"10,20,0");
    EXPECT_EQ(FieldText(dlg, 821), u"100");
    EXPECT_EQ(FieldText(dlg, 824), u"0,1,0");
    // The default field of view is shown in degrees, with a degree sign.
    EXPECT_EQ(FieldText(dlg, 825), u"45\u00B0");
    // 812 shows the wireframe flag set above, while 810 stays off.
    EXPECT_TRUE(Checked(dlg, 812));
    EXPECT_FALSE(Checked(dlg, 810));
    CloseBox(dlg);
}

TEST_F(DrawingDialogs, FrontAsksForStandardViewFiveWithTheRenderedSwitchAndRefreshes)
{
    view->rec.rendered = 1;
    IDialog* dlg = MakeDlgZ3D();
    ASSERT_NE(dlg, nullptr);
    const int draws = canvas.Count(MSG_CtlDraw);
    ClickCtl(dlg, 804);
    ASSERT_EQ(view->zooms.size(), 1u);   // on the press only
    // Kind 5 is the standard view asked for, and b carries the rendered flag 1 set before the
    // dialog was opened.
    EXPECT_EQ(view->zooms[0].kind, 5);
    EXPECT_EQ(view->zooms[0].a, 0);
    EXPECT_EQ(view->zooms[0].b, 1);
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), draws + 1);
    // The zoom double sets centre z to 100 * kind = 500. The field shows that value, so the dialog
    // read the record again after the zoom.
    EXPECT_EQ(FieldText(dlg, 820), u"10,20,500");
    CloseBox(dlg);
}

TEST_F(DrawingDialogs, AFieldTypedAndEnteredAppliesTheCopiedRecordWithThatField)
{
    IDialog* dlg = MakeDlgZ3D();
    ASSERT_NE(dlg, nullptr);
    view->rec.width = 999;   // changed elsewhere since the last refresh
    // Enter applies the dialog's own copy of the record with this one field replaced. The width of
    // 999 set directly on the view is therefore overwritten back to 100.
    Enter(dlg, 824, u"0,0,1");
    EXPECT_EQ(view->rec.upVector[0], 0);
    EXPECT_EQ(view->rec.upVector[2], 1);
    EXPECT_EQ(view->rec.width, 100);   // the copy as it stood, plus that field
    Enter(dlg, 825, u"30");
    // An angle typed in degrees is stored in radians: 30 becomes about 0.5236.
    EXPECT_NEAR(view->rec.fov, 30 * 3.141592654 / 180, 1e-9);
    Enter(dlg, 826, u"2.5");
    EXPECT_EQ(view->rec.fwdOffset, 2.5);
    // A text that does not read changes nothing.
    const int sets = view->Count(MSG_ViewSetRecord);
    // "wide" does not read as a number, so no record is set.
    Enter(dlg, 821, u"wide");
    EXPECT_EQ(view->Count(MSG_ViewSetRecord), sets);
    CloseBox(dlg);
}

TEST_F(DrawingDialogs, TickingWireframeSwitchesTheViewAndRedrawsItsCanvas)
{
    IDialog* dlg = MakeDlgZ3D();
    ASSERT_NE(dlg, nullptr);
    const int draws = canvas.Count(MSG_CtlDraw);
    ClickCtl(dlg, 812);
    EXPECT_EQ(view->rec.wireframe, 1);
    EXPECT_GT(canvas.Count(MSG_CtlDraw), draws);   // at every notice of the box
    // A second click turns wireframe back to 0.
    ClickCtl(dlg, 812);
    EXPECT_EQ(view->rec.wireframe, 0);
    CloseBox(dlg);
}

TEST_F(DrawingDialogs, WithoutACanvasTheZ3DButtonsAndFieldsDoNothing)
{
    // With no current canvas, the dialog reaches no view to read or change.
    docMgr.canvas = nullptr;
    IDialog* dlg = MakeDlgZ3D();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(FieldText(dlg, 821), u"12345");   // the layout's placeholder
    ClickCtl(dlg, 804);
    ClickCtl(dlg, 812);
    Enter(dlg, 821, u"5");
    // Control 830 is pressed as well; nothing it does may reach the view.
    ClickCtl(dlg, 830);
    EXPECT_TRUE(view->zooms.empty());
    EXPECT_EQ(view->Count(MSG_ViewSetRecord), 0);
    EXPECT_EQ(view->Count(MSG_ViewSetWireframe), 0);
    CloseBox(dlg);
}

// ---- The keywords ------------------------------------------------------------------

TEST_F(DrawingDialogs, TheImmediateKeywordsOpenTheDialogsAndASecondZ3DNone)
{
    // This makes the command manager, which lands in pgp[hCmdMgr]. The test releases and clears
    // that slot itself at the end.
    ASSERT_NE(MakeCmdMgr(), nullptr);
    IMObject* cmds = pgp[hCmdMgr];
    EXPECT_TRUE(MsgBool(cmds->Msg(MSG_CmdMgrRunImmediate, const_cast<char16_t*>(u"DWGTOOLS"))));
    EXPECT_EQ(drawing->Count(MSG_DocGetTrackMode), 1);   // read as the dialog was set up
    // Both runs of Z3D report success, but the second opens no new dialog.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(MsgBool(cmds->Msg(MSG_CmdMgrRunImmediate, const_cast<char16_t*>(u"Z3D"))));
    // A single record read means only one dialog was built.
    EXPECT_EQ(view->Count(MSG_ViewGetRecord), 1);        // one dialog read the view
    // Drain runs queued work while the command manager still lives.
    Drain();
    cmds->Release();
    pgp[hCmdMgr] = nullptr;
}
