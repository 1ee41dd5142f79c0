/*
 * Small stateless numeric helpers for the geometry code: distances and path lengths, angles held
 * in 0 to 2π by ANorm, conversions between polar and ellipse angles, polar-to-point conversion and
 * rotation, 3D vector arithmetic, point copies and swaps, comparisons against kGeomTol, NaN bit
 * handling, rectangle ordering and containment, and 0–255 channel scaling. Many overloads forward
 * to a coordinate form, such as Dist2Pts, Ang2Pts, PConv2 and Rotate2, so each behaviour lives in
 * one place. CrossP3 and SinCosRotate compute into temporaries first, so their output may alias an
 * input.
 */
#include "basekit/geometry/GeomBasic.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Beyond this many turns the normalising loops would take long (and never end
// for an infinity): such angles are reduced by fmod first.
constexpr double kANormLoopLimit = 64.0 * kGeomTwoPi;

} // namespace

double Dist2Pts(const GPOINT2D* a, const GPOINT2D* b)
{
    return Dist2Pts(a->x, a->y, b->x, b->y);
}

double Dist2Pts(double x1, double y1, double x2, double y2)
{
    return std::sqrt(Dist2PtsSq(x1, y1, x2, y2));
}

double Dist2PtsSq(const GPOINT2D* a, const GPOINT2D* b)
{
    return Dist2PtsSq(a->x, a->y, b->x, b->y);
}

double Dist2PtsSq(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1;
    double dy = y2 - y1;
    return dx * dx + dy * dy;
}

double Dist2Pts3(const GPOINT3D* a, const GPOINT3D* b)
{
    double dx = b->x - a->x;
    double dy = b->y - a->y;
    double dz = b->z - a->z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double Ang2Pts(const GPOINT2D* from, const GPOINT2D* to)
{
    return Angle(from->x, from->y, to->x, to->y);
}

double Angle(double x1, double y1, double x2, double y2)
{
    return ANorm(std::atan2(y2 - y1, x2 - x1));
}

void AngCS2Pts(const GPOINT2D* from, const GPOINT2D* to, double* cosOut, double* sinOut)
{
    // The points must not coincide: d is then zero and neither output is finite.
    double d = Dist2Pts(from, to);
    *cosOut = (to->x - from->x) / d;
    *sinOut = (to->y - from->y) / d;
}

double ANorm(double angle)
{
    // NaN and infinities give NaN. Any other angle ends in 0 to 2π, with exactly 2π kept as it is;
    // for example -π/2 becomes 3π/2.
    if (!std::isfinite(angle))
        return std::numeric_limits<double>::quiet_NaN();
    if (std::fabs(angle) > kANormLoopLimit)
        angle = std::fmod(angle, kGeomTwoPi);
    while (angle < 0.0)
        angle += kGeomTwoPi;
    while (angle > kGeomTwoPi)
        angle -= kGeomTwoPi;
    return angle;
}

double E2CAngle(double angle, double ratio, double rotation)
{
    double a = angle - rotation;
    // The angle is taken relative to rotation, and the result is rotation plus an atan2 value in
    // -π to π, not normalised; C2EAngle multiplies by ratio where this divides, so each undoes the
    // other.
    return rotation + std::atan2(std::sin(a) / ratio, std::cos(a));
}

double C2EAngle(double angle, double ratio, double rotation)
{
    double a = angle - rotation;
    return rotation + std::atan2(std::sin(a) * ratio, std::cos(a));
}

double LengthPath2(unsigned n, const GPOINT2D* pts)
{
    double len = 0.0;
    // Fewer than two points give 0.
    for (unsigned i = 1; i < n; ++i)
        len += Dist2Pts(&pts[i - 1], &pts[i]);
    return len;
}

double LengthPath3(unsigned n, const GPOINT3D* pts)
{
    double len = 0.0;
    for (unsigned i = 1; i < n; ++i)
        len += Dist2Pts3(&pts[i - 1], &pts[i]);
    return len;
}

int OptSegs(double r, double t)
{
    constexpr int kMinSegs = 8;
    constexpr int kMaxSegs = 256;
    // Radii below half the tolerance, or near zero, get no segments. Example: r 100 and t 0.02
    // give d 0.01 and v about 222.14, so 222 segments; any other result is held to 8 through 256.
    if (r < t * 0.5 || std::fabs(r) < kGeomTol)
        return 0;
    double d = std::sqrt(t * 0.5 / r);
    double v = 2.2214 / d - d * 0.1851;
    // Clamped before the conversion: a zero tolerance gives an infinite count.
    if (!(v >= kMinSegs))
        return kMinSegs;
    if (v >= kMaxSegs)
        return kMaxSegs;
    return static_cast<int>(v);
}

void PConv2(double cx, double cy, double angle, double dist, GPOINT2D* out)
{
    out->x = cx + dist * std::cos(angle);
    out->y = cy + dist * std::sin(angle);
}

void PConv2(const GPOINT2D* c, double angle, double dist, GPOINT2D* out)
{
    PConv2(c->x, c->y, angle, dist, out);
}

void PConvCS2(double cx, double cy, double cosA, double sinA, double dist, GPOINT2D* out)
{
    out->x = cx + dist * cosA;
    out->y = cy + dist * sinA;
}

void Rotate2(double angle, double* x, double* y)
{
    SinCosRotate(std::sin(angle), std::cos(angle), x, y);
}

void Rotate2(GPOINT2D* p, double angle, const GPOINT2D* center)
{
    double x = p->x - center->x;
    double y = p->y - center->y;
    Rotate2(angle, &x, &y);
    p->x = center->x + x;
    p->y = center->y + y;
}

void SinCosRotate(double sinA, double cosA, double* x, double* y)
{
    double nx = *x * cosA - *y * sinA;
    double ny = *x * sinA + *y * cosA;
    *x = nx;
    *y = ny;
}

double LenV3(const GPOINT3D* v)
{
    return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

bool NormV3(GPOINT3D* v)
{
    double len = LenV3(v);
    // Vectors shorter than kGeomTol are left unchanged and report false.
    if (len < kGeomTol)
        return false;
    v->x /= len;
    v->y /= len;
    v->z /= len;
    return true;
}

double DotP3(const GPOINT3D* a, const GPOINT3D* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

void CrossP3(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out)
{
    GPOINT3D r{a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    *out = r;
}

void NegV3(GPOINT3D* v)
{
    v->x = -v->x;
    v->y = -v->y;
    v->z = -v->z;
}

void VAdd(const GPOINT3D* p, const GPOINT3D* v, double s, GPOINT3D* out)
{
    out->x = p->x + s * v->x;
    out->y = p->y + s * v->y;
    out->z = p->z + s * v->z;
}

void VAdd(GPOINT3D* p, const GPOINT3D* v)
{
    p->x += v->x;
    p->y += v->y;
    p->z += v->z;
}

void PtAdd(const GPOINT2D* a, const GPOINT2D* b, GPOINT2D* out)
{
    out->x = a->x + b->x;
    out->y = a->y + b->y;
}

void PtAdd(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out)
{
    out->x = a->x + b->x;
    out->y = a->y + b->y;
    out->z = a->z + b->z;
}

void PtSub(const GPOINT2D* a, const GPOINT2D* b, GPOINT2D* out)
{
    out->x = a->x - b->x;
    out->y = a->y - b->y;
}

void PtSub(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out)
{
    out->x = a->x - b->x;
    out->y = a->y - b->y;
    out->z = a->z - b->z;
}

void MidPt2(const GPOINT2D* a, const GPOINT2D* b, GPOINT2D* out)
{
    out->x = (a->x + b->x) * 0.5;
    out->y = (a->y + b->y) * 0.5;
}

void MidPt3(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out)
{
    out->x = (a->x + b->x) * 0.5;
    out->y = (a->y + b->y) * 0.5;
    out->z = (a->z + b->z) * 0.5;
}

void PtCopy(const GPOINT2D* p, GPOINT3D* out)
{
    *out = GPOINT3D{p->x, p->y, 0.0};
}

void PtCopy(const GPOINT3D* p, GPOINT2D* out)
{
    *out = GPOINT2D{p->x, p->y};
}

void Point3(const GPOINT2D* p, GPOINT3D* out)
{
    PtCopy(p, out);
}

void Point2(const GPOINT3D* p, GPOINT2D* out)
{
    PtCopy(p, out);
}

void SwapDbl(double* a, double* b)
{
    std::swap(*a, *b);
}

void SwapInt(int32_t* a, int32_t* b)
{
    std::swap(*a, *b);
}

void SwapInt64(int64_t* a, int64_t* b)
{
    std::swap(*a, *b);
}

void SwapPt2(GPOINT2D* a, GPOINT2D* b)
{
    std::swap(*a, *b);
}

void SwapPt3(GPOINT3D* a, GPOINT3D* b)
{
    std::swap(*a, *b);
}

bool DNZero(double x)
{
    return std::fabs(x) < kGeomTol;
}

bool DNSame(double a, double b)
{
    return std::fabs(a - b) < kGeomTol;
}

bool DNSame2(const GPOINT2D* p, const GPOINT2D* q)
{
    // Coordinates are compared one by one, not by distance between the points.
    return DNSame(p->x, q->x) && DNSame(p->y, q->y);
}

bool DNSame3(const GPOINT3D* p, const GPOINT3D* q)
{
    return DNSame(p->x, q->x) && DNSame(p->y, q->y) && DNSame(p->z, q->z);
}

bool IsNAN(const double* v)
{
    constexpr uint64_t kExponentBits = 0x7FF0000000000000ull;
    uint64_t bits;
    std::memcpy(&bits, v, sizeof bits);
    // All eleven exponent bits set marks both NaN and infinity in IEEE 754, so an infinite value
    // reports true as well.
    return (bits & kExponentBits) == kExponentBits;
}

void SetNAN(double* v)
{
    // All bits set form a NaN, which IsNAN reports.
    const uint64_t allOnes = ~0ull;
    std::memcpy(v, &allOnes, sizeof allOnes);
}

void OrderRect(RECT* r)
{
    if (r->left > r->right)
        std::swap(r->left, r->right);
    if (r->top > r->bottom)
        std::swap(r->top, r->bottom);
}

void OrderRect(FDRECT* r)
{
    if (r->left > r->right)
        std::swap(r->left, r->right);
    if (r->top > r->bottom)
        std::swap(r->top, r->bottom);
}

void OrderRect(GPOINT2D* a, GPOINT2D* b)
{
    if (a->x > b->x)
        std::swap(a->x, b->x);
    // Unlike OrderExt2, y is ordered downward: a ends with the smaller x but the larger y, its
    // top-left corner when y points up.
    if (a->y < b->y)
        std::swap(a->y, b->y);
}

void OrderRect(GPOINT3D* a, GPOINT3D* b)
{
    if (a->x > b->x)
        std::swap(a->x, b->x);
    if (a->y < b->y)
        std::swap(a->y, b->y);
    if (a->z > b->z)
        std::swap(a->z, b->z);
}

void OrderExt2(GPOINT2D* lo, GPOINT2D* hi)
{
    if (lo->x > hi->x)
        std::swap(lo->x, hi->x);
    if (lo->y > hi->y)
        std::swap(lo->y, hi->y);
}

void OrderExt3(GPOINT3D* lo, GPOINT3D* hi)
{
    if (lo->x > hi->x)
        std::swap(lo->x, hi->x);
    if (lo->y > hi->y)
        std::swap(lo->y, hi->y);
    if (lo->z > hi->z)
        std::swap(lo->z, hi->z);
}

bool PtInRect2(const GPOINT2D* pt, const GPOINT2D* corner, const GSIZE2* size)
{
    // corner is the top-left corner, and the rectangle spans cx to the right and cy downward,
    // edges included.
    return corner->x <= pt->x && pt->x <= corner->x + size->cx && corner->y - size->cy <= pt->y &&
           pt->y <= corner->y;
}

bool PtInRect2(const GPOINT2D* pt, const FRECT* r)
{
    return r->left <= pt->x && pt->x <= r->right && r->bottom <= pt->y && pt->y <= r->top;
}

bool PtInRect2(const GPOINT2D* pt, const GWIN2* w)
{
    return w->xmin <= pt->x && pt->x <= w->xmax && w->ymin <= pt->y && pt->y <= w->ymax;
}

unsigned ScaleV0(unsigned a, unsigned b)
{
    unsigned p = a * b;
    // (p + (p >> 8) + 128) >> 8 rounds p / 255, giving a·b/255: a = b = 255 gives p 65025 and a
    // result of 255.
    return (p + (p >> 8) + 128) >> 8;
}

unsigned ScaleV255(unsigned a, unsigned b)
{
    unsigned p = (255 - a) * b;
    // Moves a toward 255 by b/255 of the distance: b 0 leaves a unchanged, and b 255 gives 255.
    return a + ((p + (p >> 8) + 128) >> 8);
}

unsigned ScaleV80(unsigned a, unsigned b)
{
    // Below 128, b scales a by 2b/255; from 128 up, a moves toward 255 by (b − 128)/127 of the
    // distance, and the >> 7 form rounds a division by 127. Example: a 0 and b 255 give 255.
    if (b < 128) {
        unsigned p = 2 * a * b;
        return (p + (p >> 8) + 128) >> 8;
    }
    unsigned p = (b - 128) * (255 - a);
    return a + ((p + (p >> 7) + 64) >> 7);
}

void SetBitFlag(unsigned* flags, unsigned bits, bool on)
{
    if (on)
        *flags |= bits;
    else
        *flags &= ~bits;
}
