// The AVX2 kernels of the pixel-operations floor: eight pixels at a time in
// 16-bit lanes, the groups left over handed to the SSE2 kernels. The 256-bit
// unpacks and packs work within each 128-bit half, so the pixels come back
// in their order. Only the functions below are built for AVX2; the renderer
// calls them only where the processor has it (Avx2Kernels).
#include "render/PixelOps.h"

#include <algorithm>
#include <chrono>

#include "render/LongFillChoice.h"

#if defined(__x86_64__)
#include <immintrin.h>

// GCC and clang each have their own form for building a stretch of functions
// for another instruction set; clang ignores GCC's.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace pixelops::avx2 {
namespace {

inline __m256i Div255Lanes(__m256i q) { return _mm256_srli_epi16(_mm256_add_epi16(q, _mm256_srli_epi16(q, 8)), 8); }

template <AlphaRule R>
size_t BlendGroups(const ConstantBlend& b, uint32_t* p, size_t n)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weight = _mm256_set1_epi16(int16_t(255 - b.a));
    const __m256i bias = _mm256_set1_epi64x(int64_t(uint16_t(b.Bias(0))) | int64_t(uint16_t(b.Bias(8))) << 16 |
                                            int64_t(uint16_t(b.Bias(16))) << 32 |
                                            int64_t(uint16_t(b.Bias(24))) << 48);
    const __m256i alphaMask = _mm256_set1_epi32(int32_t(kAlphaMask));
    const __m256i colourMask = _mm256_set1_epi32(int32_t(kColourMask));
    const __m256i sourceAlpha = _mm256_set1_epi32(int32_t(b.a << 24));
    auto mix = [&](__m256i d8) { return Div255Lanes(_mm256_add_epi16(_mm256_mullo_epi16(d8, weight), bias)); };
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(p + i);
        const __m256i d = _mm256_loadu_si256(at);
        __m256i r = _mm256_packus_epi16(mix(_mm256_unpacklo_epi8(d, zero)), mix(_mm256_unpackhi_epi8(d, zero)));
        if constexpr (R == AlphaRule::Opaque)
            r = _mm256_or_si256(r, alphaMask);
        else if constexpr (R == AlphaRule::Source)
            r = _mm256_or_si256(_mm256_and_si256(r, colourMask), sourceAlpha);
        else if constexpr (R == AlphaRule::Kept)
            r = _mm256_or_si256(_mm256_and_si256(r, colourMask), _mm256_and_si256(d, alphaMask));
        _mm256_storeu_si256(at, r);
    }
    return i;
}

inline __m256i MixHalf(__m256i s16, __m256i x16, __m256i d16)
{
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    const __m256i q = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x16, a), _mm256_mullo_epi16(d16, ia)),
                                       _mm256_set1_epi16(128));
    // The high half of q x 257, as in the SSE2 kernel.
    return _mm256_mulhi_epu16(q, _mm256_set1_epi16(257));
}

}  // namespace

// Aligned 32-byte writes with one unaligned write over each ragged end.
void Fill(uint32_t* p, size_t n, uint32_t v)
{
    const __m256i w = _mm256_set1_epi32(int32_t(v));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), w);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 8), w);
    // The first aligned address after p, and the last whole aligned block.
    auto* at = reinterpret_cast<__m256i*>((reinterpret_cast<uintptr_t>(p) + 32) & ~uintptr_t(31));
    auto* end = reinterpret_cast<__m256i*>(reinterpret_cast<uintptr_t>(p + n) & ~uintptr_t(31));
    for (; at + 4 <= end; at += 4) {
        _mm256_store_si256(at, w);
        _mm256_store_si256(at + 1, w);
        _mm256_store_si256(at + 2, w);
        _mm256_store_si256(at + 3, w);
    }
    for (; at < end; ++at)
        _mm256_store_si256(at, w);
}

namespace {

// The string store writes a long run whole cache lines at a time without
// reading them first. It starts at a cache-line boundary, the stretch before
// it written by two vector stores. A long run is stored kStringChunk pixels
// at a time: past some length (between 2 and 8 MB on an AMD EPYC) one string
// store bypasses the cache, and an image-sized fill then ran at 190-220 us
// where the chunks took 75-90 us.
void StringFill(uint32_t* p, size_t n, uint32_t v)
{
    constexpr uintptr_t kLine = 64;
    const __m256i w = _mm256_set1_epi32(int32_t(v));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), w);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 8), w);
    auto* at = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(p) + kLine) & ~(kLine - 1));
    uint32_t* const end = p + n;
    while (at < end) {
        size_t count = std::min(size_t(end - at), kStringChunk);
        asm volatile("rep stosl" : "+D"(at), "+c"(count) : "a"(v) : "memory");
    }
}

// Which store the long fills of this process find faster.
LongFillChoice g_longFills;

}  // namespace

// Runs of a chunk and more are timed and go the way that is faster now
// (LongFillChoice); shorter ones, which a slow stretch costs little, take
// the string store.
void FillStrings(uint32_t* p, size_t n, uint32_t v)
{
    if (n < kStringFill) {
        Fill(p, n, v);
        return;
    }
    if (n < kStringChunk) {
        StringFill(p, n, v);
        return;
    }
    const LongFillChoice::Way way = g_longFills.Next();
    const auto start = std::chrono::steady_clock::now();
    if (way == LongFillChoice::kStringStore)
        StringFill(p, n, v);
    else
        Fill(p, n, v);
    const auto took = std::chrono::steady_clock::now() - start;
    g_longFills.Took(way, n, uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()));
}

void Blend(uint32_t* p, size_t n, uint32_t s, uint32_t mode)
{
    const ConstantBlend b(s, mode);
    size_t i = 0;
    switch (b.rule) {
    case AlphaRule::Opaque: i = BlendGroups<AlphaRule::Opaque>(b, p, n); break;
    case AlphaRule::Formula: i = BlendGroups<AlphaRule::Formula>(b, p, n); break;
    case AlphaRule::Source: i = BlendGroups<AlphaRule::Source>(b, p, n); break;
    case AlphaRule::Kept: i = BlendGroups<AlphaRule::Kept>(b, p, n); break;
    }
    sse2::Blend(p + i, n - i, s, mode);
}

namespace {

// Dimmed drawing halves the alpha of eight source pixels.
inline __m256i DimEight(__m256i sv)
{
    return _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(sv, 1), _mm256_set1_epi32(0x7F000000)),
                           _mm256_and_si256(sv, _mm256_set1_epi32(int32_t(kColourMask))));
}

// Eight source pixels (dimmed already) laid over the eight at d in a mode
// that blends rather than copies. Masked, the lanes set in keep leave their
// pixel alone, as a pixel without a source does.
template <bool Masked>
inline void BlendEight(uint32_t* d, __m256i sv, __m256i keep, const PixelSource& how, bool keepOnClear)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaByte = _mm256_set1_epi32(int32_t(kAlphaMask));
    const __m256i alphaLane = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    auto* at = reinterpret_cast<__m256i*>(d);
    const __m256i alpha = _mm256_srli_epi32(sv, 24);
    const __m256i opaque = _mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(int32_t(kOpaque)));
    if (!Masked && _mm256_movemask_epi8(opaque) == -1) {
        _mm256_storeu_si256(at, sv);
        return;
    }
    if (keepOnClear) {
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        if (_mm256_movemask_epi8(Masked ? _mm256_or_si256(clear, keep) : clear) == -1)
            return;
    }
    const __m256i dv = _mm256_loadu_si256(at);
    const __m256i slo = _mm256_unpacklo_epi8(sv, zero);
    const __m256i shi = _mm256_unpackhi_epi8(sv, zero);
    __m256i mixed =
        _mm256_packus_epi16(MixHalf(slo, _mm256_or_si256(slo, alphaLane), _mm256_unpacklo_epi8(dv, zero)),
                            MixHalf(shi, _mm256_or_si256(shi, alphaLane), _mm256_unpackhi_epi8(dv, zero)));
    if (how.mode == 0)
        mixed = _mm256_or_si256(mixed, alphaByte);
    else if (how.mode == 2)
        mixed = _mm256_or_si256(_mm256_andnot_si256(alphaByte, mixed), _mm256_and_si256(alphaByte, sv));
    else if (how.mode != 1)
        mixed = _mm256_or_si256(_mm256_andnot_si256(alphaByte, mixed), _mm256_and_si256(alphaByte, dv));
    // An opaque source replaces the pixel in the modes that keep its
    // alpha; modes 0 to 2 give it back from the blend unchanged.
    if (how.mode > 2)
        mixed = _mm256_or_si256(_mm256_and_si256(opaque, sv), _mm256_andnot_si256(opaque, mixed));
    if (Masked)
        mixed = _mm256_blendv_epi8(mixed, dv, keep);
    _mm256_storeu_si256(at, mixed);
}

}  // namespace

void BlendPixels(uint32_t* d, const uint32_t* src, size_t n, const PixelSource& how)
{
    if (how.copy) {
        sse2::BlendPixels(d, src, n, how);
        return;
    }
    const bool keepOnClear = KeepsOnClear(how.mode);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (how.dim)
            sv = DimEight(sv);
        BlendEight<false>(d + i, sv, _mm256_setzero_si256(), how, keepOnClear);
    }
    sse2::BlendPixels(d + i, src + i, n - i, how);
}

// Eight pixels at a time: their offsets turned back four to a register of
// doubles with the scalar pick's very products, the table look-ups and the
// source pixels gathered, and the pixels blended where they stand, never
// stored on the way. Pixels without a source are lanes the blend leaves
// alone.
void BlendTurned(uint32_t* d, int32_t x, size_t n, const TurnedRow& t, const PixelSource& source)
{
    // Held here, where the stores to d cannot be thought to change them.
    const PixelSource how = source;
    const int* cols = t.cols;
    const int* rows = t.rows;
    const intptr_t ahead = t.ahead;
    const __m256d cosB = _mm256_set1_pd(t.cosB);
    const __m256d sinB = _mm256_set1_pd(t.sinB);
    const __m256d dySin = _mm256_set1_pd(t.dySin);
    const __m256d dyCos = _mm256_set1_pd(t.dyCos);
    const __m256d firstFour = _mm256_set_pd(3, 2, 1, 0);
    const __m256d four = _mm256_set1_pd(4);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i hw = _mm256_set1_epi32(t.hw);
    const __m256i hh = _mm256_set1_epi32(t.hh);
    const __m256i w = _mm256_set1_epi32(t.w);
    const __m256i h = _mm256_set1_epi32(t.h);
    const auto* pixels = reinterpret_cast<const int*>(t.pixels);
    const bool keepOnClear = KeepsOnClear(how.mode);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256d lo = _mm256_add_pd(_mm256_set1_pd(double(x + int32_t(i))), firstFour);
        const __m256d hi = _mm256_add_pd(lo, four);
        const __m256i u = _mm256_set_m128i(_mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_mul_pd(hi, cosB), dySin)),
                                           _mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_mul_pd(lo, cosB), dySin)));
        const __m256i v = _mm256_set_m128i(_mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(hi, sinB), dyCos)),
                                           _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(lo, sinB), dyCos)));
        const __m256i ci = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(u, hw), zero), w);
        const __m256i ri = _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(hh, v), zero), h);
        const __m256i col = _mm256_i32gather_epi32(cols, ci, 4);
        const __m256i row = _mm256_i32gather_epi32(rows, ri, 4);
        // -1 in either table marks a lane without a source, which reads
        // the image's first pixel instead and is then left out.
        const __m256i missing = _mm256_srai_epi32(_mm256_or_si256(col, row), 31);
        const __m256i at = _mm256_andnot_si256(missing, _mm256_add_epi32(col, row));
        // The rows below will need about the pixels a few rows further on:
        // they are asked for ahead, as the processor foresees no such walk.
        __builtin_prefetch(reinterpret_cast<const void*>(
            reinterpret_cast<uintptr_t>(pixels + _mm256_cvtsi256_si32(at)) + uintptr_t(ahead)));
        __m256i sv = _mm256_i32gather_epi32(pixels, at, 4);
        if (how.dim)
            sv = DimEight(sv);
        if (how.copy)
            _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), _mm256_xor_si256(missing, _mm256_set1_epi32(-1)), sv);
        else if (_mm256_testz_si256(missing, missing))
            BlendEight<false>(d + i, sv, zero, how, keepOnClear);
        else
            BlendEight<true>(d + i, sv, missing, how, keepOnClear);
    }
    for (; i < n; ++i)
        if (const uint32_t* s = t.Source(x + int32_t(i)))
            BlendPixel(d + i, *s, how);
}

namespace {

// p / 255 rounded, in 16-bit lanes.
inline __m256i Div255Rounded(__m256i p)
{
    return Div255Lanes(_mm256_add_epi16(p, _mm256_set1_epi16(128)));
}

// One stamp over sixteen coverage bytes widened to 16-bit lanes; a is the
// stamp's opacity in every lane.
inline __m256i AddStamp(__m256i d, const uint8_t* pen, __m256i a, bool binaryPen)
{
    const __m256i p = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pen)));
    const __m256i q = binaryPen ? _mm256_and_si256(p, a) : Div255Rounded(_mm256_mullo_epi16(p, a));
    const __m256i room = _mm256_sub_epi16(_mm256_set1_epi16(255), d);
    return _mm256_add_epi16(d, Div255Rounded(_mm256_mullo_epi16(q, room)));
}

// Both stamps over sixteen bytes of the row.
inline __m128i AddBoth(__m128i bytes, const CoverRow& r, size_t c, __m256i a, __m256i b)
{
    __m256i d = _mm256_cvtepu8_epi16(bytes);
    d = AddStamp(d, r.pen1 + c, a, r.binaryPen);
    d = AddStamp(d, r.pen2 + c, b, r.binaryPen);
    return _mm_packus_epi16(_mm256_castsi256_si128(d), _mm256_extracti128_si256(d, 1));
}

// Eight pixels, each weighted by its own coverage byte, in 16-bit lanes:
// div255(s * c + d * (255 - c)) on every byte, as the SSE2 kernel gives it.
// A 256-bit unpack takes pixels 0-1 and 4-5 (low) or 2-3 and 6-7 (high), so
// each pixel's coverage is spread over its four lanes in the same order.
inline __m256i CoverMix8(__m256i d, uint64_t cover8, __m256i source)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    // The eight coverage bytes in both halves; a byte shuffle (index -1
    // gives 0) widens each pixel's byte into its four lanes.
    const __m256i c8 = _mm256_set1_epi64x(int64_t(cover8));
    const __m256i spreadLow = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1,   //
                                               4, -1, 4, -1, 4, -1, 4, -1, 5, -1, 5, -1, 5, -1, 5, -1);
    const __m256i spreadHigh = _mm256_setr_epi8(2, -1, 2, -1, 2, -1, 2, -1, 3, -1, 3, -1, 3, -1, 3, -1,   //
                                                6, -1, 6, -1, 6, -1, 6, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    auto mix = [&](__m256i d16, __m256i c16) {
        return Div255Rounded(
            _mm256_add_epi16(_mm256_mullo_epi16(source, c16), _mm256_mullo_epi16(d16, _mm256_sub_epi16(full, c16))));
    };
    return _mm256_packus_epi16(mix(_mm256_unpacklo_epi8(d, zero), _mm256_shuffle_epi8(c8, spreadLow)),
                               mix(_mm256_unpackhi_epi8(d, zero), _mm256_shuffle_epi8(c8, spreadHigh)));
}

}  // namespace

// Coverage masks are mostly clear around a shape and full inside it: eight
// pixels of either are passed over or stored at once, the mixed groups are
// mixed eight at a time, and the last few pixels go to the SSE2 kernel.
void Cover(uint32_t* p, const uint8_t* cover, size_t n, uint32_t colour)
{
    constexpr size_t kGroup = 8;
    constexpr uint64_t kFull = ~uint64_t(0);
    const __m256i opaque = _mm256_set1_epi32(int32_t(colour | kAlphaMask));
    const __m256i source = _mm256_unpacklo_epi8(opaque, _mm256_setzero_si256());
    size_t i = 0;
    for (; i + kGroup <= n; i += kGroup) {
        uint64_t cover8;
        std::memcpy(&cover8, cover + i, kGroup);
        if (cover8 == 0)
            continue;
        auto* at = reinterpret_cast<__m256i*>(p + i);
        _mm256_storeu_si256(at, cover8 == kFull ? opaque : CoverMix8(_mm256_loadu_si256(at), cover8, source));
    }
    if (i < n)
        sse2::Cover(p + i, cover + i, n - i, colour);
}

// Thirty-two bytes are checked for full coverage at once; of a group that is
// not all full, only the halves with a byte below full are worked. The rows
// of the narrow pens fit the plain kernel's eight bytes, which serve them.
void AddCoverageRow(const CoverRow& r)
{
    constexpr size_t kGroup = 32;
    constexpr size_t kHalf = 16;
    constexpr size_t kNarrow = 8;
    constexpr uint32_t kLowHalf = 0xFFFFu;
    if (r.n <= kNarrow) {
        scalar::AddCoverageRow(r);
        return;
    }
    const __m256i full = _mm256_set1_epi8(-1);
    const __m256i a = _mm256_set1_epi16(int16_t(r.a));
    const __m256i b = _mm256_set1_epi16(int16_t(r.b));
    size_t c = 0;
    for (; c < r.n && c + kGroup <= r.room; c += kGroup) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.row + c));
        const uint32_t open = ~uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(d, full)));
        if (open & kLowHalf)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(r.row + c), AddBoth(_mm256_castsi256_si128(d), r, c, a, b));
        if (open >> kHalf)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(r.row + c + kHalf),
                             AddBoth(_mm256_extracti128_si256(d, 1), r, c + kHalf, a, b));
    }
    if (c < r.n && c + kHalf <= r.room) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.row + c));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm256_castsi256_si128(full))) != int(kLowHalf))
            _mm_storeu_si128(reinterpret_cast<__m128i*>(r.row + c), AddBoth(d, r, c, a, b));
        c += kHalf;
    }
    if (c < r.n)
        scalar::AddCoverageRow(CoverRow{r.row + c, r.n - c, r.room - c, r.pen1 + c, r.pen2 + c, r.a, r.b, r.binaryPen});
}

}  // namespace pixelops::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
