// Geometry throughput against a straightforward double reference written
// here: segment and circle intersections and nearest-point queries over 10^6
// random pairs, and flattening of splines and ellipses to point lists.
// Compare each BM_Lib… with its BM_Ref… (items per second).
#include <basekit.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Each timed iteration sweeps all 10^6 entries, so items processed is iterations times this count.
constexpr size_t kPairs = 1000000;

// Parallel arrays, all kPairs long: index i picks a segment pair a[i], b[i], a circle pair c1[i],
// c2[i], a point p[i] for segment a[i], and a 3D line and point l3[i], p3[i].
struct Data {
    std::vector<GLINE2D> a, b;
    std::vector<GCIR2D> c1, c2;
    std::vector<GPOINT2D> p;
    std::vector<GLINE3D> l3;
    std::vector<GPOINT3D> p3;

    Data()
    {
        // A fixed seed gives every run, and the Lib and Ref sides, the same inputs, so their times
        // compare.
        std::mt19937_64 rng(12345);
        std::uniform_real_distribution<double> u(-100.0, 100.0);
        // Radii fall in [1, 60), so no circle has zero radius.
        std::uniform_real_distribution<double> r(1.0, 60.0);
        a.resize(kPairs);
        b.resize(kPairs);
        c1.resize(kPairs);
        c2.resize(kPairs);
        p.resize(kPairs);
        l3.resize(kPairs);
        p3.resize(kPairs);
        // Each element draws its numbers in a fixed order; reordering these lines changes every
        // input after them.
        for (size_t i = 0; i < kPairs; ++i) {
            a[i] = {{u(rng), u(rng)}, {u(rng), u(rng)}};
            b[i] = {{u(rng), u(rng)}, {u(rng), u(rng)}};
            c1[i] = {{u(rng), u(rng)}, r(rng)};
            c2[i] = {{u(rng), u(rng)}, r(rng)};
            p[i] = {u(rng), u(rng)};
            l3[i] = {{u(rng), u(rng), u(rng)}, {u(rng), u(rng), u(rng)}};
            p3[i] = {u(rng), u(rng), u(rng)};
        }
    }
};

// Built once on first use; RunPairs fetches it before its timing loop, so the construction is
// never timed.
const Data& Pairs()
{
    static const Data data;
    return data;
}

// ---- The reference: the textbook formulas, nothing else. -----------------

int RefSegSeg(const GLINE2D& a, const GLINE2D& b, GPOINT2D* out)
{
    // Segment a is p1 + t*r and b is p1 + s*(sx, sy); den is their cross product, and near zero
    // (parallel or collinear) counts as no hit.
    double rx = a.p2.x - a.p1.x, ry = a.p2.y - a.p1.y;
    double sx = b.p2.x - b.p1.x, sy = b.p2.y - b.p1.y;
    double den = rx * sy - ry * sx;
    if (std::fabs(den) < 1e-9)
        return 0;
    double qx = b.p1.x - a.p1.x, qy = b.p1.y - a.p1.y;
    // Example: a from (0,0) to (2,0), b from (1,-1) to (1,1): den = 4, q = (1,-1), t = 0.5, s =
    // 0.5, hit at (1,0).
    double t = (qx * sy - qy * sx) / den;
    double s = (qx * ry - qy * rx) / den;
    // Endpoints count: t or s of exactly 0 or 1 is a hit.
    if (t < 0 || t > 1 || s < 0 || s > 1)
        return 0;
    *out = {a.p1.x + t * rx, a.p1.y + t * ry};
    return 1;
}

// Solves |p1 + t*d - center|^2 = r^2 as A t^2 + B t + C = 0 and keeps roots in [0, 1], so out
// needs room for two points; a tangent writes the same point twice.
int RefCirLine(const GCIR2D& c, const GLINE2D& l, GPOINT2D* out)
{
    double dx = l.p2.x - l.p1.x, dy = l.p2.y - l.p1.y;
    double fx = l.p1.x - c.center.x, fy = l.p1.y - c.center.y;
    double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - c.radius * c.radius;
    double disc = B * B - 4 * A * C;
    if (disc < 0 || A == 0)
        return 0;
    // Example: unit circle at the origin, line (-2,0) to (2,0): A = 16, B = -16, C = 3, disc = 64,
    // t = 0.25 and 0.75, points (-1,0) and (1,0).
    double sq = std::sqrt(disc);
    int n = 0;
    for (double t : {(-B - sq) / (2 * A), (-B + sq) / (2 * A)})
        if (t >= 0 && t <= 1)
            out[n++] = {l.p1.x + t * dx, l.p1.y + t * dy};
    return n;
}

// Zero for concentric, separate or nested circles; otherwise two points, equal when tangent, since
// fmax keeps h from a negative root after rounding.
int RefCirCir(const GCIR2D& a, const GCIR2D& b, GPOINT2D* out)
{
    double dx = b.center.x - a.center.x, dy = b.center.y - a.center.y;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0 || d > a.radius + b.radius || d < std::fabs(a.radius - b.radius))
        return 0;
    // l is the distance from a's centre along the centre line to the chord; example: radii 5 and
    // 5, centres (0,0) and (8,0): l = 4, h = 3, points (4,-3) and (4,3).
    double l = (a.radius * a.radius - b.radius * b.radius + d * d) / (2 * d);
    double h = std::sqrt(std::fmax(a.radius * a.radius - l * l, 0.0));
    double mx = a.center.x + l * dx / d, my = a.center.y + l * dy / d;
    out[0] = {mx + dy * h / d, my - dx * h / d};
    out[1] = {mx - dy * h / d, my + dx * h / d};
    return 2;
}

// Projects p onto the whole line, t unclamped: line (0,0) to (2,0), p = (5,3) gives t = 2.5 and
// foot (5,0).
GPOINT2D RefFoot2(const GLINE2D& l, const GPOINT2D& p)
{
    double dx = l.p2.x - l.p1.x, dy = l.p2.y - l.p1.y;
    double t = ((p.x - l.p1.x) * dx + (p.y - l.p1.y) * dy) / (dx * dx + dy * dy);
    return {l.p1.x + t * dx, l.p1.y + t * dy};
}

// The same projection with z added.
GPOINT3D RefFoot3(const GLINE3D& l, const GPOINT3D& p)
{
    double dx = l.p2.x - l.p1.x, dy = l.p2.y - l.p1.y, dz = l.p2.z - l.p1.z;
    double t = ((p.x - l.p1.x) * dx + (p.y - l.p1.y) * dy + (p.z - l.p1.z) * dz) / (dx * dx + dy * dy + dz * dz);
    return {l.p1.x + t * dx, l.p1.y + t * dy, l.p1.z + t * dz};
}

// ---- Pairwise benchmarks. ------------------------------------------------

template <class Fn>
void RunPairs(benchmark::State& state, Fn fn)
{
    const Data& d = Pairs();
    for (auto _ : state) {
        // Summing each call's result and passing it to DoNotOptimize keeps the compiler from
        // dropping calls whose outputs go unused.
        size_t hits = 0;
        for (size_t i = 0; i < kPairs; ++i)
            hits += fn(d, i);
        benchmark::DoNotOptimize(hits);
    }
    // Items per second then reads as pairs per second on both sides.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPairs));
}

void BM_LibSegSeg(benchmark::State& s)
{
    // o is discarded; only the returned count feeds hits.
    RunPairs(s, [](const Data& d, size_t i) { GPOINT2D o; return IntL2OnBoth(&d.a[i], &d.b[i], &o); });
}
void BM_RefSegSeg(benchmark::State& s)
{
    RunPairs(s, [](const Data& d, size_t i) { GPOINT2D o; return RefSegSeg(d.a[i], d.b[i], &o); });
}
void BM_LibCirLine(benchmark::State& s)
{
    RunPairs(s, [](const Data& d, size_t i) { GPOINT2D o[2]; return IntCir2Line(&d.c1[i], &d.a[i], o, true); });
}
void BM_RefCirLine(benchmark::State& s)
{
    RunPairs(s, [](const Data& d, size_t i) { GPOINT2D o[2]; return RefCirLine(d.c1[i], d.a[i], o); });
}
void BM_LibCirCir(benchmark::State& s)
{
    RunPairs(s, [](const Data& d, size_t i) { GPOINT2D o[2]; return IntCir2Cir(&d.c1[i], &d.c2[i], o); });
}
void BM_RefCirCir(benchmark::State& s)
{
    RunPairs(s, [](const Data& d, size_t i) { GPOINT2D o[2]; return RefCirCir(d.c1[i], d.c2[i], o); });
}
// Counts the feet on the positive x side, so that none is optimised away.
template <class Line, class Pt>
int FootSide(void (*foot)(const Line*, const Pt*, Pt*), const Line& l, const Pt& p)
{
    Pt f;
    foot(&l, &p, &f);
    // Turning the foot's x sign into 0 or 1 makes the sum depend on every computed foot.
    return f.x > 0 ? 1 : 0;
}

void BM_LibNearest2(benchmark::State& s)
{
    RunPairs(s, [](const Data& d, size_t i) { return FootSide(NPOnL2, d.a[i], d.p[i]); });
}
void BM_RefNearest2(benchmark::State& s)
{
    // The reference applies the same side test inline, so both sides feed hits alike.
    RunPairs(s, [](const Data& d, size_t i) { return RefFoot2(d.a[i], d.p[i]).x > 0 ? 1 : 0; });
}
void BM_LibNearest3(benchmark::State& s)
{
    RunPairs(s, [](const Data& d, size_t i) { return FootSide(NPOnL3, d.l3[i], d.p3[i]); });
}
void BM_RefNearest3(benchmark::State& s)
{
    RunPairs(s, [](const Data& d, size_t i) { return RefFoot3(d.l3[i], d.p3[i]).x > 0 ? 1 : 0; });
}

// Registered in Lib/Ref pairs, timed in milliseconds per sweep.
BENCHMARK(BM_LibSegSeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefSegSeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibCirLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefCirLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibCirCir)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefCirCir)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibNearest2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefNearest2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibNearest3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefNearest3)->Unit(benchmark::kMillisecond);

// ---- Flattening. ---------------------------------------------------------

constexpr uint32_t kSplinePts = 64;
// 64 control points give 63 intervals of 16 steps: 1008 items per pass.
constexpr int kSplineSteps = 16;
// 256 segments; the reference fills 257 points, the last repeating the first at 2π.
constexpr uint32_t kEllipseSegs = 256;

std::vector<GPOINT2D> SplineCtrl()
{
    // A seed of its own, so both spline benchmarks get identical control points.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-100.0, 100.0);
    std::vector<GPOINT2D> pts(kSplinePts);
    for (GPOINT2D& p : pts)
        p = {u(rng), u(rng)};
    return pts;
}

// The reference flattens into a std::vector with a fresh evaluation per point.
void RefSpline(const std::vector<GPOINT2D>& ctrl, std::vector<GPOINT2D>* out)
{
    // n = 63 * 16 = 1008 steps, so out holds 1009 points, the last at the final control point's
    // interval start.
    size_t n = (ctrl.size() - 1) * kSplineSteps;
    out->assign(n + 1, GPOINT2D{});
    // Indices past either end are mirrored, ctrl[-1] = 2*ctrl[0] - ctrl[1] and likewise past the
    // last, so the curve runs out to the end points; it needs at least two control points.
    auto at = [&](long i) {
        if (i < 0)
            return GPOINT2D{2 * ctrl[0].x - ctrl[1].x, 2 * ctrl[0].y - ctrl[1].y};
        if (i >= static_cast<long>(ctrl.size())) {
            const GPOINT2D& e = ctrl.back();
            const GPOINT2D& f = ctrl[ctrl.size() - 2];
            return GPOINT2D{2 * e.x - f.x, 2 * e.y - f.y};
        }
        return ctrl[i];
    };
    for (size_t k = 0; k <= n; ++k) {
        double t = static_cast<double>(k) / kSplineSteps;
        // i = floor(k / 16) picks the interval and u its fraction; at k = n, i = 63 and u = 0,
        // reading at(62) to at(65), the last two mirrored.
        long i = static_cast<long>(std::floor(t));
        double u = t - i, c = 1 - u;
        // Uniform cubic B-spline weights summing to 1; at u = 0 they are 1/6, 4/6, 1/6, 0, so the
        // point is (P[i-1] + 4 P[i] + P[i+1]) / 6.
        double w[4] = {c * c * c / 6, (3 * u * u * u - 6 * u * u + 4) / 6, (3 * c * c * c - 6 * c * c + 4) / 6,
                       u * u * u / 6};
        GPOINT2D r{0, 0};
        for (int j = 0; j < 4; ++j) {
            GPOINT2D p = at(i - 1 + j);
            r.x += w[j] * p.x;
            r.y += w[j] * p.y;
        }
        (*out)[k] = r;
    }
}

void RefEllipse(const GELIP2D& e, std::vector<GPOINT2D>* out)
{
    out->assign(kEllipseSegs + 1, GPOINT2D{});
    // Computed once, outside the per-point loop.
    double cr = std::cos(e.rotation), sr = std::sin(e.rotation);
    for (uint32_t k = 0; k <= kEllipseSegs; ++k) {
        double a = 2 * M_PI * k / kEllipseSegs;
        // radius spans the first axis and radius*ratio the second; the point is then rotated about
        // the centre.
        double x = e.radius * std::cos(a), y = e.radius * e.ratio * std::sin(a);
        (*out)[k] = {e.center.x + x * cr - y * sr, e.center.y + x * sr + y * cr};
    }
}

void BM_LibSplineFlatten(benchmark::State& state)
{
    std::vector<GPOINT2D> ctrl = SplineCtrl();
    IMObject* curve = pgp[hGCurve];
    MSGS_GCurveSpline2 rec{0, 0, kSplineSteps, kSplinePts, ctrl.data(), 0, 0};
    for (auto _ : state) {
        // Each pass gets a fresh array and releases it, so allocation is timed just as the
        // reference builds a new vector.
        auto* arr = static_cast<IArray*>(curve->Msg(MSG_GCurveSpline2, &rec));
        benchmark::DoNotOptimize(arr->ArrayData());
        arr->Release();
    }
    // Counted as 1008 items on both sides, whatever either returns.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (kSplinePts - 1) * kSplineSteps));
}
void BM_RefSplineFlatten(benchmark::State& state)
{
    std::vector<GPOINT2D> ctrl = SplineCtrl();
    for (auto _ : state) {
        std::vector<GPOINT2D> out;
        RefSpline(ctrl, &out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (kSplinePts - 1) * kSplineSteps));
}
void BM_LibEllipseFlatten(benchmark::State& state)
{
    GELIP2D e{{3, 4}, 50, 0.4, 0.7};
    IMObject* curve = pgp[hGCurve];
    MSGS_GCurveCircle2 rec{&e, kEllipseSegs};
    for (auto _ : state) {
        auto* arr = static_cast<IArray*>(curve->Msg(MSG_GCurveEllipse2, &rec));
        benchmark::DoNotOptimize(arr->ArrayData());
        arr->Release();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kEllipseSegs));
}
void BM_RefEllipseFlatten(benchmark::State& state)
{
    // The same ellipse as the library side.
    GELIP2D e{{3, 4}, 50, 0.4, 0.7};
    for (auto _ : state) {
        std::vector<GPOINT2D> out;
        RefEllipse(e, &out);
        benchmark::DoNotOptimize(out.data());
    }
    // 256 items per pass, matching the library side.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kEllipseSegs));
}

BENCHMARK(BM_LibSplineFlatten);
BENCHMARK(BM_RefSplineFlatten);
BENCHMARK(BM_LibEllipseFlatten);
BENCHMARK(BM_RefEllipseFlatten);

} // namespace

// Library setup runs before benchmark::Initialize parses the arguments, and the curve and system
// objects are released only after every benchmark has finished, in the reverse order of their
// creation.
int main(int argc, char** argv)
{
    // The curve object's arrays take their memory from the system object.
    GetGPAdr();
    InitGPPtrs();
    ISystem* system = MakeSystemObject(0);
    IGCurve* curve = MakeGCurve();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    curve->Release();
    system->Release();
    return 0;
}
