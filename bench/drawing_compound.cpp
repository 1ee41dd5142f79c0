// Drawings of 100,000 10-node splines, 4-node Bézier curves, 5-node arrows
// (straight and smooth), two-ring multi-polygons or groups of five lines
// against one of 100,000 lines, each a v8 file of the drawing plug-in's
// own objects: opening the file (reading its image into a document) and
// redrawing the whole 1920 x 1080 view through the real canvas and drawing
// engine. Each figure is reported with its ratio to the lines' ("x_lines");
// the splines' redraw also against the same curves stored flattened as
// 2-D paths ("x_flat"), which it is meant to keep within 2 times of (at
// least half their speed).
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

enum Kind { kLines, kSplines, kFlatSplines, kBeziers, kArrows, kSmoothArrows, kMultiPolygons, kGroups, kKinds };

constexpr size_t kSplineNodes = 10;
constexpr size_t kArrowNodes = 5;

// A walk of n nodes of steps up to r from the point.
std::vector<kvdrawgen::Node2> Walk(std::mt19937& rng, double cx, double cy, double r, size_t n)
{
    std::uniform_real_distribution<double> step(-r, r);
    std::vector<kvdrawgen::Node2> nodes{{cx, cy}};
    while (nodes.size() < n)
        nodes.push_back({nodes.back().x + step(rng), nodes.back().y + step(rng)});
    return nodes;
}

// The spline through the nodes as the curve object flattens it for the
// drawing: 16 points per node interval.
std::vector<kvdrawgen::Node2> Flattened(const std::vector<kvdrawgen::Node2>& nodes, IGCurve* curve)
{
    MSGS_GCurveSpline2 rec{2, 0, 16, uint32_t(nodes.size()), nodes.data(), 0.0, double(nodes.size() - 1)};
    ObjRef<IArray> flat(curve ? static_cast<IArray*>(curve->Msg(MSG_GCurveSpline2Range, &rec)) : nullptr);
    std::vector<kvdrawgen::Node2> out;
    auto* p = flat ? static_cast<const GPOINT2D*>(flat->ArrayData()) : nullptr;
    for (uint32_t i = 0; p && i < flat->ArrayCount(); ++i)
        out.push_back({p[i].x, p[i].y});
    return out;
}

// A v8 drawing of the kind scattered over the view (world units are
// pixels, y up from the image's top-left corner).
std::vector<uint8_t> MakeDrawing(int kind, IGCurve* curve)
{
    using namespace kvdrawgen;
    DrawingGen g(kVersion);
    DefaultFillTable(g, kVersion, kFillTableId);
    const FillFields fill = CurvesFill(kVersion);
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> x(0, kWidth - 1), y(0, kHeight - 1), size(2, 30);
    uint32_t id = 100;
    ArrowFields straight;
    straight.flags = 0x3;
    for (uint32_t i = 0; i < kObjects; ++i) {
        const double cx = x(rng), cy = -y(rng), r = size(rng);
        switch (kind) {
        case kLines: g.Object(kLine2Type, id++, Line2Body(kVersion, cx, cy, cx + r, cy - r)); break;
        case kSplines:
            g.Object(kSpline2Type, id++,
                Spline2Body(kVersion, CurveFields{2, 0, 0.0, double(kSplineNodes - 1)}, Walk(rng, cx, cy, r, kSplineNodes)));
            break;
        case kFlatSplines:
            g.Object(kPath2Type, id++, Path2Body(kVersion, Flattened(Walk(rng, cx, cy, r, kSplineNodes), curve)));
            break;
        case kBeziers:
            g.Object(kBezier2Type, id++, Bezier2Body(CurveFields{1, 0, 0.0, 3.0}, Walk(rng, cx, cy, r, 4)));
            break;
        case kArrows: g.Object(kArrowType, id++, ArrowBody(straight, Walk(rng, cx, cy, r, kArrowNodes))); break;
        case kSmoothArrows: g.Object(kArrowType, id++, ArrowBody(ArrowFields{}, Walk(rng, cx, cy, r, kArrowNodes))); break;
        case kMultiPolygons:
            g.FilledObject(kMPoly2Type, id++, {}, fill);
            g.Open();
            g.FilledObject(kPoly2Type, id++, Poly2Body(kVersion, {{cx, cy}, {cx + r, cy}, {cx + r, cy + r}, {cx, cy + r}}), fill);
            g.FilledObject(kPoly2Type, id++,
                Poly2Body(kVersion, {{cx + r / 4, cy + r / 4}, {cx + r / 2, cy + r / 4}, {cx + r / 2, cy + r / 2},
                                        {cx + r / 4, cy + r / 2}}),
                fill);
            g.Close();
            break;
        case kGroups:
            g.Object(kGroupType, id++, {});
            g.Open();
            for (int k = 0; k < 5; ++k)
                g.Object(kLine2Type, id++, Line2Body(kVersion, cx, cy - k, cx + r, cy - k - r / 4));
            g.Close();
            break;
        }
    }
    return g.File();
}

const std::vector<uint8_t>& Drawing(int kind)
{
    static std::vector<uint8_t> files[kKinds];
    // Made while the services' curve object is in its slot.
    if (files[kind].empty())
        files[kind] = MakeDrawing(kind, static_cast<IGCurve*>(pgp[hGCurve]));
    return files[kind];
}

// A drawing of the kind open in a view on a 1920 x 1080 image.
class Scene : public BenchKvwScene {
public:
    explicit Scene(int kind) : BenchKvwScene("drawing_compound", Drawing(kind)) {}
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
    BenchOpenRounds(state, "drawing_compound", Drawing(kind), &header, kind != kLines ? &Drawing(kLines) : nullptr, "x_lines");
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

void BM_Redraw(benchmark::State& state)
{
    BenchKvwServices services{BenchKvwServices::kCurves};
    const int kind = int(state.range(0));
    auto scene = std::make_unique<Scene>(kind);
    scene->Redraw();
    BenchCheck("drawing_compound", scene->Painted(), "nothing drawn");
    for (auto _ : state)
        scene->Redraw();
    if (kind != kLines) {
        const double mine = SecondsPerRedraw(*scene, 3);
        scene.reset();
        Scene lines(kLines);
        state.counters["x_lines"] = mine / SecondsPerRedraw(lines, 3);
        if (kind == kSplines) {
            Scene flat(kFlatSplines);
            state.counters["x_flat"] = mine / SecondsPerRedraw(flat, 3);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

BENCHMARK(BM_Open)->DenseRange(kLines, kKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Redraw)->DenseRange(kLines, kKinds - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
