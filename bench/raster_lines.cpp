// One-pixel lines and wide anti-aliased polylines of the renderer against
// cairo's image surface, both drawing the same scenes into a 1920 x 1080
// 32-bit image: random lines of 1 to 500 pixels in any direction (aliased,
// with cairo's antialias NONE, and anti-aliased), and random polylines of
// eight segments of 1 to 100 pixels stroked with a round pen of radius 1 to
// 30 (cairo: width 2r + 1, round caps and joins). Compare each BM_Ours… with
// its BM_Cairo… (items per second: lines, or polylines).
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <cairo.h>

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
    BenchView View() const { return OursView(m_image); }

private:
    BenchCore m_core;
    IImage* m_image;
    IDraw* m_draw;
};

class Cairo {
public:
    Cairo() { cairo_set_source_rgb(Cr(), 0x20 / 255.0, 0x40 / 255.0, 0xC0 / 255.0); }
    cairo_t* Cr() const { return m_canvas.Cr(); }
    BenchView View() const { return CairoView(cairo_get_target(Cr())); }

private:
    BenchCairo m_canvas{kWidth, kHeight};
};

// One scene item drawn by each side, as the timed loops draw it.
void OursLine(Ours& ours, const MSGS_DrawLine& l) { ours.Draw()->DrawLine(l.x1, l.y1, l.x2, l.y2); }

void CairoLine(Cairo& cairo, const MSGS_DrawLine& l)
{
    cairo_move_to(cairo.Cr(), l.x1 + 0.5, l.y1 + 0.5);
    cairo_line_to(cairo.Cr(), l.x2 + 0.5, l.y2 + 0.5);
    cairo_stroke(cairo.Cr());
}

void OursPolyline(Ours& ours, const tagPOINT* p, int32_t radius)
{
    ours.Draw()->DrawPolylineAA(p, kPolylinePoints, radius);
}

void CairoPolyline(Cairo& cairo, const tagPOINT* p)
{
    cairo_move_to(cairo.Cr(), p[0].x + 0.5, p[0].y + 0.5);
    for (int32_t k = 1; k < kPolylinePoints; ++k)
        cairo_line_to(cairo.Cr(), p[k].x + 0.5, p[k].y + 0.5);
    cairo_stroke(cairo.Cr());
}

void CairoPen(Cairo& cairo, int32_t radius)
{
    cairo_set_line_width(cairo.Cr(), 2.0 * double(radius) + 1.0);
    cairo_set_line_cap(cairo.Cr(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo.Cr(), CAIRO_LINE_JOIN_ROUND);
}

// The items of a scene drawn for the check: enough to cover every kind of
// direction and length, few enough that the strokes seldom overlap.
constexpr size_t kCheckLines = 512;
constexpr size_t kCheckPolylines = 64;

// Lines, aliased (mode 0) or anti-aliased (mode 1), or wide polylines of the
// radius (mode 2), drawn by both sides once and compared; the result is kept
// for the benchmark's other runs.
//
// Tolerances, measured on these scenes with some room: the two sides step
// along a line differently, ours by the 16.16 walk from pixel centre to
// pixel centre leaving out the end point, cairo by sampling the stroke's
// outline, so an aliased line's pixel may fall one row or column apart
// (about 10 % of the edge pixels differ). Anti-aliased, ours splits each
// step between two pixels and gives the wide pen a linear rim, where cairo
// measures the area under the outline, so the coverage of most edge pixels
// differs (about half of them). Inside a wide stroke both draw the full
// colour, but coverage that ours sums from stamps of partial opacity may
// stop one level short of full: one level of every channel.
const std::string& LinesAgreement(int mode, int32_t radius)
{
    static std::map<std::pair<int, int32_t>, std::string> results;
    const auto key = std::make_pair(mode, radius);
    if (const auto found = results.find(key); found != results.end())
        return found->second;
    const Scenes& s = TheScenes();
    Ours ours;
    Cairo cairo;
    BenchTolerance tol;
    if (mode == 2) {
        CairoPen(cairo, radius);
        for (size_t i = 0; i < kCheckPolylines; ++i) {
            OursPolyline(ours, &s.polylines[i * kPolylinePoints], radius);
            CairoPolyline(cairo, &s.polylines[i * kPolylinePoints]);
        }
        tol = {1, 0.65};
    } else {
        ours.Draw()->DrawAllowAntiAlias();
        if (mode == 0)
            ours.Draw()->DrawNoAntiAlias();
        cairo_set_antialias(cairo.Cr(), mode == 0 ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
        cairo_set_line_width(cairo.Cr(), 1.0);
        for (size_t i = 0; i < kCheckLines; ++i) {
            OursLine(ours, s.lines[i]);
            CairoLine(cairo, s.lines[i]);
        }
        tol = {0, mode == 0 ? 0.15 : 0.6};
    }
    return results[key] = Disagreement(ours.View(), cairo.View(), tol);
}

void OursLines(benchmark::State& state, bool aa)
{
    if (!BenchAgrees(state, LinesAgreement(aa ? 1 : 0, 0)))
        return;
    const Scenes& s = TheScenes();
    Ours ours;
    if (aa)
        ours.Draw()->DrawAllowAntiAlias();
    else
        ours.Draw()->DrawNoAntiAlias();
    size_t i = 0;
    for (auto _ : state) {
        OursLine(ours, s.lines[i]);
        i = (i + 1) % kLines;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void CairoLines(benchmark::State& state, bool aa)
{
    if (!BenchAgrees(state, LinesAgreement(aa ? 1 : 0, 0)))
        return;
    const Scenes& s = TheScenes();
    Cairo cairo;
    cairo_t* cr = cairo.Cr();
    cairo_set_antialias(cr, aa ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    size_t i = 0;
    for (auto _ : state) {
        CairoLine(cairo, s.lines[i]);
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
    const int32_t radius = int32_t(state.range(0));
    if (!BenchAgrees(state, LinesAgreement(2, radius)))
        return;
    const Scenes& s = TheScenes();
    Ours ours;
    size_t i = 0;
    for (auto _ : state) {
        OursPolyline(ours, &s.polylines[i * kPolylinePoints], radius);
        i = (i + 1) % kPolylines;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_CairoWidePolylines(benchmark::State& state)
{
    const int32_t radius = int32_t(state.range(0));
    if (!BenchAgrees(state, LinesAgreement(2, radius)))
        return;
    const Scenes& s = TheScenes();
    Cairo cairo;
    CairoPen(cairo, radius);
    size_t i = 0;
    for (auto _ : state) {
        CairoPolyline(cairo, &s.polylines[i * kPolylinePoints]);
        i = (i + 1) % kPolylines;
    }
    cairo_surface_flush(cairo_get_target(cairo.Cr()));
    state.SetItemsProcessed(int64_t(state.iterations()));
}

}  // namespace

BENCHMARK(BM_OursLinesAliased);
BENCHMARK(BM_CairoLinesAliased);
BENCHMARK(BM_OursLinesAntiAliased);
BENCHMARK(BM_CairoLinesAntiAliased);
BENCHMARK(BM_OursWidePolylines)->Arg(1)->Arg(2)->Arg(3)->Arg(5)->Arg(7)->Arg(10)->Arg(15)->Arg(20)->Arg(30);
BENCHMARK(BM_CairoWidePolylines)->Arg(1)->Arg(2)->Arg(3)->Arg(5)->Arg(7)->Arg(10)->Arg(15)->Arg(20)->Arg(30);

BENCHMARK_MAIN();
