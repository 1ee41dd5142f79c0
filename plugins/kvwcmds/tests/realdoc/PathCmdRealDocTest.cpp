// The node-by-node commands (arrows, splines, spline polygons, paths and
// polygons in space) and the double line, drawing into the drawing
// plug-in's real document through the command manager as a user gives the
// steps: points clicked, the mouse moved, UNDO and REDO typed while the
// command runs, an empty Enter, Esc, another command typed. Each case reads
// back the objects that stand at the end (kind, nodes, curve end, arrow
// flags; for the double line its lines) and the undo steps the run marked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RealDocFixture.h"
#include "dbln/CCmdDbln.h"

// Named: the tests of this folder share one translation unit.
namespace path_realdoc {

// Type, Number, Click, Move, Enter and Esc are input for the command; Work and Runs only check
// state in the middle of the run.
enum class Do { Type, Number, Click, Move, Enter, Esc, Work, Runs };

struct Act {
    Do what;
    GPOINT3D at{};
    const char16_t* text = nullptr;
    std::vector<GPOINT3D> nodes{};   // Work: the nodes of the object under construction
    bool runs = false;               // Runs: whether the command still waits for a point
};

// The point field stays unset; only the text is read.
Act Typed(const char16_t* t) { return {Do::Type, {}, t}; }
// A number typed at the prompt (the width, at the distance request's point prompt).
Act Width(double w) { return {Do::Number, {w, 0, 0}}; }
// z defaults to 0 for the 2-D commands; the spatial commands give it explicitly.
Act Clicked(double x, double y, double z = 0) { return {Do::Click, {x, y, z}}; }
// A mouse move without a click: it shifts the moving node but fixes nothing.
Act Moved(double x, double y) { return {Do::Move, {x, y, 0}}; }
Act Entered() { return {Do::Enter}; }
Act Escaped() { return {Do::Esc}; }
// Checks the temporary object's nodes at this moment, including the node that follows the cursor.
Act Working(std::vector<GPOINT3D> nodes) { return {Do::Work, {}, nullptr, std::move(nodes)}; }
// Checks whether the command still runs, e.g. that an UNDO while drawing left it waiting for a
// point.
Act StillRuns(bool runs) { return {Do::Runs, {}, nullptr, {}, runs}; }

// An expected field equal to kUnset is skipped; a field read back keeps kUnset when the object has
// no such metadata.
constexpr double kUnset = -1.0;   // a field the case does not look at

// An object as read back: its kind, its nodes, and the optional curve end and arrow flags, where
// -1 means not read or not checked.
struct Shape {
    uint32_t kind;
    std::vector<GPOINT3D> nodes;
    double endParm = kUnset;
    int startArrow = -1;
    int splineArrow = -1;
};

// One scripted run together with the objects and the undo count it must leave behind.
struct PathCase {
    const char* what;
    std::vector<Act> acts;
    std::vector<Shape> shapes;   // what stands at the end, in order
    int undoSteps;               // steps the master list moved on, less those undone
};

// Compared with what MSG_DbOType reports for each object; the four arrow commands all make kArrow
// and differ only in their two flags.
constexpr uint32_t kArrow = 0x60050, kSpline2 = 0x6001A, kSPoly2 = 0x6001B, kPoly3 = 0x60010, kSpline3 = 0x60029,
                   kSPoly3 = 0x6002A, kPath3 = 0x6000F;

class PathCmdRealDoc : public RealDocFixture {
protected:
    void SetUp() override
    {
        RealDocFixture::SetUp();
        pgp[hCurDoc] = real;
        // The palette manager this fixture owns replaces the fixture's palette for the length of
        // the test.
        pgp[hPaletteMgr] = paletteMgr.Get();
    }
    void TearDown() override
    {
        // Any command still running is ended first, while the document and palette it uses are
        // still installed.
        if (mgr)
            mgr->CmdMgrAbortAll();
        // The fixture's own palette is put back, so the global table no longer points at the
        // manager this fixture owns once the fixture goes.
        pgp[hPaletteMgr] = &palette;
        RealDocFixture::TearDown();
    }

    // Carries out one act, either as input through the fixture's helpers or as a check of the
    // state in the middle of the run.
    void Run(const Act& a)
    {
        switch (a.what) {
        case Do::Type: Type(a.text); break;
        case Do::Number: TypeNumber(a.at.x); break;
        case Do::Click: Click(a.at.x, a.at.y, a.at.z); break;
        case Do::Move: Move(a.at.x, a.at.y); break;
        case Do::Enter: Enter(); break;
        case Do::Esc: Esc(); break;
        case Do::Work: {
            IMObject* work = pgp[hCmdEnt];
            // ASSERT returns only from Run, so the replay goes on after a failure here; the
            // failure is still reported.
            ASSERT_NE(work, nullptr) << "no object under construction";
            EXPECT_TRUE(MsgBool(work->Msg(MSG_DbIsTemp, nullptr)));
            ExpectNodes(Read(work).nodes, a.nodes);
            break;
        }
        case Do::Runs: EXPECT_EQ(LineCommandRuns(), a.runs); break;
        }
    }

    // Reads the nodes from nodelist2 when it holds 2-D points, giving each z = 0, and otherwise
    // from nodelist3; an object with neither has no nodes.
    static Shape Read(IMObject* o)
    {
        Shape s{MsgU32(o->Msg(MSG_DbOType, nullptr)), {}};
        auto* mdm = GPObj<IMetadata>(hMetadata);
        IArray* list = nullptr;
        // The element-size check makes sure the array really holds GPOINT2D before its elements
        // are read as such.
        if (mdm->MDMObjGetData(o, u"nodelist2", &list, MDT_PTS2) && list && list->ArrayElemSize() == sizeof(GPOINT2D)) {
            for (uint32_t i = 0; i < list->ArrayCount(); ++i) {
                const auto* p = static_cast<const GPOINT2D*>(list->ArrayAt(i));
                s.nodes.push_back({p->x, p->y, 0});
            }
        } else if (mdm->MDMObjGetData(o, u"nodelist3", &list, MDT_PTS3) && list) {
            for (uint32_t i = 0; i < list->ArrayCount(); ++i)
                s.nodes.push_back(*static_cast<const GPOINT3D*>(list->ArrayAt(i)));
        }
        // Each optional item is stored only when the metadata read succeeds, so an object without
        // it keeps the sentinel.
        double end = kUnset;
        if (mdm->MDMObjGetData(o, u"endparm", &end, MDT_DOUBLE))
            s.endParm = end;
        // One byte is reused for both flags; it is stored only on a successful read, so a value
        // left over from the first read is never copied into the second.
        uint8_t flag = 0;
        if (mdm->MDMObjGetData(o, u"hasStartArrow", &flag, MDT_BOOL))
            s.startArrow = flag;
        if (mdm->MDMObjGetData(o, u"DrawAsSpline", &flag, MDT_BOOL))
            s.splineArrow = flag;
        return s;
    }

    // Compares the two node lists exactly; a size mismatch ends only this helper, so the caller's
    // other checks still run.
    static void ExpectNodes(const std::vector<GPOINT3D>& got, const std::vector<GPOINT3D>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].x, want[i].x) << "node " << i;
            EXPECT_DOUBLE_EQ(got[i].y, want[i].y) << "node " << i;
            EXPECT_DOUBLE_EQ(got[i].z, want[i].z) << "node " << i;
        }
    }

    // The objects that stand: neither erased (undone) nor temporary.
    std::vector<Shape> Shapes()
    {
        std::vector<Shape> out;
        IMObject* list = real->DocGetEntList();
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr))) {
            // Objects erased by an UNDO and the temporary object under construction are skipped,
            // so only what the user would keep counts.
            if (MsgBool(o->Msg(MSG_DbIsErased, nullptr)) || MsgBool(o->Msg(MSG_DbIsTemp, nullptr)))
                continue;
            out.push_back(Read(o));
        }
        return out;
    }

    // Made when the fixture is constructed, before SetUp installs it.
    ObjRef<IPaletteMgr> paletteMgr{MakePaletteMgr()};
};

class PathCommand : public PathCmdRealDoc, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathCommand, MakesTheObjectGivenNodeByNode)
{
    const PathCase& c = GetParam();
    // Taken before the first act, so the undo steps the command marks are measured from here.
    const uint32_t opBefore = OpNow();
    for (size_t i = 0; i < c.acts.size(); ++i) {
        // Labels any failure with the index of the step that raised it.
        SCOPED_TRACE("step " + std::to_string(i));
        Run(c.acts[i]);
    }
    EXPECT_FALSE(LineCommandRuns());
    EXPECT_EQ(pgp[hCmdEnt], nullptr) << "an object under construction outlived its command";
    const std::vector<Shape> got = Shapes();
    ASSERT_EQ(got.size(), c.shapes.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("object " + std::to_string(i));
        const Shape& want = c.shapes[i];
        EXPECT_EQ(got[i].kind, want.kind);
        ExpectNodes(got[i].nodes, want.nodes);
        // Only the fields a case sets are checked; kUnset and -1 mean that field is left
        // unchecked.
        if (want.endParm != kUnset) {
            EXPECT_DOUBLE_EQ(got[i].endParm, want.endParm);
        }
        if (want.startArrow >= 0) {
            EXPECT_EQ(got[i].startArrow, want.startArrow);
        }
        if (want.splineArrow >= 0) {
            EXPECT_EQ(got[i].splineArrow, want.splineArrow);
        }
    }
    // Checked last, so a wrong set of objects is reported before the undo count.
    EXPECT_EQ(int(OpNow() - opBefore), c.undoSteps);
}

// The corners of a 10 by 10 square, taken anticlockwise from the origin.
const GPOINT3D A{0, 0, 0}, B{10, 0, 0}, C{10, 10, 0}, D{0, 10, 0};

// Open splines end at parameter nodes-1 (two nodes give 1, three give 2); closed ones end at their
// node count (three give 3, four give 4). POLY3 stores a copy of its first node at the end.
const PathCase kPathCases[] = {
    {"SPLINE2 with one point and an empty Enter makes nothing",
     {Typed(u"SPLINE2"), Clicked(0, 0), Entered()}, {}, 1},
    {"SPLINE2 with two points makes a spline of two nodes ending at parameter 1",
     {Typed(u"SPLINE2"), Clicked(0, 0), Clicked(10, 0), Entered()}, {{kSpline2, {A, B}, 1.0}}, 1},
    {"SPOLY2 with two points makes nothing: a closed object needs three",
     {Typed(u"SPOLY2"), Clicked(0, 0), Clicked(10, 0), Entered()}, {}, 1},
    {"SPOLY2 with three points makes a spline polygon of three nodes ending at parameter 3",
     {Typed(u"SPOLY2"), Clicked(0, 0), Clicked(10, 0), Clicked(10, 10), Entered()}, {{kSPoly2, {A, B, C}, 3.0}}, 1},
    {"POLY3 keeps a copy of its first node at its end",
     {Typed(u"POLY3"), Clicked(0, 0, 1), Clicked(10, 0, 2), Clicked(10, 10, 3), Entered()},
     {{kPoly3, {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 0, 1}}}}, 1},
    {"PATH3 with three points in space",
     {Typed(u"PATH3"), Clicked(0, 0, 5), Clicked(10, 0, 5), Clicked(10, 10, 0), Entered()},
     {{kPath3, {{0, 0, 5}, {10, 0, 5}, {10, 10, 0}}}}, 1},
    {"SPOLY3 closes one node further, back to the first",
     {Typed(u"SPOLY3"), Clicked(0, 0, 1), Clicked(10, 0, 1), Clicked(10, 10, 1), Clicked(0, 10, 1), Entered()},
     {{kSPoly3, {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}}, 4.0}}, 1},
    {"PSPLINE3 with two points in space",
     {Typed(u"PSPLINE3"), Clicked(0, 0, 1), Clicked(10, 0, 2), Entered()}, {{kSpline3, {{0, 0, 1}, {10, 0, 2}}, 1.0}}, 1},
    {"ARROW has no head at its start and is drawn straight",
     {Typed(u"ARROW"), Clicked(0, 0), Clicked(10, 0), Entered()}, {{kArrow, {A, B}, kUnset, 0, 0}}, 1},
    {"DARROW has a head at its start and is drawn straight",
     {Typed(u"DARROW"), Clicked(0, 0), Clicked(10, 0), Entered()}, {{kArrow, {A, B}, kUnset, 1, 0}}, 1},
    {"SARROW has no head at its start and is drawn as a spline",
     {Typed(u"SARROW"), Clicked(0, 0), Clicked(10, 0), Clicked(10, 10), Entered()},
     {{kArrow, {A, B, C}, kUnset, 0, 1}}, 1},
    {"PSPLINE with three points makes a spline ending at parameter 2",
     {Typed(u"PSPLINE"), Clicked(0, 0), Clicked(10, 0), Clicked(10, 10), Entered()}, {{kSpline2, {A, B, C}, 2.0}}, 1},
    {"SPLINE3 with three points in space",
     {Typed(u"SPLINE3"), Clicked(0, 0, 1), Clicked(10, 0, 2), Clicked(10, 10, 3), Entered()},
     {{kSpline3, {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}}, 2.0}}, 1},
    {"PSPOLY3 closes one node further, back to the first",
     {Typed(u"PSPOLY3"), Clicked(0, 0, 1), Clicked(10, 0, 1), Clicked(10, 10, 1), Entered()},
     {{kSPoly3, {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}}, 3.0}}, 1},
    {"SDARROW has a head at its start and is drawn as a spline",
     {Typed(u"SDARROW"), Clicked(0, 0), Clicked(10, 0), Clicked(10, 10), Entered()},
     {{kArrow, {A, B, C}, kUnset, 1, 1}}, 1},
    {"the moving node follows the cursor behind the fixed ones",
     {Typed(u"SPLINE2"), Clicked(0, 0), Clicked(10, 0), Moved(30, 40), Working({A, B, {30, 40, 0}}), Entered()},
     {{kSpline2, {A, B}, 1.0}}, 1},
    {"UNDO takes back the last node without leaving the command; REDO gives it back",
     {Typed(u"SPLINE2"), Clicked(0, 0), Clicked(10, 0), Clicked(10, 10), Typed(u"UNDO"), StillRuns(true),
      Moved(30, 40), Working({A, B, {30, 40, 0}}), Typed(u"REDO"), Working({A, B, C, C}), Entered()},
     {{kSpline2, {A, B, C}, 2.0}}, 1},
    {"after two UNDOs a new point leaves the first node taken back for REDO",
     {Typed(u"SPLINE2"), Clicked(0, 0), Clicked(10, 0), Clicked(10, 10), Typed(u"UNDO"), Typed(u"UNDO"),
      Clicked(0, 10), Typed(u"REDO"), Entered()},
     {{kSpline2, {A, D, C}, 2.0}}, 1},
    {"UNDO of the first point drops the object; REDO gives the point back as a new first point and keeps it",
     {Typed(u"SPLINE2"), Clicked(0, 0), Typed(u"UNDO"), StillRuns(true), Typed(u"REDO"), Working({A, A}),
      Typed(u"REDO"), Entered()},
     {{kSpline2, {A, A}, 1.0}}, 2},
    {"UNDO of the last node of a POLY3 keeps its closing node",
     {Typed(u"POLY3"), Clicked(0, 0, 1), Clicked(10, 0, 1), Clicked(10, 10, 1), Typed(u"UNDO"), Clicked(0, 10, 1),
      Clicked(5, 5, 1), Entered()},
     {{kPoly3, {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}, {5, 5, 1}, {0, 0, 1}}}}, 1},
    {"REDO with nothing taken back asks for the point again",
     {Typed(u"SPLINE2"), Clicked(0, 0), Typed(u"REDO"), StillRuns(true), Clicked(10, 0), Entered()},
     {{kSpline2, {A, B}, 1.0}}, 1},
    {"UNDO before the first point ends the command and leaves the drawing as it was",
     {Typed(u"SPLINE2"), Clicked(0, 0), Clicked(10, 0), Entered(), Typed(u"SPLINE2"), Typed(u"UNDO"),
      StillRuns(false)},
     {{kSpline2, {A, B}, 1.0}}, 1},
    {"Esc after three points makes nothing",
     {Typed(u"SPLINE2"), Clicked(0, 0), Clicked(10, 0), Clicked(10, 10), Moved(20, 20), Escaped()}, {}, 1},
    {"another command typed after three points finishes the spline first",
     {Typed(u"SPLINE2"), Clicked(0, 0), Clicked(10, 0), Clicked(10, 10), Moved(20, 20), Typed(u"LINE")},
     {{kSpline2, {A, B, C}, 2.0}}, 1},
};
// The cases are named by their index, since the descriptions are not valid test names.
INSTANTIATE_TEST_SUITE_P(NodeByNode, PathCommand, ::testing::ValuesIn(kPathCases));

// A drawing that does not make the kind refuses the spatial members before
// they start: no command, no undo step.
TEST_F(PathCmdRealDoc, SpatialMembersAreRefusedByADrawingWithoutTheirKind)
{
    LineDocDouble flat(pgp[hDocList], 20, 20);
    canvas.answers[MSG_CtlGetDoc] = &flat;
    const uint32_t opBefore = OpNow();
    Type(u"SPOLY3");
    EXPECT_FALSE(LineCommandRuns());
    // The refusal shows up as an alert with this title.
    EXPECT_EQ(AlertTitle(), std::u16string(u"Unable to complete command:"));
    // No undo step was marked: the command was refused before it began.
    EXPECT_EQ(OpNow(), opBefore);
    // The canvas is pointed at the real document again so the fixture's teardown finds the drawing
    // it expects; EXPECT does not return, so this line runs even when a check above fails.
    canvas.answers[MSG_CtlGetDoc] = real;
}

// ---- The double line --------------------------------------------------------

struct Seg {
    // One straight line of the double line, in 2-D.
    GPOINT2D a, b;
};

// Double-line cases compare only the lines left standing, not the undo count.
struct DblnCase {
    const char* what;
    std::vector<Act> acts;
    std::vector<Seg> lines;   // the lines that stand at the end, in order
};

class DoubleLine : public PathCmdRealDoc, public ::testing::WithParamInterface<DblnCase> {};

// The offsets and mitre points are computed, so ends are compared within 1e-9 rather than exactly.
TEST_P(DoubleLine, DrawsTwoParallelLinesASegment)
{
    const DblnCase& c = GetParam();
    for (size_t i = 0; i < c.acts.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Run(c.acts[i]);
    }
    EXPECT_FALSE(LineCommandRuns());
    const std::vector<Made> got = Lines();
    ASSERT_EQ(got.size(), c.lines.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_NEAR(got[i].a.x, c.lines[i].a.x, 1e-9);
        EXPECT_NEAR(got[i].a.y, c.lines[i].a.y, 1e-9);
        EXPECT_NEAR(got[i].b.x, c.lines[i].b.x, 1e-9);
        EXPECT_NEAR(got[i].b.y, c.lines[i].b.y, 1e-9);
    }
}

// Width 2 puts each side 1 from the centre line. For the L through 0,0 / 10,0 / 10,10, the inner
// lines meet at 9,1 and the outer ones at 11,-1, and both ends are cut square.
const DblnCase kDblnCases[] = {
    {"width 2 along a straight segment",
     {Typed(u"DBLN"), Width(2), Clicked(0, 0), Clicked(10, 0), Entered()},
     {{{0, 1}, {10, 1}}, {{0, -1}, {10, -1}}}},
    {"an L-shape meets in mitres; both ends are square",
     {Typed(u"DBLN"), Width(2), Clicked(0, 0), Clicked(10, 0), Clicked(10, 10), Entered()},
     {{{0, 1}, {9, 1}}, {{0, -1}, {11, -1}}, {{9, 1}, {9, 10}}, {{11, -1}, {11, 10}}}},
    {"three points in a row: the lines meet end to start at the middle point's offsets",
     {Typed(u"DBLN"), Width(2), Clicked(0, 0), Clicked(10, 0), Clicked(20, 0), Entered()},
     {{{0, 1}, {10, 1}}, {{0, -1}, {10, -1}}, {{10, 1}, {20, 1}}, {{10, -1}, {20, -1}}}},
    {"a point closer to the joint than half the width adds no mitre: the segment starts where the last ended",
     {Typed(u"DBLN"), Width(2), Clicked(0, 0), Clicked(10, 0), Clicked(10.5, 0), Entered()},
     {{{0, 1}, {10, 1}}, {{0, -1}, {10, -1}}, {{10, 1}, {10.5, 1}}, {{10, -1}, {10.5, -1}}}},
    {"Esc with a segment following the cursor still hands over the last fixed one",
     {Typed(u"DBLN"), Width(2), Clicked(0, 0), Clicked(10, 0), Clicked(10, 10), Moved(30, 10), Escaped()},
     {{{0, 1}, {9, 1}}, {{0, -1}, {11, -1}}, {{9, 1}, {9, 10}}, {{11, -1}, {11, 10}}}},
    {"a single point makes nothing",
     {Typed(u"DBLN"), Width(2), Clicked(0, 0), Moved(10, 10), Entered()}, {}},
    {"Esc at the width ends the command",
     {Typed(u"DBLN"), Escaped(), StillRuns(false)}, {}},
    {"one UNDO takes back the whole double line",
     {Typed(u"DBLN"), Width(2), Clicked(0, 0), Clicked(10, 0), Clicked(10, 10), Entered(), Typed(u"UNDO")}, {}},
    {"the width given is remembered: an empty Enter at the next run takes it",
     {Typed(u"DBLN"), Width(3), Clicked(0, 0), Clicked(10, 0), Entered(), Typed(u"DBLN"), Entered(),
      Clicked(0, 20), Clicked(10, 20), Entered()},
     {{{0, 1.5}, {10, 1.5}}, {{0, -1.5}, {10, -1.5}}, {{0, 21.5}, {10, 21.5}}, {{0, 18.5}, {10, 18.5}}}},
};
// Named by index, as in the cases above.
INSTANTIATE_TEST_SUITE_P(Dbln, DoubleLine, ::testing::ValuesIn(kDblnCases));

// The double line's undo steps: the one of the start stays empty, the
// lines belong to the one marked at the first point.
TEST_F(PathCmdRealDoc, DoubleLineMarksItsStepAtTheFirstPoint)
{
    // Counted from before DBLN, so both the step marked at the start and the one marked at the
    // first point are included.
    const uint32_t opBefore = OpNow();
    // The acts are given inline, since this check needs a single run and no table.
    for (const Act& a : {Typed(u"DBLN"), Width(2), Clicked(0, 0), Clicked(10, 0), Entered()})
        Run(a);
    // Two steps: the one from the start stays empty, and the second holds the two lines.
    EXPECT_EQ(int(OpNow() - opBefore), 2);
    EXPECT_EQ(Lines().size(), 2u);
}

}  // namespace path_realdoc
