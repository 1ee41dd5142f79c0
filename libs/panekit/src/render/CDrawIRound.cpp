// Circles, arcs, ellipses and rounded rectangles. The plain shapes are
// midpoint walks in integers; the anti-aliased ones measure each pixel's
// distance from the centre and carry the coverage in the alpha byte of a
// copy of the line or fill pixel, which the pixel writer then blends.
//
// Radii may be as large as the records allow. Coordinates are worked in 64
// bits, and the walks jump over the stretches in which none of their points
// can land in the image, so a huge circle costs about as much as the part of
// it that is visible.
#include "render/CDrawI.h"
#include "render/StepRange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

// One anti-aliased ring or disc: its centre and radii, the stretch that turns
// a circle into a rounded rectangle, and the angle filter of arcs.
struct RoundRing {
    int64_t cx = 0;
    int64_t cy = 0;
    bool hasInner = false;
    double rIn = 0.0;
    double rOut = 0.0;
    int64_t extraCols = 0;   // the centre column is repeated this many more times
    int64_t extraRows = 0;   // and the centre row
    bool plainAlpha = false; // coverage not scaled by the colour's alpha
    const HALFPLANE* startPlane = nullptr;   // arcs only
    const HALFPLANE* endPlane = nullptr;
    bool wide = false;
};

using namespace steprange;

namespace {

constexpr int64_t kTenthsPerTurn = 3600;
constexpr int64_t kTenthsPerOctant = 450;
constexpr int64_t kPieStep = 10;
// The centre, a point for every pie step of a whole turn, the end point and
// the centre again.
constexpr size_t kPiePoints = size_t(kTenthsPerTurn / kPieStep) + 4;
constexpr int32_t kMaxEllipseRadius = 46340;   // rx² still fits in 32 bits
constexpr double kTwoPi = 6.283185307;
constexpr double kPi = 3.141592654;
constexpr double kHalfPixel = 0.5;
constexpr double kEdgeCoverage = 127.0;    // a pixel centre lying exactly on the edge
constexpr double kCoverageSlope = 254.0;   // coverage per pixel of distance
constexpr double kThinRing = 0.5;          // the half-width that a width of 0 stands for
constexpr double kFillCircleGrowth = 1.5;
constexpr long double kInvSqrt2 = 0.70710678118654752440L;
constexpr int64_t kNone = StepRanges::kNone;
constexpr uint32_t kRoundOpaque = 255;
// Rim pixels a plain writer gathers before it blends them.
constexpr size_t kRimBatch = 64;
// Rows of a round shape whose pixels are asked for before they are read.
constexpr int64_t kRowsAhead = 32;

using Wide = __int128;

// The midpoint walk's y at position x: the least y >= 0 with
// x² + y(y + 1) >= r². It agrees with the walk wherever y > x + 1.
int64_t WalkY(int64_t r, int64_t x)
{
    const Wide need = Wide(r) * r - Wide(x) * x;
    if (need <= 0)
        return 0;
    auto y = int64_t((std::sqrt(4.0L * static_cast<long double>(need) + 1.0L) - 1.0L) / 2.0L);
    y = std::max<int64_t>(y, 0);
    while (Wide(y) * (y + 1) < need)
        ++y;
    while (y > 0 && Wide(y - 1) * y >= need)
        --y;
    return y;
}

// The midpoint circle: x = 0, y = r, d = 1 - r with its two increments. d is
// (x + 1)² + y² - y - r² all along, which lets the walk jump ahead.
struct MidpointWalk {
    explicit MidpointWalk(int64_t radius) : r(radius), y(radius), d(1 - radius), dSE(5 - 2 * radius) {}

    bool Lowers() const { return d >= 0; }

    void Step()
    {
        if (d < 0) {
            d += dE;
            dE += 2;
            dSE += 2;
        } else {
            d += dSE;
            dE += 2;
            dSE += 4;
            --y;
        }
        ++x;
    }

    // Moves ahead to position t, or to a few positions before it near the
    // diagonal, where the closed form is not trusted. The walk reaches the
    // same state it would have reached step by step.
    void SkipTo(int64_t t)
    {
        t = std::min<int64_t>(t, int64_t(static_cast<long double>(r) * kInvSqrt2) - 2);
        while (t > x && WalkY(r, t) < t + 2)
            --t;
        if (t <= x)
            return;
        x = t;
        y = WalkY(r, t);
        d = int64_t(Wide(x + 1) * (x + 1) + Wide(y) * y - y - Wide(r) * r);
        dE = 2 * x + 3;
        dSE = 2 * x - 2 * y + 5;
    }

    int64_t r;
    int64_t x = 0;
    int64_t y;
    int64_t d;
    int64_t dE = 3;
    int64_t dSE;
};

// The positions x whose y on the circle of radius r lies in ylo .. yhi,
// with a safe margin.
StepRange AcrossCircle(int64_t r, int64_t ylo, int64_t yhi)
{
    ylo = std::max<int64_t>(ylo, 0);
    yhi = std::min(yhi, r);
    if (ylo > yhi)
        return kNoSteps;
    const auto root = [r](int64_t y) {
        const Wide v = Wide(r) * r - Wide(y) * y;
        return v <= 0 ? 0 : int64_t(std::sqrt(static_cast<long double>(v)));
    };
    constexpr int64_t kMargin = 2;
    return {root(yhi + 1) - kMargin, ylo >= 1 ? root(ylo - 1) + kMargin : r};
}

// The positions at which some point of a circle around (cx, cy) lies in a
// w x h image: each point has one coordinate that is the centre's plus or
// minus x.
StepRanges AroundCentre(int64_t cx, int64_t cy, int64_t w, int64_t h)
{
    StepRanges ranges;
    ranges.AddAlong(cx, 1, w);
    ranges.AddAlong(cx, -1, w);
    ranges.AddAlong(cy, 1, h);
    ranges.AddAlong(cy, -1, h);
    return ranges;
}

// Walks the circle from x = 1 as the outline shapes do: step, then the
// step's points, while y > x after them.
template <class Emit>
void WalkOutline(MidpointWalk& w, const StepRanges& ranges, Emit emit)
{
    int64_t until = -1;
    do {
        if (w.x + 1 > until) {
            const int64_t next = ranges.Seek(w.x + 1, until);
            if (next == kNone)
                return;
            w.SkipTo(next - 1);
        }
        w.Step();
        emit(w.x, w.y);
    } while (w.y > w.x);
}

// Walks the circle from x = 0 with each position's points before its step,
// while y > x (or y >= x when crossed is true).
template <class Emit>
void WalkPositions(MidpointWalk& w, const StepRanges& ranges, bool crossed, Emit emit)
{
    int64_t until = -1;
    while (w.y > w.x || (crossed && w.y == w.x)) {
        if (w.x > until) {
            const int64_t next = ranges.Seek(w.x, until);
            if (next == kNone)
                return;
            w.SkipTo(next);
        }
        emit(static_cast<const MidpointWalk&>(w));
        w.Step();
    }
}

// The rows of a filled disc in the walk's order: span(v, h) fills the row v
// away from the centre row with half-width h, columns -h .. h - 1.
template <class Span>
void WalkDisc(int64_t r, const StepRanges& ranges, Span span)
{
    MidpointWalk w(r);
    WalkPositions(w, ranges, true, [&](const MidpointWalk& p) {
        span(-p.x, p.y);
        if (p.x != 0)
            span(p.x, p.y);
        if (p.Lowers() && p.x != p.y) {
            span(-p.y, p.x);
            span(p.y, p.x);
        }
    });
}

// Angles in tenths of a degree: a negative sweep runs the other way
// from its end, a sweep beyond a turn is a turn and the start is brought
// into 0 .. 3599.
std::pair<int64_t, int64_t> NormalArc(int64_t start, int64_t sweep)
{
    if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    sweep = std::min(sweep, kTenthsPerTurn);
    start %= kTenthsPerTurn;
    if (start < 0)
        start += kTenthsPerTurn;
    return {start, sweep};
}

struct Point64 {
    int64_t x;
    int64_t y;
};

// The circle point at an angle, as the integer sine table gives it.
Point64 ArcPoint(int64_t cx, int64_t cy, int64_t r, int64_t angle)
{
    int32_t s = 0;
    int32_t c = 0;
    IntSinCos(int32_t(angle), &s, &c);
    return {cx + ((r * c) >> 12), cy + ((-r * s) >> 12)};
}

// Which points of each octant an arc keeps: 0 none, 2 all, 1 from the start,
// 3 up to the end, 4 between both, 5 outside both.
class ArcOctants {
public:
    ArcOctants(int64_t start, int64_t sweep, Point64 p1, Point64 p2) : m_p1(p1), m_p2(p2)
    {
        const int64_t s = (start / kTenthsPerOctant) & 7;
        const int64_t end = (start + sweep) / kTenthsPerOctant;
        const int64_t e = end & 7;
        for (int64_t k = s; k <= end; ++k)
            m_state[size_t(k & 7)] = kWhole;
        m_state[size_t(s)] = kFromStart;
        m_state[size_t(e)] = kToEnd;
        if (s == e)
            m_state[size_t(s)] = sweep > kTenthsPerOctant ? kOutside : kBetween;
    }

    bool Keeps(int octant, int64_t px, int64_t py) const
    {
        const uint8_t state = m_state[size_t(octant)];
        if (state == kNone8 || state == kWhole)
            return state == kWhole;
        const bool c1 = Beyond(octant, px, py, m_p1);
        const bool c2 = Beyond(octant, px, py, m_p2);
        switch (state) {
        case kFromStart: return c1;
        case kToEnd: return !c2;
        case kBetween: return c1 != c2;
        default: return c1 == c2;
        }
    }

private:
    static constexpr uint8_t kNone8 = 0;
    static constexpr uint8_t kFromStart = 1;
    static constexpr uint8_t kWhole = 2;
    static constexpr uint8_t kToEnd = 3;
    static constexpr uint8_t kBetween = 4;
    static constexpr uint8_t kOutside = 5;

    // Whether a point of the octant lies at or past the limit point p, in the
    // coordinate that moves fastest in that octant.
    static bool Beyond(int octant, int64_t px, int64_t py, Point64 p)
    {
        switch (octant) {
        case 0:
        case 7: return py <= p.y;
        case 1:
        case 2: return px <= p.x;
        case 3:
        case 4: return py >= p.y;
        default: return px >= p.x;
        }
    }

    std::array<uint8_t, 8> m_state{};
    Point64 m_p1;
    Point64 m_p2;
};

// The largest radius up to the given one that leaves at least `slack` between
// the corners on both sides; a radius below 1 stays as it is.
int64_t FitRadius(int64_t radius, int64_t width, int64_t height, int64_t slack)
{
    if (radius < 1)
        return radius;
    return std::clamp<int64_t>((std::min(width, height) - slack) / 2, 0, radius);
}

RECT MakeRect(int64_t l, int64_t t, int64_t r, int64_t b)
{
    return RECT{Clamp32(l), Clamp32(t), Clamp32(r), Clamp32(b)};
}

// A position of a stretched shape back on its circle: the centre stands for
// the extra columns (or rows) that follow it.
inline int64_t Unstretch(int64_t v, int64_t centre, int64_t extra)
{
    if (v <= centre)
        return v;
    return v <= centre + extra ? centre : v - extra;
}

inline uint32_t RimAlpha(double coverage, double alpha, bool plain)
{
    const double a = plain ? coverage : coverage * alpha / 255.0;
    return uint32_t(std::clamp(a, 0.0, 255.0));
}

inline double Square(double v) { return v * v; }

// The largest column offset k >= 0 for which k² + dy2 lies below the limit
// (or at it, when inclusive), or -1 when none does. It makes the very
// comparison a pixel would make, so the two always agree.
int64_t Reach(double dy2, double limit, bool inclusive)
{
    auto within = [&](int64_t k) {
        const double d2 = double(k) * double(k) + dy2;
        return inclusive ? d2 <= limit : d2 < limit;
    };
    if (!within(0))
        return -1;
    auto k = int64_t(std::sqrt(std::max(0.0, limit - dy2)));
    while (k > 0 && !within(k))
        --k;
    while (within(k + 1))
        ++k;
    return k;
}

}  // namespace

void CDrawI::PutPoint(int64_t x, int64_t y)
{
    // The clip refuses every point outside the image before anything else
    // looks at it, so such a point is dropped here before its coordinates
    // are narrowed.
    if (x < 0 || y < 0 || x >= int64_t(m_bits.width) || y >= int64_t(m_bits.height))
        return;
    MoveTo(int32_t(x), int32_t(y));
    WritePixel();
}

void CDrawI::PutSpan(int64_t x, int64_t n, int64_t y)
{
    if (y < 0 || y >= int64_t(m_bits.height))
        return;
    const int64_t end = std::min(x + n, int64_t(m_bits.width));
    x = std::max<int64_t>(x, 0);
    if (x >= end)
        return;
    MoveTo(int32_t(x), int32_t(y));
    for (; x < end; ++x, StepRight())
        WritePixel();
}

bool CDrawI::StartRound(int32_t cx, int32_t cy, int32_t r, const uint32_t* source)
{
    if (r < 0)
        return false;
    m_source = source;
    if (r == 0)
        PutPoint(cx, cy);
    return r > 0;
}

void* CDrawI::OnCircle(MSGP)
{
    MPARMPTR(const MSGS_DrawCircle*, m);
    if (!m || !StartRound(m->cx, m->cy, m->r, &m_linePixel))
        return IM_RTN_NOTHING;
    const int64_t cx = m->cx;
    const int64_t cy = m->cy;
    const int64_t r = m->r;
    PutPoint(cx, cy - r);
    PutPoint(cx + r, cy);
    PutPoint(cx, cy + r);
    PutPoint(cx - r, cy);
    const StepRanges ranges = AroundCentre(cx, cy, m_bits.width, m_bits.height);
    MidpointWalk w(r);
    WalkOutline(w, ranges, [&](int64_t x, int64_t y) {
        PutPoint(cx + x, cy + y);
        PutPoint(cx - x, cy + y);
        PutPoint(cx + x, cy - y);
        PutPoint(cx - x, cy - y);
        if (x == y)
            return;
        PutPoint(cx + y, cy + x);
        PutPoint(cx - y, cy + x);
        PutPoint(cx + y, cy - x);
        PutPoint(cx - y, cy - x);
    });
    return IM_RTN_NOTHING;
}

void* CDrawI::OnFillCircle(MSGP)
{
    MPARMPTR(const MSGS_DrawCircle*, m);
    if (!m || !StartRound(m->cx, m->cy, m->r, &m_fillPixel))
        return IM_RTN_NOTHING;
    const int64_t cx = m->cx;
    const int64_t cy = m->cy;
    const int64_t r = m->r;
    const int64_t h = m_bits.height;
    StepRanges ranges;
    ranges.AddAlong(cy, 1, h);
    ranges.AddAlong(cy, -1, h);
    ranges.Add(AcrossCircle(r, cy - h + 1, cy));
    ranges.Add(AcrossCircle(r, -cy, h - 1 - cy));
    WalkDisc(r, ranges, [&](int64_t v, int64_t half) { PutSpan(cx - half, 2 * half, cy + v); });
    return IM_RTN_NOTHING;
}

void* CDrawI::OnArc(MSGP)
{
    MPARMPTR(const MSGS_DrawArc*, m);
    if (!m || !StartRound(m->cx, m->cy, m->r, &m_linePixel))
        return IM_RTN_NOTHING;
    const int64_t cx = m->cx;
    const int64_t cy = m->cy;
    const int64_t r = m->r;
    const auto [start, sweep] = NormalArc(m->start, m->sweep);
    const ArcOctants octants(start, sweep, ArcPoint(cx, cy, r, start),
                             ArcPoint(cx, cy, r, (start + sweep) % kTenthsPerTurn));
    // Every point is offered to the octant it belongs to; the odd octants
    // repeat the even ones' points on the diagonal and skip them there.
    auto offer = [&](int64_t x, int64_t y) {
        const std::array<Point64, 8> pts{{{cx + y, cy - x},
                                          {cx + x, cy - y},
                                          {cx - x, cy - y},
                                          {cx - y, cy - x},
                                          {cx - y, cy + x},
                                          {cx - x, cy + y},
                                          {cx + x, cy + y},
                                          {cx + y, cy + x}}};
        for (int k = 0; k < 8; ++k) {
            if ((k & 1) && x == y)
                continue;
            if (octants.Keeps(k, pts[size_t(k)].x, pts[size_t(k)].y))
                PutPoint(pts[size_t(k)].x, pts[size_t(k)].y);
        }
    };
    for (int k : {0, 1, 4, 5}) {
        const std::array<Point64, 8> axis{{{cx + r, cy}, {cx, cy - r}, {}, {}, {cx - r, cy}, {cx, cy + r}}};
        if (octants.Keeps(k, axis[size_t(k)].x, axis[size_t(k)].y))
            PutPoint(axis[size_t(k)].x, axis[size_t(k)].y);
    }
    const StepRanges ranges = AroundCentre(cx, cy, m_bits.width, m_bits.height);
    MidpointWalk w(r);
    WalkOutline(w, ranges, offer);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnFillPie(MSGP)
{
    MPARMPTR(const MSGS_DrawArc*, m);
    if (!m || !StartRound(m->cx, m->cy, m->r, &m_fillPixel))
        return IM_RTN_NOTHING;
    const auto [start, sweep] = NormalArc(m->start, m->sweep);
    std::array<tagPOINT, kPiePoints> pts{};
    int32_t n = 0;
    const tagPOINT centre{m->cx, m->cy};
    auto add = [&](const tagPOINT& p) {
        if (p.x != pts[size_t(n - 1)].x || p.y != pts[size_t(n - 1)].y)
            pts[size_t(n++)] = p;
    };
    pts[size_t(n++)] = centre;
    tagPOINT p{};
    for (int64_t a = start; a <= start + sweep; a += kPieStep) {
        IntSPConv(m->cx, m->cy, m->r, int32_t(a), &p);
        add(p);
    }
    IntSPConv(m->cx, m->cy, m->r, int32_t(start + sweep), &p);
    add(p);
    pts[size_t(n++)] = centre;
    MSGS_DrawPolyline fill{pts.data(), n};
    Msg(MSG_DrawFillPolygon, &fill);
    if (m_linePixel != 0) {
        MSGS_DrawPolylineAA outline{pts.data(), n, 0};
        Msg(MSG_DrawPolylineAA, &outline);
    }
    return IM_RTN_NOTHING;
}

void* CDrawI::OnEllipse(MSGP)
{
    MPARMPTR(const MSGS_DrawEllipse*, m);
    // Radii beyond the limit would overflow the walk's 32-bit squares.
    if (!m || m->rx < 0 || m->ry < 0 || m->rx > kMaxEllipseRadius || m->ry > kMaxEllipseRadius)
        return IM_RTN_NOTHING;
    m_source = &m_linePixel;
    const int64_t cx = m->cx;
    const int64_t cy = m->cy;
    const double a = double(uint32_t(m->rx) * uint32_t(m->rx));
    const double b = double(uint32_t(m->ry) * uint32_t(m->ry));
    int64_t x = 0;
    int64_t y = m->ry;
    auto put4 = [&] {
        PutPoint(cx + x, cy + y);
        PutPoint(cx - x, cy + y);
        PutPoint(cx - x, cy - y);
        PutPoint(cx + x, cy - y);
    };
    put4();
    double d = b - a * double(m->ry) + a / 4.0;
    while (b * double(x + 1) < a * (double(y) - 0.5)) {
        if (d >= 0.0) {
            d += b * double(2 * x + 3) + a * double(2 - 2 * y);
            --y;
        } else {
            d += b * double(2 * x + 3);
        }
        ++x;
        put4();
    }
    d = b * Square(double(x) + 0.5) + a * Square(double(y - 1)) - a * b;
    while (y > 0) {
        if (d >= 0.0) {
            d += a * double(3 - 2 * y);
        } else {
            ++x;
            d += a * double(3 - 2 * y) + b * double(2 * x);
        }
        --y;
        put4();
    }
    return IM_RTN_NOTHING;
}

void* CDrawI::OnRoundRect(MSGP)
{
    MPARMPTR(const MSGS_DrawRoundRect*, m);
    if (!m)
        return IM_RTN_NOTHING;
    const int64_t l = m->l;
    const int64_t t = m->t;
    const int64_t r = m->r;
    const int64_t b = m->b;
    const int64_t radius = FitRadius(m->radius, r - l, b - t, 0);
    if (radius <= 0) {
        RECT rc{m->l, m->t, m->r, m->b};
        Msg(MSG_DrawRect, &rc);
        return IM_RTN_NOTHING;
    }
    m_source = &m_linePixel;
    const int64_t left = l + radius;
    const int64_t right = r - radius;
    const int64_t top = t + radius;
    const int64_t bottom = b - radius;
    StepRanges ranges;
    ranges.AddAlong(left, -1, m_bits.width);
    ranges.AddAlong(right, 1, m_bits.width);
    ranges.AddAlong(top, -1, m_bits.height);
    ranges.AddAlong(bottom, 1, m_bits.height);
    // The walk takes in the position on the diagonal too: without it a
    // corner whose walk lands on x = y would have a hole there.
    MidpointWalk w(radius);
    WalkPositions(w, ranges, true, [&](const MidpointWalk& p) {
        PutPoint(left - p.x, top - p.y);
        PutPoint(right + p.x, top - p.y);
        PutPoint(left - p.x, bottom + p.y);
        PutPoint(right + p.x, bottom + p.y);
        if (p.x == p.y)
            return;
        PutPoint(left - p.y, top - p.x);
        PutPoint(right + p.y, top - p.x);
        PutPoint(left - p.y, bottom + p.x);
        PutPoint(right + p.y, bottom + p.x);
    });
    // The straight sides, as far as they reach into the image.
    PutSpan(left + 1, right - left, t);
    PutSpan(left + 1, right - left, b);
    const int64_t y0 = std::max<int64_t>(top + 1, 0);
    const int64_t y1 = std::min<int64_t>(bottom, int64_t(m_bits.height) - 1);
    for (const int64_t x : {l, r})
        for (int64_t y = y0; y <= y1; ++y)
            PutPoint(x, y);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnFillRoundRect(MSGP)
{
    MPARMPTR(const MSGS_DrawRoundRect*, m);
    if (!m)
        return IM_RTN_NOTHING;
    const int64_t l = std::min(m->l, m->r);
    const int64_t r = std::max(m->l, m->r);
    const int64_t t = std::min(m->t, m->b);
    const int64_t b = std::max(m->t, m->b);
    const int64_t radius = FitRadius(m->radius, r - l, b - t, 0);
    if (radius <= 0) {
        RECT rc = MakeRect(l, t, r, b);
        Msg(MSG_DrawFillRect, &rc);
        return IM_RTN_NOTHING;
    }
    m_source = &m_fillPixel;
    const int64_t top = t + radius;
    const int64_t bottom = b - radius;
    const int64_t h = m_bits.height;
    const int64_t straight = r - l - 2 * radius;
    // The corner rows are the disc's rows above and below its centre row,
    // split at its centre column with the straight width put in between.
    StepRanges ranges;
    ranges.AddAlong(top, -1, h);
    ranges.AddAlong(bottom, 1, h);
    ranges.Add(AcrossCircle(radius, top - h + 1, top));
    ranges.Add(AcrossCircle(radius, -bottom, h - 1 - bottom));
    WalkDisc(radius, ranges, [&](int64_t v, int64_t half) {
        if (v != 0)
            PutSpan(l + radius - half, straight + 2 * half, v < 0 ? top + v : bottom + v);
    });
    const int64_t y0 = std::max<int64_t>(top, 0);
    const int64_t y1 = std::min<int64_t>(bottom, h - 1);
    for (int64_t y = y0; y <= y1; ++y)
        PutSpan(l, r - l, y);
    return IM_RTN_NOTHING;
}

void CDrawI::ScanRing(const RoundRing& g, uint32_t pixel)
{
    if (!(g.rOut + kHalfPixel > 0.0))
        return;
    const double alpha = double(pixel >> 24);
    const uint32_t solidAlpha = g.plainAlpha ? kRoundOpaque : pixel >> 24;
    const uint32_t colour = pixel & 0xFFFFFFu;
    // Squared limits, each left out (-1) where its radius is below zero, so
    // that a ring whose inner radius falls below half a pixel becomes a disc.
    const double out2 = Square(g.rOut + kHalfPixel);
    const double solid2 = g.rOut - kHalfPixel >= 0.0 ? Square(g.rOut - kHalfPixel) : -1.0;
    const double hole2 = g.hasInner && g.rIn - kHalfPixel > 0.0 ? Square(g.rIn - kHalfPixel) : -1.0;
    const double rim2 = g.hasInner && g.rIn + kHalfPixel > 0.0 ? Square(g.rIn + kHalfPixel) : -1.0;
    const auto reach = int64_t(std::ceil(g.rOut + kHalfPixel));
    // The box of the circle grown by the stretch, clamped to the image.
    const int64_t x0 = std::max<int64_t>(g.cx - reach, 0);
    const int64_t x1 = std::min<int64_t>(g.cx + reach + g.extraCols, m_bits.width);
    const int64_t y0 = std::max<int64_t>(g.cy - reach, 0);
    const int64_t y1 = std::min<int64_t>(g.cy + reach + g.extraRows, m_bits.height);
    uint32_t source = pixel;
    const SourceScope scope(*this, &source);
    // A plain writer does no more than store or blend each pixel inside the
    // image, and each pixel's result depends on that pixel alone: a row's
    // solid run goes to the floor as one span, and its rim pixels, each with
    // its own alpha, are gathered and blended as runs of source pixels.
    const bool plain = m_bits.pixels && WriterIsPlain();
    // The rows lie a whole image row apart, where the processor's own
    // prefetching does not follow, and a small shape's every row waits on
    // memory: the ends of its rows are asked for kRowsAhead rows before they
    // are read, so that the waits overlap.
    const auto prefetchRow = [&](int64_t y) {
        if (plain && y < y1 && x0 < x1) {
            __builtin_prefetch(RowStart(y) + x0, 1);
            __builtin_prefetch(RowStart(y) + x1 - 1, 1);
        }
    };
    for (int64_t y = y0; y < y0 + kRowsAhead; ++y)
        prefetchRow(y);
    std::array<uint32_t, kRimBatch> rims;
    size_t pending = 0;
    uint32_t* pendingAt = nullptr;
    const auto flush = [&] {
        if (pending != 0)
            WriteSpanPixels(pendingAt, rims.data(), pending, false);
        pending = 0;
    };
    for (int64_t y = y0; y < y1; ++y) {
        prefetchRow(y + kRowsAhead);
        const double dy = double(Unstretch(y, g.cy, g.extraRows) - g.cy);
        const double dy2 = dy * dy;
        // How far from the centre column each part of the ring reaches on
        // this row, found once so that the pixels compare whole numbers.
        const int64_t outer = Reach(dy2, out2, false);
        if (outer < 0)
            continue;
        const int64_t solid = solid2 >= 0.0 ? Reach(dy2, solid2, true) : -1;
        const int64_t hole = hole2 > 0.0 ? Reach(dy2, hole2, false) : -1;
        const int64_t rim = rim2 > 0.0 ? Reach(dy2, rim2, false) : -1;
        const int64_t xa = std::max(x0, g.cx - outer);
        const int64_t xb = std::min(x1, g.cx + g.extraCols + outer + 1);
        if (xa >= xb)
            continue;
        // The plain writer addresses the row; the others walk the current
        // pixel along it.
        uint32_t* const row = plain ? RowStart(y) : nullptr;
        if (!plain)
            MoveTo(int32_t(xa), int32_t(y));
        for (int64_t x = xa; x < xb; ++x) {
            if (!plain && x != xa)
                StepRight();
            const int64_t dx = Unstretch(x, g.cx, g.extraCols) - g.cx;
            const int64_t adx = dx < 0 ? -dx : dx;
            if (adx > outer || adx <= hole) {
                flush();
                continue;
            }
            if (g.startPlane) {
                const bool t1 = TestHalfPlane(g.startPlane, int32_t(x), int32_t(y));
                const bool t2 = TestHalfPlane(g.endPlane, int32_t(x), int32_t(y));
                if (g.wide ? !(t1 || !t2) : !(t1 && !t2)) {
                    flush();
                    continue;
                }
            } else if (adx > rim && adx <= solid) {
                // A run of solid pixels: up to the inner rim on the left of
                // the centre, else through the centre to the far solid edge.
                const int64_t last = std::min(xb - 1, dx < 0 && rim >= 0 ? g.cx - rim - 1 : g.cx + g.extraCols + solid);
                source = colour | (solidAlpha << 24);
                if (plain) {
                    flush();
                    WriteSpan(row + x, size_t(last - x + 1));
                    x = last;
                    continue;
                }
                for (;; ++x, StepRight()) {
                    WritePixel();
                    if (x == last)
                        break;
                }
                continue;
            }
            uint32_t a = solidAlpha;
            if (adx <= rim) {
                const double d = std::sqrt(double(dx) * double(dx) + dy2);
                a = RimAlpha(kEdgeCoverage + kCoverageSlope * (d - g.rIn), alpha, g.plainAlpha);
            } else if (adx > solid) {
                const double d = std::sqrt(double(dx) * double(dx) + dy2);
                a = RimAlpha(kEdgeCoverage + kCoverageSlope * (g.rOut - d), alpha, g.plainAlpha);
            }
            source = colour | (a << 24);
            if (!plain) {
                WritePixel();
                continue;
            }
            if (pending == 0)
                pendingAt = row + x;
            rims[pending++] = source;
            if (pending == rims.size())
                flush();
        }
        flush();
    }
}

void* CDrawI::OnCircleAA(MSGP)
{
    MPARMPTR(const MSGS_DrawCircleAA*, m);
    if (!m || m->r < 0)
        return IM_RTN_NOTHING;
    const double w = m->w == 0 ? kThinRing : double(m->w);
    RoundRing g;
    g.cx = m->cx;
    g.cy = m->cy;
    g.hasInner = true;
    g.rIn = double(m->r) - w;
    g.rOut = double(m->r) + w;
    ScanRing(g, m_linePixel);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnFillCircleAA(MSGP)
{
    MPARMPTR(const MSGS_DrawCircle*, m);
    if (!m || m->r < 0)
        return IM_RTN_NOTHING;
    RoundRing g;
    g.cx = m->cx;
    g.cy = m->cy;
    g.rOut = double(m->r) + kFillCircleGrowth;
    ScanRing(g, m_fillPixel);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnArcAA(MSGP)
{
    MPARMPTR(const MSGS_DrawArcAA*, m);
    if (!m || !std::isfinite(m->start) || !std::isfinite(m->end))
        return IM_RTN_NOTHING;
    HALFPLANE startPlane{};
    HALFPLANE endPlane{};
    SetHalfPlane(&startPlane, m->start, m->cx, m->cy);
    SetHalfPlane(&endPlane, m->end, m->cx, m->cy);
    double end = m->end;
    if (end < m->start)
        end += kTwoPi;
    RoundRing g;
    g.cx = m->cx;
    g.cy = m->cy;
    g.hasInner = true;
    g.rIn = double(m->r) - m->w;
    g.rOut = double(m->r) + m->w;
    g.plainAlpha = true;
    g.startPlane = &startPlane;
    g.endPlane = &endPlane;
    g.wide = end - m->start > kPi;
    ScanRing(g, m_linePixel);
    return IM_RTN_NOTHING;
}

void CDrawI::RoundRectAA(int64_t l, int64_t t, int64_t r, int64_t b, int64_t radius, int32_t w)
{
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    radius = FitRadius(radius, r - l, b - t, 1);
    if (radius <= 0) {
        RECT rc = MakeRect(l, t, r, b);
        Msg(MSG_DrawRect, &rc);
        return;
    }
    const double half = w == 0 ? kThinRing : double(w);
    RoundRing g;
    g.cx = l + radius;
    g.cy = t + radius;
    g.hasInner = true;
    g.rIn = double(radius) - half;
    g.rOut = double(radius) + half;
    g.extraCols = r - l - 2 * radius;
    g.extraRows = b - t - 2 * radius;
    ScanRing(g, m_linePixel);
}

void* CDrawI::OnRoundRectAA(MSGP)
{
    MPARMPTR(const MSGS_DrawRoundRectAA*, m);
    if (m)
        RoundRectAA(m->l, m->t, m->r, m->b, m->radius, m->w);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnFillRoundRectAA(MSGP)
{
    MPARMPTR(const MSGS_DrawFillRoundRectAA*, m);
    if (!m)
        return IM_RTN_NOTHING;
    int64_t l = std::min(m->l, m->r);
    int64_t r = std::max(m->l, m->r);
    int64_t t = std::min(m->t, m->b);
    int64_t b = std::max(m->t, m->b);
    if (m->outline) {
        ++l;
        ++t;
        --r;
        --b;
    }
    const int64_t radius = FitRadius(m->radius, r - l, b - t, 1);
    if (radius <= 0) {
        RECT rc = MakeRect(l, t, r, b);
        Msg(MSG_DrawFillRect, &rc);
        return IM_RTN_NOTHING;
    }
    RoundRing g;
    g.cx = l + radius;
    g.cy = t + radius;
    g.rOut = double(radius);
    g.extraCols = r - l - 2 * radius;
    g.extraRows = b - t - 2 * radius;
    ScanRing(g, m_fillPixel);
    if (m->outline)
        RoundRectAA(l - 1, t - 1, r + 1, b + 1, radius, m->w);
    return IM_RTN_NOTHING;
}
