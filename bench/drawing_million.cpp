// The two drawings of a million lines that the program is timed on from its
// start to the drawing shown, each in the drawing plug-in's view on a
// 1920 x 1080 image through the real canvas and drawing engine:
// - "lines1m": 1,000,000 2-D lines, x = i mod 10,000, from (x, x/2) to
//   (x + 1, x - 2), the drawing bench_drawing_doc opens;
// - "big": kvdrawgen's `lines 49 OUT 1000000`, a 2-D line, a point and a
//   3-D line for each of the million.
//
// BM_Redraw redraws the view zoomed to the drawing's extents, as the window
// shows the drawing once it is open. BM_Zoom is what ZEXT, ZIN and ZOUT do
// from that view: ZEXT measures the extents, fits the view to them and
// redraws; ZIN and ZOUT halve or double the view about its centre and
// redraw. Goal: each under 1 s on one core, and the redraw well inside the
// 5 s the program has from its start to the drawing shown.
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <DrawGen.h>

#include <cstdint>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwDoc.h"
#include "BenchKvwScene.h"
#include "document/CKvwFile.h"
#include "views/CKvwView.h"

namespace {

constexpr uint32_t kLines = 1000000;
constexpr uint32_t kVersion = 49;

enum Drawing { kLines1m, kBig, kDrawings };
enum Zoom { kZExt, kZIn, kZOut };

// The view commands' factors.
constexpr double kZoomInFactor = 0.5;
constexpr double kZoomOutFactor = 2.0;

std::vector<uint8_t> MakeDrawing(int which)
{
    using namespace kvdrawgen;
    if (which == kBig)
        return LinesDrawing(kVersion, kLines);
    DrawingGen g(kVersion);
    for (uint32_t i = 0; i < kLines; ++i) {
        const double x = double(i % 10000);
        g.Object(kLine2Type, 100 + i, Line2Body(kVersion, x, x * 0.5, x + 1.0, x - 2.0));
    }
    return g.File();
}


class Scene : public BenchKvwScene {
public:
    explicit Scene(int which) : BenchKvwScene("drawing_million", BenchDrawingOfKind<kDrawings, MakeDrawing>(which))
    {
        // The first redraw binds the engine to the view's record, which the
        // zooms below then edit.
        Redraw();
        ZoomToExtents();
        Redraw();
        BenchCheck("drawing_million", Painted(), "nothing drawn");
    }
    void ZoomToExtents()
    {
        GEXT3 box{};
        BenchCheck("drawing_million", MsgBool(View()->Msg(MSG_ViewGetExtents, &box)), "no extents");
        Engine()->Msg(MSG_GPZoomBox, &box);
    }
    void ZoomBy(double factor)
    {
        GVIEW* rec = Engine()->GPGetView();
        rec->width *= factor;
        rec->height *= factor;
        rec->depth *= factor;
        Engine()->GPSetView(rec);
    }
};

void BM_Redraw(benchmark::State& state)
{
    BenchKvwServices services(BenchKvwServices::kCurves);
    Scene scene(int(state.range(0)));
    for (auto _ : state)
        scene.Redraw();
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}

void BM_Zoom(benchmark::State& state)
{
    BenchKvwServices services(BenchKvwServices::kCurves);
    Scene scene(int(state.range(0)));
    const int zoom = int(state.range(1));
    for (auto _ : state) {
        if (zoom == kZExt) {
            scene.ZoomToExtents();
        } else {
            state.PauseTiming();
            scene.ZoomToExtents();
            state.ResumeTiming();
            scene.ZoomBy(zoom == kZIn ? kZoomInFactor : kZoomOutFactor);
        }
        scene.Redraw();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}

BENCHMARK(BM_Redraw)->DenseRange(kLines1m, kDrawings - 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Zoom)
    ->ArgsProduct({{kLines1m, kBig}, {kZExt, kZIn, kZOut}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
