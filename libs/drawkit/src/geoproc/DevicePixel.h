#pragma once
// Device coordinates are 32-bit: every world-to-pixel conversion and every
// pixel offset of the drawing engine goes through these, so that a far world
// point or a large shift is clamped instead of overflowing (undefined in C++).

#include <algorithm>
#include <cstdint>

// Truncation toward zero, clamped to the 32-bit range; NaN gives 0.
inline int32_t TruncPixel(double v)
{
    if (!(v == v))
        return 0;
    return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

inline int32_t ClampPixel(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
