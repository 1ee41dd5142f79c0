// A hatch fill over a 1920 x 1080 image through the real drawing engine and
// renderer, 100 pixels to the drawing unit: two families, solid lines at 45
// degrees 5 pixels apart and dashed lines ({0.1, -0.05} units) at 135
// degrees 10 pixels apart.
//
// BM_HatchFill fills the whole image with the style; BM_PregeneratedHatchLines
// sends the same lines, generated once beforehand, as MSG_GPLine2XY. The
// goal: the fill takes no more than 1 / 0.8 of the time of the lines alone.
// Before measuring, both sides are checked to ink the same pixels.
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchDrawing.h"
#include "fills/CKvwFStyle3.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr double kPixelsPerUnit = 100.0;
constexpr uint32_t kInk = 0xFF2040C0u;
constexpr uint32_t kPaper = 0xFFFFFFFFu;

void Check(bool ok, const char* what) { BenchCheck("drawing_hatch", ok, what); }

// Passes everything to the real engine and keeps the lines it is sent.
class LineRecorder : public IGeoProc {
public:
    explicit LineRecorder(IGeoProc* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_GPLine2XY)
            lines.push_back(*static_cast<MSGS_GPLineXY2*>(parm));
        return m_real->Msg(id, parm);
    }
    std::vector<MSGS_GPLineXY2> lines;

private:
    IGeoProc* m_real;
};

class Scene {
public:
    Scene() : m_scene(kWidth, kHeight, kPixelsPerUnit)
    {
        MSGS_FStyleAdd add{FSTYLE_HATCH, u"Cross", 0};
        auto* hatch = static_cast<CKvwFStyle3*>(m_scene.Doc()->Msg(MSG_FStyleAdd, &add));
        Check(hatch != nullptr, "no hatch style");
        m_segments = MakeArray(sizeof(float), 8, alignof(float));
        const float dash[] = {0.1f, -0.05f};
        m_segments->ArrayAppend(dash, 2);
        FSTYLEHATCHFAMILY solid{nullptr, 0.785398163f, 0, 0, 0, 0.05f};
        FSTYLEHATCHFAMILY dashed{m_segments->ArrayCopy(), 2.35619449f, 0, 0, 0.15f, 0.1f};
        hatch->Rec().families->ArrayAppend(&solid, 1);
        hatch->Rec().families->ArrayAppend(&dashed, 1);
        m_hatch = hatch;
    }
    ~Scene() { m_segments->Release(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Clear()
    {
        Engine()->Msg(MSG_GPClear, MsgParm(kPaper));
        Engine()->GPSetFillColor(kInk);
        Engine()->GPSetLineWeight(0);
    }
    void Fill(IGeoProc* through)
    {
        MSGS_FStyleFill m{through, m_scene.box};
        m_hatch->Msg(MSG_FStyleFill, &m);
    }
    void Fill() { Fill(Engine()); }
    void Replay(std::vector<MSGS_GPLineXY2>& lines)
    {
        Engine()->GPSetLineColor(kInk);
        for (MSGS_GPLineXY2& l : lines)
            Engine()->Msg(MSG_GPLine2XY, &l);
    }
    IGeoProc* Engine() { return m_scene.engine; }
    std::vector<uint32_t> Pixels() { return m_scene.Pixels(); }

private:
    BenchDrawingScene<> m_scene;
    IArray* m_segments = nullptr;
    IMObject* m_hatch = nullptr;
};

// The lines the fill sends, with both sides' pixels checked equal.
std::vector<MSGS_GPLineXY2> Pregenerated(Scene& scene)
{
    LineRecorder rec(scene.Engine());
    scene.Clear();
    scene.Fill(&rec);
    std::vector<uint32_t> filled = scene.Pixels();
    scene.Clear();
    scene.Replay(rec.lines);
    Check(!rec.lines.empty(), "the hatch drew nothing");
    Check(filled == scene.Pixels(), "the replayed lines ink other pixels");
    return rec.lines;
}

void BM_HatchFill(benchmark::State& state)
{
    Scene scene;
    Pregenerated(scene);
    for (auto _ : state) {
        scene.Clear();
        scene.Fill();
    }
}

void BM_PregeneratedHatchLines(benchmark::State& state)
{
    Scene scene;
    std::vector<MSGS_GPLineXY2> lines = Pregenerated(scene);
    for (auto _ : state) {
        scene.Clear();
        scene.Replay(lines);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}

BENCHMARK(BM_HatchFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PregeneratedHatchLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
