// Picking and measuring through the geometry processors. 100,000 entities
// of ten line segments each (one eleven-point polyline, 1M segments) draw
// themselves into a pick processor of a 1920 x 1080 view: BM_PointPick with
// the 9 x 9 pixel box about the image's centre and BM_WindowPick with a
// 200 x 200 pixel window, each reset after every hit as a window selection
// does. Their baselines BM_PlainPointPick and BM_PlainWindowPick convert the
// same points with the same view matrix in one loop and run the same
// integer box test, entity by entity. BM_Extents sends the same entities
// into an extents processor against BM_PlainExtents, a min/max loop over the
// same points. Items per second are segments (picks) and points (extents).
// Each pair checks once that both sides find the same hits or the same box.
#include <drawkit.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "BenchCore.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr size_t kEntities = 100000;
constexpr uint32_t kPoints = 11;   // ten segments
constexpr double kTwoPi = 6.283185307;
constexpr double kMaxStep = 20.0;
constexpr int32_t kPickHalf = 4;
constexpr int32_t kWindowHalf = 100;
// The entity's draw message: it sends its geometry to the processor it is given.
constexpr uint32_t kMsgEntDraw = 2817;

// The smallest drawing object: an eleven-point polyline it sends as it is.
class LineEntity : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == kMsgEntDraw) {
            MSGS_GPPointList2 m{kPoints, pts};
            static_cast<IMObject*>(parm)->Msg(MSG_GPPolyline2, &m);
        }
        return nullptr;
    }
    GPOINT2D pts[kPoints];
};

// World units are pixels; the world origin is the image's top-left corner
// with y up, so pixel (x, y) is world (x, -y). Walks of ten steps start
// anywhere in the image.
std::vector<LineEntity>& Entities()
{
    static std::vector<LineEntity> ents = [] {
        std::vector<LineEntity> v(kEntities);
        std::mt19937 rng(2026);
        std::uniform_real_distribution<double> x(0, kWidth - 1), y(0, kHeight - 1), a(0, kTwoPi), s(1, kMaxStep);
        for (LineEntity& e : v) {
            GPOINT2D p{x(rng), -y(rng)};
            for (GPOINT2D& q : e.pts) {
                q = p;
                const double step = s(rng), dir = a(rng);
                p = {p.x + step * std::cos(dir), p.y + step * std::sin(dir)};
            }
        }
        return v;
    }();
    return ents;
}

// A drawing engine fitted to the image in a flat top view; it does every
// conversion for the pick processors.
class View {
public:
    View()
    {
        m_engine = MakeGDraw(nullptr);
        int32_t rect[4] = {0, 0, kWidth - 1, kHeight - 1};
        m_engine->GPSetDevice(nullptr, rect, 96, 96);
        GEXT3 box{{0, -double(kHeight), 0}, {double(kWidth), 0, 0}};
        MSGS_GPStdView m{12, &box, 0};
        m_engine->Msg(MSG_GPStdView, &m);
    }
    ~View() { m_engine->Release(); }
    IGeoProc* Engine() const { return m_engine; }

private:
    BenchCore m_core;
    IGeoProc* m_engine;
};

// The pick box of a pick about world point c with the given half side.
struct Box {
    int32_t l, t, r, b;
};

// --- the plain loop ------------------------------------------------------------------

// The view's conversion written out: the view matrix's x and y, then the
// fit to the device, truncated toward zero after adding one half.
class PlainConvert {
public:
    explicit PlainConvert(IGeoProc* engine)
    {
        m_m = *engine->GPGetViewMatrix();
        MSGS_GPViewInfo info{};
        engine->Msg(MSG_GPGetViewInfo, &info);
        m_viewW = info.width;
        m_viewH = info.height;
        m_devW = info.devWidth;
        m_devH = info.devHeight;
        m_devLeft = info.devLeft;
        m_devTop = info.devTop;
    }
    void ToDevice(const GPOINT2D& p, int32_t& dx, int32_t& dy) const
    {
        const auto& a = m_m.m;
        const double x = p.x * a[0][0] + p.y * a[1][0] + 0.0 * a[2][0] + a[3][0];
        const double y = p.x * a[0][1] + p.y * a[1][1] + 0.0 * a[2][1] + a[3][1];
        dx = int32_t((x / m_viewW + 0.5) * m_devW + m_devLeft + 0.5);
        dy = int32_t((0.5 - y / m_viewH) * m_devH + m_devTop + 0.5);
    }

private:
    TMATD m_m;
    double m_viewW, m_viewH;
    int32_t m_devW, m_devH, m_devLeft, m_devTop;
};

uint32_t OutCode(const Box& b, int64_t x, int64_t y)
{
    uint32_t c = 0;
    if (y < b.t)
        c |= 1;
    else if (y > b.b)
        c |= 2;
    if (x < b.l)
        c |= 4;
    else if (x > b.r)
        c |= 8;
    return c;
}

// The same integer Cohen-Sutherland test the pick processor runs.
bool SegmentHits(const Box& b, int64_t ax, int64_t ay, int64_t bx, int64_t by)
{
    uint32_t ca = OutCode(b, ax, ay), cb = OutCode(b, bx, by);
    for (int pass = 0; pass < 8; ++pass) {
        if (ca & cb)
            return false;
        if ((ca | cb) == 0)
            return true;
        if (ca == 0) {
            std::swap(ax, bx);
            std::swap(ay, by);
            std::swap(ca, cb);
        }
        if (ca & 12) {
            const int64_t edge = (ca & 8) ? b.r : b.l;
            ay = ay + (edge - ax) * (by - ay) / (bx - ax);
            ax = edge;
        } else {
            const int64_t edge = (ca & 2) ? b.b : b.t;
            ax = ax + (edge - ay) * (bx - ax) / (by - ay);
            ay = edge;
        }
        ca = OutCode(b, ax, ay);
    }
    return false;
}

size_t PlainPick(const PlainConvert& conv, const Box& box)
{
    size_t hits = 0;
    for (const LineEntity& e : Entities()) {
        int32_t px, py;
        conv.ToDevice(e.pts[0], px, py);
        for (uint32_t k = 1; k < kPoints; ++k) {
            int32_t qx, qy;
            conv.ToDevice(e.pts[k], qx, qy);
            if (SegmentHits(box, px, py, qx, qy)) {
                ++hits;
                break;
            }
            px = qx;
            py = qy;
        }
    }
    return hits;
}

// --- through the processors ----------------------------------------------------------

size_t ProcessorPick(IGeoProc* pick)
{
    size_t hits = 0;
    for (LineEntity& e : Entities()) {
        pick->Msg(MSG_GPSetEntity, &e);
        e.Msg(kMsgEntDraw, pick);
        if (pick->Msg(MSG_GPGetPickHit, nullptr)) {
            ++hits;
            pick->Msg(MSG_GPResetPick, nullptr);
        }
    }
    return hits;
}

GPOINT3D Centre()
{
    return GPOINT3D{kWidth / 2.0, -kHeight / 2.0, 0.0};
}

IGeoProc* MakePick(IGeoProc* engine, int32_t half)
{
    const GPOINT3D c = Centre();
    if (half == kPickHalf)
        return MakeGPick(engine, &c);
    GPOINT3D a{c.x - half, c.y + half, 0.0}, b{c.x + half, c.y - half, 0.0};
    return MakeGPick(engine, &a, &b);
}

Box PickBox(IGeoProc* engine, int32_t half)
{
    int32_t px[2];
    const GPOINT3D c = Centre();
    engine->GPWorldToDev3(c, px);
    return Box{px[0] - half, px[1] - half, px[0] + half, px[1] + half};
}

void RunPick(benchmark::State& state, int32_t half)
{
    View v;
    IGeoProc* pick = MakePick(v.Engine(), half);
    const size_t plain = PlainPick(PlainConvert(v.Engine()), PickBox(v.Engine(), half));
    const size_t ours = ProcessorPick(pick);
    if (plain != ours || ours == 0)
        state.SkipWithError("the processor and the plain loop disagree");
    size_t hits = 0;
    for (auto _ : state) {
        hits = ProcessorPick(pick);
        benchmark::DoNotOptimize(hits);
    }
    pick->Release();
    state.counters["hits"] = double(ours);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kEntities) * (kPoints - 1));
}

void RunPlainPick(benchmark::State& state, int32_t half)
{
    View v;
    const PlainConvert conv(v.Engine());
    const Box box = PickBox(v.Engine(), half);
    size_t hits = 0;
    for (auto _ : state) {
        hits = PlainPick(conv, box);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kEntities) * (kPoints - 1));
}

void BM_PointPick(benchmark::State& state)
{
    RunPick(state, kPickHalf);
}

void BM_PlainPointPick(benchmark::State& state)
{
    RunPlainPick(state, kPickHalf);
}

void BM_WindowPick(benchmark::State& state)
{
    RunPick(state, kWindowHalf);
}

void BM_PlainWindowPick(benchmark::State& state)
{
    RunPlainPick(state, kWindowHalf);
}

// --- extents -------------------------------------------------------------------------

GEXT3REC ProcessorExtents(IGeoProc* ext)
{
    ext->Msg(MSG_GPResetExtents, nullptr);
    for (LineEntity& e : Entities())
        e.Msg(kMsgEntDraw, ext);
    return *static_cast<GEXT3REC*>(ext->Msg(MSG_GPGetExtents, nullptr));
}

GEXT3REC PlainExtents()
{
    const GPOINT2D& first = Entities()[0].pts[0];
    double lx = first.x, ly = first.y, hx = first.x, hy = first.y;
    for (const LineEntity& e : Entities()) {
        for (const GPOINT2D& p : e.pts) {
            lx = std::min(lx, p.x);
            ly = std::min(ly, p.y);
            hx = std::max(hx, p.x);
            hy = std::max(hy, p.y);
        }
    }
    return GEXT3REC{{lx, ly, 0.0}, {hx, hy, 0.0}, 1};
}

void BM_Extents(benchmark::State& state)
{
    BenchCore core;
    IGeoProc* ext = MakeGExtents();
    const GEXT3REC ours = ProcessorExtents(ext), plain = PlainExtents();
    if (ours.lo.x != plain.lo.x || ours.lo.y != plain.lo.y || ours.hi.x != plain.hi.x || ours.hi.y != plain.hi.y)
        state.SkipWithError("the processor and the plain loop disagree");
    GEXT3REC box{};
    for (auto _ : state) {
        box = ProcessorExtents(ext);
        benchmark::DoNotOptimize(box);
    }
    ext->Release();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kEntities) * kPoints);
}

void BM_PlainExtents(benchmark::State& state)
{
    GEXT3REC box{};
    for (auto _ : state) {
        box = PlainExtents();
        benchmark::DoNotOptimize(box);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kEntities) * kPoints);
}

} // namespace

BENCHMARK(BM_PointPick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPointPick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowPick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWindowPick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainExtents)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
