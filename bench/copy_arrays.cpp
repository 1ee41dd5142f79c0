// REPEAT typed over 100 picked lines of a new drawing of the drawing
// plug-in: 100 columns by 10 rows (about 10^5 copies) and by 100 rows
// (about 10^6 copies, the most one run may make), and the UNDO after each,
// timed alone. Ten times the copies should take at most 12 times as long.
// Reported beside the time: the peak resident memory of the run and how
// far the drawing's ids grew (the id index grows with every copy). The
// making of the drawing and of the pick is not timed.
// Beside them, the preview REPEAT draws at each mouse move while it asks for
// the spacing: 10 x 10 copies of the 100 lines (10^4 copies) drawn into a
// 1920 x 1080 view by the plug-in's view and the real drawing engine; the
// time of one move is reported.
#include <benchmark/benchmark.h>
#include <drawkit.h>
#include <panekit.h>

#include <string>
#include <memory>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwCmdDoc.h"
#include "BenchKvwScene.h"
#include "BenchKvwDoc.h"
#include "BenchMemory.h"
#include "plugin/CDraftops.h"
#include "views/CKvwView.h"

namespace {

constexpr int kPicked = 100;
constexpr int kColumns = 100;

std::u16string Count(int n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

void RepeatRun(benchmark::State& state, bool timeUndo)
{
    const int rows = int(state.range(0));
    BenchCore core;
    bool right = true;
    long peakKb = 0;
    uint32_t idGrowth = 0;
    const size_t copies = size_t(kColumns * rows - 1) * kPicked;
    for (auto _ : state) {
        state.PauseTiming();
        {
            BenchKvwCmdDoc bench{kPicked};
            IMObject* plugin = new CDraftops(nullptr);
            const uint32_t firstId = MsgU32(bench.lines.back()->Msg(MSG_DbId, nullptr));
            bench.Type(u"REPEAT");
            right = bench.PickAll() && right;
            bench.Type(Count(kColumns).c_str());
            bench.Type(Count(rows).c_str());
            right = bench.Point() && right;
            BenchMemoryStep memory;
            if (!timeUndo)
                state.ResumeTiming();
            right = bench.Point() && right;
            if (!timeUndo)
                state.PauseTiming();
            peakKb = memory.PeakKb();
            const size_t standing = BenchKvwCmdDoc::Standing(bench.common);
            right = right && standing == size_t(kPicked) + copies;
            // The last object of the sheet is the last copy made.
            auto* last = static_cast<IMObject*>(bench.common->Msg(MSG_DbLastSL, nullptr));
            idGrowth = last ? MsgU32(last->Msg(MSG_DbId, nullptr)) - firstId : 0;
            if (timeUndo)
                state.ResumeTiming();
            bench.Type(u"UNDO");
            if (timeUndo)
                state.PauseTiming();
            right = right && BenchKvwCmdDoc::Standing(bench.common) == size_t(kPicked);
            plugin->Release();
        }
        state.ResumeTiming();
    }
    if (!right)
        state.SkipWithError("REPEAT or its UNDO did not make and take back every copy");
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
    state.counters["id_growth"] = double(idGrowth);
    state.SetItemsProcessed(state.iterations() * int64_t(copies));
}

void BM_Repeat(benchmark::State& state)
{
    RepeatRun(state, false);
}
BENCHMARK(BM_Repeat)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(10)->Arg(100);

void BM_RepeatUndo(benchmark::State& state)
{
    RepeatRun(state, true);
}
BENCHMARK(BM_RepeatUndo)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(10)->Arg(100);

// The drawing's lines short and side by side, and the plug-in's view over
// them, one unit a pixel, drawn once.
class PreviewScene {
public:
    static constexpr int32_t kWidth = 1920;
    static constexpr int32_t kHeight = 1080;

    PreviewScene() : bench(kPicked)
    {
        pgp[hCurDoc] = bench.drawing;
        for (size_t i = 0; i < bench.lines.size(); ++i) {
            const double x = double(i % 10) * 5, y = double(i / 10) * 5;
            MSGS_EntSetPoint2 a{0, 0, {x, y}}, b{1, 0, {x + 3, y + 2}};
            bench.lines[i]->Msg(MSG_EntSetPoint2, &a);
            bench.lines[i]->Msg(MSG_EntSetPoint2, &b);
        }
        m_shown = std::make_unique<BenchKvwView>(bench.drawing, kWidth / 2.0, kHeight / 2.0);
        m_shown->Redraw();
        view = m_shown->View();
        engine = m_shown->Engine();
    }
    ~PreviewScene()
    {
        bench.mgr->CmdMgrAbortAll();
        m_shown.reset();
    }
    PreviewScene(const PreviewScene&) = delete;
    PreviewScene& operator=(const PreviewScene&) = delete;

    std::vector<uint32_t> Pixels() const { return m_shown->Picture(); }

    BenchKvwCmdDoc bench;
    IMObject* view = nullptr;
    IGeoProc* engine = nullptr;

private:
    std::unique_ptr<BenchKvwView> m_shown;
};

void BM_RepeatPreviewMove(benchmark::State& state)
{
    constexpr int kSide = 10;
    BenchCore core;
    {
        PreviewScene scene;
        IMObject* plugin = new CDraftops(nullptr);
        scene.bench.Type(u"REPEAT");
        bool right = scene.bench.PickAll();
        scene.bench.Type(Count(kSide).c_str());
        scene.bench.Type(Count(kSide).c_str());
        right = scene.bench.Point() && right;   // the base; the spacing is asked now
        IMObject* command = pgp[hCurCmd];
        right = right && dynamic_cast<PointRequestDouble*>(command) != nullptr;
        GPOINT3D at{};
        MSGS_CmdDrawCsr draw{scene.view, scene.engine, &at};
        // The first move must draw the copies: far more than the line to
        // the cursor changes.
        const std::vector<uint32_t> before = scene.Pixels();
        at = {60, 55, 0};
        if (command)
            command->Msg(MSG_CmdDrawCsr, &draw);
        const std::vector<uint32_t> after = scene.Pixels();
        size_t changed = 0;
        for (size_t i = 0; i < after.size(); ++i)
            changed += after[i] != before[i];
        right = right && changed > size_t(kSide * kSide * 10);
        int k = 0;
        for (auto _ : state) {
            at = {double(60 + k % 7), double(55 + k % 5), 0};
            ++k;
            if (command)
                command->Msg(MSG_CmdDrawCsr, &draw);
        }
        if (!right)
            state.SkipWithError("REPEAT did not reach the question of the spacing or drew no copies");
        scene.bench.mgr->CmdMgrAbortAll();
        plugin->Release();
    }
    state.counters["copies"] = double(kSide * kSide - 1) * kPicked;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepeatPreviewMove)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
