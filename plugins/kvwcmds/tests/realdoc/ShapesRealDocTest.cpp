// The point, box, polygon, arc, ellipse and spatial circle and arc commands
// drawing into the drawing plug-in's real document through the command
// manager, as a user gives the steps: points clicked, numbers typed, the
// mouse moved, Insert, Esc, an empty Enter and UNDO. Each case reads back
// the objects that stand at the end by their type code and fields, and the
// undo steps the run left.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RealDocFixture.h"
#include "base/KvwCmdsText.h"
#include "entities/geom/CKvwArc2.h"
#include "entities/geom/CKvwArc3.h"
#include "entities/geom/CKvwCir2.h"
#include "entities/geom/CKvwCir3.h"
#include "entities/geom/CKvwElA2.h"
#include "entities/geom/CKvwElp2.h"
#include "entities/geom/CKvwPoint2.h"
#include "entities/polys/CKvwPoly2.h"

// Named: the tests of this folder share one translation unit.
namespace shapes_realdoc {

// The expected angles and sweeps use this ten-digit value, and MakesTheObjectsGiven compares every
// field within 1e-9, a margin wide enough for its rounding.
constexpr double kPi = 3.141592654;

// Each kind of step a case can hold; Run handles each one in a single switch.
enum class Do { Type, Run, Click, Move, Number, Enter, Esc, Insert, Prompt, PromptWith, Runs };

// One step of a case, built only through the helpers below, which fill the fields in declaration
// order. Type and Run read text, Click and Move read at, and Number reads value. Prompt and
// PromptWith read the text number from value, and PromptWith carries its whole number in at.x.
// Runs reads runs.
struct Act {
    Do what;
    GPOINT3D at{};
    const char16_t* text = nullptr;
    double value = 0.0;   // Number: the number typed; Prompt: the text number
    // The answer LineCommandRuns must give at a Runs step.
    bool runs = false;
};

// Aggregate order is what, at, text, so {} leaves the point at the origin.
Act Typed(const char16_t* t) { return {Do::Type, {}, t}; }
// A command run as a menu entry runs it, whatever runs at the time.
Act Chosen(const char16_t* t) { return {Do::Run, {}, t}; }
// z defaults to 0, so the flat commands are clicked in the plane z = 0.
Act Clicked(double x, double y, double z = 0) { return {Do::Click, {x, y, z}}; }
Act Moved(double x, double y, double z = 0) { return {Do::Move, {x, y, z}}; }
// A number typed where a point or a distance is asked.
Act Number(double v) { return {Do::Number, {}, nullptr, v}; }
Act Entered() { return {Do::Enter}; }
Act Escaped() { return {Do::Esc}; }
// Insert, as the window manager offers it to its tracker.
Act Inserted() { return {Do::Insert}; }
// The prompt shown last is the plug-in's text n.
Act Prompted(uint32_t n) { return {Do::Prompt, {}, nullptr, double(n)}; }
// The prompt shown last is the plug-in's text n with the whole number k.
Act PromptedWith(uint32_t n, int32_t k) { return {Do::PromptWith, {double(k), 0, 0}, nullptr, double(n)}; }
// Checks that a command is or is not still running at this step, for example after a rejected
// count or radius.
Act StillRuns(bool runs) { return {Do::Runs, {}, nullptr, 0.0, runs}; }
// UNDO is typed on the command line like any other command.
Act Undone() { return {Do::Type, {}, u"UNDO"}; }

// One object as it stands: its type code and its fields in a fixed order
// by kind (see Fields).
struct Shape {
    // The code MSG_DbOType answers for the object, which also picks its fields in Fields.
    uint32_t kind;
    // The fields Fields lists for that kind, compared one by one.
    std::vector<double> v;
};

struct ShapeCase {
    // The name PrintTo prints for the case.
    const char* what;
    std::vector<Act> acts;
    std::vector<Shape> shapes;   // the objects standing at the end, in order
    int undoSteps;               // steps the master list moved on, less those undone
};

// The fields compared, by kind.
std::vector<double> Fields(IMObject* o, uint32_t kind)
{
    // Each case casts to the class the switch pairs with that type code and lists its fields in a
    // fixed order; the expected vectors in the case tables follow the same order.
    switch (kind) {
    case 0x60001: {
        const auto& p = dynamic_cast<CKvwPoint2*>(o)->Point();
        return {p.x, p.y};
    }
    case 0x60004: {
        std::vector<double> out;
        // The nodes in list order, x then y. A closed box of five nodes gives ten numbers. A null
        // node list gives an empty vector because of the nodes guard in the loop.
        IArray* nodes = dynamic_cast<CKvwPoly2*>(o)->NodeList();
        for (uint32_t i = 0; nodes && i < nodes->ArrayCount(); ++i) {
            const auto* n = static_cast<const GPOINT2D*>(nodes->ArrayAt(i));
            out.push_back(n->x);
            out.push_back(n->y);
        }
        return out;
    }
    case 0x60006: {
        const auto& c = dynamic_cast<CKvwCir2*>(o)->Circle();
        return {c.center.x, c.center.y, c.radius};
    }
    case 0x60007: {
        const auto& a = dynamic_cast<CKvwArc2*>(o)->Arc();
        // start and sweep are in radians, measured from the x direction; the upper half circle
        // expects start 0 and sweep kPi.
        return {a.center.x, a.center.y, a.radius, a.start, a.sweep};
    }
    case 0x60008: {
        const auto& e = dynamic_cast<CKvwElp2*>(o)->Ellipse();
        // For ELIPP (0, 0), (4, 0), (1, 2) the cases expect radius 4, ratio 0.5 and rotation 0.
        return {e.center.x, e.center.y, e.radius, e.ratio, e.rotation};
    }
    case 0x60009: {
        const auto& a = dynamic_cast<CKvwElA2*>(o)->Arc();
        return {a.center.x, a.center.y, a.radius, a.ratio, a.rotation, a.start, a.sweep};
    }
    case 0x60015: {
        const auto& c = dynamic_cast<CKvwCir3*>(o)->Circle();
        // The orientation is listed w, x, y, z; a circle lying flat expects (1, 0, 0, 0).
        return {c.center.x, c.center.y, c.center.z, c.radius,
                c.orientation.w, c.orientation.x, c.orientation.y, c.orientation.z};
    }
    case 0x60016: {
        const auto& a = dynamic_cast<CKvwArc3*>(o)->Arc();
        return {a.center.x, a.center.y, a.center.z, a.radius, a.start, a.sweep,
                a.orientation.w, a.orientation.x, a.orientation.y, a.orientation.z};
    }
    }
    // Any other kind yields no fields, so a case expecting fields for it fails the size check.
    return {};
}

// A case is named by what it does in the test's output.
void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.what;
}

// Adds to the base fixture a current document, a working palette manager and a window manager that
// swaps one tracker for another.
class ShapesDoc : public RealDocFixture {
protected:
    void SetUp() override
    {
        RealDocFixture::SetUp();
        // The base fixture only sets the cursor's document; its TearDown clears this slot again.
        pgp[hCurDoc] = real;
        // Replaces the base's recorder with a real palette manager; TearDown puts &palette back
        // before the base TearDown clears the slot.
        pgp[hPaletteMgr] = paletteMgr.Get();
        // The window manager keeps one tracker and answers the one before.
        winMgr.hook = [this](uint32_t id, void* parm, void** r) {
            // The hook answers MSG_WinMgrSetTracker alone: it returns the tracker before through r
            // and keeps the new one. A command that ends properly hands back the one it got, so
            // tracker returns to its earlier value.
            if (id != MSG_WinMgrSetTracker)
                return false;
            *r = tracker;
            tracker = static_cast<IMObject*>(parm);
            return true;
        };
    }
    void TearDown() override
    {
        // Aborting while the hook still stands lets a running command hand its tracker back;
        // clearing the hook first would lose that.
        if (mgr)
            mgr->CmdMgrAbortAll();
        // The hook captures this and must not outlive the fixture.
        winMgr.hook = nullptr;
        pgp[hPaletteMgr] = &palette;
        RealDocFixture::TearDown();
    }

    // Performs one step the way a user gives it, with assertions for the checking steps.
    void Run(const Act& a)
    {
        switch (a.what) {
        case Do::Type: Type(a.text); break;
        case Do::Click: Click(a.at.x, a.at.y, a.at.z); break;
        case Do::Move: Move(a.at.x, a.at.y, a.at.z); break;
        case Do::Number: TypeNumber(a.value); break;
        case Do::Enter: Enter(); break;
        case Do::Esc: Esc(); break;
        case Do::Insert:
            // Insert reaches the command only through the tracker the window manager holds, so
            // without one the step fails.
            ASSERT_NE(tracker, nullptr) << "no command tracks the keys";
            // The tracker must report the key as handled.
            EXPECT_TRUE(MsgBool(tracker->Msg(MSG_CtlKey, MsgParm(KEY_INSERT))));
            break;
        case Do::Prompt:
            ASSERT_FALSE(prompt.prompts.empty());
            // Compares with the last prompt recorded; value holds the text number exactly, as a
            // double.
            EXPECT_EQ(prompt.prompts.back(), std::u16string(KvwCmdsText(uint32_t(a.value))));
            break;
        case Do::PromptWith: {
            ASSERT_FALSE(prompt.prompts.empty());
            ObjRef<IStr> text(MakeStr());
            // Builds the expected prompt by formatting the text with the format u"i" and the whole
            // number that PromptedWith stored in at.x.
            StrFormat(text.Get(), u"i", KvwCmdsText(uint32_t(a.value)), int32_t(a.at.x));
            EXPECT_EQ(prompt.prompts.back(), std::u16string(text->StrText()));
            break;
        }
        case Do::Runs: EXPECT_EQ(LineCommandRuns(), a.runs); break;
        // Runs the command through the command manager directly, as a menu entry would, whatever
        // is running.
        case Do::Run: CmdMgrRunCmd(a.text); break;
        }
    }
    // The objects that stand: neither erased (undone) nor temporary.
    std::vector<Shape> Shapes()
    {
        std::vector<Shape> out;
        // Only top-level objects are visited. Unlike Lines in the base fixture, group members are
        // not read and unknown kinds are not reported.
        ForEachStanding(real->DocGetEntList(), [&](IMObject* o) {
            const uint32_t kind = MsgU32(o->Msg(MSG_DbOType, nullptr));
            out.push_back({kind, Fields(o, kind)});
        });
        return out;
    }

    // Owned by the fixture and destroyed with it, after TearDown has put the recorder back.
    ObjRef<IPaletteMgr> paletteMgr{MakePaletteMgr()};
    // The window manager's current tracker as the hook keeps it; null at the start and expected
    // null again at the end.
    IMObject* tracker = nullptr;
};

class ShapesRealDoc : public ShapesDoc, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapesRealDoc, MakesTheObjectsGiven)
{
    const ShapeCase& c = GetParam();
    // The master list's position before the steps; the difference at the end counts the steps
    // made, less those undone.
    const uint32_t opBefore = OpNow();
    for (size_t i = 0; i < c.acts.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Run(c.acts[i]);
    }
    // After the last step no command may still run, hold an object under construction or hold the
    // tracker.
    EXPECT_FALSE(LineCommandRuns());
    EXPECT_EQ(pgp[hCmdEnt], nullptr) << "an object under construction outlived its command";
    EXPECT_EQ(tracker, nullptr) << "a command stayed the window manager's tracker";
    const std::vector<Shape> got = Shapes();
    ASSERT_EQ(got.size(), c.shapes.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        // std::hex only affects the text that follows it in the failure message.
        EXPECT_EQ(got[i].kind, c.shapes[i].kind) << std::hex;
        ASSERT_EQ(got[i].v.size(), c.shapes[i].v.size());
        for (size_t j = 0; j < got[i].v.size(); ++j)
            EXPECT_NEAR(got[i].v[j], c.shapes[i].v[j], 1e-9) << "field " << j << " of " << std::hex << got[i].kind;
    }
    // POINT, for example: three clicks make three steps and UNDO takes one back, leaving 2.
    EXPECT_EQ(int(OpNow() - opBefore), c.undoSteps);
}

// The command manager shutting down ends ARC3 too: the window manager gets
// its tracker before back.
TEST_F(ShapesDoc, ArcThroughThreePointsGivesTheTrackerBackAtShutdown)
{
    MsgRecorder before;
    // A recorder stands in as the tracker before, so its return can be seen.
    tracker = &before;
    Type(u"ARC3");
    Click(1, 0);
    // After the first click ARC3 holds the tracker in place of the recorder.
    ASSERT_NE(tracker, &before);
    // Shutting down the command manager must end ARC3 and hand the recorder back.
    mgr->CmdMgrAbortAll();
    EXPECT_EQ(tracker, &before);
    EXPECT_EQ(pgp[hCmdEnt], nullptr);
    // The recorder lives on the stack, so the pointer is cleared before it goes out of scope.
    tracker = nullptr;
}

// The box nodes start at the first corner, change x first, and end where they began. For (0, 0) to
// (2, 1) that gives (0, 0), (2, 0), (2, 1), (0, 1), (0, 0). Esc after the first corner leaves no
// object but still one step.
const ShapeCase kPointBoxCases[] = {
    {"POINT: three points, three objects, three undo steps; UNDO takes the last back",
     {Typed(u"POINT"), Prompted(14), Clicked(1, 2), Clicked(3, 4), Clicked(5, 6), Escaped(), Undone()},
     {{0x60001, {1, 2}}, {0x60001, {3, 4}}},
     2},
    {"BOX: (0, 0) to (2, 1), the nodes in turn and closed",
     {Typed(u"BOX"), Prompted(17), Clicked(0, 0), Prompted(18), Moved(5, 5), Clicked(2, 1)},
     {{0x60004, {0, 0, 2, 0, 2, 1, 0, 1, 0, 0}}},
     1},
    {"BOX: (2, 1) to (0, 0), the same turn from the other corner",
     {Typed(u"BOX"), Clicked(2, 1), Clicked(0, 0)},
     {{0x60004, {2, 1, 0, 1, 0, 0, 2, 0, 2, 1}}},
     1},
    {"BOX: one point twice makes five equal nodes",
     {Typed(u"BOX"), Clicked(3, 3), Clicked(3, 3)},
     {{0x60004, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}}},
     1},
    {"BOX: Esc after the first corner leaves nothing",
     {Typed(u"BOX"), Clicked(3, 3), Moved(4, 4), Escaped()},
     {},
     1},
};
INSTANTIATE_TEST_SUITE_P(PointBox, ShapesRealDoc, ::testing::ValuesIn(kPointBoxCases));

// The polygon's directions step by 2π / N with 2π as the decimal constant.
constexpr double kTwoPi = 6.283185307;
// cos and sin of kTwoPi / 6 give the hexagon's second node about (0.5, 0.866) for a vertex at (1,
// 0).
const double kC60 = std::cos(kTwoPi / 6);
const double kS60 = std::sin(kTwoPi / 6);
// A triangle with vertex (2, 0) has its other nodes at (-1, ±2·kS120); with vertex (0, 1), at
// (±kS120, -0.5).
const double kS120 = std::sin(kTwoPi / 3);

// RPOLY takes the count, then the centre, then a vertex, or after an empty Enter a side's
// midpoint. N sides give N + 1 nodes, the last repeating the first. With 4 sides and the midpoint
// (1, 0), the corners lie at distance √2, the first at (1, -1). Each polygon is one step.
const ShapeCase kRPolyCases[] = {
    {"6 sides, centre (0, 0), vertex (1, 0): seven nodes, the first and last at (1, 0)",
     {Typed(u"RPOLY"), Typed(u"6"), Prompted(3), Clicked(0, 0), Prompted(20), Moved(2, 0), Clicked(1, 0)},
     {{0x60004, {1, 0, kC60, kS60, -kC60, kS60, -1, 0, -kC60, -kS60, kC60, -kS60, 1, 0}}},
     1},
    {"4 sides, an empty Enter at the vertex, then the midpoint (1, 0): sides on x = ±1 and y = ±1",
     {Typed(u"RPOLY"), Typed(u"4"), Clicked(0, 0), Entered(), Prompted(72), Clicked(1, 0)},
     {{0x60004, {1, -1, 1, 1, -1, 1, -1, -1, 1, -1}}},
     1},
    {"0 and a negative count are asked again with the default unchanged; the last count then stands",
     {Typed(u"RPOLY"), Typed(u"3"), Clicked(0, 0), Clicked(2, 0),
      Typed(u"RPOLY"), Typed(u"0"), StillRuns(true), Typed(u"-5"), StillRuns(true), Entered(), Clicked(0, 0),
      Clicked(0, 1)},
     {{0x60004, {2, 0, -1, 2 * kS120, -1, -2 * kS120, 2, 0}},
      {0x60004, {0, 1, -kS120, -0.5, kS120, -0.5, 0, 1}}},
     2},
    {"a count no polygon's node list could hold is asked again, the one before standing",
     {Typed(u"RPOLY"), Typed(u"5"), Clicked(0, 0), Clicked(1, 0), Typed(u"RPOLY"), Typed(u"2000000000"),
      StillRuns(true), PromptedWith(19, 5), Entered(), Clicked(0, 0), Clicked(0, 1)},
     {{0x60004, {1, 0, std::cos(kTwoPi / 5), std::sin(kTwoPi / 5), std::cos(2 * kTwoPi / 5),
                 std::sin(2 * kTwoPi / 5), std::cos(3 * kTwoPi / 5), std::sin(3 * kTwoPi / 5),
                 std::cos(4 * kTwoPi / 5), std::sin(4 * kTwoPi / 5), 1, 0}},
      {0x60004, {0, 1, -std::sin(kTwoPi / 5), std::cos(kTwoPi / 5), -std::sin(2 * kTwoPi / 5),
                 std::cos(2 * kTwoPi / 5), -std::sin(3 * kTwoPi / 5), std::cos(3 * kTwoPi / 5),
                 -std::sin(4 * kTwoPi / 5), std::cos(4 * kTwoPi / 5), 0, 1}}},
     2},
    {"1 side gives two equal nodes, 2 sides a line out and back",
     {Typed(u"RPOLY"), Typed(u"1"), Clicked(0, 0), Clicked(0, 2), Typed(u"RPOLY"), Typed(u"2"), Clicked(0, 0),
      Clicked(3, 0)},
     {{0x60004, {0, 2, 0, 2}}, {0x60004, {3, 0, 3 * std::cos(kTwoPi / 2), 3 * std::sin(kTwoPi / 2), 3, 0}}},
     2},
    {"an empty Enter at the centre ends the command with nothing made",
     {Typed(u"RPOLY"), Entered(), Entered()},
     {},
     0},
};
// Each table runs through the same MakesTheObjectsGiven test.
INSTANTIATE_TEST_SUITE_P(RPoly, ShapesRealDoc, ::testing::ValuesIn(kRPolyCases));

// ARC3 and ARCB mark a step before the container check and another after
// it: a run leaves the empty first step and the arc's own.
const ShapeCase kArcCases[] = {
    {"ARC3 (1, 0), (0, 1), (-1, 0): the upper half",
     {Typed(u"ARC3"), Prompted(21), Clicked(1, 0), Prompted(22), Moved(0, 3), Clicked(0, 1), Prompted(23),
      Moved(-1, 0.5), Clicked(-1, 0)},
     {{0x60007, {0, 0, 1, 0, kPi}}},
     2},
    {"ARC3 (1, 0), (0, -1), (-1, 0): the lower half, from (-1, 0) to (1, 0)",
     {Typed(u"ARC3"), Clicked(1, 0), Clicked(0, -1), Clicked(-1, 0)},
     {{0x60007, {0, 0, 1, kPi, kPi}}},
     2},
    {"ARCB (1, 0), (-1, 0), (0, 1): the same upper half",
     {Typed(u"ARCB"), Prompted(21), Clicked(1, 0), Prompted(23), Clicked(-1, 0), Prompted(24), Clicked(0, 1)},
     {{0x60007, {0, 0, 1, 0, kPi}}},
     2},
    {"Insert in ARC3 after the second point: the cursor is the bulge, the prompt 24",
     {Typed(u"ARC3"), Clicked(1, 0), Clicked(-1, 0), Prompted(23), Inserted(), Prompted(24), Clicked(0, 1)},
     {{0x60007, {0, 0, 1, 0, kPi}}},
     2},
    {"Insert in ARCB before the second point: prompt 22, the second point is on the arc",
     {Typed(u"ARCB"), Clicked(1, 0), Prompted(23), Inserted(), Prompted(22), Clicked(0, 1), Clicked(-1, 0)},
     {{0x60007, {0, 0, 1, 0, kPi}}},
     2},
    {"three points on one line: the third is asked again and the arc keeps the last shape",
     {Typed(u"ARC3"), Clicked(1, 0), Clicked(0, 1), Moved(-1, 0), Moved(2, -1), Clicked(2, -1), StillRuns(true),
      Clicked(1, 0), StillRuns(true), Clicked(-1, 0)},
     {{0x60007, {0, 0, 1, 0, kPi}}},
     2},
    {"another command chosen while ARC3 runs ends it, and the tracker before comes back",
     {Typed(u"ARC3"), Clicked(1, 0), Chosen(u"POINT"), Clicked(4, 4), Escaped()},
     {{0x60001, {4, 4}}},
     1},
    {"Esc at the first point ends ARCB with nothing marked",
     {Typed(u"ARCB"), Moved(3, 3), Escaped()},
     {},
     0},
    {"Esc with the arc under construction takes its step back; the empty one before the check stays",
     {Typed(u"ARC3"), Clicked(1, 0), Clicked(0, 1), Moved(-1, 0), Escaped()},
     {},
     1},
    {"ARCR: centre, radius 2 typed, start and end directions; a negative radius is asked again",
     {Typed(u"ARCR"), Prompted(3), Clicked(1, 1), Number(-2), StillRuns(true), Number(2), Prompted(10),
      Moved(5, 1), Clicked(9, 1), Prompted(11), Moved(1, 8), Clicked(1, 5), Escaped()},
     {{0x60007, {1, 1, 2, 0, kPi / 2}}},
     1},
    {"ARCR: the end in the start's direction sweeps 0, just clockwise of it nearly a full turn",
     {Typed(u"ARCR"), Clicked(0, 0), Number(1), Clicked(1, 0), Clicked(5, 0), Clicked(0, 0), Number(1),
      Clicked(1, 0), Clicked(1, -1e-6), Entered()},
     {{0x60007, {0, 0, 1, 0, 0}}, {0x60007, {0, 0, 1, 0, 6.283184307}}},
     2},
    {"ARCS: three arcs are three steps; Esc during the third keeps two",
     {Typed(u"ARCS"), Clicked(0, 0), Prompted(10), Moved(0, 3), Clicked(2, 0), Prompted(11), Clicked(0, 5),
      Clicked(10, 0), Clicked(10, 3), Clicked(7, 0), Clicked(20, 0), Clicked(21, 0), Moved(20, 1), Escaped()},
     {{0x60007, {0, 0, 2, 0, kPi / 2}}, {0x60007, {10, 0, 3, kPi / 2, kPi / 2}}},
     3},
};
INSTANTIATE_TEST_SUITE_P(Arc, ShapesRealDoc, ::testing::ValuesIn(kArcCases));

// ELIPP's second ellipse: centre (10, 10) and axis end (10, 12) give radius 2 and rotation π/2;
// (13, 10) lies 3 off the axis, so the ratio is 3 / 2 = 1.5. All ellipses of one run share one
// step. ELIPC's tilt gives ratio cos 60° = 0.5.
const ShapeCase kEllipseCases[] = {
    {"ELIPP (0, 0), (4, 0), (1, 2): major radius 4, ratio 0.5; a point farther out gives a ratio above 1",
     {Typed(u"ELIPP"), Prompted(3), Clicked(0, 0), Prompted(12), Moved(0, 3), Clicked(4, 0), Prompted(13),
      Moved(0, 1), Clicked(1, 2), Clicked(10, 10), Clicked(10, 12), Clicked(13, 10), Escaped()},
     {{0x60008, {0, 0, 4, 0.5, 0}}, {0x60008, {10, 10, 2, 1.5, kPi / 2}}},
     1},
    {"ELIPP: an axis end on the centre is asked again, no ratio from a radius of 0",
     {Typed(u"ELIPP"), Clicked(5, 5), Clicked(5, 5), StillRuns(true), Prompted(12), Clicked(7, 5), Clicked(5, 6),
      Escaped()},
     {{0x60008, {5, 5, 2, 0.5, 0}}},
     1},
    {"ELIPC: a tilt of 60 (degrees) gives ratio 0.5, of 0 a circle",
     {Typed(u"ELIPC"), Clicked(0, 0), Clicked(0, 2), Prompted(25), Typed(u"60"), Clicked(5, 0), Clicked(8, 0),
      Typed(u"0"), Entered()},
     {{0x60008, {0, 0, 2, 0.5, kPi / 2}}, {0x60008, {5, 0, 3, 1, 0}}},
     1},
    {"ELIPC: a tilt past a right angle shows the ellipse of its supplement, never a negative ratio",
     {Typed(u"ELIPC"), Clicked(0, 0), Clicked(2, 0), Typed(u"120"), Escaped()},
     {{0x60008, {0, 0, 2, 0.5, 0}}},
     1},
    {"ELIPI: inclination, then 4 and 1 typed: radius 4, ratio 0.25; a major radius of 0 is asked again",
     {Typed(u"ELIPI"), Clicked(0, 0), Prompted(26), Clicked(0, 10), Prompted(27), Number(0), StillRuns(true),
      Number(4), Prompted(28), Number(1), Escaped()},
     {{0x60008, {0, 0, 4, 0.25, kPi / 2}}},
     1},
    {"ELIPA: a quarter of the ellipse, and a sweep of 0 with the end on the start's direction",
     {Typed(u"ELIPA"), Clicked(0, 0), Clicked(4, 0), Clicked(0, 2), Prompted(10), Moved(1, 1), Clicked(1, 0),
      Prompted(11), Moved(-1, 1), Clicked(0, 3), Clicked(10, 0), Clicked(14, 0), Clicked(10, 2), Clicked(11, 0),
      Clicked(12, 0), Entered()},
     {{0x60009, {0, 0, 4, 0.5, 0, 0, kPi / 2}}, {0x60009, {10, 0, 4, 0.5, 0, 0, 0}}},
     1},
    {"two ellipses of one run go with one UNDO",
     {Typed(u"ELIPP"), Clicked(0, 0), Clicked(4, 0), Clicked(1, 2), Clicked(10, 0), Clicked(14, 0), Clicked(1, 2),
      Escaped(), Undone()},
     {},
     0},
};
INSTANTIATE_TEST_SUITE_P(Ellipse, ShapesRealDoc, ::testing::ValuesIn(kEllipseCases));

// The quarter turn that takes z onto y: the cosine and sine of an eighth
// turn, about x.
const double kR2 = 0.7071067811865476;

// CIR3D takes the centre, a point along the normal and a point for the radius: (3, 0, 4) lies 5
// from the origin. Unlike the flat commands, each circle or arc is its own step. A normal along y
// gives the eighth-turn values (kR2, kR2, 0, 0).
const ShapeCase kSpaceCases[] = {
    {"CIR3D (0, 0, 0), (0, 0, 5), (3, 0, 4): radius 5 in space, flat orientation",
     {Typed(u"CIR3D"), Prompted(3), Clicked(0, 0, 0), Prompted(15), Moved(1, 1, 1), Clicked(0, 0, 5), Prompted(4),
      Moved(1, 0, 0), Clicked(3, 0, 4), Escaped()},
     {{0x60015, {0, 0, 0, 5, 1, 0, 0, 0}}},
     1},
    {"CIR3D: a normal on the centre is asked again; straight down is the half turn about x; two steps",
     {Typed(u"CIR3D"), Clicked(1, 1, 1), Clicked(1, 1, 1), StillRuns(true), Clicked(1, 1, -4), Clicked(3, 1, 1),
      Clicked(0, 0, 0), Clicked(0, 5, 0), Clicked(0, 0, 2), Entered()},
     {{0x60015, {1, 1, 1, 2, 0, 1, 0, 0}}, {0x60015, {0, 0, 0, 2, kR2, kR2, 0, 0}}},
     2},
    {"ARC3D: normal straight up, start in direction 0, end at a quarter turn: a quarter arc at the centre's height",
     {Typed(u"ARC3D"), Clicked(1, 1, 3), Clicked(1, 1, 9), Prompted(10), Moved(2, 1, 3), Clicked(3, 1, 3),
      Prompted(11), Moved(0, 0, 3), Clicked(1, 4, 3), Escaped()},
     {{0x60016, {1, 1, 3, 2, 0, kPi / 2, 1, 0, 0, 0}}},
     1},
    {"ARC3D in a tilted plane takes its angles from x and y only; an end on the start's direction sweeps 0",
     {Typed(u"ARC3D"), Clicked(0, 0, 0), Clicked(0, 5, 0), Clicked(0, 3, 4), Clicked(-1, 1, 0), Clicked(0, 0, 0),
      Clicked(0, 0, 1), Clicked(2, 0, 0), Clicked(5, 0, 7), Entered()},
     {{0x60016, {0, 0, 0, 5, kPi / 2, kPi / 4, kR2, kR2, 0, 0}}, {0x60016, {0, 0, 0, 2, 0, 0, 1, 0, 0, 0}}},
     2},
};
INSTANTIATE_TEST_SUITE_P(Space, ShapesRealDoc, ::testing::ValuesIn(kSpaceCases));

// A run of CIRR or CIRD makes all its circles in one step. CIRD halves the typed diameter, so 10
// gives radius 5; a rejected diameter marks no step.
const ShapeCase kCircleRadiusCases[] = {
    {"CIRR: a negative radius typed is asked again; 10 then makes the circles",
     {Typed(u"CIRR"), Number(-10), StillRuns(true), Prompted(6), Number(10), Clicked(0, 0), Clicked(30, 0),
      Escaped()},
     {{0x60006, {0, 0, 10}}, {0x60006, {30, 0, 10}}},
     1},
    {"CIRD: a negative diameter typed is asked again and marks nothing; Esc then leaves nothing",
     {Typed(u"CIRD"), Number(-4), StillRuns(true), Escaped()},
     {},
     0},
    {"CIRD 10 typed and three centres: radius 5, one undo step",
     {Typed(u"CIRD"), Number(10), Clicked(0, 0), Clicked(30, 0), Clicked(0, 30), Entered()},
     {{0x60006, {0, 0, 5}}, {0x60006, {30, 0, 5}}, {0x60006, {0, 30, 5}}},
     1},
};
INSTANTIATE_TEST_SUITE_P(CircleRadius, ShapesRealDoc, ::testing::ValuesIn(kCircleRadiusCases));

// What one mouse move draws in each state: the cursor the command asks the
// engine for (a flat or spatial cross-hair, or the rubber line from a first
// point), and the objects drawn at once, by kind: only the object under
// construction and its axis or radius line, never the whole view.
struct CursorCase {
    // The name PrintTo prints for the case.
    const char* what;
    std::vector<Act> acts;         // the steps before the move
    GPOINT3D at;                   // where the mouse moves
    uint32_t cursor;               // the engine's cursor message, or 0
    std::vector<uint32_t> drawn;   // kinds drawn at once, in order
};

void PrintTo(const CursorCase& c, std::ostream* os)
{
    *os << c.what;
}

class ShapeCursor : public ShapesDoc, public ::testing::WithParamInterface<CursorCase> {};

// Runs the steps, then sends one cursor move straight to the current command and checks what it
// drew.
TEST_P(ShapeCursor, DrawsOnlyWhatTheMoveChanges)
{
    const CursorCase& c = GetParam();
    for (size_t i = 0; i < c.acts.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Run(c.acts[i]);
    }
    // Whatever the steps drew is forgotten, so only this move's drawing is counted.
    drawing->got.clear();
    drawing->drawn.clear();
    // A recorder stands in for the geometry engine; the cursor messages it gets are read back by
    // id.
    MsgRecorderOf<IGeoProc> engine;
    GPOINT3D at = c.at;
    MSGS_CmdDrawCsr move{drawing, &engine, &at};
    // The steps must have left a command running to receive the move.
    ASSERT_NE(pgp[hCurCmd], nullptr);
    pgp[hCurCmd]->Msg(MSG_CmdDrawCsr, &move);
    // Only the three cursor messages count; any other engine call is ignored.
    const std::vector<uint32_t> cursors = engine.Ids({MSG_GPXHCsr2, MSG_GPXHCsr3, MSG_GPLineCsr});
    if (c.cursor) {
        EXPECT_EQ(cursors, std::vector<uint32_t>{c.cursor});
    } else {
        EXPECT_TRUE(cursors.empty());
    }
    std::vector<uint32_t> kinds;
    for (IMObject* o : drawing->drawn)
        kinds.push_back(MsgU32(o->Msg(MSG_DbOType, nullptr)));
    EXPECT_EQ(kinds, c.drawn);
    // A move must draw only its own objects, never ask the document to redraw the whole view.
    EXPECT_EQ(drawing->Count(MSG_DocRedraw), 0) << "the whole view was drawn again";
    // Ends the command while the fixture still stands.
    mgr->CmdMgrAbortAll();
}

// A case with cursor 0 expects no cursor message at all, only the kinds listed, as when RPOLY
// draws the polygon out to the vertex.
const CursorCase kCursorCases[] = {
    {"POINT: a flat cross-hair", {Typed(u"POINT")}, {1, 1, 0}, MSG_GPXHCsr2, {}},
    {"BOX: the box to the cursor", {Typed(u"BOX"), Clicked(0, 0)}, {2, 1, 0}, MSG_GPXHCsr3, {0x60004}},
    {"RPOLY: the centre's cross-hair", {Typed(u"RPOLY"), Entered()}, {1, 1, 0}, MSG_GPXHCsr2, {}},
    {"RPOLY: the polygon to the vertex", {Typed(u"RPOLY"), Entered(), Clicked(0, 0)}, {1, 1, 0}, 0, {0x60004}},
    {"ARC3: the cross-hair, then the rubber line", {Typed(u"ARC3")}, {1, 1, 0}, MSG_GPXHCsr2, {}},
    {"ARC3: the rubber line from the first point", {Typed(u"ARC3"), Clicked(1, 0)}, {0, 1, 0}, MSG_GPLineCsr, {}},
    {"ARC3: three points on one line before any arc: the rubber line alone",
     {Typed(u"ARC3"), Clicked(0, 0), Clicked(1, 0)}, {2, 0, 0}, MSG_GPLineCsr, {}},
    {"ARC3: the arc through the cursor", {Typed(u"ARC3"), Clicked(1, 0), Clicked(0, 1)}, {-1, 0, 0}, 0, {0x60007}},
    {"ARCR: the arc and its radius line", {Typed(u"ARCR"), Clicked(0, 0), Number(2)}, {0, 3, 0}, 0,
     {0x60007, 0x60002}},
    {"ARCS: the circle through the cursor and its radius line", {Typed(u"ARCS"), Clicked(0, 0)}, {0, 3, 0}, 0,
     {0x60007, 0x60002}},
    {"ELIPP: the growing circle and its axis line", {Typed(u"ELIPP"), Clicked(0, 0)}, {3, 0, 0}, MSG_GPXHCsr3,
     {0x60008, 0x60002}},
    {"ELIPP: the ellipse alone for its ratio", {Typed(u"ELIPP"), Clicked(0, 0), Clicked(4, 0)}, {1, 2, 0},
     MSG_GPXHCsr3, {0x60008}},
    {"ELIPA: the arc and the line to its end", {Typed(u"ELIPA"), Clicked(0, 0), Clicked(4, 0), Clicked(0, 2),
     Clicked(1, 0)}, {0, 3, 0}, MSG_GPXHCsr3, {0x60009, 0x60002}},
    {"CIR3D: the rubber line to the normal point", {Typed(u"CIR3D"), Clicked(0, 0, 0)}, {0, 0, 5}, 0, {0x6000E}},
    {"CIR3D: the circle to the cursor", {Typed(u"CIR3D"), Clicked(0, 0, 0), Clicked(0, 0, 5)}, {3, 0, 4}, 0,
     {0x60015}},
    {"ARC3D: the arc and its line in the arc's plane", {Typed(u"ARC3D"), Clicked(0, 0, 0), Clicked(0, 0, 5)},
     {3, 0, 0}, 0, {0x60016, 0x6000E}},
};
INSTANTIATE_TEST_SUITE_P(Cursor, ShapeCursor, ::testing::ValuesIn(kCursorCases));

}  // namespace shapes_realdoc
