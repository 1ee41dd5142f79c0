// Appending 1 MB of text to a string in small pieces, and filling an array
// with 10^6 elements, against std::u16string and std::vector.
#include <basekit.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchCore.h"

namespace {

// 2^19 = 524288 UTF-16 units at 2 bytes each make 1,048,576 bytes, which is why the byte counts
// below multiply by 2.
constexpr size_t kTextUnits = 1u << 19;   // 1 MB of UTF-16 text
constexpr size_t kElements = 1000000;

// The piece size is the benchmark's argument.
std::u16string Piece(size_t units)
{
    std::u16string piece;
    // Units cycle through 'a' to 'z', so 8 units give "abcdefgh"; the piece holds no zero unit, so
    // c_str() hands over its whole length.
    for (size_t i = 0; i < units; ++i)
        piece += static_cast<char16_t>(u'a' + i % 26);
    return piece;
}

void BM_StrAppend(benchmark::State& state)
{
    BenchCore core;
    std::u16string piece = Piece(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        IStr* s = MakeStr();
        // 524288 divides evenly by both arguments (65536 appends of 8 units, 8192 of 64), so
        // exactly kTextUnits units are appended.
        for (size_t n = 0; n < kTextUnits; n += piece.size())
            s->StrAppend(piece.c_str());
        // Reading the text before the release keeps the appends from being dropped as unused work.
        benchmark::DoNotOptimize(s->StrText());
        s->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextUnits * 2));
}
BENCHMARK(BM_StrAppend)->Arg(8)->Arg(64);

void BM_U16StringAppend(benchmark::State& state)
{
    std::u16string piece = Piece(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::u16string s;
        for (size_t n = 0; n < kTextUnits; n += piece.size())
            s.append(piece.c_str());
        benchmark::DoNotOptimize(s.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextUnits * 2));
}
BENCHMARK(BM_U16StringAppend)->Arg(8)->Arg(64);

// The same appends with a grow step of 64K units, to show what the step costs.
void BM_StrAppendLargeStep(benchmark::State& state)
{
    BenchCore core;
    std::u16string piece = Piece(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        IStr* s = MakeStr();
        s->StrSetGrowStep(1u << 16);
        for (size_t n = 0; n < kTextUnits; n += piece.size())
            s->StrAppend(piece.c_str());
        benchmark::DoNotOptimize(s->StrText());
        s->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextUnits * 2));
}
BENCHMARK(BM_StrAppendLargeStep)->Arg(8);

void BM_ArrayFill(benchmark::State& state)
{
    BenchCore core;
    for (auto _ : state) {
        // Element size and alignment match the uint32_t appended one at a time from &i.
        IArray* a = MakeArray(sizeof(uint32_t), static_cast<uint32_t>(state.range(0)), alignof(uint32_t));
        for (uint32_t i = 0; i < kElements; ++i)
            a->ArrayAppend(&i, 1);
        benchmark::DoNotOptimize(a->ArrayData());
        a->Release();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kElements));
}
BENCHMARK(BM_ArrayFill)->Arg(0)->Arg(1 << 16);

void BM_VectorFill(benchmark::State& state)
{
    for (auto _ : state) {
        // No reserve: the vector grows by the library's own policy, the baseline for both array
        // arguments.
        std::vector<uint32_t> v;
        for (uint32_t i = 0; i < kElements; ++i)
            v.push_back(i);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kElements));
}
BENCHMARK(BM_VectorFill);

} // namespace

BENCHMARK_MAIN();
