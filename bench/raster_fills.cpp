// Polygons of 10, 100 and 1,000 vertices filled with the even-odd rule and
// no anti-aliasing into a 1920 x 1080 image, by the renderer and by cairo's
// image surface on the same scenes. Items are polygons.
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "BenchCairo.h"
#include "BenchCore.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int kPolygons = 64;

// kPolygons star-shaped rings of n vertices (closed: the last point repeats
// the first), each around a random centre with random radii per vertex.
std::vector<std::vector<tagPOINT>> Scene(int n)
{
    std::mt19937 rng(uint32_t(n) * 7919u);
    std::uniform_real_distribution<double> cx(100, kWidth - 100);
    std::uniform_real_distribution<double> cy(100, kHeight - 100);
    std::uniform_real_distribution<double> size(80, 300);
    std::uniform_real_distribution<double> spread(0.3, 1.0);
    std::vector<std::vector<tagPOINT>> scene;
    for (int p = 0; p < kPolygons; ++p) {
        const double x = cx(rng), y = cy(rng), r = size(rng);
        std::vector<tagPOINT> ring;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * 3.141592653589793 * i / n;
            const double k = r * spread(rng);
            ring.push_back({int32_t(std::lround(x + k * std::cos(a))), int32_t(std::lround(y + k * std::sin(a)))});
        }
        ring.push_back(ring.front());
        scene.push_back(std::move(ring));
    }
    return scene;
}

void BM_RendererPolygons(benchmark::State& state)
{
    BenchCore core;
    const auto scene = Scene(int(state.range(0)));
    ObjRef<IImage> image(MakeImage(kWidth, kHeight));
    ObjRef<IDraw> draw(MakeDraw(image.Get()));
    draw->DrawSetFillColor(0xFF3366CC);
    for (auto _ : state) {
        for (const auto& ring : scene) {
            draw->DrawFillPolygon(ring.data(), int32_t(ring.size()));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPolygons);
}

void BM_CairoPolygons(benchmark::State& state)
{
    const auto scene = Scene(int(state.range(0)));
    BenchCairo canvas(kWidth, kHeight);
    cairo_t* cr = canvas.Cr();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, 0xCC / 255.0, 0x66 / 255.0, 0x33 / 255.0);
    for (auto _ : state) {
        for (const auto& ring : scene) {
            cairo_move_to(cr, ring[0].x, ring[0].y);
            for (size_t i = 1; i < ring.size(); ++i)
                cairo_line_to(cr, ring[i].x, ring[i].y);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        cairo_surface_flush(cairo_get_target(cr));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPolygons);
}

}  // namespace

BENCHMARK(BM_RendererPolygons)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoPolygons)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
