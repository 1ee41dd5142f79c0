// Anti-aliased circles of radius 1 to 10, outlined and filled, on a
// 1920 x 1080 image: the renderer against cairo's image surface drawing the
// same circles at the same places. Our pixel centres lie on whole
// coordinates and cairo's half a pixel further, so cairo's centres are moved
// by half a pixel; our filled disc reaches 1.5 pixels beyond its radius and
// cairo fills the same disc. Throughput is circles per second.
#include <basekit.h>
#include <benchmark/benchmark.h>
#include <panekit.h>

#include <array>
#include <cmath>
#include <random>

#include "BenchCairo.h"
#include "BenchCore.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr size_t kPlaces = 4096;
constexpr uint32_t kColour = 0xFF3060C0;   // opaque, 0xAABBGGRR
constexpr double kFillGrowth = 1.5;
constexpr double kHalf = 0.5;

struct Place {
    int32_t x;
    int32_t y;
};

// The same scattered centres for every run.
const std::array<Place, kPlaces>& Places()
{
    static const std::array<Place, kPlaces> places = [] {
        std::array<Place, kPlaces> p{};
        std::mt19937 rng(7);
        std::uniform_int_distribution<int32_t> x(0, kWidth - 1);
        std::uniform_int_distribution<int32_t> y(0, kHeight - 1);
        for (Place& q : p)
            q = {x(rng), y(rng)};
        return p;
    }();
    return places;
}

class Ours {
public:
    Ours()
    {
        m_image = MakeImage(uint32_t(kWidth), uint32_t(kHeight));
        m_draw = MakeDraw(m_image);
        m_draw->DrawSetLineColor(kColour);
        m_draw->DrawSetFillColor(0xFFFFFFFF);
        RECT all{0, 0, kWidth - 1, kHeight - 1};
        m_draw->DrawFillRect(all);
        m_draw->DrawSetFillColor(kColour);
    }
    ~Ours()
    {
        m_draw->Release();
        m_image->Release();
    }
    Ours(const Ours&) = delete;
    Ours& operator=(const Ours&) = delete;

    void Ring(const Place& p, int32_t r)
    {
        m_draw->DrawCircleAA(p.x, p.y, r, 0);
    }
    void Disc(const Place& p, int32_t r)
    {
        m_draw->DrawFillCircleAA(p.x, p.y, r);
    }

private:
    IImage* m_image = nullptr;
    IDraw* m_draw = nullptr;
};

class Cairo {
public:
    Cairo()
    {
        cairo_set_source_rgba(m_canvas.Cr(), 0x30 / 255.0, 0x60 / 255.0, 0xC0 / 255.0, 1.0);
        cairo_set_line_width(m_canvas.Cr(), 1.0);
    }

    void Ring(const Place& p, int32_t r)
    {
        cairo_t* cr = m_canvas.Cr();
        cairo_new_path(cr);
        cairo_arc(cr, p.x + kHalf, p.y + kHalf, r, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    void Disc(const Place& p, int32_t r)
    {
        cairo_t* cr = m_canvas.Cr();
        cairo_new_path(cr);
        cairo_arc(cr, p.x + kHalf, p.y + kHalf, r + kFillGrowth, 0, 2 * M_PI);
        cairo_fill(cr);
    }

private:
    BenchCairo m_canvas{kWidth, kHeight};
};

template <class Target, bool kFilled>
void Circles(benchmark::State& state)
{
    BenchCore core;
    Target target;
    const auto r = int32_t(state.range(0));
    const auto& places = Places();
    size_t i = 0;
    for (auto _ : state) {
        const Place& p = places[i++ % kPlaces];
        if constexpr (kFilled)
            target.Disc(p, r);
        else
            target.Ring(p, r);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void Radii(benchmark::internal::Benchmark* b) { b->DenseRange(1, 10); }

BENCHMARK_TEMPLATE(Circles, Ours, false)->Name("ring_aa/ours")->Apply(Radii);
BENCHMARK_TEMPLATE(Circles, Cairo, false)->Name("ring_aa/cairo")->Apply(Radii);
BENCHMARK_TEMPLATE(Circles, Ours, true)->Name("disc_aa/ours")->Apply(Radii);
BENCHMARK_TEMPLATE(Circles, Cairo, true)->Name("disc_aa/cairo")->Apply(Radii);

}  // namespace

BENCHMARK_MAIN();
