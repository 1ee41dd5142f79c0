// Documents that do not take lines, or take them and then make none: the
// command shows the refusal, ends cleanly, and leaves UNDO meaning what the
// user expects.
#include <gtest/gtest.h>

#include "../support/LineCmdFixture.h"

namespace {

enum class DocMode { RefusesLines, MakesNoLine, MakesNoSecondLine };

struct RefusalCase {
    const char* what;
    const char16_t* command;
    DocMode mode;
    size_t linesAfter;           // lines of the command that stay
    int undoStepsMarked;
    size_t linesAfterUndo;       // of the earlier chain plus these, after one UNDO
};

class LineRefusal : public LineCmdFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LineRefusal, ShowsTheRefusalEndsAndLeavesUndoSound)
{
    const RefusalCase& c = GetParam();
    // An earlier chain, one undo step of its own.
    Type(u"LINE");
    Click(0, 0);
    Click(5, 0);
    Enter();
    ASSERT_EQ(drawing->Lines().size(), 1u);
    ClearAlert();
    const uint32_t opBefore = OpNow();

    if (c.mode == DocMode::RefusesLines)
        drawing->takes.clear();
    if (c.mode == DocMode::MakesNoLine)
        drawing->makesNothing = true;
    Type(c.command);
    Click(10, 10);
    if (c.mode == DocMode::MakesNoSecondLine) {
        drawing->makesNothing = true;
        Click(40, 10);
    }

    EXPECT_EQ(AlertTitle(), std::u16string(u"Unable to complete command:"));
    EXPECT_EQ(AlertText(), std::u16string(u"Unable to create entity in this type of document"));
    EXPECT_FALSE(LineCommandRuns());
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
    EXPECT_EQ(pgp[hCmdEnt], nullptr);
    EXPECT_EQ(drawing->Lines().size(), 1 + c.linesAfter);
    EXPECT_EQ(int(OpNow() - opBefore), c.undoStepsMarked);

    ClearAlert();
    Type(u"UNDO");
    EXPECT_EQ(drawing->Lines().size(), c.linesAfterUndo);
    EXPECT_NE(AlertText(), std::u16string(u"Unable to create entity in this type of document"));
    EXPECT_TRUE(prompt.echoes.empty() || prompt.echoes.back().find(u"Unable") == std::u16string::npos);
}

const RefusalCase kRefusalCases[] = {
    // LINE marks its step only once the document took the kind: UNDO then
    // takes back the earlier chain.
    {"LINE in a document without lines", u"LINE", DocMode::RefusesLines, 0, 0, 0},
    // LINE3 marked its step when it started; that step is empty, and UNDO
    // steps over it without changing the drawing.
    {"LINE3 in a document without lines", u"LINE3", DocMode::RefusesLines, 0, 1, 1},
    {"LINE when the document makes no line", u"LINE", DocMode::MakesNoLine, 0, 1, 1},
    {"LINE3 when the document makes no line", u"LINE3", DocMode::MakesNoLine, 0, 1, 1},
    // The first line was handed over; the chain stops where the next one
    // could not be made, and UNDO takes the handed-over line back.
    {"LINE when the second line cannot be made", u"LINE", DocMode::MakesNoSecondLine, 1, 1, 1},
    {"LINE3 when the second line cannot be made", u"LINE3", DocMode::MakesNoSecondLine, 1, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineRefusal, ::testing::ValuesIn(kRefusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& i) { return "Case" + std::to_string(i.index); });

// The circle commands in a document without circles: the refusal comes at
// the first answer of a run (a point, or the radius or diameter measured),
// before any undo step is marked, and nothing is left behind.
struct CircleRefusalCase {
    const char16_t* command;
    int clicks;   // the first answer: a point, or a distance measured between two
};

class CircleRefusal : public LineCmdFixture, public ::testing::WithParamInterface<CircleRefusalCase> {};

TEST_P(CircleRefusal, ShowsTheRefusalAtTheFirstAnswerAndMarksNoStep)
{
    const CircleRefusalCase& c = GetParam();
    ASSERT_EQ(drawing->takes.count(0x60006u), 0u) << "the document double takes no circles";
    const uint32_t opBefore = OpNow();
    Type(c.command);
    EXPECT_TRUE(LineCommandRuns());
    Click(10, 10);
    if (c.clicks == 2)
        Click(20, 10);

    EXPECT_EQ(AlertTitle(), std::u16string(u"Unable to complete command:"));
    EXPECT_EQ(AlertText(), std::u16string(u"Unable to create entity in this type of document"));
    EXPECT_FALSE(LineCommandRuns());
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
    EXPECT_EQ(pgp[hCmdEnt], nullptr);
    EXPECT_TRUE(drawing->Lines().empty());
    EXPECT_EQ(OpNow(), opBefore);
}

const CircleRefusalCase kCircleRefusalCases[] = {
    {u"CIR2", 1},
    {u"CIR3", 1},
    {u"CIRP", 1},
    {u"CIRR", 2},
    {u"CIRD", 2},
};

INSTANTIATE_TEST_SUITE_P(Circles, CircleRefusal, ::testing::ValuesIn(kCircleRefusalCases),
                         [](const ::testing::TestParamInfo<CircleRefusalCase>& i) {
                             std::string name;
                             for (const char16_t* p = i.param.command; *p; ++p)
                                 name += char(*p);
                             return name;
                         });

// The shape commands in a document that makes none of their kinds. Where
// the container check comes at an answer, the refusal shows then and the
// command ends with nothing left behind; ARC3 and ARCB have marked their
// empty step before the check. The ellipse commands test the document as
// they start: they do not start at all.
struct ShapeRefusalCase {
    const char16_t* command;
    bool enterFirst;   // the number of sides taken as it stands first
    int clicks;        // answers before the refusal; 0: the start refuses
    int steps;         // undo steps marked by then
};

class ShapeRefusal : public LineCmdFixture, public ::testing::WithParamInterface<ShapeRefusalCase> {};

TEST_P(ShapeRefusal, RefusesWhereTheDocumentIsCheckedAndLeavesNothing)
{
    const ShapeRefusalCase& c = GetParam();
    for (uint32_t kind : {0x60001u, 0x60004u, 0x60007u, 0x60008u, 0x60009u, 0x60015u, 0x60016u})
        ASSERT_EQ(drawing->takes.count(kind), 0u) << "the document double takes no " << std::hex << kind;
    const uint32_t opBefore = OpNow();
    Type(c.command);
    if (c.clicks == 0) {
        EXPECT_FALSE(LineCommandRuns());
        EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
    } else {
        EXPECT_TRUE(LineCommandRuns());
        if (c.enterFirst)
            Enter();
        for (int i = 0; i < c.clicks; ++i)
            Click(10 + i, 10 + 2 * i);
        EXPECT_EQ(AlertTitle(), std::u16string(u"Unable to complete command:"));
        EXPECT_EQ(AlertText(), std::u16string(u"Unable to create entity in this type of document"));
        EXPECT_FALSE(LineCommandRuns());
    }
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
    EXPECT_EQ(pgp[hCmdEnt], nullptr);
    EXPECT_TRUE(drawing->Lines().empty());
    EXPECT_EQ(int(OpNow() - opBefore), c.steps);
}

const ShapeRefusalCase kShapeRefusalCases[] = {
    {u"POINT", false, 1, 0},
    {u"BOX", false, 1, 0},
    {u"RPOLY", true, 1, 0},
    {u"ARC3", false, 2, 1},
    {u"ARCB", false, 2, 1},
    {u"ARCR", false, 1, 0},
    {u"ARCS", false, 1, 0},
    {u"CIR3D", false, 1, 0},
    {u"ARC3D", false, 1, 0},
    {u"ELIPP", false, 0, 0},
    {u"ELIPA", false, 0, 0},
    {u"ELIPC", false, 0, 0},
    {u"ELIPI", false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeRefusal, ::testing::ValuesIn(kShapeRefusalCases),
                         [](const ::testing::TestParamInfo<ShapeRefusalCase>& i) {
                             std::string name;
                             for (const char16_t* p = i.param.command; *p; ++p)
                                 name += char(*p);
                             return name;
                         });

}  // namespace
