// Requests at work over large drawings.
//
// Mouse moves over a 2-D point request with Attach on: each move goes
// through the command manager to the request, which hit-tests the drawing
// with a pick processor at the cursor, snaps to the entity found and draws
// the cursor with that entity's key points. The baseline is a plain loop
// hit-testing the same entities with the same pick processor.
// Goal: a move costs at most 1.3 times the plain loop.
//
// Ctrl+A in a selection request selecting every entity, against one full
// redraw of the drawing: the ratio is reported.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <cmath>

#include "BenchCmdDrawing.h"
#include "BenchCore.h"

namespace {

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr double kWorldWidth = 400;   // two pixels a unit
constexpr double kWorldHeight = kWorldWidth * kHeight / kWidth;
constexpr uint32_t kPickOutlines = 2;   // the mode a point request hit-tests with
constexpr uint32_t kCtrlA = 1;

// A short 2-D line that draws itself and gives its ends and middle as key
// points and its geometric queries through the line's query function.
class ReqLine : public BenchCmdLine {
public:
    using BenchCmdLine::BenchCmdLine;

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_EntGetKeyPoint: return OnKeyPoint(static_cast<MSGS_EntGetLinkPt*>(parm));
        case MSG_EntGetInfo: {
            auto* q = static_cast<MSGS_EntGetInfo*>(parm);
            if (q && MsgBool(GetInfoGLine2(&line, EGETINFO(q->code), q->in, q->out)))
                return IM_RTN_TRUE;
            break;
        }
        }
        return BenchCmdLine::Msg(id, parm);
    }

    // Whether p is one of the line's key points.
    bool IsKeyPoint(const GPOINT3D& p) const
    {
        const GPOINT2D keys[3] = {line.p1, {(line.p1.x + line.p2.x) / 2, (line.p1.y + line.p2.y) / 2}, line.p2};
        for (const GPOINT2D& k : keys)
            if (std::fabs(k.x - p.x) < 1e-9 && std::fabs(k.y - p.y) < 1e-9)
                return true;
        return false;
    }

private:
    void* OnKeyPoint(MSGS_EntGetLinkPt* q)
    {
        if (!q || !q->out || q->index < 0 || q->index > 2)
            return IM_RTN_FALSE;
        auto* out = static_cast<GPOINT3D*>(q->out);
        switch (q->index) {
        case 0: *out = {line.p1.x, line.p1.y, 0}; break;
        case 1: *out = {(line.p1.x + line.p2.x) / 2, (line.p1.y + line.p2.y) / 2, 0}; break;
        default: *out = {line.p2.x, line.p2.y, 0}; break;
        }
        return IM_RTN_TRUE;
    }
};

// A drawing with Attach on: its lines are its children; a selected entity
// and a redraw are drawn through its engine as the document's views would
// draw them.
class ReqDrawing : public BenchCmdDrawing {
public:
    ReqDrawing() : BenchCmdDrawing(kWidth, kHeight, kWorldWidth) {}

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DocGetAttachOn: return IM_RTN_TRUE;
        case MSG_DocDrawEnt: return OnDrawEnt(static_cast<MSGS_DocDrawEnt*>(parm));
        case MSG_DocRedraw: Redraw(); return nullptr;
        }
        return BenchCmdDrawing::Msg(id, parm);
    }

    // n short lines on a grid over the whole view, each shorter than the
    // grid's step so that a cursor finds a few of them.
    void Fill(int n)
    {
        const int columns = int(std::ceil(std::sqrt(double(n) * kWorldWidth / kWorldHeight)));
        const int rows = (n + columns - 1) / columns;
        const double dx = kWorldWidth / columns, dy = kWorldHeight / rows;
        for (int i = 0; i < n; ++i) {
            const double x = (i % columns) * dx, y = (i / columns) * dy;
            CDbObject::Msg(MSG_DbAppend, new ReqLine(this, {x, y}, {x + dx * 0.6, y + dy * 0.4}));
        }
    }
    // Calls f with every line of the drawing.
    template <class F>
    void ForEach(F f)
    {
        ForEachShown<ReqLine>(f);
    }
    // Every line drawn once into the view.
    void Redraw()
    {
        engine->Msg(MSG_CtlBeginDraw, nullptr);
        ForEach([this](ReqLine* l) { l->Msg(MSG_EntDraw, engine.Get()); });
        engine->Msg(MSG_CtlEndDraw, nullptr);
    }

private:
    void* OnDrawEnt(MSGS_DocDrawEnt* m)
    {
        if (!m || !m->entity)
            return nullptr;
        engine->Msg(MSG_CtlBeginDraw, nullptr);
        m->entity->Msg(MSG_EntDraw, engine.Get());
        engine->Msg(MSG_CtlEndDraw, nullptr);
        return nullptr;
    }
};

// The point the last point request handed back, and how many it handed.
struct PointsTaken {
    GPOINT3D last{};
    int count = 0;
};
PointsTaken g_taken;   // the benchmark's asking command has no other place to leave it

// A command that asks for 2-D points, one after another, until it is
// broken off: the parent a drawing command would be.
class PointAskCmd : public CCmd {
public:
    PointAskCmd() : CCmd(CMDTYPE_NORMAL) { fRepeatable = 0; }

    void* Msg(MSGDISPATCH) override
    {
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        switch (MSGID) {
        case MSG_CmdGPoint2: return OnPoint(static_cast<const GPOINT2D*>(MPPTR));
        case MSG_CmdDrawCsr: return nullptr;
        }
        if ((MSGID & MSGC_MASK) == MSGC_CMD)
            return MSGFWDBASE(CCmd, MSGID);
        return nullptr;
    }

    static IMObject* Start()
    {
        auto* cmd = new PointAskCmd();
        CmdMgrRunCmd(u"$REQPT2");
        return cmd;
    }

private:
    void* OnPoint(const GPOINT2D* p)
    {
        if (p) {
            g_taken.last = {p->x, p->y, 0};
            ++g_taken.count;
        }
        CmdMgrRunCmd(u"$REQPT2");
        return nullptr;
    }
};

// The command manager with the point-asking command, over a drawing of n
// lines under the mouse.
class ReqBench : public BenchCmdHost<ReqDrawing> {
public:
    explicit ReqBench(int n) : BenchCmdHost(n)
    {
        mgr->CmdMgrRegister(u"PTASK", &PointAskCmd::Start);
        g_taken = PointsTaken{};
    }
    // A mouse event at a pixel, the cursor on the drawing's plane.
    void Mouse(int32_t code, int32_t x, int32_t y) { BenchCmdHost::Mouse(code, x, y, true); }
    // The plain loop: every pickable entity hit-tested with one pick
    // processor at the cursor; the last hit wins, as it is drawn on top.
    IMObject* PlainHitTest(const GPOINT3D& at)
    {
        MSGS_EntHitTest hit{at, nullptr, nullptr, kPickOutlines};
        ObjRef<IGeoProc> pick(MakeGPick(drawing->engine.Get(), &hit.pt));
        if (!pick)
            return nullptr;
        pick->Msg(MSG_GPSetPickMode, MsgParm(kPickOutlines));
        hit.pick = pick.Get();
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(drawing->Msg(MSG_DocGetEntEnum, nullptr)));
        IMObject* found = nullptr;
        for (IDbObject* o = walk ? walk->DbEnumNext() : nullptr; o; o = walk->DbEnumNext()) {
            if (!MsgBool(o->Msg(MSG_EntIsPickable, nullptr)))
                continue;
            if (auto* r = static_cast<IMObject*>(o->Msg(MSG_EntHitTest, &hit)))
                found = r;
        }
        return found;
    }
};

// Two cursor pixels in turn, each over lines of the grid.
constexpr int32_t kAt[2][2] = {{401, 299}, {403, 301}};

// Whether the point request, moved to each of the two pixels and clicked,
// snaps to a key point of the very entity the plain loop finds there.
bool SameWorkAtCursor(ReqBench& bench)
{
    for (const auto& at : kAt) {
        bench.Mouse(MC_MOVE, at[0], at[1]);
        auto* plain = bench.PlainHitTest(bench.csr);
        if (!plain || pgp[hHitEnt] != plain)
            return false;
        const int before = g_taken.count;
        bench.Mouse(MC_LDOWN, at[0], at[1]);
        if (g_taken.count != before + 1 || !static_cast<ReqLine*>(plain)->IsKeyPoint(g_taken.last))
            return false;
    }
    return true;
}

void BM_PointRequestMoveAttach(benchmark::State& state)
{
    const int n = int(state.range(0));
    BenchCore core;
    ReqBench bench(n);
    bench.Type(u"PTASK");
    if (!SameWorkAtCursor(bench))
        state.SkipWithError("the request did not attach to the entity the plain loop finds");
    int k = 0;
    for (auto _ : state) {
        k ^= 1;
        bench.Mouse(MC_MOVE, kAt[k][0], kAt[k][1]);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PointRequestMoveAttach)->Unit(benchmark::kMicrosecond)->Arg(kSmall)->Arg(kLarge);

void BM_PlainHitTest(benchmark::State& state)
{
    const int n = int(state.range(0));
    BenchCore core;
    ReqBench bench(n);
    bench.Type(u"PTASK");
    if (!SameWorkAtCursor(bench))
        state.SkipWithError("the request did not attach to the entity the plain loop finds");
    GPOINT3D at[2];
    for (int i = 0; i < 2; ++i) {
        bench.Mouse(MC_MOVE, kAt[i][0], kAt[i][1]);
        at[i] = bench.csr;
    }
    int k = 0;
    for (auto _ : state) {
        k ^= 1;
        benchmark::DoNotOptimize(bench.PlainHitTest(at[k]));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainHitTest)->Unit(benchmark::kMicrosecond)->Arg(kSmall)->Arg(kLarge);

int CountSelected(ReqDrawing* d)
{
    int selected = 0;
    d->ForEach([&](ReqLine* l) { selected += l->DbIsSelected() ? 1 : 0; });
    return selected;
}

// MSELECT waiting in its selection request; each Ctrl+A selects every
// entity again, drawing each as selected and the drawing once more.
void BM_SelectAllCtrlA(benchmark::State& state)
{
    const int n = int(state.range(0));
    BenchCore core;
    ReqBench bench(n);
    bench.Type(u"MSELECT");
    bench.mgr->CmdMgrKey(kCtrlA);
    if (CountSelected(bench.drawing) != n)
        state.SkipWithError("Ctrl+A did not select every entity");
    for (auto _ : state)
        bench.mgr->CmdMgrKey(kCtrlA);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SelectAllCtrlA)->Unit(benchmark::kMillisecond)->Arg(kLarge);

void BM_FullRedraw(benchmark::State& state)
{
    const int n = int(state.range(0));
    BenchCore core;
    ReqBench bench(n);
    int drawn = 0;
    bench.drawing->ForEach([&](ReqLine*) { ++drawn; });
    if (drawn != n)
        state.SkipWithError("the drawing does not hold its lines");
    for (auto _ : state)
        bench.drawing->Msg(MSG_DocRedraw, nullptr);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond)->Arg(kLarge);

}  // namespace

BENCHMARK_MAIN();
