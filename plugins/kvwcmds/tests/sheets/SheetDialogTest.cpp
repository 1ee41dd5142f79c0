// The new-sheet, rename-sheet and reorder-sheets dialogs as a user works
// them: opened by their commands, the name typed, Enter or a button, the
// sheets dragged in the list, the dialog closed. The prompt box is off
// while a dialog is shown and on again once it has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <KvTestText.h>

#include "../support/SheetDocFixture.h"

namespace {

using Names = std::vector<std::u16string>;

// Ways of ending a dialog; buttons go by control number. The add cases show that 120 cancels, 130
// puts the new sheet before the current one and 140 after it. In the rename dialog 130 renames,
// and in the reorder dialog it applies.
enum class End { Enter, Button120, Button130, Button140, Close };

class SheetDialogs : public SheetDocFixture {
protected:
    void SetUp() override
    {
        SheetDocFixture::SetUp();
        // The fresh drawing's current sheet is kept as COMMON before any test changes sheets.
        common = Current();
    }
    // The dialog the command opened, with the prompt box off.
    IMObject* Opened(const char16_t* command)
    {
        // Opened checks that a dialog holds the keyboard and that the prompt box is off. It
        // returns the dialog even when the checks fail, so callers still assert that it is
        // non-null.
        Type(command);
        IMObject* dialog = FocusedDialog();
        EXPECT_NE(dialog, nullptr) << "no dialog took the keyboard";
        EXPECT_FALSE(PromptOn()) << "the prompt box stays on under the dialog";
        return dialog;
    }
    void Finish(IMObject* dialog, End how)
    {
        switch (how) {
        case End::Enter: PressEnter(dialog); break;
        case End::Button120: PressButton(dialog, 120); break;
        case End::Button130: PressButton(dialog, 130); break;
        case End::Button140: PressButton(dialog, 140); break;
        case End::Close: Close(dialog); break;
        }
        // Deliver after the key or button, so the dialog's answer reaches the command before the
        // test checks anything.
        Deliver();
    }
    size_t PromptOnsSent()
    {
        // Counts MSG_CmdMgrPromptOn messages kept by the object in the hCmdRcvr slot; if that
        // object is no Recorder the count is 0, so a difference check would compare zeros.
        auto* box = dynamic_cast<Recorder*>(pgp[hCmdRcvr]);
        return box ? box->Count(MSG_CmdMgrPromptOn) : 0;
    }
    IMObject* common = nullptr;
};

// ---- new sheet ------------------------------------------------------------------

struct AddCase {
    const char* what;
    const char16_t* typed;
    End how;
    Names sheets;
    const char16_t* current;
};

class AddSheetDialog : public SheetDialogs, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddSheetDialog, MakesAndPlacesTheSheetItIsGiven)
{
    const AddCase& c = GetParam();
    // Roof is added so that placement can be seen: with COMMON current, a new sheet goes between
    // COMMON and Roof, or ahead of COMMON.
    AddSheet(u"Roof");
    ClearAlert();
    IMObject* dialog = Opened(u"NEWSHEETDLG");
    ASSERT_NE(dialog, nullptr);
    TypeName(dialog, c.typed);
    // Taken right before the dialog ends, so only the switch-on caused by ending it is counted.
    const size_t onsBefore = PromptOnsSent();
    Finish(dialog, c.how);
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(PromptOn());
    EXPECT_EQ(PromptOnsSent() - onsBefore, 1u) << "the prompt box is switched on once";
    EXPECT_EQ(SheetNames(), c.sheets);
    EXPECT_EQ(NameOf(Current()), c.current);
    // No alert in any case, even when the typed name is already taken.
    EXPECT_EQ(AlertTitle(), u"");
}

// In the last case "rOOF" matches Roof without regard to case: no sheet is made, Roof becomes
// current and nothing alerts.
const AddCase kAddCases[] = {
    {"Enter puts the new sheet after the current one", u"Plan", End::Enter, {u"COMMON", u"Plan", u"Roof"}, u"Plan"},
    {"the after button does the same", u"Plan", End::Button140, {u"COMMON", u"Plan", u"Roof"}, u"Plan"},
    {"the before button puts it before", u"Plan", End::Button130, {u"Plan", u"COMMON", u"Roof"}, u"Plan"},
    {"cancel makes nothing", u"Plan", End::Button120, {u"COMMON", u"Roof"}, u"COMMON"},
    {"closing makes nothing", u"Plan", End::Close, {u"COMMON", u"Roof"}, u"COMMON"},
    {"an empty name makes nothing", u"", End::Enter, {u"COMMON", u"Roof"}, u"COMMON"},
    {"the name of a sheet in other case makes that sheet current", u"rOOF", End::Button140, {u"COMMON", u"Roof"},
     u"Roof"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AddSheetDialog, ::testing::ValuesIn(kAddCases),
                         [](const ::testing::TestParamInfo<AddCase>& i) { return "Case" + std::to_string(i.index); });

// An empty line is the empty answer; Esc is no answer.
TEST_F(SheetDialogs, AnEmptyEnterAtNewSheetOpensTheDialog)
{
    Type(u"NEWSHEET");
    // Key 27 (Esc) goes straight to the command manager; giving no answer ends NEWSHEET without
    // opening a dialog.
    GPObj<ICmdMgr>(hCmdMgr)->CmdMgrKey(27);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(FocusedDialog(), nullptr) << "Esc opened the dialog";
    Type(u"NEWSHEET");
    // An empty line is an answer, and it opens the dialog.
    Enter();
    IMObject* dialog = FocusedDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(PromptOn());
    TypeName(dialog, u"Plan");
    Finish(dialog, End::Enter);
    EXPECT_EQ(SheetNames(), (Names{u"COMMON", u"Plan"}));
    EXPECT_EQ(NameOf(Current()), u"Plan");
    EXPECT_TRUE(PromptOn());
}

// Tab in the name field moves on to the buttons; it does not end the
// dialog as Enter does.
TEST_F(SheetDialogs, TabInTheNameFieldLeavesTheChoiceToTheButtons)
{
    AddSheet(u"Roof");
    IMObject* dialog = Opened(u"NEWSHEETDLG");
    ASSERT_NE(dialog, nullptr);
    TypeName(dialog, u"Plan");
    // Key 9 (Tab) sent to field 110; after Deliver no sheet has been made, so only the button
    // pressed later decides, here placing Plan before COMMON.
    MsgTo(Child(dialog, 110), MSG_CtlKey, MsgParm(9));
    Deliver();
    EXPECT_EQ(SheetNames(), (Names{u"COMMON", u"Roof"}));
    Finish(dialog, End::Button130);
    EXPECT_EQ(SheetNames(), (Names{u"Plan", u"COMMON", u"Roof"}));
}

// The command that goes while its dialog is open lets go of it: the prompt
// box comes back at once, and the late answer makes nothing.
TEST_F(SheetDialogs, ACommandEndedUnderItsDialogLeavesTheAnswerToNobody)
{
    for (const char16_t* command : {u"NEWSHEETDLG", u"RENAMESHEETDLG"}) {
        // RENAMESHEETDLG refuses COMMON, so Plan is added and made current for it; NEWSHEETDLG
        // starts on COMMON.
        MakeCurrent(command[0] == u'R' ? AddSheet(u"Plan") : common);
        IMObject* dialog = Opened(command);
        ASSERT_NE(dialog, nullptr);
        // Ends every running command while its dialog is still open; the prompt box must be on
        // again at once.
        GPObj<ICmdMgr>(hCmdMgr)->CmdMgrAbortAll();
        EXPECT_TRUE(PromptOn());
        // Counted after the abort, so a second switch-on caused by the late answer would show.
        const size_t onsBefore = PromptOnsSent();
        const Names before = SheetNames();
        TypeName(dialog, u"Late");
        Finish(dialog, End::Enter);
        EXPECT_EQ(SheetNames(), before) << KvNarrow(command);
        EXPECT_EQ(PromptOnsSent(), onsBefore) << "the prompt box was switched on twice";
    }
}

// ---- rename ------------------------------------------------------------------------

struct RenameCase {
    const char* what;
    const char16_t* typed;
    End how;
    const char16_t* name;         // the current sheet's name afterwards
    const char16_t* alertTitle;
};

class RenameSheetDialog : public SheetDialogs, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameSheetDialog, RenamesTheCurrentSheet)
{
    const RenameCase& c = GetParam();
    IMObject* plan = AddSheet(u"Plan");
    AddSheet(u"Roof");
    MakeCurrent(plan);
    ClearAlert();
    // Cleared so Modified() reflects only the rename.
    ClearModified();
    IMObject* dialog = Opened(u"RENAMESHEETDLG");
    ASSERT_NE(dialog, nullptr);
    // The name field starts empty, not with the sheet's current name.
    EXPECT_EQ(Text(static_cast<const char16_t*>(MsgTo(Child(dialog, 110), MSG_EditGetText))), u"")
        << "the field starts empty";
    TypeName(dialog, c.typed);
    Finish(dialog, c.how);
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(PromptOn());
    EXPECT_EQ(NameOf(plan), c.name);
    EXPECT_EQ(Current(), plan);
    EXPECT_EQ(AlertTitle(), c.alertTitle);
    // Modified exactly when the name is no longer exactly "Plan": cancel, close and the alert
    // cases stay unmodified, while "PLAN" counts as a change.
    EXPECT_EQ(Modified(), NameOf(plan) != u"Plan");
}

// Some names are accepted: its own name in other case, and even the empty name. Names matching
// another sheet, COMMON included, alert and keep "Plan".
const RenameCase kRenameCases[] = {
    {"the rename button renames", u"Ground floor", End::Button130, u"Ground floor", u""},
    {"Enter renames", u"First floor", End::Enter, u"First floor", u""},
    {"its own name in other case is taken", u"PLAN", End::Button130, u"PLAN", u""},
    {"another sheet's name alerts", u"roof", End::Button130, u"Plan", u"Sheet name already in use"},
    {"COMMON's name alerts", u"Common", End::Enter, u"Plan", u"Sheet name already in use"},
    {"cancel keeps the name", u"Other", End::Button120, u"Plan", u""},
    {"closing keeps the name", u"Other", End::Close, u"Plan", u""},
    {"the empty name is taken as given", u"", End::Button130, u"", u""},
};

INSTANTIATE_TEST_SUITE_P(Cases, RenameSheetDialog, ::testing::ValuesIn(kRenameCases),
                         [](const ::testing::TestParamInfo<RenameCase>& i) { return "Case" + std::to_string(i.index); });

// COMMON is current from SetUp, so the command alerts without opening any dialog.
TEST_F(SheetDialogs, CommonIsNeverRenamed)
{
    ClearAlert();
    Type(u"RENAMESHEETDLG");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(FocusedDialog(), nullptr);
    EXPECT_EQ(AlertTitle(), u"Cannot Rename Current Sheet");
    EXPECT_EQ(AlertText(), u"The COMMON sheet can never be renamed");
    EXPECT_EQ(NameOf(common), u"COMMON");
}

// ---- reorder ------------------------------------------------------------------------

class ReorderDialog : public SheetDialogs {
protected:
    // Control 110 of the reorder dialog is its list; dynamic_cast yields null if it is not a list
    // control.
    IListCtl* List(IMObject* dialog) { return dynamic_cast<IListCtl*>(Child(dialog, 110)); }
    Names Items(IListCtl* list)
    {
        Names out;
        // Reads item texts from index 0 until ListGetItemText returns null, which marks the end.
        for (uint32_t i = 0; const char16_t* t = list->ListGetItemText(i); ++i)
            out.emplace_back(t);
        return out;
    }
    void Mouse(IListCtl* list, int32_t code, int32_t y)
    {
        // Builds a mouse packet 20 units inside the list's left edge at the given y and sends it
        // to the list as MSG_CtlMouse.
        const RECT* r = list->CtlGetRect();
        MOUSEPKT p{};
        p.code = code;
        p.x = r->left + 20;
        p.y = y;
        p.control = list;
        list->Msg(MSG_CtlMouse, &p);
    }
    // Drags the item up to the first row, with the mouse.
    void DragToTop(IListCtl* list, uint32_t item)
    {
        Settle();   // the list has been drawn, so its rows have their height
        const RECT* r = list->CtlGetRect();
        ASSERT_NE(r, nullptr);
        int32_t y = r->top + 2;
        // Clicks row by row down from the top until the wanted item is selected, so y ends up
        // inside that item's row.
        for (; y < r->bottom; ++y) {
            Mouse(list, MC_LDOWN, y);
            Mouse(list, MC_LUP, y);
            if (list->ListGetCurSel() == int32_t(item))
                break;
        }
        // Running off the bottom means no click ever selected the item.
        ASSERT_LT(y, r->bottom) << "no row of the item found";
        // Press on the item's row, drag to the top row and release there, as a user's drag would.
        Mouse(list, MC_LDOWN, y);
        Mouse(list, MC_LDRAG, r->top + 2);
        Mouse(list, MC_LUP, r->top + 2);
    }
};

TEST_F(ReorderDialog, ApplyPutsTheSheetsInTheOrderDragged)
{
    AddSheet(u"Plan");
    AddSheet(u"Roof");
    // A line on COMMON shows that reordering keeps each sheet's own objects.
    IMObject* line = Line(common);
    ClearModified();
    IMObject* dialog = Opened(u"REORDERSHEETSDLG");
    ASSERT_NE(dialog, nullptr);
    IListCtl* list = List(dialog);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Items(list), (Names{u"COMMON", u"Plan", u"Roof"}));
    // Item 2 (Roof) dragged to the top: the list changes at once, but the drawing changes only
    // when button 130 applies it.
    DragToTop(list, 2);
    EXPECT_EQ(Items(list), (Names{u"Roof", u"COMMON", u"Plan"}));
    Finish(dialog, End::Button130);
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(PromptOn());
    EXPECT_EQ(SheetNames(), (Names{u"Roof", u"COMMON", u"Plan"}));
    EXPECT_EQ(Children(common), (std::vector<IMObject*>{line}));
    EXPECT_TRUE(Modified()) << "closing the drawing must ask before the order is lost";
}

TEST_F(ReorderDialog, CancelOrClosingAfterDraggingChangesNothing)
{
    AddSheet(u"Plan");
    // Both ways of leaving are tried, each from a cleared modified flag.
    for (End how : {End::Button120, End::Close}) {
        ClearModified();
        IMObject* dialog = Opened(u"REORDERSHEETSDLG");
        ASSERT_NE(dialog, nullptr);
        DragToTop(List(dialog), 1);
        Finish(dialog, how);
        EXPECT_TRUE(PromptOn());
        EXPECT_EQ(SheetNames(), (Names{u"COMMON", u"Plan"}));
        EXPECT_FALSE(Modified());
    }
}

// Sheets of one name, or of none, as an old file may hold them, keep an
// item each and their own places.
TEST_F(ReorderDialog, SheetsOfOneNameKeepTheirOwnItems)
{
    // Two sheets named Plan and one with no name give four items; dragging item 2 moves the second
    // Plan, checked by pointer because the names cannot tell them apart.
    IMObject* first = AddSheet(u"Plan");
    IMObject* second = AddSheet(u"Plan");
    IMObject* unnamed = AddSheet(u"");
    IMObject* dialog = Opened(u"REORDERSHEETSDLG");
    ASSERT_NE(dialog, nullptr);
    IListCtl* list = List(dialog);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Items(list).size(), 4u);
    DragToTop(list, 2);
    Finish(dialog, End::Button130);
    EXPECT_EQ(Children(Entities()), (std::vector<IMObject*>{second, common, first, unnamed}));
}

// A sheet that goes while the dialog is open is passed by; the others take
// the order shown.
TEST_F(ReorderDialog, ASheetGoneMeanwhileIsPassedBy)
{
    IMObject* plan = AddSheet(u"Plan");
    IMObject* roof = AddSheet(u"Roof");
    IMObject* dialog = Opened(u"REORDERSHEETSDLG");
    ASSERT_NE(dialog, nullptr);
    DragToTop(List(dialog), 2);
    // Dropping the document's reference removes Plan while the dialog still lists it; applying
    // then orders only Roof and COMMON.
    plan->Release();   // the document's reference: the sheet goes
    Finish(dialog, End::Button130);
    EXPECT_EQ(Children(Entities()), (std::vector<IMObject*>{roof, common}));
}

TEST_F(ReorderDialog, ADrawingWithoutSheetsShowsAnEmptyList)
{
    // A sheetless CKvwFile is put in the hDocMgr slot through its own CanvasDouble for this test
    // only.
    CKvwFile* bare = new CKvwFile();
    CanvasDouble bareCanvas(bare);
    pgp[hDocMgr] = &bareCanvas;
    IMObject* dialog = Opened(u"REORDERSHEETSDLG");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Items(List(dialog)).empty());
    Finish(dialog, End::Button130);
    // Applying an empty list leaves the entity list empty, and the prompt box still comes back on.
    EXPECT_TRUE(Children(bare->DocGetEntList()).empty());
    EXPECT_TRUE(PromptOn());
    // The fixture's canvas is restored before bare is released, so nothing after this test reaches
    // the released file.
    pgp[hDocMgr] = canvas;
    bare->Release();
}

}  // namespace
