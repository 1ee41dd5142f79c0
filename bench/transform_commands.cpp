// The transform commands at work on many picked lines, typed and moved over
// through the command manager.
// Per mouse move, with 1k and 10k lines picked: a DYNROT step and a DYNSCL
// step (the same copies transformed in place and drawn) against
// transforming and drawing the same copies directly into the same engine
// (goal: at most 1.2 times the direct road, and under 16 ms at 10k); a
// STRETCH step, which makes fresh stretched copies of the found lines at
// every move (goal: at most 3 times a DYNROT step on as many lines); a
// MIRROR step, the lines drawn reflected, is reported.
// ROTATE of a tenth of a million and of a million lines, and
// the UNDO that follows it, each timed alone: ten times the lines should
// take about ten times as long.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <array>
#include <cmath>
#include <vector>

#include "BenchCmdDrawing.h"
#include "BenchCore.h"
#include "plugin/CKvwCmds.h"

namespace {

constexpr int kSmall = 1000;
constexpr int kGoal = 10000;
constexpr int kLinear = 100000;
constexpr int kMillion = 1000000;
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr double kWorldWidth = 400;   // two pixels a unit
constexpr int32_t kBase = 300;        // the base point, in pixels of both axes

// A 2-D line that draws itself, moves by a matrix, hands its ends to a
// collector and makes its own duplicates: with insert set the duplicate
// takes its place and the line is erased for undo, otherwise it is a free
// copy the caller owns, as the drawing's lines do.
class XformLine : public BenchCmdLine {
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
        case MSG_EntSnapPoints:
            if (auto* m = static_cast<const MSGS_EntSnapPoints*>(parm); m && m->collector) {
                m->collector->Msg(MSG_GridSnap2, &line.p1);
                m->collector->Msg(MSG_GridSnap2, &line.p2);
            }
            return nullptr;
        }
        return BenchCmdLine::Msg(id, parm);
    }

private:
    void* OnDuplicate(const MSGS_EntDuplicate* m)
    {
        auto* doc = static_cast<IMObject*>(Msg(MSG_EntGetDoc, nullptr));
        auto* copy = new XformLine(doc, line.p1, line.p2);
        if (m && m->insert) {
            copy->Msg(MSG_DbInsBefore, this);
            Msg(MSG_DbErase, MsgParm(1));
        }
        return static_cast<IEntity*>(copy);
    }
};

// The drawing: its lines are its children. An entity the commands hand
// over is drawn into the drawing's engine: within the cursor's drawing as
// it stands, otherwise in a drawing of its own. Erased lines are not drawn.
class XformDrawing : public BenchCmdDrawing {
public:
    XformDrawing() : BenchCmdDrawing(kWidth, kHeight, kWorldWidth) {}

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DocDrawEnt: return OnDrawEnt(static_cast<const MSGS_DocDrawEnt*>(parm));
        case MSG_DocDrawCursor: {
            m_inCursor = true;
            void* r = BenchCmdDrawing::Msg(id, parm);
            m_inCursor = false;
            return r;
        }
        }
        return BenchCmdDrawing::Msg(id, parm);
    }

    // n short lines spread around the base point, inside the view.
    void Fill(int n)
    {
        for (int i = 0; i < n; ++i) {
            const double x = 100 + (i * 7) % 100, y = 50 + (i * 13) % 100;
            CDbObject::Msg(MSG_DbAppend, new XformLine(this, {x, y}, {x + 8, y + 5}));
        }
    }
    template <class F>
    void ForEachShown(F f)
    {
        BenchCmdDrawing::ForEachShown<XformLine>(f);
    }

private:
    void* OnDrawEnt(const MSGS_DocDrawEnt* m)
    {
        IMObject* e = m ? m->entity : nullptr;
        if (!e || MsgBool(e->Msg(MSG_DbIsErased, nullptr)))
            return nullptr;
        if (!m_inCursor)
            engine->Msg(MSG_CtlBeginDraw, nullptr);
        e->Msg(MSG_EntDraw, engine.Get());
        if (!m_inCursor)
            engine->Msg(MSG_CtlEndDraw, nullptr);
        return nullptr;
    }

    bool m_inCursor = false;
};

// The host with the drawing-commands plug-in's commands registered.
class XformBench : public BenchCmdHost<XformDrawing> {
public:
    explicit XformBench(int n) : BenchCmdHost(n), m_plugin(new CKvwCmds(nullptr)) {}
    ~XformBench() { mgr->CmdMgrAbortAll(); m_plugin->Release(); }
    XformBench(const XformBench&) = delete;
    XformBench& operator=(const XformBench&) = delete;

    // A mouse event at a pixel, the cursor on the drawing's plane.
    void At(int32_t code, int32_t x, int32_t y) { Mouse(code, x, y, true); }
    // The command typed, every line picked (Ctrl+A, Enter).
    void OnAll(const char16_t* command)
    {
        Type(command);
        mgr->CmdMgrKey(kCtrlA);
        mgr->CmdMgrKey(13);
    }
    // The shown lines and how many of them start at (x, y).
    int Shown(double x, double y, int* at)
    {
        int shown = 0;
        *at = 0;
        drawing->ForEachShown([&](XformLine* l) {
            ++shown;
            if (std::fabs(l->line.p1.x - x) < 1e-6 && std::fabs(l->line.p1.y - y) < 1e-6)
                ++*at;
        });
        return shown;
    }

private:
    static constexpr uint32_t kCtrlA = 1;
    IMObject* m_plugin;
};

double Unit()
{
    return kWorldWidth / kWidth;
}

// Two cursor positions in pixels. DYNROT turns the copies to the direction
// from the base point; DYNSCL scales them by one plus the cursor's way in x
// from the base point (in units): half and one and a half, which keeps
// them in the view.
constexpr int32_t kTurnAt[2][2] = {{kBase + 60, kBase - 20}, {kBase + 20, kBase - 70}};
constexpr int32_t kScaleAt[2][2] = {{kBase - 1, kBase - 20}, {kBase + 1, kBase - 20}};

// DYNROT or DYNSCL started on every line, the base point clicked; each
// measured step is one mouse move between the two positions in turn.
void DynamicStep(benchmark::State& state, const char16_t* command, const int32_t (&at)[2][2])
{
    const int n = int(state.range(0));
    BenchCore core;
    XformBench bench(n);
    bench.OnAll(command);
    bench.At(MC_LDOWN, kBase, kBase);
    bench.At(MC_LUP, kBase, kBase);
    int k = 0;
    bench.At(MC_MOVE, at[0][0], at[0][1]);
    int unmoved = 0;
    if (bench.Shown(100, 50, &unmoved) != n || unmoved != 0)
        state.SkipWithError("the step did not replace and move every line");
    for (auto _ : state) {
        k ^= 1;
        bench.At(MC_MOVE, at[k][0], at[k][1]);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_DynRotStep(benchmark::State& state)
{
    DynamicStep(state, u"DYNROT", kTurnAt);
}
BENCHMARK(BM_DynRotStep)->Unit(benchmark::kMicrosecond)->Arg(kSmall)->Arg(kGoal);

void BM_DynSclStep(benchmark::State& state)
{
    DynamicStep(state, u"DYNSCL", kScaleAt);
}
BENCHMARK(BM_DynSclStep)->Unit(benchmark::kMicrosecond)->Arg(kSmall)->Arg(kGoal);

// The baseline: the same lines, listed once, placed by first, then
// transformed in place about the base point by one of two matrices in turn
// and drawn, one drawing into the same engine.
void TransformDrawDirect(benchmark::State& state, const TMATD& first, const TMATD (&steps)[2])
{
    const int n = int(state.range(0));
    BenchCore core;
    XformBench bench(n);
    IGeoProc* engine = bench.drawing->engine.Get();
    std::vector<XformLine*> lines;
    bench.drawing->ForEachShown([&](XformLine* l) { lines.push_back(l); });
    for (XformLine* l : lines)
        l->Msg(MSG_EntTransform, const_cast<TMATD*>(&first));
    int k = 1;
    for (auto _ : state) {
        k ^= 1;
        engine->Msg(MSG_CtlBeginDraw, nullptr);
        for (XformLine* l : lines) {
            l->Msg(MSG_EntTransform, const_cast<TMATD*>(&steps[k]));
            l->Msg(MSG_EntDraw, engine);
        }
        engine->Msg(MSG_CtlEndDraw, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// About the base point: turned by a or scaled by f.
TMATD AboutBase(double a, double f)
{
    const double base = kBase * Unit();
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, -base, -base, 0);
    TMRotXY(&m, a);
    TMScale(&m, f, f, f);
    TMTran(&m, base, base, 0);
    return m;
}

// The direction from the base point to a cursor position in pixels.
double TurnOf(const int32_t (&at)[2])
{
    return std::atan2(double(kBase - at[1]), double(at[0] - kBase));
}

// Against DYNROT: the lines stand turned as at the first position, then go
// between the two positions' turns.
void BM_TurnDrawDirect(benchmark::State& state)
{
    const double a0 = TurnOf(kTurnAt[0]), a1 = TurnOf(kTurnAt[1]);
    const TMATD steps[2] = {AboutBase(a0 - a1, 1), AboutBase(a1 - a0, 1)};
    TransformDrawDirect(state, AboutBase(a0, 1), steps);
}
BENCHMARK(BM_TurnDrawDirect)->Unit(benchmark::kMicrosecond)->Arg(kSmall)->Arg(kGoal);

// Against DYNSCL: the lines stand at half their size, as at the first
// position, then go from half to one and a half and back.
void BM_ScaleDrawDirect(benchmark::State& state)
{
    const TMATD steps[2] = {AboutBase(0, 3), AboutBase(0, 1.0 / 3)};
    TransformDrawDirect(state, AboutBase(0, 0.5), steps);
}
BENCHMARK(BM_ScaleDrawDirect)->Unit(benchmark::kMicrosecond)->Arg(kSmall)->Arg(kGoal);

// MIRROR started on every line, the first point of the line clicked at the
// base point; each measured step is one mouse move between the two turning
// positions in turn, which draws the lines reflected under the matrix
// (nothing is copied).
void BM_MirrorStep(benchmark::State& state)
{
    const int n = int(state.range(0));
    BenchCore core;
    XformBench bench(n);
    bench.OnAll(u"MIRROR");
    bench.At(MC_LDOWN, kBase, kBase);
    bench.At(MC_LUP, kBase, kBase);
    int k = 0;
    bench.At(MC_MOVE, kTurnAt[0][0], kTurnAt[0][1]);
    int unmoved = 0;
    if (bench.Shown(100, 50, &unmoved) != n || unmoved != (n + 99) / 100)
        state.SkipWithError("the lines changed before the second point");
    for (auto _ : state) {
        k ^= 1;
        bench.At(MC_MOVE, kTurnAt[k][0], kTurnAt[k][1]);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MirrorStep)->Unit(benchmark::kMicrosecond)->Arg(kSmall)->Arg(kGoal);

// STRETCH over a window that holds the second end of every line (the first
// ends of some): at the second corner every line is found and hidden, and
// each measured step is one mouse move between two destinations in turn,
// which makes fresh stretched copies of every line and draws them.
void BM_StretchStep(benchmark::State& state)
{
    const int n = int(state.range(0));
    BenchCore core;
    XformBench bench(n);
    bench.Type(u"STRETCH");
    // The window from (105, 52) to (210, 160) in units.
    for (const auto& corner : {std::array<int32_t, 2>{210, 496}, std::array<int32_t, 2>{420, 280}}) {
        bench.At(MC_LDOWN, corner[0], corner[1]);
        bench.At(MC_LUP, corner[0], corner[1]);
    }
    const int32_t at[2][2] = {{430, 270}, {440, 260}};
    int k = 0;
    bench.At(MC_MOVE, at[0][0], at[0][1]);
    int none = 0;
    if (bench.Shown(100, 50, &none) != 0)
        state.SkipWithError("the window did not find every line");
    for (auto _ : state) {
        k ^= 1;
        bench.At(MC_MOVE, at[k][0], at[k][1]);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StretchStep)->Unit(benchmark::kMicrosecond)->Arg(kSmall)->Arg(kGoal);

// ROTATE 90 about the vertical through the base point on every line, and
// the UNDO typed after it: each timed on its own.
void RotateRun(benchmark::State& state, bool timeUndo)
{
    const int n = int(state.range(0));
    BenchCore core;
    bool right = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            XformBench bench(n);
            bench.OnAll(u"ROTATE");
            bench.Type(u"90");
            bench.At(MC_LDOWN, kBase, kBase);
            bench.At(MC_LUP, kBase, kBase);
            if (!timeUndo)
                state.ResumeTiming();
            bench.mgr->CmdMgrKey(13);   // the vertical axis through the base point
            if (!timeUndo)
                state.PauseTiming();
            // Every hundredth line starts at (100, 50); a quarter turn
            // about (150, 150) takes that start to (250, 100).
            const int starting = (n + 99) / 100;
            int turned = 0;
            right = right && bench.Shown(250, 100, &turned) == n && turned == starting;
            if (timeUndo)
                state.ResumeTiming();
            bench.Type(u"UNDO");
            if (timeUndo)
                state.PauseTiming();
            int back = 0;
            right = right && bench.Shown(100, 50, &back) == n && back == starting;
        }
        state.ResumeTiming();
    }
    if (!right)
        state.SkipWithError("ROTATE or its UNDO did not reach every line");
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Rotate(benchmark::State& state)
{
    RotateRun(state, false);
}
BENCHMARK(BM_Rotate)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(kLinear)->Arg(kMillion);

void BM_RotateUndo(benchmark::State& state)
{
    RotateRun(state, true);
}
BENCHMARK(BM_RotateUndo)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(kLinear)->Arg(kMillion);

}  // namespace

BENCHMARK_MAIN();
