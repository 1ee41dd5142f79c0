// The node editor through the command manager: new paths and polygons
// drawn with PATH2 and POLY2, existing ones edited with "$DEPATH2" by
// clicks, the node keys (which the window manager hands its tracker) and
// UNDO and REDO typed inside the command; checked on the drawing's paths
// and the undo history afterwards.

#include <gtest/gtest.h>

#include "EditPath.h"

namespace {

using NodeList = std::vector<GPOINT2D>;

// Text for failure messages, e.g. "(10.000000,10.000000) " per node.
std::string NodeListText(const NodeList& nodes)
{
    std::string out;
    for (const GPOINT2D& p : nodes)
        out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
    return out;
}

// Node lists match only with the same count and each coordinate in the same order within 1e-9.
bool SameNodeList(const NodeList& got, const NodeList& want)
{
    constexpr double kTol = 1e-9;
    if (got.size() != want.size())
        return false;
    for (size_t i = 0; i < got.size(); ++i)
        if (std::fabs(got[i].x - want[i].x) > kTol || std::fabs(got[i].y - want[i].y) > kTol)
            return false;
    return true;
}

class PathEdit : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        // The kinds the fixture document accepts; some tests clear or narrow it.
        doc->takes = {OBJKIND_PATH2, OBJKIND_POLY2};
        // The document makes empty paths of the kinds it takes.
        doc->hook = [this](uint32_t id, void* parm, void** answer) {
            // Only MSG_DocMakeEnt is answered; the entity made, with id 7, is appended to the
            // document before it is handed back.
            if (id != MSG_DocMakeEnt)
                return false;
            const auto* m = static_cast<const MSGS_DocMakeEnt*>(parm);
            CDbEntity* made = nullptr;
            // makesLines gives an entity with no node list, whatever kind was asked.
            if (makesLines)
                made = new EditLine(doc.get(), {0, 0}, {0, 0}, 7);
            else
                made = new EditPath(doc.get(), m->kind, {}, 7);
            doc->Msg(MSG_DbAppend, made);
            *answer = static_cast<IEntity*>(made);
            return true;
        };
        // The window manager keeps the tracker it is given.
        winMgr.hook = [this](uint32_t id, void* parm, void** answer) {
            // Setting a tracker answers the one it replaces, so a command that restores the
            // previous tracker leaves this null.
            if (id != MSG_WinMgrSetTracker)
                return false;
            *answer = tracker;
            tracker = static_cast<IMObject*>(parm);
            return true;
        };
    }
    void TearDown() override
    {
        EditFixture::TearDown();
        // Checked after the base tear-down, so a command aborted there must also have given the
        // tracker back.
        EXPECT_EQ(tracker, nullptr) << "the node editor gives the tracker back";
    }

    EditPath* AddPath(uint32_t kind, const NodeList& nodes)
    {
        // Every path added this way has id 3.
        auto* path = new EditPath(doc.get(), kind, nodes, 3);
        doc->Msg(MSG_DbAppend, path);
        return path;
    }
    // What a path does when DYNEDIT picks it at (x, y).
    void StartEdit(EditPath* path, double x, double y)
    {
        // Starts the node editor and sends the entity and pick point directly, without DYNEDIT; a
        // pointer above CMDSTART_MACRO is the running command.
        auto* cmd = static_cast<IMObject*>(CmdMgrRunCmd(u"$DEPATH2"));
        ASSERT_GT(reinterpret_cast<uintptr_t>(cmd), CMDSTART_MACRO);
        GPOINT3D at{x, y, 0};
        MSGS_CmdDynEditSetEnt set{path, &at};
        cmd->Msg(MSG_CmdDynEditSetEnt, &set);
    }
    // A key as the window manager hands it on: to the tracker first.
    bool Key(uint32_t key) { return tracker && MsgBool(tracker->Msg(MSG_CtlKey, MsgParm(key))); }
    // The node lists the drawing shows: neither erased nor temporary.
    std::vector<NodeList> Paths()
    {
        std::vector<NodeList> out;
        // Walks only the document's top level; the erased original and the temporary working copy
        // are skipped.
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(doc->CDbObject::Msg(MSG_DbGetEnum, nullptr)));
        for (IDbObject* o = walk ? walk->DbEnumNext() : nullptr; o; o = walk->DbEnumNext()) {
            auto* p = dynamic_cast<EditPath*>(o);
            if (p && !o->DbIsErased() && !o->DbIsTemp())
                out.push_back(p->Nodes());
        }
        return out;
    }
    // The working copy's nodes while the command runs.
    NodeList Live()
    {
        // hCmdEnt holds the working copy while the command runs; anything other than an EditPath
        // gives an empty list.
        auto* p = dynamic_cast<EditPath*>(pgp[hCmdEnt]);
        return p ? p->Nodes() : NodeList{};
    }

    // The cursor drawn at (x, y), as the document asks the running request.
    void CursorAt(double x, double y)
    {
        GPOINT3D at{x, y, 0};
        // Sent straight to the current command with the document's engine, as the document asks
        // while drawing the cursor.
        MSGS_CmdDrawCsr d{nullptr, doc->Engine(), &at};
        pgp[hCurCmd]->Msg(MSG_CmdDrawCsr, &d);
    }
    // A path from (0, 0) to (10, 0), drawn as the user would.
    void DrawPath()
    {
        // Leaves one path and one undo step, which later tests expect a single UNDO to remove.
        Type(u"PATH2");
        ClickAt(0, 0);
        ClickAt(10, 0);
        Enter();
        ASSERT_TRUE(AtRest());
    }

    // The tracker set last, nullptr once given back.
    IMObject* tracker = nullptr;
    bool makesLines = false;   // the document makes lines whatever kind is asked
};

// ---- drawing new paths ----------------------------------------------------------

struct NewCase {
    const char* what;
    const char16_t* command;
    NodeList want;
};

class NewPath : public PathEdit, public ::testing::WithParamInterface<NewCase> {};

// Each click changes the prompt; a polygon ends with its first node repeated.
TEST_P(NewPath, ClicksAndEnterMakeOneEntityInOneUndoStep)
{
    const NewCase& c = GetParam();
    const uint32_t before = OpNow();
    Type(c.command);
    EXPECT_EQ(LastPrompt(), u"Starting point: ");
    ClickAt(0, 0);
    EXPECT_EQ(LastPrompt(), u"Next point: ");
    ClickAt(10, 0);
    EXPECT_EQ(LastPrompt(), u"Add node to path (use LEFT / RIGHT / INS):");
    ClickAt(10, 10);
    Enter();
    EXPECT_TRUE(AtRest());
    ASSERT_EQ(Paths().size(), 1u);
    EXPECT_TRUE(SameNodeList(Paths()[0], c.want)) << NodeListText(Paths()[0]);
    // The whole drawing is one operation.
    EXPECT_EQ(OpNow() - before, 1u);
    Type(u"UNDO");
    EXPECT_TRUE(Paths().empty()) << "one undo takes the whole drawing back";
}

INSTANTIATE_TEST_SUITE_P(Cases, NewPath,
                         ::testing::Values(NewCase{"Path", u"PATH2", {{0, 0}, {10, 0}, {10, 10}}},
                                           NewCase{"Polygon", u"POLY2", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}}),
                         [](const ::testing::TestParamInfo<NewCase>& info) { return std::string(info.param.what); });

// The path drawn first stays the latest undo step, so the final UNDO must remove it.
TEST_F(PathEdit, EscBeforeTheSecondPointLeavesTheHistoryAlone)
{
    DrawPath();
    Type(u"PATH2");
    Esc();
    EXPECT_TRUE(AtRest());
    Type(u"POLY2");
    ClickAt(0, 0);
    Esc();
    EXPECT_TRUE(AtRest());
    ASSERT_EQ(Paths().size(), 1u) << "nothing was rolled back";
    Type(u"UNDO");
    EXPECT_TRUE(Paths().empty()) << "no empty step was marked over the path's";
}

TEST_F(PathEdit, EscWhileAddingNodesRemovesTheNewPolygon)
{
    // Three clicks then Esc leave no polygon and no operation.
    const uint32_t before = OpNow();
    Type(u"POLY2");
    ClickAt(0, 0);
    ClickAt(10, 0);
    ClickAt(10, 10);
    Esc();
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(Paths().empty());
    EXPECT_EQ(OpNow(), before);
}

TEST_F(PathEdit, UndoAtTheSecondPointAsksForTheFirstAgain)
{
    // UNDO at the second point drops (0, 0), so the path starts at (5, 5).
    Type(u"PATH2");
    ClickAt(0, 0);
    Type(u"UNDO");
    EXPECT_EQ(LastPrompt(), u"Starting point: ");
    ClickAt(5, 5);
    ClickAt(15, 5);
    Enter();
    ASSERT_EQ(Paths().size(), 1u);
    EXPECT_TRUE(SameNodeList(Paths()[0], {{5, 5}, {15, 5}})) << NodeListText(Paths()[0]);
}

// With no kind accepted, the command gives up after the second click with an alert.
TEST_F(PathEdit, ADocumentThatRefusesTheKindGetsNoPath)
{
    const uint32_t before = OpNow();
    doc->takes.clear();
    Type(u"PATH2");
    ClickAt(0, 0);
    ClickAt(10, 0);
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(Paths().empty());
    EXPECT_EQ(OpNow(), before);
    EXPECT_EQ(AlertText(), u"Unable to create entity in this type of document");
}

TEST_F(PathEdit, ADocumentThatMakesNoNodeListGetsNothing)
{
    const uint32_t before = OpNow();
    // The document makes a line instead of a path; the command must take that line back, as Lines
    // shows.
    makesLines = true;
    Type(u"POLY2");
    ClickAt(0, 0);
    ClickAt(10, 0);
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(Paths().empty());
    EXPECT_TRUE(Lines().empty()) << "the object made is taken back";
    EXPECT_EQ(OpNow(), before);
    EXPECT_EQ(AlertText(), u"Unable to create entity in this type of document");
}

// ---- editing nodes ----------------------------------------------------------------

// One thing the user does while nodes are edited.
struct NodeAct {
    // Do checks typed first, then key, and otherwise clicks, so NC(0, 0) is still a click.
    uint32_t key = 0;                // a node key, or
    GPOINT2D at{};                   // a click there, or
    const char16_t* typed = nullptr; // a typed command
};
NodeAct NK(uint32_t key) { return {key, {}, nullptr}; }
NodeAct NC(double x, double y) { return {0, {x, y}, nullptr}; }
NodeAct NT(const char16_t* text) { return {0, {}, text}; }

struct NodeCase {
    const char* what;
    uint32_t kind;
    NodeList nodes;
    // A pick near a node makes it the current node: (29, 10.5) picks (30, 10) of kOpen.
    GPOINT2D pick;
    std::vector<NodeAct> acts;
    NodeList want;   // after Enter
};

// An open path along y = 10 and a square polygon, closed by its first node.
const NodeList kOpen{{10, 10}, {20, 10}, {30, 10}, {40, 10}};
// Five entries: the last repeats the first to close the square.
const NodeList kSquare{{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};

class NodeEdit : public PathEdit, public ::testing::WithParamInterface<NodeCase> {
protected:
    void Do(const NodeAct& a)
    {
        if (a.typed)
            Type(a.typed);
        else if (a.key) {
            EXPECT_TRUE(Key(a.key));
        } else {
            ClickAt(a.at.x, a.at.y);
        }
    }
};

TEST_P(NodeEdit, GivesTheNodeListAndOneUndoStep)
{
    const NodeCase& c = GetParam();
    EditPath* path = AddPath(c.kind, c.nodes);
    const uint32_t before = OpNow();
    StartEdit(path, c.pick.x, c.pick.y);
    for (const NodeAct& a : c.acts)
        Do(a);
    // The command keeps running until Enter.
    EXPECT_FALSE(AtRest());
    Enter();
    EXPECT_TRUE(AtRest());
    ASSERT_EQ(Paths().size(), 1u);
    EXPECT_TRUE(SameNodeList(Paths()[0], c.want)) << NodeListText(Paths()[0]) << " wanted " << NodeListText(c.want);
    // All edits, undos and redos inside the command make a single operation, and UNDO restores the
    // starting nodes.
    EXPECT_EQ(OpNow() - before, 1u);
    Type(u"UNDO");
    ASSERT_EQ(Paths().size(), 1u);
    EXPECT_TRUE(SameNodeList(Paths()[0], c.nodes)) << "undone: " << NodeListText(Paths()[0]);
}

// E.g. "a new edit after undo drops the redo": (30, 10) moves to (30, 30), UNDO puts it back,
// RIGHT goes to (40, 10), the click moves it to (40, 40), and REDO then has nothing to restore.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeEdit,
    ::testing::Values(
        NodeCase{"a pick near the third node moves it", OBJKIND_PATH2, kOpen, {29, 10.5}, {NC(30, 30)},
                 {{10, 10}, {20, 10}, {30, 30}, {40, 10}}},
        NodeCase{"undo puts the node back", OBJKIND_PATH2, kOpen, {29, 10.5}, {NC(30, 30), NT(u"UNDO")}, kOpen},
        NodeCase{"redo moves it again", OBJKIND_PATH2, kOpen, {29, 10.5}, {NC(30, 30), NT(u"UNDO"), NT(u"REDO")},
                 {{10, 10}, {20, 10}, {30, 30}, {40, 10}}},
        NodeCase{"a new edit after undo drops the redo", OBJKIND_PATH2, kOpen, {29, 10.5},
                 {NC(30, 30), NT(u"UNDO"), NK(KEY_RIGHT), NC(40, 40), NT(u"REDO")},
                 {{10, 10}, {20, 10}, {30, 10}, {40, 40}}},
        NodeCase{"undo with nothing to undo changes nothing", OBJKIND_PATH2, kOpen, {29, 10.5},
                 {NT(u"UNDO"), NT(u"REDO"), NC(35, 35)}, {{10, 10}, {20, 10}, {35, 35}, {40, 10}}},
        NodeCase{"moving a polygon's first node moves its closing node", OBJKIND_POLY2, kSquare, {11, 10.5},
                 {NC(5, 5)}, {{5, 5}, {30, 10}, {30, 30}, {10, 30}, {5, 5}}},
        NodeCase{"left at a polygon's first node goes to its last real node", OBJKIND_POLY2, kSquare, {11, 10.5},
                 {NK(KEY_LEFT), NC(5, 35)}, {{10, 10}, {30, 10}, {30, 30}, {5, 35}, {10, 10}}},
        NodeCase{"right at a polygon's last real node goes to its first", OBJKIND_POLY2, kSquare, {10.5, 29},
                 {NK(KEY_RIGHT), NC(5, 5)}, {{5, 5}, {30, 10}, {30, 30}, {10, 30}, {5, 5}}},
        NodeCase{"delete on a polygon's first node keeps the closing node", OBJKIND_POLY2, kSquare, {11, 10.5},
                 {NK(KEY_DEL)}, {{30, 10}, {30, 30}, {10, 30}, {30, 10}}},
        NodeCase{"undo of that delete closes the polygon again", OBJKIND_POLY2, kSquare, {11, 10.5},
                 {NK(KEY_DEL), NT(u"UNDO")}, kSquare},
        NodeCase{"a polygon keeps two nodes and its closing node", OBJKIND_POLY2, {{10, 10}, {30, 10}, {30, 30}, {10, 10}},
                 {11, 10.5}, {NK(KEY_DEL), NK(KEY_DEL), NK(KEY_DEL)}, {{30, 10}, {30, 30}, {30, 10}}},
        NodeCase{"an open path keeps two nodes", OBJKIND_PATH2, {{10, 10}, {20, 10}, {30, 10}}, {11, 10.5},
                 {NK(KEY_DEL), NK(KEY_DEL)}, {{20, 10}, {30, 10}}},
        NodeCase{"home adds before the first node", OBJKIND_PATH2, kOpen, {29, 10.5}, {NK(KEY_HOME), NC(5, 5)},
                 {{5, 5}, {10, 10}, {20, 10}, {30, 10}, {40, 10}}},
        NodeCase{"end adds after the last node and goes on adding", OBJKIND_PATH2, kOpen, {29, 10.5},
                 {NK(KEY_END), NC(45, 20), NC(50, 30)},
                 {{10, 10}, {20, 10}, {30, 10}, {40, 10}, {45, 20}, {50, 30}}},
        NodeCase{"end on a polygon adds before the closing node", OBJKIND_POLY2, kSquare, {11, 10.5},
                 {NK(KEY_END), NC(5, 20)}, {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {5, 20}, {10, 10}}},
        NodeCase{"insert adds after the current node", OBJKIND_PATH2, kOpen, {19, 10.5}, {NK(KEY_INSERT), NC(25, 20)},
                 {{10, 10}, {20, 10}, {25, 20}, {30, 10}, {40, 10}}},
        NodeCase{"in insert mode left first turns to before the node", OBJKIND_PATH2, kOpen, {19, 10.5},
                 {NK(KEY_INSERT), NK(KEY_LEFT), NC(15, 20)}, {{10, 10}, {15, 20}, {20, 10}, {30, 10}, {40, 10}}},
        NodeCase{"a second left goes to the previous node", OBJKIND_PATH2, kOpen, {19, 10.5},
                 {NK(KEY_INSERT), NK(KEY_LEFT), NK(KEY_LEFT), NC(5, 20)},
                 {{5, 20}, {10, 10}, {20, 10}, {30, 10}, {40, 10}}},
        NodeCase{"undo of an insert takes the node out", OBJKIND_PATH2, kOpen, {19, 10.5},
                 {NK(KEY_INSERT), NC(25, 20), NT(u"UNDO")}, kOpen},
        NodeCase{"delete in insert mode goes back to moving", OBJKIND_PATH2, kOpen, {19, 10.5},
                 {NK(KEY_INSERT), NK(KEY_DEL), NC(20, 40)}, {{10, 10}, {20, 40}, {30, 10}, {40, 10}}}),
    [](const ::testing::TestParamInfo<NodeCase>& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(PathEdit, EscAfterEditsLeavesThePathAsItWas)
{
    EditPath* path = AddPath(OBJKIND_PATH2, kOpen);
    const uint32_t before = OpNow();
    StartEdit(path, 29, 10.5);
    EXPECT_EQ(LastPrompt(), u"Move path node (use LEFT / RIGHT / DEL / INS):");
    ClickAt(30, 30);
    // The click moves the current node in the working copy only.
    EXPECT_TRUE(SameNodeList(Live(), {{10, 10}, {20, 10}, {30, 30}, {40, 10}})) << NodeListText(Live());
    EXPECT_TRUE(Paths().empty()) << "the path shows through the working copy while it is edited";
    Key(KEY_DEL);
    Esc();
    EXPECT_TRUE(AtRest());
    ASSERT_EQ(Paths().size(), 1u);
    EXPECT_TRUE(SameNodeList(Paths()[0], kOpen)) << NodeListText(Paths()[0]);
    // Esc restores the original and adds no operation.
    EXPECT_EQ(OpNow(), before);
}

TEST_F(PathEdit, TheNodeFollowsTheCursorUntilAKeyTakesItBack)
{
    EditPath* path = AddPath(OBJKIND_PATH2, kOpen);
    StartEdit(path, 29, 10.5);
    // The current node follows the cursor in the working copy.
    CursorAt(33, 44);
    EXPECT_TRUE(SameNodeList(Live(), {{10, 10}, {20, 10}, {33, 44}, {40, 10}})) << NodeListText(Live());
    EXPECT_FALSE(Key(u'a')) << "other keys are left to the window manager";
    // LEFT moves to the previous node and puts the followed node back, so Enter commits kOpen
    // unchanged.
    EXPECT_TRUE(Key(KEY_LEFT));
    EXPECT_TRUE(SameNodeList(Live(), kOpen)) << NodeListText(Live());
    Enter();
    ASSERT_EQ(Paths().size(), 1u);
    EXPECT_TRUE(SameNodeList(Paths()[0], kOpen)) << NodeListText(Paths()[0]);
}

TEST_F(PathEdit, DynEditOnAPathStartsItsNodeEditing)
{
    AddPath(OBJKIND_PATH2, kOpen);
    // The notice goes through the queue the program's loop delivers.
    pgp[hMsgQueue] = MakeMsgQueue2(MQTYPE_OWNER);
    Type(u"DYNEDIT");
    ClickAt(29, 10.5);
    GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    EXPECT_EQ(LastPrompt(), u"Move path node (use LEFT / RIGHT / DEL / INS):");
    ClickAt(30, 30);
    Enter();
    EXPECT_TRUE(AtRest());
    ASSERT_EQ(Paths().size(), 1u);
    EXPECT_TRUE(SameNodeList(Paths()[0], {{10, 10}, {20, 10}, {30, 30}, {40, 10}})) << NodeListText(Paths()[0]);
    pgp[hMsgQueue]->Release();
    pgp[hMsgQueue] = nullptr;
}

TEST_F(PathEdit, APolygonIsEditedInADrawingThatTakesOnlyPolygons)
{
    doc->takes = {OBJKIND_POLY2};
    EditPath* square = AddPath(OBJKIND_POLY2, kSquare);
    // (29, 29.5) picks (30, 30), the square's third node.
    StartEdit(square, 29, 29.5);
    ClickAt(35, 35);
    Enter();
    ASSERT_EQ(Paths().size(), 1u);
    EXPECT_TRUE(SameNodeList(Paths()[0], {{10, 10}, {30, 10}, {35, 35}, {10, 30}, {10, 10}})) << NodeListText(Paths()[0]);
}

// A line has no node list, so the command ends at once, with no operation and the line untouched.
TEST_F(PathEdit, AnEntityWithoutNodesIsNotEdited)
{
    EditLine* line = AddLine({0, 10}, {20, 10}, 1);
    const uint32_t before = OpNow();
    auto* cmd = static_cast<IMObject*>(CmdMgrRunCmd(u"$DEPATH2"));
    GPOINT3D at{5, 10, 0};
    MSGS_CmdDynEditSetEnt set{line, &at};
    cmd->Msg(MSG_CmdDynEditSetEnt, &set);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(OpNow(), before);
    EXPECT_TRUE(SameSegs(Lines(), {{{0, 10}, {20, 10}}}));
}

TEST_F(PathEdit, UndoOrEscBeforeAnEntityArrivesLeavesTheHistoryAlone)
{
    DrawPath();
    auto* cmd = static_cast<IMObject*>(CmdMgrRunCmd(u"$DEPATH2"));
    ASSERT_GT(reinterpret_cast<uintptr_t>(cmd), CMDSTART_MACRO);
    // With no entity yet, UNDO leaves the command running; after the abort the next UNDO still
    // removes the drawn path, so no step was marked.
    Type(u"UNDO");
    EXPECT_EQ(pgp[hCurCmd], cmd) << "nothing to undo yet, and no point is asked for";
    cmd->Msg(MSG_CmdAbort, nullptr);
    EXPECT_TRUE(AtRest());
    ASSERT_EQ(Paths().size(), 1u) << "nothing was rolled back";
    Type(u"UNDO");
    EXPECT_TRUE(Paths().empty());
}

}  // namespace
