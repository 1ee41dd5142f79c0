// The renderer's core on a 1920 x 1080 image against cairo's image surface:
// solid and translucent rectangle fills under 0, 1 and 16 clip entries,
// polygon stencils of 4, 100 and 10,000 vertices, the cost of one clip test,
// and the bandwidth of an opaque fill against memset on the same buffer.
#include <panekit.h>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchAgree.h"
#include "BenchCairo.h"
#include "BenchCore.h"

namespace {

constexpr int32_t kW = 1920;
constexpr int32_t kH = 1080;
constexpr uint32_t kOpaque = 0xFF3366CC;        // colour value 0xAABBGGRR
constexpr uint32_t kTranslucent = 0x803366CC;

// The clip set-ups: none; one rectangle; eight nested rectangles with eight
// holes cut out of them.
struct ClipRects {
    std::vector<RECT> include;
    std::vector<RECT> exclude;
};

ClipRects ClipsFor(int entries)
{
    ClipRects c;
    if (entries == 1)
        c.include.push_back(RECT{64, 48, kW - 65, kH - 49});
    if (entries == 16) {
        for (int32_t k = 0; k < 8; ++k)
            c.include.push_back(RECT{16 + 8 * k, 12 + 6 * k, kW - 17 - 8 * k, kH - 13 - 6 * k});
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t x = 150 + 200 * k;
            const int32_t y = 100 + 110 * k;
            c.exclude.push_back(RECT{x, y, x + 119, y + 79});
        }
    }
    return c;
}

// A star-like ring of n vertices around the image's centre, closed.
std::vector<tagPOINT> Star(int n)
{
    std::mt19937 rng{uint32_t(n)};
    std::uniform_real_distribution<double> radius(0.25, 0.5);
    std::vector<tagPOINT> pts;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * 3.141592653589793 * k / n;
        const double r = radius(rng) * kH;
        pts.push_back(tagPOINT{int32_t(kW / 2 + r * std::cos(a)), int32_t(kH / 2 + r * std::sin(a))});
    }
    pts.push_back(pts.front());
    return pts;
}

// Both renderers start from opaque white, so that a translucent fill
// blends onto the same pixels in both.
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class OurRenderer {
public:
    OurRenderer() : m_image(MakeImage(kW, kH)), m_draw(MakeDraw(m_image.Get()))
    {
        std::fill(Bits()->pixels, Bits()->pixels + size_t(kW) * kH, kWhite);
    }

    IDraw* Draw() { return m_draw.Get(); }
    IMGBITS* Bits() { return m_image->ImgGetBits(); }
    BenchView View() { return OursView(m_image.Get()); }

    void Clip(const ClipRects& c)
    {
        for (const RECT& r : c.include)
            m_draw->DrawClipRect(r);
        for (const RECT& r : c.exclude)
            m_draw->DrawClipExcludeRect(r);
    }

private:
    BenchCore m_core;
    ObjRef<IImage> m_image;
    ObjRef<IDraw> m_draw;
};

class CairoRenderer {
public:
    CairoRenderer()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH)), m_cr(cairo_create(m_surface))
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
    }
    ~CairoRenderer()
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }

    cairo_t* Cr() { return m_cr; }
    BenchView View() { return CairoView(m_surface); }

    void Clip(const ClipRects& c)
    {
        for (const RECT& r : c.include) {
            cairo_rectangle(m_cr, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
            cairo_clip(m_cr);
        }
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
        for (const RECT& r : c.exclude) {
            cairo_rectangle(m_cr, 0, 0, kW, kH);
            cairo_rectangle(m_cr, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
            cairo_clip(m_cr);
        }
    }

    void SetColour(uint32_t value)
    {
        cairo_set_source_rgba(m_cr, (value & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0,
                              ((value >> 16) & 0xFF) / 255.0, (value >> 24) / 255.0);
    }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}

// One fill of the whole image under the clip set-up, by both, compared
// once; the result is kept for the benchmark's other runs. Rectangle clips
// cut both alike and an opaque fill is the colour itself, so opaque fills
// must be identical. A translucent colour is blended by us in straight
// alpha and by cairo from its premultiplied form, which rounds each channel
// once more: one level apart at most.
constexpr uint32_t kTranslucentChannel = 1;

const std::string& FillAgreement(int entries, uint32_t colour)
{
    static std::map<std::pair<int, uint32_t>, std::string> results;
    const auto key = std::make_pair(entries, colour);
    if (const auto found = results.find(key); found != results.end())
        return found->second;
    OurRenderer ours;
    CairoRenderer cairo;
    ours.Clip(ClipsFor(entries));
    cairo.Clip(ClipsFor(entries));
    ours.Draw()->DrawSetFillColor(colour);
    cairo.SetColour(colour);
    ours.Draw()->DrawFillRect(RECT{0, 0, kW - 1, kH - 1});
    cairo_rectangle(cairo.Cr(), 0, 0, kW, kH);
    cairo_fill(cairo.Cr());
    const uint32_t channel = (colour >> 24) == 0xFF ? 0 : kTranslucentChannel;
    return results[key] = Disagreement(ours.View(), cairo.View(), BenchTolerance{channel, 0.0});
}

void BM_FillOurs(benchmark::State& state, uint32_t colour)
{
    if (!BenchAgrees(state, FillAgreement(int(state.range(0)), colour)))
        return;
    OurRenderer r;
    r.Clip(ClipsFor(int(state.range(0))));
    r.Draw()->DrawSetFillColor(colour);
    const RECT all{0, 0, kW - 1, kH - 1};
    for (auto _ : state) {
        r.Draw()->DrawFillRect(all);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_FillCairo(benchmark::State& state, uint32_t colour)
{
    if (!BenchAgrees(state, FillAgreement(int(state.range(0)), colour)))
        return;
    CairoRenderer c;
    c.Clip(ClipsFor(int(state.range(0))));
    c.SetColour(colour);
    for (auto _ : state) {
        cairo_rectangle(c.Cr(), 0, 0, kW, kH);
        cairo_fill(c.Cr());
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_SolidFill_Ours(benchmark::State& state) { BM_FillOurs(state, kOpaque); }
void BM_SolidFill_Cairo(benchmark::State& state) { BM_FillCairo(state, kOpaque); }
void BM_AlphaFill_Ours(benchmark::State& state) { BM_FillOurs(state, kTranslucent); }
void BM_AlphaFill_Cairo(benchmark::State& state) { BM_FillCairo(state, kTranslucent); }

BENCHMARK(BM_SolidFill_Ours)->Arg(0)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolidFill_Cairo)->Arg(0)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaFill_Ours)->Arg(0)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaFill_Cairo)->Arg(0)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

// Opaque fill of the whole image against memset of the same buffer: the
// memory's bandwidth, not a picture, so only our side (the checked opaque
// fill) draws one.
void BM_OpaqueFillBandwidth_Ours(benchmark::State& state) { BM_FillOurs(state, kOpaque); }
void BM_OpaqueFillBandwidth_Memset(benchmark::State& state)
{
    OurRenderer r;
    IMGBITS* b = r.Bits();
    int value = 0;
    for (auto _ : state) {
        std::memset(b->pixels, value++ & 0xFF, b->byteSize);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}
BENCHMARK(BM_OpaqueFillBandwidth_Ours)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpaqueFillBandwidth_Memset)->Unit(benchmark::kMicrosecond);

// The one-bit mask cairo makes of the ring: an A1 surface filled without
// anti-aliasing by the even-odd rule.
cairo_surface_t* CairoStencil(const std::vector<tagPOINT>& pts)
{
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, kW, kH);
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t k = 1; k < pts.size(); ++k)
        cairo_line_to(cr, pts[k].x, pts[k].y);
    cairo_fill(cr);
    cairo_surface_flush(mask);
    cairo_destroy(cr);
    return mask;
}

// Both masks of the ring of n vertices as pictures (set bits black) and
// compared once; the result is kept for the benchmark's other runs. Ours
// takes a crossing's column by truncating x0 + (y - y0) * dx / dy and sets
// both columns that end a span, cairo sets the pixels whose centres lie
// inside: a pixel on the outline may fall either way, and a spike thinner
// than a pixel (the rings of 10,000 vertices are all spikes) is up to three
// columns wide in ours. So edges reach three pixels, and of those edge
// pixels 7 % (100 vertices) to 27 % (10,000) differ on these rings.
constexpr double kStencilEdgeShare = 0.35;
constexpr int32_t kStencilEdgeReach = 3;

const std::string& StencilAgreement(int n)
{
    static std::map<int, std::string> results;
    if (const auto found = results.find(n); found != results.end())
        return found->second;
    BenchCore core;
    const std::vector<tagPOINT> pts = Star(n);
    const RECT all{0, 0, kW - 1, kH - 1};
    ObjRef<IStencil> ours(MakeStencilPoly(&all, pts.data(), uint32_t(pts.size())));
    cairo_surface_t* mask = CairoStencil(pts);
    const auto* words = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(mask));
    const size_t stride = size_t(cairo_image_surface_get_stride(mask)) / 4;
    constexpr uint32_t kSet = 0xFF000000u;
    std::vector<uint32_t> ourPixels(size_t(kW) * kH), cairoPixels(size_t(kW) * kH);
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            const size_t at = size_t(y) * kW + size_t(x);
            ourPixels[at] = ours->StencilTestPoint(x, y) ? kSet : kWhite;
            // A1 pixels are bits of native 32-bit words, the first pixel lowest.
            cairoPixels[at] = (words[size_t(y) * stride + size_t(x) / 32] >> (x % 32)) & 1 ? kSet : kWhite;
        }
    cairo_surface_destroy(mask);
    return results[n] = Disagreement(PlainView(ourPixels.data(), kW, kH), PlainView(cairoPixels.data(), kW, kH),
                                     BenchTolerance{0, kStencilEdgeShare, kStencilEdgeReach});
}

// A stencil over the whole image with one ring filled.
void BM_Stencil_Ours(benchmark::State& state)
{
    if (!BenchAgrees(state, StencilAgreement(int(state.range(0)))))
        return;
    BenchCore core;
    const std::vector<tagPOINT> pts = Star(int(state.range(0)));
    const RECT all{0, 0, kW - 1, kH - 1};
    for (auto _ : state) {
        IStencil* s = MakeStencilPoly(&all, pts.data(), uint32_t(pts.size()));
        benchmark::DoNotOptimize(s);
        s->Release();
    }
}

// The same one-bit mask made by cairo.
void BM_Stencil_Cairo(benchmark::State& state)
{
    if (!BenchAgrees(state, StencilAgreement(int(state.range(0)))))
        return;
    const std::vector<tagPOINT> pts = Star(int(state.range(0)));
    for (auto _ : state) {
        cairo_surface_t* mask = CairoStencil(pts);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(mask));
        cairo_surface_destroy(mask);
    }
}
BENCHMARK(BM_Stencil_Ours)->Arg(4)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stencil_Cairo)->Arg(4)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One clip test per point over a grid of points: 0, 1 or 16 rectangle
// entries, or (argument 100) one polygon stencil.
constexpr int kProbeStep = 7;

int64_t ProbeCount()
{
    return int64_t((kW + kProbeStep - 1) / kProbeStep) * ((kH + kProbeStep - 1) / kProbeStep);
}

// The clip of a clip-test scene: rectangle entries, or (argument 100) the
// ring of 100 vertices.
void ClipOurs(OurRenderer& r, int scene)
{
    if (scene == 100) {
        const std::vector<tagPOINT> star = Star(100);
        r.Draw()->DrawClipPolygon(star.data(), int32_t(star.size()));
    } else {
        r.Clip(ClipsFor(scene));
    }
}

void ClipCairo(CairoRenderer& c, int scene)
{
    if (scene == 100) {
        const std::vector<tagPOINT> star = Star(100);
        cairo_set_antialias(c.Cr(), CAIRO_ANTIALIAS_NONE);
        cairo_move_to(c.Cr(), star[0].x, star[0].y);
        for (size_t k = 1; k < star.size(); ++k)
            cairo_line_to(c.Cr(), star[k].x, star[k].y);
        cairo_clip(c.Cr());
    } else {
        c.Clip(ClipsFor(scene));
    }
}

bool CairoInClip(CairoRenderer& c, int32_t x, int32_t y) { return cairo_in_clip(c.Cr(), x + 0.5, y + 0.5) != 0; }

// Every probe answered by both and compared once; the result is kept for
// the benchmark's other runs. Rectangle clips must answer alike. The ring's
// outline is placed by the two as their fills place it (see the stencils
// above), so a probe may be answered differently only where cairo's answer
// changes within the stencils' edge reach of it.
const std::string& ClipAgreement(int scene)
{
    static std::map<int, std::string> results;
    if (const auto found = results.find(scene); found != results.end())
        return found->second;
    OurRenderer ours;
    CairoRenderer cairo;
    ClipOurs(ours, scene);
    ClipCairo(cairo, scene);
    std::string& result = results[scene];
    for (int32_t y = 0; y < kH; y += kProbeStep)
        for (int32_t x = 0; x < kW; x += kProbeStep) {
            const bool theirs = CairoInClip(cairo, x, y);
            if (ours.Draw()->DrawClipTestPoint(x, y) == theirs)
                continue;
            bool edge = false;
            const int32_t reach = scene == 100 ? kStencilEdgeReach : 0;
            for (int32_t j = -reach; j <= reach; ++j)
                for (int32_t i = -reach; i <= reach; ++i)
                    edge = edge || CairoInClip(cairo, x + i, y + j) != theirs;
            if (!edge) {
                result = "the probe at (" + std::to_string(x) + ", " + std::to_string(y) + ") is answered differently";
                return result;
            }
        }
    return result;
}

void BM_ClipTest_Ours(benchmark::State& state)
{
    if (!BenchAgrees(state, ClipAgreement(int(state.range(0)))))
        return;
    OurRenderer r;
    ClipOurs(r, int(state.range(0)));
    for (auto _ : state) {
        int inside = 0;
        for (int32_t y = 0; y < kH; y += kProbeStep)
            for (int32_t x = 0; x < kW; x += kProbeStep) {
                inside += r.Draw()->DrawClipTestPoint(x, y);
            }
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * ProbeCount());
}

void BM_ClipTest_Cairo(benchmark::State& state)
{
    if (!BenchAgrees(state, ClipAgreement(int(state.range(0)))))
        return;
    CairoRenderer c;
    ClipCairo(c, int(state.range(0)));
    for (auto _ : state) {
        int inside = 0;
        for (int32_t y = 0; y < kH; y += kProbeStep)
            for (int32_t x = 0; x < kW; x += kProbeStep)
                inside += cairo_in_clip(c.Cr(), x + 0.5, y + 0.5);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * ProbeCount());
}
BENCHMARK(BM_ClipTest_Ours)->Arg(0)->Arg(1)->Arg(16)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClipTest_Cairo)->Arg(0)->Arg(1)->Arg(16)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
