// A gradient fill over a 1920 x 1080 image through the real drawing engine
// and renderer, 100 pixels to the drawing unit, in three directions: down
// the rows (kind 0), across the columns (kind 1) and outward from the middle
// (kind 4). The style runs between its own two colours.
//
// BM_GradientFill fills the whole image with the style; BM_DirectGradient
// sends the renderer MSG_DrawGradient itself with the same rectangle and
// colours. The goal: the fill takes no more than 1 / 0.9 of the time of the
// direct call. Before measuring, both sides are checked to ink the same
// pixels.
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchDrawing.h"
#include "fills/CKvwFStyle7.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr double kPixelsPerUnit = 100.0;
constexpr uint32_t kStart = 0xFF2040C0u;
constexpr uint32_t kEnd = 0xFFF0E0A0u;
constexpr uint32_t kPaper = 0xFFFFFFFFu;

void Check(bool ok, const char* what) { BenchCheck("drawing_gradient", ok, what); }

class GradientScene {
public:
    explicit GradientScene(uint32_t kind) : m_scene(kWidth, kHeight, kPixelsPerUnit)
    {
        MSGS_FStyleAdd add{FSTYLE_GRADIENT, u"Shade", 0};
        auto* style = static_cast<CKvwFStyle7*>(m_scene.Doc()->Msg(MSG_FStyleAdd, &add));
        Check(style != nullptr, "no gradient style");
        style->Rec().gradientType = kind;
        style->Rec().colorType = FSGRAD_STYLE_COLORS;
        style->Rec().startColor = kStart;
        style->Rec().endColor = kEnd;
        m_style = style;
        m_kind = static_cast<int32_t>(kind);
        // The device rectangle the style paints: the box's corners as the
        // engine places them.
        int32_t p0[2] = {};
        int32_t p1[2] = {};
        MSGS_GPConvert c0{&m_scene.box[0], p0};
        MSGS_GPConvert c1{&m_scene.box[1], p1};
        m_scene.engine->Msg(MSG_GPWorldToDev2, &c0);
        m_scene.engine->Msg(MSG_GPWorldToDev2, &c1);
        m_rect = RECT{p0[0], p0[1], p1[0], p1[1]};
    }
    GradientScene(const GradientScene&) = delete;
    GradientScene& operator=(const GradientScene&) = delete;

    void Clear() { m_scene.engine->Msg(MSG_GPClear, MsgParm(kPaper)); }
    void Fill()
    {
        MSGS_FStyleFill m{m_scene.engine, m_scene.box};
        m_style->Msg(MSG_FStyleFill, &m);
    }
    void Direct()
    {
        MSGS_DrawGradient g{m_kind, kStart, kEnd, &m_rect};
        m_scene.draw->Msg(MSG_DrawGradient, &g);
    }
    std::vector<uint32_t> Pixels() { return m_scene.Pixels(); }

    // Both sides ink the same pixels, and the gradient covers the image.
    void CheckSame()
    {
        Clear();
        Fill();
        std::vector<uint32_t> filled = Pixels();
        Clear();
        Direct();
        std::vector<uint32_t> direct = Pixels();
        Check(filled == direct, "the style and the direct call ink other pixels");
        Check(direct.front() != kPaper && direct.back() != kPaper, "the gradient left the image's corners unpainted");
    }

private:
    BenchDrawingScene<> m_scene;
    RECT m_rect{};
    int32_t m_kind = 0;
    IMObject* m_style = nullptr;
};

void BM_GradientFill(benchmark::State& state)
{
    GradientScene scene(static_cast<uint32_t>(state.range(0)));
    scene.CheckSame();
    for (auto _ : state) {
        scene.Clear();
        scene.Fill();
    }
}

void BM_DirectGradient(benchmark::State& state)
{
    GradientScene scene(static_cast<uint32_t>(state.range(0)));
    scene.CheckSame();
    for (auto _ : state) {
        scene.Clear();
        scene.Direct();
    }
}

BENCHMARK(BM_GradientFill)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectGradient)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
