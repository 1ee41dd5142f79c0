// Drawings of a few kilobytes that ask one redraw for billions of copies (40
// symbols each placing the next twice, and fifty circles filled with a
// symbol fill or a hatch far finer than a pixel) open, fit the view and
// redraw with a bounded count of calls to the renderer; the user is told
// once when the budget ran out. Ordinary symbols and fills never reach the
// budget and draw whole.

#include "ViewFixture.h"

#include <DrawGen.h>

#include "base/PlacementBudget.h"
#include "document/CKvwFile.h"
#include "file/DrawingReader.h"

namespace {

// The renderer the view draws with, counting every call it passes on.
class CountingDraw : public IDraw {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        ++calls;
        return real->Msg(id, parm);
    }
    IMObject* real = nullptr;
    uint64_t calls = 0;
};

// Calls a copy may cost the renderer: its lines and the state they set.
constexpr uint64_t kCallsPerCopy = 16;
// What two redraws of the hostile drawings may ask of the renderer: a
// symbol's copies as many as the budget lets through; fifty circles with
// their outlines and one area each for the hatch.
constexpr uint64_t kCopiesCalls = 2 * kCallsPerCopy * CPlacementPass::kBudget;
constexpr uint64_t kHatchCalls = 10000;

struct Drawing {
    const char* what;
    std::vector<uint8_t> (*make)();
    uint64_t mostCalls;   // of the renderer over two redraws
    bool spent;           // the budget ran out and the user was told
};

class ViewBudget : public ViewFileFixture, public testing::WithParamInterface<Drawing> {
protected:
    void SetUp() override
    {
        ViewFileFixture::SetUp();
        // The canvas draws through the counting renderer.
        parent->Release();
        counting.real = paper.Get();
        parent = new ViewParentCtl(&window, &counting);
        canvas = MakeCanvas(parent, 7);
        ASSERT_NE(canvas, nullptr);
    }
    // Opens the drawing as the program does: read, a view fitted to the
    // drawing's extents, a redraw; then a second redraw. The renderer's
    // calls of the two redraws.
    uint64_t OpenAndRedraw(const std::vector<uint8_t>& file)
    {
        EXPECT_TRUE(ReadDrawingImage(doc, file.data(), file.size()));
        Open();
        MSGS_ViewZoom fit{1, 0, 0};
        view->Msg(MSG_ViewZoom, &fit);
        counting.calls = 0;
        Redraw(true);
        Redraw(true);
        return counting.calls;
    }
    // Whether the user was told that a redraw drew the drawing simplified.
    bool Told() { return CKvwFile::From(doc)->ToldSimplified(); }

    CountingDraw counting;
};

} // namespace

TEST_P(ViewBudget, OpensAndRedrawsWithinTheBudget)
{
    const std::vector<uint8_t> file = GetParam().make();
    EXPECT_LT(file.size(), 20000u);
    EXPECT_LE(OpenAndRedraw(file), GetParam().mostCalls);
    EXPECT_EQ(Told(), GetParam().spent);
    // The last redraw placed its copies within the budget, and an ordinary
    // drawing placed every copy it has.
    EXPECT_LE(CPlacementPass::Taken(), CPlacementPass::kBudget);
    if (!GetParam().spent) {
        EXPECT_LT(CPlacementPass::Taken(), CPlacementPass::kBudget);
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, ViewBudget,
    testing::Values(
        Drawing{"SymbolsDoublingAtFortyLevels", [] { return kvdrawgen::SymbolBombDrawing(40); }, kCopiesCalls, true},
        Drawing{"FiftySymbolFillsOfAThousandthStep", [] { return kvdrawgen::SymbolFilledCircles(50, 1e-3); },
                kCopiesCalls, true},
        Drawing{"FiftyHatchesFarFinerThanAPixel", [] { return kvdrawgen::HatchedCircles(50, 1e-30f); }, kHatchCalls,
                false},
        // Ordinary drawings: symbols nested eight levels, two symbol fills and
        // two hatches of a few pixels' step.
        Drawing{"SymbolsDoublingAtEightLevels", [] { return kvdrawgen::SymbolBombDrawing(8); }, kCopiesCalls, false},
        Drawing{"TwoSymbolFills", [] { return kvdrawgen::SymbolFilledCircles(2, 5.0); }, kCopiesCalls, false},
        Drawing{"TwoHatches", [] { return kvdrawgen::HatchedCircles(2, 4.0f); }, kCopiesCalls, false}),
    [](const testing::TestParamInfo<Drawing>& info) { return std::string(info.param.what); });
