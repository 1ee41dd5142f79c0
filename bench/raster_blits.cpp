// Nearest-neighbour blits into a 1920 x 1080 image: scaled up, scaled down,
// with translucent pixels, and turned, each drawn by our renderer, by pixman
// and by cairo (over-compositing, nearest filter) from the same pictures.
// Throughput is counted in destination megapixels that the image covers.
#include <basekit.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <panekit.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BenchCore.h"

namespace {

constexpr int kDestW = 1920;
constexpr int kDestH = 1080;
constexpr double kAngle = 0.5;   // radians, counter-clockwise

// A picture of w x h pixels, top-down, opaque or with alpha that varies
// along the rows; the same pixels for every drawer.
std::vector<uint32_t> Picture(int w, int h, bool translucent)
{
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = translucent ? uint32_t((x * 7 + y * 3) & 0xFF) : 0xFF;
            // Premultiplied and straight agree when every channel is at most alpha.
            const uint32_t r = (uint32_t(x) * a / uint32_t(w)) & 0xFF;
            const uint32_t g = (uint32_t(y) * a / uint32_t(h)) & 0xFF;
            const uint32_t b = a / 2;
            px[size_t(y) * size_t(w) + size_t(x)] = a << 24 | r << 16 | g << 8 | b;
        }
    return px;
}

struct Scene {
    int srcW, srcH;
    bool translucent;
    bool turned;
    int outW, outH;   // the size the image is drawn at
};

const Scene kScenes[] = {
    {480, 270, false, false, kDestW, kDestH},   // 0: four times larger, opaque
    {3840, 2160, false, false, kDestW, kDestH}, // 1: half the size, opaque
    {480, 270, true, false, kDestW, kDestH},    // 2: four times larger, translucent
    {800, 600, false, true, 800, 600},          // 3: turned, same size, opaque
    {400, 300, true, true, 1000, 750},          // 4: turned and scaled, translucent
};

// The destination pixels a scene's image covers.
double Covered(const Scene& s) { return double(s.outW) * double(s.outH); }

void Report(benchmark::State& state, const Scene& s)
{
    state.counters["MP/s"] =
        benchmark::Counter(Covered(s) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_Ours(benchmark::State& state)
{
    const Scene& s = kScenes[state.range(0)];
    BenchCore core;
    ObjRef<IImage> dest(MakeImage(kDestW, kDestH));
    ObjRef<IDraw> draw(MakeDraw(dest.Get()));
    ObjRef<IImage> src(MakeImage(uint32_t(s.srcW), uint32_t(s.srcH)));
    const std::vector<uint32_t> pic = Picture(s.srcW, s.srcH, s.translucent);
    IMGBITS* sb = src->ImgGetBits();
    for (int y = 0; y < s.srcH; ++y)   // our rows are stored bottom-up
        std::memcpy(sb->pixels + size_t(s.srcH - 1 - y) * size_t(s.srcW), pic.data() + size_t(y) * size_t(s.srcW),
                    size_t(s.srcW) * 4);
    draw->DrawSetBlendMode(1);
    const RECT whole{0, 0, kDestW - 1, kDestH - 1};
    for (auto _ : state) {
        if (s.turned) {
            draw->DrawImageRotated(
                MSGS_DrawImageRotated{src.Get(), kDestW / 2, kDestH / 2, s.outW, s.outH, nullptr, kAngle});
        } else {
            draw->DrawImageBlend(src.Get(), &whole, nullptr);
        }
        benchmark::DoNotOptimize(dest->ImgGetBits()->pixels[0]);
    }
    Report(state, s);
    draw.Reset();
    dest.Reset();
    src.Reset();
}

// Destination to source: the centre of the destination goes to the centre of
// the image, turned back by the angle (y downward here) and scaled.
pixman_f_transform DestToSource(const Scene& s)
{
    pixman_f_transform t;
    pixman_f_transform_init_identity(&t);
    pixman_f_transform_translate(&t, nullptr, -kDestW / 2.0, -kDestH / 2.0);
    if (s.turned)
        pixman_f_transform_rotate(&t, nullptr, std::cos(kAngle), std::sin(kAngle));
    pixman_f_transform_scale(&t, nullptr, double(s.srcW) / s.outW, double(s.srcH) / s.outH);
    pixman_f_transform_translate(&t, nullptr, s.srcW / 2.0, s.srcH / 2.0);
    return t;
}

// The destination box the turned image reaches.
void Box(const Scene& s, int& x, int& y, int& w, int& h)
{
    const double c = std::abs(std::cos(kAngle)), sn = std::abs(std::sin(kAngle));
    w = s.turned ? int(s.outW * c + s.outH * sn) + 2 : s.outW;
    h = s.turned ? int(s.outW * sn + s.outH * c) + 2 : s.outH;
    x = (kDestW - w) / 2;
    y = (kDestH - h) / 2;
}

void BM_Pixman(benchmark::State& state)
{
    const Scene& s = kScenes[state.range(0)];
    std::vector<uint32_t> pic = Picture(s.srcW, s.srcH, s.translucent);
    std::vector<uint32_t> out(size_t(kDestW) * kDestH, 0xFF000000u);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.srcW, s.srcH, pic.data(), s.srcW * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kDestW, kDestH, out.data(), kDestW * 4);
    pixman_f_transform ft = DestToSource(s);
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &ft);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    int x, y, w, h;
    Box(s, x, y, w, h);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, x, y, 0, 0, x, y, w, h);
        benchmark::DoNotOptimize(out[0]);
    }
    Report(state, s);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void BM_Cairo(benchmark::State& state)
{
    const Scene& s = kScenes[state.range(0)];
    std::vector<uint32_t> pic = Picture(s.srcW, s.srcH, s.translucent);
    std::vector<uint32_t> out(size_t(kDestW) * kDestH, 0xFF000000u);
    cairo_surface_t* src = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pic.data()),
                                                               CAIRO_FORMAT_ARGB32, s.srcW, s.srcH, s.srcW * 4);
    cairo_surface_t* dst = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.data()),
                                                               CAIRO_FORMAT_ARGB32, kDestW, kDestH, kDestW * 4);
    cairo_t* cr = cairo_create(dst);
    cairo_translate(cr, kDestW / 2.0, kDestH / 2.0);
    if (s.turned)
        cairo_rotate(cr, -kAngle);
    cairo_scale(cr, double(s.outW) / s.srcW, double(s.outH) / s.srcH);
    cairo_translate(cr, -s.srcW / 2.0, -s.srcH / 2.0);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    for (auto _ : state) {
        cairo_paint(cr);
        cairo_surface_flush(dst);
        benchmark::DoNotOptimize(out[0]);
    }
    Report(state, s);
    cairo_destroy(cr);
    cairo_surface_destroy(src);
    cairo_surface_destroy(dst);
}

}  // namespace

// Each scene is measured for the three drawers one after another, so that
// the figures compared are taken close together in time.
int main(int argc, char** argv)
{
    const char* names[] = {"scaled_up_x4_opaque", "scaled_down_x2_opaque", "scaled_up_x4_translucent",
                           "turned_opaque", "turned_scaled_translucent"};
    for (int i = 0; i < int(std::size(kScenes)); ++i) {
        const std::string scene = names[i];
        benchmark::RegisterBenchmark(("ours/" + scene).c_str(), BM_Ours)->Arg(i)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("pixman/" + scene).c_str(), BM_Pixman)->Arg(i)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("cairo/" + scene).c_str(), BM_Cairo)->Arg(i)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
