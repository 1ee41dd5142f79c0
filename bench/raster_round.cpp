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
#include <map>
#include <random>
#include <string>

#include "BenchAgree.h"
#include "BenchCairo.h"
#include "BenchCore.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr size_t kPlaces = 4096;
constexpr uint32_t kColour = 0xFF3060C0;   // opaque, 0xAABBGGRR
constexpr double kFillGrowth = 1.5;
constexpr double kHalf = 0.5;
constexpr double kDiscShare = 0.4;
constexpr double kRingShare = 0.6;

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
    BenchView View() const { return OursView(m_image); }

private:
    IImage* m_image = nullptr;
    IDraw* m_draw = nullptr;
};

class Cairo {
public:
    Cairo()
    {
        cairo_set_source_rgba(m_canvas.Cr(), 0xC0 / 255.0, 0x60 / 255.0, 0x30 / 255.0, 1.0);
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
    BenchView View() const { return CairoView(cairo_get_target(m_canvas.Cr())); }

private:
    BenchCairo m_canvas{kWidth, kHeight};
};

// The circles of one radius at the first kCheckPlaces places, drawn once by
// both and compared; the result is kept for the benchmark's other runs.
// Ours takes a pixel's coverage from its centre's distance to the circle
// through a linear ramp, cairo from the area under the outline, so the two
// agree away from the outline and differ on many of its pixels: about 30 %
// of the edge pixels of discs and up to half of those of the one-pixel
// rings, on these scenes. Inside a disc both draw the full colour.
constexpr size_t kCheckPlaces = 512;

const std::string& CirclesAgreement(bool filled, int32_t r)
{
    static std::map<std::pair<bool, int32_t>, std::string> results;
    const auto key = std::make_pair(filled, r);
    if (const auto found = results.find(key); found != results.end())
        return found->second;
    BenchCore core;
    Ours ours;
    Cairo cairo;
    for (size_t i = 0; i < kCheckPlaces; ++i) {
        if (filled) {
            ours.Disc(Places()[i], r);
            cairo.Disc(Places()[i], r);
        } else {
            ours.Ring(Places()[i], r);
            cairo.Ring(Places()[i], r);
        }
    }
    return results[key] = Disagreement(ours.View(), cairo.View(), BenchTolerance{0, filled ? kDiscShare : kRingShare});
}

template <class Target, bool kFilled>
void Circles(benchmark::State& state)
{
    if (!BenchAgrees(state, CirclesAgreement(kFilled, int32_t(state.range(0)))))
        return;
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
