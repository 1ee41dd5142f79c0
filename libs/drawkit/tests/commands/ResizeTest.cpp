// RESIZE through the command manager: typed (the object picked, then any
// number of handle drags, each its own undo step) and from the object's
// "RESIZE;" keyword (one drag), with and without the view's grid.

#include <gtest/gtest.h>

#include "EditFixture.h"

namespace {

// A diagonal line, so that its box has handles at both corners. The
// handles lie just inside the box's corners: the upper right one is
// pressed at (19, 9), the lower left one at (1, 1); (14, 7) is on the line
// but on no handle.
const Seg kDiagonal{{0, 0}, {20, 10}};

class Resize : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        line = AddLine(kDiagonal.a, kDiagonal.b, 1);
        canvas.answers[MSG_CanvasGetGDraw] = doc->Engine();
    }
    void TearDown() override
    {
        pgp[pCsrPt0] = nullptr;
        EditFixture::TearDown();
    }
    // A mouse event at a world point, with the raw and the converted cursor
    // points a canvas fills.
    void At(int32_t code, double x, double y)
    {
        m_raw = doc->WorldAt(PixelX(x), PixelY(y));
        pgp[pCsrPt0] = reinterpret_cast<IMObject*>(&m_raw);
        Mouse(code, PixelX(x), PixelY(y));
    }
    void DragHandle(double fromX, double fromY, double toX, double toY)
    {
        At(MC_LDOWN, fromX, fromY);
        At(MC_LDRAG, (fromX + toX) / 2, (fromY + toY) / 2);
        At(MC_LDRAG, toX, toY);
        At(MC_LUP, toX, toY);
    }
    EditLine* line = nullptr;
    GPOINT3D m_raw{};
};

TEST_F(Resize, TypedItWaitsForMoreHandlesAndEachDragIsItsOwnStep)
{
    const uint32_t before = OpNow();
    Type(u"RESIZE");
    EXPECT_EQ(LastPrompt(), u"Pick object to resize:");
    At(MC_LDOWN, 10, 5);   // on the line: it is taken
    At(MC_LUP, 10, 5);
    DragHandle(19, 9, 29, 19);   // the upper right corner, by (10, 10)
    EXPECT_TRUE(SameSegs(Lines(), {{{0, 0}, {30, 20}}})) << SegsText(Lines());
    EXPECT_FALSE(AtRest());
    DragHandle(1, 1, -9, 1);     // the lower left corner, by (-10, 0)
    EXPECT_TRUE(SameSegs(Lines(), {{{-10, 0}, {30, 20}}})) << SegsText(Lines());
    EXPECT_EQ(OpNow() - before, 2u);
    Esc();
    EXPECT_TRUE(AtRest());
    Type(u"UNDO");
    EXPECT_TRUE(SameSegs(Lines(), {{{0, 0}, {30, 20}}})) << SegsText(Lines());
    Type(u"UNDO");
    EXPECT_TRUE(SameSegs(Lines(), {kDiagonal})) << SegsText(Lines());
}

TEST_F(Resize, FromTheObjectsKeywordItEndsAtTheRelease)
{
    ASSERT_EQ(MsgU32(line->Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"RESIZE;"))), 1u);
    EXPECT_FALSE(AtRest());
    EXPECT_EQ(LastPrompt(), u"Resize object:");
    DragHandle(19, 9, 23, 11);
    EXPECT_TRUE(SameSegs(Lines(), {{{0, 0}, {24, 12}}})) << SegsText(Lines());
    EXPECT_TRUE(AtRest());
}

TEST_F(Resize, APressOffTheHandlesEndsWithoutAChange)
{
    const uint32_t before = OpNow();
    Type(u"RESIZE");
    At(MC_LDOWN, 10, 5);
    At(MC_LUP, 10, 5);
    At(MC_LDOWN, 14, 7);   // on the line, on no handle
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(SameSegs(Lines(), {kDiagonal}));
    EXPECT_EQ(OpNow(), before);
}

TEST_F(Resize, APressOnNothingEndsTheTypedCommand)
{
    Type(u"RESIZE");
    At(MC_LDOWN, 40, 40);
    EXPECT_TRUE(AtRest());
}

TEST_F(Resize, TheHandleFollowsTheGrid)
{
    grid.spacing = 5;
    pgp[hCsrOverlay] = &grid;
    Type(u"RESIZE");
    At(MC_LDOWN, 10, 5);
    At(MC_LUP, 10, 5);
    // The cursor is snapped to (30, 20): the handle moves by (11, 11) from
    // where it was pressed, not by (12, 13).
    DragHandle(19, 9, 31, 22);
    EXPECT_TRUE(SameSegs(Lines(), {{{0, 0}, {31, 21}}})) << SegsText(Lines());
}

}  // namespace
