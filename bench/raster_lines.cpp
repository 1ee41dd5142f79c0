// One-pixel lines and wide anti-aliased polylines of the renderer against
// cairo's image surface, both drawing the same scenes into a 1920 x 1080
// 32-bit image: random lines of 1 to 500 pixels in any direction (aliased,
// with cairo's antialias NONE, and anti-aliased), and random polylines of
// eight segments of 1 to 100 pixels stroked with a round pen of radius 1 to
// 10 (cairo: width 2r + 1, round caps and joins). Compare each BM_Ours… with
// its BM_Cairo… (items per second: lines, or polylines).
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <random>
#include <vector>

#include "BenchCairo.h"
#include "BenchCore.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr size_t kLines = 1 << 14;
constexpr size_t kPolylines = 1 << 12;
constexpr int32_t kPolylinePoints = 9;
constexpr uint32_t kOpaqueBlue = 0xFFC04020;   // a colour value: 0xAABBGGRR

struct Scenes {
    std::vector<MSGS_DrawLine> lines;
    std::vector<tagPOINT> polylines;   // kPolylinePoints points each

    Scenes()
    {
        std::mt19937 rng(2026);
        std::uniform_real_distribution<double> angle(0.0, 6.283185307);
        lines.reserve(kLines);
        for (size_t i = 0; i < kLines; ++i) {
            const tagPOINT a = Inside(rng);
            const tagPOINT b = Toward(rng, a, 1 + rng() % 500, angle(rng));
            lines.push_back({a.x, a.y, b.x, b.y});
        }
        polylines.reserve(kPolylines * kPolylinePoints);
        for (size_t i = 0; i < kPolylines; ++i) {
            tagPOINT p = Inside(rng);
            polylines.push_back(p);
            for (int32_t k = 1; k < kPolylinePoints; ++k) {
                p = Toward(rng, p, 1 + rng() % 100, angle(rng));
                polylines.push_back(p);
            }
        }
    }

    static tagPOINT Inside(std::mt19937& rng) { return {int32_t(rng() % kWidth), int32_t(rng() % kHeight)}; }
    static tagPOINT Toward(std::mt19937&, tagPOINT from, uint32_t length, double a)
    {
        return {from.x + int32_t(std::lround(length * std::cos(a))), from.y + int32_t(std::lround(length * std::sin(a)))};
    }
};

const Scenes& TheScenes()
{
    static const Scenes s;
    return s;
}

// A renderer on a white image, with the core objects it needs.
class Ours {
public:
    Ours()
    {
        m_image = MakeImage(kWidth, kHeight);
        IMGBITS* b = m_image->ImgGetBits();
        std::fill(b->pixels, b->pixels + size_t(kWidth) * kHeight, 0xFFFFFFFFu);
        m_draw = MakeDraw(m_image);
        m_draw->DrawSetLineColor(kOpaqueBlue);
    }
    ~Ours()
    {
        m_draw->Release();
        m_image->Release();
    }
    IDraw* Draw() const { return m_draw; }

private:
    BenchCore m_core;
    IImage* m_image;
    IDraw* m_draw;
};

class Cairo {
public:
    Cairo() { cairo_set_source_rgb(Cr(), 0x20 / 255.0, 0x40 / 255.0, 0xC0 / 255.0); }
    cairo_t* Cr() const { return m_canvas.Cr(); }

private:
    BenchCairo m_canvas{kWidth, kHeight};
};

void OursLines(benchmark::State& state, bool aa)
{
    const Scenes& s = TheScenes();
    Ours ours;
    if (aa)
        ours.Draw()->DrawAllowAntiAlias();
    else
        ours.Draw()->DrawNoAntiAlias();
    size_t i = 0;
    for (auto _ : state) {
        const MSGS_DrawLine& l = s.lines[i];
        ours.Draw()->DrawLine(l.x1, l.y1, l.x2, l.y2);
        i = (i + 1) % kLines;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void CairoLines(benchmark::State& state, bool aa)
{
    const Scenes& s = TheScenes();
    Cairo cairo;
    cairo_t* cr = cairo.Cr();
    cairo_set_antialias(cr, aa ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    size_t i = 0;
    for (auto _ : state) {
        const MSGS_DrawLine& l = s.lines[i];
        cairo_move_to(cr, l.x1 + 0.5, l.y1 + 0.5);
        cairo_line_to(cr, l.x2 + 0.5, l.y2 + 0.5);
        cairo_stroke(cr);
        i = (i + 1) % kLines;
    }
    cairo_surface_flush(cairo_get_target(cr));
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_OursLinesAliased(benchmark::State& state) { OursLines(state, false); }
void BM_CairoLinesAliased(benchmark::State& state) { CairoLines(state, false); }
void BM_OursLinesAntiAliased(benchmark::State& state) { OursLines(state, true); }
void BM_CairoLinesAntiAliased(benchmark::State& state) { CairoLines(state, true); }

void BM_OursWidePolylines(benchmark::State& state)
{
    const Scenes& s = TheScenes();
    Ours ours;
    const int32_t radius = int32_t(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        ours.Draw()->DrawPolylineAA(&s.polylines[i * kPolylinePoints], kPolylinePoints, radius);
        i = (i + 1) % kPolylines;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_CairoWidePolylines(benchmark::State& state)
{
    const Scenes& s = TheScenes();
    Cairo cairo;
    cairo_t* cr = cairo.Cr();
    cairo_set_line_width(cr, 2.0 * double(state.range(0)) + 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    size_t i = 0;
    for (auto _ : state) {
        const tagPOINT* p = &s.polylines[i * kPolylinePoints];
        cairo_move_to(cr, p[0].x + 0.5, p[0].y + 0.5);
        for (int32_t k = 1; k < kPolylinePoints; ++k)
            cairo_line_to(cr, p[k].x + 0.5, p[k].y + 0.5);
        cairo_stroke(cr);
        i = (i + 1) % kPolylines;
    }
    cairo_surface_flush(cairo_get_target(cr));
    state.SetItemsProcessed(int64_t(state.iterations()));
}

}  // namespace

BENCHMARK(BM_OursLinesAliased);
BENCHMARK(BM_CairoLinesAliased);
BENCHMARK(BM_OursLinesAntiAliased);
BENCHMARK(BM_CairoLinesAntiAliased);
BENCHMARK(BM_OursWidePolylines)->Arg(1)->Arg(2)->Arg(3)->Arg(5)->Arg(7)->Arg(10);
BENCHMARK(BM_CairoWidePolylines)->Arg(1)->Arg(2)->Arg(3)->Arg(5)->Arg(7)->Arg(10);

BENCHMARK_MAIN();
