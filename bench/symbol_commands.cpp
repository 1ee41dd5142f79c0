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
#include "BenchKvwCmdDoc.h"
#include "entities/geom/CKvwLine2.h"
#include "entities/symbols/CKvwSymDef.h"
#include "entities/symbols/CKvwSymRef.h"

namespace {

// CHANGELC over every line with a typed colour, or the UNDO after it.
void ChangeRun(benchmark::State& state, bool timeUndo)
{
    const size_t n = size_t(state.range(0));
    BenchCore core;
    bool right = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            BenchKvwCmdDoc bench{int(n)};
            right = right && bench.lines.size() == n;
            bench.Type(u"CHANGELC");
            right = bench.PickAll() && right;
            if (!timeUndo)
                state.ResumeTiming();
            bench.Type(u"255");
            if (!timeUndo)
                state.PauseTiming();
            right = right && BenchKvwCmdDoc::Standing(bench.common) == n &&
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
            BenchKvwCmdDoc bench{int(n)};
            bench.Type(u"SYMDEF");
            bench.Type(u"Many");
            right = bench.Point() && right;
            state.ResumeTiming();
            right = bench.SelectAll() && right;
            state.PauseTiming();
            right = right && BenchKvwCmdDoc::Standing(bench.common) == 0;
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
    BenchKvwCmdDoc m_bench;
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
