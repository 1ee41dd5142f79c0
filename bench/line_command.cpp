// The line command at work. Chains of ten points typed into LINE through the
// command manager (the name, each point delivered by the point request, the
// empty Enter that ends the chain), against making the same nine lines per
// chain directly: the document makes each, its end points are set by key
// and it is handed over as the command hands it over. And one mouse move of
// the rubber line in a drawing that already holds many lines, against
// drawing that one line alone: the move must cost no more than the line.
// The drawing is the plug-in tests' double with its message log off, so
// that neither side pays for the log.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <memory>

#include "BenchCore.h"
#include "LineDoubles.h"
#include "plugin/CKvwCmds.h"

namespace {

// Chains and lines shown: the goal's size, and a small one that shows how
// the cost grows.
constexpr int kSmall = 1000;
constexpr int kGoal = 100000;
constexpr int kPointsPerChain = 10;
constexpr int kSmallRounds = 40;

class PresentObject : public IXPMgr {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_XPSlot ? MsgParm(17) : nullptr; }
};

// Answers the current canvas and its document, so that a new command takes
// the drawing as its document.
class CanvasOf : public IMObject {
public:
    explicit CanvasOf(IMObject* doc) : m_doc(doc) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DMgrGetCurCanvas)
            return this;
        return id == MSG_CtlGetDoc ? m_doc : nullptr;
    }

private:
    IMObject* m_doc;
};

// The object tree's master list, which keeps undo as in the program, the
// command manager, the plug-in (LINE registered as the library registers
// it), the point request double, the metadata manager and a drawing whose
// view draws into an off-screen image.
class LineBench {
public:
    LineBench()
    {
        m_ml = DbInitMasterList();
        pgp[hAtrMgr] = MakeAtrMgr();
        pgp[hXPMgr] = &m_xp;
        pgp[hMetadata] = MakeMetadata();
        drawing = new LineDocDouble(nullptr, 400, 300);
        drawing->recording = false;
        m_canvas = std::make_unique<CanvasOf>(drawing);
        pgp[hDocMgr] = m_canvas.get();
        pgp[hCsrDoc] = drawing;
        MakeCmdMgr();
        mgr = GPObj<ICmdMgr>(hCmdMgr);
        mgr->CmdMgrPromptOff();
        m_plugin = new CKvwCmds(nullptr);
        mgr->CmdMgrRegister(u"$REQPT2", &StartPoint2RequestDouble);
    }
    ~LineBench()
    {
        mgr->CmdMgrAbortAll();
        pgp[hCmdMgr]->Release();
        pgp[hXPMgr] = nullptr;
        pgp[hBaseCmd]->Release();
        for (size_t s : {hBaseCmd, hCurCmd, hDocMgr, hCsrDoc, hCmdEnt})
            pgp[s] = nullptr;
        m_plugin->Release();
        drawing->Release();
        pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        pgp[hAtrMgr]->Release();
        pgp[hAtrMgr] = nullptr;
        m_ml->Release();
    }
    void Type(const char16_t* text)
    {
        for (; *text; ++text)
            mgr->CmdMgrKey(*text);
        mgr->CmdMgrKey(13);
    }
    void Give(double x, double y)
    {
        static_cast<PointRequestDouble*>(pgp[hCurCmd])->Give({x, y, 0});
    }

    ICmdMgr* mgr = nullptr;
    LineDocDouble* drawing = nullptr;

private:
    IDbMasterList* m_ml = nullptr;
    PresentObject m_xp;
    std::unique_ptr<CanvasOf> m_canvas;
    IMObject* m_plugin = nullptr;
};

// A command that only hands objects over, as every drawing command does.
class HandOver : public CCmd {
public:
    HandOver() : CCmd(CMDTYPE_NORMAL) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if ((id & MSGC_MASK) == MSGC_DBOBJ)
            return CDbObject::Msg(id, parm);
        return CCmd::Msg(id, parm);
    }
};

size_t LinesOf(LineDocDouble* d)
{
    return d->Lines().size();
}

// Both sides make a million small objects. The first round in a process
// pays for growing the heap (page faults, the allocator carving new memory)
// far more than for the work; whichever side ran first paid it and the other
// did not. Each side therefore runs one untimed round of the same size
// first, so that both are timed on a heap that already held such a drawing.
void TypeChains(LineBench& bench, int chains)
{
    for (int c = 0; c < chains; ++c) {
        bench.Type(u"LINE");
        for (int p = 0; p < kPointsPerChain; ++p)
            bench.Give(p * 3.0, c % 100);
        bench.Type(u"");
    }
}

void MakeDirectly(LineBench& bench, int chains)
{
    ObjRef<HandOver> cmd(new HandOver());
    pgp[hCmdDoc] = bench.drawing;
    for (int c = 0; c < chains; ++c) {
        for (int p = 1; p < kPointsPerChain; ++p) {
            MSGS_DocMakeEnt make{OBJKIND_LINE2, nullptr};
            auto* line = static_cast<IMObject*>(bench.drawing->Msg(MSG_DocMakeEnt, &make));
            line->Msg(MSG_DbSetTemp, MsgParm(1));
            const GPOINT2D a{(p - 1) * 3.0, double(c % 100)}, b{p * 3.0, double(c % 100)};
            MDMObjSetData(line, u"p1", &a, 40);
            MDMObjSetData(line, u"p2", &b, 40);
            cmd->NewEntityAdded(reinterpret_cast<IEntity*>(line), true);
        }
    }
}

// Only the work is timed: not the making of the drawing nor its ending.
template <void (*Work)(LineBench&, int)>
void LinesBench(benchmark::State& state, const char* failure)
{
    const int chains = int(state.range(0));
    BenchCore core;
    {
        LineBench warm;
        Work(warm, chains);
    }
    size_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            LineBench bench;
            state.ResumeTiming();
            Work(bench, chains);
            state.PauseTiming();
            made = LinesOf(bench.drawing);
        }
        state.ResumeTiming();
    }
    if (made != size_t(chains) * (kPointsPerChain - 1))
        state.SkipWithError(failure);
    state.SetItemsProcessed(state.iterations() * chains * (kPointsPerChain - 1));
}

void BM_LineChainsTyped(benchmark::State& state)
{
    LinesBench<&TypeChains>(state, "the chains did not make their lines");
}
// The small drawing is made many times over: once, it takes a few
// milliseconds and its figure followed the machine's load more than the work.
BENCHMARK(BM_LineChainsTyped)->Unit(benchmark::kMillisecond)->Iterations(kSmallRounds)->Arg(kSmall);
BENCHMARK(BM_LineChainsTyped)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(kGoal);

void BM_LinesMadeDirectly(benchmark::State& state)
{
    LinesBench<&MakeDirectly>(state, "the lines were not made");
}
BENCHMARK(BM_LinesMadeDirectly)->Unit(benchmark::kMillisecond)->Iterations(kSmallRounds)->Arg(kSmall);
BENCHMARK(BM_LinesMadeDirectly)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(kGoal);

// A drawing of many lines, LINE waiting for its second point: each move sets
// the open line's end and draws it.
void BM_RubberLineMove(benchmark::State& state)
{
    BenchCore core;
    LineBench bench;
    bench.Type(u"LINE");
    for (int i = 0; i < state.range(0); ++i) {
        bench.Give(i % 200, i % 150);
        bench.Give(i % 200 + 5, i % 150 + 5);
        bench.Type(u"");
        bench.Type(u"LINE");
    }
    bench.Give(10, 10);
    GPOINT3D at{50, 40, 0};
    MSGS_CmdDrawCsr move{bench.drawing, bench.drawing->engine.Get(), &at};
    for (auto _ : state) {
        at.x = 50 + double(state.iterations() % 100);
        pgp[hCurCmd]->Msg(MSG_CmdDrawCsr, &move);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RubberLineMove)->Arg(kSmall)->Arg(kGoal);

void BM_OneLineDrawn(benchmark::State& state)
{
    BenchCore core;
    LineBench bench;
    MSGS_DocMakeEnt make{OBJKIND_LINE2, nullptr};
    auto* line = static_cast<LineObjectDouble*>(static_cast<IMObject*>(bench.drawing->Msg(MSG_DocMakeEnt, &make)));
    line->q1 = {10, 10};
    for (auto _ : state) {
        line->q2 = {50 + double(state.iterations() % 100), 40};
        MSGS_DocDrawEnt draw{line, 1};
        bench.drawing->Msg(MSG_DocDrawEnt, &draw);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneLineDrawn);

}  // namespace

BENCHMARK_MAIN();
