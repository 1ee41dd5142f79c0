// The circle, ellipse and spatial arc commands at work in a new drawing of
// the drawing plug-in, seen through the plug-in's own view over a 1920 x
// 1080 off-screen image:
// - One mouse move of CIR3 (the circle through the cursor), ELIPA (the
//   arc's end following the cursor) and ARC3D (the same in space) over a
//   view of 10^5 lines, against drawing the object under construction alone
//   into the same view ("x_alone"; meant to stay at 1.5 or under). The move
//   is the command's own drawing of the cursor, as the view hands it the
//   cursor; the same move through the document's cursor (the view putting
//   back the pixels under the last cursor first) is reported beside it.
// - 10^5 centres given to CIRR through the command manager, against making
//   the same circles directly: the document makes each, its radius and
//   centre are set by key and it is handed over as the command hands it
//   over. The goal: at most 3 times the direct road.
// The making of the drawing and of the view is not timed.
#include <benchmark/benchmark.h>
#include <drawkit.h>
#include <panekit.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwCmdDoc.h"
#include "BenchKvwScene.h"
#include "BenchKvwDoc.h"
#include "entities/geom/CKvwArc3.h"
#include "entities/geom/CKvwCir2.h"
#include "entities/geom/CKvwElA2.h"
#include "views/CKvwView.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int kViewLines = 100000;
constexpr int kSmall = 1000;
constexpr int kGoal = 100000;
constexpr int kSmallRounds = 40;
constexpr double kHalfPi = 1.5707963267948966;

// The drawing with n short lines spread over the view, current under the
// mouse, the point requests' doubles taking the points given, and the
// plug-in's view over it, one unit a pixel, drawn once. The curve
// generator, which the engine flattens circles and arcs with, stands in its
// slot for the scene's life.
class ShapeScene {
public:
    explicit ShapeScene(int n) : bench(n)
    {
        pgp[hGCurve] = m_curve = MakeGCurve();
        bench.mgr->CmdMgrRegister(u"$REQPT2", &StartPoint2RequestDouble);
        pgp[hCurDoc] = bench.drawing;
        for (size_t i = 0; i < bench.lines.size(); ++i) {
            const double x = double(i % 400) * 4.7, y = double(i / 400) * 4.2;
            MSGS_EntSetPoint2 a{0, 0, {x, y}}, b{1, 0, {x + 2, y + 1}};
            bench.lines[i]->Msg(MSG_EntSetPoint2, &a);
            bench.lines[i]->Msg(MSG_EntSetPoint2, &b);
        }
        m_shown = std::make_unique<BenchKvwView>(bench.drawing, kWidth / 2.0, kHeight / 2.0);
        m_shown->Redraw();
        view = m_shown->View();
        engine = m_shown->Engine();
    }
    ~ShapeScene()
    {
        bench.mgr->CmdMgrAbortAll();
        m_shown.reset();
        m_curve->Release();
        pgp[hGCurve] = nullptr;
    }
    ShapeScene(const ShapeScene&) = delete;
    ShapeScene& operator=(const ShapeScene&) = delete;

    bool Give(const GPOINT3D& p)
    {
        return PointRequestDouble::GiveWaiting(p);
    }
    std::vector<uint32_t> Pixels() const { return m_shown->Picture(); }
    // How many pixels of the image are not the paper's colour, as the top
    // right corner shows it, where no line of the drawing lies.
    size_t Painted() const
    {
        const std::vector<uint32_t> px = Pixels();
        if (px.size() < size_t(kWidth))
            return 0;   // no picture: nothing painted
        const uint32_t paper = px[kWidth - 1] & 0xFFFFFF;
        return size_t(std::count_if(px.begin(), px.end(), [paper](uint32_t p) { return (p & 0xFFFFFF) != paper; }));
    }
    // How many pixels differ from an earlier image.
    size_t ChangedSince(const std::vector<uint32_t>& before) const
    {
        const std::vector<uint32_t> now = Pixels();
        size_t n = 0;
        for (size_t i = 0; i < now.size(); ++i)
            n += now[i] != before[i];
        return n;
    }

    BenchKvwCmdDoc bench;
    IMObject* view = nullptr;
    IGeoProc* engine = nullptr;

private:
    IGCurve* m_curve = nullptr;
    std::unique_ptr<BenchKvwView> m_shown;
};

template <class Fn>
double SecondsPer(Fn fn, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

// A command brought to its last step by the points given, the two cursor
// positions the moves go between, and what the object under construction
// must be at the first of them.
struct ShapeRun {
    const char16_t* name;
    std::vector<GPOINT3D> points;
    GPOINT3D at[2];
    bool (*right)(IMObject* work);
};

bool Near(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}

// Through (860, 540), (960, 640) and (1060, 540): centre (960, 540), radius 100.
bool CircleRight(IMObject* work)
{
    auto* c = dynamic_cast<CKvwCir2*>(work);
    return c && Near(c->Circle().center.x, 960) && Near(c->Circle().center.y, 540) && Near(c->Circle().radius, 100);
}

// Centre (960, 540), major radius 200 along x, ratio 0.5, from 0 to a quarter turn.
bool EllipseArcRight(IMObject* work)
{
    auto* e = dynamic_cast<CKvwElA2*>(work);
    return e && Near(e->Arc().radius, 200) && Near(e->Arc().ratio, 0.5) && Near(e->Arc().start, 0) &&
           Near(e->Arc().sweep, kHalfPi);
}

// Centre (960, 540, 0), normal straight up, radius 200, from 0 to a quarter turn.
bool SpaceArcRight(IMObject* work)
{
    auto* a = dynamic_cast<CKvwArc3*>(work);
    return a && Near(a->Arc().radius, 200) && Near(a->Arc().start, 0) && Near(a->Arc().sweep, kHalfPi);
}

const ShapeRun kRuns[] = {
    {u"CIR3", {{860, 540, 0}, {960, 640, 0}}, {{1060, 540, 0}, {1060, 545, 0}}, &CircleRight},
    {u"ELIPA", {{960, 540, 0}, {1160, 540, 0}, {960, 640, 0}, {1060, 540, 0}}, {{960, 740, 0}, {860, 640, 0}},
     &EllipseArcRight},
    {u"ARC3D", {{960, 540, 0}, {960, 540, 100}, {1160, 540, 0}}, {{960, 740, 0}, {860, 640, 0}}, &SpaceArcRight},
};

// The command started and given its points over a view of 10^5 lines; each
// measured step is one mouse move between the two positions in turn, drawn
// by the command into the view (or, throughCursor, through the document's
// cursor). The object then at the first position is checked and drawn
// alone for the ratio.
void Feedback(benchmark::State& state, bool throughCursor)
{
    const ShapeRun& run = kRuns[state.range(0)];
    std::string label;
    for (const char16_t* c = run.name; *c; ++c)
        label += char(*c);
    state.SetLabel(label + (throughCursor ? ", through the document's cursor" : ", the command's cursor"));
    BenchCore core;
    ShapeScene scene(kViewLines);
    if (scene.Painted() == 0) {
        state.SkipWithError("the view of the lines drew nothing");
        return;
    }
    scene.bench.Type(run.name);
    for (const GPOINT3D& p : run.points) {
        if (!scene.Give(p)) {
            state.SkipWithError("the command asked no point");
            return;
        }
    }
    IMObject* command = pgp[hCurCmd];
    if (!command || !pgp[hCmdEnt]) {
        state.SkipWithError("the command did not reach its last step");
        return;
    }
    GPOINT3D at{};
    MSGS_CmdDrawCsr draw{scene.view, scene.engine, &at};
    MSGS_DocDrawCursor cursor{command, &at};
    int k = 0;
    auto move = [&] {
        at = run.at[k];
        k ^= 1;
        if (throughCursor)
            scene.bench.drawing->Msg(MSG_DocDrawCursor, &cursor);
        else
            command->Msg(MSG_CmdDrawCsr, &draw);
    };
    const std::vector<uint32_t> before = scene.Pixels();
    move();
    if (scene.ChangedSince(before) == 0) {
        state.SkipWithError("the move drew nothing");
        return;
    }
    for (auto _ : state)
        move();
    k = 0;
    move();
    IMObject* work = pgp[hCmdEnt];
    if (!work || !MsgBool(work->Msg(MSG_DbIsTemp, nullptr)) || !run.right(work)) {
        state.SkipWithError("the object under construction did not follow the cursor");
        return;
    }
    // The object alone, over the view as it stood before the command drew
    // into it, must show too.
    MSGS_DocDrawEnt alone{work, 1};
    auto drawAlone = [&] { scene.view->Msg(MSG_DocDrawEnt, &alone); };
    scene.view->Msg(MSG_ViewRedraw, MsgParm(1));
    const std::vector<uint32_t> plain = scene.Pixels();
    drawAlone();
    if (scene.ChangedSince(plain) == 0) {
        state.SkipWithError("the object alone drew nothing");
        return;
    }
    constexpr int kTimes = 2000;
    drawAlone();
    const double mine = SecondsPer(move, kTimes);
    state.counters["x_alone"] = mine / SecondsPer(drawAlone, kTimes);
    state.SetItemsProcessed(state.iterations());
}

void BM_ShapeFeedback(benchmark::State& state)
{
    Feedback(state, false);
}
BENCHMARK(BM_ShapeFeedback)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_ShapeFeedbackThroughCursor(benchmark::State& state)
{
    Feedback(state, true);
}
BENCHMARK(BM_ShapeFeedbackThroughCursor)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The circles of the drawing that stand (neither erased nor under construction).
size_t CirclesOf(BenchKvwCmdDoc& bench)
{
    size_t n = 0;
    auto* list = static_cast<IDbObject*>(bench.common);
    for (IDbObject* o = list->DbFirstSL(); o && o != list->DbSLEnd(); o = o->DbNextMain())
        n += MsgU32(o->Msg(MSG_DbOType, nullptr)) == OBJKIND_CIRCLE2 && !o->DbIsErased() &&
             !MsgBool(o->Msg(MSG_DbIsTemp, nullptr));
    return n;
}

GPOINT3D Centre(int i)
{
    return {double(i % 1000) * 3, double(i / 1000) * 3, 0};
}

// CIRR, the radius 1 typed, n centres given and the empty Enter that ends it.
void TypeCentres(BenchKvwCmdDoc& bench, int n)
{
    bench.Type(u"CIRR");
    auto* request = dynamic_cast<PointRequestDouble*>(pgp[hCurCmd]);
    if (!request)
        return;
    request->GiveNumber(1);
    for (int i = 0; i < n; ++i) {
        request = dynamic_cast<PointRequestDouble*>(pgp[hCurCmd]);
        if (!request)
            return;
        request->Give(Centre(i));
    }
    bench.Type(u"");
}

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

// One undo step, then each circle made, its radius and centre set by key
// and handed over.
void MakeDirectly(BenchKvwCmdDoc& bench, int n)
{
    ObjRef<HandOver> cmd(new HandOver());
    pgp[hCmdDoc] = bench.drawing;
    pgp[hDbMasterList]->Msg(MSG_DbMLMarkUndo, nullptr);
    const double radius = 1;
    for (int i = 0; i < n; ++i) {
        MSGS_DocMakeEnt make{OBJKIND_CIRCLE2, nullptr};
        auto* circle = static_cast<IMObject*>(bench.drawing->Msg(MSG_DocMakeEnt, &make));
        if (!circle)
            return;
        circle->Msg(MSG_DbSetTemp, MsgParm(1));
        const GPOINT3D c = Centre(i);
        const GPOINT2D centre{c.x, c.y};
        MDMObjSetData(circle, u"radius", &radius, MDT_DOUBLE);
        MDMObjSetData(circle, u"center", &centre, MDT_PT2);
        cmd->NewEntityAdded(reinterpret_cast<IEntity*>(circle), true);
    }
}

// Only the work is timed. Each side first runs one untimed round of the
// same size, so that both are timed on a heap that already held such a
// drawing.
template <void (*Work)(BenchKvwCmdDoc&, int)>
void CirclesBench(benchmark::State& state, const char* failure)
{
    const int n = int(state.range(0));
    BenchCore core;
    {
        ShapeScene warm(0);
        Work(warm.bench, n);
    }
    size_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            ShapeScene scene(0);
            state.ResumeTiming();
            Work(scene.bench, n);
            state.PauseTiming();
            made = CirclesOf(scene.bench);
        }
        state.ResumeTiming();
    }
    if (made != size_t(n))
        state.SkipWithError(failure);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CircleCentresTyped(benchmark::State& state)
{
    CirclesBench<&TypeCentres>(state, "CIRR did not make a circle at every centre");
}
BENCHMARK(BM_CircleCentresTyped)->Unit(benchmark::kMillisecond)->Iterations(kSmallRounds)->Arg(kSmall);
BENCHMARK(BM_CircleCentresTyped)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(kGoal);

void BM_CirclesMadeDirectly(benchmark::State& state)
{
    CirclesBench<&MakeDirectly>(state, "the circles were not made");
}
BENCHMARK(BM_CirclesMadeDirectly)->Unit(benchmark::kMillisecond)->Iterations(kSmallRounds)->Arg(kSmall);
BENCHMARK(BM_CirclesMadeDirectly)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(kGoal);

}  // namespace

BENCHMARK_MAIN();
