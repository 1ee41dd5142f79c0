// A tool palette holding 1,000 tools (lines) against the same 1,000 lines
// drawn alone, each a v8 file opened through the plug-in's reader: the full
// redraw of a 1920 x 1080 view through the real canvas and drawing engine,
// reported with its ratio to the lines' redraw ("x_tools", meant to stay at
// 1.1 or less: the palette adds its box and header, nothing per tool).
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <DrawGen.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwDoc.h"
#include "BenchKvwScene.h"
#include "document/CKvwFile.h"
#include "views/CKvwView.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr uint32_t kTools = 1000;
constexpr uint32_t kVersion = 49;

std::vector<uint8_t> MakeDrawing(bool inPalette)
{
    using namespace kvdrawgen;
    DrawingGen g(kVersion);
    uint32_t id = 100;
    if (inPalette) {
        ToolPaletteFields f;
        f.width = kWidth - 2;
        f.height = kHeight - 2;
        f.x = 1;
        f.y = -1;
        f.textHeight = 20;
        f.marginX = 10;
        f.marginY = 5;
        f.radius = 12;
        g.FilledObject(kToolPaletteType, id++, ToolPaletteBody(kVersion, f, "Tools"), FillFields{});
        g.Open();
    }
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> x(40, kWidth - 120), y(60, kHeight - 120), size(20, 80);
    for (uint32_t i = 0; i < kTools; ++i) {
        const double cx = x(rng), cy = -y(rng), r = size(rng);
        g.Object(kLine2Type, id++, Line2Body(kVersion, cx, cy, cx + r, cy - r));
    }
    if (inPalette)
        g.Close();
    return g.File();
}

class Services : public BenchKvwServices {
public:
    Services() : BenchKvwServices(kFonts) {}
};

class Scene : public BenchKvwScene {
public:
    explicit Scene(bool inPalette) : BenchKvwScene("drawing_palette", MakeDrawing(inPalette)) {}
};

template <class Fn>
double Seconds(Fn fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PaletteRedraw(benchmark::State& state)
{
    Services services;
    Scene palette(true);
    Scene lines(false);
    palette.Redraw();
    lines.Redraw();
    BenchCheck("drawing_palette", lines.Inked() > 0 && palette.Inked() > 0, "nothing drawn");
    for (auto _ : state)
        palette.Redraw();
    // The two redraws taken in turns, each at its fastest: a busy machine
    // slows one run or another, not the drawing.
    double mine = 1e9, alone = 1e9;
    for (int i = 0; i < 30; ++i) {
        mine = std::min(mine, Seconds([&] { palette.Redraw(); }));
        alone = std::min(alone, Seconds([&] { lines.Redraw(); }));
    }
    state.counters["x_tools"] = mine / alone;
    state.SetItemsProcessed(int64_t(state.iterations()) * kTools);
}

BENCHMARK(BM_PaletteRedraw)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
