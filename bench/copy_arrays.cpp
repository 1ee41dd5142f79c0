// REPEAT typed over 100 picked lines of a new drawing of the drawing
// plug-in: 100 columns by 10 rows (about 10^5 copies) and by 100 rows
// (about 10^6 copies, the most one run may make), and the UNDO after each,
// timed alone. Ten times the copies should take at most 12 times as long.
// Reported beside the time: the peak resident memory of the run and how
// far the drawing's ids grew (the id index grows with every copy). The
// making of the drawing and of the pick is not timed.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <string>

#include "BenchCore.h"
#include "BenchKvwCmdDoc.h"
#include "BenchMemory.h"
#include "plugin/CDraftops.h"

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

}  // namespace

BENCHMARK_MAIN();
