// The line commands driven through the command manager as a user drives
// them: typed names, clicks, mouse moves, Enter and Esc, checked on the
// document's objects, its undo steps and the pixels of its view.
#include <gtest/gtest.h>

#include "../support/LineCmdFixture.h"

namespace {

// Each kind of step maps to one fixture call in the test's switch; Undo and Redo reach the same
// Type calls with "UNDO" and "REDO".
enum class Act { Type, Click, Move, Enter, Esc, Undo, Redo };

// The x and y fields matter only to Click and Move, and text only to Type; the others keep their
// zero or null defaults.
struct Step {
    Act act;
    double x = 0, y = 0;
    const char16_t* text = nullptr;
};

// Each helper fills only the fields its act reads, so PressEnter, for example, carries x 0, y 0
// and a null text.
Step TypeName(const char16_t* t) { return {Act::Type, 0, 0, t}; }
Step ClickAt(double x, double y) { return {Act::Click, x, y}; }
Step MoveTo(double x, double y) { return {Act::Move, x, y}; }
Step PressEnter() { return {Act::Enter}; }
Step PressEsc() { return {Act::Esc}; }
// UNDO and REDO go through the Type branch as typed command names, just as a user would enter
// them.
Step TypeUndo() { return {Act::Type, 0, 0, u"UNDO"}; }
Step TypeRedo() { return {Act::Type, 0, 0, u"REDO"}; }

// End a is compared with a line's P1 and b with its P2, so the direction a line was drawn in
// matters.
struct Seg {
    GPOINT2D a, b;
};

// One row of the table below; its lines are matched by position against what the drawing lists.
struct LineCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<Seg> lines;           // what the drawing holds at the end
    bool stillRuns;                   // the command waits for a point
    int undoStepsMarked;              // steps the master list moved on
    bool refused;                     // the refusal alert was shown
    std::vector<GPOINT2D> inked;      // view pixels drawn on
    std::vector<GPOINT2D> blank;      // view pixels left alone
};

// Each table row runs as its own test on a fresh fixture, so no row sees another row's drawing or
// undo steps.
class LineCommand : public LineCmdFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineCommand, LeavesTheDrawingAsTheUserExpects)
{
    const LineCase& c = GetParam();
    // The undo counter is read before any step, so the check below counts only this case's steps;
    // UNDO moves it back, which is why a chain followed by UNDO expects 0.
    const uint32_t opBefore = OpNow();
    for (const Step& s : c.steps) {
        switch (s.act) {
        case Act::Type: Type(s.text); break;
        case Act::Click: Click(s.x, s.y); break;
        case Act::Move: Move(s.x, s.y); break;
        case Act::Enter: Enter(); break;
        case Act::Esc: Esc(); break;
        case Act::Undo: Type(u"UNDO"); break;
        case Act::Redo: Type(u"REDO"); break;
        }
    }
    const auto lines = drawing->Lines();
    // The size check stops the test before the loop could index past either vector.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // The clicked coordinates should reach the line unchanged, so each end is compared as a
        // double rather than with a tolerance.
        EXPECT_DOUBLE_EQ(lines[i]->P1().x, c.lines[i].a.x) << i;
        EXPECT_DOUBLE_EQ(lines[i]->P1().y, c.lines[i].a.y) << i;
        EXPECT_DOUBLE_EQ(lines[i]->P2().x, c.lines[i].b.x) << i;
        EXPECT_DOUBLE_EQ(lines[i]->P2().y, c.lines[i].b.y) << i;
    }
    EXPECT_EQ(LineCommandRuns(), c.stillRuns);
    // Once the command has ended, the handle to its open line must be cleared as well.
    if (!c.stillRuns) {
        EXPECT_EQ(pgp[hCmdEnt], nullptr) << "the open line outlived its command";
    }
    // The counter difference is unsigned, so a counter that fell below its start wraps round and
    // the cast turns it into a negative number.
    EXPECT_EQ(int(OpNow() - opBefore), c.undoStepsMarked);
    // The title and text are checked only for rows that set refused.
    if (c.refused) {
        EXPECT_EQ(AlertTitle(), std::u16string(u"Unable to complete command:"));
        EXPECT_EQ(AlertText(), std::u16string(RscText(kRscCannotCreateEnt)));
    }
    // On failure the pixel's value is printed in hex next to its position.
    for (const GPOINT2D& p : c.inked)
        EXPECT_TRUE(Inked(p.x, p.y)) << p.x << "," << p.y << " " << std::hex << PixelAt(p.x, p.y);
    for (const GPOINT2D& p : c.blank)
        EXPECT_FALSE(Inked(p.x, p.y)) << p.x << "," << p.y << " " << std::hex << PixelAt(p.x, p.y);
}

// Rows follow LineCase's field order. In the cross-hair row the cursor at (30, 20) inks (5, 20)
// and (95, 20) on the horizontal, and (30, 3) and (30, 47) on the vertical; (20, 10) lies on
// neither. In the rubber-line rows, (30, 20) and (20, 15) lie on the segment from (10, 10) to (50,
// 30), while (30, 10) does not.
const LineCase kLineCases[] = {
    {"an empty Enter right away makes nothing and marks nothing",
     {TypeName(u"LINE"), PressEnter()}, {}, false, 0, false, {}, {}},
    {"three points give two lines sharing the middle point",
     {TypeName(u"LINE"), ClickAt(10, 10), ClickAt(40, 10), ClickAt(40, 40), PressEnter()},
     {{{10, 10}, {40, 10}}, {{40, 10}, {40, 40}}}, false, 1, false, {}, {}},
    {"LINE2 is the same command",
     {TypeName(u"LINE2"), ClickAt(10, 10), ClickAt(40, 10), PressEnter()},
     {{{10, 10}, {40, 10}}}, false, 1, false, {}, {}},
    {"the same point twice gives a line of length 0",
     {TypeName(u"LINE"), ClickAt(20, 20), ClickAt(20, 20), PressEnter()},
     {{{20, 20}, {20, 20}}}, false, 1, false, {}, {}},
    {"the chain keeps waiting for points until it is ended",
     {TypeName(u"LINE"), ClickAt(10, 10), ClickAt(40, 10)},
     {{{10, 10}, {40, 10}}}, true, 1, false, {}, {}},
    {"Esc with a rubber line keeps the finished lines and drops the rubber line",
     {TypeName(u"LINE"), ClickAt(10, 10), ClickAt(40, 10), MoveTo(80, 40), PressEsc()},
     {{{10, 10}, {40, 10}}}, false, 1, false, {}, {}},
    {"one UNDO after the chain takes back every line of it",
     {TypeName(u"LINE"), ClickAt(10, 10), ClickAt(40, 10), ClickAt(40, 40), PressEnter(), TypeUndo()},
     {}, false, 0, false, {}, {}},
    {"REDO brings the chain back",
     {TypeName(u"LINE"), ClickAt(10, 10), ClickAt(40, 10), ClickAt(40, 40), PressEnter(), TypeUndo(), TypeRedo()},
     {{{10, 10}, {40, 10}}, {{40, 10}, {40, 40}}}, false, 1, false, {}, {}},
    {"two chains are two undo steps",
     {TypeName(u"LINE"), ClickAt(10, 10), ClickAt(40, 10), PressEnter(), TypeName(u"LINE"), ClickAt(10, 30),
      ClickAt(40, 30), PressEnter(), TypeUndo()},
     {{{10, 10}, {40, 10}}}, false, 1, false, {}, {}},
    {"an empty Enter at rest runs the ended command again",
     {TypeName(u"LINE"), ClickAt(10, 10), ClickAt(40, 10), PressEnter(), PressEnter(), ClickAt(10, 30),
      ClickAt(40, 30), PressEnter()},
     {{{10, 10}, {40, 10}}, {{10, 30}, {40, 30}}}, false, 2, false, {}, {}},
    {"the cross-hair follows the cursor before the first point, with no rubber line",
     {TypeName(u"LINE"), MoveTo(30, 20)},
     {}, true, 0, false, {{5, 20}, {95, 20}, {30, 3}, {30, 47}}, {{20, 10}}},
    {"after the first point the rubber line runs from it to the cursor",
     {TypeName(u"LINE"), ClickAt(10, 10), MoveTo(50, 30)},
     {}, true, 1, false, {{30, 20}, {20, 15}}, {{30, 10}}},
    {"the second point's line is drawn where the points were",
     {TypeName(u"LINE"), ClickAt(10, 40), ClickAt(90, 40), PressEnter()},
     {{{10, 40}, {90, 40}}}, false, 1, false, {{50, 40}, {20, 40}}, {{50, 10}}},
    {"LINE3 makes three-dimensional lines the same way",
     {TypeName(u"LINE3"), ClickAt(10, 10), ClickAt(40, 10), ClickAt(40, 40), PressEnter()},
     {{{10, 10}, {40, 10}}, {{40, 10}, {40, 40}}}, false, 1, false, {}, {}},
    {"LINE3's rubber line runs from the first point to the cursor as well",
     {TypeName(u"LINE3"), ClickAt(10, 10), MoveTo(50, 30)},
     {}, true, 1, false, {{30, 20}, {20, 15}}, {{30, 10}}},
    {"LINE3 ended at once leaves its empty undo step",
     {TypeName(u"LINE3"), PressEnter()}, {}, false, 1, false, {}, {}},
};

// The descriptions contain spaces, which test names cannot hold, so cases are named by index, and
// reordering the table renames them.
INSTANTIATE_TEST_SUITE_P(Cases, LineCommand, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& i) { return "Case" + std::to_string(i.index); });

}  // namespace
