// Opening and saving a drawing of one million 2-D lines in the v8 and the
// v7 generation (save: the image, the purge, the write and the flush), and
// the purge of runs of empty sub-lists, which should grow linearly.
// Counters: "doc_MB" what the opened document holds, "peak_MB" the highest
// resident memory above the process's before the run.
#include <benchmark/benchmark.h>

#include <DrawGen.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchCore.h"
#include "BenchDrawing.h"
#include "BenchMemory.h"
#include "document/CKvwFile.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"
#include "file/PurgeScan.h"

namespace {

constexpr uint32_t kLines = 1000000;

using BenchDoc = BenchDrawing<>;

std::vector<uint8_t> LinesImage(uint32_t version)
{
    kvdrawgen::DrawingGen g(version);
    for (uint32_t i = 0; i < kLines; ++i) {
        double x = static_cast<double>(i % 10000);
        g.Object(kvdrawgen::kLine2Type, 100 + i, kvdrawgen::Line2Body(version, x, x * 0.5, x + 1.0, x - 2.0));
    }
    return g.File();
}

const std::vector<uint8_t>& Image(uint32_t version)
{
    static std::vector<uint8_t> v49 = LinesImage(49);
    static std::vector<uint8_t> v25 = LinesImage(25);
    return version == 49 ? v49 : v25;
}

void BM_OpenLines(benchmark::State& state)
{
    BenchCore core;
    const uint32_t version = static_cast<uint32_t>(state.range(0));
    const std::vector<uint8_t>& image = Image(version);
    // The memory of the first open: later ones reuse what it freed.
    long docKb = 0, peakKb = 0;
    bool first = true;
    BenchGiveBackHeap();
    for (auto _ : state) {
        BenchMemoryStep step;
        auto* d = new BenchDoc();
        bool ok = ReadDrawingImage(d->doc, image.data(), image.size());
        benchmark::DoNotOptimize(ok);
        state.PauseTiming();
        if (first) {
            docKb = step.HeldKb();
            peakKb = step.PeakKb();
            first = false;
        }
        delete d;
        BenchGiveBackHeap();
        state.ResumeTiming();
    }
    BenchReportDocMemory(state, docKb, peakKb, kLines);
}
BENCHMARK(BM_OpenLines)->Arg(49)->Arg(25)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveLines(benchmark::State& state)
{
    BenchCore core;
    const uint32_t version = static_cast<uint32_t>(state.range(0));
    const std::vector<uint8_t>& image = Image(version);
    long before = BenchStatusKb("VmRSS:");
    BenchDoc d;
    ReadDrawingImage(d.doc, image.data(), image.size());
    const long docKb = BenchStatusKb("VmRSS:") - before;
    char folder[] = "/tmp/kvbenchXXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + (version == 49 ? "/lines.kvdwg" : "/lines.kv7");
    const std::u16string name(path.begin(), path.end());
    long peakKb = 0;
    for (auto _ : state) {
        BenchMemoryStep step;
        bool ok = WriteDrawingFile(d.doc, name.c_str(), version);
        if (!ok)
            state.SkipWithError("the save failed");
        peakKb = step.PeakKb();
    }
    BenchReportDocMemory(state, docKb, peakKb, kLines);
    std::string cmd = std::string("rm -rf '") + folder + "'";
    if (std::system(cmd.c_str()) != 0)
        state.SkipWithError("the temporary folder stayed");
}
BENCHMARK(BM_SaveLines)->Arg(49)->Arg(25)->Unit(benchmark::kMillisecond)->Iterations(3);

// A record, then n empty sub-lists each nested two deep.
std::vector<uint8_t> EmptySubLists(int64_t n)
{
    kvdrawgen::DrawingGen g(49);
    g.Object(23, 1, {1, 2, 3});
    for (int64_t i = 0; i < n; ++i) {
        g.Open();
        g.Open();
        g.Close();
        g.Close();
    }
    return g.File();
}

void BM_PurgeEmptySubLists(benchmark::State& state)
{
    const std::vector<uint8_t> image = EmptySubLists(state.range(0));
    std::vector<uint8_t> work;
    for (auto _ : state) {
        state.PauseTiming();
        work = image;
        state.ResumeTiming();
        size_t n = work.size();
        benchmark::DoNotOptimize(KvwPurgeImage(work.data(), &n, 16));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PurgeEmptySubLists)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
