// The drawing engine against its floors. World lines, polylines of eight
// segments and circles go through the engine (conversion to device pixels,
// then the renderer) into a 1920 x 1080 image, against the same shapes
// converted beforehand and sent straight to the renderer: compare each
// BM_Engine… with its BM_Preconverted… (items per second: shapes). A
// 1,000-vertex polygon filled by two hatch families 4 pixels apart, through
// the engine's direct fill style under a polygon clip, against cairo
// clipping to the same path and stroking the same lines unsmoothed:
// BM_EngineHatch against BM_CairoHatch (fills per second). BM_Relink
// reports the fill clipper joining 1k and 10k loose chains into one ring.
#include <drawkit.h>
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "BenchCairo.h"
#include "BenchCore.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr size_t kShapes = 100000;
constexpr int kPolyPoints = 9;
constexpr uint32_t kBlack = 0xFF000000;
constexpr double kTwoPi = 6.283185307;
constexpr int kFillVertices = 1000;
constexpr float kHatchStep = 4.0f;

// World units are pixels; the world origin is the image's top-left corner
// with y up, so pixel (x, y) is world (x, -y).
struct Scenes {
    std::vector<GLINE2D> lines;
    std::vector<GPOINT2D> polylines;   // kPolyPoints each
    std::vector<GCIR2D> circles;
    std::vector<MSGS_DrawLine> devLines;
    std::vector<tagPOINT> devPolylines;
    std::vector<MSGS_DrawCircle> devCircles;

    Scenes()
    {
        std::mt19937 rng(2026);
        std::uniform_real_distribution<double> x(0, kWidth - 1), y(0, kHeight - 1), a(0, kTwoPi), r(2, 300);
        for (size_t i = 0; i < kShapes; ++i) {
            GPOINT2D p{x(rng), -y(rng)};
            double len = 1 + double(rng() % 500), t = a(rng);
            lines.push_back({p, {p.x + len * std::cos(t), p.y + len * std::sin(t)}});
            GPOINT2D q = p;
            for (int k = 0; k < kPolyPoints; ++k) {
                polylines.push_back(q);
                double step = 1 + double(rng() % 100), u = a(rng);
                q = {q.x + step * std::cos(u), q.y + step * std::sin(u)};
            }
            circles.push_back({p, r(rng)});
        }
    }
};

const Scenes& TheScenes()
{
    static const Scenes s;
    return s;
}

// A renderer on a white image and an engine bound to it in a flat top view
// of one world unit per pixel; the shapes are also pre-converted by this
// engine so that both sides draw the same pixels.
class Canvas {
public:
    Canvas()
    {
        pgp[hGCurve] = MakeGCurve();
        m_image = MakeImage(kWidth, kHeight);
        IMGBITS* b = m_image->ImgGetBits();
        std::fill(b->pixels, b->pixels + size_t(kWidth) * kHeight, 0xFFFFFFFFu);
        m_draw = MakeDraw(m_image);
        m_engine = MakeGDraw(nullptr);
        int32_t rect[4] = {0, 0, kWidth - 1, kHeight - 1};
        m_engine->GPSetDevice(m_draw, rect, 96, 96);
        GEXT3 box{{0, -double(kHeight), 0}, {double(kWidth), 0, 0}};
        MSGS_GPStdView m{12, &box, 0};
        m_engine->Msg(MSG_GPStdView, &m);
        m_engine->GPSetLineColor(kBlack);
        m_engine->GPSetFillColor(kBlack);
        m_draw->DrawNoAntiAlias();
    }
    ~Canvas()
    {
        m_engine->Release();
        m_draw->Release();
        m_image->Release();
        pgp[hGCurve]->Release();
        pgp[hGCurve] = nullptr;
    }
    IGeoProc* Engine() const { return m_engine; }
    IDraw* Draw() const { return m_draw; }
    tagPOINT Dev(const GPOINT2D& p) const
    {
        int32_t d[2];
        m_engine->GPWorldToDev2(p, d);
        return {d[0], d[1]};
    }

private:
    BenchCore m_core;
    IImage* m_image;
    IDraw* m_draw;
    IGeoProc* m_engine;
};

void BM_EngineLines(benchmark::State& state)
{
    const Scenes& s = TheScenes();
    Canvas c;
    size_t i = 0;
    for (auto _ : state) {
        c.Engine()->Msg(MSG_GPLine2, const_cast<GLINE2D*>(&s.lines[i]));
        i = (i + 1) % kShapes;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_PreconvertedLines(benchmark::State& state)
{
    const Scenes& s = TheScenes();
    Canvas c;
    std::vector<MSGS_DrawLine> dev;
    for (const GLINE2D& l : s.lines) {
        tagPOINT a = c.Dev(l.p1), b = c.Dev(l.p2);
        dev.push_back({a.x, a.y, b.x, b.y});
    }
    size_t i = 0;
    for (auto _ : state) {
        c.Draw()->Msg(MSG_DrawLine, &dev[i]);
        i = (i + 1) % kShapes;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_EnginePolylines(benchmark::State& state)
{
    const Scenes& s = TheScenes();
    Canvas c;
    size_t i = 0;
    for (auto _ : state) {
        c.Engine()->GPPolyline2(kPolyPoints, const_cast<GPOINT2D*>(&s.polylines[i * kPolyPoints]));
        i = (i + 1) % kShapes;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_PreconvertedPolylines(benchmark::State& state)
{
    const Scenes& s = TheScenes();
    Canvas c;
    std::vector<tagPOINT> dev;
    for (const GPOINT2D& p : s.polylines)
        dev.push_back(c.Dev(p));
    size_t i = 0;
    for (auto _ : state) {
        const tagPOINT* p = &dev[i * kPolyPoints];
        for (int k = 1; k < kPolyPoints; ++k)
            c.Draw()->DrawLine(p[k - 1].x, p[k - 1].y, p[k].x, p[k].y);
        i = (i + 1) % kShapes;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_EngineCircles(benchmark::State& state)
{
    const Scenes& s = TheScenes();
    Canvas c;
    size_t i = 0;
    for (auto _ : state) {
        c.Engine()->Msg(MSG_GPCircle2, const_cast<GCIR2D*>(&s.circles[i]));
        i = (i + 1) % kShapes;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_PreconvertedCircles(benchmark::State& state)
{
    const Scenes& s = TheScenes();
    Canvas c;
    std::vector<MSGS_DrawCircle> dev;
    for (const GCIR2D& cir : s.circles) {
        tagPOINT p = c.Dev(cir.center);
        dev.push_back({p.x, p.y, c.Engine()->GPLengthToPixels(cir.radius)});
    }
    size_t i = 0;
    for (auto _ : state) {
        c.Draw()->Msg(MSG_DrawCircle, &dev[i]);
        i = (i + 1) % kShapes;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// --- hatch fills ---------------------------------------------------------------------

// A wavy ring of 1,000 vertices around the image's centre, closed.
std::vector<GPOINT2D> FillPolygon()
{
    std::vector<GPOINT2D> pts;
    for (int k = 0; k <= kFillVertices; ++k) {
        double t = kTwoPi * (k % kFillVertices) / kFillVertices;
        double r = 400 + 60 * std::sin(9 * t);
        pts.push_back({kWidth / 2 + r * std::cos(t), -(kHeight / 2 + r * std::sin(t))});
    }
    return pts;
}

constexpr float kHatchAngles[2] = {0.785398163f, 2.35619449f};

std::vector<uint8_t> HatchRecord()
{
    std::vector<uint8_t> rec(kDirectFillHeader + 2 * kDirectHatchFamilyBytes, 0);
    uint32_t size = uint32_t(rec.size());
    std::memcpy(&rec[kDirectFillSizeAt], &size, 4);
    rec[kDirectFillKindAt] = DIRECTFILL_HATCH;
    rec[kDirectFillDataAt] = kDirectFillHeader;
    for (int f = 0; f < 2; ++f) {
        uint8_t* fam = &rec[kDirectFillHeader + f * kDirectHatchFamilyBytes];
        std::memcpy(fam + 2, &kHatchStep, 4);
        std::memcpy(fam + 6, &kHatchAngles[f], 4);
    }
    return rec;
}

void BM_EngineHatch(benchmark::State& state)
{
    Canvas c;
    std::vector<GPOINT2D> poly = FillPolygon();
    std::vector<uint8_t> rec = HatchRecord();
    c.Engine()->Msg(MSG_GPSetDirectFill, rec.data());
    for (auto _ : state)
        c.Engine()->GPFillPolygon2(uint32_t(poly.size()), poly.data());
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_CairoHatch(benchmark::State& state)
{
    BenchCairo canvas(kWidth, kHeight);
    cairo_t* cr = canvas.Cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    std::vector<GPOINT2D> poly = FillPolygon();
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (GPOINT2D& p : poly) {
        p.y = -p.y;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The same families: lines kHatchStep apart across the polygon's box.
    std::vector<double> lines;
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, half = std::hypot(x1 - x0, y1 - y0) / 2;
    for (float a : kHatchAngles) {
        double dx = std::cos(a), dy = -std::sin(a);
        for (double o = -half; o <= half; o += kHatchStep) {
            double px = cx - dy * o, py = cy + dx * o;
            lines.insert(lines.end(), {px - dx * half, py - dy * half, px + dx * half, py + dy * half});
        }
    }
    for (auto _ : state) {
        cairo_save(cr);
        cairo_move_to(cr, poly[0].x, poly[0].y);
        for (size_t k = 1; k < poly.size(); ++k)
            cairo_line_to(cr, poly[k].x, poly[k].y);
        cairo_close_path(cr);
        cairo_clip(cr);
        for (size_t k = 0; k < lines.size(); k += 4) {
            cairo_move_to(cr, lines[k], lines[k + 1]);
            cairo_line_to(cr, lines[k + 2], lines[k + 3]);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_surface_flush(cairo_get_target(cr));
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// --- relinking -----------------------------------------------------------------------

// n chains of two points along a circle, added in a shuffled order, half of
// them backwards: relinking joins them into one ring.
void BM_Relink(benchmark::State& state)
{
    Canvas c;
    const int n = int(state.range(0));
    std::vector<std::array<GPOINT2D, 2>> chains;
    for (int k = 0; k < n; ++k) {
        double t0 = kTwoPi * k / n, t1 = kTwoPi * (k + 1) / n;
        std::array<GPOINT2D, 2> ch{GPOINT2D{std::cos(t0), std::sin(t0)}, GPOINT2D{std::cos(t1), std::sin(t1)}};
        if (k % 2)
            std::swap(ch[0], ch[1]);
        chains.push_back(ch);
    }
    std::shuffle(chains.begin(), chains.end(), std::mt19937(7));
    IGFClip3* clip = MakeGFClip3(c.Engine());
    for (auto _ : state) {
        state.PauseTiming();
        clip->Reset();
        for (auto& ch : chains)
            clip->AddChain2(ch.data(), 2);
        state.ResumeTiming();
        clip->Relink();
    }
    clip->Release();
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

} // namespace

BENCHMARK(BM_EngineLines);
BENCHMARK(BM_PreconvertedLines);
BENCHMARK(BM_EnginePolylines);
BENCHMARK(BM_PreconvertedPolylines);
BENCHMARK(BM_EngineCircles);
BENCHMARK(BM_PreconvertedCircles);
BENCHMARK(BM_EngineHatch);
BENCHMARK(BM_CairoHatch);
BENCHMARK(BM_Relink)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
