// Changing and gathering many objects, and drawing symbols, in a new
// drawing of the drawing plug-in:
// - CHANGELC typed over 10^5 and 10^6 picked lines (each replaced by a copy
//   that takes its id, the line kept erased for undo), and the UNDO after
//   it, each timed alone: ten times the lines, about ten times the time; the
//   goal is 10^6 lines under 2 s.
// - The gathering of GROUP, MPOLY and SYMDEF over 10^4 and 10^5 picked lines,
//   timed through SYMDEF (the drawing makes no group yet; the three share
//   the gathering): ten times the lines, about ten times the time.
// - A view drawn with 10^3 and 10^4 references to a definition of 10^3
//   lines, against the same lines drawn as plain objects: the references
//   should cost at most 1.2 times the plain lines.
// The making of the drawing and of the pick is not timed.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <memory>
#include <vector>

#include "BenchCore.h"
#include "LineDoubles.h"
#include "document/CKvwFile.h"
#include "entities/CKvwLine2.h"
#include "file/DefaultTables.h"
#include "plugin/CKvwCmds.h"
#include "entities/CKvwSymDef.h"
#include "entities/CKvwSymRef.h"

namespace {

constexpr uint32_t kLineKind = 0x60002;

class PluginSlot : public IXPMgr {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_XPSlot ? MsgParm(17) : nullptr; }
};

class CanvasOfDrawing : public IMObject {
public:
    explicit CanvasOfDrawing(IMObject* doc) : m_doc(doc) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DMgrGetCurCanvas)
            return this;
        return id == MSG_CtlGetDoc || id == MSG_DMgrGetActiveDoc ? m_doc : nullptr;
    }

private:
    IMObject* m_doc;
};

// The picked objects as the command walks them, in the order picked.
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

IMObject* StartPickManyDouble()
{
    return new PickRequestDouble(MSG_CmdSelected);
}

// The master list, palette, subscriptions, attribute and metadata
// managers, a new drawing with n lines on its COMMON sheet, the command
// manager and the plug-in with its commands.
class SymbolBench {
public:
    explicit SymbolBench(int n)
    {
        m_ml = DbInitMasterList();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        pgp[hAtrMgr] = MakeAtrMgr();
        pgp[hMetadata] = MakeMetadata();
        pgp[hXPMgr] = &m_xp;
        drawing = new CKvwFile();
        SetUpNewDrawing(drawing);
        common = static_cast<IMObject*>(drawing->Msg(MSG_DocGetCurSheetObj, nullptr));
        lines.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            MSGS_DocMakeEnt line{kLineKind, common};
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
        mgr->CmdMgrRegister(u"$REQPICKM", &StartPickManyDouble);
        mgr->CmdMgrRegister(u"$REQPT3", &StartPoint3RequestDouble);
    }
    ~SymbolBench()
    {
        mgr->CmdMgrAbortAll();
        pgp[hCmdMgr]->Release();
        pgp[hBaseCmd]->Release();
        for (size_t s : {hBaseCmd, hCurCmd, hDocMgr, hCmdMgr, hCsrDoc, hCurDoc, hXPMgr, hCmdDoc})
            pgp[s] = nullptr;
        m_plugin->Release();
        drawing->Release();
        for (size_t s : {hMetadata, hAtrMgr, hSubscribe, hPaletteMgr}) {
            pgp[s]->Release();
            pgp[s] = nullptr;
        }
        m_ml->Release();
    }
    SymbolBench(const SymbolBench&) = delete;
    SymbolBench& operator=(const SymbolBench&) = delete;

    void Type(const char16_t* text)
    {
        for (; *text; ++text)
            mgr->CmdMgrKey(*text);
        mgr->CmdMgrKey(13);
    }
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
    // The lines marked selected and their number handed to the pick.
    bool SelectAll()
    {
        auto* request = dynamic_cast<PickRequestDouble*>(pgp[hCurCmd]);
        if (!request)
            return false;
        for (IMObject* o : lines)
            static_cast<IDbObject*>(o)->DbSetSelected(true);
        request->Give(MsgParm(lines.size()));
        return true;
    }
    bool Point()
    {
        auto* request = dynamic_cast<PointRequestDouble*>(pgp[hCurCmd]);
        if (!request)
            return false;
        request->Give({0, 0, 0});
        return true;
    }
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
    std::vector<IMObject*> lines;

private:
    IDbMasterList* m_ml = nullptr;
    PluginSlot m_xp;
    std::unique_ptr<CanvasOfDrawing> m_canvas;
    IMObject* m_plugin = nullptr;
};

// CHANGELC over every line with a typed colour, or the UNDO after it.
void ChangeRun(benchmark::State& state, bool timeUndo)
{
    const size_t n = size_t(state.range(0));
    BenchCore core;
    bool right = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            SymbolBench bench{int(n)};
            right = right && bench.lines.size() == n;
            bench.Type(u"CHANGELC");
            right = bench.PickAll() && right;
            if (!timeUndo)
                state.ResumeTiming();
            bench.Type(u"255");
            if (!timeUndo)
                state.PauseTiming();
            right = right && SymbolBench::Standing(bench.common) == n &&
                    MsgBool(bench.lines[0]->Msg(MSG_DbIsErased, nullptr));
            if (timeUndo)
                state.ResumeTiming();
            bench.Type(u"UNDO");
            if (timeUndo)
                state.PauseTiming();
            right = right && !MsgBool(bench.lines[0]->Msg(MSG_DbIsErased, nullptr));
        }
        state.ResumeTiming();
    }
    if (!right)
        state.SkipWithError("CHANGELC or its UNDO did not reach every line");
    state.SetItemsProcessed(state.iterations() * int64_t(n));
}

void BM_ChangeLineColour(benchmark::State& state)
{
    ChangeRun(state, false);
}
BENCHMARK(BM_ChangeLineColour)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(100000)->Arg(1000000);

void BM_ChangeLineColourUndo(benchmark::State& state)
{
    ChangeRun(state, true);
}
BENCHMARK(BM_ChangeLineColourUndo)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(100000)->Arg(1000000);

// The gathering of every line into a new definition.
void BM_Gather(benchmark::State& state)
{
    const size_t n = size_t(state.range(0));
    BenchCore core;
    bool right = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            SymbolBench bench{int(n)};
            bench.Type(u"SYMDEF");
            bench.Type(u"Many");
            right = bench.Point() && right;
            state.ResumeTiming();
            right = bench.SelectAll() && right;
            state.PauseTiming();
            right = right && SymbolBench::Standing(bench.common) == 0;
        }
        state.ResumeTiming();
    }
    if (!right)
        state.SkipWithError("SYMDEF did not gather every line");
    state.SetItemsProcessed(state.iterations() * int64_t(n));
}
BENCHMARK(BM_Gather)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(10000)->Arg(100000);

// A view over an off-screen image: refs references to a definition of
// 10^3 lines, or refs × 10^3 plain lines, all drawn once.
class ViewBench {
public:
    explicit ViewBench(int refs, bool asSymbols) : m_bench(0)
    {
        constexpr int kContent = 1000;
        m_image.Reset(MakeImage(640, 480));
        m_draw.Reset(MakeDraw(m_image.Get()));
        engine.Reset(MakeGDraw(nullptr));
        int32_t rect[4] = {0, 0, 639, 479};
        engine->GPSetDevice(m_draw.Get(), rect, 96, 96);
        GVIEW view{};
        view.center[0] = 500;
        view.center[1] = 375;
        view.width = 1000;
        view.height = 750;
        view.fwdVector[2] = -1;
        view.upVector[1] = 1;
        engine->GPSetView(&view);
        CKvwFile* doc = m_bench.drawing;
        IMObject* common = m_bench.common;
        auto line = [doc](IMObject* owner, double x, double y) {
            auto* l = MakeKvwLine2(doc, owner);
            MSGS_EntSetPoint2 a{0, 0, {x, y}}, b{1, 0, {x + 3, y + 2}};
            l->Msg(MSG_EntSetPoint2, &a);
            l->Msg(MSG_EntSetPoint2, &b);
        };
        if (!asSymbols) {
            for (int r = 0; r < refs; ++r)
                for (int i = 0; i < kContent; ++i)
                    line(common, (r % 100) * 10 + (i % 10), (r / 100) * 7.5 + (i / 100) * 0.5);
            return;
        }
        auto* def = MakeKvwSymDef(doc, doc->DocGetSymDefList());
        ObjRef<IStr> name(MakeStr(u"Block"));
        IStr* p = name.Get();
        MDMObjSetData(def, u"symname", &p, MDT_STR);
        for (int i = 0; i < kContent; ++i)
            line(def, i % 10, (i / 100) * 0.5);
        for (int r = 0; r < refs; ++r) {
            auto* ref = MakeKvwSymRef(doc, common);
            MDMObjSetData(ref, u"symname", &p, MDT_STR);
            TMATD m{};
            TMIdentity(&m);
            TMTran(&m, (r % 100) * 10, (r / 100) * 7.5, 0);
            MDMObjSetData(ref, u"tmat", &m, MDT_MATRIX);
        }
    }
    // Every object of the sheet drawn once; answers how many were.
    size_t Draw()
    {
        size_t n = 0;
        auto* list = static_cast<IDbObject*>(m_bench.common);
        for (IDbObject* o = list->DbFirstSL(); o && o != list->DbSLEnd(); o = o->DbNextMain(), ++n)
            o->Msg(MSG_EntDraw, engine.Get());
        return n;
    }

    ObjRef<IGeoProc> engine;

private:
    SymbolBench m_bench;
    ObjRef<IImage> m_image;
    ObjRef<IDraw> m_draw;
};

void ViewRun(benchmark::State& state, bool asSymbols)
{
    const int refs = int(state.range(0));
    BenchCore core;
    ViewBench view(refs, asSymbols);
    view.Draw();   // the boxes are measured once, as a first redraw does
    size_t drawn = 0;
    for (auto _ : state)
        drawn = view.Draw();
    if (drawn != size_t(asSymbols ? refs : refs * 1000))
        state.SkipWithError("not every object was drawn");
    state.SetItemsProcessed(state.iterations() * int64_t(refs) * 1000);
}

void BM_ViewOfReferences(benchmark::State& state)
{
    ViewRun(state, true);
}
BENCHMARK(BM_ViewOfReferences)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

void BM_ViewOfPlainLines(benchmark::State& state)
{
    ViewRun(state, false);
}
BENCHMARK(BM_ViewOfPlainLines)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
