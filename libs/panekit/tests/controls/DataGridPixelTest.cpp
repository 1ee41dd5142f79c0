// The data grid's pixels on a real renderer: the cell frame it fills side by
// side against the renderer's own frame, and a grid scrolled by the wheel,
// drawn on its own over stale pixels, against the window painting it whole.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include "panekit/style/IUIStyleMgr.h"
#include "controls/CDataGrid2.h"

namespace {

constexpr uint32_t kGridBack = 0xFF3060A0u;    // what the frames are drawn on
constexpr uint32_t kGridPatch = 0x80C02010u;   // half see-through: shows a blend
constexpr uint32_t kGridStale = 0xFF00FF00u;   // pixels a draw must not leave behind
constexpr int32_t kGridRestoreReach = 2;       // the margin a grid puts back around itself

std::vector<uint32_t> GridPixels(IImage* img)
{
    const IMGBITS* b = img->ImgGetBits();
    return std::vector<uint32_t>(b->pixels, b->pixels + size_t(b->width) * b->height);
}

std::u16string GridCellName(uint32_t r, uint32_t c)
{
    std::u16string s = u"row ";
    for (char ch : std::to_string(r))
        s += char16_t(ch);
    s += u" col ";
    s += char16_t(u'0' + c);
    return s;
}

} // namespace

class DataGridPixels : public WinFixture {
protected:
    IDraw* Draw() { return m_win->CtlGetDraw(); }
    // The window's picture with a plain background and a see-through patch,
    // so that a pixel written twice or blended differently shows.
    void Background()
    {
        IDraw* d = Draw();
        d->DrawSetFillColor(kGridBack);
        d->DrawFillRect(RECT{0, 0, kW - 1, kH - 1});
        d->DrawSetFillColor(kGridPatch);
        d->DrawFillRect(RECT{30, 25, 70, 45});
    }
};

TEST_F(DataGridPixels, TheFilledCellFrameHasTheFramesPixels)
{
    m_win->Msg(MSG_WinLayout, nullptr);
    const struct Case {
        const char* name;
        RECT rect;
    } rects[] = {
        {"a cell", {20, 20, 120, 42}},
        {"a column one pixel wide", {20, 20, 21, 42}},
        {"a row one pixel high", {20, 20, 120, 21}},
        {"no width", {20, 20, 20, 42}},
        {"no height", {20, 20, 120, 20}},
        {"a point", {20, 20, 20, 20}},
        {"reversed", {120, 42, 20, 20}},
        {"past the picture's corner", {-10, -10, 40, 30}},
        {"past the picture's far side", {kW - 30, kH - 12, kW + 40, kH + 20}},
    };
    const struct Clip {
        const char* name;
        bool on;
        RECT rect;
    } clips[] = {
        {"unclipped", false, {}},
        {"clipped as a cell is", true, {20, 19, 120, 42}},
        {"clipped through the frame", true, {0, 0, 60, 30}},
    };
    IDraw* d = Draw();
    for (const Case& c : rects) {
        for (const Clip& k : clips) {
            SCOPED_TRACE(std::string(c.name) + ", " + k.name);
            std::vector<uint32_t> pictures[2];
            for (int way = 0; way < 2; ++way) {
                Background();
                if (k.on) {
                    d->DrawClipPush();
                    d->DrawClipRect(k.rect);
                }
                constexpr uint32_t kBefore = 77;
                d->DrawSetFillColor(kBefore);
                if (way == 0)
                    d->DrawFrame(1, c.rect);
                else
                    CDataGrid2::DrawCellFrame(d, c.rect);
                // The fill colour the cell was drawn with is left as it was.
                EXPECT_EQ(d->DrawGetFillColor(), kBefore);
                if (k.on)
                    d->DrawClipPop();
                pictures[way] = GridPixels(WinImage());
            }
            EXPECT_TRUE(pictures[0] == pictures[1]);
        }
    }
    // Not an empty comparison: the frame shows on the background.
    Background();
    const std::vector<uint32_t> blank = GridPixels(WinImage());
    CDataGrid2::DrawCellFrame(d, rects[0].rect);
    EXPECT_FALSE(GridPixels(WinImage()) == blank);
}

TEST_F(DataGridPixels, AWheelStepDrawsTheGridAsTheWholeWindowPaintsIt)
{
    const CTRLLOC loc{int32_t(CTRLLOC_PARENT), 20, 20, 320, 220, 0};
    IDataGridCtl* grid = MakeDataGrid(m_win, 3, &loc);
    ASSERT_NE(grid, nullptr);
    constexpr uint32_t kRows = 60, kCols = 4;
    grid->GridInsertCols(0, kCols);
    grid->GridInsertRows(0, kRows);
    for (uint32_t c = 0; c < kCols; ++c)
        grid->GridSetColWidth(c, 90);
    for (uint32_t r = 0; r < kRows; ++r)
        for (uint32_t c = 0; c < kCols; ++c)
            grid->GridSetCellText(r, c, GridCellName(r, c).c_str());
    // Rows of every look: deeper rows with their expander, shading, the
    // alternate colours, a colour of its own, lines and a swatch.
    grid->GridSetRowLevel(3, 1);
    grid->GridSetRowLevel(4, 1);
    grid->GridSetRowExpanded(2, true);
    grid->GridSetShaded(5, 1, true);
    grid->GridSetCellFlag(MSG_GridSetCellBit400, 6, 2, true);
    grid->GridSetCellFlag(MSG_GridSetCellBit800, 7, 0, true);
    grid->GridSetCellColor(8, 3, 0xFFC08040u);
    grid->GridSetRowLines(9, true, true);
    grid->GridSetCellText(10, 1, u"16744448");
    grid->GridSetCellFlag(MSG_GridSetCellBit1000, 10, 1, true);
    Repaint();

    const RECT r = *grid->CtlGetRect();
    const RECT reach{r.left - kGridRestoreReach, r.top - kGridRestoreReach, r.right + kGridRestoreReach,
                     r.bottom + kGridRestoreReach};
    ASSERT_GE(reach.left, 0);
    ASSERT_LT(reach.bottom, kH);
    auto at = [](const IMGBITS* b, int32_t x, int32_t y) {
        return size_t(b->height - 1 - uint32_t(y)) * b->width + size_t(x);
    };
    // One style glows around the grid (its paint restores the margin too),
    // the other does not.
    for (const char16_t* style : {u"Dark Gradients", u"Light Blue"}) {
        SCOPED_TRACE(style == std::u16string(u"Light Blue") ? "without a glow" : "with a glow");
        GPObj<IUIStyleMgr>(hUIStyleMgr)->UIStyleSelect(style);
        Repaint();
        const std::vector<uint32_t> before = GridPixels(WinImage());
        const std::vector<int32_t> steps = {120, 120, 120, -120, 120, 120};
        for (size_t k = 0; k < steps.size(); ++k) {
            SCOPED_TRACE("after step " + std::to_string(k + 1));
            // Whatever lay under and around the grid before the step goes.
            IDraw* d = Draw();
            d->DrawSetFillColor(kGridStale);
            d->DrawFillRect(reach);
            MOUSEPKT p{MC_WHEEL, r.left + 40, r.top + 40, steps[k], grid, m_win, 0, 40, 40};
            grid->Msg(MSG_CtlMouse, &p);
            const std::vector<uint32_t> stepped = GridPixels(WinImage());
            Repaint();
            const std::vector<uint32_t> whole = GridPixels(WinImage());
            const IMGBITS* b = WinImage()->ImgGetBits();
            int differ = 0, stale = 0;
            for (int32_t y = reach.top; y <= reach.bottom; ++y)
                for (int32_t x = reach.left; x <= reach.right; ++x) {
                    differ += stepped[at(b, x, y)] != whole[at(b, x, y)];
                    stale += stepped[at(b, x, y)] == kGridStale;
                }
            EXPECT_EQ(differ, 0);
            EXPECT_EQ(stale, 0);
        }
        // Four steps down: the picture is not the one before them.
        EXPECT_FALSE(GridPixels(WinImage()) == before);
        // Back to the top for the next style.
        for (int k = 0; k < 4; ++k) {
            MOUSEPKT p{MC_WHEEL, r.left + 40, r.top + 40, -120, grid, m_win, 0, 40, 40};
            grid->Msg(MSG_CtlMouse, &p);
        }
    }
}
