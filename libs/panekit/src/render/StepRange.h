#pragma once
// Step ranges of the walks: which steps of a walk along one axis, or of a
// 16.16 or Bresenham walk on its minor axis, land inside a window. With them
// a walk can start where it enters the image and stop where it leaves,
// however far away its ends lie. Lines keep one range (a point of a line
// lands in the window only where both its coordinates do); circle walks
// keep a few at once (StepRanges), since each position places points by
// several coordinates and a position counts where any of them lands.

#include <algorithm>
#include <array>
#include <cstdint>

#include "basekit/core/IntMath.h"

namespace steprange {

using i128 = __int128;

// A range of step numbers, empty when first > last.
struct StepRange {
    int64_t first;
    int64_t last;
};

// Far beyond any step count a walk between 32-bit points can have.
constexpr int64_t kStepBound = int64_t(1) << 40;
constexpr StepRange kNoSteps{1, 0};
constexpr StepRange kAllSteps{-kStepBound, kStepBound};

inline int64_t ClampSteps(i128 k) { return int64_t(std::clamp<i128>(k, -kStepBound, kStepBound)); }

inline StepRange Intersect(StepRange a, StepRange b) { return {std::max(a.first, b.first), std::min(a.last, b.last)}; }

// The steps k for which c0 + s * k (s = +1 or -1) lies in [lo, hi].
inline StepRange Within(int64_t c0, int32_t s, int64_t lo, int64_t hi)
{
    return s > 0 ? StepRange{lo - c0, hi - c0} : StepRange{c0 - hi, c0 - lo};
}

// The steps k after which a walk that has made floor((c + k * p) / q) minor
// steps (p >= 0, q > 0) stands with its minor coordinate v0 + vs * m in
// [lo, hi]. The minor count grows with k, so the steps form one range.
inline StepRange MinorWithin(int64_t v0, int32_t vs, int64_t lo, int64_t hi, i128 c, i128 p, i128 q)
{
    const StepRange m = Within(v0, vs, lo, hi);
    if (m.first > m.last)
        return kNoSteps;
    if (p == 0) {
        const i128 only = FloorDiv(c, q);
        return only >= m.first && only <= m.last ? kAllSteps : kNoSteps;
    }
    return {ClampSteps(CeilDiv(i128(m.first) * q - c, p)), ClampSteps(FloorDiv((i128(m.last) + 1) * q - c - 1, p))};
}

// Up to eight step ranges, any of which admits a position.
class StepRanges {
public:
    static constexpr int64_t kNone = INT64_MAX;

    void Add(StepRange r)
    {
        if (r.first <= r.last && m_count < m_ranges.size())
            m_ranges[m_count++] = r;
    }

    // Positions x at which origin + sign * x lies in 0 .. extent - 1.
    void AddAlong(int64_t origin, int32_t sign, int64_t extent) { Add(Within(origin, sign, 0, extent - 1)); }

    // The first position at or after x inside a range (kNone when none is
    // left) and, in until, the last position of the range it lies in.
    int64_t Seek(int64_t x, int64_t& until) const
    {
        int64_t next = kNone;
        for (size_t i = 0; i < m_count; ++i)
            if (m_ranges[i].last >= x)
                next = std::min(next, std::max(m_ranges[i].first, x));
        until = next;
        for (size_t i = 0; i < m_count; ++i)
            if (m_ranges[i].first <= next && m_ranges[i].last >= next)
                until = std::max(until, m_ranges[i].last);
        return next;
    }

private:
    std::array<StepRange, 8> m_ranges{};
    size_t m_count = 0;
};

}  // namespace steprange
