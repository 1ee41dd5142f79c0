/*
 * Checks the 4 × 4 transform helpers and the quaternion helpers against each other and against
 * hand-worked numbers. A matrix starts as the identity, and the rotation, scale and translation
 * builders are then called on it; each builder adds its step after the ones already held. Points,
 * directions, sizes, lengths and angles are then pushed through these matrices. Quaternions are
 * made from an angle and axis, from two directions, from a matrix or from three orientation
 * angles. Each route is checked by turning a point both ways and comparing the results.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Default tolerance for point checks. Tests pass 0 instead where the arithmetic is exact, such as
// a lone translation.
constexpr double kXformEps = 1e-9;

void ExpectXformPt(const GPOINT3D& p, double x, double y, double z, double eps = kXformEps)
{
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
    EXPECT_NEAR(p.z, z, eps);
}

// Compares all sixteen entries and names the row and column on failure, so a product that should
// cancel out is checked in one call.
void ExpectIdentity(const TMATD& m, double eps = 1e-9)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.m[r][c], r == c ? 1.0 : 0.0, eps) << r << "," << c;
}

// A transform made of every builder, for property checks.
TMATD Mixed()
{
    // The builders add to whatever m already holds, so every matrix in these tests starts from
    // TMIdentity.
    TMATD m;
    TMIdentity(&m);
    TMRotXY(&m, 0.3);
    TMScale(&m, 2, 3, 4);
    TMRotYZ(&m, -1.1);
    TMTran(&m, 1, -2, 5);
    TMRotZX(&m, 2.2);
    return m;
}

// The quaternion of a turn, unit length.
QROT Turn(double angle, GPOINT3D axis)
{
    // The axis arrives by value, so normalising it here leaves the caller's vector as it was and
    // gives QRotDV a unit axis.
    NormV3(&axis);
    QROT q;
    QRotDV(angle, &axis, &q);
    return q;
}

TEST(GeomXform, BuildersApplyInTheOrderGiven)
{
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, 1, 2, 3);
    GPOINT3D p{0, 0, 0};
    TFormP3(&m, &p);
    // A lone translation moves the origin by exactly its offsets, hence tolerance 0.
    ExpectXformPt(p, 1, 2, 3, 0);

    TMIdentity(&m);
    // Each quarter turn carries the first axis of its plane onto the second: XY sends x to y, YZ
    // sends y to z, ZX sends z to x.
    TMRotXY(&m, kGeomHalfPi);
    p = {1, 0, 0};
    TFormP3(&m, &p);
    ExpectXformPt(p, 0, 1, 0);
    TMIdentity(&m);
    TMRotYZ(&m, kGeomHalfPi);
    p = {0, 1, 0};
    TFormP3(&m, &p);
    ExpectXformPt(p, 0, 0, 1);
    TMIdentity(&m);
    TMRotZX(&m, kGeomHalfPi);
    p = {0, 0, 1};
    TFormP3(&m, &p);
    ExpectXformPt(p, 1, 0, 0);

    // Scale then translate: the translation is not scaled.
    TMIdentity(&m);
    // Worked: (1,1,1) is scaled to (2,3,4), and the later translation then adds 1 to each
    // coordinate, giving (3,4,5).
    TMScale(&m, 2, 3, 4);
    TMTran(&m, 1, 1, 1);
    p = {1, 1, 1};
    TFormP3(&m, &p);
    ExpectXformPt(p, 3, 4, 5, 0);
}

TEST(GeomXform, ProductTransposeAndCopy)
{
    TMATD a = Mixed();
    TMATD b;
    TMIdentity(&b);
    TMRotXY(&b, 0.7);
    TMATD ab;
    // MatMul3(a, b, ab) gives the transform that applies a first and b second. Sending p through
    // ab and q through a then b confirms this.
    MatMul3(&a, &b, &ab);
    GPOINT3D p{1, 2, 3};
    GPOINT3D q = p;
    TFormP3(&ab, &p);
    TFormP3(&a, &q);
    TFormP3(&b, &q);
    ExpectXformPt(p, q.x, q.y, q.z);
    // The output may be the first input itself, and the result must still match the separate
    // product bit for bit.
    MatMul3(&a, &b, &a);   // in place
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(a.m[r][c], ab.m[r][c]);

    TMATD t;
    CopyTM(&t, &ab);
    // Transposing swaps m[r][c] with m[c][r], so entry [3][0] of t is entry [0][3] of ab. A second
    // transpose restores every byte.
    TMTranspose(&t);
    EXPECT_EQ(t.m[3][0], ab.m[0][3]);
    EXPECT_EQ(t.m[1][2], ab.m[2][1]);
    TMTranspose(&t);
    EXPECT_EQ(0, std::memcmp(&t, &ab, sizeof t));
}

TEST(GeomXform, RotationTimesItsInverseIsIdentity)
{
    TMATD m;
    TMIdentity(&m);
    TMRotXY(&m, 0.4);
    TMRotYZ(&m, 1.3);
    TMRotZX(&m, -2.0);
    TMATD inv = m;
    TMTranspose(&inv);   // a pure rotation's inverse
    TMATD prod;
    MatMul3(&m, &inv, &prod);
    ExpectIdentity(prod);

    TMATD back;
    TMIdentity(&back);
    // back translates by (3,4,5) and then doubles; undo halves and then subtracts (3,4,5). So p
    // goes to 2(p + t), then to p + t, then back to p.
    TMTran(&back, 3, 4, 5);
    TMScale(&back, 2, 2, 2);
    TMATD undo;
    TMIdentity(&undo);
    TMScale(&undo, 0.5, 0.5, 0.5);
    TMTran(&undo, -3, -4, -5);
    MatMul3(&back, &undo, &prod);
    ExpectIdentity(prod);
}

TEST(GeomXform, ProjectiveDivisionOnlyWithM23)
{
    TMATD m;
    TMIdentity(&m);
    m.m[0][3] = 1.0;   // ignored while m[2][3] is 0
    GPOINT3D p{2, 3, 4};
    TFormP3(&m, &p);
    ExpectXformPt(p, 2, 3, 4, 0);

    TMIdentity(&m);
    // Worked: (2,4,6) passes through the identity part unchanged, w = 6 × 0.5 + 1 = 4, and
    // dividing by w gives (0.5, 1, 1.5).
    m.m[2][3] = 0.5;
    m.m[3][3] = 1.0;
    p = {2, 4, 6};
    TFormP3(&m, &p);   // w from the transformed values: 6 * 0.5 + 1
    ExpectXformPt(p, 0.5, 1, 1.5, 0);

    GPOINT2D q{2, 4};
    m.m[0][3] = 0.5;   // w = 2 * 0.5 + 4 * 0 + 1
    TFormP2(&m, &q);
    EXPECT_DOUBLE_EQ(q.x, 1);
    EXPECT_DOUBLE_EQ(q.y, 2);
    q = {2, 4};
    // A null matrix leaves the point unchanged.
    TFormP2(nullptr, &q);
    EXPECT_EQ(q.x, 2);
}

TEST(GeomXform, DirectionsSizesLengthsAndAngles)
{
    TMATD m;
    TMIdentity(&m);
    // Worked: scale (2,3,4), then a quarter turn in XY, then a translation. Direction (1,0,0)
    // scales to (2,0,0) and turns to (0,2,0). The 2D direction (0,1) scales to (0,3) and turns to
    // (−3,0).
    TMScale(&m, 2, 3, 4);
    TMRotXY(&m, kGeomHalfPi);
    TMTran(&m, 10, 10, 10);
    GPOINT3D v{1, 0, 0};
    TFormDV3(&m, &v);   // no translation
    ExpectXformPt(v, 0, 2, 0);
    GPOINT2D v2{0, 1};
    TFormDV2(&m, &v2);
    EXPECT_NEAR(v2.x, -3, kXformEps);
    EXPECT_NEAR(v2.y, 0, kXformEps);

    GSIZE2 s2{1, 1};
    // The sizes come back as the per-axis scale factors 2 and 3 (and 4 for z); the quarter turn
    // does not swap them.
    TFormSZ2(&m, &s2);
    EXPECT_NEAR(s2.cx, 2, kXformEps);
    EXPECT_NEAR(s2.cy, 3, kXformEps);
    GSIZE3 s3{1, 1, 1};
    TFormSZ3(&m, &s3);
    EXPECT_NEAR(s3.cx, 2, kXformEps);
    EXPECT_NEAR(s3.cz, 4, kXformEps);

    double len = 5;
    // Length 5 along the y direction is scaled by 3, giving 15.
    TFormD(&m, 0, 1, 0, &len);
    EXPECT_NEAR(len, 15, kXformEps);

    double ang = 0;
    // Angle 0 points along x, which the scale keeps and the quarter turn carries to π/2.
    TFormBA2(&m, &ang);
    EXPECT_NEAR(ang, kGeomHalfPi, 1e-9);
}

TEST(GeomXform, MirrorAndNonUniformTests)
{
    // Each row pins both tests for a scale of (sx, sy, 1). One negative factor mirrors, while two
    // cancel. The last two rows differ by only 2e-6, yet they land on opposite sides of the
    // non-uniform test.
    struct Case {
        double sx, sy;
        bool mirror, nonUniform;
    } cases[] = {
        {1, 1, false, false}, {-1, -1, false, false}, {-1, 1, true, false},
        {1, -1, true, false}, {2, 1, false, true},    {1, 2, false, false},
        {1.000011, 1, false, true}, {1.000009, 1, false, false},
    };
    for (const Case& c : cases) {
        TMATD m;
        TMIdentity(&m);
        TMScale(&m, c.sx, c.sy, 1);
        EXPECT_EQ(AskMirrorTForm(&m), c.mirror) << c.sx << " " << c.sy;
        EXPECT_EQ(AskNUTForm(&m), c.nonUniform) << c.sx << " " << c.sy;
    }
}

TEST(GeomXform, QuaternionProductAndTurns)
{
    QROT id;
    QIdentity(&id);
    EXPECT_EQ(id.w, 1);
    EXPECT_EQ(id.x, 0);
    QROT i{0, 1, 0, 0}, j{0, 0, 1, 0}, k;
    QMult(&i, &j, &k);   // i ⊗ j = k
    EXPECT_EQ(k.w, 0);
    EXPECT_EQ(k.z, 1);
    // Swapping the factors flips the sign, giving j ⊗ i = −k, so the product does not commute.
    QMult(&j, &i, &k);
    EXPECT_EQ(k.z, -1);

    GPOINT3D axis{0, 0, 1};
    QROT q;
    // A quarter turn about z carries x to y. QRotI applies the inverse turn and brings the point
    // back.
    QRotDV(kGeomHalfPi, &axis, &q);
    GPOINT3D p{1, 0, 0};
    QRot(&q, &p);
    ExpectXformPt(p, 0, 1, 0);
    QRotI(&q, &p);
    ExpectXformPt(p, 1, 0, 0);
}

TEST(GeomXform, QuaternionMatrixRoundTrip)
{
    // Axes of any length go through Turn, which normalises them. The angles include 0, a half turn
    // and a negative angle.
    GPOINT3D axes[] = {{0, 0, 1}, {1, 1, 1}, {1, -2, 0.5}, {1, 0, 0}, {0, 1, 1}, {-1, 1, 0}};
    double angles[] = {0.0, 0.4, 1.9, 3.141592653589793, -2.5, 3.0};
    for (const GPOINT3D& axis : axes) {
        for (double a : angles) {
            QROT q = Turn(a, axis);
            TMATD m;
            QRot2TM(&q, &m);
            // The matrix turns points as the quaternion does.
            GPOINT3D p{0.3, -1.2, 2.0};
            GPOINT3D r = p;
            TFormP3(&m, &p);
            QRot(&q, &r);
            ExpectXformPt(p, r.x, r.y, r.z);
            // And the quaternion comes back (up to its sign).
            QROT back;
            TM2QRot(&m, &back);
            // q and −q give the same rotation, so the recovered quaternion is flipped to agree
            // with q before comparing. The sign of the dot product picks the flip.
            double sign = back.w * q.w + back.x * q.x + back.y * q.y + back.z * q.z < 0 ? -1 : 1;
            EXPECT_NEAR(sign * back.w, q.w, 1e-9) << a;
            EXPECT_NEAR(sign * back.x, q.x, 1e-9) << a;
            EXPECT_NEAR(sign * back.y, q.y, 1e-9) << a;
            EXPECT_NEAR(sign * back.z, q.z, 1e-9) << a;
        }
    }
    TMATD m;
    TMIdentity(&m);
    QROT q;
    // The identity matrix must give exactly (1, 0, 0, 0), not merely a close value.
    TM2QRot(&m, &q);
    EXPECT_EQ(q.w, 1);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.z, 0);
}

TEST(GeomXform, HalfTurnAboutADiagonalStaysFinite)
{
    // Trace -1: the candidate with the largest absolute value is the trace,
    // which would give a zero root.
    QROT q = Turn(3.141592653589793, GPOINT3D{1, 1, 0});
    TMATD m;
    QRot2TM(&q, &m);
    QROT back;
    TM2QRot(&m, &back);
    EXPECT_TRUE(std::isfinite(back.w) && std::isfinite(back.x) && std::isfinite(back.y) && std::isfinite(back.z));
    // The result must still be unit length to within 1e-12.
    EXPECT_NEAR(back.w * back.w + back.x * back.x + back.y * back.y + back.z * back.z, 1.0, 1e-12);
    GPOINT3D p{1, 0, 0};
    QRot(&back, &p);
    // A half turn about the xy diagonal swaps x and y, so (1,0,0) lands on (0,1,0).
    ExpectXformPt(p, 0, 1, 0);
}

TEST(GeomXform, QuaternionFromTwoDirections)
{
    struct Case {
        GPOINT3D u, v;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0.6, 0.8, 0}},
        {{0, 0, 1}, {0.48, 0.6, 0.64}},
        {{1, 0, 0}, {1, 0, 0}},             // the same: no turn
        {{1, 0, 0}, {1, 1e-17, 0}},         // the dot product rounds above 1
        {{0, 1, 0}, {0, -1, 0}},            // opposite
        {{0.6, 0.8, 0}, {-0.6, -0.8, 0}},
    };
    for (const Case& c : cases) {
        QROT q;
        // QRotDV2 gives the turn that carries u onto v. Every pair, including equal, nearly equal
        // and opposite ones, must give a unit quaternion that maps u onto v.
        QRotDV2(&c.u, &c.v, &q);
        EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0, 1e-12);
        GPOINT3D p = c.u;
        QRot(&q, &p);
        ExpectXformPt(p, c.v.x, c.v.y, c.v.z);
    }
}

TEST(GeomXform, EqualDirectionsGiveExactlyNoTurnAndOppositeOnesAHalfTurn)
{
    // A unit direction whose dot product with itself rounds below 1.
    GPOINT3D d{0.1, 0.7, -0.3};
    // The test stops if the direction could not be normalised.
    ASSERT_TRUE(NormV3(&d));
    GPOINT3D back{-d.x, -d.y, -d.z};
    struct Case {
        const char* what;
        GPOINT3D u, v;
        double w;   // the scalar part expected
    } const cases[] = {
        {"the same direction", d, d, 1.0},
        {"the same axis", {0, 0, 1}, {0, 0, 1}, 1.0},
        {"opposite directions", d, back, 0.0},
    };
    for (const Case& c : cases) {
        QROT q;
        QRotDV2(&c.u, &c.v, &q);
        EXPECT_NEAR(q.w, c.w, 1e-15) << c.what;
        EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0, 1e-12) << c.what;
        GPOINT3D p = c.u;
        QRot(&q, &p);
        // Equal directions must give an exact identity turn, hence tolerance 0 for them.
        ExpectXformPt(p, c.v.x, c.v.y, c.v.z, c.w == 1.0 ? 0.0 : kXformEps);
    }
    QROT same;
    // The same d is checked bit for bit: each part must be exactly 1 or 0.
    QRotDV2(&d, &d, &same);
    EXPECT_EQ(same.w, 1.0);
    EXPECT_EQ(same.x, 0.0);
    EXPECT_EQ(same.y, 0.0);
    EXPECT_EQ(same.z, 0.0);
}

TEST(GeomXform, QTFormAppliesTheMatrixAfterTheTurn)
{
    QROT q = Turn(0.8, GPOINT3D{1, 2, 3});
    TMATD m;
    TMIdentity(&m);
    TMRotYZ(&m, 0.5);
    QROT r = q;
    // QTForm turns r into the turn q followed by the matrix m. A point turned by q and then
    // transformed by m confirms this.
    QTForm(&m, &r);
    GPOINT3D a{1, -1, 0.5};
    GPOINT3D b = a;
    QRot(&q, &a);
    TFormP3(&m, &a);
    QRot(&r, &b);
    ExpectXformPt(b, a.x, a.y, a.z);
}

TEST(GeomXform, OrientationAnglesRoundTrip)
{
    OANG cases[] = {{0.3, 0.5, 0.7}, {2.0, 1.0, 4.0}, {5.5, 0.2, 0.0}, {0, 0, 0}};
    for (const OANG& o : cases) {
        QROT q;
        // The quaternion must turn points as the XY, YZ and ZX builders do when called in that
        // order.
        OAng2QRot(&o, &q);
        // The quaternion turns points as the three builder turns do.
        TMATD m;
        TMIdentity(&m);
        TMRotXY(&m, o.xy);
        TMRotYZ(&m, o.yz);
        TMRotZX(&m, o.zx);
        GPOINT3D p{0.5, 1, -2};
        GPOINT3D r = p;
        TFormP3(&m, &p);
        QRot(&q, &r);
        ExpectXformPt(r, p.x, p.y, p.z);

        OANG back;
        // The recovered angles need only match modulo 2π, so std::remainder reduces each
        // difference to a value near 0. Each angle must also lie in [0, 2π].
        QRot2OAng(&q, &back);
        EXPECT_NEAR(std::remainder(back.xy - o.xy, 2 * M_PI), 0, 1e-9);
        EXPECT_NEAR(std::remainder(back.yz - o.yz, 2 * M_PI), 0, 1e-9);
        EXPECT_NEAR(std::remainder(back.zx - o.zx, 2 * M_PI), 0, 1e-9);
        for (double a : {back.xy, back.yz, back.zx}) {
            EXPECT_GE(a, 0.0);
            EXPECT_LE(a, kGeomTwoPi);
        }
    }
}

} // namespace
