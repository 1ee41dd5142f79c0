// FRONT and ABOVE typed into the command manager on a selection spread
// over a long list: every member is relinked once, so the cost follows the
// number of members and not the length of the list. The shapes shown: ten
// times the members in the same list (about ten times the time), and the
// same members in a list ten times as long (about the same time); the goal
// is a tenth of a million members in a list of a million under half a
// second. Only the typed command and its moves are timed, not the making of
// the list or of the selection.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <memory>
#include <vector>

#include "BenchCore.h"
#include "LineDoubles.h"
#include "plugin/CKvwCmds.h"

namespace {

class PluginNumber : public IXPMgr {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_XPSlot ? MsgParm(17) : nullptr; }
};

// The current canvas shows the list as its drawing: the commands send it
// only their cursor and redraw requests.
class CanvasOfList : public IMObject {
public:
    explicit CanvasOfList(IMObject* doc) : m_doc(doc) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DMgrGetCurCanvas)
            return this;
        return id == MSG_CtlGetDoc ? m_doc : nullptr;
    }

private:
    IMObject* m_doc;
};

// The picked objects as the commands read them: from the first on, one by
// one. (The set's own adding looks each new member up among the ones it
// has, which would make building a large selection cost more than moving
// it.)
class MemberList : public ISelSet {
public:
    void* Msg(uint32_t id, void*) override
    {
        switch (id) {
        case MSG_SSFirst: m_cursor = 0; return nullptr;
        case MSG_SSNext: return m_cursor < members.size() ? members[m_cursor++] : nullptr;
        case MSG_SSCount: return MsgParm(uint32_t(members.size()));
        }
        return nullptr;
    }
    std::vector<IMObject*> members;

private:
    size_t m_cursor = 0;
};

// The master list, the command manager, the plug-in with its commands
// registered, the pick request double, and a list of plain tree objects.
class OrderBench {
public:
    explicit OrderBench(int length)
    {
        m_ml = DbInitMasterList();
        pgp[hXPMgr] = &m_xp;
        list = new CDbObject(nullptr, 0);
        list->Msg(MSG_DbNeedSL, nullptr);
        objects.reserve(size_t(length));
        for (int i = 0; i < length; ++i)
            objects.push_back(new CDbObject(list, 0));
        m_canvas = std::make_unique<CanvasOfList>(list);
        pgp[hDocMgr] = m_canvas.get();
        MakeCmdMgr();
        mgr = GPObj<ICmdMgr>(hCmdMgr);
        mgr->CmdMgrPromptOff();
        m_plugin = new CKvwCmds(nullptr);
        mgr->CmdMgrRegister(u"$REQPICKSS", &StartPickSetDouble);
        mgr->CmdMgrRegister(u"$REQPICK1RO", &StartPickOneDouble);
    }
    ~OrderBench()
    {
        mgr->CmdMgrAbortAll();
        pgp[hCmdMgr]->Release();
        pgp[hXPMgr] = nullptr;
        pgp[hBaseCmd]->Release();
        for (size_t s : {hBaseCmd, hCurCmd, hDocMgr, hCmdMgr})
            pgp[s] = nullptr;
        m_plugin->Release();
        list->Release();
        m_ml->Release();
    }
    void Type(const char16_t* text)
    {
        for (; *text; ++text)
            mgr->CmdMgrKey(*text);
        mgr->CmdMgrKey(13);
    }
    // Every step-th object, from the second on, in list order.
    ISelSet* Members(int count, int step)
    {
        auto* set = new MemberList();
        for (int i = 0; i < count; ++i)
            set->members.push_back(objects[size_t(1 + i * step)]);
        return set;
    }
    void Give(void* answer) { static_cast<PickRequestDouble*>(pgp[hCurCmd])->Give(answer); }
    // Nothing stands after the object in the list.
    bool Last(IMObject* o)
    {
        void* next = o->Msg(MSG_DbNextMain, nullptr);
        return !next || next == list->Msg(MSG_DbSLEnd, nullptr);
    }

    ICmdMgr* mgr = nullptr;
    IMObject* list = nullptr;
    std::vector<IMObject*> objects;

private:
    IDbMasterList* m_ml = nullptr;
    PluginNumber m_xp;
    std::unique_ptr<CanvasOfList> m_canvas;
    IMObject* m_plugin = nullptr;
};

// FRONT: the members at the end of the list, the last one picked last.
// ABOVE: the members right after the list's first object.
template <bool kAbove>
void OrderBenchmark(benchmark::State& state)
{
    const int members = int(state.range(0));
    const int length = int(state.range(1));
    const int step = (length - 1) / members;
    BenchCore core;
    bool placed = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            OrderBench bench(length);
            ISelSet* set = bench.Members(members, step);
            IMObject* last = bench.objects[size_t(1 + (members - 1) * step)];
            state.ResumeTiming();
            bench.Type(kAbove ? u"ABOVE" : u"FRONT");
            bench.Give(set);
            if (kAbove)
                bench.Give(bench.objects.front());
            state.PauseTiming();
            placed = placed && (kAbove ? bench.objects.front()->Msg(MSG_DbNextMain, nullptr) ==
                                             bench.objects[1]
                                       : bench.Last(last));
        }
        state.ResumeTiming();
    }
    if (!placed)
        state.SkipWithError("the members were not moved");
    state.SetItemsProcessed(state.iterations() * members);
}

void BM_FrontTyped(benchmark::State& state)
{
    OrderBenchmark<false>(state);
}
BENCHMARK(BM_FrontTyped)->Unit(benchmark::kMillisecond)->Iterations(1)->Args({10000, 100000});
BENCHMARK(BM_FrontTyped)->Unit(benchmark::kMillisecond)->Iterations(1)->Args({10000, 1000000});
BENCHMARK(BM_FrontTyped)->Unit(benchmark::kMillisecond)->Iterations(1)->Args({100000, 1000000});

void BM_AboveTyped(benchmark::State& state)
{
    OrderBenchmark<true>(state);
}
BENCHMARK(BM_AboveTyped)->Unit(benchmark::kMillisecond)->Iterations(1)->Args({10000, 100000});
BENCHMARK(BM_AboveTyped)->Unit(benchmark::kMillisecond)->Iterations(1)->Args({10000, 1000000});
BENCHMARK(BM_AboveTyped)->Unit(benchmark::kMillisecond)->Iterations(1)->Args({100000, 1000000});

}  // namespace

BENCHMARK_MAIN();
