// The circle commands drawing into the drawing plug-in's real document
// through the command manager, as a user gives the steps: points clicked,
// distances typed, the mouse moved, Esc, an empty Enter and UNDO. Each case
// reads back the circles that stand at the end (centre and radius), the
// circle under construction where the mouse was moved, and the undo steps
// the run left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RealDocFixture.h"
#include "entities/geom/CKvwCir2.h"

// Named: the tests of this folder share one translation unit.
namespace circle_realdoc {

// Type, Click, Move, Enter and Esc feed input; Work and Runs only check the state at that point.
enum class Do { Type, Click, Move, Enter, Esc, Work, Runs };

// The helpers below fill the fields in declaration order (what, at, text, radius, runs), so that
// order must stay.
struct Act {
    Do what;
    GPOINT2D at{};
    const char16_t* text = nullptr;
    double radius = 0.0;   // Work: the radius of the circle under construction
    bool runs = false;     // Runs: whether the command still runs
};

Act Typed(const char16_t* t) { return {Do::Type, {}, t}; }
Act Clicked(double x, double y) { return {Do::Click, {x, y}}; }
Act Moved(double x, double y) { return {Do::Move, {x, y}}; }
Act Entered() { return {Do::Enter}; }
Act Escaped() { return {Do::Esc}; }
// The circle under construction stands there with that radius.
Act Working(double x, double y, double r) { return {Do::Work, {x, y}, nullptr, r}; }
Act StillRuns(bool runs) { return {Do::Runs, {}, nullptr, 0.0, runs}; }

struct Circle {
    double x, y, r;
};

struct CircleCase {
    const char* what;
    std::vector<Act> acts;
    std::vector<Circle> circles;   // the circles standing at the end, in order
    // Counted as OpNow() after the run less OpNow() before it, so each UNDO takes one off.
    int undoSteps;                 // steps the master list moved on, less those undone
};

class CircleRealDoc : public RealDocFixture, public ::testing::WithParamInterface<CircleCase> {
protected:
    void SetUp() override
    {
        RealDocFixture::SetUp();
        // The commands draw into the current document, so it must be the real one.
        pgp[hCurDoc] = real;
        // The circles are drawn into the view: their colours resolve
        // through the real palette manager.
        pgp[hPaletteMgr] = paletteMgr.Get();
    }
    void TearDown() override
    {
        // Running commands are aborted first, so none outlives the palette manager set in SetUp.
        if (mgr)
            mgr->CmdMgrAbortAll();
        // The fixture's own palette double is put back before the base TearDown runs.
        pgp[hPaletteMgr] = &palette;
        RealDocFixture::TearDown();
    }

    void Run(const Act& a)
    {
        switch (a.what) {
        case Do::Type: Type(a.text); break;
        case Do::Click: Click(a.at.x, a.at.y); break;
        case Do::Move: Move(a.at.x, a.at.y); break;
        case Do::Enter: Enter(); break;
        case Do::Esc: Esc(); break;
        case Do::Work: {
            // The circle under construction is found at hCmdEnt; it must be a CKvwCir2 marked
            // temporary.
            auto* work = dynamic_cast<CKvwCir2*>(pgp[hCmdEnt]);
            ASSERT_NE(work, nullptr) << "no circle under construction";
            EXPECT_TRUE(MsgBool(work->Msg(MSG_DbIsTemp, nullptr)));
            EXPECT_NEAR(work->Circle().center.x, a.at.x, 1e-9);
            EXPECT_NEAR(work->Circle().center.y, a.at.y, 1e-9);
            EXPECT_NEAR(work->Circle().radius, a.radius, 1e-9);
            break;
        }
        case Do::Runs: EXPECT_EQ(LineCommandRuns(), a.runs); break;
        }
    }
    // The circles that stand: neither erased (undone) nor temporary.
    std::vector<Circle> Circles()
    {
        std::vector<Circle> out;
        // Walks from MSG_DbFirstSL through MSG_DbNextMain until MSG_DbSLEnd; any other kind of
        // object is reported, then skipped.
        IMObject* list = real->DocGetEntList();
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr))) {
            if (MsgBool(o->Msg(MSG_DbIsErased, nullptr)) || MsgBool(o->Msg(MSG_DbIsTemp, nullptr)))
                continue;
            auto* c = dynamic_cast<CKvwCir2*>(o);
            if (!c) {
                ADD_FAILURE() << "an object that is no circle: " << std::hex << MsgU32(o->Msg(MSG_DbOType, nullptr));
                continue;
            }
            EXPECT_EQ(MsgU32(o->Msg(MSG_DbOType, nullptr)), 0x60006u);
            out.push_back({c->Circle().center.x, c->Circle().center.y, c->Circle().radius});
        }
        return out;
    }

    ObjRef<IPaletteMgr> paletteMgr{MakePaletteMgr()};
};

TEST_P(CircleRealDoc, MakesTheCirclesGiven)
{
    const CircleCase& c = GetParam();
    // Read before the first step so the run's undo steps can be counted at the end.
    const uint32_t opBefore = OpNow();
    for (size_t i = 0; i < c.acts.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Run(c.acts[i]);
    }
    EXPECT_FALSE(LineCommandRuns());
    // When the command ends, its circle under construction must be gone from hCmdEnt.
    EXPECT_EQ(pgp[hCmdEnt], nullptr) << "a circle under construction outlived its command";
    const std::vector<Circle> got = Circles();
    ASSERT_EQ(got.size(), c.circles.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, c.circles[i].x, 1e-9);
        EXPECT_NEAR(got[i].y, c.circles[i].y, 1e-9);
        EXPECT_NEAR(got[i].r, c.circles[i].r, 1e-9);
    }
    EXPECT_EQ(int(OpNow() - opBefore), c.undoSteps);
}

const CircleCase kCir2Cases[] = {
    {"the two ends of a diameter; the circle follows the cursor until the second",
     {Typed(u"CIR2"), Clicked(0, 0), Moved(6, 0), Working(3, 0, 3), Moved(0, 8), Working(0, 4, 4), Clicked(4, 0),
      Escaped()},
     {{2, 0, 2}},
     1},
    {"the same point twice makes a circle of radius 0 there",
     {Typed(u"CIR2"), Clicked(3, 4), Clicked(3, 4), Entered()},
     {{3, 4, 0}},
     1},
    {"every circle is an undo step of its own, and UNDO takes the last one back",
     {Typed(u"CIR2"), Clicked(0, 0), Clicked(2, 0), Clicked(10, 0), Clicked(10, 6), Escaped(), Typed(u"UNDO")},
     {{1, 0, 1}},
     1},
    {"Esc after the first end leaves nothing",
     {Typed(u"CIR2"), Clicked(0, 0), Moved(2, 0), Escaped()},
     {},
     1},
};
INSTANTIATE_TEST_SUITE_P(Cir2, CircleRealDoc, ::testing::ValuesIn(kCir2Cases));

const CircleCase kCir3Cases[] = {
    {"(0, 0), (2, 0), (1, 1) make the circle of centre (1, 0) and radius 1",
     {Typed(u"CIR3"), Clicked(0, 0), Moved(0, 2), Working(0, 1, 1), Clicked(2, 0), Moved(1, -1), Working(1, 0, 1),
      Clicked(1, 1), Escaped()},
     {{1, 0, 1}},
     1},
    {"three points on one line: the preview keeps the last circle, the third point is asked again",
     {Typed(u"CIR3"), Clicked(0, 0), Clicked(2, 0), Moved(1, 1), Working(1, 0, 1), Moved(4, 0), Working(1, 0, 1),
      Clicked(4, 0), StillRuns(true), Working(1, 0, 1), Clicked(1, -1), Escaped()},
     {{1, 0, 1}},
     1},
    {"two points that coincide make no circle, and Esc then leaves nothing",
     {Typed(u"CIR3"), Clicked(5, 5), Moved(7, 5), Working(6, 5, 1), Clicked(7, 5), Clicked(5, 5), StillRuns(true),
      Clicked(7, 5), StillRuns(true), Escaped()},
     {},
     1},
    {"two circles, two undo steps",
     {Typed(u"CIR3"), Clicked(0, 0), Clicked(2, 0), Clicked(1, 1), Clicked(10, 0), Clicked(14, 0), Clicked(12, 2),
      Entered()},
     {{1, 0, 1}, {12, 0, 2}},
     2},
};
INSTANTIATE_TEST_SUITE_P(Cir3, CircleRealDoc, ::testing::ValuesIn(kCir3Cases));

const CircleCase kCirPCases[] = {
    {"a centre and three points make three concentric circles in one undo step",
     {Typed(u"CIRP"), Clicked(1, 1), Working(1, 1, 0), Moved(1, 4), Working(1, 1, 3), Clicked(2, 1), Clicked(1, 3),
      Working(1, 1, 0), Clicked(4, 5), Escaped()},
     {{1, 1, 1}, {1, 1, 2}, {1, 1, 5}},
     1},
    {"one UNDO removes every circle of the run",
     {Typed(u"CIRP"), Clicked(0, 0), Clicked(1, 0), Clicked(2, 0), Clicked(3, 0), Entered(), Typed(u"UNDO")},
     {},
     0},
};
INSTANTIATE_TEST_SUITE_P(CirP, CircleRealDoc, ::testing::ValuesIn(kCirPCases));

const CircleCase kCirRDCases[] = {
    {"CIRR 10 (measured) and three centres make three circles of radius 10; the circle follows the cursor",
     {Typed(u"CIRR"), Clicked(0, 0), Clicked(10, 0), Working(0, 0, 10), Moved(5, 6), Working(5, 6, 10), Clicked(0, 0), Clicked(30, 0),
      Clicked(0, 30), Moved(7, 8), Working(7, 8, 10), Escaped()},
     {{0, 0, 10}, {30, 0, 10}, {0, 30, 10}},
     1},
    {"CIRD 10 (measured) makes circles of radius 5",
     {Typed(u"CIRD"), Clicked(0, 0), Clicked(10, 0), Moved(1, 2), Working(1, 2, 5), Clicked(0, 0), Clicked(30, 0), Clicked(0, 30),
      Entered()},
     {{0, 0, 5}, {30, 0, 5}, {0, 30, 5}},
     1},
    {"one UNDO removes every circle of a CIRR run",
     {Typed(u"CIRR"), Clicked(0, 0), Clicked(10, 0), Clicked(0, 0), Clicked(30, 0), Clicked(0, 30), Escaped(), Typed(u"UNDO")},
     {},
     0},
    {"one UNDO removes every circle of a CIRD run",
     {Typed(u"CIRD"), Clicked(0, 0), Clicked(10, 0), Clicked(0, 0), Clicked(30, 0), Clicked(0, 30), Escaped(), Typed(u"UNDO")},
     {},
     0},
    {"Esc at the radius leaves nothing and marks no step",
     {Typed(u"CIRR"), Escaped()},
     {},
     0},
};
INSTANTIATE_TEST_SUITE_P(CirRD, CircleRealDoc, ::testing::ValuesIn(kCirRDCases));

}  // namespace circle_realdoc
