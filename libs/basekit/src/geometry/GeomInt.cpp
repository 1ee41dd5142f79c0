/*
 * Integer and rounding geometry helpers: a fixed-point sine and cosine in tenths of a degree read
 * from a quarter-turn table scaled by 4096, polar-to-point conversions, an integer square root
 * with the distance and vector-length helpers built on it, quarter-turn vector rotations, the
 * crossing of two integer lines, a half-plane test, and rounding of doubles to steps. IntSPConv
 * takes its sine and cosine from IntSinCos, and every call shares the one table, built on first
 * use. Results that could leave the 32-bit range pass through ClampToInt32.
 */
#include "basekit/geometry/GeomInt.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "basekit/geometry/GeomBasic.h"
#include "geometry/GeomClamp.h"

namespace {

// Tenths of a degree in a full turn and in a quarter turn; IntSinCos takes its angles in this unit
// and IntAngle returns it.
constexpr int32_t kTenthsPerTurn = 3600;
constexpr int32_t kTenthsPerQuadrant = 900;
// Fixed-point factor of the table; 4096 is 2^12, which IntSPConv undoes with a shift of 12.
constexpr double kIntTrigScale = 4096.0;
// SetHalfPlane stores its direction as the cosine and sine times this factor.
constexpr double kHalfPlaneScale = 10000.0;

using SineTable = std::array<int32_t, kTenthsPerQuadrant>;

// Sines of 0.0° to 89.9° in tenths of a degree, × 4096 and truncated. Made
// on first use and kept for the life of the process.
const SineTable& IntSineTable()
{
    static const SineTable table = [] {
        SineTable t{};
        for (int32_t i = 0; i < kTenthsPerQuadrant; ++i)
            t[i] = static_cast<int32_t>(std::sin(i / 10.0 * kGeomPi / 180.0) * kIntTrigScale);
        return t;
    }();
    return table;
}

using RoundFn = double (*)(double);

// Rounds the size of v to a multiple of the step's size (towards zero with
// floor, away from it with ceil); the sign is kept.
double RoundMagnitude(double v, double step, RoundFn fn)
{
    // A zero step leaves v unchanged, and a negative step acts only through its size.
    if (step == 0.0)
        return v;
    double s = std::fabs(step);
    // The size of v is rounded and the sign put back, so RoundDown(-7, 5) gives -5 where
    // RoundLow(-7, 5) gives -10.
    if (v > 0.0)
        return s * fn(v / s);
    return -(fn(-v / s) * s);
}

// Rounds v to a multiple of the step, downwards with floor, upwards with ceil.
double RoundSigned(double v, double step, RoundFn fn)
{
    if (step == 0.0)
        return v;
    // A negative step turns the direction round: RoundLow(7, -5) is -5 * floor(-1.4) = 10.
    return step * fn(v / step);
}

} // namespace

void IntSinCos(int32_t angle, int32_t* sinOut, int32_t* cosOut)
{
    const SineTable& table = IntSineTable();
    // Angles of a turn or more are reduced too, so that every angle stays
    // inside the quarter-turn table.
    int32_t a = angle % kTenthsPerTurn;
    // C++ % keeps the sign of the dividend, so -10 stays -10 after the % and becomes 3590 here.
    if (a < 0)
        a += kTenthsPerTurn;
    // q is the quadrant, 0 to 3, and b the offset inside it, 0 to 899; 1000 gives q = 1 and b =
    // 100.
    int32_t q = (a / kTenthsPerQuadrant) % 4;
    int32_t b = a - kTenthsPerQuadrant * q;
    // The cosine is read one entry short of the exact mirror.
    int32_t s = table[b];
    int32_t c = table[kTenthsPerQuadrant - 1 - b];
    // Each quadrant swaps and negates the first-quadrant pair; in quadrant 1, sin(90° + b) = cos b
    // and cos(90° + b) = -sin b.
    switch (q) {
    case 0: *sinOut = s; *cosOut = c; break;
    case 1: *sinOut = c; *cosOut = -s; break;
    case 2: *sinOut = -s; *cosOut = -c; break;
    default: *sinOut = -c; *cosOut = s; break;
    }
}

void IntSPConv(int32_t cx, int32_t cy, int32_t r, int32_t angle, tagPOINT* out)
{
    int32_t s;
    int32_t c;
    IntSinCos(angle, &s, &c);
    // Widened so that r times a value of up to 4096 cannot overflow; the shift by 12 divides by
    // 4096 and rounds negative products towards minus infinity.
    int64_t r64 = r;
    out->x = ClampToInt32(cx + ((r64 * c) >> 12));
    // y is negated, so a positive angle moves the point towards smaller y.
    out->y = ClampToInt32(cy + ((-r64 * s) >> 12));
}

void PConv2I(int32_t cx, int32_t cy, double angle, int32_t r, tagPOINT* out)
{
    // Each offset gets +0.5 and goes through ClampToInt32 before it is added to the centre; the
    // sine term is subtracted, as in IntSPConv.
    out->x = ClampToInt32(cx + static_cast<double>(ClampToInt32(std::cos(angle) * r + 0.5)));
    out->y = ClampToInt32(cy - static_cast<double>(ClampToInt32(r * std::sin(angle) + 0.5)));
}

int32_t IntAngle(double radians)
{
    double a = ANorm(radians);
    // The normalised angle becomes tenths of a degree, so pi/2 gives 900.
    return ClampToInt32(a * 180.0 / kGeomPi * 10.0);
}

uint32_t IntSqrt(uint32_t v)
{
    // Two bits of the argument per round, one bit of the root.
    uint32_t rem = v;
    uint32_t root = 0;
    uint32_t bit = 1u << 30;
    for (int round = 0; round < 16; ++round) {
        // When the remainder covers root + bit, the next bit of the root is 1 and its cost is
        // taken off; root is shifted each round to stay aligned with bit. The result is the floor
        // of the root: 17 gives 4.
        if (rem >= root + bit) {
            rem -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

uint32_t IntDist(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The differences are taken in unsigned arithmetic and wrap instead of overflowing; squaring a
    // wrapped difference gives the same low 32 bits as squaring the true one.
    uint32_t dx = static_cast<uint32_t>(x2) - static_cast<uint32_t>(x1);
    uint32_t dy = static_cast<uint32_t>(y2) - static_cast<uint32_t>(y1);
    return IntSqrt(dx * dx + dy * dy);
}

void IntSetVecLen(tagPOINT* v, int32_t len)
{
    uint32_t ux = static_cast<uint32_t>(v->x);
    uint32_t uy = static_cast<uint32_t>(v->y);
    int64_t n = IntSqrt(ux * ux + uy * uy);
    // A zero vector has no direction and is left as it is.
    if (n == 0)
        return;
    // The product is formed in 64 bits before the division, which truncates towards zero; (3, 4)
    // set to length 10 gives n = 5 and (6, 8).
    v->x = ClampToInt32(static_cast<int64_t>(len) * v->x / n);
    v->y = ClampToInt32(static_cast<int64_t>(len) * v->y / n);
}

// (x, y) becomes (-y, x); (1, 0) turns to (0, 1).
void IntRotVec90(tagPOINT* v)
{
    int32_t x = v->x;
    // Negating INT32_MIN does not fit in 32 bits; it is done in 64 bits and clamped back.
    v->x = ClampToInt32(-static_cast<int64_t>(v->y));
    v->y = x;
}

void IntRotVec180(tagPOINT* v)
{
    v->x = ClampToInt32(-static_cast<int64_t>(v->x));
    v->y = ClampToInt32(-static_cast<int64_t>(v->y));
}

// (x, y) becomes (y, -x); (1, 0) turns to (0, -1).
void IntRotVec270(tagPOINT* v)
{
    int32_t y = v->y;
    v->y = ClampToInt32(-static_cast<int64_t>(v->x));
    v->x = y;
}

// Crosses the two infinite lines. It returns 0 and leaves out untouched when they are parallel or
// either has zero length, and otherwise returns 1 with the crossing clamped into 32 bits.
int IntL2(const LINE* a, const LINE* b, tagPOINT* out)
{
    // Differences of 32-bit coordinates need 33 bits and their products 66:
    // the products are formed exactly in 128 bits.
    int64_t adx = static_cast<int64_t>(a->x2) - a->x1;
    int64_t ady = static_cast<int64_t>(a->y2) - a->y1;
    int64_t bdx = static_cast<int64_t>(b->x2) - b->x1;
    int64_t bdy = static_cast<int64_t>(b->y2) - b->y1;
    // det is da × db and num is (b1 - a1) × db, so num / det is the parameter t of the crossing
    // along a.
    __int128 det = static_cast<__int128>(bdy) * adx - static_cast<__int128>(ady) * bdx;
    if (det == 0)
        return 0;
    __int128 num = static_cast<__int128>(bdy) * (static_cast<int64_t>(b->x1) - a->x1) -
                   static_cast<__int128>(bdx) * (static_cast<int64_t>(b->y1) - a->y1);
    // Only the ratio goes through double; the crossing is a1 + t · da.
    double t = static_cast<double>(num) / static_cast<double>(det);
    out->x = ClampToInt32(t * static_cast<double>(adx) + a->x1);
    out->y = ClampToInt32(t * static_cast<double>(ady) + a->y1);
    return 1;
}

// Stores a boundary line through (x, y) at the given angle, with its direction scaled by 10000 and
// y negated so that positive angles point to smaller y. The flags cache the signs and whether the
// line is nearer to vertical, for TestHalfPlane.
void SetHalfPlane(HALFPLANE* hp, double angle, int32_t x, int32_t y)
{
    hp->x = x;
    hp->y = y;
    hp->dx = ClampToInt32(std::cos(angle) * kHalfPlaneScale);
    hp->dy = ClampToInt32(std::sin(angle) * -kHalfPlaneScale);
    hp->dxNegative = hp->dx < 0 ? 1 : 0;
    hp->dyPositive = hp->dy > 0 ? 1 : 0;
    hp->steep = std::abs(hp->dx) < std::abs(hp->dy) ? 1 : 0;
}

bool TestHalfPlane(const HALFPLANE* hp, int32_t px, int32_t py)
{
    // A steep line is solved for its x at row py and any other for its y at column px, so the
    // division is always by the larger component.
    if (hp->steep) {
        // A zero divisor answers false instead of dividing.
        if (hp->dy == 0)
            return false;
        int64_t bx = (static_cast<int64_t>(py) - hp->y) * hp->dx / hp->dy + hp->x;
        // The point's coordinate is compared with the boundary's, and the stored sign flag inverts
        // the answer, so the side kept depends on the line's heading.
        return (bx >= px) != (hp->dyPositive != 0);
    }
    if (hp->dx == 0)
        return false;
    int64_t by = (static_cast<int64_t>(px) - hp->x) * hp->dy / hp->dx + hp->y;
    return (by >= py) != (hp->dxNegative != 0);
}

double Round(double v, double step)
{
    if (step == 0.0)
        return v;
    // std::nearbyint follows the current rounding mode; in the default mode halves go to the even
    // multiple, so Round(2.5, 1) is 2 and Round(7.5, 5) is 10.
    return step * std::nearbyint(v / step);
}

double SignedRound(double v, double step)
{
    if (step == 0.0)
        return v;
    // Halves go away from zero, so SignedRound(-2.5, 1) gives -3; the count is limited to the
    // 32-bit range.
    double sign = v < 0.0 ? -1.0 : 1.0;
    int32_t count = ClampToInt32(std::fabs(v) / step + 0.5);
    return sign * step * count;
}

int32_t Truncate(double v)
{
    int32_t t = ClampToInt32(v);
    // Steps down when the clamped value lies above v, so -2.5 gives -3 and 2.5 gives 2; INT32_MIN
    // is never stepped below.
    if (t > v && t != std::numeric_limits<int32_t>::min())
        --t;
    return t;
}

double RoundDown(double v, double step)
{
    return RoundMagnitude(v, step, std::floor);
}

double RoundUp(double v, double step)
{
    return RoundMagnitude(v, step, std::ceil);
}

double RoundLow(double v, double step)
{
    return RoundSigned(v, step, std::floor);
}

double RoundHigh(double v, double step)
{
    return RoundSigned(v, step, std::ceil);
}
