// The shared curve object: splines, circles, arcs, ellipses and Bézier
// curves turned into point lists.
#include <KvCoreFixture.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// This deleter drops one reference, so unique_ptr follows the Release-based ownership of the
// returned arrays.
struct Releaser {
    void operator()(IMObject* o) const { o->Release(); }
};
using ArrPtr = std::unique_ptr<IArray, Releaser>;

// Copies the array's elements out as points, after first checking that the element size matches Pt
// so a 2-D array is not read as 3-D.
template <class Pt>
std::vector<Pt> Points(IArray* a)
{
    EXPECT_EQ(a->ArrayElemSize(), sizeof(Pt));
    auto* p = static_cast<Pt*>(a->ArrayData());
    return std::vector<Pt>(p, p + a->ArrayCount());
}

void ExpectPt(const GPOINT2D& p, double x, double y, double eps = 1e-9)
{
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
}

class GCurveTest : public KvCoreFixture {
protected:
    // MakeGCurve also puts the curve in pgp slot hGCurve, which some tests replace and then
    // restore.
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        m_curve = MakeGCurve();
        ASSERT_NE(m_curve, nullptr);
    }
    void TearDown() override
    {
        m_curve->Release();
        KvCoreFixture::TearDown();
    }

    // Sends one request and takes ownership of the returned array; a null answer fails the test
    // and yields no points.
    template <class Pt = GPOINT2D>
    std::vector<Pt> Ask(uint32_t id, void* rec)
    {
        ArrPtr a(static_cast<IArray*>(m_curve->Msg(id, rec)));
        if (!a) {
            ADD_FAILURE() << "no points for " << std::hex << id;
            return {};
        }
        return Points<Pt>(a.get());
    }

    std::vector<GPOINT2D> Spline(int kind, bool closed, int steps, std::vector<GPOINT2D> pts, double t0, double t1)
    {
        // The record fields in order are the kind, the closed flag as a byte, the steps per unit,
        // the point count, the point data, and then the range t0 to t1.
        MSGS_GCurveSpline2 rec{kind, static_cast<uint8_t>(closed), steps, static_cast<uint32_t>(pts.size()),
                               pts.data(), t0, t1};
        return Ask(MSG_GCurveSpline2Range, &rec);
    }

    IGCurve* m_curve = nullptr;
};

TEST_F(GCurveTest, LivesInSlot12)
{
    // The newest curve takes the slot, and releasing it empties the slot even though another curve
    // existed before, so the test puts the first one back.
    EXPECT_EQ(pgp[hGCurve], m_curve);
    IGCurve* other = MakeGCurve();
    EXPECT_EQ(pgp[hGCurve], other);
    other->Release();
    EXPECT_EQ(pgp[hGCurve], nullptr);   // a curve leaving clears its own slot
    pgp[hGCurve] = m_curve;
    EXPECT_EQ(m_curve->Msg(0, nullptr), nullptr);
    EXPECT_EQ(m_curve->Msg(1, nullptr), nullptr);
    EXPECT_EQ(m_curve->Msg(0x310F, nullptr), nullptr);
}

TEST_F(GCurveTest, CircleSegmentCounts)
{
    GCIR2D c{{1, 2}, 3};
    struct Case {
        uint32_t n;
        size_t points;
    } cases[] = {{0, 65}, {10, 33}, {31, 33}, {32, 33}, {100, 101}};
    for (const Case& k : cases) {
        MSGS_GCurveCircle2 rec{&c, k.n};
        std::vector<GPOINT2D> pts = Ask(MSG_GCurveCircle2, &rec);
        ASSERT_EQ(pts.size(), k.points) << k.n;
        // The first point lies exactly at angle zero, the center plus the radius along x, with no
        // rounding allowed.
        ExpectPt(pts.front(), 4, 2, 0);
        ExpectPt(pts.back(), 4, 2, 1e-9);
        for (const GPOINT2D& p : pts)
            EXPECT_NEAR(Dist2Pts(&p, &c.center), 3, 1e-9);
    }
    MSGS_GCurveCircle2 rec{&c, 64};
    std::vector<GPOINT2D> pts = Ask(MSG_GCurveCircle2, &rec);
    // Index 16 of 64 segments is a quarter turn: (1, 2) plus radius 3 along y gives (1, 5).
    ExpectPt(pts[16], 1, 5, 1e-9);   // a quarter turn, counter-clockwise
    MSGS_GCurveCircle2 none{nullptr, 0};
    EXPECT_EQ(m_curve->Msg(MSG_GCurveCircle2, &none), nullptr);
    EXPECT_EQ(m_curve->Msg(MSG_GCurveCircle2, nullptr), nullptr);
    MSGS_GCurveCircle2 huge{&c, 0xFFFFFFFFu};
    EXPECT_EQ(m_curve->Msg(MSG_GCurveCircle2, &huge), nullptr);   // refused, not gigabytes
}

TEST_F(GCurveTest, Arcs)
{
    GARC2D half{{0, 0}, 2, kGeomHalfPi, kGeomPi};
    MSGS_GCurveCircle2 rec{&half, 0};
    std::vector<GPOINT2D> pts = Ask(MSG_GCurveArc2, &rec);
    // With n at zero an arc uses 32 segments, so the half circle from π/2 sweeping π gives 33
    // points, with the middle one at angle π.
    ASSERT_EQ(pts.size(), 33u);
    // Within what the ten-digit π leaves.
    ExpectPt(pts.front(), 0, 2, 1e-8);
    ExpectPt(pts[16], -2, 0, 1e-8);
    ExpectPt(pts.back(), 0, -2, 1e-8);

    GARC2D small{{0, 0}, 1, 0, 0.1};
    rec.shape = &small;
    EXPECT_EQ(Ask(MSG_GCurveArc2, &rec).size(), 33u);   // at least 32 segments
    GARC2D cw{{0, 0}, 1, 0, -kGeomTwoPi};
    rec.shape = &cw;
    pts = Ask(MSG_GCurveArc2, &rec);
    // A full turn gives 65 points against the half circle's 33, so the count grows with the size
    // of the sweep, whatever its sign.
    ASSERT_EQ(pts.size(), 65u);
    EXPECT_LT(pts[1].y, 0);   // a negative sweep runs clockwise
    GARC2D broken{{0, 0}, 1, 0, std::nan("")};
    rec.shape = &broken;
    EXPECT_EQ(m_curve->Msg(MSG_GCurveArc2, &rec), nullptr);
}

TEST_F(GCurveTest, EllipsesAndEllipticArcs)
{
    GELIP2D e{{1, 1}, 4, 0.5, 0.3};
    MSGS_GCurveCircle2 rec{&e, 0};
    std::vector<GPOINT2D> pts = Ask(MSG_GCurveEllipse2, &rec);
    ASSERT_EQ(pts.size(), 65u);
    for (const GPOINT2D& p : pts) {
        double x = p.x - 1, y = p.y - 1;
        // Undoing the 0.3 rotation about the center puts every point on the axis-aligned ellipse
        // x²/16 + y²/4 = 1, whose semi-axes are 4 and 4·0.5 = 2.
        Rotate2(-0.3, &x, &y);
        EXPECT_NEAR(x * x / 16 + y * y / 4, 1, 1e-9);
    }
    ExpectPt(pts.front(), 1 + 4 * std::cos(0.3), 1 + 4 * std::sin(0.3));

    // The arc runs counter-clockwise from the start to the end angle, even
    // when the sweep is given negative.
    for (double sweep : {2.0, 2.0 - kGeomTwoPi}) {
        // A sweep of 2 − 2π gives the same end as 2, so both runs must end at 0.5 + 2 = 2.5. The
        // atan2 checks show the angles are the polar angles of the points seen from the center.
        GELA2D ea{{0, 0}, 4, 0.5, 0.0, 0.5, sweep};
        rec.shape = &ea;
        pts = Ask(MSG_GCurveEllArc2, &rec);
        ASSERT_GE(pts.size(), 33u);
        EXPECT_NEAR(std::atan2(pts.front().y, pts.front().x), 0.5, 1e-9);
        EXPECT_NEAR(std::atan2(pts.back().y, pts.back().x), 2.5, 1e-8);
        EXPECT_GT(std::atan2(pts[1].y, pts[1].x), 0.5);
        for (const GPOINT2D& p : pts)
            EXPECT_NEAR(p.x * p.x / 16 + p.y * p.y / 4, 1, 1e-9);
    }
}

TEST_F(GCurveTest, ThreeDimensionalShapesFollowTheirOrientation)
{
    // A quarter turn about x: the local x-y plane becomes the x-z plane.
    GPOINT3D axis{1, 0, 0};
    QROT q;
    // q is a quarter turn about x, so local y maps to world z, and every point keeps the center's
    // world y of 2.
    QRotDV(kGeomHalfPi, &axis, &q);
    GCIR3D c{{1, 2, 3}, 2, q};
    MSGS_GCurveCircle2 rec{&c, 0};
    std::vector<GPOINT3D> pts = Ask<GPOINT3D>(MSG_GCurveCircle3, &rec);
    ASSERT_EQ(pts.size(), 65u);
    for (const GPOINT3D& p : pts) {
        EXPECT_NEAR(p.y, 2, 1e-8);
        EXPECT_NEAR(Dist2Pts3(&p, &c.center), 2, 1e-9);
    }
    // Point 16 of 64 is a quarter turn round, so the center's z of 3 plus the radius of 2 gives 5.
    EXPECT_NEAR(pts[16].z, 5, 1e-8);

    GARC3D a{{0, 0, 0}, 1, 0, kGeomPi, q};
    rec.shape = &a;
    pts = Ask<GPOINT3D>(MSG_GCurveArc3, &rec);
    ASSERT_EQ(pts.size(), 33u);
    EXPECT_NEAR(pts[16].z, 1, 1e-8);

    GELIP3D e{{0, 0, 0}, 4, 0.5, 123.0, q};   // the fourth field is not read
    rec.shape = &e;
    pts = Ask<GPOINT3D>(MSG_GCurveEllipse3, &rec);
    EXPECT_NEAR(pts[16].z, 2, 1e-8);

    GELA3D ea{{0, 0, 0}, 4, 0.5, 0.0, 0.0, kGeomHalfPi, q};
    rec.shape = &ea;
    pts = Ask<GPOINT3D>(MSG_GCurveEllArc3, &rec);
    ASSERT_EQ(pts.size(), 33u);
    EXPECT_NEAR(pts.front().x, 4, 1e-9);
    EXPECT_NEAR(pts.back().z, 2, 1e-8);
}

TEST_F(GCurveTest, SplinesOfFewPoints)
{
    // With two points only the two points come back, whatever the steps and the range.
    std::vector<GPOINT2D> two = Spline(0, false, 99, {{1, 2}, {3, 4}}, -5, 17);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].y, 4);
    EXPECT_EQ(Spline(2, true, 0, {{1, 2}}, 0, 1).size(), 1u);
    EXPECT_EQ(Spline(2, true, 0, {}, 0, 1).size(), 0u);
    MSGS_GCurveSpline2 rec{0, 0, 0, 5, nullptr, 0, 4};
    EXPECT_EQ(m_curve->Msg(MSG_GCurveSpline2Range, &rec), nullptr);
}

TEST_F(GCurveTest, OpenBSplineStartsAndEndsAtItsEnds)
{
    std::vector<GPOINT2D> ctrl = {{0, 0}, {2, 4}, {4, 0}};
    std::vector<GPOINT2D> pts = Spline(0, false, 16, ctrl, 0, 2);
    // The range 0 to 2 at 16 steps per unit gives 2·16 + 1 = 33 points.
    ASSERT_EQ(pts.size(), 33u);
    ExpectPt(pts.front(), 0, 0);
    ExpectPt(pts.back(), 4, 0);
    ExpectPt(pts[16], 2, 8.0 / 3);   // (P0 + 4·P1 + P2) / 6
    // The whole-spline message chooses the range itself.
    MSGS_GCurveSpline2 rec{0, 0, 16, 3, ctrl.data(), 99, 99};
    std::vector<GPOINT2D> whole = Ask(MSG_GCurveSpline2, &rec);
    ASSERT_EQ(whole.size(), 33u);
    ExpectPt(whole[16], 2, 8.0 / 3);
    // The default steps apply when the request gives none.
    m_curve->Msg(MSG_GCurveSetSteps, MsgParm(8));
    rec.steps = 0;
    // The steps now come from the default of 8 set by MSG_GCurveSetSteps, so the whole range 0 to
    // 2 gives 17 points.
    EXPECT_EQ(Ask(MSG_GCurveSpline2, &rec).size(), 17u);
    rec.t1 = 0.1;   // at least four segments
    // The range 0 to 0.1 at 8 per unit would give less than one segment; the minimum of four
    // segments gives 5 points.
    EXPECT_EQ(Ask(MSG_GCurveSpline2Range, &rec).size(), 5u);
}

TEST_F(GCurveTest, CatmullRomPassesThroughEveryPoint)
{
    std::vector<GPOINT2D> ctrl = {{0, 0}, {1, 3}, {4, 1}, {6, 5}, {8, 0}};
    std::vector<GPOINT2D> pts = Spline(kGCurveCatmullRom, false, 4, ctrl, 0, 4);
    // Five points over the range 0 to 4 at four steps per unit give 17 samples, and sample 4·i
    // lands on point i.
    ASSERT_EQ(pts.size(), 17u);
    for (size_t i = 0; i < ctrl.size(); ++i)
        ExpectPt(pts[4 * i], ctrl[i].x, ctrl[i].y);

    // Closed: runs round all the points back to the first.
    MSGS_GCurveSpline2 rec{kGCurveCatmullRom, 1, 4, 5, ctrl.data(), 0, 0};
    std::vector<GPOINT2D> loop = Ask(MSG_GCurveSpline2, &rec);
    // Closed over five points, the whole range covers five spans: 5·4 + 1 = 21 samples, with point
    // 3 at sample 12.
    ASSERT_EQ(loop.size(), 21u);
    ExpectPt(loop.back(), 0, 0);
    ExpectPt(loop[12], 6, 5);
    // Far outside the range, indexes keep wrapping inside the points.
    rec.t0 = 1000.0;
    rec.t1 = 1005.0;
    std::vector<GPOINT2D> far = Ask(MSG_GCurveSpline2Range, &rec);
    ExpectPt(far.front(), 0, 0);
    ExpectPt(far[4], 1, 3);
}

TEST_F(GCurveTest, SplineSampleCountIsBounded)
{
    std::vector<GPOINT2D> ctrl = {{0, 0}, {1, 1}, {2, 0}};
    // A range of 1e12 at 16 steps per unit would need an unbounded number of samples, so the
    // request answers null.
    MSGS_GCurveSpline2 rec{0, 0, 16, 3, ctrl.data(), 0, 1e12};
    EXPECT_EQ(m_curve->Msg(MSG_GCurveSpline2Range, &rec), nullptr);
    rec.t1 = std::nan("");
    EXPECT_EQ(m_curve->Msg(MSG_GCurveSpline2Range, &rec), nullptr);
    rec.t0 = -1e300;   // a range far from the points still stays inside them
    rec.t1 = -1e300;
    EXPECT_EQ(Ask(MSG_GCurveSpline2Range, &rec).size(), 5u);
}

// Stands in slot 12 to see where the 3-D spline request goes.
class SharedDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        lastId = id;
        if (id == MSG_GCurveSpline3Range)
            got = *static_cast<MSGS_GCurveSpline2*>(parm);
        return nullptr;
    }
    uint32_t lastId = 0;
    MSGS_GCurveSpline2 got{};
};

TEST_F(GCurveTest, SpaceSplinesGoToTheSharedCurve)
{
    std::vector<GPOINT3D> ctrl = {{0, 0, 0}, {1, 1, 1}, {2, 0, 2}, {3, 1, 3}};
    SharedDouble shared;
    pgp[hGCurve] = &shared;
    MSGS_GCurveSpline2 rec{0, 0, 8, 4, ctrl.data(), 7, 7};
    // A 3-D whole-spline request is passed on to the object in slot hGCurve with the range filled
    // in. For four open points that range is 0 to 3, in place of the 7 and 7 given.
    EXPECT_EQ(m_curve->Msg(MSG_GCurveSpline3, &rec), nullptr);
    EXPECT_EQ(shared.lastId, MSG_GCurveSpline3Range);
    EXPECT_EQ(shared.got.t0, 0);
    EXPECT_EQ(shared.got.t1, 3);
    pgp[hGCurve] = m_curve;

    std::vector<GPOINT3D> pts = Ask<GPOINT3D>(MSG_GCurveSpline3, &rec);
    // The range 0 to 3 at 8 steps gives 3·8 + 1 = 25 points.
    ASSERT_EQ(pts.size(), 25u);
    EXPECT_NEAR(pts.front().z, 0, 1e-12);
    EXPECT_NEAR(pts.back().z, 3, 1e-12);
    rec.closed = 1;
    pts = Ask<GPOINT3D>(MSG_GCurveSpline3, &rec);
    ASSERT_EQ(pts.size(), 33u);
    EXPECT_NEAR(pts.front().x, pts.back().x, 1e-12);
}

TEST_F(GCurveTest, CubicBezier)
{
    GPOINT2D ctrl[] = {{0, 0}, {0, 3}, {3, 3}, {3, 0}};
    ArrPtr arr(MakeArray(sizeof(GPOINT2D), 0, 8));
    arr->ArrayAppend(ctrl, 4);
    // The range 0 to 3 is spread over the curve's u from 0 to 1. At 4 steps per unit that gives 13
    // points, and point 6 is at u = 0.5.
    MSGS_GCurveBezier2 rec{0xDEAD, 4, 0, 3, arr.get()};
    std::vector<GPOINT2D> pts = Ask(MSG_GCurveBezier2, &rec);
    ASSERT_EQ(pts.size(), 13u);
    ExpectPt(pts.front(), 0, 0);
    ExpectPt(pts[6], 1.5, 2.25);
    ExpectPt(pts.back(), 3, 0);
    rec.t0 = 1.5;   // half the curve from u = 0.5
    pts = Ask(MSG_GCurveBezier2, &rec);
    ASSERT_EQ(pts.size(), 7u);
    ExpectPt(pts.front(), 1.5, 2.25);

    GPOINT3D c3[] = {{0, 0, 0}, {0, 3, 1}, {3, 3, 2}, {3, 0, 3}};
    ArrPtr arr3(MakeArray(sizeof(GPOINT3D), 0, 8));
    arr3->ArrayAppend(c3, 4);
    MSGS_GCurveBezier2 rec3{0, 0, 0, 3, arr3.get()};
    std::vector<GPOINT3D> p3 = Ask<GPOINT3D>(MSG_GCurveBezier3, &rec3);
    ASSERT_EQ(p3.size(), 49u);   // the default 16 steps per unit
    // Point 24 of 48 is at u = 0.5, where z, rising evenly from 0 to 3, is 1.5.
    EXPECT_NEAR(p3[24].z, 1.5, 1e-12);

    // Fewer than four control points, or points of the other kind: nothing.
    ArrPtr three(MakeArray(sizeof(GPOINT2D), 0, 8));
    three->ArrayAppend(ctrl, 3);
    rec.ctrl = three.get();
    EXPECT_EQ(m_curve->Msg(MSG_GCurveBezier2, &rec), nullptr);
    rec.ctrl = arr3.get();
    EXPECT_EQ(m_curve->Msg(MSG_GCurveBezier2, &rec), nullptr);
    rec.ctrl = nullptr;
    EXPECT_EQ(m_curve->Msg(MSG_GCurveBezier2, &rec), nullptr);
}

} // namespace
