// The sheet commands typed into the command manager and answered as a user
// would, in a new drawing whose COMMON sheet comes first: stepping through
// the sheets, making, switching, deleting, and moving or copying objects
// onto a sheet.
#include <gtest/gtest.h>

#include <KvTestText.h>

#include <string>
#include <vector>

#include "../support/SheetDocFixture.h"

namespace {

using Names = std::vector<std::u16string>;

// Fixture for the sheet command tests; SetUp remembers the sheet that is current in the fresh
// drawing as common, and the tests compare against it as the COMMON sheet.
class SheetCommands : public SheetDocFixture {
protected:
    void SetUp() override
    {
        SheetDocFixture::SetUp();
        // Read before any test adds or switches sheets, so common is the drawing's first current
        // sheet; later checks such as Current() == common depend on this order.
        common = Current();
    }
    // Sheets after COMMON, in order.
    void AddSheets(const Names& names)
    {
        // Each name goes through AddSheet in turn, so the sheets follow the vector's order: {Plan,
        // Roof} gives COMMON, Plan, Roof.
        for (const std::u16string& n : names)
            AddSheet(n.c_str());
    }
    IMObject* common = nullptr;
};

// ---- stepping ------------------------------------------------------------------

struct StepCase {
    // Only for the reader; the generated test name uses the case index instead.
    const char* what;
    Names others;            // sheets after COMMON
    const char16_t* current; // made current first
    // The sheet command typed once the starting sheet has been made current.
    const char16_t* command;
    const char16_t* after;   // current afterwards
};

class SheetSteps : public SheetCommands, public ::testing::WithParamInterface<StepCase> {};

// Each case starts from a known current sheet and a cleared modified flag, so Modified() shows
// only what the typed command did.
TEST_P(SheetSteps, MakeTheSheetCurrentAndCountAsAChange)
{
    const StepCase& c = GetParam();
    AddSheets(c.others);
    MakeCurrent(Sheet(c.current));
    // Cleared after MakeCurrent, so the switch made while setting up is not mistaken for the
    // change the step must make.
    ClearModified();
    Type(c.command);
    // The command must have finished and wait for nothing more.
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(NameOf(Current()), c.after);
    EXPECT_TRUE(Modified()) << "the step counts as a change even where nothing moved";
}

// Edge cases of the three steps. Example: with COMMON, Plan, Roof and Roof current, NEXTSHEET
// leaves Roof current and still marks the drawing modified.
const StepCase kStepCases[] = {
    {"FIRSTSHEET passes the COMMON sheet by", {u"Plan", u"Roof"}, u"Roof", u"FIRSTSHEET", u"Plan"},
    {"FIRSTSHEET with COMMON alone keeps COMMON", {}, u"COMMON", u"FIRSTSHEET", u"COMMON"},
    {"NEXTSHEET does not pass COMMON by", {u"Plan"}, u"COMMON", u"NEXTSHEET", u"Plan"},
    {"NEXTSHEET on the last sheet does not wrap around", {u"Plan", u"Roof"}, u"Roof", u"NEXTSHEET", u"Roof"},
    {"PRIORSHEET goes back one", {u"Plan", u"Roof"}, u"Roof", u"PRIORSHEET", u"Plan"},
    {"PRIORSHEET on the first sheet stays", {u"Plan"}, u"COMMON", u"PRIORSHEET", u"COMMON"},
    {"PRIORSHEET reaches COMMON", {u"Plan"}, u"Plan", u"PRIORSHEET", u"COMMON"},
};

// Names come from the index (Case0, Case1, …) because gtest parameter names may hold only letters,
// digits and underscores, and the what strings have spaces.
INSTANTIATE_TEST_SUITE_P(Cases, SheetSteps, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& i) { return "Case" + std::to_string(i.index); });

TEST_F(SheetCommands, FirstSheetTakesTheFirstSheetWhenItIsNotCommon)
{
    IMObject* plan = AddSheet(u"Plan");
    // Moves Plan ahead of COMMON, so the order becomes Plan, COMMON and FIRSTSHEET must pick Plan
    // rather than pass it by.
    plan->Msg(MSG_DbMoveToFirst, nullptr);
    Type(u"FIRSTSHEET");
    EXPECT_EQ(Current(), plan);
}

TEST_F(SheetCommands, WithoutACurrentSheetNextAndPriorStartFromTheFirst)
{
    AddSheets({u"Plan"});
    for (const char16_t* command : {u"NEXTSHEET", u"PRIORSHEET"}) {
        // No current sheet before each command; NEXTSHEET and PRIORSHEET both land on Plan, the
        // first sheet after COMMON, not on COMMON itself.
        MakeCurrent(nullptr);
        Type(command);
        EXPECT_EQ(NameOf(Current()), u"Plan") << KvNarrow(command);
    }
}

// ---- NEWSHEET and SWITCHSHEET ---------------------------------------------------

TEST_F(SheetCommands, NewSheetMakesANamedSheetCurrent)
{
    Type(u"NEWSHEET");
    // The first question is the plug-in text numbered 75, compared through Text so that only the
    // wording counts.
    EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(75)));
    Type(u"Plan");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(SheetNames(), (Names{u"COMMON", u"Plan"}));
    EXPECT_EQ(NameOf(Current()), u"Plan");
    EXPECT_TRUE(Modified());
}

TEST_F(SheetCommands, NewSheetWithATakenNameInOtherCaseAlertsAndChangesNothing)
{
    AddSheets({u"Plan"});
    // Both names differ from taken ones only in case, COMMON included, so the name check ignores
    // case; the alert shows the name exactly as typed.
    for (const char16_t* name : {u"pLAN", u"common"}) {
        // Cleared each round, so the title checked comes from this round's answer.
        ClearAlert();
        Type(u"NEWSHEET");
        Type(name);
        EXPECT_TRUE(AtRest());
        EXPECT_EQ(AlertTitle(), u"Sheet name already in use");
        EXPECT_EQ(AlertText(), name);
        EXPECT_EQ(SheetNames(), (Names{u"COMMON", u"Plan"}));
        EXPECT_EQ(Current(), common);
    }
}

TEST_F(SheetCommands, SwitchSheetMakesTheChosenSheetCurrent)
{
    AddSheets({u"Plan", u"Roof"});
    Type(u"SWITCHSHEET");
    // The lower-case answer still finds Roof: sheet names are matched without regard to case.
    Type(u"roof");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(NameOf(Current()), u"Roof");
}

// A sheet dialog closed without a choice answers no sheet: the current
// sheet stays.
TEST_F(SheetCommands, SwitchSheetWithoutAChoiceKeepsTheCurrentSheet)
{
    AddSheets({u"Plan"});
    Type(u"SWITCHSHEET");
    // Sends the sheet-selected message with a null sheet straight to the running command, as a
    // dialog closed without a choice would.
    pgp[hCurCmd]->Msg(MSG_DocSheetSelected, nullptr);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(Current(), common);
}

// ---- DELSHEET -------------------------------------------------------------------

struct DeleteCase {
    const char* what;
    const char16_t* current;
    const char16_t* chosen;       // null: refused before the sheet is asked
    Names left;
    const char16_t* currentAfter;
    const char16_t* alertTitle;   // null: no alert
};

class DeleteSheet : public SheetCommands, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteSheet, TakesTheSheetAndAllOnItButNeverCommon)
{
    const DeleteCase& c = GetParam();
    AddSheets({u"Plan", u"Roof"});
    // A line on Plan whose id is kept, so that the drawing's index can show afterwards whether the
    // object went with its sheet.
    IMObject* onPlan = Line(Sheet(u"Plan"));
    const uint32_t planLineId = IdOf(onPlan);
    MakeCurrent(Sheet(c.current));
    ClearAlert();
    Type(u"DELSHEET");
    // A null chosen means the command refuses before asking, so nothing more is typed.
    if (c.chosen) {
        EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(79)));
        Type(c.chosen);
    }
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(SheetNames(), c.left);
    // Asserted first so NameOf is never handed a null sheet.
    ASSERT_NE(Current(), nullptr) << "the header names no sheet";
    EXPECT_EQ(NameOf(Current()), c.currentAfter);
    // No alert expected means an empty title.
    EXPECT_EQ(AlertTitle(), c.alertTitle ? c.alertTitle : u"");
    if (c.alertTitle) {
        EXPECT_EQ(AlertText(), u"The COMMON sheet can never be deleted");
    }
    const bool planGone = !Sheet(u"Plan");
    // The line's id is found in the index exactly when Plan is still there; a deleted Plan must
    // take its line with it.
    EXPECT_EQ(drawing->Msg(MSG_IndexGet, MsgParm(planLineId)) == nullptr, planGone)
        << "the objects on a deleted sheet go with it";
}

// Case 1 deletes Roof through the lower-case answer "roof". COMMON is refused in two ways, with
// different titles but the same alert text.
const DeleteCase kDeleteCases[] = {
    {"the current sheet goes and COMMON becomes current", u"Plan", u"Plan", {u"COMMON", u"Roof"}, u"COMMON", nullptr},
    {"another sheet goes and the current one stays", u"Plan", u"roof", {u"COMMON", u"Plan"}, u"Plan", nullptr},
    {"COMMON current: refused before a sheet is asked", u"COMMON", nullptr, {u"COMMON", u"Plan", u"Roof"}, u"COMMON",
     u"Cannot Delete Current Sheet"},
    {"COMMON chosen: refused", u"Plan", u"COMMON", {u"COMMON", u"Plan", u"Roof"}, u"Plan", u"Cannot Delete This Sheet"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeleteSheet, ::testing::ValuesIn(kDeleteCases),
                         [](const ::testing::TestParamInfo<DeleteCase>& i) { return "Case" + std::to_string(i.index); });

// ---- MOVESHEET and COPYSHEET ------------------------------------------------------

TEST_F(SheetCommands, MoveSheetPutsTheObjectsOnTheSheetInOneUndoStep)
{
    IMObject* plan = AddSheet(u"Plan");
    IMObject* a = Line(common);
    IMObject* b = Line(common);
    IMObject* c = Line(common);
    // Ids are kept because the objects on Plan are compared by id, while the COMMON side is
    // compared by pointer.
    const uint32_t ids[] = {IdOf(a), IdOf(b), IdOf(c)};
    Type(u"MOVESHEET");
    Type(u"Plan");
    // After the sheet is named, the command asks for objects with plug-in text 68.
    EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(68)));
    // Picked as c then a: they arrive on Plan in pick order, c first, not in their order on
    // COMMON.
    PickObjects({c, a});
    EXPECT_TRUE(AtRest());
    const auto onPlan = Children(plan);
    ASSERT_EQ(onPlan.size(), 2u);
    EXPECT_EQ(IdOf(onPlan[0]), ids[2]);
    EXPECT_EQ(IdOf(onPlan[1]), ids[0]);
    EXPECT_EQ(Children(common), (std::vector<IMObject*>{b}));
    // One UNDO takes back both moves and restores COMMON's original order a, b, c.
    Type(u"UNDO");
    EXPECT_TRUE(Children(plan).empty());
    EXPECT_EQ(Children(common), (std::vector<IMObject*>{a, b, c}));
}

TEST_F(SheetCommands, CopySheetAddsCopiesWithNewIdsAndKeepsTheObjects)
{
    IMObject* plan = AddSheet(u"Plan");
    IMObject* a = Line(common);
    IMObject* b = Line(common);
    Type(u"COPYSHEET");
    Type(u"Plan");
    EXPECT_EQ(LastPrompt(), Text(KvwCmdsText(80)));
    // Both originals picked; afterwards they stay on COMMON and only copies land on Plan.
    PickObjects({a, b});
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(Children(common), (std::vector<IMObject*>{a, b}));
    const auto copies = Children(plan);
    ASSERT_EQ(copies.size(), 2u);
    // Each copy has a non-zero id that differs from both originals' ids.
    for (IMObject* copy : copies) {
        EXPECT_NE(IdOf(copy), 0u);
        EXPECT_NE(IdOf(copy), IdOf(a));
        EXPECT_NE(IdOf(copy), IdOf(b));
    }
    // One UNDO removes both copies and leaves the originals untouched.
    Type(u"UNDO");
    EXPECT_TRUE(Children(plan).empty());
    EXPECT_EQ(Children(common), (std::vector<IMObject*>{a, b}));
}

// No sheet chosen: the objects go to the end of the "Entities" list, after
// the sheets; one UNDO brings them back to their sheet.
TEST_F(SheetCommands, MoveSheetWithoutASheetMovesToTheEndOfTheEntitiesList)
{
    IMObject* a = Line(common);
    const uint32_t id = IdOf(a);
    Type(u"MOVESHEET");
    // A null sheet here stands for a sheet dialog closed without a choice.
    pgp[hCurCmd]->Msg(MSG_DocSheetSelected, nullptr);
    PickObjects({a});
    EXPECT_TRUE(AtRest());
    // The Entities list holds the sheets at its top level; the moved object must come last in it,
    // after every sheet.
    const auto top = Children(Entities());
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(IdOf(top.back()), id);
    EXPECT_TRUE(Children(common).empty());
    Type(u"UNDO");
    EXPECT_EQ(Children(common), (std::vector<IMObject*>{a}));
    // After UNDO, COMMON is last in the Entities list again, so the moved object has left the top
    // level.
    EXPECT_EQ(Children(Entities()).back(), common);
}

TEST_F(SheetCommands, AnUnknownSheetNameEndsMoveSheetWithoutChange)
{
    IMObject* a = Line(common);
    Type(u"MOVESHEET");
    // No sheet has this name: the command ends without asking for objects and moves nothing.
    Type(u"Nowhere");
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(Children(common), (std::vector<IMObject*>{a}));
}

}  // namespace
