// Polygons of 10, 100, 1,000 and 10,000 vertices filled with the even-odd rule and
// no anti-aliasing into a 1920 x 1080 image, by the renderer and by cairo's
// image surface on the same scenes. Items are polygons.
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchAgree.h"
#include "BenchCairo.h"
#include "BenchCore.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int kPolygons = 64;
constexpr double kEdgeShare = 0.25;
constexpr int32_t kEdgeReach = 3;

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

constexpr uint32_t kFill = 0xFF3366CC;   // a colour value: 0xAABBGGRR

class Ours {
public:
    Ours() : m_image(MakeImage(kWidth, kHeight)), m_draw(MakeDraw(m_image.Get()))
    {
        IMGBITS* b = m_image->ImgGetBits();
        std::fill(b->pixels, b->pixels + size_t(kWidth) * kHeight, 0xFFFFFFFFu);
        m_draw->DrawSetFillColor(kFill);
    }
    void Fill(const std::vector<tagPOINT>& ring) { m_draw->DrawFillPolygon(ring.data(), int32_t(ring.size())); }
    BenchView View() { return OursView(m_image.Get()); }

private:
    BenchCore m_core;
    ObjRef<IImage> m_image;
    ObjRef<IDraw> m_draw;
};

class Cairo {
public:
    Cairo()
    {
        cairo_set_antialias(Cr(), CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(Cr(), CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgb(Cr(), 0xCC / 255.0, 0x66 / 255.0, 0x33 / 255.0);
    }
    cairo_t* Cr() const { return m_canvas.Cr(); }
    void Fill(const std::vector<tagPOINT>& ring)
    {
        cairo_move_to(Cr(), ring[0].x, ring[0].y);
        for (size_t i = 1; i < ring.size(); ++i)
            cairo_line_to(Cr(), ring[i].x, ring[i].y);
        cairo_close_path(Cr());
        cairo_fill(Cr());
    }
    BenchView View() const { return CairoView(cairo_get_target(Cr())); }

private:
    BenchCairo m_canvas{kWidth, kHeight};
};

// The scene of n vertices drawn once by both and compared; the result is
// kept for the benchmark's other runs. Ours takes a crossing's column by
// truncating x0 + (y - y0) * dx / dy from the vertex row and fills both
// columns that end a span, where cairo fills the pixels whose centres lie
// inside the outline: a pixel on an outline may fall either way, and a
// spike thinner than a pixel, of which the rings of 1,000 vertices are
// made, is up to three columns wide in ours and one or none in cairo. So
// edges reach three pixels, and of those edge pixels 7 % (10 and 100
// vertices) to 17 % (1,000) differ on these scenes; the rings of 10,000
// vertices stay within the same share. Away from the outlines both fill the
// same colour.
const std::string& PolygonAgreement(int n)
{
    static std::map<int, std::string> results;
    if (const auto found = results.find(n); found != results.end())
        return found->second;
    const auto scene = Scene(n);
    Ours ours;
    Cairo cairo;
    for (const auto& ring : scene) {
        ours.Fill(ring);
        cairo.Fill(ring);
    }
    return results[n] = Disagreement(ours.View(), cairo.View(), BenchTolerance{0, kEdgeShare, kEdgeReach});
}

void BM_RendererPolygons(benchmark::State& state)
{
    if (!BenchAgrees(state, PolygonAgreement(int(state.range(0)))))
        return;
    const auto scene = Scene(int(state.range(0)));
    Ours ours;
    for (auto _ : state) {
        for (const auto& ring : scene)
            ours.Fill(ring);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPolygons);
}

void BM_CairoPolygons(benchmark::State& state)
{
    if (!BenchAgrees(state, PolygonAgreement(int(state.range(0)))))
        return;
    const auto scene = Scene(int(state.range(0)));
    Cairo cairo;
    for (auto _ : state) {
        for (const auto& ring : scene)
            cairo.Fill(ring);
        cairo_surface_flush(cairo_get_target(cairo.Cr()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPolygons);
}

}  // namespace

BENCHMARK(BM_RendererPolygons)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoPolygons)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
