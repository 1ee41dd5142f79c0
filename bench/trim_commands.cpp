// TRIMB's crossings: a path of 10k nodes cut by 1k boundary lines, each
// crossing it once, in the drawing plug-in's real objects. The command's
// road (every boundary's crossing parameters gathered, sorted once) beside
// sorting after every boundary, and beside GEOS intersecting the same
// polylines and measuring each crossing along the path (goal: at most 2
// times GEOS, parameters equal within 1e-9; the largest difference is the
// counter max_t_diff).
#include <basekit.h>
#include <benchmark/benchmark.h>
#include <drawkit.h>
#include <drawkit/entity/EntityIntsUnsorted.h>
#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwDoc.h"
#include "entities/geom/CKvwLine2.h"
#include "entities/polys/CKvwPath2.h"
#include "trim/CCmdTrimBounds.h"

namespace {

constexpr uint32_t kNodes = 10000;
constexpr uint32_t kBounds = 1000;
constexpr double kStep = 0.1;     // between nodes along x
constexpr double kZig = 1.0;      // the path's height either side of y = 0

GPOINT2D Node(uint32_t i)
{
    return {i * kStep, (i % 2 ? kZig : -kZig)};
}
// Boundary k stands across the middle of one segment, spread along the path.
double BoundX(uint32_t k)
{
    return (k * (kNodes / kBounds) + 0.5) * kStep;
}

// The path and its boundaries in a document of their own.
class TrimScene {
public:
    TrimScene()
    {
        DbInitMasterList();
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        doc = new CKvwFile();
        doc->DocSetIBlock(IBLOCK_HEADER, &header);
        IMObject* list = doc->DocGetEntList();
        path = MakeKvwPath2(doc, list);
        // A 2-D path's record is its node list, filled in place.
        auto* nodes = static_cast<IArray*>(path->Msg(MSG_EntGetGeom, MsgParm(EGEOM_NODES)));
        BenchCheck("trim_commands", nodes != nullptr, "a path without its node list");
        for (uint32_t i = 0; i < kNodes; ++i) {
            const GPOINT2D p = Node(i);
            nodes->ArrayAppend(&p, 1);
        }
        path->Msg(MSG_EntDataChanged, nullptr);
        bounds = MakeSelSet(doc);
        for (uint32_t k = 0; k < kBounds; ++k) {
            IMObject* line = MakeKvwLine2(doc, list);
            auto* g = static_cast<GLINE2D*>(line->Msg(MSG_EntGetGeom, MsgParm(EGEOM_LINE)));
            BenchCheck("trim_commands", g != nullptr, "a line without its record");
            *g = {{BoundX(k), -2 * kZig}, {BoundX(k), 2 * kZig}};
            line->Msg(MSG_EntDataChanged, nullptr);
            bounds->SSAdd(line);
        }
    }
    ~TrimScene()
    {
        bounds->Release();
        doc->DocSetIBlock(IBLOCK_HEADER, nullptr);
        doc->Release();
        pgp[hSubscribe]->Release();
        pgp[hSubscribe] = nullptr;
    }

    BenchHeader header;
    CKvwFile* doc = nullptr;
    IMObject* path = nullptr;
    ISelSet* bounds = nullptr;
};

std::vector<double> Doubles(IArray* a)
{
    const auto* t = static_cast<const double*>(a->ArrayData());
    return std::vector<double>(t, t + a->ArrayCount());
}

// The same polylines in GEOS: the path and every boundary.
class GeosScene {
public:
    GeosScene()
    {
        ctx = GEOS_init_r();
        path = Line(kNodes, [](uint32_t i) { return Node(i); });
        for (uint32_t k = 0; k < kBounds; ++k)
            bounds.push_back(Line(2, [k](uint32_t i) {
                return GPOINT2D{BoundX(k), i ? 2 * kZig : -2 * kZig};
            }));
    }
    ~GeosScene()
    {
        for (GEOSGeometry* b : bounds)
            GEOSGeom_destroy_r(ctx, b);
        GEOSGeom_destroy_r(ctx, path);
        GEOS_finish_r(ctx);
    }
    // Every crossing's fraction of the path's length, sorted.
    std::vector<double> Crossings() const
    {
        std::vector<double> t;
        t.reserve(kBounds);
        for (GEOSGeometry* b : bounds) {
            GEOSGeometry* x = GEOSIntersection_r(ctx, path, b);
            if (!x)
                continue;
            const int n = GEOSGetNumGeometries_r(ctx, x);
            for (int i = 0; i < n; ++i)
                t.push_back(GEOSProjectNormalized_r(ctx, path, GEOSGetGeometryN_r(ctx, x, i)));
            GEOSGeom_destroy_r(ctx, x);
        }
        std::sort(t.begin(), t.end());
        return t;
    }

    GEOSContextHandle_t ctx = nullptr;
    GEOSGeometry* path = nullptr;
    std::vector<GEOSGeometry*> bounds;

private:
    template <class F>
    GEOSGeometry* Line(uint32_t n, F at)
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, n, 2);
        for (uint32_t i = 0; i < n; ++i) {
            const GPOINT2D p = at(i);
            GEOSCoordSeq_setXY_r(ctx, seq, i, p.x, p.y);
        }
        return GEOSGeom_createLineString_r(ctx, seq);
    }
};

void BM_TrimbCrossings(benchmark::State& state)
{
    BenchCore core;
    TrimScene scene;
    GeosScene geos;
    std::vector<double> ours;
    for (auto _ : state) {
        IArray* t = TrimBoundsCrossings(scene.path, scene.bounds);
        state.PauseTiming();
        ours = Doubles(t);
        t->Release();
        state.ResumeTiming();
    }
    const std::vector<double> theirs = geos.Crossings();
    if (ours.size() != kBounds || theirs.size() != kBounds)
        std::fprintf(stderr, "ours %zu, GEOS %zu\n", ours.size(), theirs.size());
    BenchCheck("BM_TrimbCrossings", ours.size() == kBounds && theirs.size() == kBounds, "a crossing is missing");
    double worst = 0.0;
    for (size_t i = 0; i < ours.size(); ++i)
        worst = std::max(worst, std::fabs(ours[i] - theirs[i]));
    state.counters["crossings"] = double(ours.size());
    state.counters["max_t_diff"] = worst;
}
BENCHMARK(BM_TrimbCrossings)->Unit(benchmark::kMillisecond);

// The parameters sorted again after every boundary, as one sorting call
// per boundary leaves them.
void BM_TrimbCrossingsSortEach(benchmark::State& state)
{
    BenchCore core;
    TrimScene scene;
    for (auto _ : state) {
        IArray* t = MakeArray(sizeof(double), 64, 8);
        scene.bounds->SSFirst();
        while (IMObject* b = scene.bounds->SSNext())
            CalcAllIntsT(EntityOf(scene.path), EntityOf(b), t);
        benchmark::DoNotOptimize(t->ArrayData());
        t->Release();
    }
}
BENCHMARK(BM_TrimbCrossingsSortEach)->Unit(benchmark::kMillisecond);

void BM_TrimbCrossingsGeos(benchmark::State& state)
{
    GeosScene geos;
    for (auto _ : state) {
        std::vector<double> t = geos.Crossings();
        benchmark::DoNotOptimize(t.data());
    }
}
BENCHMARK(BM_TrimbCrossingsGeos)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
