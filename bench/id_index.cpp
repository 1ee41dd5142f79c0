// The id index filled with one million ascending ids, as a drawing's reader
// and its id assignment fill it, against std::vector push_back of the same
// pointers. The index must grow geometrically to keep up.
#include <basekit.h>
#include <benchmark/benchmark.h>

#include "BenchCore.h"

#include <vector>

namespace {

constexpr uint32_t kIds = 1000000;
// A drawing document's index starts at 256 slots and grows in steps of 256.
constexpr uint32_t kSlots = 256;
constexpr uint32_t kStep = 256;

void* Ptr(uint32_t i)
{
    return reinterpret_cast<void*>(uintptr_t{i} * 16 + 16);
}

void IndexAscendingIds(benchmark::State& state)
{
    BenchCore core;
    for (auto _ : state) {
        IIndex* index = MakeIndex(kSlots, kStep);
        for (uint32_t i = 1; i <= kIds; ++i)
            index->IndexAdd(i, Ptr(i));
        benchmark::DoNotOptimize(index->IndexGet(kIds));
        index->Release();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kIds);
}
BENCHMARK(IndexAscendingIds)->Unit(benchmark::kMillisecond);

void VectorPushBack(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<void*> v;
        v.reserve(kSlots);
        v.push_back(nullptr);
        for (uint32_t i = 1; i <= kIds; ++i)
            v.push_back(Ptr(i));
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kIds);
}
BENCHMARK(VectorPushBack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
