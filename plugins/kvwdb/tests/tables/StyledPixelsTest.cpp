// Line styles and the rectangular grid on the real drawing engine and
// renderer: a dashed line leaves its gaps unpainted, "No Outline" paints
// nothing, and the grid paints its lines at multiples of its spacing.
#include <gtest/gtest.h>

#include <DrawGen.h>

#include <vector>

#include "../support/KvwDocFixture.h"
#include "file/DefaultTables.h"
#include "tables/CKvwLStyle0.h"

namespace {

// One world unit to the pixel, the world's origin at the image's bottom left.
constexpr int32_t kStyledW = 200;
constexpr int32_t kStyledH = 40;
constexpr uint32_t kStyledInk = 0xFF000000;
constexpr uint32_t kStyledPaper = 0xFFFFFFFF;

} // namespace

class StyledPixelsTest : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        UseDefaultTables();
        header->answers[MSG_DocGetGridOn] = MsgParm(1);
        // The real renderer resolves its colours through the real palette.
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hGCurve] = MakeGCurve();
        image = MakeImage(kStyledW, kStyledH);
        paper = MakeDraw(image);
        engine = MakeGDraw(nullptr);
        int32_t rect[4] = {0, 0, kStyledW - 1, kStyledH - 1};
        engine->GPSetDevice(paper, rect, 96, 96);
        view.center[0] = kStyledW / 2.0;
        view.center[1] = kStyledH / 2.0;
        view.width = kStyledW;
        view.height = kStyledH;
        view.fwdVector[2] = -1;
        view.upVector[1] = 1;
        engine->GPSetView(&view);
        engine->Msg(MSG_GPClear, MsgParm(kStyledPaper));
        engine->GPSetLineColor(kStyledInk);
    }
    void TearDown() override
    {
        engine->Release();
        paper->Release();
        image->Release();
        pgp[hGCurve]->Release();
        pgp[hGCurve] = nullptr;
        pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = &palette;
        KvwDocFixture::TearDown();
    }
    bool Inked(int32_t x, int32_t y) { return (paper->DrawGetPixel(x, y) & 0xFFFFFF) != (kStyledPaper & 0xFFFFFF); }
    int32_t InkedCount()
    {
        int32_t n = 0;
        for (int32_t y = 0; y < kStyledH; ++y)
            for (int32_t x = 0; x < kStyledW; ++x)
                n += Inked(x, y);
        return n;
    }
    // The first row with ink in column x, or -1.
    int32_t RowAt(int32_t x)
    {
        for (int32_t y = 0; y < kStyledH; ++y)
            if (Inked(x, y))
                return y;
        return -1;
    }
    void Line(IMObject* style)
    {
        engine->Msg(MSG_GPSetLineStyle, style);
        GLINE2D l{{0, 20}, {192, 20}};
        engine->Msg(MSG_GPLine2, &l);
        engine->Msg(MSG_GPSetLineStyle, nullptr);
    }

    IImage* image = nullptr;
    IDraw* paper = nullptr;
    IGeoProc* engine = nullptr;
    GVIEW view{};
};

// 0xFF00FF00 over one inch at 96 dpi: runs of 24 pixels, drawn and left out.
TEST_F(StyledPixelsTest, ABitPatternLinePaintsItsRunsAndLeavesItsGaps)
{
    MSGS_LStyleAdd add{LSADD_PATTERN, u"Long dash", 0};
    auto* style = static_cast<CKvwLStyle0*>(doc->Msg(MSG_LStyleAdd, &add));
    style->Rec().pattern = 0xFF00FF00u;
    style->Rec().validBits = 32;
    style->Rec().repeats = 1;
    style->Rec().scale = 1.0f;
    style->Msg(MSG_EntDataChanged, nullptr);
    Line(style);
    const int32_t row = RowAt(12);
    ASSERT_GE(row, 0);
    for (int32_t x : {12, 60, 108, 156})
        EXPECT_TRUE(Inked(x, row)) << x;
    for (int32_t x : {36, 84, 132, 180})
        EXPECT_FALSE(Inked(x, row)) << x;
}

TEST_F(StyledPixelsTest, NoOutlinePaintsNothing)
{
    IMObject* none = Lookup(MsgU32(doc->Msg(MSG_LStyleGetNoOutlineId, nullptr)));
    ASSERT_NE(none, nullptr);
    Line(none);
    EXPECT_EQ(InkedCount(), 0);
    Line(nullptr);
    EXPECT_GT(InkedCount(), 180);
}

TEST_F(StyledPixelsTest, TheRectangularGridPaintsItsLinesAtMultiplesOfItsSpacing)
{
    // A grid of spacing 10 as a version-49 record, read into a new grid.
    kvdrawgen::DrawingGen g(49);
    kvdrawgen::GridTable(g, 49, 1, {{"Ten", {0, 0, 0}, {10, 10, 10}, 1, 0, kStyledInk, kStyledInk, false, false, false}});
    const std::vector<uint8_t>& recs = g.Records();
    const size_t at = ReadLE32(recs.data()) + 5;   // past the table's record and the sub-list's opening
    MSGS_GridAdd add{GRID_RECT, u"Ten", 0, 0xFFFFFFFF};
    auto* grid = static_cast<IMObject*>(doc->Msg(MSG_GridAdd, &add));
    MSGS_DocReadRec read{recs.data() + at, 49, nullptr};
    ASSERT_EQ(grid->Msg(MSG_DocReadRec, &read), nullptr);
    MSGS_GridDraw draw{engine, 0};
    grid->Msg(MSG_GridDraw, &draw);
    // Some column holds ink from top to bottom, every tenth one does, and the
    // columns between them hold ink only where a row of the grid crosses.
    int32_t first = -1;
    for (int32_t x = 0; x < 10 && first < 0; ++x) {
        bool whole = true;
        for (int32_t y = 0; y < kStyledH; ++y)
            whole = whole && Inked(x, y);
        if (whole)
            first = x;
    }
    ASSERT_GE(first, 0);
    for (int32_t x = first; x < kStyledW; x += 10) {
        int32_t inked = 0;
        for (int32_t y = 0; y < kStyledH; ++y)
            inked += Inked(x, y);
        EXPECT_EQ(inked, kStyledH) << x;
        int32_t between = 0;
        for (int32_t y = 0; y < kStyledH && x + 5 < kStyledW; ++y)
            between += Inked(x + 5, y);
        EXPECT_LE(between, kStyledH / 10 + 1) << x + 5;
    }
}
