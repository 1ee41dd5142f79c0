#pragma once
// The arithmetic every blend of 8-bit channels shares: products of two
// channels (0 .. 65025) brought back to a channel with exact rounding. The
// image flattening here and the renderer's pixel operations both use it, so
// a pixel blended anywhere rounds the same way.

#include <cstdint>

// p / 255 rounded to the nearest integer, for 0 <= p <= 65152: the sum
// q + (q >> 8) with q = p + 128 never passes 16 bits, so the same steps
// hold in 16-bit vector lanes (T may be a GCC vector of unsigned lanes).
template <class T>
constexpr T Div255(T p)
{
    const T q = p + 128;
    return (q + (q >> 8)) >> 8;
}

// a * x + (255 - a) * y for one channel, rounded: x over y at opacity a.
constexpr uint32_t MixChannel(uint32_t a, uint32_t x, uint32_t y)
{
    return Div255(a * x + (255 - a) * y);
}
