// The plain and SSE2 kernels of the pixel-operations floor and the choice of
// the table a renderer keeps. The SSE2 kernels work in 16-bit lanes:
// d * (255 - a) + s * a + 128 is at most 65153, so the rounding division by
// 255 fits a lane too.
#include "render/PixelOps.h"

#include <algorithm>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace pixelops {

bool GatherTurned(const TurnedRow& t, int32_t x, size_t n, uint32_t* out)
{
    int32_t u[kTurnRun];
    int32_t v[kTurnRun];
    for (size_t k = 0; k < n; ++k) {
        const double at = double(x + int32_t(k));
        u[k] = int32_t(at * t.cosB - t.dySin);
        v[k] = int32_t(at * t.sinB + t.dyCos);
    }
    int32_t missing = 0;
    for (size_t k = 0; k < n; ++k) {
        const int32_t col = t.cols[std::clamp(u[k] + t.hw, 0, t.w)];
        const int32_t row = t.rows[std::clamp(t.hh - v[k], 0, t.h)];
        missing |= col | row;
        const uint32_t* at = t.pixels + ((col | row) < 0 ? 0 : size_t(row) + size_t(col));
        // A turned row crosses many source rows, a few pixels of each: the
        // pixels the rows below will need are asked for ahead, as the
        // processor foresees no such walk.
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(at) + uintptr_t(t.ahead)));
        out[k] = *at;
    }
    return missing >= 0;
}

namespace {

// A turned row a run of kTurnRun at a time: gathered and laid by Lay, or,
// where some pixel of the run has no source, picked and blended one by one.
template <void (*Lay)(uint32_t*, const uint32_t*, size_t, const PixelSource&)>
void BlendTurnedRuns(uint32_t* d, int32_t x, size_t n, const TurnedRow& t, const PixelSource& how)
{
    uint32_t run[kTurnRun];
    for (size_t i = 0; i < n; i += kTurnRun) {
        const size_t m = std::min(kTurnRun, n - i);
        const int32_t at = x + int32_t(i);
        if (GatherTurned(t, at, m, run)) {
            Lay(d + i, run, m, how);
            continue;
        }
        for (size_t k = 0; k < m; ++k)
            if (const uint32_t* s = t.Source(at + int32_t(k)))
                BlendPixel(d + i + k, *s, how);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// One pixel at a time

namespace scalar {

void Fill(uint32_t* p, size_t n, uint32_t v) { std::fill_n(p, n, v); }

void Blend(uint32_t* p, size_t n, uint32_t s, uint32_t mode)
{
    const ConstantBlend b(s, mode);
    for (size_t i = 0; i < n; ++i)
        p[i] = b(p[i]);
}

void BlendPixels(uint32_t* d, const uint32_t* s, size_t n, const PixelSource& how)
{
    for (size_t i = 0; i < n; ++i)
        BlendPixel(d + i, s[i], how);
}

void Cover(uint32_t* p, const uint8_t* cover, size_t n, uint32_t colour)
{
    for (size_t i = 0; i < n; ++i)
        if (cover[i] != 0)
            p[i] = CoverPixel(p[i], colour, cover[i]);
}

// Full coverage takes nothing more, and inside a stroke most of the pen
// lands on it, so eight such bytes are passed over at once.
void AddCoverageRow(const CoverRow& r)
{
    constexpr size_t kChunk = sizeof(CoverBytes8);
    constexpr uint64_t kFullChunk = ~uint64_t(0);
    size_t c = 0;
    for (; c < r.n && c + kChunk <= r.room; c += kChunk) {
        uint64_t chunk;
        std::memcpy(&chunk, r.row + c, kChunk);
        if (chunk == kFullChunk)
            continue;
        CoverBytes8 db;
        std::memcpy(&db, r.row + c, sizeof db);
        CoverWords8 d = __builtin_convertvector(db, CoverWords8);
        d = AddCoverage8(d, r.pen1 + c, r.a, r.binaryPen);
        d = AddCoverage8(d, r.pen2 + c, r.b, r.binaryPen);
        db = __builtin_convertvector(d, CoverBytes8);
        std::memcpy(r.row + c, &db, sizeof db);
    }
    for (; c < r.n; ++c)
        r.row[c] = AddCoverage(AddCoverage(r.row[c], r.pen1[c], r.a), r.pen2[c], r.b);
}

void BlendTurned(uint32_t* d, int32_t x, size_t n, const TurnedRow& t, const PixelSource& how)
{
    BlendTurnedRuns<BlendPixels>(d, x, n, t, how);
}

}  // namespace scalar

#if defined(__x86_64__)

// ---------------------------------------------------------------------------
// Four pixels at a time

namespace sse2 {
namespace {

// (q + (q >> 8)) >> 8, the rounding step of Div255, in every 16-bit lane.
inline __m128i Div255Lanes(__m128i q) { return _mm_srli_epi16(_mm_add_epi16(q, _mm_srli_epi16(q, 8)), 8); }

// Each rule has its own loop so that the loop holds no branch.
template <AlphaRule R>
size_t BlendGroups(const ConstantBlend& b, uint32_t* p, size_t n)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i weight = _mm_set1_epi16(int16_t(255 - b.a));
    const __m128i bias = _mm_set_epi16(b.Bias(24), b.Bias(16), b.Bias(8), b.Bias(0), b.Bias(24), b.Bias(16),
                                       b.Bias(8), b.Bias(0));
    const __m128i alphaMask = _mm_set1_epi32(int32_t(kAlphaMask));
    const __m128i colourMask = _mm_set1_epi32(int32_t(kColourMask));
    const __m128i sourceAlpha = _mm_set1_epi32(int32_t(b.a << 24));
    auto mix = [&](__m128i d8) { return Div255Lanes(_mm_add_epi16(_mm_mullo_epi16(d8, weight), bias)); };
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(p + i);
        const __m128i d = _mm_loadu_si128(at);
        __m128i r = _mm_packus_epi16(mix(_mm_unpacklo_epi8(d, zero)), mix(_mm_unpackhi_epi8(d, zero)));
        if constexpr (R == AlphaRule::Opaque)
            r = _mm_or_si128(r, alphaMask);
        else if constexpr (R == AlphaRule::Source)
            r = _mm_or_si128(_mm_and_si128(r, colourMask), sourceAlpha);
        else if constexpr (R == AlphaRule::Kept)
            r = _mm_or_si128(_mm_and_si128(r, colourMask), _mm_and_si128(d, alphaMask));
        _mm_storeu_si128(at, r);
    }
    return i;
}

// The per-pixel blend of four source pixels: each colour channel becomes
// div255(sC x sA + dC x (255 - sA)); with the source's alpha lane taken as
// 255 the alpha lane gives the alpha of mode 1, which the other modes
// replace.
inline __m128i MixHalf(__m128i s16, __m128i x16, __m128i d16)
{
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const __m128i q = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x16, a), _mm_mullo_epi16(d16, ia)),
                                    _mm_set1_epi16(128));
    // (q + (q >> 8)) >> 8 is the high half of q x 257 for every 16-bit q.
    return _mm_mulhi_epu16(q, _mm_set1_epi16(257));
}

inline __m128i BlendFour(__m128i s, __m128i d, uint32_t mode)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaByte = _mm_set1_epi32(int32_t(kAlphaMask));
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i slo = _mm_unpacklo_epi8(s, zero);
    const __m128i shi = _mm_unpackhi_epi8(s, zero);
    const __m128i mixed =
        _mm_packus_epi16(MixHalf(slo, _mm_or_si128(slo, alphaLane), _mm_unpacklo_epi8(d, zero)),
                         MixHalf(shi, _mm_or_si128(shi, alphaLane), _mm_unpackhi_epi8(d, zero)));
    switch (mode) {
    case 0: return _mm_or_si128(mixed, alphaByte);
    case 1: return mixed;
    case 2: return _mm_or_si128(_mm_andnot_si128(alphaByte, mixed), _mm_and_si128(alphaByte, s));
    }
    return _mm_or_si128(_mm_andnot_si128(alphaByte, mixed), _mm_and_si128(alphaByte, d));
}

// Four pixels in 16-bit lanes, each weighted by its own coverage byte of
// cover4.
inline __m128i CoverMix(__m128i d, uint32_t cover4, __m128i source)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(cover4)), zero);
    c = _mm_unpacklo_epi16(c, c);
    auto mix = [&](__m128i d16, __m128i c16) {
        return Div255Lanes(_mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(source, c16), _mm_mullo_epi16(d16, _mm_sub_epi16(full, c16))), half));
    };
    return _mm_packus_epi16(mix(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(c, c)),
                            mix(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(c, c)));
}

constexpr size_t kCoverStep = 4;
constexpr uint32_t kFullCover4 = ~uint32_t(0);

}  // namespace

// Aligned 16-byte writes; a fill writes one value everywhere, so the ragged
// ends are covered by one unaligned write each, overlapping the aligned ones.
void Fill(uint32_t* p, size_t n, uint32_t v)
{
    const __m128i w = _mm_set1_epi32(int32_t(v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), w);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4), w);
    auto* at = reinterpret_cast<__m128i*>((reinterpret_cast<uintptr_t>(p) + 16) & ~uintptr_t(15));
    auto* end = reinterpret_cast<__m128i*>(reinterpret_cast<uintptr_t>(p + n) & ~uintptr_t(15));
    for (; at + 4 <= end; at += 4) {
        _mm_store_si128(at, w);
        _mm_store_si128(at + 1, w);
        _mm_store_si128(at + 2, w);
        _mm_store_si128(at + 3, w);
    }
    for (; at < end; ++at)
        _mm_store_si128(at, w);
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
    for (; i < n; ++i)
        p[i] = b(p[i]);
}

void BlendPixels(uint32_t* d, const uint32_t* src, size_t n, const PixelSource& how)
{
    const __m128i dimAlpha = _mm_set1_epi32(0x7F000000);
    const __m128i colourMask = _mm_set1_epi32(int32_t(kColourMask));
    const bool keepOnClear = KeepsOnClear(how.mode);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (how.dim)
            s = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(s, 1), dimAlpha), _mm_and_si128(s, colourMask));
        auto* at = reinterpret_cast<__m128i*>(d + i);
        const __m128i alpha = _mm_srli_epi32(s, 24);
        const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(int32_t(kOpaque)));
        if (how.copy || _mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(at, s);
            continue;
        }
        if (keepOnClear && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF)
            continue;
        __m128i mixed = BlendFour(s, _mm_loadu_si128(at), how.mode);
        // The blend gives an opaque source pixel back unchanged in modes 0
        // to 2; the others keep the pixel's alpha, which an opaque source
        // replaces.
        if (how.mode > 2)
            mixed = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, mixed));
        _mm_storeu_si128(at, mixed);
    }
    for (; i < n; ++i)
        BlendPixel(d + i, src[i], how);
}

// Groups of four whose coverage is all 0 are passed over.
void Cover(uint32_t* p, const uint8_t* cover, size_t n, uint32_t colour)
{
    const __m128i opaque = _mm_set1_epi32(int32_t(colour | kAlphaMask));
    const __m128i source = _mm_unpacklo_epi8(opaque, _mm_setzero_si128());
    size_t i = 0;
    // Full coverage gives the opaque colour exactly: inside a wide stroke
    // most groups are full and are stored without the mix.
    for (; i + kCoverStep <= n; i += kCoverStep) {
        uint32_t cover4;
        std::memcpy(&cover4, cover + i, kCoverStep);
        if (cover4 == 0)
            continue;
        auto* at = reinterpret_cast<__m128i*>(p + i);
        _mm_storeu_si128(at, cover4 == kFullCover4 ? opaque : CoverMix(_mm_loadu_si128(at), cover4, source));
    }
    if (i == n)
        return;
    // The last one to three pixels are gathered into lanes, coverage 0 past
    // the end, with register moves rather than through memory, where a wide
    // load of narrow stores would stall.
    const size_t rest = n - i;
    uint32_t cover4 = 0;
    for (size_t k = 0; k < rest; ++k)
        cover4 |= uint32_t(cover[i + k]) << (8 * k);
    if (cover4 == 0)
        return;
    uint32_t* at = p + i;
    // A narrow stroke's mask is a few bytes a row, most of them full.
    if (cover4 == kFullCover4 >> (8 * (kCoverStep - rest))) {
        FillShort(at, rest, colour | kAlphaMask);
        return;
    }
    if (rest == 1) {
        at[0] = uint32_t(_mm_cvtsi128_si32(CoverMix(_mm_cvtsi32_si128(int32_t(at[0])), cover4, source)));
        return;
    }
    const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
    const __m128i d = rest == 3 ? _mm_unpacklo_epi64(pair, _mm_cvtsi32_si128(int32_t(at[2]))) : pair;
    const __m128i r = CoverMix(d, cover4, source);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), r);
    if (rest == 3)
        at[2] = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(r, 8)));
}

void BlendTurned(uint32_t* d, int32_t x, size_t n, const TurnedRow& t, const PixelSource& how)
{
    BlendTurnedRuns<BlendPixels>(d, x, n, t, how);
}

}  // namespace sse2
#endif

// ---------------------------------------------------------------------------
// The tables

const PixelKernels& ScalarKernels()
{
    static constexpr PixelKernels kScalar{"scalar", scalar::Fill, scalar::Blend, scalar::BlendPixels, scalar::Cover,
                                                scalar::AddCoverageRow, scalar::BlendTurned};
    return kScalar;
}

const PixelKernels* Sse2Kernels()
{
#if defined(__x86_64__)
    static constexpr PixelKernels kSse2{"sse2", sse2::Fill, sse2::Blend, sse2::BlendPixels, sse2::Cover,
                                             scalar::AddCoverageRow, sse2::BlendTurned};
    return &kSse2;
#else
    return nullptr;
#endif
}

#if defined(__x86_64__)
namespace {

// Whether the processor's string stores are fast (its enhanced string
// operations flag): only then does a long fill go to them. Where the flag is
// set they win over vector stores: on an 8-core Intel with AVX-512 one string
// store filled a 1920 x 1080 image 1.23 times as fast as cairo; on an 8-core
// AMD EPYC, stored in chunks that keep to the cache, in 75-90 us against
// 85-120 us for vector stores and 100-140 us for pixman's fill (one string
// store over the whole image took 190-220 us there in all but the machine's
// quietest moments).
bool FastStringStores()
{
    constexpr unsigned kExtendedFeatures = 7;
    constexpr unsigned kFastStringBit = 1u << 9;
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid_count(kExtendedFeatures, 0, &a, &b, &c, &d) != 0 && (b & kFastStringBit) != 0;
}

}  // namespace
#endif

const PixelKernels* Avx2Kernels()
{
#if defined(__x86_64__)
    static constexpr PixelKernels kAvx2{"avx2", avx2::Fill, avx2::Blend, avx2::BlendPixels, avx2::Cover,
                                             avx2::AddCoverageRow, avx2::BlendTurned};
    static constexpr PixelKernels kAvx2Strings{"avx2 with string fills", avx2::FillStrings, avx2::Blend,
                                                    avx2::BlendPixels, avx2::Cover, avx2::AddCoverageRow,
                                                    avx2::BlendTurned};
    if (!__builtin_cpu_supports("avx2"))
        return nullptr;
    static const bool strings = FastStringStores();
    return strings ? &kAvx2Strings : &kAvx2;
#else
    return nullptr;
#endif
}

const PixelKernels& PickKernels()
{
    if (const PixelKernels* k = Avx2Kernels())
        return *k;
    if (const PixelKernels* k = Sse2Kernels())
        return *k;
    return ScalarKernels();
}

}  // namespace pixelops
