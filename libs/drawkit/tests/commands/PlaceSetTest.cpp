// ERASE, COPY and MOVE driven through the command manager as a user drives
// them: typed names, picks, clicks, typed numbers, Enter and Esc, checked
// on the drawing's lines and its undo history afterwards.

#include <gtest/gtest.h>

#include "EditFixture.h"

namespace {

// The kinds of user input a Step can replay; Play turns each one into the matching fixture call.
enum class Act { Type, Click, Move, Enter, Esc };

// One user input: x and y matter only for Click and Move, text only for Type, and the other fields
// keep their zero or null defaults.
struct Step {
    Act act;
    double x = 0, y = 0;
    const char16_t* text = nullptr;
};

Step TypeName(const char16_t* t) { return {Act::Type, 0, 0, t}; }
Step ClickOn(double x, double y) { return {Act::Click, x, y}; }
Step MoveOver(double x, double y) { return {Act::Move, x, y}; }
Step PressEnter() { return {Act::Enter}; }
Step PressEsc() { return {Act::Esc}; }


// One parameterised run, whose `what` also becomes the test's name after the name generator below
// has rewritten it.
struct EditCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<Seg> lines;    // what the drawing shows at the end
    // The expected difference in OpNow() across the run. For example, "copy to three targets"
    // expects 3, one step for each click on a target.
    uint32_t stepsMarked;      // how far the undo history moved on
};

class EditCommandRuns : public EditFixture, public ::testing::WithParamInterface<EditCase> {
protected:
    // Every case starts from the same two lines, kA with id 1 and kB with id 2, so the expected
    // lines can be written in terms of them.
    void SetUp() override
    {
        EditFixture::SetUp();
        AddLine(kA.a, kA.b, 1);
        AddLine(kB.a, kB.b, 2);
    }
    // Replays the steps strictly in order, because each command reads its input as a sequence of
    // prompts.
    void Play(const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            switch (s.act) {
            case Act::Type: Type(s.text); break;
            case Act::Click: ClickAt(s.x, s.y); break;
            case Act::Move: MoveTo(s.x, s.y); break;
            case Act::Enter: Enter(); break;
            case Act::Esc: Esc(); break;
            }
        }
    }
};

TEST_P(EditCommandRuns, LeavesTheDrawingAndItsHistoryAsTheUserExpects)
{
    const EditCase& c = GetParam();
    // Taking the history position before the steps means only this case's steps count, so an
    // undone command nets to 0.
    const uint32_t before = OpNow();
    Play(c.steps);
    EXPECT_TRUE(SameSegs(Lines(), c.lines)) << SegsText(Lines()) << " wanted " << SegsText(c.lines);
    EXPECT_EQ(OpNow() - before, c.stepsMarked);
    EXPECT_EQ(Faded(), 0) << "an object was left drawn faded";
    EXPECT_TRUE(AtRest());
}

// Picks: a at (10, 10), b at (50, 30).
const std::vector<Step> kMovePicked = {TypeName(u"MOVE"), ClickOn(10, 10), PressEnter(), ClickOn(10, 10)};
// COPY, pick a, Enter to end the selection, then the base point (10, 10). Each target gives an
// offset from that base point, so ClickOn(10, 20) adds Shifted(kA, 0, 10).
const std::vector<Step> kCopyPicked = {TypeName(u"COPY"), ClickOn(10, 10), PressEnter(), ClickOn(10, 10)};

// `first` is taken by value, so the shared prefixes kMovePicked and kCopyPicked stay unchanged
// across cases.
std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// MoveOver only hovers and adds nothing to the result. In "move to a clicked target", base (10,
// 10) and click (15, 20) give a shift of (5, 10); in "move of both", base (0, 0) and target (-5,
// 2) give (-5, 2). Ending MOVE at the target by Esc, Enter or a typed number keeps nothing. COPY
// keeps the copies already made, so (30, 10) from (10, 10) gives Shifted(kA, 20, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, EditCommandRuns,
    ::testing::Values(
        EditCase{"erase of two picks", {TypeName(u"ERASE"), ClickOn(10, 10), ClickOn(50, 30), PressEnter()}, {}, 1},
        EditCase{"erase undone brings both back",
                 {TypeName(u"ERASE"), ClickOn(10, 10), ClickOn(50, 30), PressEnter(), TypeName(u"UNDO")},
                 {kA, kB},
                 0},
        EditCase{"erase redone takes both away again",
                 {TypeName(u"ERASE"), ClickOn(10, 10), ClickOn(50, 30), PressEnter(), TypeName(u"UNDO"),
                  TypeName(u"REDO")},
                 {},
                 1},
        EditCase{"erase with nothing picked", {TypeName(u"ERASE"), PressEnter()}, {kA, kB}, 1},
        EditCase{"move to a clicked target", Then(kMovePicked, {MoveOver(13, 14), ClickOn(15, 20)}),
                 {Shifted(kA, 5, 10), kB}, 1},
        EditCase{"move undone", Then(kMovePicked, {ClickOn(15, 20), TypeName(u"UNDO")}), {kA, kB}, 0},
        EditCase{"move of both", {TypeName(u"MOVE"), ClickOn(10, 10), ClickOn(50, 30), PressEnter(),
                                  ClickOn(0, 0), ClickOn(-5, 2)},
                 {Shifted(kA, -5, 2), Shifted(kB, -5, 2)}, 1},
        EditCase{"move ended by Esc at the target", Then(kMovePicked, {MoveOver(30, 30), PressEsc()}), {kA, kB}, 0},
        EditCase{"move ended by Enter at the target", Then(kMovePicked, {MoveOver(30, 30), PressEnter()}),
                 {kA, kB}, 0},
        EditCase{"move ended by a typed number at the target", Then(kMovePicked, {MoveOver(30, 30), TypeName(u"5")}),
                 {kA, kB}, 0},
        EditCase{"move ended by Esc at the base point", {TypeName(u"MOVE"), ClickOn(10, 10), PressEnter(), PressEsc()},
                 {kA, kB}, 0},
        EditCase{"move ended at the selection", {TypeName(u"MOVE"), ClickOn(10, 10), PressEsc()}, {kA, kB}, 0},
        EditCase{"copy to three targets",
                 Then(kCopyPicked, {ClickOn(10, 20), ClickOn(10, 30), MoveOver(10, 35), ClickOn(10, 40), PressEsc()}),
                 {kA, kB, Shifted(kA, 0, 10), Shifted(kA, 0, 20), Shifted(kA, 0, 30)}, 3},
        EditCase{"one undo takes back only the last copy",
                 Then(kCopyPicked, {ClickOn(10, 20), ClickOn(10, 30), ClickOn(10, 40), PressEsc(), TypeName(u"UNDO")}),
                 {kA, kB, Shifted(kA, 0, 10), Shifted(kA, 0, 20)}, 2},
        EditCase{"copy ended by a typed number keeps the copies",
                 Then(kCopyPicked, {ClickOn(30, 10), TypeName(u"5")}), {kA, kB, Shifted(kA, 20, 0)}, 1},
        EditCase{"copy ended at the base point makes nothing",
                 {TypeName(u"COPY"), ClickOn(10, 10), PressEnter(), PressEsc()}, {kA, kB}, 0}),
    [](const ::testing::TestParamInfo<EditCase>& info) {
        // Every character that is not alphanumeric becomes '_', so "erase of two picks" becomes
        // "erase_of_two_picks". Two descriptions that differ only in punctuation would therefore
        // collide.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// A separately named fixture lets TEST_F reuse the same two-line SetUp; these tests never call
// GetParam.
class EditCommands : public EditCommandRuns {};

// After ERASE finishes, an Enter at rest starts it again with a fresh selection showing 0 picked.
// Picking b then leaves no lines at all.
TEST_F(EditCommands, AnEmptyEnterAfterEraseStartsItAgain)
{
    Type(u"ERASE");
    ClickAt(10, 10);
    Enter();
    ASSERT_TRUE(AtRest());
    Enter();
    EXPECT_FALSE(AtRest());
    EXPECT_EQ(LastPrompt(), u"Pick entities (0 selected): ");
    ClickAt(50, 30);
    Enter();
    EXPECT_TRUE(Lines().empty());
}

// Runs with editRedraw 0, then 1, each time with a new line at y = 40 and id 10 or 11. With 0 the
// erase sends no redraw and at least one refresh; with 1 it sends exactly one redraw.
TEST_F(EditCommands, EraseRedrawsOrRefreshesByTheEditRedrawSetting)
{
    for (int32_t editRedraw : {0, 1}) {
        SCOPED_TRACE(editRedraw);
        session.data.editRedraw = editRedraw;
        AddLine({0, 40}, {20, 40}, uint32_t(10 + editRedraw));
        Type(u"ERASE");
        ClickAt(10, 40);
        // The pick itself redraws; what follows is the erase's own.
        doc->got.clear();
        subscribe.got.clear();
        Enter();
        EXPECT_EQ(doc->Count(MSG_DocRedraw), editRedraw);
        EXPECT_GE(doc->Count(MSG_DocRefreshViews), 1 - editRedraw);
        EXPECT_EQ(doc->Count(MSG_DocSetModified), 1);
        EXPECT_EQ(subscribe.Count(MSG_NtfEntErased), 1);
    }
}

// After the base point the picked set is drawn faded while the target follows the cursor, and the
// target click leaves nothing faded.
TEST_F(EditCommands, MoveShowsItsPromptsAndFadesTheSetWhileItFollows)
{
    Type(u"MOVE");
    ClickAt(10, 10);
    Enter();
    EXPECT_EQ(LastPrompt(), u"Move from point: ");
    ClickAt(10, 10);
    EXPECT_EQ(LastPrompt(), u"Move to point: ");
    EXPECT_EQ(Faded(), 1);
    ClickAt(12, 10);
    EXPECT_EQ(Faded(), 0);
}

// The prompt stays "Copy to:" after a target, because COPY keeps asking for further targets.
TEST_F(EditCommands, CopyShowsItsPrompts)
{
    Type(u"COPY");
    ClickAt(10, 10);
    Enter();
    EXPECT_EQ(LastPrompt(), u"Copy from:");
    ClickAt(10, 10);
    EXPECT_EQ(LastPrompt(), u"Copy to:");
    ClickAt(10, 12);
    EXPECT_EQ(LastPrompt(), u"Copy to:");
}

// With no current canvas, both commands refuse to start with CMDSTART_INVALIDDOC and leave the
// manager at rest.
TEST_F(EditCommands, CopyAndMoveNeedADrawingWindow)
{
    docMgr.answers[MSG_DMgrGetCurCanvas] = nullptr;
    for (const char16_t* name : {u"COPY", u"MOVE"}) {
        // Takes the first four char16_t units, narrowing each to char; both names are exactly four
        // letters long.
        SCOPED_TRACE(std::string(name, name + 4));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(CmdMgrRunCmd(name)), CMDSTART_INVALIDDOC);
        EXPECT_TRUE(AtRest());
    }
}

}  // namespace
