// The per-pixel writer: clip, dotted lines, then the source colour is
// stored or combined with the pixel below by the current mode. Spans of one
// colour take the same steps a stretch at a time; both roads share the
// arithmetic below so that a span writes exactly what its pixels one by one
// would.
#include "render/CDrawI.h"

#include <algorithm>
#include <cstring>

#include "render/CClipRgn.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// p / 255 rounded to the nearest integer, for 0 <= p <= 65025.
inline uint32_t Div255(uint32_t p)
{
    const uint32_t q = p + 128;
    return (q + (q >> 8)) >> 8;
}

inline uint32_t Ch(uint32_t px, int shift) { return (px >> shift) & 0xFFu; }

inline uint32_t Pack(uint32_t b, uint32_t g, uint32_t r, uint32_t a) { return b | (g << 8) | (r << 16) | (a << 24); }

// a * x + (255 - a) * y for every colour channel of two pixels, rounded.
inline uint32_t MixColour(uint32_t a, uint32_t x, uint32_t y, uint32_t alpha)
{
    return Pack(Div255(a * Ch(x, 0) + (255 - a) * Ch(y, 0)), Div255(a * Ch(x, 8) + (255 - a) * Ch(y, 8)),
                Div255(a * Ch(x, 16) + (255 - a) * Ch(y, 16)), alpha);
}

constexpr uint32_t kAlphaMask = 0xFF000000u;
constexpr uint32_t kColourMask = 0x00FFFFFFu;

// Mode 5: the pixel moves back towards the saved pixel v by 255 - sA.
inline uint32_t BlendSaved(uint32_t s, uint32_t v, uint32_t d)
{
    const uint32_t a = s >> 24;
    const uint32_t vA = v >> 24;
    return MixColour(a, d, v, vA + Div255((255 - vA) * a));
}

// Mode 4: the alpha is multiplied by sA and the colour scaled with it.
inline uint32_t AlphaMultiply(uint32_t s, uint32_t d)
{
    const uint32_t dA = d >> 24;
    if (dA == 0)
        return 0;
    const uint32_t a = Div255(dA * (s >> 24));
    return Pack(a * Ch(d, 0) / dA, a * Ch(d, 8) / dA, a * Ch(d, 16) / dA, a);
}

// Two-colour recolouring of grey images: black becomes c1, white c2. A
// result equal to d means nothing is written.
inline uint32_t Recolor(uint32_t s, uint32_t d, uint32_t c1, uint32_t c2)
{
    const uint32_t sA = s >> 24;
    if (sA == 0)
        return d;
    if (sA < 255) {
        // With a blue byte of 0 only the blue byte moves: it becomes c1's.
        if (Ch(d, 0) == 0)
            return (d & 0xFFFFFF00u) | Ch(c1, 0);
        const uint32_t dA = d >> 24;
        return MixColour(sA, c1, d, dA + Div255((255 - dA) * Ch(c1, 24)));
    }
    if (c2 != 0) {
        const uint32_t c1A = c1 >> 24;
        return Pack(Div255(Ch(s, 0) * Ch(c2, 0) + (255 - Ch(s, 0)) * Ch(c1, 0)),
                    Div255(Ch(s, 8) * Ch(c2, 8) + (255 - Ch(s, 8)) * Ch(c1, 8)),
                    Div255(Ch(s, 16) * Ch(c2, 16) + (255 - Ch(s, 16)) * Ch(c1, 16)),
                    c1A + Div255((255 - c1A) * Ch(c2, 24)));
    }
    if (s == 0xFFFFFFFFu)
        return d;
    const uint32_t k = Ch(c1, 0);
    const uint32_t dA = d >> 24;
    return MixColour(k, 0xFFFFFFFFu, d, dA + Div255((255 - dA) * k));
}

// Modes 0-3 (and any above 5): colour blended by sA, alpha by the mode. In
// mode 1, dA + div255((255 - dA) * sA) equals the colour formula applied to
// the alpha byte with a source alpha of 255, so all four bytes share one
// formula and the other modes only replace the alpha afterwards.
enum class AlphaRule { Opaque, Formula, Source, Kept };

AlphaRule RuleOf(uint32_t mode)
{
    switch (mode) {
    case 0: return AlphaRule::Opaque;
    case 1: return AlphaRule::Formula;
    case 2: return AlphaRule::Source;
    }
    return AlphaRule::Kept;
}

struct ConstantBlend {
    uint32_t a;        // the source's alpha
    uint32_t source;   // the source with its alpha byte as the formula takes it
    AlphaRule rule;

    ConstantBlend(uint32_t s, uint32_t blendMode)
        : a(s >> 24), source((s & kColourMask) | (blendMode == 1 ? kAlphaMask : 0)), rule(RuleOf(blendMode))
    {
    }

    uint32_t operator()(uint32_t d) const
    {
        const uint32_t mixed = Pack(Div255(a * Ch(source, 0) + (255 - a) * Ch(d, 0)),
                                    Div255(a * Ch(source, 8) + (255 - a) * Ch(d, 8)),
                                    Div255(a * Ch(source, 16) + (255 - a) * Ch(d, 16)),
                                    Div255(a * Ch(source, 24) + (255 - a) * Ch(d, 24)));
        switch (rule) {
        case AlphaRule::Opaque: return mixed | kAlphaMask;
        case AlphaRule::Formula: return mixed;
        case AlphaRule::Source: return (mixed & kColourMask) | (a << 24);
        case AlphaRule::Kept: break;
        }
        return (mixed & kColourMask) | (d & kAlphaMask);
    }

    // The 16-bit lane term s * a + 128 of one byte of the source.
    int16_t Bias(int shift) const { return int16_t(Ch(source, shift) * a + 128); }

    void Run(uint32_t* p, size_t n) const;
};

#if defined(__x86_64__)
// Four (SSE2) or eight (AVX2) pixels at a time in 16-bit lanes:
// d * (255 - a) + s * a + 128 is at most 65153, so the rounding division by
// 255 fits the lane too. Each rule has its own loop so that the loop holds
// no branch.
template <AlphaRule R>
size_t BlendSse2(const ConstantBlend& b, uint32_t* p, size_t n)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i weight = _mm_set1_epi16(int16_t(255 - b.a));
    const __m128i bias = _mm_set_epi16(b.Bias(24), b.Bias(16), b.Bias(8), b.Bias(0), b.Bias(24), b.Bias(16),
                                       b.Bias(8), b.Bias(0));
    const __m128i alphaMask = _mm_set1_epi32(int32_t(kAlphaMask));
    const __m128i colourMask = _mm_set1_epi32(int32_t(kColourMask));
    const __m128i sourceAlpha = _mm_set1_epi32(int32_t(b.a << 24));
    auto mix = [&](__m128i d8) {
        const __m128i q = _mm_add_epi16(_mm_mullo_epi16(d8, weight), bias);
        return _mm_srli_epi16(_mm_add_epi16(q, _mm_srli_epi16(q, 8)), 8);
    };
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

template <AlphaRule R>
__attribute__((target("avx2"))) size_t BlendAvx2(const ConstantBlend& b, uint32_t* p, size_t n)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weight = _mm256_set1_epi16(int16_t(255 - b.a));
    const __m256i bias = _mm256_set1_epi64x(int64_t(uint16_t(b.Bias(0))) | int64_t(uint16_t(b.Bias(8))) << 16 |
                                            int64_t(uint16_t(b.Bias(16))) << 32 |
                                            int64_t(uint16_t(b.Bias(24))) << 48);
    const __m256i alphaMask = _mm256_set1_epi32(int32_t(kAlphaMask));
    const __m256i colourMask = _mm256_set1_epi32(int32_t(kColourMask));
    const __m256i sourceAlpha = _mm256_set1_epi32(int32_t(b.a << 24));
    auto mix = [&](__m256i d8) __attribute__((target("avx2"))) {
        const __m256i q = _mm256_add_epi16(_mm256_mullo_epi16(d8, weight), bias);
        return _mm256_srli_epi16(_mm256_add_epi16(q, _mm256_srli_epi16(q, 8)), 8);
    };
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(p + i);
        const __m256i d = _mm256_loadu_si256(at);
        // Unpacking and packing both work within each 128-bit half, so the
        // pixels come back in their order.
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

template <AlphaRule R>
size_t BlendWide(const ConstantBlend& b, uint32_t* p, size_t n)
{
    const size_t done = __builtin_cpu_supports("avx2") ? BlendAvx2<R>(b, p, n) : 0;
    return done + BlendSse2<R>(b, p + done, n - done);
}

// Stores with aligned 32-byte (AVX2) or 16-byte (SSE2) writes. A fill
// writes one value everywhere, so the ragged ends are covered by one
// unaligned write each, overlapping the aligned ones. n is at least 16.
__attribute__((target("avx2"))) void FillAvx2(uint32_t* p, size_t n, uint32_t s)
{
    const __m256i v = _mm256_set1_epi32(int32_t(s));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 8), v);
    // The first aligned address after p, and the last whole aligned block.
    auto* at = reinterpret_cast<__m256i*>((reinterpret_cast<uintptr_t>(p) + 32) & ~uintptr_t(31));
    auto* end = reinterpret_cast<__m256i*>(reinterpret_cast<uintptr_t>(p + n) & ~uintptr_t(31));
    for (; at + 4 <= end; at += 4) {
        _mm256_store_si256(at, v);
        _mm256_store_si256(at + 1, v);
        _mm256_store_si256(at + 2, v);
        _mm256_store_si256(at + 3, v);
    }
    for (; at < end; ++at)
        _mm256_store_si256(at, v);
}

void FillSse2(uint32_t* p, size_t n, uint32_t s)
{
    const __m128i v = _mm_set1_epi32(int32_t(s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4), v);
    auto* at = reinterpret_cast<__m128i*>((reinterpret_cast<uintptr_t>(p) + 16) & ~uintptr_t(15));
    auto* end = reinterpret_cast<__m128i*>(reinterpret_cast<uintptr_t>(p + n) & ~uintptr_t(15));
    for (; at + 4 <= end; at += 4) {
        _mm_store_si128(at, v);
        _mm_store_si128(at + 1, v);
        _mm_store_si128(at + 2, v);
        _mm_store_si128(at + 3, v);
    }
    for (; at < end; ++at)
        _mm_store_si128(at, v);
}
#endif

void ConstantBlend::Run(uint32_t* p, size_t n) const
{
    size_t i = 0;
#if defined(__x86_64__)
    switch (rule) {
    case AlphaRule::Opaque: i = BlendWide<AlphaRule::Opaque>(*this, p, n); break;
    case AlphaRule::Formula: i = BlendWide<AlphaRule::Formula>(*this, p, n); break;
    case AlphaRule::Source: i = BlendWide<AlphaRule::Source>(*this, p, n); break;
    case AlphaRule::Kept: i = BlendWide<AlphaRule::Kept>(*this, p, n); break;
    }
#endif
    for (; i < n; ++i)
        p[i] = (*this)(p[i]);
}

void FillPixels(uint32_t* p, size_t n, uint32_t s)
{
#if defined(__x86_64__)
    if (n >= 16) {
        if (__builtin_cpu_supports("avx2"))
            FillAvx2(p, n, s);
        else
            FillSse2(p, n, s);
        return;
    }
#endif
    std::fill_n(p, n, s);
}

// A coverage mask over pixels in mode 1. With the source alpha byte taken as
// 255, every byte of the result is div255(c * s + (255 - c) * d) for the
// coverage c: c = 0 gives d back and c = 255 the opaque source, so one
// formula without tests serves a whole run.
#if defined(__x86_64__)
constexpr size_t kMaskStep = 4;

// Four pixels in 16-bit lanes, each weighted by its own coverage byte of
// cover4; the lane bound is the one of BlendSse2.
inline __m128i MaskMix(__m128i d, uint32_t cover4, __m128i source)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(cover4)), zero);
    c = _mm_unpacklo_epi16(c, c);
    auto mix = [&](__m128i d16, __m128i c16) {
        const __m128i q = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(source, c16), _mm_mullo_epi16(d16, _mm_sub_epi16(full, c16))), half);
        return _mm_srli_epi16(_mm_add_epi16(q, _mm_srli_epi16(q, 8)), 8);
    };
    return _mm_packus_epi16(mix(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(c, c)),
                            mix(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(c, c)));
}

void MaskRow(uint32_t* p, const uint8_t* cover, size_t n, uint32_t colour)
{
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(colour | kAlphaMask)), _mm_setzero_si128());
    size_t i = 0;
    for (; i + kMaskStep <= n; i += kMaskStep) {
        uint32_t cover4;
        std::memcpy(&cover4, cover + i, kMaskStep);
        if (cover4 == 0)
            continue;
        auto* at = reinterpret_cast<__m128i*>(p + i);
        _mm_storeu_si128(at, MaskMix(_mm_loadu_si128(at), cover4, source));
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
    if (rest == 1) {
        at[0] = uint32_t(_mm_cvtsi128_si32(MaskMix(_mm_cvtsi32_si128(int32_t(at[0])), cover4, source)));
        return;
    }
    const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
    const __m128i d = rest == 3 ? _mm_unpacklo_epi64(pair, _mm_cvtsi32_si128(int32_t(at[2]))) : pair;
    const __m128i r = MaskMix(d, cover4, source);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), r);
    if (rest == 3)
        at[2] = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(r, 8)));
}
#else
void MaskRow(uint32_t* p, const uint8_t* cover, size_t n, uint32_t colour)
{
    for (size_t i = 0; i < n; ++i)
        if (cover[i] != 0)
            p[i] = ConstantBlend((uint32_t(cover[i]) << 24) | colour, 1)(p[i]);
}
#endif

}  // namespace

void CDrawI::WritePixel()
{
    if (!m_curPixel || !m_clip->TestPoint(m_curX, m_curY))
        return;
    if (m_dashPeriod != 0) {
        if (m_dashCount != 0) {
            --m_dashCount;
            return;
        }
        m_dashCount = m_dashPeriod;
    }
    StoreRun(m_curPixel, 1);
}

void CDrawI::WriteRows(int32_t top, int32_t bottom, int32_t x0, int32_t x1)
{
    top = std::max(top, 0);
    bottom = int32_t(std::min<int64_t>(bottom, int64_t(m_bits.height) - 1));
    x0 = std::max(x0, 0);
    x1 = int32_t(std::min<int64_t>(x1, int64_t(m_bits.width) - 1));
    if (top > bottom || x0 > x1 || !m_bits.pixels)
        return;
    if (m_dashPeriod != 0) {
        // The dotted-line count runs pixel by pixel.
        for (int32_t y = top; y <= bottom; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                MoveTo(x, y);
                WritePixel();
            }
        return;
    }
    // Each pixel's result depends on that pixel alone, so stretches that meet
    // in memory (a run reaching the end of a row and the run that starts the
    // row above it) are written as one.
    uint32_t* block = nullptr;
    size_t length = 0;
    for (int32_t y = top; y <= bottom; ++y) {
        // Rows are stored bottom-up.
        uint32_t* row = m_bits.pixels + size_t(m_bits.height - 1 - uint32_t(y)) * size_t(m_stride);
        for (const StencilRun& run : m_clip->RowRuns(y, x0, x1)) {
            uint32_t* p = row + run.x0;
            const size_t n = size_t(run.x1 - run.x0) + 1;
            if (length != 0 && p + n == block) {
                block = p;
                length += n;
                continue;
            }
            if (length != 0)
                StoreRun(block, length);
            block = p;
            length = n;
        }
    }
    if (length != 0)
        StoreRun(block, length);
    MoveTo(x1, bottom);
}

void CDrawI::WriteBlend(uint32_t s)
{
    *m_curPixel = ConstantBlend(s, m_blendMode)(*m_curPixel);
}

// Steps from mode 5 on for n pixels that passed the clip and the dots, all
// with the source colour *m_source.
void CDrawI::StoreRun(uint32_t* p, size_t n)
{
    const uint32_t s = *m_source;
    const uint32_t* v = m_saved ? m_saved + (p - m_bits.pixels) : nullptr;
    if (m_blendMode == 5) {
        if (v)
            for (size_t i = 0; i < n; ++i)
                p[i] = BlendSaved(s, v[i], p[i]);
        return;
    }
    if (!m_recolor && !m_revealSaved && ((s >> 24) == 255 || m_copyMode)) {
        FillPixels(p, n, s);
        return;
    }
    // Revealing, the saved copy's pixels are the source from here on.
    const bool reveal = m_revealSaved && v;
    if (!reveal && m_blendMode != 4 && !m_recolor) {
        ConstantBlend(s, m_blendMode).Run(p, n);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const uint32_t src = reveal ? v[i] : s;
        if (m_blendMode == 4)
            p[i] = AlphaMultiply(src, p[i]);
        else if (m_recolor)
            p[i] = Recolor(src, p[i], m_imageColor1, m_imageColor2);
        else
            p[i] = ConstantBlend(src, m_blendMode)(p[i]);
    }
}

// Whether the writer, for every pixel inside the image, does no more than
// store or blend the source: no clip beyond the image, no dots, and none of
// the saved-copy, recolouring or alpha-multiply work. Primitives then hand
// such pixels to WritePlain, with the same result as the whole writer.
bool CDrawI::WriterIsPlain() const
{
    return m_dashPeriod == 0 && !m_recolor && !m_revealSaved && m_blendMode != 4 && m_blendMode != 5 &&
           m_clip->AdmitsWholeImage(int32_t(m_bits.width), int32_t(m_bits.height));
}

// Whether a plain writer stores this source as it is.
bool CDrawI::StoresDirectly(uint32_t source) const
{
    return ((source >> 24) == 255 || m_copyMode) && WriterIsPlain();
}

// The writer's work on a pixel inside the image while it is plain.
void CDrawI::WritePlain(uint32_t* at, uint32_t s)
{
    if ((s >> 24) == 255 || m_copyMode) {
        *at = s;
        return;
    }
    m_curPixel = at;
    WriteBlend(s);
}

// A coverage mask through a plain writer: only the part over the image is
// walked. Copy mode stores every coverage as the source's alpha; blending,
// each row goes through MaskRow, which skips runs of coverage 0.
void CDrawI::MaskPlain(const MSGS_DrawMask& m)
{
    const int64_t x0 = std::max<int64_t>(m.x, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(m.x) + m.columns, m_bits.width);
    const int64_t y0 = std::max<int64_t>(m.y, 0);
    const int64_t y1 = std::min<int64_t>(int64_t(m.y) + m.rows, m_bits.height);
    if (x0 >= x1)
        return;
    const uint32_t colour = m_textPixel & kColourMask;
    const size_t n = size_t(x1 - x0);
    for (int64_t y = y0; y < y1; ++y) {
        const uint8_t* cover = m.coverage + (y - m.y) * m.pitch + (x0 - m.x);
        uint32_t* at = m_bits.pixels + ((int64_t(m_bits.height) - 1 - y) * m_stride + x0);
        if (!m_copyMode) {
            MaskRow(at, cover, n, colour);
            continue;
        }
        for (size_t i = 0; i < n; ++i)
            at[i] = (uint32_t(cover[i]) << 24) | colour;
    }
}
