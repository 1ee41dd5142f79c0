/*
 * 4 x 4 transformation matrices and rotation quaternions for 2-D and 3-D geometry. Matrices act on
 * row vectors, p · M, with the translation in row 3; the rotate, scale and translate builders
 * post-multiply, so each new step applies after those already in the matrix. Points, directions,
 * sizes, lengths and angles are mapped through TFormP3 or reduced forms of it. Quaternions rotate
 * through the conjugate sandwich in QRot, and the remaining functions convert between quaternions,
 * matrices, axis-angle pairs and the three plane angles of OANG.
 */
#include "basekit/geometry/GeomXform.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "basekit/geometry/GeomBasic.h"

namespace {

// Post-multiplies m by the identity with the 2 x 2 block (i, j) set to
// [[c, s], [-s, c]]: a turn from axis i towards axis j.
void PostRotate(TMATD* m, int i, int j, double angle)
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    TMATD r;
    TMIdentity(&r);
    // With row vectors, coordinate i becomes x_i·c - x_j·s and coordinate j becomes x_i·s + x_j·c;
    // for (0, 1) at 90°, (1, 0, 0) becomes (0, 1, 0).
    r.m[i][i] = c;
    r.m[i][j] = s;
    r.m[j][i] = -s;
    r.m[j][j] = c;
    MatMul3(m, &r, m);
}

QROT Conj(const QROT* q)
{
    // For a unit quaternion this is its inverse.
    return QROT{q->w, -q->x, -q->y, -q->z};
}

// The vector part of first ⊗ (0, p) ⊗ second.
void QSandwich(const QROT* first, const QROT* second, GPOINT3D* p)
{
    QROT v{0.0, p->x, p->y, p->z};
    QROT t;
    QMult(first, &v, &t);
    // QMult builds its result in a local, so t may be both operand and result.
    QMult(&t, second, &t);
    *p = GPOINT3D{t.x, t.y, t.z};
}

} // namespace

void TMIdentity(TMATD* m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m->m[r][c] = r == c ? 1.0 : 0.0;
}

void CopyTM(TMATD* dst, const TMATD* src)
{
    *dst = *src;
}

void MatMul3(const TMATD* a, const TMATD* b, TMATD* out)
{
    // The result is built in a local first, so out may be a or b; the builders rely on this when
    // they pass m as both.
    TMATD r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
    *out = r;
}

void TMTranspose(TMATD* m)
{
    // Only the pairs above the diagonal are swapped, each once.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            std::swap(m->m[i][j], m->m[j][i]);
}

void TMRotXY(TMATD* m, double angle)
{
    PostRotate(m, 0, 1, angle);
}

void TMRotYZ(TMATD* m, double angle)
{
    PostRotate(m, 1, 2, angle);
}

void TMRotZX(TMATD* m, double angle)
{
    PostRotate(m, 2, 0, angle);
}

void TMScale(TMATD* m, double sx, double sy, double sz)
{
    TMATD s;
    TMIdentity(&s);
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    s.m[2][2] = sz;
    // Scales about the origin, after m's existing steps.
    MatMul3(m, &s, m);
}

void TMTran(TMATD* m, double dx, double dy, double dz)
{
    TMATD t;
    TMIdentity(&t);
    // The translation goes in row 3, where the implicit fourth component 1 of a row vector picks
    // it up.
    t.m[3][0] = dx;
    t.m[3][1] = dy;
    t.m[3][2] = dz;
    MatMul3(m, &t, m);
}

void TFormP3(const TMATD* m, GPOINT3D* p)
{
    const auto& a = m->m;
    double x = p->x * a[0][0] + p->y * a[1][0] + p->z * a[2][0] + a[3][0];
    double y = p->x * a[0][1] + p->y * a[1][1] + p->z * a[2][1] + a[3][1];
    double z = p->x * a[0][2] + p->y * a[1][2] + p->z * a[2][2] + a[3][2];
    // The divide by w happens only when a[2][3] is non-zero; otherwise the matrix is used as
    // affine.
    if (a[2][3] != 0.0) {
        double w = x * a[0][3] + y * a[1][3] + z * a[2][3] + a[3][3];
        x /= w;
        y /= w;
        z /= w;
    }
    *p = GPOINT3D{x, y, z};
}

void TFormP2(const TMATD* m, GPOINT2D* p)
{
    // A null matrix leaves the point as it is. z is taken as 0, so row 2 serves only as the switch
    // for the divide.
    if (!m)
        return;
    const auto& a = m->m;
    double x = p->x * a[0][0] + p->y * a[1][0] + a[3][0];
    double y = p->x * a[0][1] + p->y * a[1][1] + a[3][1];
    if (a[2][3] != 0.0) {
        double w = x * a[0][3] + y * a[1][3] + a[3][3];
        x /= w;
        y /= w;
    }
    *p = GPOINT2D{x, y};
}

void TFormDV3(const TMATD* m, GPOINT3D* v)
{
    const auto& a = m->m;
    // Row 3 is skipped, so translation does not move a direction, and there is no divide.
    GPOINT3D r{v->x * a[0][0] + v->y * a[1][0] + v->z * a[2][0],
               v->x * a[0][1] + v->y * a[1][1] + v->z * a[2][1],
               v->x * a[0][2] + v->y * a[1][2] + v->z * a[2][2]};
    *v = r;
}

void TFormDV2(const TMATD* m, GPOINT2D* v)
{
    const auto& a = m->m;
    GPOINT2D r{v->x * a[0][0] + v->y * a[1][0], v->x * a[0][1] + v->y * a[1][1]};
    *v = r;
}

void TFormSZ2(const TMATD* m, GSIZE2* size)
{
    // Each edge of the size is mapped as a vector from the origin and then measured, so the
    // results are never negative; a quarter turn keeps (3, 4) and a scale by 2 gives (6, 8).
    GPOINT3D o{0.0, 0.0, 0.0};
    GPOINT3D px{size->cx, 0.0, 0.0};
    GPOINT3D py{0.0, size->cy, 0.0};
    TFormP3(m, &o);
    TFormP3(m, &px);
    TFormP3(m, &py);
    size->cx = Dist2Pts3(&o, &px);
    size->cy = Dist2Pts3(&o, &py);
}

void TFormSZ3(const TMATD* m, GSIZE3* size)
{
    GSIZE2 s2{size->cx, size->cy};
    TFormSZ2(m, &s2);
    GPOINT3D o{0.0, 0.0, 0.0};
    GPOINT3D pz{0.0, 0.0, size->cz};
    TFormP3(m, &o);
    TFormP3(m, &pz);
    *size = GSIZE3{s2.cx, s2.cy, Dist2Pts3(&o, &pz)};
}

void TFormD(const TMATD* m, double dx, double dy, double dz, double* len)
{
    GPOINT3D o{0.0, 0.0, 0.0};
    // The result is the length of the mapped vector, so a pure translation leaves len unchanged.
    GPOINT3D p{*len * dx, *len * dy, *len * dz};
    TFormP3(m, &o);
    TFormP3(m, &p);
    *len = Dist2Pts3(&o, &p);
}

void TFormBA2(const TMATD* m, double* angle)
{
    // The angle of the mapped unit vector is measured from the mapped origin, so translation does
    // not change it.
    GPOINT3D o{0.0, 0.0, 0.0};
    GPOINT3D p{std::cos(*angle), std::sin(*angle), 0.0};
    TFormP3(m, &o);
    TFormP3(m, &p);
    *angle = Angle(o.x, o.y, p.x, p.y);
}

bool AskMirrorTForm(const TMATD* m)
{
    // Only the signs on the diagonal are compared; a scale of (-1, 1) counts as a mirror, but (-1,
    // -1), a half turn, does not.
    return (m->m[0][0] < 0.0) != (m->m[1][1] < 0.0);
}

bool AskNUTForm(const TMATD* m)
{
    constexpr double kNonUniformTol = 0.00001;
    // The difference is signed; a scale of (2, 1) gives 1, which is above the tolerance.
    return std::fabs(m->m[0][0]) - std::fabs(m->m[1][1]) >= kNonUniformTol;
}

void QIdentity(QROT* q)
{
    *q = QROT{1.0, 0.0, 0.0, 0.0};
}

void QMult(const QROT* a, const QROT* b, QROT* out)
{
    // Hamilton product a ⊗ b with w as the scalar part, built in a local so that out may alias a
    // or b.
    QROT r{a->w * b->w - a->x * b->x - a->y * b->y - a->z * b->z,
           a->w * b->x + a->x * b->w + a->y * b->z - a->z * b->y,
           a->w * b->y - a->x * b->z + a->y * b->w + a->z * b->x,
           a->w * b->z + a->x * b->y - a->y * b->x + a->z * b->w};
    *out = r;
}

void QRot(const QROT* q, GPOINT3D* p)
{
    // Computes conj(q) ⊗ p ⊗ q; for a unit q this turns p just as TFormP3 does with the matrix
    // QRot2TM makes from q.
    QROT c = Conj(q);
    QSandwich(&c, q, p);
}

void QRotI(const QROT* q, GPOINT3D* p)
{
    // Computes q ⊗ p ⊗ conj(q), which undoes QRot for a unit q.
    QROT c = Conj(q);
    QSandwich(q, &c, p);
}

void QRot2TM(const QROT* q, TMATD* m)
{
    // The rotation of a unit q laid out for row vectors; row 3 and column 3 are those of the
    // identity, so there is no translation or divide.
    double w = q->w, x = q->x, y = q->y, z = q->z;
    *m = TMATD{{{1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * w * z, 2 * x * z + 2 * w * y, 0.0},
                {2 * x * y + 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * w * x, 0.0},
                {2 * x * z - 2 * w * y, 2 * y * z + 2 * w * x, 1 - 2 * x * x - 2 * y * y, 0.0},
                {0.0, 0.0, 0.0, 1.0}}};
}

void TM2QRot(const TMATD* m, QROT* q)
{
    // Reads only the upper 3 x 3 block, and the result is a unit quaternion only when that block
    // is a pure rotation. Each candidate is 4c² - 1 for one component c: the trace for w and the
    // signed diagonal sums for x, y and z.
    const auto& a = m->m;
    double cand[4] = {a[0][0] + a[1][1] + a[2][2], a[0][0] - a[1][1] - a[2][2],
                      a[1][1] - a[0][0] - a[2][2], a[2][2] - a[0][0] - a[1][1]};
    // The largest signed candidate: the four add up to 0, so it is never
    // negative and the root below never vanishes (a half turn about a
    // diagonal axis has a trace of -1, whose absolute value would win).
    int pick = 0;
    for (int i = 1; i < 4; ++i)
        if (cand[i] > cand[pick])
            pick = i;
    double half = std::sqrt(cand[pick] + 1.0) / 2.0;
    // k = 1 / (4·half) turns each off-diagonal sum or difference, which is 4 times a product with
    // the chosen component, into another component; for example a[2][1] - a[1][2] = 4wx.
    double k = 0.25 / half;
    switch (pick) {
    case 0:
        *q = QROT{half, k * (a[2][1] - a[1][2]), k * (a[0][2] - a[2][0]), k * (a[1][0] - a[0][1])};
        break;
    case 1:
        *q = QROT{k * (a[2][1] - a[1][2]), half, k * (a[1][0] + a[0][1]), k * (a[2][0] + a[0][2])};
        break;
    case 2:
        *q = QROT{k * (a[0][2] - a[2][0]), k * (a[1][0] + a[0][1]), half, k * (a[2][1] + a[1][2])};
        break;
    default:
        *q = QROT{k * (a[1][0] - a[0][1]), k * (a[2][0] + a[0][2]), k * (a[2][1] + a[1][2]), half};
        break;
    }
}

void QRotDV(double angle, const GPOINT3D* axis, QROT* q)
{
    // The vector part is negated to match QRot's conj(q) ⊗ p ⊗ q. The axis is used as given, so it
    // must have unit length for q to be a unit quaternion.
    double s = std::sin(angle / 2.0);
    *q = QROT{std::cos(angle / 2.0), -s * axis->x, -s * axis->y, -s * axis->z};
}

void QRotDV2(const GPOINT3D* u, const GPOINT3D* v, QROT* q)
{
    // The angle from the sine and cosine together: acos of a dot product
    // that rounds a little below 1 would turn equal directions by a hair.
    GPOINT3D axis;
    CrossP3(u, v, &axis);
    double dot = DotP3(u, v);
    double angle = std::atan2(LenV3(&axis), dot);
    if (!NormV3(&axis)) {
        // Parallel directions: the same one needs no turn; opposite ones
        // (the angle is then a half turn) may use any axis square to u.
        if (dot >= 0.0) {
            QIdentity(q);
            return;
        }
        // For a unit u, an x component below 0.9 leaves u far enough from the x axis for a usable
        // cross product; otherwise the y axis is used.
        GPOINT3D other = std::fabs(u->x) < 0.9 ? GPOINT3D{1.0, 0.0, 0.0} : GPOINT3D{0.0, 1.0, 0.0};
        CrossP3(u, &other, &axis);
        if (!NormV3(&axis)) {
            QIdentity(q);
            return;
        }
    }
    // Uses the same sign convention as QRotDV, so QRot with q turns u's direction onto v's.
    double h = angle / 2.0;
    double s = std::sin(h);
    *q = QROT{std::cos(h), -s * axis.x, -s * axis.y, -s * axis.z};
}

void QTForm(const TMATD* m, QROT* q)
{
    TMATD r;
    QRot2TM(q, &r);
    // The rotation comes first and then m; TM2QRot reads only the 3 x 3 block, so m's translation
    // is dropped.
    MatMul3(&r, m, &r);
    TM2QRot(&r, q);
}

void OAng2QRot(const OANG* o, QROT* q)
{
    TMATD m;
    TMIdentity(&m);
    // The turns are applied in XY, YZ, ZX order, each after the one before.
    TMRotXY(&m, o->xy);
    TMRotYZ(&m, o->yz);
    TMRotZX(&m, o->zx);
    TM2QRot(&m, q);
}

void QRot2OAng(const QROT* q, OANG* o)
{
    GPOINT3D zdir{0.0, 0.0, 1.0};
    GPOINT3D xdir{1.0, 0.0, 0.0};
    // The turned z and x axes fix the orientation, and DV2OAng reads the three angles back from
    // them.
    QRot(q, &zdir);
    QRot(q, &xdir);
    DV2OAng(&zdir, &xdir, o);
}

void DV2OAng(const GPOINT3D* zdir, const GPOINT3D* xdir, OANG* o)
{
    GPOINT3D z = *zdir;
    GPOINT3D x = *xdir;
    // zx is zdir's angle in the ZX plane, and turning by -zx brings zdir into the YZ plane, where
    // yz is read. x is then turned back by -yz, so its angle in the XY plane gives xy.
    double zx = std::atan2(z.x, z.z);
    TMATD m;
    TMIdentity(&m);
    TMRotZX(&m, -zx);
    TFormP3(&m, &z);
    TFormP3(&m, &x);
    double yz = std::atan2(-z.y, z.z);
    TMIdentity(&m);
    TMRotYZ(&m, -yz);
    TFormP3(&m, &x);
    double xy = std::atan2(x.y, x.x);
    *o = OANG{ANorm(xy), ANorm(yz), ANorm(zx)};
}
