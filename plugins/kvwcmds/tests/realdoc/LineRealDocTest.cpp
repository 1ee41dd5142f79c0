// The line commands drawing into the real drawing document of the drawing
// plug-in: the objects are the plug-in's own 2-D and 3-D lines, made by the
// document by kind, their ends set as the commands set them, kept in the
// document's entity list and undone and redone by the real master list.
#include <gtest/gtest.h>

#include "RealDocFixture.h"

namespace {

// The kinds of step a case replays, in the order the user would give them.
enum class Do { Type, Click, Enter, Esc };

// One replayed step: only Click reads `at` and only Type reads `text`; Enter and Esc leave both at
// their defaults.
struct Act {
    Do what;
    GPOINT3D at{};
    const char16_t* text = nullptr;
};

Act Typed(const char16_t* t) { return {Do::Type, {}, t}; }
// z defaults to 0, so the 2-D commands' clicks lie in the plane z = 0, which the expected 2-D
// lines repeat as their third coordinate.
Act Clicked(double x, double y, double z = 0) { return {Do::Click, {x, y, z}}; }
Act Entered() { return {Do::Enter}; }
Act Escaped() { return {Do::Esc}; }

struct RealDocCase {
    const char* what;
    std::vector<Act> acts;
    std::vector<Made> lines;   // the document's lines at the end, in order
    // undoSteps is compared with how far OpNow() moved over the whole run; the table gives 1 for
    // two chains followed by one UNDO, so a step taken back does not count.
    int undoSteps;             // steps the master list moved on
};

class LineRealDoc : public RealDocFixture, public ::testing::WithParamInterface<RealDocCase> {};

TEST_P(LineRealDoc, LeavesTheRealDrawingHoldingTheLinesDrawn)
{
    const RealDocCase& c = GetParam();
    const uint32_t opBefore = OpNow();
    // Steps run strictly in table order; a chain ends only at an Enter or Esc in the list.
    for (const Act& a : c.acts) {
        switch (a.what) {
        case Do::Type: Type(a.text); break;
        case Do::Click: Click(a.at.x, a.at.y, a.at.z); break;
        case Do::Enter: Enter(); break;
        case Do::Esc: Esc(); break;
        }
    }
    // Once every act has run, no line command may still be waiting for a point, whichever way the
    // chain ended.
    EXPECT_FALSE(LineCommandRuns());
    EXPECT_EQ(pgp[hCmdEnt], nullptr) << "the open line outlived its command";
    // The cast to int makes a step count that went backwards show as a negative number rather than
    // a huge unsigned one.
    EXPECT_EQ(int(OpNow() - opBefore), c.undoSteps);
    const std::vector<Made> got = Lines();
    // ASSERT stops the test before the loop below can index past the shorter of the two vectors.
    ASSERT_EQ(got.size(), c.lines.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].is3d, c.lines[i].is3d);
        EXPECT_DOUBLE_EQ(got[i].a.x, c.lines[i].a.x);
        EXPECT_DOUBLE_EQ(got[i].a.y, c.lines[i].a.y);
        EXPECT_DOUBLE_EQ(got[i].a.z, c.lines[i].a.z);
        EXPECT_DOUBLE_EQ(got[i].b.x, c.lines[i].b.x);
        EXPECT_DOUBLE_EQ(got[i].b.y, c.lines[i].b.y);
        EXPECT_DOUBLE_EQ(got[i].b.z, c.lines[i].b.z);
    }
}

// Each chain of n clicks ends in n-1 lines that share their inner points, e.g. 10,10 / 40,10 /
// 40,40 gives two lines that meet at 40,10.
const RealDocCase kRealDocCases[] = {
    {"three points give two lines sharing the middle point",
     {Typed(u"LINE"), Clicked(10, 10), Clicked(40, 10), Clicked(40, 40), Entered()},
     {{false, {10, 10, 0}, {40, 10, 0}}, {false, {40, 10, 0}, {40, 40, 0}}},
     1},
    {"LINE2 is the same command",
     {Typed(u"LINE2"), Clicked(-5, 2.5), Clicked(7.25, 2.5), Entered()},
     {{false, {-5, 2.5, 0}, {7.25, 2.5, 0}}},
     1},
    {"LINE3 makes lines in space, each end where it was given",
     {Typed(u"LINE3"), Clicked(1, 2, 3), Clicked(4, 5, 6), Clicked(-1, 0, 9), Entered()},
     {{true, {1, 2, 3}, {4, 5, 6}}, {true, {4, 5, 6}, {-1, 0, 9}}},
     1},
    {"the same point twice gives a line of length 0",
     {Typed(u"LINE"), Clicked(20, 20), Clicked(20, 20), Entered()},
     {{false, {20, 20, 0}, {20, 20, 0}}},
     1},
    {"Esc in a chain keeps the finished lines and leaves no open line behind",
     {Typed(u"LINE"), Clicked(10, 10), Clicked(40, 10), Escaped()},
     {{false, {10, 10, 0}, {40, 10, 0}}},
     1},
    {"Esc after the first point leaves the drawing empty",
     {Typed(u"LINE3"), Clicked(10, 10, 1), Escaped()},
     {},
     1},
    {"UNDO takes the whole chain back and REDO brings it again",
     {Typed(u"LINE"), Clicked(0, 0), Clicked(3, 0), Clicked(3, 4), Entered(), Typed(u"UNDO"), Typed(u"REDO")},
     {{false, {0, 0, 0}, {3, 0, 0}}, {false, {3, 0, 0}, {3, 4, 0}}},
     1},
    {"one UNDO after two chains takes back only the second",
     {Typed(u"LINE"), Clicked(0, 0), Clicked(3, 0), Entered(), Typed(u"LINE3"), Clicked(0, 1, 2), Clicked(3, 1, 2),
      Entered(), Typed(u"UNDO")},
     {{false, {0, 0, 0}, {3, 0, 0}}},
     1},
    {"an empty Enter at rest runs the ended command again",
     {Typed(u"LINE"), Clicked(0, 0), Clicked(1, 0), Entered(), Entered(), Clicked(0, 2), Clicked(1, 2), Entered()},
     {{false, {0, 0, 0}, {1, 0, 0}}, {false, {0, 2, 0}, {1, 2, 0}}},
     2},
};

// The cases are named Case0, Case1 and so on, because gtest allows only letters, digits and
// underscores in test names and the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, LineRealDoc, ::testing::ValuesIn(kRealDocCases),
                         [](const ::testing::TestParamInfo<RealDocCase>& i) { return "Case" + std::to_string(i.index); });

}  // namespace
