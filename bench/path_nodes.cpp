// PATH3 typed through the command manager in a new drawing of the drawing
// plug-in: 10^4 nodes given one by one, each point timed alone. The cost
// of the last nodes against that of the tenth ("x_tenth"): each is the
// median of a window of ten nodes (the tenth to the nineteenth, the last
// ten), so that one slow call does not decide it. The goal: at most twice,
// that is the node list is never copied whole for a node. The making of
// the drawing is not timed.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwCmdDoc.h"

namespace {

constexpr int kNodes = 10000;
constexpr size_t kWindow = 10;

double Median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

GPOINT3D Node(int i)
{
    return {double(i % 100) * 3, double(i / 100) * 3, double(i % 7)};
}

void BM_PathNodesTyped(benchmark::State& state)
{
    BenchCore core;
    bool right = true;
    double tenth = 0, last = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> seconds(size_t(kNodes), 0.0);
        {
            BenchKvwCmdDoc bench{0};
            bench.Type(u"PATH3");
            for (int i = 0; i < kNodes && right; ++i) {
                auto* request = dynamic_cast<PointRequestDouble*>(pgp[hCurCmd]);
                right = request != nullptr;
                if (!right)
                    break;
                const GPOINT3D p = Node(i);
                state.ResumeTiming();
                const auto start = std::chrono::steady_clock::now();
                request->Give(p);
                seconds[size_t(i)] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                state.PauseTiming();
            }
            bench.Type(u"");
            right = right && BenchKvwCmdDoc::Standing(bench.common) == 1;
        }
        // Node i (counted from 1) is seconds[i - 1].
        tenth += Median({seconds.begin() + 9, seconds.begin() + 9 + long(kWindow)});
        last += Median({seconds.end() - long(kWindow), seconds.end()});
        state.ResumeTiming();
    }
    if (!right)
        state.SkipWithError("PATH3 did not take every node or did not make the path");
    state.counters["tenth_us"] = tenth / double(state.iterations()) * 1e6;
    state.counters["last_us"] = last / double(state.iterations()) * 1e6;
    state.counters["x_tenth"] = tenth > 0 ? last / tenth : 0;
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_PathNodesTyped)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
