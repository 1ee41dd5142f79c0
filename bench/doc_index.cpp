// An object looked up by its id through a drawing document (MSG_IndexGet,
// as references between objects are resolved) against the same look-up on
// an index of its own. Goal: at least 0.5x of the index's own speed without
// subscribers; with 1 and 10 subscribers watching the document (each for
// another message, as dialogs watch it), reported.
#include <basekit.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchCore.h"
#include "document/CKvwFile.h"

namespace {

constexpr uint32_t kObjects = 100000;
constexpr uint32_t kSlots = 256;
constexpr uint32_t kStep = 256;

void* Obj(uint32_t i)
{
    return reinterpret_cast<void*>(uintptr_t{i} * 16 + 16);
}

// A dialog watching the document for a message the look-ups never are.
class IndexWatcher : public IMObject {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
};

void IndexItself(benchmark::State& state)
{
    BenchCore core;
    IIndex* index = MakeIndex(kSlots, kStep);
    for (uint32_t i = 1; i <= kObjects; ++i)
        index->IndexAdd(i, Obj(i));
    uint32_t id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index->IndexGet(id));
        id = id == kObjects ? 1 : id + 1;
    }
    index->Release();
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(IndexItself);

void ThroughDocument(benchmark::State& state)
{
    BenchCore core;
    auto* doc = new CKvwFile();
    for (uint32_t i = 1; i <= kObjects; ++i) {
        MSGS_IndexSet m{i, Obj(i)};
        doc->Msg(MSG_IndexAdd, &m);
    }
    std::vector<IndexWatcher> watchers(size_t(state.range(0)));
    for (IndexWatcher& w : watchers) {
        MSGS_SubAdd add{MSG_DocRedraw, &w};
        doc->Msg(MSG_SubAdd, &add);
    }
    if (doc->Msg(MSG_IndexGet, MsgParm(kObjects)) != Obj(kObjects))
        state.SkipWithError("the document finds another object than its index holds");
    uint32_t id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc->Msg(MSG_IndexGet, MsgParm(id)));
        id = id == kObjects ? 1 : id + 1;
    }
    for (IndexWatcher& w : watchers)
        doc->Msg(MSG_SubRemove, &w);
    doc->Release();
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(ThroughDocument)->Arg(0)->Arg(1)->Arg(10);

} // namespace

BENCHMARK_MAIN();
