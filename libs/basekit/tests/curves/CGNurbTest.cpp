// NURBS curves: construction, knots, evaluation, copies and the text dump.
#include <KvCoreFixture.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// This deleter drops a reference, for the objects that the factories and messages hand back.
struct NurbReleaser {
    void operator()(IMObject* o) const { o->Release(); }
};
using ObjPtr = std::unique_ptr<IMObject, NurbReleaser>;

// Fills the info record by message; its fields stay zeroed if the object does not answer.
MSGS_NurbGetInfo Info(IMObject* c)
{
    MSGS_NurbGetInfo info{};
    c->Msg(MSG_NurbGetInfo, &info);
    return info;
}

std::vector<double> Knots(IMObject* c)
{
    MSGS_NurbGetInfo info = Info(c);
    // Copies nKnots values out of the curve's knot storage.
    return std::vector<double>(info.knots, info.knots + info.nKnots);
}

GPOINT2D Eval2(IMObject* c, double u)
{
    // Preset to -99 so that a message which writes nothing shows up.
    GPOINT2D p{-99, -99};
    MSGS_NurbEval2 rec{u, &p};
    c->Msg(MSG_NurbEval2, &rec);
    return p;
}

void ExpectNurbPt(const GPOINT2D& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}

using NurbTest = KvCoreFixture;

TEST_F(NurbTest, OpenCubicIsItsBezier)
{
    GPOINT2D pts[] = {{0, 0}, {0, 3}, {3, 3}, {3, 0}};
    // Degree 3, open, four points, and no knots or weights given: the factory builds a clamped
    // vector of 4 + 3 + 1 = 8 knots, degree + 1 zeros followed by degree + 1 ones.
    ObjPtr c(MakeNurb2(3, false, 4, pts, nullptr, nullptr));
    ASSERT_TRUE(c);
    EXPECT_EQ(Knots(c.get()), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    MSGS_NurbGetInfo info = Info(c.get());
    EXPECT_EQ(info.degree, 3);
    EXPECT_EQ(info.closed, 0u);
    EXPECT_EQ(info.nPts, 4);
    EXPECT_EQ(info.nKnots, 8);
    EXPECT_EQ(info.rational, 0u);
    EXPECT_EQ(info.weights, nullptr);
    EXPECT_EQ(static_cast<const GPOINT2D*>(info.pts)[2].x, 3);

    ExpectNurbPt(Eval2(c.get(), 0), 0, 0);
    // At u = 0.5 the Bernstein weights are 1/8, 3/8, 3/8 and 1/8, which give (1.5, 2.25).
    ExpectNurbPt(Eval2(c.get(), 0.5), 1.5, 2.25);
    ExpectNurbPt(Eval2(c.get(), 1), 3, 0);   // the last span takes u = 1
    for (double u : {0.1, 0.3, 0.7, 0.9}) {
        double a = 1 - u;
        GPOINT2D p = Eval2(c.get(), u);
        // This is the cubic Bernstein form written out, with its zero terms left out.
        EXPECT_NEAR(p.x, 3 * u * u * a * 3 + u * u * u * 3, 1e-12);
        EXPECT_NEAR(p.y, 3 * u * a * a * 3 + 3 * u * u * a * 3, 1e-12);
    }
}

TEST_F(NurbTest, InnerKnotsAndSamples)
{
    GPOINT2D pts[] = {{0, 0}, {1, 2}, {2, -1}, {3, 2}, {4, 0}, {5, 1}};
    ObjPtr c(MakeNurb2(2, false, 6, pts, nullptr, nullptr));
    ASSERT_TRUE(c);
    // Six points at degree 2 give 9 knots: three clamped at each end, and 6 − 2 − 1 = 3 inner
    // knots spaced evenly at quarters.
    EXPECT_EQ(Knots(c.get()), (std::vector<double>{0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1}));
    // n = 4 divides u from 0 to 1 into four steps, which gives 5 points.
    MSGS_NurbPoints rec{{0, 0, 0, 0}, 4};
    ObjPtr arr(static_cast<IMObject*>(c->Msg(MSG_NurbPoints2, &rec)));
    ASSERT_TRUE(arr);
    auto* a = static_cast<IArray*>(arr.get());
    ASSERT_EQ(a->ArrayCount(), 5u);
    auto* p = static_cast<GPOINT2D*>(a->ArrayData());
    for (int i = 0; i <= 4; ++i) {
        // Each sample must equal a direct evaluation at i/4.
        GPOINT2D want = Eval2(c.get(), i / 4.0);
        ExpectNurbPt(p[i], want.x, want.y);
    }
    ExpectNurbPt(p[0], 0, 0);
    ExpectNurbPt(p[4], 5, 1);
    // The curve is a blend of its points: inside their bounding box.
    for (double u = 0; u <= 1; u += 0.05) {
        GPOINT2D q = Eval2(c.get(), u);
        EXPECT_GE(q.x, 0);
        EXPECT_LE(q.x, 5);
    }
    // n = 0 still gives one point, and the largest count below is refused with null.
    rec.n = 0;
    ObjPtr one(static_cast<IMObject*>(c->Msg(MSG_NurbPoints2, &rec)));
    ASSERT_TRUE(one);
    EXPECT_EQ(static_cast<IArray*>(one.get())->ArrayCount(), 1u);
    rec.n = 0xFFFFFFFFu;
    EXPECT_EQ(c->Msg(MSG_NurbPoints2, &rec), nullptr);
}

TEST_F(NurbTest, RationalCurvesDrawExactCircles)
{
    // A quarter circle as a rational quadratic.
    GPOINT2D pts[] = {{1, 0}, {1, 1}, {0, 1}};
    // The middle weight √½ is the cosine of half the quarter's angle, which makes the rational
    // quadratic an exact circular arc.
    double w[] = {1, std::sqrt(0.5), 1};
    ObjPtr c(MakeNurb2(2, false, 3, pts, nullptr, w));
    ASSERT_TRUE(c);
    MSGS_NurbGetInfo info = Info(c.get());
    EXPECT_EQ(info.rational, 1u);
    ASSERT_NE(info.weights, nullptr);
    EXPECT_EQ(info.weights[1], w[1]);
    for (double u = 0; u <= 1.0001; u += 0.1) {
        GPOINT2D p = Eval2(c.get(), u);
        EXPECT_NEAR(p.x * p.x + p.y * p.y, 1, 1e-12) << u;
    }
}

TEST_F(NurbTest, ClosedCurvesWrapTheirPoints)
{
    struct Case {
        std::vector<GPOINT2D> pts;
        int32_t nPts;
    } cases[] = {
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, 7},   // ends meet: two more
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 7},           // ends apart: three more
    };
    for (const Case& k : cases) {
        std::vector<double> w(k.pts.size(), 2.0);
        w[0] = w[1] = 1.0;
        w.back() = k.pts.size() == 5 ? w[0] : 2.0;   // a repeated end keeps its weight
        ObjPtr c(MakeNurb2(3, true, static_cast<int32_t>(k.pts.size()), k.pts.data(), nullptr, w.data()));
        ASSERT_TRUE(c);
        MSGS_NurbGetInfo info = Info(c.get());
        EXPECT_EQ(info.closed, 1u);
        ASSERT_EQ(info.nPts, k.nPts);
        // The knot count is degree + nPts + 1, here 3 + 7 + 1 = 11.
        EXPECT_EQ(info.nKnots, 3 + k.nPts + 1);
        auto* p = static_cast<const GPOINT2D*>(info.pts);
        // When the ends already meet, the repeated point is skipped, so wrapping starts from point
        // 1; otherwise it starts from point 0.
        size_t from = k.pts.size() == 5 ? 1 : 0;
        // Points past the given ones repeat the start; e.g. four points that do not meet become
        // seven, with indexes 4 to 6 copying 0 to 2.
        for (int32_t i = static_cast<int32_t>(k.pts.size()); i < k.nPts; ++i) {
            EXPECT_EQ(p[i].x, k.pts[from + i - k.pts.size()].x);
            // Every point has its weight, extended the same way.
            EXPECT_EQ(info.weights[i], w[from + i - k.pts.size()]);
        }
        // Uniform knots: the range 0 to 1 goes round once for a cubic.
        std::vector<double> kn = Knots(c.get());
        double step = kn[4] - kn[3];
        for (size_t i = 1; i < kn.size(); ++i)
            EXPECT_NEAR(kn[i] - kn[i - 1], step, 1e-12);
        EXPECT_EQ(kn[3], 0);
        // The domain runs from knot 3, the degree, to knot nPts = nKnots − 4, which here spans 0
        // to 1.
        EXPECT_NEAR(kn[info.nKnots - 4], 1, 1e-12);
        // Just below 1, the end of the domain, the closed curve comes back to its start.
        GPOINT2D a = Eval2(c.get(), 0), b = Eval2(c.get(), 1 - 1e-12);
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
    }
}

TEST_F(NurbTest, GivenKnotsAreKept)
{
    GPOINT3D pts[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 2}};
    double knots[] = {0, 0, 0.2, 0.7, 1};   // degree 1: 3 + 1 + 1 knots
    ObjPtr c(MakeNurb3(1, false, 3, pts, knots, nullptr));
    ASSERT_TRUE(c);
    EXPECT_EQ(Knots(c.get()), (std::vector<double>{0, 0, 0.2, 0.7, 1}));
    // A polyline that reaches each point at its own knot.
    struct Case {
        double u, z;
    } cases[] = {{0, 0}, {0.1, 0.5}, {0.2, 1}, {0.45, 1.5}, {0.7, 2}};
    for (const Case& k : cases) {
        GPOINT3D p{};
        MSGS_NurbEval3 rec{k.u, &p};
        c->Msg(MSG_NurbEval3, &rec);
        EXPECT_NEAR(p.z, k.z, 1e-12) << k.u;
    }
    MSGS_NurbPoints pr{{0, 0, 0, 0}, 2};
    ObjPtr arr(static_cast<IMObject*>(c->Msg(MSG_NurbPoints3, &pr)));
    ASSERT_TRUE(arr);
    auto* a = static_cast<IArray*>(arr.get());
    ASSERT_EQ(a->ArrayElemSize(), sizeof(GPOINT3D));
    // Samples are spaced evenly over u from 0 to 1, so point 1 is at u = 0.5, where z = 1 + (0.5 −
    // 0.2)/0.5 = 1.6.
    EXPECT_NEAR(static_cast<GPOINT3D*>(a->ArrayData())[1].z, 1.6, 1e-12);
}

TEST_F(NurbTest, EachClassAnswersOnlyItsOwnPoints)
{
    GPOINT2D p2[] = {{0, 0}, {1, 1}};
    GPOINT3D p3[] = {{0, 0, 0}, {1, 1, 1}};
    ObjPtr c2(MakeNurb2(1, false, 2, p2, nullptr, nullptr));
    ObjPtr c3(MakeNurb3(1, false, 2, p3, nullptr, nullptr));
    ASSERT_TRUE(c2 && c3);
    GPOINT3D out3{7, 7, 7};
    MSGS_NurbEval3 e3{0.5, &out3};
    EXPECT_EQ(c2->Msg(MSG_NurbEval3, &e3), nullptr);
    EXPECT_EQ(out3.x, 7);   // nothing written
    GPOINT2D out2{7, 7};
    MSGS_NurbEval2 e2{0.5, &out2};
    EXPECT_EQ(c3->Msg(MSG_NurbEval2, &e2), nullptr);
    EXPECT_EQ(out2.x, 7);
    MSGS_NurbPoints pr{{0, 0, 0, 0}, 2};
    EXPECT_EQ(c2->Msg(MSG_NurbPoints3, &pr), nullptr);
    EXPECT_EQ(c3->Msg(MSG_NurbPoints2, &pr), nullptr);
    EXPECT_EQ(c2->Msg(0x3303, nullptr), nullptr);
    EXPECT_EQ(c2->Msg(0, nullptr), nullptr);
    c3->Msg(MSG_NurbEval3, &e3);
    EXPECT_NEAR(out3.z, 0.5, 1e-12);
}

TEST_F(NurbTest, DefinitionsThatMakeNoCurve)
{
    GPOINT2D pts[] = {{0, 0}, {1, 1}, {2, 0}};
    // These are refused: a degree under 1, fewer points than degree + 1, a count of zero or less,
    // no point data, and an unreasonable degree.
    EXPECT_EQ(MakeNurb2(0, false, 3, pts, nullptr, nullptr), nullptr);
    EXPECT_EQ(MakeNurb2(3, false, 3, pts, nullptr, nullptr), nullptr);   // too few points
    EXPECT_EQ(MakeNurb2(2, false, 0, pts, nullptr, nullptr), nullptr);
    EXPECT_EQ(MakeNurb2(2, false, -5, pts, nullptr, nullptr), nullptr);
    EXPECT_EQ(MakeNurb2(2, false, 3, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(MakeNurb2(5, true, 3, pts, nullptr, nullptr), nullptr);    // cannot wrap
    EXPECT_EQ(MakeNurb2(1, true, 2, pts, nullptr, nullptr), nullptr);    // no uniform step
    EXPECT_EQ(MakeNurb2(100000, false, 3, pts, nullptr, nullptr), nullptr);
}

TEST_F(NurbTest, CopiesAreDeep)
{
    GPOINT2D pts[] = {{0, 0}, {1, 2}, {2, 0}, {3, 1}};
    double w[] = {1, 2, 3, 4};
    ObjPtr c(MakeNurb2(2, true, 4, pts, nullptr, w));
    ASSERT_TRUE(c);
    // MSG_NurbCopy hands back a new object, and the caller owns one reference to it.
    ObjPtr copy(static_cast<IMObject*>(c->Msg(MSG_NurbCopy, nullptr)));
    ASSERT_TRUE(copy);
    MSGS_NurbGetInfo a = Info(c.get()), b = Info(copy.get());
    EXPECT_EQ(a.degree, b.degree);
    EXPECT_EQ(a.closed, b.closed);
    EXPECT_EQ(a.nPts, b.nPts);
    EXPECT_EQ(a.nKnots, b.nKnots);
    EXPECT_EQ(a.rational, b.rational);
    // Distinct point and knot storage shows the copy owns its own arrays.
    EXPECT_NE(a.pts, b.pts);
    EXPECT_NE(a.knots, b.knots);
    EXPECT_EQ(Knots(c.get()), Knots(copy.get()));
    EXPECT_EQ(b.weights[3], 4);
    // The copy answers as its own class and outlives the original.
    GPOINT2D before = Eval2(c.get(), 0.37);
    c.reset();
    ExpectNurbPt(Eval2(copy.get(), 0.37), before.x, before.y);
}

TEST_F(NurbTest, DumpText)
{
    GPOINT2D pts[] = {{0, 0}, {1.5, 2}};
    ObjPtr c(MakeNurb2(1, false, 2, pts, nullptr, nullptr));
    ASSERT_TRUE(c);
    // The dump is appended after the string's existing text.
    IStr* s = MakeStr(u"[");
    c->Msg(MSG_NurbDump, s);
    std::u16string got(s->StrText());
    s->Release();
    EXPECT_EQ(got, std::u16string(u"[\nCGNurb2 object: Rational = 0\n degree: 1\n closed: 0\n nPts: 2\n nKnots: 4\n"
                                  u"point 0: x=0, y=0point 1: x=1.5, y=2\r\n"
                                  u"  knot 0: 0  knot 1: 0  knot 2: 1  knot 3: 1\r\n"));

    GPOINT3D p3[] = {{0, 0, 0}, {1, 2, 0.25}};
    double w[] = {1, 0.5};
    ObjPtr r(MakeNurb3(1, false, 2, p3, nullptr, w));
    ASSERT_TRUE(r);
    s = MakeStr();
    r->Msg(MSG_NurbDump, s);
    got = s->StrText();
    s->Release();
    EXPECT_NE(got.find(u"CGNurb2 object: Rational = 1\n"), std::u16string::npos);
    EXPECT_NE(got.find(u"point 1: x=1, y=2, z=0.25, w=0.5\r\n"), std::u16string::npos);
    ObjPtr plain(MakeNurb3(1, false, 2, p3, nullptr, nullptr));
    s = MakeStr();
    plain->Msg(MSG_NurbDump, s);
    got = s->StrText();
    s->Release();
    EXPECT_NE(got.find(u"point 1: x=1, y=2. z=0.25\r\n"), std::u16string::npos);
    // A null string gets no dump and a null answer.
    EXPECT_EQ(c->Msg(MSG_NurbDump, nullptr), nullptr);
}

} // namespace
