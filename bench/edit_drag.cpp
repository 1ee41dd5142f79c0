// A drag of a large set at work. MSELECT picks every line of a drawing
// (Ctrl+A, Enter) and hands the set to the drag; a press and a move out of
// the slop start it. Each further mouse move is measured: every member's
// replacement is moved by the step, shown again and drawn dimmed into the
// drawing's engine. The baseline draws the same lines once, directly, into
// the same engine. Goal: the move costs at most 1.5 times the plain draw.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <cmath>

#include "BenchCmdDrawing.h"
#include "BenchCore.h"

namespace {

constexpr int kSmall = 1000;
constexpr int kGoal = 10000;
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr double kWorldWidth = 400;   // two pixels a unit
constexpr int32_t kPress = 100;       // the press, in pixels of both axes
constexpr int32_t kOutOfSlop = 120;   // the first move, out of the slop

// A 2-D line that draws itself, moves by a matrix and makes its own
// duplicates: with insert set the duplicate takes its place and the line is
// erased for undo, as the drawing's lines do.
class DragLine : public BenchCmdLine {
public:
    using BenchCmdLine::BenchCmdLine;

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_EntTransform:
            if (auto* m = static_cast<const TMATD*>(parm)) {
                TFormP2(m, &line.p1);
                TFormP2(m, &line.p2);
            }
            return nullptr;
        case MSG_EntDuplicate: return OnDuplicate(static_cast<const MSGS_EntDuplicate*>(parm));
        }
        return BenchCmdLine::Msg(id, parm);
    }

private:
    void* OnDuplicate(const MSGS_EntDuplicate* m)
    {
        auto* doc = static_cast<IMObject*>(Msg(MSG_EntGetDoc, nullptr));
        auto* copy = new DragLine(doc, line.p1, line.p2);
        if (m && m->insert) {
            copy->Msg(MSG_DbInsBefore, this);
            Msg(MSG_DbErase, MsgParm(1));
        } else {
            doc->Msg(MSG_DbAppend, copy);
        }
        return static_cast<IEntity*>(copy);
    }
};

// The drawing of the drag: its lines are its children.
class DragDrawing : public BenchCmdDrawing {
public:
    DragDrawing() : BenchCmdDrawing(kWidth, kHeight, kWorldWidth) {}

    // n short lines spread over the view.
    void Fill(int n)
    {
        for (int i = 0; i < n; ++i) {
            const double x = 20 + (i * 7) % 360, y = 20 + (i * 13) % 250;
            CDbObject::Msg(MSG_DbAppend, new DragLine(this, {x, y}, {x + 8, y + 5}));
        }
    }
    // Calls f with every line the drawing shows.
    template <class F>
    void ForEachShown(F f)
    {
        BenchCmdDrawing::ForEachShown<DragLine>(f);
    }
};

// The drag's undo step goes to the object tree's master list, as in the
// program; the palette manager dims.
class DragBench : public BenchCmdHost<DragDrawing> {
public:
    using BenchCmdHost::BenchCmdHost;

    // Every line picked and the drag started by a press and a move out of
    // the slop: the replacements stand in the drawing, following the cursor.
    void StartDrag()
    {
        Type(u"MSELECT");
        mgr->CmdMgrKey(kCtrlA);
        mgr->CmdMgrKey(13);
        Mouse(MC_LDOWN, kPress, kPress);
        Mouse(MC_LDRAG, kOutOfSlop, kOutOfSlop);
    }

private:
    static constexpr uint32_t kCtrlA = 1;
};

// How many shown lines start at (x, y) plus the offset: the lines the drag
// has placed there.
int LinesMovedBy(DragDrawing* d, int n, double dx, double dy)
{
    int moved = 0;
    int i = 0;
    d->ForEachShown([&](DragLine* l) {
        const double x = 20 + (i * 7) % 360, y = 20 + (i * 13) % 250;
        if (std::fabs(l->line.p1.x - (x + dx)) < 1e-9 && std::fabs(l->line.p1.y - (y + dy)) < 1e-9)
            ++moved;
        ++i;
    });
    return i == n ? moved : -1;
}

void BM_DragMove(benchmark::State& state)
{
    const int n = int(state.range(0));
    BenchCore core;
    DragBench bench(n);
    bench.StartDrag();
    // Two positions in turn: each move is a step. The set moves by the
    // cursor's way from where the drag started, out of the slop.
    // Both keep every line inside the view, so that the move draws as much
    // as the baseline does.
    const int32_t at[2] = {kOutOfSlop - 20, kOutOfSlop - 10};
    int k = 0;
    bench.Mouse(MC_LDRAG, at[0], at[0]);
    const double unit = kWorldWidth / kWidth;
    if (LinesMovedBy(bench.drawing, n, (at[0] - kOutOfSlop) * unit, -(at[0] - kOutOfSlop) * unit) != n)
        state.SkipWithError("the drag did not move every line");
    for (auto _ : state) {
        k ^= 1;
        bench.Mouse(MC_LDRAG, at[k], at[k]);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DragMove)->Unit(benchmark::kMicrosecond)->Arg(kSmall)->Arg(kGoal);

void BM_DrawDirect(benchmark::State& state)
{
    const int n = int(state.range(0));
    BenchCore core;
    DragBench bench(n);
    IGeoProc* engine = bench.drawing->engine.Get();
    int drawn = 0;
    bench.drawing->ForEachShown([&](DragLine*) { ++drawn; });
    if (drawn != n)
        state.SkipWithError("the drawing does not hold its lines");
    for (auto _ : state) {
        engine->Msg(MSG_CtlBeginDraw, nullptr);
        bench.drawing->ForEachShown([&](DragLine* l) { l->Msg(MSG_EntDraw, engine); });
        engine->Msg(MSG_CtlEndDraw, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DrawDirect)->Unit(benchmark::kMicrosecond)->Arg(kSmall)->Arg(kGoal);

}  // namespace

BENCHMARK_MAIN();
