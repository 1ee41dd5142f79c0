// The pick and extents processors' direct roads against the roads they stand
// in for, on random input: a pick through the drawing engine itself against
// the same pick through a view that only passes messages on (every point
// converted by message) and against a plain pixel test written here; an
// extents box grown from whole lists against the same points sent one at a
// time. Views turn and zoom at random, points fall on and beside the pick
// box's edges, far outside the 32-bit pixel range, and take the values that
// compare oddly (+0 and -0, NaN, infinities).
#include <gtest/gtest.h>

#include <basekit/geometry/ITMStack.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "GeoFixture.h"

namespace {

// A view that is not the drawing engine: the pick processor then converts
// every point by message, the road the direct one must agree with.
class PassOnView : public IGeoProc {
public:
    explicit PassOnView(IGeoProc* to) : m_to(to) {}
    void* Msg(uint32_t id, void* parm) override { return m_to->Msg(id, parm); }

private:
    IGeoProc* m_to;
};

struct FastPickBox {
    int32_t l, t, r, b;
};

uint32_t FastRoadOutCode(const FastPickBox& box, int64_t x, int64_t y)
{
    uint32_t c = 0;
    if (y < box.t)
        c |= 1;
    else if (y > box.b)
        c |= 2;
    if (x < box.l)
        c |= 4;
    else if (x > box.r)
        c |= 8;
    return c;
}

// The segment test on whole pixels with products of 128 bits throughout.
bool FastRoadSegmentHits(const FastPickBox& box, int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    uint32_t ca = FastRoadOutCode(box, ax, ay), cb = FastRoadOutCode(box, bx, by);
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
            const int32_t edge = (ca & 8) ? box.r : box.l;
            ay = int32_t(ay + __int128(edge - int64_t(ax)) * (int64_t(by) - ay) / (int64_t(bx) - ax));
            ax = edge;
        } else {
            const int32_t edge = (ca & 2) ? box.b : box.t;
            ax = int32_t(ax + __int128(edge - int64_t(ay)) * (int64_t(bx) - ax) / (int64_t(by) - ay));
            ay = edge;
        }
        ca = FastRoadOutCode(box, ax, ay);
    }
    return false;
}

class TwoRoadsTest : public GeoFixture {
protected:
    void SetUp() override
    {
        GeoFixture::SetUp();
        rng.seed(5551);
    }

    // A random device and a random view: any size, and a third of the time
    // seen from a random direction.
    void RandomView()
    {
        std::uniform_int_distribution<int32_t> side(16, 2400);
        Bind(side(rng), side(rng));
        std::uniform_real_distribution<double> u(-1.0, 1.0), logSize(-3.0, 5.0);
        view = GVIEW{};
        view.center[0] = u(rng) * 1000.0;
        view.center[1] = u(rng) * 1000.0;
        view.center[2] = u(rng) * 10.0;
        view.width = std::pow(10.0, logSize(rng));
        view.height = view.width * (0.25 + std::abs(u(rng)));
        view.fwdVector[2] = -1;
        view.upVector[1] = 1;
        if (rng() % 3 == 0) {
            view.fwdVector[0] = u(rng);
            view.fwdVector[1] = u(rng);
            view.fwdVector[2] = -0.2 - std::abs(u(rng));
            view.upVector[0] = u(rng);
            view.upVector[1] = 1.0;
            view.upVector[2] = u(rng);
        }
        engine->GPSetView(&view);
    }

    // A world point whose pixel lies on or beside the pixel (px, py): a
    // device point taken back to the world and nudged by a few steps of its
    // last bit, so that it falls on either side of where the pixel changes.
    GPOINT3D NearPixel(int32_t px, int32_t py)
    {
        const int32_t in[2] = {px, py};
        GPOINT3D w{};
        engine->GPDevToWorld3(in, &w);
        std::uniform_int_distribution<int> steps(-3, 3);
        for (double* c : {&w.x, &w.y}) {
            const int n = steps(rng);
            for (int k = 0; k < std::abs(n); ++k)
                *c = std::nextafter(*c, n > 0 ? INFINITY : -INFINITY);
        }
        std::uniform_real_distribution<double> half(-0.5, 0.5);
        if (rng() % 4 == 0) {
            const int32_t in2[2] = {px + (rng() % 2 ? 1 : -1), py};
            GPOINT3D w2{};
            engine->GPDevToWorld3(in2, &w2);
            const double t = half(rng);
            w.x += (w2.x - w.x) * t;
            w.y += (w2.y - w.y) * t;
        }
        return w;
    }

    // Points of every kind about the box: near its edges and corners,
    // anywhere in the device, far away, and now and then an odd value.
    GPOINT3D RandomPoint(const FastPickBox& box)
    {
        std::uniform_int_distribution<int32_t> margin(-12, 12);
        std::uniform_int_distribution<int32_t> kind(0, 9);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        const int32_t xs[] = {box.l, box.r, (box.l + box.r) / 2};
        const int32_t ys[] = {box.t, box.b, (box.t + box.b) / 2};
        switch (kind(rng)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return NearPixel(xs[rng() % 3] + margin(rng), ys[rng() % 3] + margin(rng));
        case 4:
        case 5:
            return NearPixel(int32_t(rng() % uint32_t(rect[2] + 1)), int32_t(rng() % uint32_t(rect[3] + 1)));
        case 6:
            return GPOINT3D{u(rng) * 1e12, u(rng) * 1e12, u(rng)};
        case 7: {
            const double odd[] = {0.0, -0.0, INFINITY, -INFINITY, std::numeric_limits<double>::quiet_NaN(), 1e300};
            GPOINT3D p = NearPixel(xs[rng() % 3], ys[rng() % 3]);
            (rng() % 2 ? p.x : p.y) = odd[rng() % 6];
            return p;
        }
        default:
            return GPOINT3D{view.center[0] + u(rng) * view.width * 3, view.center[1] + u(rng) * view.height * 3,
                            u(rng) * 5};
        }
    }

    FastPickBox BoxOf(IGeoProc* pick, bool point, const GPOINT3D& a, const GPOINT3D& b)
    {
        (void)pick;
        int32_t pa[2], pb[2];
        engine->GPWorldToDev3(a, pa);
        if (point)
            return FastPickBox{pa[0] - 4, pa[1] - 4, pa[0] + 4, pa[1] + 4};
        engine->GPWorldToDev3(b, pb);
        return FastPickBox{std::min(pa[0], pb[0]), std::min(pa[1], pb[1]), std::max(pa[0], pb[0]),
                           std::max(pa[1], pb[1])};
    }

    // The plain test of a point list: its pixels by message, then the
    // segments between consecutive points until one hits.
    bool PlainListHits(const FastPickBox& box, const std::vector<GPOINT3D>& pts, bool flat)
    {
        std::vector<std::pair<int32_t, int32_t>> px;
        for (const GPOINT3D& p : pts) {
            int32_t out[2];
            if (flat)
                engine->GPWorldToDev2(GPOINT2D{p.x, p.y}, out);
            else
                engine->GPWorldToDev3(p, out);
            px.emplace_back(out[0], out[1]);
        }
        if (px.size() == 1)
            return FastRoadOutCode(box, px[0].first, px[0].second) == 0;
        for (size_t k = 1; k < px.size(); ++k) {
            if (FastRoadSegmentHits(box, px[k - 1].first, px[k - 1].second, px[k].first, px[k].second))
                return true;
        }
        return false;
    }

    static bool Hit(IGeoProc* pick, const std::vector<GPOINT3D>& pts, bool flat)
    {
        pick->Msg(MSG_GPResetPick, nullptr);
        if (flat) {
            std::vector<GPOINT2D> p2;
            for (const GPOINT3D& p : pts)
                p2.push_back(GPOINT2D{p.x, p.y});
            MSGS_GPPointList2 m{uint32_t(p2.size()), p2.data()};
            pick->Msg(MSG_GPPolyline2, &m);
        } else {
            std::vector<GPOINT3D> p3 = pts;
            MSGS_GPPointList3 m{uint32_t(p3.size()), p3.data()};
            pick->Msg(MSG_GPPolyline3, &m);
        }
        return pick->Msg(MSG_GPGetPickHit, nullptr) != nullptr;
    }

    // Many random views, boxes and point lists; every list judged by the
    // three roads. Returns how many lists hit, so a run that never hits
    // cannot pass for agreement.
    int RunPicks(bool withTransform)
    {
        int hits = 0;
        PassOnView byMessage(engine);
        ITMStack* stack = engine->GPGetTMStack();
        for (int round = 0; round < 60; ++round) {
            RandomView();
            if (withTransform) {
                stack->Msg(MSG_TMPush, nullptr);
                double shift[3] = {view.width * 0.01, -view.height * 0.02, 0.0};
                stack->Msg(MSG_TMTranslate, shift);
            }
            const bool point = rng() % 2 == 0;
            const GPOINT3D a = NearPixel(int32_t(rng() % uint32_t(rect[2] + 1)), int32_t(rng() % uint32_t(rect[3] + 1)));
            const GPOINT3D b = NearPixel(int32_t(rng() % uint32_t(rect[2] + 1)), int32_t(rng() % uint32_t(rect[3] + 1)));
            IGeoProc* direct = point ? MakeGPick(engine, &a) : MakeGPick(engine, &a, &b);
            IGeoProc* general = point ? MakeGPick(&byMessage, &a) : MakeGPick(&byMessage, &a, &b);
            EXPECT_TRUE(direct && general);
            if (!direct || !general)
                return hits;
            const FastPickBox box = BoxOf(direct, point, a, b);
            for (int list = 0; list < 150; ++list) {
                std::vector<GPOINT3D> pts(1 + rng() % 12);
                for (GPOINT3D& p : pts)
                    p = RandomPoint(box);
                const bool flat = rng() % 2 == 0;
                if (flat) {
                    for (GPOINT3D& p : pts)
                        p.z = 0.0;
                }
                const bool d = Hit(direct, pts, flat), g = Hit(general, pts, flat);
                EXPECT_EQ(d, g) << "round " << round << " list " << list;
                if (!withTransform) {
                    EXPECT_EQ(d, PlainListHits(box, pts, flat)) << "round " << round << " list " << list;
                }
                hits += d ? 1 : 0;
            }
            direct->Release();
            general->Release();
            if (withTransform)
                stack->Msg(MSG_TMPop, nullptr);
        }
        return hits;
    }

    std::mt19937 rng;
};

TEST_F(TwoRoadsTest, APickThroughTheEngineAnswersAsOneThroughMessages)
{
    EXPECT_GT(RunPicks(false), 500);
}

TEST_F(TwoRoadsTest, APickUnderAModelTransformAnswersAsOneThroughMessages)
{
    EXPECT_GT(RunPicks(true), 500);
}

// One processor kept while the view turns and zooms under it: its pixel box
// stays, and the direct road must find the box's edges again for each new
// fit instead of judging by the edges of the last one.
TEST_F(TwoRoadsTest, APickKeptAcrossViewChangesAnswersAsOneThroughMessages)
{
    PassOnView byMessage(engine);
    RandomView();
    const GPOINT3D a = NearPixel(int32_t(rng() % uint32_t(rect[2] + 1)), int32_t(rng() % uint32_t(rect[3] + 1)));
    const GPOINT3D b = NearPixel(int32_t(rng() % uint32_t(rect[2] + 1)), int32_t(rng() % uint32_t(rect[3] + 1)));
    for (const bool point : {true, false}) {
        IGeoProc* direct = point ? MakeGPick(engine, &a) : MakeGPick(engine, &a, &b);
        IGeoProc* general = point ? MakeGPick(&byMessage, &a) : MakeGPick(&byMessage, &a, &b);
        ASSERT_TRUE(direct && general);
        const FastPickBox box = BoxOf(direct, point, a, b);
        int hits = 0, misses = 0;
        for (int round = 0; round < 40; ++round) {
            RandomView();
            for (int list = 0; list < 60; ++list) {
                std::vector<GPOINT3D> pts(2 + rng() % 6);
                for (GPOINT3D& p : pts)
                    p = RandomPoint(box);
                const bool d = Hit(direct, pts, true);
                EXPECT_EQ(d, Hit(general, pts, true)) << (point ? "point" : "window") << " round " << round;
                (d ? hits : misses) += 1;
            }
        }
        EXPECT_GT(hits, 100) << (point ? "point" : "window");
        EXPECT_GT(misses, 100) << (point ? "point" : "window");
        direct->Release();
        general->Release();
    }
}

// Doubles in their order as unsigned keys, for a bisection over them.
uint64_t TwoRoadsKey(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return (u >> 63) ? ~u : (u | (uint64_t(1) << 63));
}

double TwoRoadsFromKey(uint64_t k)
{
    const uint64_t u = (k >> 63) ? (k & ~(uint64_t(1) << 63)) : ~k;
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// The least finite double at which pred turns true (pred false at -1e30 and
// true at 1e30).
template <class Pred>
double TwoRoadsFirstTrue(Pred pred)
{
    uint64_t lo = TwoRoadsKey(-1e30), hi = TwoRoadsKey(1e30);
    while (hi - lo > 1) {
        const uint64_t mid = lo + (hi - lo) / 2;
        (pred(TwoRoadsFromKey(mid)) ? hi : lo) = mid;
    }
    return TwoRoadsFromKey(hi);
}

// In a top view centred on the origin a point's view coordinates are its
// world coordinates, so the world values where a pixel crosses a bound of
// the box are the very values the direct road compares against. Segments
// with ends exactly there and one step either side are judged by all roads.
TEST_F(TwoRoadsTest, PointsExactlyWherePixelsCrossTheBoxAnswerAsThroughMessages)
{
    PassOnView byMessage(engine);
    int hits = 0;
    for (int round = 0; round < 40; ++round) {
        std::uniform_int_distribution<int32_t> side(16, 2400);
        Bind(side(rng), side(rng));
        std::uniform_real_distribution<double> logSize(-3.0, 5.0);
        view = GVIEW{};
        view.width = std::pow(10.0, logSize(rng));
        view.height = view.width * 0.75;
        view.fwdVector[2] = -1;
        view.upVector[1] = 1;
        engine->GPSetView(&view);
        const bool point = round % 2 == 0;
        const GPOINT3D a = NearPixel(int32_t(rng() % uint32_t(rect[2] + 1)), int32_t(rng() % uint32_t(rect[3] + 1)));
        const GPOINT3D b = NearPixel(int32_t(rng() % uint32_t(rect[2] + 1)), int32_t(rng() % uint32_t(rect[3] + 1)));
        IGeoProc* direct = point ? MakeGPick(engine, &a) : MakeGPick(engine, &a, &b);
        IGeoProc* general = point ? MakeGPick(&byMessage, &a) : MakeGPick(&byMessage, &a, &b);
        ASSERT_TRUE(direct && general);
        const FastPickBox box = BoxOf(direct, point, a, b);
        auto px = [&](double x) { return Dev(x, 0.0).first; };
        auto py = [&](double y) { return Dev(0.0, y).second; };
        const double xs[] = {TwoRoadsFirstTrue([&](double x) { return px(x) >= box.l; }),
                             TwoRoadsFirstTrue([&](double x) { return px(x) > box.r; })};
        const double ys[] = {TwoRoadsFirstTrue([&](double y) { return py(y) < box.t; }),
                             TwoRoadsFirstTrue([&](double y) { return py(y) <= box.b; })};
        std::vector<double> xv, yv;
        for (double x : xs)
            xv.insert(xv.end(), {std::nextafter(x, -INFINITY), x, std::nextafter(x, INFINITY)});
        for (double y : ys)
            yv.insert(yv.end(), {std::nextafter(y, -INFINITY), y, std::nextafter(y, INFINITY)});
        for (double x1 : xv) {
            for (double y1 : yv) {
                for (double x2 : xv) {
                    for (double y2 : yv) {
                        const std::vector<GPOINT3D> pts{{x1, y1, 0.0}, {x2, y2, 0.0}};
                        const bool d = Hit(direct, pts, true);
                        EXPECT_EQ(d, Hit(general, pts, true)) << "round " << round;
                        EXPECT_EQ(d, PlainListHits(box, pts, true)) << "round " << round;
                        hits += d ? 1 : 0;
                    }
                }
            }
        }
        direct->Release();
        general->Release();
    }
    EXPECT_GT(hits, 1000);
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Boxes grown from whole lists equal, to the bit, boxes grown from the same
// points one message each: zeros of either sign in every order, NaN and
// infinities in the middle of lists, lists of none, one and up to thirteen
// (past every remainder of the quick pass's groups).
TEST_F(TwoRoadsTest, AnExtentsBoxFromListsIsTheBoxFromItsPointsOneByOne)
{
    std::mt19937 gen(8080);
    const double odd[] = {0.0, -0.0, INFINITY, -INFINITY, std::numeric_limits<double>::quiet_NaN(), 1e-310, -1e-310};
    std::uniform_real_distribution<double> u(-100.0, 100.0);
    int zeroBounds = 0;
    for (int round = 0; round < 400; ++round) {
        IGeoProc* lists = MakeGExtents();
        IGeoProc* single = MakeGExtents();
        ASSERT_TRUE(lists && single);
        const bool threeD = round % 4 == 0;
        const bool shifted = round % 5 == 0;
        if (shifted) {
            for (IGeoProc* p : {lists, single}) {
                ITMStack* s = p->GPGetTMStack();
                s->Msg(MSG_TMPush, nullptr);
                double by[3] = {0.5, -0.25, 2.0};
                s->Msg(MSG_TMTranslate, by);
            }
        }
        for (int list = 0; list < 8; ++list) {
            std::vector<GPOINT3D> pts(gen() % 14);
            for (GPOINT3D& p : pts) {
                // Mostly small integers and zeros, so that bounds tie and
                // land on zero often; in two rounds of three every value has
                // one sign, so that the lower (or upper) bound is a zero of
                // the sign that came first.
                auto value = [&]() {
                    const double zero = gen() % 2 ? 0.0 : -0.0;
                    switch (round % 3) {
                    case 1: return gen() % 2 ? zero : double(gen() % 3);
                    case 2: return gen() % 2 ? zero : -double(gen() % 3);
                    default: break;
                    }
                    switch (gen() % 6) {
                    case 0: return odd[gen() % 7];
                    case 1: return double(int(gen() % 5) - 2);
                    case 2: return zero;
                    default: return u(gen);
                    }
                };
                p = GPOINT3D{value(), value(), value()};
            }
            if (threeD) {
                MSGS_GPPointList3 m{uint32_t(pts.size()), pts.data()};
                lists->Msg(MSG_GPPolyline3, &m);
                for (GPOINT3D& p : pts)
                    single->Msg(MSG_GPPoint3, &p);
            } else {
                std::vector<GPOINT2D> p2;
                for (const GPOINT3D& p : pts)
                    p2.push_back(GPOINT2D{p.x, p.y});
                MSGS_GPPointList2 m{uint32_t(p2.size()), p2.data()};
                lists->Msg(MSG_GPPolyline2, &m);
                for (GPOINT2D& p : p2)
                    single->Msg(MSG_GPPoint2, &p);
            }
        }
        const auto* a = static_cast<GEXT3REC*>(lists->Msg(MSG_GPGetExtents, nullptr));
        const auto* b = static_cast<GEXT3REC*>(single->Msg(MSG_GPGetExtents, nullptr));
        ASSERT_EQ(a->valid, b->valid) << "round " << round;
        if (a->valid) {
            const double av[6] = {a->lo.x, a->lo.y, a->lo.z, a->hi.x, a->hi.y, a->hi.z};
            const double bv[6] = {b->lo.x, b->lo.y, b->lo.z, b->hi.x, b->hi.y, b->hi.z};
            for (int k = 0; k < 6; ++k) {
                EXPECT_TRUE(SameBits(av[k], bv[k])) << "round " << round << " bound " << k << ": " << av[k]
                                                    << " against " << bv[k];
                zeroBounds += bv[k] == 0.0 ? 1 : 0;
            }
        }
        lists->Release();
        single->Release();
    }
    // The signed zeros were really put to the test.
    EXPECT_GT(zeroBounds, 50);
}

} // namespace
