// The typed-value scanner on a three-value point, "12.5,-3.25,7", a million
// times, against a plain reading of the same text: split at the commas and
// convert each piece with std::from_chars. Both produce the same doubles.
#include <basekit.h>
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include "BenchCore.h"

#include <charconv>
#include <string>

#include "drawkit/script/ICmdScanExpr.h"

namespace {

constexpr char16_t kPoint[] = u"12.5,-3.25,7";
constexpr int kScans = 1000000;

void BM_ScannerPoint(benchmark::State& state)
{
    BenchCore core;
    ICmdScanExpr* scanner = MakeCmdScanExpr();
    double out[3] = {};
    for (auto _ : state) {
        for (int k = 0; k < kScans; ++k) {
            const char16_t* p = kPoint;
            MSGS_CmdMgrScan m{&p, 1, out, 3, nullptr};
            benchmark::DoNotOptimize(scanner->CmdMgrScan(&m));
            benchmark::DoNotOptimize(out);
        }
    }
    if (out[0] != 12.5 || out[1] != -3.25 || out[2] != 7.0)
        state.SkipWithError("the scanner read other values");
    scanner->Release();
}
BENCHMARK(BM_ScannerPoint)->Unit(benchmark::kMillisecond);

// The plain reading: the wide text narrowed piece by piece, as the scanner
// must also look at every unit, then converted.
int SplitAndConvert(const char16_t* text, double* out, int maxCount)
{
    char piece[64];
    int count = 0;
    while (count < maxCount) {
        size_t n = 0;
        while (*text && *text != u',' && n < sizeof piece)
            piece[n++] = static_cast<char>(*text++);
        if (std::from_chars(piece, piece + n, out[count]).ec != std::errc())
            return 0;
        ++count;
        if (*text != u',')
            break;
        ++text;
    }
    return count;
}

void BM_SplitFromChars(benchmark::State& state)
{
    double out[3] = {};
    for (auto _ : state) {
        for (int k = 0; k < kScans; ++k) {
            benchmark::DoNotOptimize(SplitAndConvert(kPoint, out, 3));
            benchmark::DoNotOptimize(out);
        }
    }
    if (out[0] != 12.5 || out[1] != -3.25 || out[2] != 7.0)
        state.SkipWithError("the plain reading read other values");
}
BENCHMARK(BM_SplitFromChars)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
