// Entity intersections over small entities that answer their kind, their
// geometry record and the parameter of a point (through the real geometric
// queries), as the drawing entity types do.

#include <drawkit.h>
#include <gtest/gtest.h>

#include <drawkit/entity/EntityIntsUnsorted.h>

#include <KvCoreFixture.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// One line, path, polygon, circle, arc or text: kind and record as given.
class IntEntDouble : public IEntity {
public:
    // The kind is answered to MSG_DbOType and also picks which record Geom and Info hand out; a
    // kind none of their switches handles, such as kTextKind below, gets null for every geometry
    // and parameter query.
    explicit IntEntDouble(uint32_t kind) : IEntity(nullptr, 0), m_kind(kind) {}
    ~IntEntDouble() override
    {
        // Only entities made through Nodes own a node array, so the other kinds have nothing to
        // release here.
        if (m_nodes)
            m_nodes->Release();
    }

    // Each maker returns a unique_ptr, so the test owns the entity and its destruction runs the
    // destructor above at the end of scope.
    static std::unique_ptr<IntEntDouble> Line(double x1, double y1, double x2, double y2)
    {
        auto e = std::make_unique<IntEntDouble>(OBJKIND_LINE2);
        e->m_line = {{x1, y1}, {x2, y2}};
        return e;
    }
    static std::unique_ptr<IntEntDouble> Circle(double cx, double cy, double r)
    {
        auto e = std::make_unique<IntEntDouble>(OBJKIND_CIRCLE2);
        e->m_circle = {{cx, cy}, r};
        return e;
    }
    // The cases pass start 0 and sweep kPi for the upper half circle, which is why a level line at
    // y = 3 crosses it twice and one at y = -3 not at all.
    static std::unique_ptr<IntEntDouble> Arc(double cx, double cy, double r, double start, double sweep)
    {
        auto e = std::make_unique<IntEntDouble>(OBJKIND_ARC2);
        e->m_arc = {{cx, cy}, r, start, sweep};
        return e;
    }
    // Points are appended in the given order as GPOINT2D elements; path and polygon share this
    // array and differ only in the flag Info passes to GetInfoNList2.
    static std::unique_ptr<IntEntDouble> Nodes(uint32_t kind, const std::vector<GPOINT2D>& pts)
    {
        auto e = std::make_unique<IntEntDouble>(kind);
        e->m_nodes = MakeArray(sizeof(GPOINT2D), 0, 0);
        e->m_nodes->ArrayAppend(pts.data(), static_cast<uint32_t>(pts.size()));
        return e;
    }

    // Only the kind, the geometry record and the info query are answered here; every other message
    // falls through to the IEntity base.
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(m_kind);
        case MSG_EntGetGeom: return Geom(MsgU32(parm));
        // With answersParam false the parameter query answers null, which lets a test check what
        // the intersection code does with a crossing it cannot place on the first entity.
        case MSG_EntGetInfo: return answersParam ? Info(static_cast<MSGS_EntGetInfo*>(parm)) : nullptr;
        }
        return IEntity::Msg(id, parm);
    }

    bool answersParam = true;

private:
    // A record is answered only when the asked geometry kind matches the entity's kind, e.g. a
    // line asked for EGEOM_CIRCLE answers null, so the intersection code must ask by kind.
    void* Geom(uint32_t kind)
    {
        switch (m_kind) {
        case OBJKIND_LINE2: return kind == EGEOM_LINE ? &m_line : nullptr;
        case OBJKIND_CIRCLE2: return kind == EGEOM_CIRCLE ? &m_circle : nullptr;
        case OBJKIND_ARC2: return kind == EGEOM_ARC ? &m_arc : nullptr;
        case OBJKIND_PATH2:
        case OBJKIND_POLY2: return kind == EGEOM_NODES ? m_nodes : nullptr;
        }
        return nullptr;
    }
    // The parameter of a point comes from the real geometric query of each kind; the polygon
    // passes true and the path false as GetInfoNList2's second argument over the same node array.
    void* Info(MSGS_EntGetInfo* m)
    {
        const auto code = static_cast<EGETINFO>(m->code);
        switch (m_kind) {
        case OBJKIND_LINE2: return GetInfoGLine2(&m_line, code, m->in, m->out);
        case OBJKIND_CIRCLE2: return GetInfoGCir2(&m_circle, code, m->in, m->out);
        case OBJKIND_ARC2: return GetInfoGArc2(&m_arc, code, m->in, m->out);
        case OBJKIND_PATH2: return GetInfoNList2(m_nodes, false, code, m->in, m->out);
        case OBJKIND_POLY2: return GetInfoNList2(m_nodes, true, code, m->in, m->out);
        }
        return nullptr;
    }

    uint32_t m_kind;
    GLINE2D m_line{};
    GCIR2D m_circle{};
    GARC2D m_arc{};
    IArray* m_nodes = nullptr;
};

constexpr double kPi = 3.141592654;
constexpr uint32_t kTextKind = 0x60011;

// The bytes are read as GPOINT2D whatever the array holds, so callers check ArrayElemSize first or
// know what they built; the array stays owned by the caller.
std::vector<GPOINT2D> PointsOf(IArray* a)
{
    const auto* p = static_cast<const GPOINT2D*>(a->ArrayData());
    return std::vector<GPOINT2D>(p, p + a->ArrayCount());
}

std::vector<double> DoublesOf(IArray* a)
{
    const auto* p = static_cast<const double*>(a->ArrayData());
    return std::vector<double>(p, p + a->ArrayCount());
}

// A zigzag between y = -1 and y = 1 with `segments` segments starting at x0:
// every segment crosses y = 0 once.
std::vector<GPOINT2D> Zigzag(int segments, double x0)
{
    // segments + 1 points at x0, x0 + 1, ...; e.g. segments 2 at x0 0 gives (0, -1), (1, 1), (2,
    // -1), crossing y = 0 at x 0.5 and 1.5.
    std::vector<GPOINT2D> pts;
    for (int i = 0; i <= segments; ++i)
        pts.push_back({x0 + i, (i % 2) ? 1.0 : -1.0});
    return pts;
}

// A star around the origin with `segments` segments alternating between
// radius 4 and 6: every segment crosses the circle of radius 5 once.
std::vector<GPOINT2D> Star(int segments)
{
    std::vector<GPOINT2D> pts;
    for (int i = 0; i <= segments; ++i) {
        const double r = (i % 2) ? 6.0 : 4.0;
        // The angle step is 2π / (segments + 1), so the points stop one step short of a full turn
        // and the path never closes back onto its first point; with 70 segments there are 71
        // points 2π/71 apart.
        const double a = 2 * kPi * i / (segments + 1);
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

using EntityIntsTest = KvCoreFixture;

TEST_F(EntityIntsTest, EveryHandledPairFindsItsCrossingsInEitherOrder)
{
    struct Case {
        const char* what;
        std::unique_ptr<IntEntDouble> a, b;
        uint32_t count;
        GPOINT2D one;   // a crossing that must be among them
    };
    Case cases[] = {
        {"two crossing lines", IntEntDouble::Line(-1, -1, 1, 1), IntEntDouble::Line(-1, 1, 1, -1), 1, {0, 0}},
        {"line through a circle", IntEntDouble::Line(-10, 3, 10, 3), IntEntDouble::Circle(0, 0, 5), 2, {4, 3}},
        {"line ending inside a circle", IntEntDouble::Line(0, 3, 10, 3), IntEntDouble::Circle(0, 0, 5), 1, {4, 3}},
        {"line through the upper half arc", IntEntDouble::Line(-10, 3, 10, 3), IntEntDouble::Arc(0, 0, 5, 0, kPi), 2,
         {-4, 3}},
        {"line below the upper half arc", IntEntDouble::Line(-10, -3, 10, -3), IntEntDouble::Arc(0, 0, 5, 0, kPi), 0,
         {0, 0}},
        {"two circles", IntEntDouble::Circle(0, 0, 5), IntEntDouble::Circle(8, 0, 5), 2, {4, 3}},
        {"circle and arc", IntEntDouble::Circle(8, 0, 5), IntEntDouble::Arc(0, 0, 5, 0, kPi), 1, {4, 3}},
        {"two arcs", IntEntDouble::Arc(0, 0, 5, 0, kPi), IntEntDouble::Arc(8, 0, 5, 0, kPi), 1, {4, 3}},
        {"path and line", IntEntDouble::Nodes(OBJKIND_PATH2, {{0, -1}, {2, 1}, {4, -1}}),
         IntEntDouble::Line(-5, 0, 5, 0), 2, {1, 0}},
        {"polygon and circle", IntEntDouble::Nodes(OBJKIND_POLY2, {{-10, 0}, {10, 0}}), IntEntDouble::Circle(0, 0, 5),
         1, {-5, 0}},
        {"path and arc", IntEntDouble::Nodes(OBJKIND_PATH2, {{-10, 3}, {0, 3}, {10, 3}}),
         IntEntDouble::Arc(0, 0, 5, 0, kPi), 2, {4, 3}},
        {"path and polygon", IntEntDouble::Nodes(OBJKIND_PATH2, {{0, -5}, {0, 5}}),
         IntEntDouble::Nodes(OBJKIND_POLY2, {{-5, 0}, {5, 0}}), 1, {0, 0}},
        {"parallel lines", IntEntDouble::Line(0, 0, 10, 0), IntEntDouble::Line(0, 1, 10, 1), 0, {0, 0}},
        {"text and line", std::make_unique<IntEntDouble>(kTextKind), IntEntDouble::Line(0, 0, 10, 0), 0, {0, 0}},
    };
    // Every pair runs in both orders, so a pair function that only handles one kind order must be
    // reached through the other as well.
    for (Case& c : cases) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (swapped ? " (swapped)" : ""));
            IEntity* a = swapped ? c.b.get() : c.a.get();
            IEntity* b = swapped ? c.a.get() : c.b.get();
            // CalcAllInts answers a new array of GPOINT2D that the caller releases, here straight
            // after copying it out.
            IArray* all = CalcAllInts(a, b);
            ASSERT_NE(all, nullptr);
            EXPECT_EQ(all->ArrayElemSize(), sizeof(GPOINT2D));
            const std::vector<GPOINT2D> pts = PointsOf(all);
            all->Release();
            EXPECT_EQ(pts.size(), c.count);
            if (c.count) {
                const bool found = std::any_of(pts.begin(), pts.end(), [&](const GPOINT2D& p) {
                    return std::fabs(p.x - c.one.x) < 1e-6 && std::fabs(p.y - c.one.y) < 1e-6;
                });
                EXPECT_TRUE(found);
            }
            // out is preset to 7s so a call that finds nothing can be seen to leave it alone, and
            // the near point's z of 9 shows the answer's z is set to 0 rather than taken from it.
            GPOINT3D out{7, 7, 7};
            const GPOINT3D nearPt{c.one.x, c.one.y, 9};
            EXPECT_EQ(CalcInt2Enties(a, b, &nearPt, &out), c.count > 0);
            if (c.count) {
                EXPECT_NEAR(out.x, c.one.x, 1e-6);
                EXPECT_NEAR(out.y, c.one.y, 1e-6);
                EXPECT_EQ(out.z, 0.0);
            } else {
                EXPECT_EQ(out.x, 7.0);   // nothing found, nothing written
            }
        }
    }
}

TEST_F(EntityIntsTest, ParametersAreOnTheFirstEntitySmallerFirst)
{
    auto line = IntEntDouble::Line(-10, 3, 10, 3);
    auto circle = IntEntDouble::Circle(0, 0, 5);

    IArray* onLine = CalcAllIntsT(line.get(), circle.get(), nullptr);
    ASSERT_NE(onLine, nullptr);
    EXPECT_EQ(onLine->ArrayElemSize(), sizeof(double));
    const std::vector<double> t = DoublesOf(onLine);
    onLine->Release();
    ASSERT_EQ(t.size(), 2u);
    // The line runs from x = -10 to x = 10, so the crossing at x = -4 has t = (-4 + 10) / 20 = 0.3
    // and the one at x = 4 has t = 14 / 20 = 0.7, already in ascending order.
    EXPECT_NEAR(t[0], 0.3, 1e-9);   // x = -4 of -10 ... 10
    EXPECT_NEAR(t[1], 0.7, 1e-9);

    // The circle's kind code is larger: the pair function takes the two
    // the other way round, the parameters are still the circle's.
    IArray* onCircle = CalcAllIntsT(circle.get(), line.get(), nullptr);
    ASSERT_NE(onCircle, nullptr);
    const std::vector<double> u = DoublesOf(onCircle);
    onCircle->Release();
    ASSERT_EQ(u.size(), 2u);
    // The circle's parameter is the angle as a fraction of a full turn: (4, 3) lies at atan2(3, 4)
    // ≈ 0.6435 rad, about 0.1024 of a turn, and (-4, 3) at π - 0.6435, which is 0.5 - a.
    const double a = std::atan2(3.0, 4.0) / (2 * kPi);
    EXPECT_NEAR(u[0], a, 1e-6);
    EXPECT_NEAR(u[1], 0.5 - a, 1e-6);
}

TEST_F(EntityIntsTest, ParametersJoinWhatTheOutputArrayHeldAndSortNaNLast)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto line = IntEntDouble::Line(0, 0, 10, 0);
    // Crossing the 0 to 10 line at x = 2 gives t = 2 / 10 = 0.2, the one new value each case adds
    // to what the array held.
    auto cross = IntEntDouble::Line(2, -1, 2, 1);   // at t = 0.2
    struct Case {
        const char* what;
        std::vector<double> held;
        std::vector<double> expected;   // NaN compared as NaN
    };
    const Case cases[] = {
        {"0.9 and a crossing at 0.2", {0.9}, {0.2, 0.9}},
        {"numbers around NaNs", {nan, 0.5, nan, 0.1, 1.0}, {0.1, 0.2, 0.5, 1.0, nan, nan}},
        {"only NaN before", {nan}, {0.2, nan}},
        {"an empty array", {}, {0.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IArray* out = MakeArray(sizeof(double), 0, 0);
        if (!c.held.empty())
            out->ArrayAppend(c.held.data(), static_cast<uint32_t>(c.held.size()));
        // When the caller gives an output array, the same array is answered; e.g. held {nan, 0.5,
        // nan, 0.1, 1.0} plus 0.2 becomes 0.1, 0.2, 0.5, 1.0 and then both NaNs.
        EXPECT_EQ(CalcAllIntsT(line.get(), cross.get(), out), out);
        const std::vector<double> got = DoublesOf(out);
        out->Release();
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            if (std::isnan(c.expected[i])) {
                EXPECT_TRUE(std::isnan(got[i])) << i;
            } else {
                EXPECT_NEAR(got[i], c.expected[i], 1e-12) << i;
            }
        }
    }
}

// Gathering the crossings with many objects unsorted and sorting once
// gives what sorting after each object gives; before the sort they stand
// in the order they were found.
TEST_F(EntityIntsTest, CrossingsGatheredUnsortedSortOnceToTheSameParameters)
{
    auto line = IntEntDouble::Line(0, 0, 10, 0);
    std::vector<std::unique_ptr<IntEntDouble>> across;
    // The crossings lie at t 0.7, 0.2, 0.5 and 0.2; the repeated 0.2 is kept, so four values are
    // expected and not three.
    for (double x : {7.0, 2.0, 5.0, 2.0})
        across.push_back(IntEntDouble::Line(x, -1, x, 1));
    IArray* once = MakeArray(sizeof(double), 0, 0);
    IArray* each = MakeArray(sizeof(double), 0, 0);
    for (const auto& b : across) {
        EXPECT_EQ(CalcAllIntsTUnsorted(line.get(), b.get(), once), once);
        EXPECT_EQ(CalcAllIntsT(line.get(), b.get(), each), each);
    }
    const std::vector<double> found = DoublesOf(once);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_NEAR(found[0], 0.7, 1e-12);
    EXPECT_NEAR(found[1], 0.2, 1e-12);
    // Sorting the gathered array once in place must give exactly what sorting after each append
    // gave, duplicates included.
    SortIntsT(once);
    EXPECT_EQ(DoublesOf(once), DoublesOf(each));
    once->Release();
    each->Release();
    // An array of anything but doubles is left as it is.
    IArray* points = MakeArray(sizeof(GPOINT2D), 0, 0);
    const GPOINT2D p[2] = {{3, 0}, {1, 0}};
    points->ArrayAppend(p, 2);
    // With GPOINT2D elements the array is left in its given order, so the 3 stays first; a null
    // array is also accepted without a crash.
    SortIntsT(points);
    EXPECT_EQ(static_cast<const GPOINT2D*>(points->ArrayData())[0].x, 3.0);
    points->Release();
    SortIntsT(nullptr);
}

TEST_F(EntityIntsTest, NoCrossingAnswersNullAndLeavesTheOutputArrayAlone)
{
    auto a = IntEntDouble::Line(0, 0, 10, 0);
    auto parallel = IntEntDouble::Line(0, 1, 10, 1);
    auto text = std::make_unique<IntEntDouble>(kTextKind);
    EXPECT_EQ(CalcAllIntsT(a.get(), parallel.get(), nullptr), nullptr);
    EXPECT_EQ(CalcAllIntsT(text.get(), a.get(), nullptr), nullptr);
    IArray* out = MakeArray(sizeof(double), 0, 0);
    const double held = 0.4;
    out->ArrayAppend(&held, 1);
    // A null answer with no crossing also means nothing is appended, so the value held before
    // stays the only one.
    EXPECT_EQ(CalcAllIntsT(a.get(), parallel.get(), out), nullptr);
    EXPECT_EQ(out->ArrayCount(), 1u);
    out->Release();
}

TEST_F(EntityIntsTest, AnEntityThatGivesNoParameterAddsNoValue)
{
    auto line = IntEntDouble::Line(-10, 3, 10, 3);
    auto circle = IntEntDouble::Circle(0, 0, 5);
    line->answersParam = false;
    // The line gives no parameter, yet the array is still made and answered; it just holds no
    // value for the two crossings.
    IArray* out = CalcAllIntsT(line.get(), circle.get(), nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->ArrayCount(), 0u);
    out->Release();
}

TEST_F(EntityIntsTest, AnOutputArrayOfOtherElementsIsRefusedUntouched)
{
    auto line = IntEntDouble::Line(0, 0, 10, 0);
    auto cross = IntEntDouble::Line(2, -1, 2, 1);
    IArray* points = MakeArray(sizeof(GPOINT2D), 0, 0);
    // An output array whose elements are not doubles is refused with null and left empty.
    EXPECT_EQ(CalcAllIntsT(line.get(), cross.get(), points), nullptr);
    EXPECT_EQ(points->ArrayCount(), 0u);
    points->Release();
}

TEST_F(EntityIntsTest, PathsOfManySegmentsKeepEveryCrossing)
{
    // More crossings than the 32 points a fixed buffer would hold.
    auto path = IntEntDouble::Nodes(OBJKIND_PATH2, Zigzag(70, 0));
    // Zigzag(70, 0) spans x 0 to 70, inside the line's -1 to 100, so every one of its 70 segments
    // crosses the line once.
    auto line = IntEntDouble::Line(-1, 0, 100, 0);
    auto other = IntEntDouble::Nodes(OBJKIND_PATH2, {{-1, 0}, {100, 0}});
    // Star(70) alternates radii 4 and 6, so each of its 70 segments crosses the circle of radius 5
    // once.
    auto star = IntEntDouble::Nodes(OBJKIND_PATH2, Star(70));
    auto circle = IntEntDouble::Circle(0, 0, 5);
    struct Case {
        const char* what;
        IEntity* a;
        IEntity* b;
        uint32_t count;
    };
    const Case cases[] = {
        {"path and line", path.get(), line.get(), 70},
        {"path and path", path.get(), other.get(), 70},
        {"path and circle", star.get(), circle.get(), 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IArray* all = CalcAllInts(c.a, c.b);
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->ArrayCount(), c.count);
        all->Release();
        IArray* t = CalcAllIntsT(c.a, c.b, nullptr);
        ASSERT_NE(t, nullptr);
        const std::vector<double> params = DoublesOf(t);
        t->Release();
        EXPECT_EQ(params.size(), c.count);
        // The parameters must come back in ascending order even with this many crossings.
        EXPECT_TRUE(std::is_sorted(params.begin(), params.end()));
    }
}

TEST_F(EntityIntsTest, TheNearestCrossingWinsAndTheFirstOfEqualOnes)
{
    // A path with two upright sides across a level line: the crossings are
    // exactly (-5, 0) and (5, 0), in the path's order, so points on the y
    // axis are exactly as far from both.
    auto line = IntEntDouble::Line(-10, 0, 10, 0);
    // Only the two upright sides cross y = 0; the top side at y = 1 does not, so the crossings are
    // (-5, 0) and (5, 0).
    auto path = IntEntDouble::Nodes(OBJKIND_PATH2, {{-5, -1}, {-5, 1}, {5, 1}, {5, -1}});
    IArray* all = CalcAllInts(line.get(), path.get());
    ASSERT_NE(all, nullptr);
    const std::vector<GPOINT2D> pts = PointsOf(all);
    all->Release();
    ASSERT_EQ(pts.size(), 2u);
    ASSERT_EQ(pts[0].x, -5.0);
    ASSERT_EQ(pts[1].x, 5.0);
    ASSERT_EQ(pts[0].y, 0.0);
    ASSERT_EQ(pts[1].y, 0.0);

    struct Case {
        const char* what;
        GPOINT3D nearPt;
        GPOINT2D expected;
    };
    // (6, 1) is √2 from (5, 0) and √122 from (-5, 0); (0, 0) is 5 from both and (0, 20) √425 from
    // both, so those two cases test the tie.
    const Case cases[] = {
        {"near the right one", {6, 1, 0}, {5, 0}},
        {"near the left one", {-6, -1, 0}, {-5, 0}},
        {"equally far: the pair function's first", {0, 0, 0}, pts[0]},
        {"equally far from above, z ignored", {0, 20, 5}, pts[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GPOINT3D out{};
        // The path is passed first here, the reverse of the CalcAllInts call above, and a tie is
        // still expected to give pts[0].
        ASSERT_TRUE(CalcInt2Enties(path.get(), line.get(), &c.nearPt, &out));
        EXPECT_EQ(out.x, c.expected.x);
        EXPECT_EQ(out.y, c.expected.y);
        EXPECT_EQ(out.z, 0.0);
    }
}

TEST_F(EntityIntsTest, TangentPointsAreNotOffered)
{
    auto circle = IntEntDouble::Circle(0, 0, 5);
    GPOINT3D from{10, 0, 0}, nearPt{0, 5, 0}, out{1, 2, 3};
    // No tangent point is offered even for a circle and an outside point, and out keeps its preset
    // x and z.
    EXPECT_FALSE(CalcTangentPt(circle.get(), &from, &nearPt, &out));
    EXPECT_EQ(out.x, 1.0);
    EXPECT_EQ(out.z, 3.0);
}

}  // namespace
