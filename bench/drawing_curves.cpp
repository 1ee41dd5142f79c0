// Drawings of 100,000 filled circles, arcs, filled ellipses, 10-node paths
// or filled 5-node polygons against one of 100,000 lines, each a v8 file of
// the drawing plug-in's own objects:
// opening the file (reading its image into a document), redrawing the whole
// 1920 x 1080 view through the real canvas and drawing engine, and the same
// redraw with every object outside the view, where a shape's cached box
// rejects it before it draws (the lines are clipped one by one). Each
// shape's figure is reported with its ratio to the lines' ("x_lines");
// the redraw outside is meant to stay within 1.5 times the lines'.
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <DrawGen.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwDoc.h"
#include "BenchKvwScene.h"
#include "document/CKvwFile.h"
#include "file/DrawingReader.h"
#include "views/CKvwView.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr uint32_t kObjects = 100000;
constexpr uint32_t kVersion = 49;
constexpr uint32_t kFillTableId = 50;

enum Kind { kLines, kCircles, kArcs, kEllipses, kPaths, kPolygons, kKinds };

constexpr size_t kPathNodes = 10;
constexpr size_t kPolygonCorners = 5;

// A v8 drawing of the kind scattered over the view (world units are
// pixels, y up from the image's top-left corner), filled where it can be.
std::vector<uint8_t> MakeDrawing(int kind)
{
    using namespace kvdrawgen;
    DrawingGen g(kVersion);
    DefaultFillTable(g, kVersion, kFillTableId);
    const FillFields fill = CurvesFill(kVersion);
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> x(0, kWidth - 1), y(0, kHeight - 1), size(2, 30), angle(0, 6);
    uint32_t id = 100;
    for (uint32_t i = 0; i < kObjects; ++i) {
        const double cx = x(rng), cy = -y(rng), r = size(rng);
        switch (kind) {
        case kLines: g.Object(kLine2Type, id++, Line2Body(kVersion, cx, cy, cx + r, cy - r)); break;
        case kCircles: g.FilledObject(kCir2Type, id++, Cir2Body(kVersion, cx, cy, r), fill); break;
        case kArcs: g.Object(kArc2Type, id++, Arc2Body(kVersion, cx, cy, r, angle(rng), 2.5)); break;
        case kEllipses: g.FilledObject(kElp2Type, id++, Elp2Body(kVersion, cx, cy, r, 0.5, angle(rng)), fill); break;
        case kPaths: {
            // A walk of steps up to the size from the point.
            std::uniform_real_distribution<double> step(-r, r);
            std::vector<Node2> nodes{{cx, cy}};
            while (nodes.size() < kPathNodes)
                nodes.push_back({nodes.back().x + step(rng), nodes.back().y + step(rng)});
            g.Object(kPath2Type, id++, Path2Body(kVersion, nodes));
            break;
        }
        case kPolygons: {
            // Corners around the point at the size, turned at random.
            const double turn = angle(rng);
            std::vector<Node2> corners;
            for (size_t c = 0; c < kPolygonCorners; ++c) {
                const double a = turn + 6.283185307179586 * double(c) / double(kPolygonCorners);
                corners.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
            }
            g.FilledObject(Poly2Type(kVersion), id++, Poly2Body(kVersion, corners), fill);
            break;
        }
        }
    }
    return g.File();
}

const std::vector<uint8_t>& Drawing(int kind)
{
    return BenchDrawingOfKind<kKinds, MakeDrawing>(kind);
}

// A drawing of the kind open in a view on a 1920 x 1080 image.
class Scene : public BenchKvwScene {
public:
    explicit Scene(int kind) : BenchKvwScene("drawing_curves", Drawing(kind)) {}
};

// Seconds per redraw of a scene, measured outside the framework's timing.
double SecondsPerRedraw(Scene& scene, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        scene.Redraw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

void BM_Open(benchmark::State& state)
{
    BenchKvwServices services{BenchKvwServices::kCurves};
    const int kind = int(state.range(0));
    BenchHeader header;
    BenchOpenRounds(state, "drawing_curves", Drawing(kind), &header, kind != kLines ? &Drawing(kLines) : nullptr, "x_lines");
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

void Redraws(benchmark::State& state, bool outside)
{
    BenchKvwServices services{BenchKvwServices::kCurves};
    const int kind = int(state.range(0));
    auto scene = std::make_unique<Scene>(kind);
    // Far to the right of everything drawn.
    const double away = outside ? 10.0 * kWidth : kWidth / 2.0;
    scene->Show(away, -kHeight / 2.0);
    scene->Redraw();
    BenchCheck("drawing_curves", !scene->Painted() == outside, outside ? "something drawn outside" : "nothing drawn");
    for (auto _ : state)
        scene->Redraw();
    if (kind != kLines) {
        const double mine = SecondsPerRedraw(*scene, 3);
        scene.reset();
        Scene lines(kLines);
        lines.Show(away, -kHeight / 2.0);
        state.counters["x_lines"] = mine / SecondsPerRedraw(lines, 3);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

void BM_Redraw(benchmark::State& state) { Redraws(state, false); }
void BM_RedrawAllOutside(benchmark::State& state) { Redraws(state, true); }

BENCHMARK(BM_Open)->DenseRange(kLines, kKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Redraw)->DenseRange(kLines, kKinds - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAllOutside)->DenseRange(kLines, kKinds - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
