// DYNEDIT and "$DELINE2" through the command manager: the line is told
// where it was picked, the nearer end follows the cursor, and a click, a
// typed point, Esc or Enter end the edit; checked on the line and the undo
// history.

#include <gtest/gtest.h>

#include "EditFixture.h"

namespace {

// The line a test edits: from (0, 20) to (10, 20), its middle at (5, 20).
const Seg kEdited{{0, 20}, {10, 20}};

enum class EditEnd { Click, Typed, Esc, Enter };

struct EndCase {
    const char* what;
    double pickX;                // where along the line it was picked
    EditEnd end;
    std::vector<Seg> lines;      // the drawing afterwards
    uint32_t stepsMarked;
};

class LineEdit : public EditFixture, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        line = AddLine(kEdited.a, kEdited.b, 1);
    }
    // What a line does on MSG_EntDynEdit: it starts the edit by name and
    // tells the command what to edit.
    void StartEdit(double x, double y)
    {
        auto* cmd = static_cast<IMObject*>(CmdMgrRunCmd(u"$DELINE2"));
        ASSERT_GT(reinterpret_cast<uintptr_t>(cmd), CMDSTART_MACRO);
        GPOINT3D at{x, y, 0};
        MSGS_CmdDynEditSetEnt set{line, &at};
        cmd->Msg(MSG_CmdDynEditSetEnt, &set);
    }
    EditLine* line = nullptr;
};

TEST_P(LineEdit, MovesTheNearerEndOrLeavesTheLineAsItWas)
{
    const EndCase& c = GetParam();
    const uint32_t before = OpNow();
    StartEdit(c.pickX, 20);
    EXPECT_EQ(LastPrompt(), u"New line endpoint:");
    EXPECT_TRUE(Lines().empty()) << "the line is hidden while it is edited";
    MoveTo(30, 40);
    switch (c.end) {
    case EditEnd::Click: ClickAt(30, 40); break;
    case EditEnd::Typed: Type(u"12,3"); break;
    case EditEnd::Esc: Esc(); break;
    case EditEnd::Enter: Enter(); break;
    }
    EXPECT_TRUE(SameSegs(Lines(), c.lines)) << SegsText(Lines()) << " wanted " << SegsText(c.lines);
    EXPECT_EQ(OpNow() - before, c.stepsMarked);
    EXPECT_TRUE(AtRest());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineEdit,
    ::testing::Values(EndCase{"a pick beyond the middle moves the end", 7, EditEnd::Click, {{{0, 20}, {30, 40}}}, 1},
                      EndCase{"a pick before the middle moves the start", 3, EditEnd::Click, {{{30, 40}, {10, 20}}}, 1},
                      EndCase{"a pick at the exact middle moves the start", 5, EditEnd::Click,
                              {{{30, 40}, {10, 20}}}, 1},
                      EndCase{"a typed point moves the end", 8, EditEnd::Typed, {{{0, 20}, {12, 3}}}, 1},
                      EndCase{"Esc restores the line", 8, EditEnd::Esc, {kEdited}, 0},
                      EndCase{"Enter restores the line", 2, EditEnd::Enter, {kEdited}, 0}),
    [](const ::testing::TestParamInfo<EndCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

class LineEditDetails : public LineEdit {};

TEST_F(LineEditDetails, UndoAfterTheEditBringsTheOldLineBack)
{
    StartEdit(9, 20);
    ClickAt(30, 40);
    Type(u"UNDO");
    EXPECT_TRUE(SameSegs(Lines(), {kEdited})) << SegsText(Lines());
    Type(u"REDO");
    EXPECT_TRUE(SameSegs(Lines(), {{{0, 20}, {30, 40}}})) << SegsText(Lines());
}

TEST_F(LineEditDetails, DynEditPostsThePickPointToThePickedEntity)
{
    // The queue the notice goes through keeps it until the loop delivers it.
    pgp[hMsgQueue] = MakeMsgQueue2(MQTYPE_OWNER);
    Type(u"DYNEDIT");
    EXPECT_EQ(LastPrompt(), u"Entity to edit:");
    ClickAt(8, 20);
    EXPECT_TRUE(AtRest());
    // The line does not answer MSG_EntDynEdit: delivering changes nothing.
    GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    EXPECT_TRUE(SameSegs(Lines(), {kEdited}));
    pgp[hMsgQueue]->Release();
    pgp[hMsgQueue] = nullptr;
}

}  // namespace
