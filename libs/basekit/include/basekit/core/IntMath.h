#pragma once
// Integer steps that C++ division and narrowing do not give directly, written
// once for every caller: geometry walks, date fields and text metrics.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

// The quotient rounded toward minus infinity (toward plus infinity for
// CeilDiv), for any signs; b != 0. T is any signed integer type, __int128
// included, and the type of a: b converts to it.
template <class T>
constexpr T FloorDiv(T a, std::type_identity_t<T> b)
{
    const T q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

template <class T>
constexpr T CeilDiv(T a, std::type_identity_t<T> b)
{
    const T q = a / b;
    return (a % b != 0 && (a < 0) == (b < 0)) ? q + 1 : q;
}

// A 64-bit value brought into the 32-bit range by saturation.
constexpr int32_t Clamp32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
