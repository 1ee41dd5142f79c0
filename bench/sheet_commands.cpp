// MOVESHEET typed into the command manager in a new drawing of the drawing
// plug-in: every line of the COMMON sheet moved onto a second sheet (each
// replaced there by a copy that takes its id, the line kept erased for
// undo), and the UNDO typed after it, each timed alone. Ten times the
// lines should take about ten times as long. The making of the drawing and
// of the pick is not timed.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <memory>
#include <vector>

#include "BenchCore.h"
#include "LineDoubles.h"
#include "document/CKvwFile.h"
#include "file/DefaultTables.h"
#include "plugin/CKvwCmds.h"

namespace {

class PluginSlot : public IXPMgr {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_XPSlot ? MsgParm(17) : nullptr; }
};

// The document manager and the canvas: the canvas shows the drawing.
class CanvasOfDrawing : public IMObject {
public:
    explicit CanvasOfDrawing(IMObject* doc) : m_doc(doc) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DMgrGetCurCanvas)
            return this;
        return id == MSG_CtlGetDoc ? m_doc : nullptr;
    }

private:
    IMObject* m_doc;
};

// The picked objects as the command walks them, in the order picked. (The
// set's own adding looks each new member up among the ones it has, which
// would make the pick of many objects cost more than moving them.)
class PickedList : public ISelSet {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_SSForEach:
            if (auto* m = static_cast<const MSGS_SSForEach*>(parm); m && m->receiver)
                for (IMObject* o : members)
                    m->receiver->Msg(m->msg, o);
            return nullptr;
        case MSG_SSCount: return MsgParm(uint32_t(members.size()));
        }
        return nullptr;
    }
    std::vector<IMObject*> members;
};

// The object tree's master list, the palette, subscriptions, attribute
// and metadata managers, a new
// drawing with its COMMON sheet current and a second sheet "Plan", n lines
// on the COMMON sheet, the command manager and the plug-in with its
// commands.
class SheetBench {
public:
    explicit SheetBench(int n)
    {
        m_ml = DbInitMasterList();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        pgp[hAtrMgr] = MakeAtrMgr();
        pgp[hMetadata] = MakeMetadata();   // the sheets' names live there
        pgp[hXPMgr] = &m_xp;
        drawing = new CKvwFile();
        SetUpNewDrawing(drawing);
        common = static_cast<IMObject*>(drawing->Msg(MSG_DocGetCurSheetObj, nullptr));
        MSGS_DocNewSheet make{u"Plan", 0};
        plan = static_cast<IMObject*>(drawing->Msg(MSG_DocNewSheet, &make));
        lines.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            MSGS_DocMakeEnt line{OBJKIND_LINE2, common};
            if (auto* o = static_cast<IMObject*>(drawing->Msg(MSG_DocMakeEnt, &line))) {
                drawing->Msg(MSG_DocAssignId, o);
                lines.push_back(o);
            }
        }
        m_canvas = std::make_unique<CanvasOfDrawing>(drawing);
        pgp[hDocMgr] = m_canvas.get();
        pgp[hCsrDoc] = drawing;
        MakeCmdMgr();
        mgr = GPObj<ICmdMgr>(hCmdMgr);
        mgr->CmdMgrPromptOff();
        m_plugin = new CKvwCmds(nullptr);
        mgr->CmdMgrRegister(u"$REQPICKSS", &StartPickSetDouble);
    }
    ~SheetBench()
    {
        mgr->CmdMgrAbortAll();
        pgp[hCmdMgr]->Release();
        pgp[hBaseCmd]->Release();
        for (size_t s : {hBaseCmd, hCurCmd, hDocMgr, hCmdMgr, hCsrDoc, hCurDoc, hXPMgr})
            pgp[s] = nullptr;
        m_plugin->Release();
        drawing->Release();
        for (size_t s : {hMetadata, hAtrMgr, hSubscribe, hPaletteMgr}) {
            pgp[s]->Release();
            pgp[s] = nullptr;
        }
        m_ml->Release();
    }
    SheetBench(const SheetBench&) = delete;
    SheetBench& operator=(const SheetBench&) = delete;

    void Type(const char16_t* text)
    {
        for (; *text; ++text)
            mgr->CmdMgrKey(*text);
        mgr->CmdMgrKey(13);
    }
    // Every line, in order, handed to the waiting pick request.
    bool PickAll()
    {
        auto* request = dynamic_cast<PickRequestDouble*>(pgp[hCurCmd]);
        if (!request)
            return false;
        auto* set = new PickedList();
        set->members = lines;
        request->Give(set);
        return true;
    }
    // How many objects of the list stand (are not erased).
    static size_t Standing(IMObject* list)
    {
        size_t n = 0;
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr)))
            n += !MsgBool(o->Msg(MSG_DbIsErased, nullptr));
        return n;
    }

    ICmdMgr* mgr = nullptr;
    CKvwFile* drawing = nullptr;
    IMObject* common = nullptr;
    IMObject* plan = nullptr;
    std::vector<IMObject*> lines;

private:
    IDbMasterList* m_ml = nullptr;
    PluginSlot m_xp;
    std::unique_ptr<CanvasOfDrawing> m_canvas;
    IMObject* m_plugin = nullptr;
};

// MOVESHEET onto "Plan" of every line, or the UNDO after it.
void MoveSheetRun(benchmark::State& state, bool timeUndo)
{
    const size_t n = size_t(state.range(0));
    BenchCore core;
    bool right = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            SheetBench bench{int(n)};
            right = right && bench.lines.size() == n && bench.plan;
            bench.Type(u"MOVESHEET");
            bench.Type(u"Plan");
            if (!timeUndo)
                state.ResumeTiming();
            right = bench.PickAll() && right;
            if (!timeUndo)
                state.PauseTiming();
            right = right && SheetBench::Standing(bench.plan) == n && SheetBench::Standing(bench.common) == 0;
            if (timeUndo)
                state.ResumeTiming();
            bench.Type(u"UNDO");
            if (timeUndo)
                state.PauseTiming();
            right = right && SheetBench::Standing(bench.plan) == 0 && SheetBench::Standing(bench.common) == n;
        }
        state.ResumeTiming();
    }
    if (!right)
        state.SkipWithError("MOVESHEET or its UNDO did not reach every line");
    state.SetItemsProcessed(state.iterations() * int64_t(n));
}

void BM_MoveSheet(benchmark::State& state)
{
    MoveSheetRun(state, false);
}
BENCHMARK(BM_MoveSheet)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(10000)->Arg(100000);

void BM_MoveSheetUndo(benchmark::State& state)
{
    MoveSheetRun(state, true);
}
BENCHMARK(BM_MoveSheetUndo)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
