// Nearest-neighbour blits into a 1920 x 1080 image: scaled up, scaled down,
// with translucent pixels, and turned, each drawn by our renderer, by pixman
// and by cairo (over-compositing, nearest filter) from the same pictures:
// ours in straight alpha, the baselines' premultiplied as they take them.
// Each scene is drawn at three sizes, centred: full, about a half and about
// a quarter of its picture's sides at the same scale. Throughput is counted
// in destination megapixels that the image covers.
#include <basekit.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <panekit.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BenchAgree.h"
#include "BenchCairo.h"
#include "BenchCore.h"

namespace {

constexpr int kDestW = 1920;
constexpr int kDestH = 1080;
constexpr double kAngle = 0.5;   // radians, counter-clockwise

// A picture of w x h pixels, top-down, opaque or with alpha that varies
// along the rows, in straight alpha as our images hold it.
std::vector<uint32_t> Picture(int w, int h, bool translucent)
{
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = translucent ? uint32_t((x * 7 + y * 3) & 0xFF) : 0xFF;
            const uint32_t r = uint32_t(x) * 255 / uint32_t(w);
            const uint32_t g = uint32_t(y) * 255 / uint32_t(h);
            const uint32_t b = 0x80;
            px[size_t(y) * size_t(w) + size_t(x)] = a << 24 | r << 16 | g << 8 | b;
        }
    return px;
}

// The same picture premultiplied, as pixman and cairo take their pixels:
// each colour channel scaled by alpha and rounded.
std::vector<uint32_t> Premultiplied(std::vector<uint32_t> px)
{
    for (uint32_t& p : px) {
        const uint32_t a = p >> 24;
        uint32_t out = a << 24;
        for (int shift = 0; shift < 24; shift += 8)
            out |= ((((p >> shift) & 0xFF) * a + 127) / 255) << shift;
        p = out;
    }
    return px;
}

// What every drawer draws on: opaque black.
constexpr uint32_t kBackground = 0xFF000000u;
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

// The sizes a scene is drawn at: its picture's sides divided by these,
// brought down to even numbers so that the centre falls between pixels for
// every drawer, and drawn at the scene's scale.
constexpr int kSizeDivisors[] = {4, 2, 1};
constexpr const char* kSizeNames[] = {"quarter", "half", "full"};

int EvenSide(int v) { return std::max(2, v / 2 * 2); }

Scene Sized(int scene, int size)
{
    Scene s = kScenes[scene];
    const int d = kSizeDivisors[size];
    const int srcW = EvenSide(s.srcW / d), srcH = EvenSide(s.srcH / d);
    s.outW = EvenSide(srcW * s.outW / s.srcW);
    s.outH = EvenSide(srcH * s.outH / s.srcH);
    s.srcW = srcW;
    s.srcH = srcH;
    return s;
}

// The destination pixels a scene's image covers.
double Covered(const Scene& s) { return double(s.outW) * double(s.outH); }

void Report(benchmark::State& state, const Scene& s)
{
    state.counters["MP/s"] =
        benchmark::Counter(Covered(s) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// Our renderer on an image of the destination's size, and the scene's
// picture as one of our images.
class Ours {
public:
    explicit Ours(const Scene& s)
        : m_scene(s), m_dest(MakeImage(kDestW, kDestH)), m_draw(MakeDraw(m_dest.Get())),
          m_src(MakeImage(uint32_t(s.srcW), uint32_t(s.srcH)))
    {
        IMGBITS* db = m_dest->ImgGetBits();
        std::fill(db->pixels, db->pixels + size_t(kDestW) * kDestH, kBackground);
        const std::vector<uint32_t> pic = Picture(s.srcW, s.srcH, s.translucent);
        IMGBITS* sb = m_src->ImgGetBits();
        for (int y = 0; y < s.srcH; ++y)   // our rows are stored bottom-up
            std::memcpy(sb->pixels + size_t(s.srcH - 1 - y) * size_t(s.srcW), pic.data() + size_t(y) * size_t(s.srcW),
                        size_t(s.srcW) * 4);
        m_draw->DrawSetBlendMode(1);
    }
    void Draw()
    {
        const int32_t left = (kDestW - m_scene.outW) / 2, top = (kDestH - m_scene.outH) / 2;
        const RECT placed{left, top, left + m_scene.outW - 1, top + m_scene.outH - 1};
        if (m_scene.turned) {
            m_draw->DrawImageRotated(MSGS_DrawImageRotated{m_src.Get(), kDestW / 2, kDestH / 2, m_scene.outW,
                                                           m_scene.outH, nullptr, kAngle});
        } else {
            m_draw->DrawImageBlend(m_src.Get(), &placed, nullptr);
        }
    }
    uint32_t FirstPixel() { return m_dest->ImgGetBits()->pixels[0]; }
    BenchView View() { return OursView(m_dest.Get()); }

private:
    BenchCore m_core;
    const Scene m_scene;
    ObjRef<IImage> m_dest;
    ObjRef<IDraw> m_draw;
    ObjRef<IImage> m_src;
};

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

class Pixman {
public:
    explicit Pixman(const Scene& s)
        : m_pic(Premultiplied(Picture(s.srcW, s.srcH, s.translucent))), m_out(size_t(kDestW) * kDestH, kBackground),
          m_src(pixman_image_create_bits(PIXMAN_a8r8g8b8, s.srcW, s.srcH, m_pic.data(), s.srcW * 4)),
          m_dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, kDestW, kDestH, m_out.data(), kDestW * 4))
    {
        pixman_f_transform ft = DestToSource(s);
        pixman_transform_t t;
        pixman_transform_from_pixman_f_transform(&t, &ft);
        pixman_image_set_transform(m_src, &t);
        pixman_image_set_filter(m_src, PIXMAN_FILTER_NEAREST, nullptr, 0);
        Box(s, m_x, m_y, m_w, m_h);
    }
    ~Pixman()
    {
        pixman_image_unref(m_src);
        pixman_image_unref(m_dst);
    }
    Pixman(const Pixman&) = delete;
    Pixman& operator=(const Pixman&) = delete;

    void Draw() { pixman_image_composite32(PIXMAN_OP_OVER, m_src, nullptr, m_dst, m_x, m_y, 0, 0, m_x, m_y, m_w, m_h); }
    uint32_t FirstPixel() const { return m_out[0]; }
    BenchView View() const { return PlainView(m_out.data(), kDestW, kDestH); }

private:
    std::vector<uint32_t> m_pic;
    std::vector<uint32_t> m_out;
    pixman_image_t* m_src;
    pixman_image_t* m_dst;
    int m_x = 0, m_y = 0, m_w = 0, m_h = 0;
};

class Cairo {
public:
    explicit Cairo(const Scene& s)
        : m_pic(Premultiplied(Picture(s.srcW, s.srcH, s.translucent))), m_out(size_t(kDestW) * kDestH, kBackground),
          m_src(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_pic.data()),
                                                    CAIRO_FORMAT_ARGB32, s.srcW, s.srcH, s.srcW * 4)),
          m_dst(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_out.data()),
                                                    CAIRO_FORMAT_ARGB32, kDestW, kDestH, kDestW * 4)),
          m_cr(cairo_create(m_dst))
    {
        cairo_translate(m_cr, kDestW / 2.0, kDestH / 2.0);
        if (s.turned)
            cairo_rotate(m_cr, -kAngle);
        cairo_scale(m_cr, double(s.outW) / s.srcW, double(s.outH) / s.srcH);
        cairo_translate(m_cr, -s.srcW / 2.0, -s.srcH / 2.0);
        cairo_set_source_surface(m_cr, m_src, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_NEAREST);
    }
    ~Cairo()
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_src);
        cairo_surface_destroy(m_dst);
    }
    Cairo(const Cairo&) = delete;
    Cairo& operator=(const Cairo&) = delete;

    void Draw()
    {
        cairo_paint(m_cr);
        cairo_surface_flush(m_dst);
    }
    uint32_t FirstPixel() const { return m_out[0]; }
    BenchView View() const { return CairoView(m_dst); }

private:
    std::vector<uint32_t> m_pic;
    std::vector<uint32_t> m_out;
    cairo_surface_t* m_src;
    cairo_surface_t* m_dst;
    cairo_t* m_cr;
};

// The scene drawn once by us and by both baselines and compared; the result
// is kept for the benchmark's other runs. The baselines take the picture
// premultiplied and we take it straight, and the blends round alike: the
// scaled scenes, opaque and translucent, come out identical. A turned image
// is sampled where each destination pixel falls, and the drawers take that
// point differently: ours measures from the centre to the pixel's corner and
// cuts the turned offsets toward the centre, the baselines measure to the
// pixel's centre and round down. So along the lines where the pick changes
// from one source pixel to the next a pixel may take its neighbour, and on
// the side where the offsets are negative it often does: those are edges of
// every source pixel. The share grows as the picture shrinks, since then
// nearly every source pixel differs from its neighbours: about 35 % of the
// edge pixels at full size, 60 % at half and 73 % at a quarter. Pixels away
// from any edge must still agree exactly.
constexpr double kTurnedEdgeShare = 0.8;

const std::string& BlitAgreement(int scene, int size)
{
    static std::map<std::pair<int, int>, std::string> results;
    if (const auto found = results.find({scene, size}); found != results.end())
        return found->second;
    const Scene s = Sized(scene, size);
    Ours ours(s);
    Pixman pixman(s);
    Cairo cairo(s);
    ours.Draw();
    pixman.Draw();
    cairo.Draw();
    const BenchTolerance tol{0, s.turned ? kTurnedEdgeShare : 0.0};
    std::string e = Disagreement(ours.View(), pixman.View(), tol);
    if (!e.empty())
        e = "with pixman: " + e;
    else if (e = Disagreement(ours.View(), cairo.View(), tol); !e.empty())
        e = "with cairo: " + e;
    return results[{scene, size}] = e;
}

template <class Drawer>
void BM_Blit(benchmark::State& state)
{
    if (!BenchAgrees(state, BlitAgreement(int(state.range(0)), int(state.range(1)))))
        return;
    const Scene s = Sized(int(state.range(0)), int(state.range(1)));
    Drawer drawer(s);
    for (auto _ : state) {
        drawer.Draw();
        benchmark::DoNotOptimize(drawer.FirstPixel());
    }
    Report(state, s);
}

}  // namespace

// Each scene is measured for the three drawers one after another, so that
// the figures compared are taken close together in time.
int main(int argc, char** argv)
{
    const char* names[] = {"scaled_up_x4_opaque", "scaled_down_x2_opaque", "scaled_up_x4_translucent",
                           "turned_opaque", "turned_scaled_translucent"};
    for (int i = 0; i < int(std::size(kScenes)); ++i)
        for (int size = 0; size < int(std::size(kSizeDivisors)); ++size) {
            const std::string scene = std::string(names[i]) + "/" + kSizeNames[size];
            benchmark::RegisterBenchmark(("ours/" + scene).c_str(), BM_Blit<Ours>)
                ->Args({i, size})
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("pixman/" + scene).c_str(), BM_Blit<Pixman>)
                ->Args({i, size})
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("cairo/" + scene).c_str(), BM_Blit<Cairo>)
                ->Args({i, size})
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
