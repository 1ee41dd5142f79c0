// One wheel step on a data grid of 1,000, 10,000 and 100,000 rows of four
// text columns: the scroll, the layout, the drawing of the visible cells
// through the style and the present. Against a plain loop that fills and
// draws the same visible cells' texts with the renderer and presents them.
// Goal at 100,000 rows: at most 3 times the plain loop's time.
//
// Runs on SDL's headless display (SDL_VIDEODRIVER=dummy) unless told otherwise.

#include <benchmark/benchmark.h>

#include <basekit.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "panekit/controls/IDataGrid.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWindow.h"
#include "panekit/window/WinApp.h"

#include "BenchWindow.h"

namespace {

constexpr uint32_t kCols = 4;
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kColWidth = 150;

std::u16string CellText(uint32_t r, uint32_t c)
{
    std::u16string s = u"cell ";
    for (char ch : std::to_string(r))
        s += char16_t(ch);
    s += u".";
    s += char16_t(u'0' + c);
    return s;
}

// A document window filled by one grid.
struct Desk : BenchWindow {
    explicit Desk(uint32_t rows) : BenchWindow(kWidth, kHeight)
    {
        if (!ok || rows == 0)
            return;
        const CTRLLOC all{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
        grid = MakeDataGrid(window, 1, &all);
        ok = grid != nullptr;
        if (!ok)
            return;
        grid->GridInsertCols(0, kCols);
        grid->GridInsertRows(0, rows);
        for (uint32_t c = 0; c < kCols; ++c)
            grid->GridSetColWidth(c, kColWidth);
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < kCols; ++c)
                grid->GridSetCellText(r, c, CellText(r, c).c_str());
        window->WinRebuild();
    }
    IDataGridCtl* grid = nullptr;
};

void BM_DataGridWheelStep(benchmark::State& state)
{
    Desk desk(uint32_t(state.range(0)));
    if (!desk.ok) {
        state.SkipWithError("no window system");
        return;
    }
    const RECT r = *desk.grid->CtlGetRect();
    MOUSEPKT down{MC_WHEEL, r.left + 50, r.top + 50, 120, desk.grid, nullptr, 0, 0, 0};
    MOUSEPKT up = down;
    up.wheel = -120;
    bool forward = true;
    for (auto _ : state) {
        desk.grid->Msg(MSG_CtlMouse, forward ? &down : &up);
        forward = !forward;
    }
}

// The same visible cells filled, framed by nothing, their texts drawn and
// the picture presented.
void BM_DataGridPlainLoop(benchmark::State& state)
{
    Desk desk(0);
    if (!desk.ok) {
        state.SkipWithError("no window system");
        return;
    }
    desk.window->WinRebuild();
    IDraw* d = desk.window->CtlGetDraw();
    if (!BenchUseUIFont(d)) {
        state.SkipWithError("no window manager");
        return;
    }
    int32_t rowHeight = 22;
    if (IMObject* style = pgp[hUIStyleMgr])
        rowHeight = MsgI32(style->Msg(MSG_UIStyleTextHeight, nullptr)) + 4;
    const int32_t visibleRows = (kHeight - 40) / rowHeight;
    std::vector<std::u16string> texts;
    for (int32_t k = 0; k < visibleRows + 1; ++k)
        for (uint32_t c = 0; c < kCols; ++c)
            texts.push_back(CellText(uint32_t(k), c));
    auto drawCells = [&](uint32_t step) {
        size_t t = (step & 1) * kCols;
        for (int32_t k = 0; k < visibleRows; ++k) {
            for (uint32_t c = 0; c < kCols; ++c, ++t) {
                const RECT cell{int32_t(c) * kColWidth, k * rowHeight, int32_t(c + 1) * kColWidth, (k + 1) * rowHeight};
                d->DrawSetFillColor(118);
                d->DrawFillRect(cell);
                d->DrawSetTextColor(0xFF000000u);
                d->DrawText(cell.left + 4, cell.bottom - 6, texts[t].c_str());
            }
        }
    };
    drawCells(0);
    if (!BenchHasInk(d, RECT{0, 0, kColWidth - 1, rowHeight - 1}, d->DrawGetPixel(kColWidth - 2, 1))) {
        state.SkipWithError("the plain loop drew no text");
        return;
    }
    uint32_t first = 0;
    for (auto _ : state) {
        drawCells(first++);
        d->DrawPresent(nullptr);
    }
}

BENCHMARK(BM_DataGridWheelStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DataGridPlainLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
