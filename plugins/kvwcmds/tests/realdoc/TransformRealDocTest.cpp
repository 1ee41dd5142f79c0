// Turning, scaling, mirroring and stretching lines of the drawing plug-in's
// real document through the command manager, as a user gives the steps:
// the lines are drawn with LINE and LINE3, picked with Ctrl+A and Enter,
// the numbers typed and the points clicked. Each case reads the lines back
// at its checkpoints and at the end, and the undo steps the run left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "KvTestText.h"
#include "RealDocFixture.h"
#include "transform/TransformSteps.h"

// Named: the tests of this folder share one translation unit.
namespace transform_realdoc {

// The kinds of step a case replays. Run dispatches on each one, and Check asserts on the document
// at that point of the sequence instead of giving the command input.
enum class Do { Type, Key, Click, Move, Enter, Esc, SelectAll, Check };

// One replayed step; which fields count depends on what. Type reads text, Click and Move read at
// as a world point, Key reads at.x as the key code, and Check reads lines and objects.
struct Act {
    Do what;
    GPOINT3D at{};
    const char16_t* text = nullptr;
    std::vector<Made> lines{};   // Check: the lines standing then
    int objects = -1;            // Check: every object of the entity list, erased ones too; -1 not checked
};

// The aggregate leaves lines empty and objects at -1, so only Check steps carry expectations.
Act Typed(const char16_t* t) { return {Do::Type, {}, t}; }
// z defaults to 0, so flat cases click in the plane and their lines come out with is3d false.
Act Clicked(double x, double y, double z = 0) { return {Do::Click, {x, y, z}}; }
Act Moved(double x, double y, double z = 0) { return {Do::Move, {x, y, z}}; }
Act Entered() { return {Do::Enter}; }
Act Escaped() { return {Do::Esc}; }
// Ctrl+A in a pick: every object of the drawing.
Act CtrlA() { return {Do::Key, {1, 0, 0}}; }
// Objects selected before the command starts.
Act Preselected() { return {Do::SelectAll}; }
// An objects count of -1 skips the entity-list count and checks only the standing lines.
Act Check(std::vector<Made> lines, int objects = -1) { return {Do::Check, {}, nullptr, std::move(lines), objects}; }

// Concatenates the parts in the order given, so a case's table entry reads as the user's steps one
// after another.
std::vector<Act> Join(std::initializer_list<std::vector<Act>> parts)
{
    std::vector<Act> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
// The closing Enter ends LINE before the next command is typed; in the cases this drawing is
// counted among the undo steps.
std::vector<Act> Line(double x1, double y1, double x2, double y2)
{
    return {Typed(u"LINE"), Clicked(x1, y1), Clicked(x2, y2), Entered()};
}
// Same as Line but through LINE3, with z taken from the points, so the result reads back as a
// space line.
std::vector<Act> Line3(GPOINT3D a, GPOINT3D b)
{
    return {Typed(u"LINE3"), Clicked(a.x, a.y, a.z), Clicked(b.x, b.y, b.z), Entered()};
}
// A command started and every object picked.
std::vector<Act> OnAll(const char16_t* command) { return {Typed(command), CtrlA(), Entered()}; }

// Both ends get z 0; the fields follow Made's order (is3d, a, b) as ExpectLines reads them.
Made Flat(double x1, double y1, double x2, double y2) { return {false, {x1, y1, 0}, {x2, y2, 0}}; }
Made Space(GPOINT3D a, GPOINT3D b) { return {true, a, b}; }

// One parameterised run: the steps, the lines expected once all steps are done, and how far OpNow
// moved from the start of the run.
struct TransformCase {
    const char* what;
    std::vector<Act> acts;
    std::vector<Made> lines;   // the document's lines at the end, in order
    int undoSteps;             // steps the master list moved on, the drawing included
};

// Each TransformCase in the instantiated tables below is one run of this fixture, over a fresh
// real document.
class TransformRealDoc : public RealDocFixture, public ::testing::WithParamInterface<TransformCase> {
protected:
    void SetUp() override
    {
        RealDocFixture::SetUp();
        // The pick requests work in the current document, and the mouse is
        // over the view.
        docMgr.answers[MSG_DMgrGetCurDoc] = real;
        // The document is also answered by the document-manager double, so both ways of asking for
        // the current document reach the same one.
        pgp[hCurDoc] = real;
        pgp[hOverGDraw] = drawing->engine.Get();
        // The lines are drawn into the view: their colours resolve through
        // the real palette manager.
        pgp[hPaletteMgr] = paletteMgr.Get();
        // Every case runs as in a fresh process.
        xform::RememberedAngle() = 0.0;
        // Every case runs in one process and in any order, so a value left by an earlier ROTATE or
        // SCALE would change what an empty Enter takes. With 0 and 1 here, "an empty Enter at the
        // angle in a fresh process turns nothing" holds.
        xform::RememberedFactor() = 1.0;
    }

    void TearDown() override
    {
        // A failed case can leave a command waiting for input; it is aborted before the fixture
        // tears down the document it works in.
        if (mgr)
            mgr->CmdMgrAbortAll();
        // Puts back the palette double that SetUp replaced with the real manager.
        pgp[hPaletteMgr] = &palette;
        RealDocFixture::TearDown();
    }

    void Run(const Act& a)
    {
        switch (a.what) {
        case Do::Type: Type(a.text); break;
        // The key code travels in at.x, so CtrlA sends 1.
        case Do::Key: mgr->CmdMgrKey(uint32_t(a.at.x)); break;
        case Do::Click: Click(a.at.x, a.at.y, a.at.z); break;
        case Do::Move: Move(a.at.x, a.at.y, a.at.z); break;
        case Do::Enter: Enter(); break;
        case Do::Esc: Esc(); break;
        // Marks every object selected directly, not through a command, so the run starts with a
        // selection; the test then does not expect objects to end unselected.
        case Do::SelectAll:
            for (IMObject* o : Objects())
                o->Msg(MSG_DbSetSelected, MsgParm(1));
            break;
        // A checkpoint in the middle of a run: the lines standing at that moment and, when given,
        // how many objects the list holds, erased ones included.
        case Do::Check:
            ExpectLines(a.lines);
            if (a.objects >= 0) {
                EXPECT_EQ(int(Objects().size()), a.objects) << "objects of the entity list";
            }
            break;
        }
    }
    // Every object of the entity list, erased ones too.
    std::vector<IMObject*> Objects()
    {
        std::vector<IMObject*> out;
        IMObject* list = real->DocGetEntList();
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr)))
            out.push_back(o);
        return out;
    }
    // The 1e-9 tolerance allows for trigonometry: a 90-degree turn computes cos(90°) as a tiny
    // nonzero value rather than exactly 0.
    void ExpectLines(const std::vector<Made>& want)
    {
        const std::vector<Made> got = Lines();
        // ASSERT_EQ returns from ExpectLines when the counts differ, so the loop never indexes
        // past either vector.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].is3d, want[i].is3d);
            EXPECT_NEAR(got[i].a.x, want[i].a.x, 1e-9);
            EXPECT_NEAR(got[i].a.y, want[i].a.y, 1e-9);
            EXPECT_NEAR(got[i].a.z, want[i].a.z, 1e-9);
            EXPECT_NEAR(got[i].b.x, want[i].b.x, 1e-9);
            EXPECT_NEAR(got[i].b.y, want[i].b.y, 1e-9);
            EXPECT_NEAR(got[i].b.z, want[i].b.z, 1e-9);
        }
    }

    ObjRef<IPaletteMgr> paletteMgr{MakePaletteMgr()};
};

TEST_P(TransformRealDoc, LeavesTheLinesWhereTheCommandPutThem)
{
    const TransformCase& c = GetParam();
    // Taken before the lines are drawn, so undoSteps counts the drawing too. Example: LINE3 then
    // ROTATE gives 2, and a trailing UNDO takes it back to 1.
    const uint32_t opBefore = OpNow();
    // When the case selected objects itself, they may remain selected at the end, so that check is
    // skipped.
    const bool preselected =
        std::any_of(c.acts.begin(), c.acts.end(), [](const Act& a) { return a.what == Do::SelectAll; });
    for (size_t i = 0; i < c.acts.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Run(c.acts[i]);
    }
    // By the last step every command, including any aborted by Esc, must have ended.
    EXPECT_FALSE(LineCommandRuns());
    ExpectLines(c.lines);
    EXPECT_EQ(int(OpNow() - opBefore), c.undoSteps);
    for (IMObject* o : Objects()) {
        // Checked before the erased test, so no temporary copy may survive even as an erased
        // object.
        EXPECT_FALSE(MsgBool(o->Msg(MSG_DbIsTemp, nullptr))) << "a temporary object outlived its command";
        // Erased objects are the ones kept for undo; only objects that still stand are checked for
        // selection and fading.
        if (MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
            continue;
        // What stands is drawn as drawn: neither left selected (unless the
        // user had selected it before) nor faded.
        if (!preselected) {
            EXPECT_FALSE(MsgBool(o->Msg(MSG_DbIsSelected, nullptr))) << "a line was left selected";
        }
        EXPECT_FALSE(MsgBool(o->Msg(MSG_DbIsVisRef, nullptr))) << "a line was left faded";
    }
}

const GPOINT3D kO{0, 0, 0};

// Worked example: 90 degrees about the z axis through the origin takes (1, 0, 0) to (0, 1, 0).
// With the vertical axis through (1, 1, 7), the point (2, 1, 3) keeps z 3 and its offset (1, 0)
// turns to (0, 1), giving (1, 2, 3). The 120-degree turn about (1, 1, 1) cycles x to y to z.
const TransformCase kRotateCases[] = {
    {"ROTATE 90 about the axis (0, 0, 0)-(0, 0, 1) turns +x onto +y",
     Join({Line3({1, 0, 0}, {2, 0, 0}), OnAll(u"ROTATE"), {Typed(u"90"), Clicked(0, 0, 0), Clicked(0, 0, 1)}}),
     {Space({0, 1, 0}, {0, 2, 0})},
     2},
    {"an empty Enter at the second axis point takes the vertical axis through the first",
     Join({Line3({2, 1, 3}, {3, 1, 3}), OnAll(u"ROTATE"), {Typed(u"90"), Clicked(1, 1, 7), Entered()}}),
     {Space({1, 2, 3}, {1, 3, 3})},
     2},
    {"about the x axis (0, 1, 0) goes to (0, 0, 1) and points on the axis stay",
     Join({Line3({0, 1, 0}, {2, 0, 0}), OnAll(u"ROTATE"), {Typed(u"90"), Clicked(0, 0, 0), Clicked(1, 0, 0)}}),
     {Space({0, 0, 1}, {2, 0, 0})},
     2},
    {"about (0, 0, 0)-(1, 1, 1) the point (1, 1, 1) stays and a third of a turn carries +x to +y",
     Join({Line3({1, 1, 1}, {1, 0, 0}), OnAll(u"ROTATE"), {Typed(u"120"), Clicked(0, 0, 0), Clicked(1, 1, 1)}}),
     {Space({1, 1, 1}, {0, 1, 0})},
     2},
    {"an empty Enter at the angle in a fresh process turns nothing",
     Join({Line(1, 0, 2, 0), OnAll(u"ROTATE"), {Entered(), Clicked(0, 0), Entered()}}),
     {Flat(1, 0, 2, 0)},
     2},
    {"an empty Enter at the angle takes the last run's angle",
     Join({Line(1, 0, 2, 0), OnAll(u"ROTATE"), {Typed(u"90"), Clicked(0, 0), Entered()}, OnAll(u"ROTATE"),
           {Entered(), Clicked(0, 0), Entered()}}),
     {Flat(-1, 0, -2, 0)},
     3},
    {"Esc at the first axis point changes nothing",
     Join({Line(1, 0, 2, 0), OnAll(u"ROTATE"), {Typed(u"90"), Escaped()}}),
     {Flat(1, 0, 2, 0)},
     2},
    {"UNDO after ROTATE brings the line back",
     Join({Line(1, 0, 2, 0), OnAll(u"ROTATE"), {Typed(u"90"), Clicked(0, 0), Entered(), Typed(u"UNDO")}}),
     {Flat(1, 0, 2, 0)},
     1},
};
INSTANTIATE_TEST_SUITE_P(Rotate, TransformRealDoc, ::testing::ValuesIn(kRotateCases));

// The first case turns the line by the angle from (5, 0) to (0, 5) about the origin, 90 degrees,
// giving (0, 1)-(0, 2). The second pick turns from (0, 1) to (-1, 0), another 90 degrees. The
// final Esc at the object prompt is expected to leave the line where it began, with only the LINE
// step on the list.
const TransformCase kRotAlnCases[] = {
    {"the from-direction lands on the to-direction, and the command asks for objects again",
     Join({Line(1, 0, 2, 0), OnAll(u"ROTALN"),
           {Clicked(0, 0), Clicked(5, 0), Clicked(0, 5), Check({Flat(0, 1, 0, 2)}, 2), CtrlA(), Entered(),
            Clicked(0, 0), Clicked(0, 1), Clicked(-1, 0), Check({Flat(-1, 0, -2, 0)}, 3), Escaped()}}),
     {Flat(1, 0, 2, 0)},
     1},
    {"the guide line follows the cursor and goes with the command",
     Join({Line(1, 0, 2, 0), OnAll(u"ROTALN"), {Clicked(0, 0), Moved(3, 3), Clicked(1, 0), Moved(-3, 3), Escaped()}}),
     {Flat(1, 0, 2, 0)},
     1},
};
INSTANTIATE_TEST_SUITE_P(RotAln, TransformRealDoc, ::testing::ValuesIn(kRotAlnCases));

// With base (0, 0) the cursor's direction sets the angle: (0, 5) gives 90 degrees, (5, 0) gives 0,
// and the click at (-5, 0) gives 180, so the line ends at (-1, 0)-(-2, 0). The count of 2 while
// dragging is the original plus one copy.
const TransformCase kDynRotCases[] = {
    {"the copies stand turned by the direction from the base to the cursor",
     Join({Line(1, 0, 2, 0), OnAll(u"DYNROT"),
           {Clicked(0, 0), Check({Flat(1, 0, 2, 0)}, 2), Moved(0, 5), Check({Flat(0, 1, 0, 2)}, 2), Moved(5, 0),
            Check({Flat(1, 0, 2, 0)}, 2), Clicked(-5, 0)}}),
     {Flat(-1, 0, -2, 0)},
     2},
    {"Esc while turning puts the line back",
     Join({Line(1, 0, 2, 0), OnAll(u"DYNROT"), {Clicked(0, 0), Moved(0, 5), Escaped()}}),
     {Flat(1, 0, 2, 0)},
     1},
    {"an empty Enter while turning puts the line back",
     Join({Line(1, 0, 2, 0), OnAll(u"DYNROT"), {Clicked(0, 0), Moved(0, 5), Entered()}}),
     {Flat(1, 0, 2, 0)},
     1},
};
INSTANTIATE_TEST_SUITE_P(DynRot, TransformRealDoc, ::testing::ValuesIn(kDynRotCases));

// Scaling by 2 about (1, 1) takes (2, 1) to (3, 1) and (3, 1) to (5, 1). A second run at the
// remembered 2 then gives (5, 1) and (9, 1), and -1 takes (2, 1) and (3, 1) to (0, 1) and (-1, 1).
const TransformCase kScaleCases[] = {
    {"SCALE 2 about (1, 1)",
     Join({Line(2, 1, 3, 1), OnAll(u"SCALE"), {Typed(u"2"), Clicked(1, 1)}}),
     {Flat(3, 1, 5, 1)},
     2},
    {"an empty Enter at the factor in a fresh process replaces the line by an unchanged copy",
     Join({Line(2, 1, 3, 1), OnAll(u"SCALE"), {Entered(), Clicked(1, 1), Check({Flat(2, 1, 3, 1)}, 2)}}),
     {Flat(2, 1, 3, 1)},
     2},
    {"an empty Enter at the factor takes the last run's factor",
     Join({Line(2, 1, 3, 1), OnAll(u"SCALE"), {Typed(u"2"), Clicked(1, 1)}, OnAll(u"SCALE"),
           {Entered(), Clicked(1, 1)}}),
     {Flat(5, 1, 9, 1)},
     3},
    {"a factor of 0 collapses the line onto the base point",
     Join({Line(2, 1, 3, 1), OnAll(u"SCALE"), {Typed(u"0"), Clicked(1, 1)}}),
     {Flat(1, 1, 1, 1)},
     2},
    {"a factor of -1 mirrors the line through the base point",
     Join({Line(2, 1, 3, 1), OnAll(u"SCALE"), {Typed(u"-1"), Clicked(1, 1)}}),
     {Flat(0, 1, -1, 1)},
     2},
    {"Esc at the base point leaves the line as it was",
     Join({Line(2, 1, 3, 1), OnAll(u"SCALE"), {Typed(u"2"), Escaped()}}),
     {Flat(2, 1, 3, 1)},
     1},
};
INSTANTIATE_TEST_SUITE_P(Scale, TransformRealDoc, ::testing::ValuesIn(kScaleCases));

// With base (0, 0), the checks expect factor 2 with the cursor at (1, 0), the floor 0.01 at (-3,
// 0) and 1.5 at (0.5, 0). The second case expects 3 with the cursor at (0, 4, 2). The closing
// click keeps the last factor shown and adds one step, not two.
const TransformCase kDynSclCases[] = {
    {"the copies stand at the cursor's scale, never below a hundredth, and the final point adds no step",
     Join({Line(1, 0, 2, 0), OnAll(u"DYNSCL"),
           {Clicked(0, 0), Moved(1, 0), Check({Flat(2, 0, 4, 0)}, 2), Moved(-3, 0), Check({Flat(0.01, 0, 0.02, 0)}, 2),
            Moved(0.5, 0), Check({Flat(1.5, 0, 3, 0)}, 2), Clicked(9, 9)}}),
     {Flat(1.5, 0, 3, 0)},
     2},
    {"with the cursor straight above the base point the z distance drives the scale",
     Join({Line(1, 0, 2, 0), OnAll(u"DYNSCL"), {Clicked(0, 0, 0), Moved(0, 4, 2), Clicked(0, 4, 2)}}),
     {Flat(3, 0, 6, 0)},
     2},
    {"Esc while scaling puts the line back",
     Join({Line(1, 0, 2, 0), OnAll(u"DYNSCL"), {Clicked(0, 0), Moved(3, 0), Escaped()}}),
     {Flat(1, 0, 2, 0)},
     1},
};
INSTANTIATE_TEST_SUITE_P(DynScl, TransformRealDoc, ::testing::ValuesIn(kDynSclCases));

// Reflection across the line through the two points: across y = 0, (3, 2) goes to (3, -2); across
// y = x it goes to (2, 3). Equal points take the horizontal through them, so for (0, 1) the y of 2
// becomes 0. A Check count of 1 while following shows no copy is made before the second point.
const TransformCase kMirrorCases[] = {
    {"across the x axis (3, 2) goes to (3, -2)",
     Join({Line(3, 2, 4, 2), OnAll(u"MIRROR"), {Clicked(0, 0), Clicked(1, 0)}}),
     {Flat(3, -2, 4, -2)},
     2},
    {"across the y axis (3, 2) goes to (-3, 2)",
     Join({Line(3, 2, 4, 2), OnAll(u"MIRROR"), {Clicked(0, 0), Clicked(0, 1)}}),
     {Flat(-3, 2, -4, 2)},
     2},
    {"across the diagonal (3, 2) goes to (2, 3)",
     Join({Line(3, 2, 4, 2), OnAll(u"MIRROR"), {Clicked(0, 0), Clicked(1, 1)}}),
     {Flat(2, 3, 2, 4)},
     2},
    {"a second point equal to the first mirrors across the horizontal through it",
     Join({Line(3, 2, 4, 2), OnAll(u"MIRROR"), {Clicked(0, 1), Clicked(0, 1)}}),
     {Flat(3, 0, 4, 0)},
     2},
    {"the mirrored line follows the cursor without a copy before the second point",
     Join({Line(3, 2, 4, 2), OnAll(u"MIRROR"),
           {Clicked(0, 0), Moved(5, 5), Moved(0, 5), Check({Flat(3, 2, 4, 2)}, 1), Clicked(1, 0)}}),
     {Flat(3, -2, 4, -2)},
     2},
    {"MIRCPY keeps the line and adds the mirrored copy",
     Join({Line(3, 2, 4, 2), OnAll(u"MIRCPY"), {Clicked(0, 0), Clicked(1, 0)}}),
     {Flat(3, 2, 4, 2), Flat(3, -2, 4, -2)},
     2},
    {"one UNDO after MIRCPY takes the copy away",
     Join({Line(3, 2, 4, 2), OnAll(u"MIRCPY"), {Clicked(0, 0), Clicked(1, 0), Typed(u"UNDO")}}),
     {Flat(3, 2, 4, 2)},
     1},
    {"one UNDO after MIRROR brings the line back unchanged",
     Join({Line(3, 2, 4, 2), OnAll(u"MIRROR"), {Clicked(0, 0), Clicked(1, 0), Typed(u"UNDO")}}),
     {Flat(3, 2, 4, 2)},
     1},
    {"z is not changed by the reflection",
     Join({Line3({3, 2, 5}, {4, 2, 7}), OnAll(u"MIRROR"), {Clicked(0, 0), Clicked(1, 0)}}),
     {Space({3, -2, 5}, {4, -2, 7})},
     2},
    {"Esc after the first point shows the line where it was and leaves nothing to undo",
     Join({Line(3, 2, 4, 2), OnAll(u"MIRROR"), {Clicked(0, 0), Moved(1, 1), Escaped()}}),
     {Flat(3, 2, 4, 2)},
     1},
    {"Esc in MIRCPY after the first point adds nothing",
     Join({Line(3, 2, 4, 2), OnAll(u"MIRCPY"), {Clicked(0, 0), Moved(1, 1), Escaped()}}),
     {Flat(3, 2, 4, 2)},
     1},
};
INSTANTIATE_TEST_SUITE_P(Mirror, TransformRealDoc, ::testing::ValuesIn(kMirrorCases));

// The corner picked second is the base of the move. With window (8, -1)-(12, 1), only the end (10,
// 0) is inside, and the destination (14, 1) is +2 from (12, 1), so it ends at (12, 0). The border
// case moves (10, 5) by 13 - 12 = 1. In the wholly-inside case both ends move by (3, 2). Check({},
// 1) mid-drag expects no standing line and only the original in the list.
const TransformCase kStretchCases[] = {
    {"the end inside the window moves by the corner's distance to the destination",
     Join({Line(0, 0, 10, 0), {Typed(u"STRETCH"), Clicked(8, -1), Clicked(12, 1), Clicked(14, 1)}}),
     {Flat(0, 0, 12, 0)},
     2},
    {"dragged up, the end moves up",
     Join({Line(0, 0, 10, 0), {Typed(u"STRETCH"), Clicked(8, -1), Clicked(12, 1), Clicked(12, 3)}}),
     {Flat(0, 0, 10, 2)},
     2},
    {"QSTRETCH gives the same",
     Join({Line(0, 0, 10, 0), {Typed(u"QSTRETCH"), Clicked(8, -1), Clicked(12, 1), Clicked(14, 1)}}),
     {Flat(0, 0, 12, 0)},
     2},
    {"a point on the window's border moves",
     Join({Line(0, 5, 10, 5), {Typed(u"STRETCH"), Clicked(10, 4), Clicked(12, 5), Clicked(13, 5)}}),
     {Flat(0, 5, 11, 5)},
     2},
    {"corners given in the other order find the same line, measured from the second corner",
     Join({Line(0, 0, 10, 0), {Typed(u"STRETCH"), Clicked(12, -1), Clicked(8, 1), Clicked(10, 1)}}),
     {Flat(0, 0, 12, 0)},
     2},
    {"a line wholly inside the window moves",
     Join({Line(20, 20, 22, 21), {Typed(u"STRETCH"), Clicked(19, 19), Clicked(23, 22), Clicked(26, 24)}}),
     {Flat(23, 22, 25, 23)},
     2},
    {"a line selected before the command is left alone",
     Join({Line(0, 0, 10, 0), {Preselected(), Typed(u"STRETCH"), Clicked(8, -1), Clicked(12, 1), Clicked(14, 1)}}),
     {Flat(0, 0, 10, 0)},
     2},
    {"a line in space is tested in x and y only",
     Join({Line3({0, 0, 40}, {10, 0, 40}), {Typed(u"STRETCH"), Clicked(8, -1), Clicked(12, 1), Clicked(14, 1)}}),
     {Space({0, 0, 40}, {12, 0, 40})},
     2},
    {"the copies while dragging are thrown away at every move",
     Join({Line(0, 0, 10, 0), {Typed(u"STRETCH"), Clicked(8, -1), Clicked(12, 1), Moved(13, 1), Moved(15, 2),
                                Check({}, 1), Clicked(14, 1)}}),
     {Flat(0, 0, 12, 0)},
     2},
    {"Esc while dragging shows the line again where it was",
     Join({Line(0, 0, 10, 0), {Typed(u"STRETCH"), Clicked(8, -1), Clicked(12, 1), Moved(13, 1), Escaped()}}),
     {Flat(0, 0, 10, 0)},
     1},
    {"a window that touches nothing changes nothing",
     Join({Line(0, 0, 10, 0), {Typed(u"STRETCH"), Clicked(30, 30), Clicked(40, 40), Moved(41, 41), Clicked(45, 45)}}),
     {Flat(0, 0, 10, 0)},
     2},
    {"a group wholly inside the window moves whole",
     Join({Line(0, 0, 10, 0), Line(0, 5, 10, 5), OnAll(u"GROUP"),
           {Typed(u"STRETCH"), Clicked(-1, -1), Clicked(11, 6), Clicked(13, 7)}}),
     {Flat(2, 1, 12, 1), Flat(2, 6, 12, 6)},
     5},
    {"a group touched through one member is taken whole, and only the points inside the window move",
     Join({Line(0, 0, 10, 0), Line(0, 5, 10, 5), OnAll(u"GROUP"),
           {Typed(u"STRETCH"), Clicked(8, -1), Clicked(12, 1), Clicked(14, 1)}}),
     {Flat(0, 0, 12, 0), Flat(0, 5, 10, 5)},
     5},
    {"UNDO after STRETCH brings the line back",
     Join({Line(0, 0, 10, 0), {Typed(u"STRETCH"), Clicked(8, -1), Clicked(12, 1), Clicked(14, 1), Typed(u"UNDO")}}),
     {Flat(0, 0, 10, 0)},
     1},
};
INSTANTIATE_TEST_SUITE_P(Stretch, TransformRealDoc, ::testing::ValuesIn(kStretchCases));

// The prompts show the remembered values: the angle in degrees.
TEST_F(TransformRealDoc, ThePromptsShowTheRememberedAngleInDegreesAndTheFactor)
{
    // The first ROTATE is completed with 90 so that the second one, left waiting at its first
    // prompt, shows the remembered angle.
    for (const Act& a : Join({Line(1, 0, 2, 0), OnAll(u"ROTATE"), {Typed(u"90"), Clicked(0, 0), Entered()},
                              OnAll(u"ROTATE")}))
        Run(a);
    ASSERT_FALSE(prompt.prompts.empty());
    EXPECT_NE(prompt.prompts.back().find(u"90"), std::u16string::npos);
    EXPECT_EQ(prompt.prompts.back().find(u"5156"), std::u16string::npos);
    // Ends the waiting ROTATE before SCALE is typed, so the last prompt read next comes from
    // SCALE.
    Esc();
    for (const Act& a : Join({OnAll(u"SCALE"), {Typed(u"2.5"), Clicked(0, 0)}, OnAll(u"SCALE")}))
        Run(a);
    ASSERT_FALSE(prompt.prompts.empty());
    EXPECT_NE(prompt.prompts.back().find(u"2.5"), std::u16string::npos);
    Esc();
}

// A long drag leaves nothing behind: the copies of every move are let go
// within the move, and their ids' slots emptied.
TEST_F(TransformRealDoc, AThousandStretchMovesLeaveNoObjectOrIdBehind)
{
    for (const Act& a : Line(0, 0, 10, 0))
        Run(a);
    for (const Act& a : Line(9, 5, 11, 5))
        Run(a);
    // Counts the ids from 1 to upTo that the document still resolves; a copy whose slot was not
    // emptied would raise the count.
    auto filledSlots = [this](uint32_t upTo) {
        int n = 0;
        for (uint32_t id = 1; id <= upTo; ++id)
            if (real->Msg(MSG_IndexGet, MsgParm(id)))
                ++n;
        return n;
    };
    // The scan stops at 4000 ids, the bound chosen for ids made during the run.
    const uint32_t span = 4000;
    const int slotsBefore = filledSlots(span);
    const size_t objectsBefore = Objects().size();
    Type(u"STRETCH");
    Click(8, -1);
    Click(12, 6);
    // The cursor cycles x over 12 to 18 and y over 6 to 8, so consecutive moves differ and each
    // move makes fresh copies.
    for (int i = 0; i < 1000; ++i)
        Move(12 + (i % 7), 6 + (i % 3));
    EXPECT_EQ(Objects().size(), objectsBefore);
    EXPECT_EQ(filledSlots(span), slotsBefore);
    Click(14, 6);
    // The window (8, -1)-(12, 6) takes the end (10, 0) and the whole second line. Moving +2 in x
    // from (12, 6) gives the lines checked below, and each original is kept erased beside its
    // replacement.
    EXPECT_EQ(Objects().size(), objectsBefore + 2) << "the two stretched lines stand beside the two kept for undo";
    EXPECT_EQ(filledSlots(span), slotsBefore);
    ExpectLines({Flat(0, 0, 12, 0), Flat(11, 5, 13, 5)});
}

// With no drawing under the canvas, each command starts, takes Esc at its
// first prompt and ends without touching anything.
TEST_F(TransformRealDoc, EachCommandEndsCleanlyWithNoDrawingOpen)
{
    for (const Act& a : Line(1, 0, 2, 0))
        Run(a);
    // The canvas now reports no document, so each command below finds no drawing to work in.
    canvas.answers[MSG_CtlGetDoc] = nullptr;
    for (const char16_t* name :
         {u"ROTATE", u"ROTALN", u"DYNROT", u"SCALE", u"DYNSCL", u"MIRROR", u"MIRCPY", u"STRETCH", u"QSTRETCH"}) {
        SCOPED_TRACE(KvNarrow(name));
        Type(name);
        Esc();
        EXPECT_FALSE(LineCommandRuns());
    }
    // The line drawn before the canvas lost its document must be unchanged by all nine commands.
    ExpectLines({Flat(1, 0, 2, 0)});
}

}  // namespace transform_realdoc
