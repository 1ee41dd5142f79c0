// The document-object commands (indexes, pages, books, calendars, tool
// palettes, data grids and factories) working in the drawing plug-in's real
// document through the command manager, as a user gives the steps: corners
// clicked, the mouse moved, Esc, an empty Enter and UNDO. Each case reads
// back the object that stands at the end by its kind and fields, the alert
// shown and the undo steps the run left.
#include <gtest/gtest.h>

#include <KvTestText.h>

#include <string>
#include <vector>

#include "RealDocFixture.h"
#include "base/KvwCmdsText.h"

// Named: the tests of this folder share one test program.
namespace docobjs_realdoc {

constexpr uint32_t kIndex = 0x6004B;
constexpr uint32_t kPage = 0x60048;
constexpr uint32_t kBook = 0x60049;
constexpr uint32_t kFactory = 0x600E1;
constexpr uint32_t kCalendar = 0x600E2;
constexpr uint32_t kToolPalette = 0x600E0;
constexpr uint32_t kLine = 0x60002;
constexpr uint32_t kGroup = 0x6000A;

enum class Do { Type, Click, Move, Enter, Esc, Prompt };

struct Act {
    Do what;
    GPOINT3D at{};
    const char16_t* text = nullptr;
    uint32_t n = 0;
};

Act Typed(const char16_t* t) { return {Do::Type, {}, t}; }
Act Clicked(double x, double y, double z = 0) { return {Do::Click, {x, y, z}}; }
Act Moved(double x, double y, double z = 0) { return {Do::Move, {x, y, z}}; }
Act Entered() { return {Do::Enter}; }
Act Escaped() { return {Do::Esc}; }
// The prompt shown last is the plug-in's text n.
Act Prompted(uint32_t n) { return {Do::Prompt, {}, nullptr, n}; }

// One field of an object, read through the metadata manager.
struct Field {
    const char16_t* key;
    uint32_t type;
    std::vector<double> v;
};

std::vector<double> ReadField(IMObject* o, const Field& f)
{
    auto* md = GPObj<IMetadata>(hMetadata);
    switch (f.type) {
    case MDT_PT2:
    case MDT_SIZE2: {
        double d[2] = {};
        if (!md->MDMObjGetData(o, f.key, d, f.type))
            return {};
        return {d[0], d[1]};
    }
    case MDT_PT3:
    case MDT_SIZE3: {
        double d[3] = {};
        if (!md->MDMObjGetData(o, f.key, d, f.type))
            return {};
        return {d[0], d[1], d[2]};
    }
    case MDT_BOOL: {
        uint8_t b = 0;
        if (!md->MDMObjGetData(o, f.key, &b, f.type))
            return {};
        return {double(b)};
    }
    case MDT_ID: {
        uint32_t id = 0;
        if (!md->MDMObjGetData(o, f.key, &id, f.type))
            return {};
        return {double(id)};
    }
    }
    return {};
}

// The pick request as the program's own ends on Esc: it tells the command
// the pick was aborted, where an empty Enter tells it the pick was left.
class PickOneDouble : public PickRequestDouble {
public:
    PickOneDouble() : PickRequestDouble(MSG_CmdEnt) {}
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID == MSG_CmdAbort || MSGID == MSG_CmdBreak) {
            nResultMsg = MSGID;
            pResult = nullptr;
            Release();
            return nullptr;
        }
        return PickRequestDouble::Msg(MSGID, MPPTR);
    }
};

IMObject* StartPickOne()
{
    return new PickOneDouble();
}

class DocObjectsDoc : public RealDocFixture {
protected:
    void SetUp() override
    {
        RealDocFixture::SetUp();
        pgp[hCurDoc] = real;
        pgp[hPaletteMgr] = paletteMgr.Get();
        mgr->CmdMgrRegister(u"$REQPICK1", &StartPickOne);
        // The header keeps the document's tracking mode.
        auto answer = header->hook;
        header->hook = [this, answer](uint32_t id, void* parm, void** r) {
            if (id == MSG_DocGetTrackMode) {
                *r = MsgParm(trackMode);
                return true;
            }
            if (id == MSG_DocSetTrackMode) {
                trackMode = MsgU32(parm);
                *r = nullptr;
                return true;
            }
            return answer(id, parm, r);
        };
    }
    void TearDown() override
    {
        if (mgr)
            mgr->CmdMgrAbortAll();
        pgp[hPaletteMgr] = &palette;
        RealDocFixture::TearDown();
    }

    void Run(const Act& a)
    {
        switch (a.what) {
        case Do::Type: Type(a.text); break;
        case Do::Click: Click(a.at.x, a.at.y, a.at.z); break;
        case Do::Move: Move(a.at.x, a.at.y, a.at.z); break;
        case Do::Enter: Enter(); break;
        case Do::Esc: Esc(); break;
        case Do::Prompt:
            ASSERT_FALSE(prompt.prompts.empty());
            EXPECT_EQ(prompt.prompts.back(), std::u16string(KvwCmdsText(a.n)));
            break;
        }
    }
    // The objects that stand at the top of the drawing: neither erased
    // (undone) nor temporary.
    std::vector<IMObject*> Standing()
    {
        std::vector<IMObject*> out;
        IMObject* list = real->DocGetEntList();
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr))) {
            if (MsgBool(o->Msg(MSG_DbIsErased, nullptr)) || MsgBool(o->Msg(MSG_DbIsTemp, nullptr)))
                continue;
            out.push_back(o);
        }
        return out;
    }
    static uint32_t Kind(IMObject* o) { return MsgU32(o->Msg(MSG_DbOType, nullptr)); }
    static uint32_t Id(IMObject* o) { return MsgU32(o->Msg(MSG_DbId, nullptr)); }
    // A pick answered with the object.
    void Pick(IMObject* o)
    {
        auto* r = dynamic_cast<PickRequestDouble*>(pgp[hCurCmd]);
        ASSERT_NE(r, nullptr) << "no pick request is waiting";
        r->Give(o);
    }
    // A line from a to b, drawn with LINE as the command before.
    IMObject* DrawLine(double ax, double ay, double bx, double by)
    {
        Type(u"LINE");
        Click(ax, ay);
        Click(bx, by);
        Esc();
        std::vector<IMObject*> all = Standing();
        return all.empty() ? nullptr : all.back();
    }
    // An empty group: an object without an origin point, in its own step.
    IMObject* MakeGroup()
    {
        ml->DbMLMarkUndo();
        MSGS_DocMakeEnt make{kGroup, nullptr};
        auto* g = static_cast<IMObject*>(real->Msg(MSG_DocMakeEnt, &make));
        if (g)
            real->Msg(MSG_DocAssignId, g);
        return g;
    }

    ObjRef<IPaletteMgr> paletteMgr{MakePaletteMgr()};
    uint32_t trackMode = 1;
};

// --- the box family --------------------------------------------------------

struct BoxCase {
    const char* what;
    std::vector<Act> acts;
    uint32_t kind;                // the object standing at the end; 0: none
    std::vector<Field> fields;
    bool refused;                 // the refusal alert was shown
    int undoSteps;
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.what;
}

class DocBoxCommands : public DocObjectsDoc, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(DocBoxCommands, LeaveTheObjectDragged)
{
    const BoxCase& c = GetParam();
    ClearAlert();
    const uint32_t opBefore = OpNow();
    for (size_t i = 0; i < c.acts.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Run(c.acts[i]);
    }
    EXPECT_FALSE(LineCommandRuns());
    EXPECT_EQ(pgp[hCmdEnt], nullptr) << "an object under construction outlived its command";
    EXPECT_EQ(AlertText() == u"Unable to create entity in this type of document", c.refused) << AlertText().size();
    EXPECT_EQ(int(OpNow() - opBefore), c.undoSteps);
    const std::vector<IMObject*> got = Standing();
    if (c.kind == 0) {
        EXPECT_TRUE(got.empty());
        return;
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Kind(got[0]), c.kind) << std::hex;
    for (const Field& f : c.fields) {
        const std::vector<double> v = ReadField(got[0], f);
        ASSERT_EQ(v.size(), f.v.size()) << KvNarrow(f.key);
        for (size_t j = 0; j < v.size(); ++j)
            EXPECT_NEAR(v[j], f.v[j], 1e-9) << KvNarrow(f.key) << "[" << j << "]";
    }
}

Field Origin(double x, double y) { return {u"origin", MDT_PT2, {x, y}}; }
Field Size(double w, double h) { return {u"size", MDT_SIZE2, {w, h}}; }
Field ShowMargin(bool on) { return {u"show_margin", MDT_BOOL, {on ? 1.0 : 0.0}}; }

const BoxCase kBoxCases[] = {
    {"INDEX from the top left to the bottom right",
     {Typed(u"INDEX"), Prompted(17), Clicked(1, 5), Prompted(18), Moved(6, 0), Clicked(4, 2)},
     kIndex, {Origin(1, 5), Size(3, 3)}, false, 1},
    {"INDEX from the bottom right to the top left: the same index",
     {Typed(u"INDEX"), Clicked(4, 2), Moved(0, 9), Clicked(1, 5)},
     kIndex, {Origin(1, 5), Size(3, 3)}, false, 1},
    {"INDEX from the bottom left to the top right: the same index",
     {Typed(u"INDEX"), Clicked(1, 2), Clicked(4, 5)},
     kIndex, {Origin(1, 5), Size(3, 3)}, false, 1},
    {"INDEX: Esc after the first corner leaves nothing",
     {Typed(u"INDEX"), Clicked(1, 2), Moved(4, 5), Escaped()},
     0, {}, false, 1},
    {"INDEX: an empty Enter after the first corner leaves nothing",
     {Typed(u"INDEX"), Clicked(1, 2), Entered()},
     0, {}, false, 1},
    {"PAGE from the top left: its margin shown",
     {Typed(u"PAGE"), Prompted(17), Clicked(1, 5), Prompted(18), Moved(2, 2), Clicked(4, 2)},
     kPage, {Origin(1, 5), Size(3, 3), ShowMargin(true)}, false, 1},
    {"PAGE with the second corner to the upper left: the page orders its corners",
     {Typed(u"PAGE"), Clicked(4, 2), Clicked(1, 5)},
     kPage, {Origin(1, 5), Size(3, 3)}, false, 1},
    {"BOOK: the frame, then the page area inside it; the margin hidden at the end",
     {Typed(u"BOOK"), Prompted(17), Clicked(0, 10), Prompted(18), Clicked(8, 0), Prompted(63), Moved(2, 2),
      Clicked(1, 8), Prompted(64), Moved(3, 3), Clicked(7, 1)},
     kBook,
     {Origin(0, 10), Size(8, 10), ShowMargin(false), {u"page_origin", MDT_PT2, {1, 8}},
      {u"page_size", MDT_SIZE2, {6, 7}}},
     false, 1},
    {"BOOK: Esc at the page area leaves nothing",
     {Typed(u"BOOK"), Clicked(0, 10), Clicked(8, 0), Clicked(1, 8), Escaped()},
     0, {}, false, 1},
    {"DGRID: a drawing takes no data grids, the refusal at the first corner",
     {Typed(u"DGRID"), Prompted(17), Clicked(1, 2)},
     0, {}, true, 0},
    {"CALENDAR from the top left to the bottom right",
     {Typed(u"CALENDAR"), Prompted(17), Clicked(1, 5), Prompted(18), Moved(6, 0), Clicked(4, 2)},
     kCalendar, {Origin(1, 5), Size(3, 3)}, false, 1},
    {"CALENDAR from the bottom right to the top left: the same calendar",
     {Typed(u"CALENDAR"), Clicked(4, 2), Moved(0, 9), Clicked(1, 5)},
     kCalendar, {Origin(1, 5), Size(3, 3)}, false, 1},
    {"CALENDAR: Esc after the first corner leaves nothing",
     {Typed(u"CALENDAR"), Clicked(4, 2), Moved(0, 9), Escaped()},
     0, {}, false, 1},
    {"TOOLPALETTE in space: the first corner its origin",
     {Typed(u"TOOLPALETTE"), Prompted(17), Clicked(1, 5, 2), Prompted(18), Moved(3, 3, 2), Clicked(4, 2, 3)},
     kToolPalette, {{u"origin", MDT_PT3, {1, 5, 2}}, {u"size", MDT_SIZE3, {3, 3, 1}}}, false, 1},
    {"TOOLPALETTE: an empty Enter after the first corner leaves nothing",
     {Typed(u"TOOLPALETTE"), Clicked(1, 5), Entered()},
     0, {}, false, 1},
};
INSTANTIATE_TEST_SUITE_P(Boxes, DocBoxCommands, ::testing::ValuesIn(kBoxCases));

// The preview at the cursor is the object the last corner gives, whichever
// way the box is dragged.
TEST_F(DocObjectsDoc, IndexPreviewIsTheIndexMade)
{
    const struct {
        GPOINT2D a, b;
    } drags[] = {{{1, 5}, {4, 2}}, {{4, 2}, {1, 5}}, {{1, 2}, {4, 5}}, {{4, 5}, {1, 2}}, {{2, 2}, {2, 2}}};
    for (const auto& d : drags) {
        SCOPED_TRACE(std::to_string(d.a.x) + "," + std::to_string(d.a.y) + " to " + std::to_string(d.b.x) + "," +
                     std::to_string(d.b.y));
        Type(u"INDEX");
        Click(d.a.x, d.a.y);
        Move(d.b.x, d.b.y);
        auto* work = static_cast<IMObject*>(pgp[hCmdEnt]);
        ASSERT_NE(work, nullptr);
        const std::vector<double> origin = ReadField(work, Origin(0, 0));
        const std::vector<double> size = ReadField(work, Size(0, 0));
        Click(d.b.x, d.b.y);
        std::vector<IMObject*> got = Standing();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(ReadField(got.back(), Origin(0, 0)), origin);
        EXPECT_EQ(ReadField(got.back(), Size(0, 0)), size);
    }
}

// While PAGE or BOOK asks its corners the drawing tracks relative to the
// last point; its own mode comes back however the command ends.
struct TrackCase {
    const char* what;
    std::vector<Act> acts;   // the command started and its first corner given
    bool shutdown;           // then the command manager shuts down
    std::vector<Act> end;    // else these end the command
};

void PrintTo(const TrackCase& c, std::ostream* os)
{
    *os << c.what;
}

class DocTracking : public DocObjectsDoc, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(DocTracking, ModeIsRelativeWhileAskedAndComesBack)
{
    const TrackCase& c = GetParam();
    trackMode = 3;
    for (const Act& a : c.acts)
        Run(a);
    EXPECT_EQ(trackMode, 2u) << "relative tracking while the corners are asked";
    if (c.shutdown)
        mgr->CmdMgrAbortAll();
    for (const Act& a : c.end)
        Run(a);
    EXPECT_FALSE(LineCommandRuns());
    EXPECT_EQ(trackMode, 3u);
}

const TrackCase kTrackCases[] = {
    {"PAGE completed", {Typed(u"PAGE"), Clicked(0, 4)}, false, {Clicked(4, 0)}},
    {"PAGE, Esc", {Typed(u"PAGE"), Clicked(0, 4), Moved(2, 2)}, false, {Escaped()}},
    {"PAGE, an empty Enter", {Typed(u"PAGE"), Clicked(0, 4)}, false, {Entered()}},
    {"PAGE, the program going down", {Typed(u"PAGE"), Clicked(0, 4)}, true, {}},
    {"PAGE, another command typed", {Typed(u"PAGE"), Clicked(0, 4)}, false, {Typed(u"INDEX"), Escaped()}},
    {"BOOK completed", {Typed(u"BOOK"), Clicked(0, 4), Clicked(4, 0), Clicked(1, 3)}, false, {Clicked(3, 1)}},
    {"BOOK, Esc at the page area", {Typed(u"BOOK"), Clicked(0, 4), Clicked(4, 0)}, false, {Escaped()}},
    {"BOOK, the program going down", {Typed(u"BOOK"), Clicked(0, 4), Clicked(4, 0)}, true, {}},
};
INSTANTIATE_TEST_SUITE_P(PageBook, DocTracking, ::testing::ValuesIn(kTrackCases));

// --- MAKEFACTORY -------------------------------------------------------------

// Two picks: the factory's children are copies in the picked objects'
// places and with their ids, which the factory names; one UNDO takes the
// factory back and the picked objects stand again.
TEST_F(DocObjectsDoc, MakeFactoryTakesCopiesOfTheTwoPicks)
{
    IMObject* proto = DrawLine(0, 0, 1, 1);
    IMObject* shown = DrawLine(2, 0, 3, 1);
    ASSERT_TRUE(proto && shown && proto != shown);
    const uint32_t protoId = Id(proto), shownId = Id(shown);
    const uint32_t opBefore = OpNow();
    Type(u"MAKEFACTORY");
    Run(Prompted(54));
    Pick(proto);
    Run(Prompted(55));
    Pick(shown);
    EXPECT_FALSE(LineCommandRuns());
    EXPECT_EQ(pgp[hCmdEnt], nullptr);
    EXPECT_EQ(int(OpNow() - opBefore), 1);
    std::vector<IMObject*> got = Standing();
    ASSERT_EQ(got.size(), 1u) << "the picked objects went into the factory";
    IMObject* factory = got[0];
    ASSERT_EQ(Kind(factory), kFactory) << std::hex;
    EXPECT_EQ(ReadField(factory, {u"protoid", MDT_ID, {}}), std::vector<double>{double(protoId)});
    EXPECT_EQ(ReadField(factory, {u"displayid", MDT_ID, {}}), std::vector<double>{double(shownId)});
    for (uint32_t id : {protoId, shownId}) {
        auto* child = static_cast<IMObject*>(real->Msg(MSG_IndexGet, MsgParm(id)));
        ASSERT_NE(child, nullptr);
        EXPECT_NE(child, proto);
        EXPECT_NE(child, shown);
        EXPECT_EQ(Kind(child), kLine);
        EXPECT_EQ(child->Msg(MSG_DbParent, nullptr), factory);
    }
    Type(u"UNDO");
    got = Standing();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], proto);
    EXPECT_EQ(got[1], shown);
}

// A failure takes back the factory command's copies and nothing else: the
// line the command before drew stands, and so do the picked objects.
struct FactoryFailCase {
    const char* what;
    bool secondPicked;   // the second pick is the group (no origin point)
    Do end;              // else this ends the command after the first pick
    bool copiesStay;     // an empty Enter keeps the copy made
};

void PrintTo(const FactoryFailCase& c, std::ostream* os)
{
    *os << c.what;
}

class FactoryFailure : public DocObjectsDoc, public ::testing::WithParamInterface<FactoryFailCase> {};

TEST_P(FactoryFailure, TakesBackOnlyItsOwnCopies)
{
    const FactoryFailCase& c = GetParam();
    IMObject* earlier = DrawLine(5, 5, 6, 6);
    IMObject* group = MakeGroup();
    IMObject* line = DrawLine(0, 0, 1, 1);
    ASSERT_TRUE(earlier && group && line);
    const uint32_t lineId = Id(line);
    const uint32_t opBefore = OpNow();
    Type(u"MAKEFACTORY");
    Pick(line);
    if (c.secondPicked)
        Pick(group);
    else
        Run({c.end});
    EXPECT_FALSE(LineCommandRuns());
    EXPECT_EQ(pgp[hCmdEnt], nullptr);
    const std::vector<IMObject*> got = Standing();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], earlier) << "the command before kept its line";
    EXPECT_EQ(got[1], group);
    if (c.copiesStay) {
        EXPECT_NE(got[2], line);
        EXPECT_EQ(Id(got[2]), lineId) << "the copy took the line's place and id";
        EXPECT_EQ(int(OpNow() - opBefore), 1);
    } else {
        EXPECT_EQ(got[2], line) << "the picked line stands again";
        EXPECT_EQ(real->Msg(MSG_IndexGet, MsgParm(lineId)), line);
        EXPECT_EQ(OpNow(), opBefore);
    }
    for (IMObject* o : got)
        EXPECT_NE(Kind(o), kFactory);
}

const FactoryFailCase kFactoryFailCases[] = {
    {"the second pick has no origin point", true, Do::Esc, false},
    {"Esc after the first pick", false, Do::Esc, false},
    {"an empty Enter after the first pick keeps the copy", false, Do::Enter, true},
};
INSTANTIATE_TEST_SUITE_P(MakeFactory, FactoryFailure, ::testing::ValuesIn(kFactoryFailCases));

}  // namespace docobjs_realdoc
