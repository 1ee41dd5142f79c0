// The CAD editing commands as a user drives them, through the real command
// manager over the drawing plug-in's real document: lines drawn with LINE
// (circles and arcs placed directly), objects picked by typed points, trim
// and break points clicked, lengths typed, Insert pressed where the window
// manager hands keys to its tracker. Each case reads back the objects that
// stand, the undo steps the run left, that no piece outlived its command
// in the list or the id index, and that the tracker is the one it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "RealDocFixture.h"
#include "entities/geom/CKvwArc2.h"
#include "entities/geom/CKvwCir2.h"
#include "entities/geom/CKvwCir3.h"
#include "entities/polys/CKvwPath2.h"
#include "entities/dimensions/CKvwADim2.h"
#include "entities/dimensions/CKvwCDim2.h"
#include "entities/dimensions/CKvwLDim2.h"
#include "entities/dimensions/CKvwODim2.h"
#include "plugin/CDraftops.h"
#include "plugin/DraftopsRegistry.h"
#include "trim/CCmdTrimBounds.h"

namespace draftops_cmds {

// The kinds of step a case can take. Run dispatches on each one: some go to the running command,
// some to the window manager's tracker, some place objects straight into the document, and Check
// asserts partway through a run.
enum class Do { Type, Run, AbortAll, Pick, Click, Move, Enter, Esc, Insert, Circle, Circle3, Arc, Path, Shift, Check };

// One step of a case. Pick, Click and Move keep x,y in v[0..1]. Circle keeps centre and radius in
// v[0..2], and Arc adds start and sweep in v[3..4]. Path keeps three nodes as x,y pairs in
// v[0..5], and Shift keeps 1 or 0 in v[0]. text is used only by Type and Run, standing only by
// Check.
struct Act {
    Do what;
    // Value-initialised, so the slots a kind does not use read as zero.
    double v[6]{};
    const char16_t* text = nullptr;
    std::vector<std::string> standing{};   // Check: the objects standing then
};

// The text goes to the command line as the user types it. A command name starts that command, and
// a value answers the current request.
Act Typed(const char16_t* t) { return {Do::Type, {}, t}; }
// A command started from a menu while another runs.
Act Ran(const char16_t* name) { return {Do::Run, {}, name}; }
// Every command ended, as at the program's end.
Act AllAborted() { return {Do::AbortAll}; }
// A pick request given the object under a typed point.
Act Picked(double x, double y) { return {Do::Pick, {x, y}}; }
// A point given to the running command as a click, unlike Picked, which types the point as text.
Act Clicked(double x, double y) { return {Do::Click, {x, y}}; }
// A distance request given two clicked points that far apart.
std::vector<Act> Dist(double d) { return {Clicked(0, 0), Clicked(d, 0)}; }
// The cursor moves to x,y with no click, which gives the command's preview or rubber object a new
// point to follow.
Act Moved(double x, double y) { return {Do::Move, {x, y}}; }
Act Entered() { return {Do::Enter}; }
Act Escaped() { return {Do::Esc}; }
// Goes to whatever tracker the window manager holds at that moment, not to the command line. Run
// fails the step if that tracker does not take the key.
Act Insert() { return {Do::Insert}; }
// Placed straight into the document, not through a command. The expected undo counts of the cases
// give it no step of its own.
Act Circle(double cx, double cy, double r) { return {Do::Circle, {cx, cy, r}}; }
// A circle in space, lying in the drawing's plane.
Act Circle3(double cx, double cy, double r) { return {Do::Circle3, {cx, cy, r}}; }
// Shift held down (or let go) from now on.
Act Shift(bool down) { return {Do::Shift, {down ? 1.0 : 0.0}}; }
// start and sweep are in radians. A quarter arc is given as 1.5707963267948966 and printed by Num
// as 1.5708.
Act Arc(double cx, double cy, double r, double start, double sweep) { return {Do::Arc, {cx, cy, r, start, sweep}}; }
// A path of three nodes.
Act Path3(GPOINT2D a, GPOINT2D b, GPOINT2D c) { return {Do::Path, {a.x, a.y, b.x, b.y, c.x, c.y}}; }
// Checks, in the middle of a run, that the objects standing match as a set and that nothing is
// orphaned.
Act Check(std::vector<std::string> standing) { return {Do::Check, {}, nullptr, std::move(standing)}; }

// Concatenates step lists in order, so drawn lines can prefix a command's own steps.
std::vector<Act> Join(std::initializer_list<std::vector<Act>> parts)
{
    std::vector<Act> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
// Draws through the LINE command itself: two clicks, then Enter to end it. The cases count one
// undo step for each line drawn this way, which is why an Esc case after kTen still expects 1.
std::vector<Act> Line(double x1, double y1, double x2, double y2)
{
    return {Typed(u"LINE"), Clicked(x1, y1), Clicked(x2, y2), Entered()};
}

// Prints to six significant digits so floating-point noise does not reach the compared strings:
// 1.5707963 prints as "1.5708" and 3.14159265 as "3.14159". Anything within 5e-7 of zero prints as
// "0", never as "-0" or "1e-12".
std::string Num(double v)
{
    if (std::fabs(v) < 5e-7)
        v = 0.0;
    // 32 characters hold any %.6g value with room to spare.
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}
// A point as "x,y", the same form the expected strings and typed picks use.
std::string Pt(const GPOINT2D& p) { return Num(p.x) + "," + Num(p.y); }

// One parameter of the EditCommands suite: the steps a user takes and what the drawing must hold
// afterwards.
struct EditCase {
    const char* what;
    // Run in order by the test, each under its index as a trace.
    std::vector<Act> acts;
    std::vector<std::string> standing;   // the objects standing at the end
    int undoSteps;                       // steps the master list moved on, the drawing included
    bool inListOrder = false;            // standing compared in list order, else as a set
};

// The real-document fixture made parameterised. Each case gets a fresh fixture, so drawn objects,
// trackers and undo history never carry over from one case to the next.
class EditCommands : public RealDocFixture, public ::testing::WithParamInterface<EditCase> {
protected:
    // Points the document manager's current-document answer and the global handles at the real
    // document, its drawing engine and this fixture's palette manager. It then hooks tracker
    // changes and builds the plug-in object, after the plug-in slot answer is in place.
    void SetUp() override
    {
        RealDocFixture::SetUp();
        docMgr.answers[MSG_DMgrGetCurDoc] = real;
        pgp[hCurDoc] = real;
        pgp[hOverGDraw] = drawing->engine.Get();
        pgp[hPaletteMgr] = paletteMgr.Get();
        // The window manager keeps one tracker, handing back the one before.
        tracker = &canvas;
        // Handles only MSG_WinMgrSetTracker and returns false for any other id. It swaps like the
        // real window manager: the tracker held until now goes back through r, and the one passed
        // in becomes current. A command that pushes and later restores a tracker thus leaves
        // canvas here.
        winMgr.hook = [this](uint32_t id, void* parm, void** r) {
            if (id != MSG_WinMgrSetTracker)
                return false;
            *r = tracker;
            tracker = static_cast<IMObject*>(parm);
            return true;
        };
        plugins.answers[MSG_XPSlot] = MsgParm(kTestPluginNumber);
        draftops = new CDraftops(nullptr);
    }
    // Ends any command still running before the hook is cleared, so trackers handed back while
    // commands end still pass through the swap. It also puts the global palette handle back on the
    // base fixture's palette, since paletteMgr belongs to this fixture.
    void TearDown() override
    {
        if (mgr)
            mgr->CmdMgrAbortAll();
        winMgr.hook = nullptr;
        pgp[hPaletteMgr] = &palette;
        RealDocFixture::TearDown();
    }

    // Performs one step against the fixture's command line, clicks, window manager answers or
    // document, according to its kind.
    void Run(const Act& a)
    {
        switch (a.what) {
        case Do::Type: Type(a.text); break;
        case Do::Run: CmdMgrRunCmd(a.text); break;
        case Do::AbortAll: mgr->CmdMgrAbortAll(); break;
        // A pick is typed as "x,y" text, so the pick request resolves the object under that exact
        // point rather than a click.
        case Do::Pick: Type(PointText(a.v[0], a.v[1])); break;
        case Do::Click: Click(a.v[0], a.v[1]); break;
        case Do::Move: Move(a.v[0], a.v[1]); break;
        case Do::Enter: Enter(); break;
        case Do::Esc: Esc(); break;
        case Do::Insert:
            // ASSERT_NE ends only this Run call on failure. The test loop goes on with the next
            // step.
            ASSERT_NE(tracker, nullptr);
            EXPECT_TRUE(MsgBool(tracker->Msg(MSG_CtlKey, MsgParm(KEY_INSERT)))) << "the tracker did not take Insert";
            break;
        case Do::Circle: AddCircle(a.v[0], a.v[1], a.v[2]); break;
        case Do::Circle3: AddCircle3(a.v[0], a.v[1], a.v[2]); break;
        // The shift answer persists for all later steps until another Shift step changes it.
        case Do::Shift: winMgr.answers[MSG_WinMgrIsShiftDown] = MsgParm(a.v[0] != 0.0 ? 1 : 0); break;
        case Do::Arc: AddArc(a.v[0], a.v[1], a.v[2], a.v[3], a.v[4]); break;
        case Do::Path: AddPath(a.v); break;
        // A mid-run check: objects standing compared as a set, then the orphan and temporary
        // checks.
        case Do::Check:
            ExpectStanding(a.standing, false);
            ExpectNoOrphans();
            break;
        }
    }
    // Builds the typed text of a pick. The characters of Num's output are ASCII, so widening each
    // byte to one char16_t keeps them. For example, (3.5355339, 3.5355339) is typed as
    // "3.53553,3.53553", rounded to six digits.
    static std::u16string PointText(double x, double y)
    {
        const std::string s = Num(x) + "," + Num(y);
        return std::u16string(s.begin(), s.end());
    }
    // Builds the circle, writes centre and radius into its geometry record in place, then gives it
    // an id in the document and reports the data changed, with no command and no undo step.
    void AddCircle(double cx, double cy, double r)
    {
        auto* o = static_cast<IMObject*>(MakeKvwCir2(real, real->DocGetEntList()));
        ASSERT_NE(o, nullptr);
        // The record comes back as a pointer into the object, so the assignment below changes the
        // circle itself.
        auto* g = static_cast<GCIR2D*>(o->Msg(MSG_EntGetGeom, MsgParm(EGEOM_CIRCLE)));
        ASSERT_NE(g, nullptr);
        *g = {{cx, cy}, r};
        real->Msg(MSG_DocAssignId, o);
        o->Msg(MSG_EntDataChanged, nullptr);
    }
    // A 3-D circle is set through value messages rather than a geometry record. The centre's z of
    // 0 puts it in the drawing's plane, and each setter must accept its value.
    void AddCircle3(double cx, double cy, double r)
    {
        IMObject* o = new CKvwCir3(real, real->DocGetEntList());
        MSGS_EntSetValue centre{};
        centre.pt3 = {cx, cy, 0};
        MSGS_EntSetValue radius{};
        radius.d = r;
        ASSERT_TRUE(MsgBool(o->Msg(MSG_EntSetPoint3, &centre)));
        ASSERT_TRUE(MsgBool(o->Msg(MSG_EntSetRadius, &radius)));
        real->Msg(MSG_DocAssignId, o);
        o->Msg(MSG_EntDataChanged, nullptr);
    }
    // Same order as AddCircle: geometry written in place, then id, then the data-changed message.
    // start and sweep are radians.
    void AddArc(double cx, double cy, double r, double start, double sweep)
    {
        auto* o = static_cast<IMObject*>(MakeKvwArc2(real, real->DocGetEntList()));
        ASSERT_NE(o, nullptr);
        auto* g = static_cast<GARC2D*>(o->Msg(MSG_EntGetGeom, MsgParm(EGEOM_ARC)));
        ASSERT_NE(g, nullptr);
        *g = {{cx, cy}, r, start, sweep};
        real->Msg(MSG_DocAssignId, o);
        o->Msg(MSG_EntDataChanged, nullptr);
    }
    // A 2-D path's record is its node list, filled in place.
    void AddPath(const double (&v)[6])
    {
        // The path starts with no nodes here. The three points are appended one at a time, in
        // order, so the path runs a to b to c.
        auto* o = static_cast<IMObject*>(MakeKvwPath2(real, real->DocGetEntList()));
        ASSERT_NE(o, nullptr);
        auto* nodes = static_cast<IArray*>(o->Msg(MSG_EntGetGeom, MsgParm(EGEOM_NODES)));
        ASSERT_NE(nodes, nullptr);
        for (int i = 0; i < 3; ++i) {
            const GPOINT2D p{v[2 * i], v[2 * i + 1]};
            nodes->ArrayAppend(&p, 1);
        }
        real->Msg(MSG_DocAssignId, o);
        o->Msg(MSG_EntDataChanged, nullptr);
    }
    // Every object of the entity list, erased ones too.
    std::vector<IMObject*> Objects()
    {
        std::vector<IMObject*> out;
        // Walks the entity list's main chain from its first object up to the list's end marker,
        // stopping early on a null link. Erased objects stay in the chain and are returned too.
        IMObject* list = real->DocGetEntList();
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr)))
            out.push_back(o);
        return out;
    }
    // The text form each case compares against. The casts are tried in this order and the first
    // that matches decides the form. Any other type prints as "?" with its object type number, so
    // an unexpected object still shows in a failed comparison.
    static std::string Describe(IMObject* o)
    {
        // For example, kTen prints as "L 0,0 10,0".
        if (auto* l = dynamic_cast<CKvwLine2*>(o))
            return "L " + Pt(l->Line().p1) + " " + Pt(l->Line().p2);
        // For example, a quarter arc of radius 5 about the origin prints as "A 0,0 5 0 1.5708".
        if (auto* a = dynamic_cast<CKvwArc2*>(o))
            return "A " + Pt(a->Arc().center) + " " + Num(a->Arc().radius) + " " + Num(a->Arc().start) + " " +
                   Num(a->Arc().sweep);
        // "P" followed by every node, such as "P 0,0 4,0 6,2" for a path cut at x=6.
        if (auto* p = dynamic_cast<CKvwPath2*>(o)) {
            std::string out = "P";
            for (uint32_t i = 0; i < p->NodeCount(); ++i)
                out += " " + Pt(p->Nodes()[i]);
            return out;
        }
        if (auto* c = dynamic_cast<CKvwCir2*>(o))
            return "C " + Pt(c->Circle().center) + " " + Num(c->Circle().radius);
        // Only x and y of the centre are printed, so "C3 0,0 5" reads like a plane circle apart
        // from its tag.
        if (auto* c = dynamic_cast<CKvwCir3*>(o))
            return "C3 " + Pt({c->Circle().center.x, c->Circle().center.y}) + " " + Num(c->Circle().radius);
        // A linear dimension: origin, bearing, the two extension lines, the
        // distance, where the arrows go.
        if (auto* d = dynamic_cast<CKvwLDim2*>(o)) {
            // For points (0,0) and (10,5) placed at (5,20), the origin is (0,20) and the bearing
            // is 0. The extension lines run -20 and -15, down to y=0 and y=5, and the distance is
            // 10: "D 0,20 0 -20 -15 10 0". Flag bit 2 adds the text position.
            const KVWLDIM2& r = d->Rec();
            return "D " + Pt(r.origin) + " " + Num(r.bang) + " " + Num(r.ldrlen0) + " " + Num(r.ldrlen1) + " " +
                   Num(r.realdist) + " " + std::to_string(r.arrows) + ((r.flags & 2) ? " text " + Pt(r.txorg) : "");
        }
        // An angular dimension: vertex, first leg's direction, the angle
        // swept, the two leg lengths, the arc's radius.
        if (auto* d = dynamic_cast<CKvwADim2*>(o)) {
            // For vertex (0,0) with legs through (10,0) and (0,5) and the arc through (3,4), this
            // prints "AD 0,0 0 1.5708 10 5 5 3". The legs are 10 and 5 long, the radius is 5
            // because |(3,4)| is 5, and the low two flag bits are 3.
            const KVWADIM2& r = d->Rec();
            return "AD " + Pt(r.arc.center) + " " + Num(r.arc.start) + " " + Num(r.arc.sweep) + " " +
                   Num(r.L0_radius) + " " + Num(r.L1_radius) + " " + Num(r.arc.radius) + " " +
                   std::to_string(r.flags & 3);
        }
        // A radius or diameter dimension: centre, arrow point, flags and,
        // with a leader, its bend point, the landing in lengths of the
        // style's landing (the arrow length) when the bend gave it, else the
        // leader's end.
        if (auto* d = dynamic_cast<CKvwCDim2*>(o)) {
            const KVWCDIM2& r = d->Rec();
            std::string out = "R " + Pt(r.origin) + " " + Pt(r.arworg) + " " + std::to_string(r.flags);
            const double landing = (r.ldrorg.x - r.bendorg.x) / r.style.arrow.length;
            // Printed as a landing only when flag 8 is set, the leader end is level with the bend,
            // and the end lies one arrow length to either side. For example, bend (6,8) with the
            // end one arrow length to its right prints "landing 1". Any other leader prints its
            // end point.
            if ((r.flags & 8) && r.ldrorg.y == r.bendorg.y && std::fabs(std::fabs(landing) - 1) < 1e-6)
                out += " bend " + Pt(r.bendorg) + " landing " + Num(landing);
            else if (r.flags & 8)
                out += " bend " + Pt(r.bendorg) + " end " + Pt(r.ldrorg);
            return out;
        }
        // An ordinate dimension: origin, bearing, datum leader, the offsets.
        if (auto* d = dynamic_cast<CKvwODim2*>(o)) {
            // For datum (0,0), origin (3,10) and a point at (5,12), this prints "O 3,10 0 -10
            // [2,2]": the origin sits 10 above the datum, and the point lies 2,2 from the origin.
            std::string out = "O " + Pt(d->Rec().origin) + " " + Num(d->Rec().bearing) + " " + Num(d->Rec().orglen);
            IArray* list = d->Ordinates();
            // The ordinates are stored as pairs, two doubles per array entry. So entry i is read
            // from v[2i] and v[2i+1], and a missing list prints no offsets.
            const auto* v = list ? static_cast<const double*>(list->ArrayData()) : nullptr;
            for (uint32_t i = 0; v && i < list->ArrayCount(); ++i)
                out += " [" + Num(v[2 * i]) + "," + Num(v[2 * i + 1]) + "]";
            return out;
        }
        return "? " + std::to_string(MsgU32(o->Msg(MSG_DbOType, nullptr)));
    }
    // Only objects not marked erased count as standing, since erased ones stay in the list.
    std::vector<std::string> Standing()
    {
        std::vector<std::string> out;
        for (IMObject* o : Objects())
            if (!MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
                out.push_back(Describe(o));
        return out;
    }
    // Unordered comparison sorts both sides, so it still counts duplicates: if two copies of a
    // line stand where one is expected, the check fails. The inOrder form also checks where new
    // pieces sit in the list.
    void ExpectStanding(std::vector<std::string> want, bool inOrder)
    {
        std::vector<std::string> got = Standing();
        if (!inOrder) {
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
        }
        EXPECT_EQ(got, want);
    }
    // Every id the drawing's index holds names an object of its list: a
    // piece let go left nothing behind.
    void ExpectNoOrphans()
    {
        const std::vector<IMObject*> objects = Objects();
        const std::set<IMObject*> inList(objects.begin(), objects.end());
        // Ids 1 to 399 are looked up; id 0 and ids from kIdsScanned upward are not checked. A
        // non-null answer must be one of the list's objects, erased ones included.
        for (uint32_t id = 1; id < kIdsScanned; ++id) {
            auto* o = static_cast<IMObject*>(real->Msg(MSG_IndexGet, MsgParm(id)));
            if (o) {
                EXPECT_TRUE(inList.count(o)) << "id " << id << " names an object outside the drawing";
            }
        }
        // Objects flagged temporary, such as previews, must be gone from the list once their
        // command ends.
        for (IMObject* o : objects)
            EXPECT_FALSE(MsgBool(o->Msg(MSG_DbIsTemp, nullptr))) << "a temporary object outlived its command";
    }

    // Upper bound of the id scan in ExpectNoOrphans.
    static constexpr uint32_t kIdsScanned = 400;
    // A palette manager of this fixture's own, installed as the global one for the test and
    // replaced in TearDown.
    ObjRef<IPaletteMgr> paletteMgr{MakePaletteMgr()};
    // The current tracker as the hook in SetUp records it.
    IMObject* tracker = nullptr;
    // The cursor tracker seen when the test starts, compared again at the end.
    IMObject* cursorTracker = nullptr;
    CDraftops* draftops = nullptr;
};

// Runs the case's steps, then asserts the end state. No LINE command may still be running, and
// exactly the expected objects must stand. The operation counter must have moved by the expected
// steps, lines drawn by the case included. No orphans or temporary objects may remain, both
// trackers must be back, and nothing may be left selected.
TEST_P(EditCommands, LeavesTheDrawingAsTheUserCutIt)
{
    const EditCase& c = GetParam();
    // Read before the first step, so the drawing's own LINE steps count toward undoSteps.
    const uint32_t opBefore = OpNow();
    cursorTracker = pgp[hCsrTracker];
    for (size_t i = 0; i < c.acts.size(); ++i) {
        // Failures inside Run report the index of the step that produced them.
        SCOPED_TRACE("step " + std::to_string(i));
        Run(c.acts[i]);
    }
    EXPECT_FALSE(LineCommandRuns());
    ExpectStanding(c.standing, c.inListOrder);
    EXPECT_EQ(int(OpNow() - opBefore), c.undoSteps);
    ExpectNoOrphans();
    EXPECT_EQ(tracker, &canvas) << "the tracker before the command did not come back";
    EXPECT_EQ(pgp[hCsrTracker], cursorTracker) << "the cursor tracker before the command did not come back";
    for (IMObject* o : Objects())
        EXPECT_FALSE(MsgBool(o->Msg(MSG_DbIsSelected, nullptr))) << "an object was left selected";
}

// A ten-unit line along the x axis, drawn with LINE, so one undo step.
const std::vector<Act> kTen = Line(0, 0, 10, 0);

// TRIM takes a pick, then a trim point. For a pick at 8 and a point at 4, the part from 4 to 10
// stays. The usual count of 2 is the line plus one trim. Esc and an empty pick leave only the
// line's step.
const EditCase kTrimCases[] = {
    {"the side of the trim point that holds the pick stays", Join({kTen, {Typed(u"TRIM"), Picked(8, 0), Clicked(4, 0)}}),
     {"L 4,0 10,0"}, 2},
    {"a pick before the trim point keeps the start", Join({kTen, {Typed(u"TRIM"), Picked(2, 0), Clicked(4, 0)}}),
     {"L 0,0 4,0"}, 2},
    {"a trim point at the pick's own parameter keeps the part from the start",
     Join({kTen, {Typed(u"TRIM"), Picked(4, 0), Clicked(4, 0)}}), {"L 0,0 4,0"}, 2},
    {"a trim point off the object cuts at its nearest point",
     Join({kTen, {Typed(u"TRIM"), Picked(8, 0), Clicked(3, 5)}}), {"L 3,0 10,0"}, 2},
    {"Esc before any trim leaves the drawing and its history", Join({kTen, {Typed(u"TRIM"), Picked(8, 0), Escaped()}}),
     {"L 0,0 10,0"}, 1},
    {"a pick of nothing ends the command", Join({kTen, {Typed(u"TRIM"), Picked(50, 50)}}), {"L 0,0 10,0"}, 1},
    {"one UNDO brings the whole line back",
     Join({kTen, {Typed(u"TRIM"), Picked(8, 0), Clicked(4, 0), Typed(u"UNDO")}}), {"L 0,0 10,0"}, 1},
};
INSTANTIATE_TEST_SUITE_P(Trim, EditCommands, ::testing::ValuesIn(kTrimCases));

// A vertical boundary at x=5 crossed by lines at y=1, 2 and 3: four LINE steps.
const std::vector<Act> kThreeAcross =
    Join({Line(5, -5, 5, 5), Line(0, 1, 10, 1), Line(0, 2, 10, 2), Line(0, 3, 10, 3)});

// TRIMTO's first pick at (5,-4) takes the boundary, and each later pick trims one line to it.
// Three trims give 4 + 3 = 7 steps. In the Esc case, the Check shows the state after the second
// pick, yet Esc leaves the y=2 line whole and 5 steps.
const EditCase kTrimToCases[] = {
    {"three objects trimmed to one boundary, each to the pick's side",
     Join({kThreeAcross, {Typed(u"TRIMTO"), Picked(5, -4), Picked(8, 1), Picked(8, 2), Picked(2, 3), Entered()}}),
     {"L 5,-5 5,5", "L 5,1 10,1", "L 5,2 10,2", "L 0,3 5,3"}, 7},
    {"one UNDO after the command takes back only the last trim",
     Join({kThreeAcross,
           {Typed(u"TRIMTO"), Picked(5, -4), Picked(8, 1), Picked(8, 2), Picked(2, 3), Entered(), Typed(u"UNDO")}}),
     {"L 5,-5 5,5", "L 5,1 10,1", "L 5,2 10,2", "L 0,3 10,3"}, 6},
    {"Esc after two trims takes back the second and drops it",
     Join({kThreeAcross, {Typed(u"TRIMTO"), Picked(5, -4), Picked(8, 1), Picked(8, 2),
                          Check({"L 5,-5 5,5", "L 5,1 10,1", "L 5,2 10,2", "L 0,3 10,3"}), Escaped()}}),
     {"L 5,-5 5,5", "L 5,1 10,1", "L 0,2 10,2", "L 0,3 10,3"}, 5},
    {"an object that never meets the boundary is left alone",
     Join({Line(5, -5, 5, 5), Line(0, 8, 10, 8), {Typed(u"TRIMTO"), Picked(5, -4), Picked(8, 8), Entered()}}),
     {"L 5,-5 5,5", "L 0,8 10,8"}, 2},
};
INSTANTIATE_TEST_SUITE_P(TrimTo, EditCommands, ::testing::ValuesIn(kTrimToCases));

// TRIMINT's two lines cross at (5,0). Both cuts make one step: two lines plus one, giving 3.
const EditCase kTrimIntCases[] = {
    {"both objects are cut back to their crossing, keeping the picked sides",
     Join({kTen, Line(5, -5, 5, 5), {Typed(u"TRIMINT"), Picked(8, 0), Picked(5, 3)}}), {"L 5,0 10,0", "L 5,0 5,5"}, 3},
    {"objects that do not cross stay as they were",
     Join({kTen, Line(0, 4, 10, 4), {Typed(u"TRIMINT"), Picked(8, 0), Picked(5, 4)}}), {"L 0,0 10,0", "L 0,4 10,4"},
     2},
    {"UNDO takes back both cuts at once",
     Join({kTen, Line(5, -5, 5, 5), {Typed(u"TRIMINT"), Picked(8, 0), Picked(5, 3), Typed(u"UNDO")}}),
     {"L 0,0 10,0", "L 5,-5 5,5"}, 2},
};
INSTANTIATE_TEST_SUITE_P(TrimInt, EditCommands, ::testing::ValuesIn(kTrimIntCases));

// TRIML takes a length as two clicks that far apart, then a pick. With 4, a pick at 3 keeps 0 to
// 4, a pick at 8 keeps 6 to 10, and a pick at 5 keeps 4 to 10. An arc placed directly adds no
// step, so the 1 expected there is TRIML's own empty step.
const EditCase kTrimLenCases[] = {
    {"picked 3 from the start with 4 keeps the piece from the start to 4",
     Join({kTen, {Typed(u"TRIML")}, Dist(4), {Picked(3, 0)}}), {"L 0,0 4,0"}, 2},
    {"picked 8 from the start with 4 keeps the last 4", Join({kTen, {Typed(u"TRIML")}, Dist(4), {Picked(8, 0)}}),
     {"L 6,0 10,0"}, 2},
    {"picked at the middle it measures from the start", Join({kTen, {Typed(u"TRIML")}, Dist(4), {Picked(5, 0)}}),
     {"L 4,0 10,0"}, 2},
    {"picked at 1 with 0.5 keeps the piece from 0.5 to the end",
     Join({kTen, {Typed(u"TRIML")}, Dist(0.5), {Picked(1, 0)}}), {"L 0.5,0 10,0"}, 2},
    {"an arc gives no point at a distance: nothing changes, an empty step stays",
     Join({{Arc(0, 0, 5, 0, 1.5707963267948966), Typed(u"TRIML")}, Dist(2), {Picked(3.5355339, 3.5355339)}}),
     {"A 0,0 5 0 1.5708"}, 1},
};
INSTANTIATE_TEST_SUITE_P(TrimLen, EditCommands, ::testing::ValuesIn(kTrimLenCases));

// TRIMB's typed point, such as "5,3" on top of the circle, gives the boundary before the pick.
// These cases compare in list order, so the pieces must take the line's place ahead of the circle.
// The Esc case has two lines and one trim, which is 3 steps.
const EditCase kTrimBoundsCases[] = {
    {"picked inside a closed boundary crossed twice, the inner piece stays",
     Join({kTen, {Circle(5, 0, 3), Typed(u"TRIMB"), Typed(u"5,3"), Picked(4, 0), Entered()}}),
     {"L 2,0 8,0", "C 5,0 3"}, 2, true},
    {"picked outside, the two outer pieces stay, right where the line stood",
     Join({kTen, {Circle(5, 0, 3), Typed(u"TRIMB"), Typed(u"5,3"), Picked(1, 0), Entered()}}),
     {"L 0,0 2,0", "L 8,0 10,0", "C 5,0 3"}, 2, true},
    {"no crossing replaces the object by a whole copy before it",
     Join({kTen, {Circle(5, 10, 3), Typed(u"TRIMB"), Typed(u"5,13"), Picked(4, 0), Entered()}}),
     {"L 0,0 10,0", "C 5,10 3"}, 2, true},
    {"Esc after two trims takes back the second and the highlight",
     Join({kTen, Line(0, 8, 10, 8),
           {Circle(5, 4, 5), Typed(u"TRIMB"), Typed(u"0,4"), Picked(4, 0), Picked(4, 8),
            Check({"L 2,0 8,0", "L 2,8 8,8", "C 5,4 5"}), Escaped()}}),
     {"L 2,0 8,0", "L 0,8 10,8", "C 5,4 5"}, 3},
    {"a path keeps the stretch on the pick's side of the crossing, in its place",
     Join({{Path3({0, 0}, {4, 0}, {8, 4})}, Line(6, -3, 6, 5),
           {Typed(u"TRIMB"), Typed(u"6,-2.5"), Picked(1, 0), Entered()}}),
     {"P 0,0 4,0 6,2", "L 6,-3 6,5"}, 2, true},
};
INSTANTIATE_TEST_SUITE_P(TrimBounds, EditCommands, ::testing::ValuesIn(kTrimBoundsCases));

// SPLIT leaves a step even when Esc ends it with nothing split, so those cases expect 2 where
// TRIM's Esc keeps 1.
const EditCase kSplitCases[] = {
    {"a line split at its middle leaves two lines meeting there",
     Join({kTen, {Typed(u"SPLIT"), Picked(3, 0), Clicked(5, 0)}}), {"L 0,0 5,0", "L 5,0 10,0"}, 2},
    {"one UNDO brings the single line back",
     Join({kTen, {Typed(u"SPLIT"), Picked(3, 0), Clicked(5, 0), Typed(u"UNDO")}}), {"L 0,0 10,0"}, 1},
    {"an empty Enter at the point splits at the pick", Join({kTen, {Typed(u"SPLIT"), Picked(3, 0), Entered()}}),
     {"L 0,0 3,0", "L 3,0 10,0"}, 2},
    {"Esc at the pick splits nothing", Join({kTen, {Typed(u"SPLIT"), Escaped()}}), {"L 0,0 10,0"}, 2},
    {"Esc at the point splits nothing", Join({kTen, {Typed(u"SPLIT"), Picked(3, 0), Escaped()}}), {"L 0,0 10,0"}, 2},
};
INSTANTIATE_TEST_SUITE_P(Split, EditCommands, ::testing::ValuesIn(kSplitCases));

// BREAK takes a pick, then two points. Insert flips which pieces are kept. For the circle, picked
// at the top and broken at angle 0 and angle pi, the upper half from 0 sweeping pi stays. With
// Insert, the lower half from pi stays. The circle adds no step of its own, hence 1.
const EditCase kBreakCases[] = {
    {"between two inner points two lines remain",
     Join({kTen, {Typed(u"BREAK"), Picked(1, 0), Clicked(3, 0), Moved(6, 0), Clicked(7, 0)}}),
     {"L 0,0 3,0", "L 7,0 10,0"}, 2},
    {"the preview shows the pieces without leaving any behind",
     Join({kTen, {Typed(u"BREAK"), Picked(1, 0), Clicked(3, 0), Moved(6, 0), Check({}), Insert(), Moved(7, 0),
                  Check({}), Escaped()}}),
     {"L 0,0 10,0"}, 1},
    {"Insert once keeps only the stretch between the points",
     Join({kTen, {Typed(u"BREAK"), Picked(1, 0), Clicked(3, 0), Insert(), Moved(6, 0), Clicked(7, 0)}}),
     {"L 3,0 7,0"}, 2},
    {"Insert twice returns to the two outer pieces",
     Join({kTen, {Typed(u"BREAK"), Picked(1, 0), Clicked(3, 0), Insert(), Insert(), Clicked(7, 0)}}),
     {"L 0,0 3,0", "L 7,0 10,0"}, 2},
    {"the points in reverse order give the same pieces",
     Join({kTen, {Typed(u"BREAK"), Picked(1, 0), Clicked(7, 0), Clicked(3, 0)}}), {"L 0,0 3,0", "L 7,0 10,0"}, 2},
    {"a circle keeps the stretch that holds the pick",
     {Circle(0, 0, 5), Typed(u"BREAK"), Picked(0, 5), Clicked(5, 0), Moved(-4, 1), Clicked(-5, 0)},
     {"A 0,0 5 0 3.14159"}, 1},
    {"a circle with Insert keeps the other stretch",
     {Circle(0, 0, 5), Typed(u"BREAK"), Picked(0, 5), Clicked(5, 0), Insert(), Clicked(-5, 0)},
     {"A 0,0 5 3.14159 3.14159"}, 1},
    {"the second point on the end leaves only the piece before the first",
     Join({kTen, {Typed(u"BREAK"), Picked(1, 0), Clicked(4, 0), Clicked(10, 0)}}), {"L 0,0 4,0"}, 2},
    {"the second point on the end with Insert leaves the piece after the first",
     Join({kTen, {Typed(u"BREAK"), Picked(1, 0), Clicked(4, 0), Insert(), Clicked(10, 0)}}), {"L 4,0 10,0"}, 2},
    {"Esc at the second point leaves the object as it was, visible, and no step",
     Join({kTen, {Typed(u"BREAK"), Picked(1, 0), Clicked(3, 0), Moved(6, 0), Escaped()}}), {"L 0,0 10,0"}, 1},
    {"an empty Enter at the first point breaks from the pick",
     Join({kTen, {Typed(u"BREAK"), Picked(2, 0), Entered(), Clicked(6, 0)}}), {"L 0,0 2,0", "L 6,0 10,0"}, 2},
    {"Esc at the first point ends the command with the object whole and no step",
     Join({kTen, {Typed(u"BREAK"), Picked(2, 0), Escaped()}}), {"L 0,0 10,0"}, 1},
    {"another command ends the break and puts the tracker back",
     Join({kTen, {Typed(u"BREAK"), Picked(1, 0), Clicked(3, 0), Ran(u"TRIM"), Escaped()}}), {"L 0,0 10,0"}, 1},
    {"the end of every command puts the tracker back",
     Join({kTen, {Typed(u"BREAK"), Picked(1, 0), Clicked(3, 0), Moved(5, 0), AllAborted()}}), {"L 0,0 10,0"}, 1},
};
INSTANTIATE_TEST_SUITE_P(Break, EditCommands, ::testing::ValuesIn(kBreakCases));

// Two points and a placement, typed as a user clicks them.
std::vector<Act> Dim(const char16_t* name, GPOINT2D a, GPOINT2D b, GPOINT2D c)
{
    // The cursor moves just beside the placement before the click, so the rubber dimension follows
    // a point before the last click fixes it.
    return {Typed(name), Clicked(a.x, a.y), Clicked(b.x, b.y), Moved(c.x + 1, c.y - 1), Clicked(c.x, c.y)};
}

// Each dimension is one step and nothing is drawn first, so most cases expect 1. In the DIMP case,
// points (0,0) and (3,4) are 5 apart with bearing atan2(4,3) = 0.927295, and the dimension is
// placed at (-4,3). A chain's second dimension measures 10 to 20, placed at (15,5).
const EditCase kLinearDimCases[] = {
    {"placed above both points the dimension line runs horizontally",
     Join({Dim(u"DIML", {0, 0}, {10, 5}, {5, 20}), {Entered()}}), {"D 0,20 0 -20 -15 10 0"}, 1},
    {"placed beside both points it runs vertically",
     Join({Dim(u"DIML", {0, 0}, {10, 5}, {20, 2}), {Entered()}}), {"D 20,0 1.5708 20 10 5 0"}, 1},
    {"placed at a corner the nearer offsets decide, arrows beyond the stretch",
     Join({Dim(u"DIML", {0, 0}, {10, 5}, {20, 20}), {Entered()}}), {"D 0,20 0 -20 -15 10 2"}, 1},
    {"DIMB places as DIML does", Join({Dim(u"DIMB", {0, 0}, {10, 5}, {20, 2}), {Entered()}}),
     {"D 20,0 1.5708 20 10 5 0"}, 1},
    {"DIMV keeps the dimension line horizontal wherever it is placed",
     Join({Dim(u"DIMV", {0, 0}, {10, 5}, {20, 2}), {Entered()}}), {"D 0,2 0 -2 3 10 2"}, 1},
    {"DIMH keeps it vertical", Join({Dim(u"DIMH", {0, 0}, {10, 5}, {5, 20}), {Entered()}}),
     {"D 5,0 1.5708 5 -5 5 2"}, 1},
    {"DIMP runs along the points and ends after one dimension", Dim(u"DIMP", {0, 0}, {3, 4}, {-4, 3}),
     {"D -4,3 0.927295 5 5 5 0"}, 1},
    {"a chain measures on from the last point, each dimension its own step",
     Join({Dim(u"DIML", {0, 0}, {10, 0}, {5, 5}), {Clicked(20, 0), Clicked(15, 5), Entered()}}),
     {"D 0,5 0 -5 -5 10 0", "D 10,5 0 -5 -5 10 0"}, 2},
    {"UNDO after a chain takes back its last dimension",
     Join({Dim(u"DIML", {0, 0}, {10, 0}, {5, 5}), {Clicked(20, 0), Clicked(15, 5), Entered(), Typed(u"UNDO")}}),
     {"D 0,5 0 -5 -5 10 0"}, 1},
    {"Esc while placing keeps the chain and drops the rubber dimension",
     Join({Dim(u"DIML", {0, 0}, {10, 0}, {5, 5}), {Clicked(20, 0), Moved(15, 6), Escaped()}}),
     {"D 0,5 0 -5 -5 10 0"}, 1},
    {"an empty Enter at the first point picks a line and measures its ends",
     Join({kTen, {Typed(u"DIML"), Entered(), Picked(5, 0), Clicked(5, 5), Entered()}}),
     {"L 0,0 10,0", "D 0,5 0 -5 -5 10 0"}, 2},
    {"a line picked at its very end still gives both its ends",
     Join({kTen, {Typed(u"DIML"), Entered(), Picked(10, 0), Clicked(5, 5), Entered()}}),
     {"L 0,0 10,0", "D 0,5 0 -5 -5 10 0"}, 2},
    {"a path gives the segment under the pick",
     {Path3({0, 0}, {4, 0}, {8, 4}), Typed(u"DIML"), Entered(), Picked(6, 2), Clicked(6, 10), Entered()},
     {"P 0,0 4,0 8,4", "D 4,10 0 -10 -6 4 0"}, 1},
    {"a pick of nothing ends the command with no step",
     Join({kTen, {Typed(u"DIML"), Entered(), Picked(50, 50)}}), {"L 0,0 10,0"}, 1},
    {"Esc at the first point ends the command", {Typed(u"DIML"), Escaped()}, {}, 0},
    {"with Shift the cursor places the text and the click keeps the last geometry",
     {Typed(u"DIML"), Clicked(0, 0), Clicked(10, 5), Moved(5, 20), Shift(true), Moved(30, 30), Clicked(31, 31),
      Shift(false), Entered()},
     {"D 0,20 0 -20 -15 10 0 text 30,30"}, 1},
};
INSTANTIATE_TEST_SUITE_P(LinearDim, EditCommands, ::testing::ValuesIn(kLinearDimCases));

// DIMO takes the datum, then the origin, then the points. With origin (10,3) beside the datum, the
// bearing is pi/2 and offsets are turned into that frame. (12,5) lies 2,2 from the origin and
// becomes [2,-2]; (9,8) lies -1,5 and becomes [5,1].
const EditCase kOrdinateDimCases[] = {
    {"an origin above the datum measures along x; each point adds its offset",
     {Typed(u"DIMO"), Clicked(0, 0), Clicked(3, 10), Moved(4, 11), Clicked(5, 12), Entered()}, {"O 3,10 0 -10 [2,2]"},
     1},
    {"an origin beside the datum measures along y, offsets turned into its frame",
     {Typed(u"DIMO"), Clicked(0, 0), Clicked(10, 3), Clicked(12, 5), Clicked(9, 8), Entered()},
     {"O 10,3 1.5708 10 [2,-2] [5,1]"}, 1},
    {"ended before its origin point it makes nothing and leaves no step",
     {Typed(u"DIMO"), Clicked(0, 0), Entered()}, {}, 0},
    {"Esc with points given takes the dimension and its step back",
     {Typed(u"DIMO"), Clicked(0, 0), Clicked(3, 10), Clicked(5, 12), Escaped()}, {}, 0},
};
INSTANTIATE_TEST_SUITE_P(OrdinateDim, EditCommands, ::testing::ValuesIn(kOrdinateDimCases));

// DIMAQ takes the vertex, one point on each leg, and the arc placement. A second leg at (0,-5)
// sits at -pi/2, so the sweep is 3pi/2 = 4.71239. DIMAB's two lines, ending at (2,0) and (0,2),
// extend to meet at (0,0): two lines plus the dimension give 3 steps.
const EditCase kAngularDimCases[] = {
    {"a vertex and a point on each leg; the arc through the placement",
     {Typed(u"DIMAQ"), Clicked(0, 0), Clicked(10, 0), Moved(1, 4), Clicked(0, 5), Moved(4, 4), Clicked(3, 4)},
     {"AD 0,0 0 1.5708 10 5 5 3"}, 1},
    {"a second leg clockwise of the first sweeps the rest of the turn",
     {Typed(u"DIMAQ"), Clicked(0, 0), Clicked(10, 0), Clicked(0, -5), Clicked(3, 4)}, {"AD 0,0 0 4.71239 10 5 5 3"}, 1},
    {"Esc at the arc takes the dimension and its step back",
     {Typed(u"DIMAQ"), Clicked(0, 0), Clicked(10, 0), Clicked(0, 5), Moved(3, 4), Escaped()}, {}, 0},
    {"an empty Enter ends it as Esc does", {Typed(u"DIMAQ"), Clicked(0, 0), Clicked(10, 0), Entered()}, {}, 0},
    {"two lines meet where their legs cross, each leg from the end nearer the pick",
     Join({Line(2, 0, 10, 0), Line(0, 2, 0, 10), {Typed(u"DIMAB"), Picked(8, 0), Picked(0, 8), Clicked(3, 4)}}),
     {"L 2,0 10,0", "L 0,2 0,10", "AD 0,0 0 1.5708 10 10 5 3"}, 3},
    {"parallel lines end the command with no dimension and no step",
     Join({kTen, Line(0, 5, 10, 5), {Typed(u"DIMAB"), Picked(8, 0), Picked(8, 5)}}), {"L 0,0 10,0", "L 0,5 10,5"}, 2},
    {"an empty pick at the first line ends it with no step",
     Join({kTen, {Typed(u"DIMAB"), Picked(50, 50)}}), {"L 0,0 10,0"}, 1},
    {"an empty pick at the second line lets the first go unhighlighted",
     Join({kTen, {Typed(u"DIMAB"), Picked(8, 0), Picked(50, 50)}}), {"L 0,0 10,0"}, 1},
};
INSTANTIATE_TEST_SUITE_P(AngularDim, EditCommands, ::testing::ValuesIn(kAngularDimCases));

// The circles are placed directly, so every step here is a dimension. DIMRI prints flags 2 and
// DIMDI flags 1. The leader forms set flag 8, giving 9 for DIMD and 10 for DIMR.
const EditCase kRadialDimCases[] = {
    {"three circles in a row, each dimension its own step; Esc takes back none of them",
     {Circle(0, 0, 5), Circle(20, 0, 5), Circle(40, 0, 5), Typed(u"DIMRI"), Picked(5, 0), Moved(24, 3), Picked(25, 0),
      Picked(45, 0), Escaped()},
     {"C 0,0 5", "C 20,0 5", "C 40,0 5", "R 0,0 5,0 2", "R 20,0 25,0 2", "R 40,0 45,0 2"}, 3},
    {"UNDO after the row takes back the last dimension",
     {Circle(0, 0, 5), Circle(20, 0, 5), Typed(u"DIMDI"), Picked(0, 5), Picked(20, -5), Escaped(), Typed(u"UNDO")},
     {"C 0,0 5", "C 20,0 5", "R 0,0 0,5 1"}, 1},
    {"a leader bent right of the arrow point lands further right",
     {Circle(0, 0, 5), Typed(u"DIMD"), Picked(3, 4), Moved(4.5, 6), Clicked(6, 8), Moved(12, 8), Clicked(20, 8)},
     {"C 0,0 5", "R 0,0 3,4 9 bend 6,8 end 20,8"}, 1},
    {"an empty Enter at the leader end keeps the landing the bend gave, to the right",
     {Circle(0, 0, 5), Typed(u"DIMR"), Picked(3, 4), Clicked(6, 8), Entered()},
     {"C 0,0 5", "R 0,0 3,4 10 bend 6,8 landing 1"}, 1},
    {"bent left of the arrow point the landing runs left",
     {Circle(0, 0, 5), Typed(u"DIMR"), Picked(3, 4), Clicked(-3, -4), Entered()},
     {"C 0,0 5", "R 0,0 3,4 10 bend -3,-4 landing -1"}, 1},
    {"Esc at the bend point takes the dimension and its step back",
     {Circle(0, 0, 5), Typed(u"DIMR"), Picked(3, 4), Moved(6, 8), Escaped()}, {"C 0,0 5"}, 0},
    {"an arc is no circle: the command ends with nothing made",
     {Arc(0, 0, 5, 0, 1.5707963267948966), Typed(u"DIMR"), Picked(3.5355339, 3.5355339)}, {"A 0,0 5 0 1.5708"}, 0},
    {"a pick of nothing ends the command with nothing made",
     {Circle(0, 0, 5), Typed(u"DIMRI"), Picked(50, 50)}, {"C 0,0 5"}, 0},
    {"a circle in space gives no point by the pick: nothing is placed and a circle is asked again",
     {Circle3(0, 0, 5), Circle(20, 0, 5), Typed(u"DIMRI"), Picked(5, 0), Picked(25, 0), Escaped()},
     {"C3 0,0 5", "C 20,0 5", "R 20,0 25,0 2"}, 1},
};
INSTANTIATE_TEST_SUITE_P(RadialDim, EditCommands, ::testing::ValuesIn(kRadialDimCases));

// While the leader is placed the command is the cursor tracker and puts
// each cursor point onto the guide line: the radial line through the arrow
// point for the bend, the landing for the end.
TEST_F(EditCommands, LeaderPointsSlideAlongTheGuideLine)
{
    // Starts a radius dimension on a circle of radius 5 about the origin, picked at (3,4), so the
    // bend point is asked next.
    for (const Act& a : {Circle(0, 0, 5), Typed(u"DIMR"), Picked(3, 4)})
        Run(a);
    // While the leader is placed, the running command is the cursor tracker.
    IMObject* leader = pgp[hCsrTracker];
    ASSERT_NE(leader, nullptr);
    struct Slide {
        GPOINT3D in, out;
    };
    // The radial line runs through (0,0) and (3,4), direction (0.6,0.8). (10,5) projects to 10*0.6
    // + 5*0.8 = 10 along it, which is (6,8). The centre (0,0) stays where it is.
    for (const Slide& s : {Slide{{10, 5, 0}, {6, 8, 0}}, Slide{{0, 0, 0}, {0, 0, 0}}}) {
        GPOINT3D p = s.in;
        EXPECT_TRUE(MsgBool(leader->Msg(MSG_CmdAdjustCsrPt, &p)));
        EXPECT_NEAR(p.x, s.out.x, 1e-9);
        EXPECT_NEAR(p.y, s.out.y, 1e-9);
    }
    // Once the bend is fixed at (6,8), the end point is held to the landing y=8: (30,2) becomes
    // (30,8).
    Click(6, 8);
    GPOINT3D p{30, 2, 0};
    EXPECT_TRUE(MsgBool(leader->Msg(MSG_CmdAdjustCsrPt, &p)));
    EXPECT_NEAR(p.x, 30, 1e-9);
    EXPECT_NEAR(p.y, 8, 1e-9);
    Esc();
    // Esc ends the command and leaves no cursor tracker behind.
    EXPECT_EQ(pgp[hCsrTracker], nullptr);
}

// The crossings of many boundaries gathered and sorted once are those of
// sorting after each boundary.
TEST_F(EditCommands, BoundaryCrossingsComeSortedOnce)
{
    // A line from 0 to 10 and three short verticals at x=7, 2 and 5, drawn in that order so the
    // crossings arrive unsorted.
    for (const Act& a : Join({Line(0, 0, 10, 0), Line(7, -1, 7, 1), Line(2, -1, 2, 1), Line(5, -1, 5, 1)}))
        Run(a);
    // The list keeps drawing order, so objects[0] is the horizontal line and the rest are the
    // boundaries.
    const std::vector<IMObject*> objects = Objects();
    ASSERT_EQ(objects.size(), 4u);
    ObjRef<ISelSet> bounds(MakeSelSet(real));
    for (size_t i = 1; i < objects.size(); ++i)
        bounds->SSAdd(objects[i]);
    // Crossings come back as parameters along the line: x=2, 5 and 7 on a ten-unit line give 0.2,
    // 0.5 and 0.7, in ascending order.
    ObjRef<IArray> params(TrimBoundsCrossings(objects[0], bounds.Get()));
    ASSERT_TRUE(params);
    ASSERT_EQ(params->ArrayCount(), 3u);
    const auto* t = static_cast<const double*>(params->ArrayData());
    EXPECT_NEAR(t[0], 0.2, 1e-12);
    EXPECT_NEAR(t[1], 0.5, 1e-12);
    EXPECT_NEAR(t[2], 0.7, 1e-12);
}

// The plug-in object as the plug-in list sees it, and every command of the
// table started by its name.
TEST_F(EditCommands, RegistersItsCommandsInTheirOrder)
{
    // The plug-in object answers with the plug-in object type, the draftops id and the global
    // plug-in list as its parent.
    EXPECT_EQ(MsgU32(draftops->Msg(MSG_DbOType, nullptr)), kXPObjectType);
    EXPECT_EQ(MsgU32(draftops->Msg(MSG_DbId, nullptr)), uint32_t{XPID_DRAFTOPS});
    EXPECT_EQ(draftops->Msg(MSG_DbParent, nullptr), pgp[hXPList]);
    size_t n = 0;
    // DraftopsRows gives the command table and its row count through n; every row is tried in
    // table order.
    const CmdRow* rows = DraftopsRows(&n);
    ASSERT_GT(n, 0u);
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // Typing the row's name must start its command: either a command-line request waits, or
        // the current command is no longer the base one.
        Type(rows[i].name);
        // A command that waits on its file dialog runs without a request.
        EXPECT_TRUE(LineCommandRuns() || pgp[hCurCmd] != pgp[hBaseCmd]) << "the name started no command";
        // Esc must end that command fully, bringing back the base command with no request left
        // waiting.
        Esc();
        EXPECT_FALSE(LineCommandRuns());
        EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]) << "Esc did not end the command";
    }
}

}  // namespace draftops_cmds
