// The per-pixel writer: clip, dotted lines, then the source colour is
// stored or combined with the pixel below by the current mode. Spans of one
// colour take the same steps a stretch at a time; both roads share the
// arithmetic below so that a span writes exactly what its pixels one by one
// would.
#include "render/CDrawI.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "render/CClipRgn.h"

namespace {

using namespace pixelops;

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
    return Pack(a * Channel(d, 0) / dA, a * Channel(d, 8) / dA, a * Channel(d, 16) / dA, a);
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
        if (Channel(d, 0) == 0)
            return (d & 0xFFFFFF00u) | Channel(c1, 0);
        const uint32_t dA = d >> 24;
        return MixColour(sA, c1, d, dA + Div255((255 - dA) * Channel(c1, 24)));
    }
    if (c2 != 0) {
        const uint32_t c1A = c1 >> 24;
        return Pack(MixChannel(Channel(s, 0), Channel(c2, 0), Channel(c1, 0)),
                    MixChannel(Channel(s, 8), Channel(c2, 8), Channel(c1, 8)),
                    MixChannel(Channel(s, 16), Channel(c2, 16), Channel(c1, 16)),
                    c1A + Div255((255 - c1A) * Channel(c2, 24)));
    }
    if (s == 0xFFFFFFFFu)
        return d;
    const uint32_t k = Channel(c1, 0);
    const uint32_t dA = d >> 24;
    return MixColour(k, 0xFFFFFFFFu, d, dA + Div255((255 - dA) * k));
}

// Makes n pixels opaque, their colours kept. Pixels that are opaque
// already (the usual case under a control's glow) are only read: they are
// tested sixteen at a time (a cache line's worth), two pixels to a word, and
// a block that is opaque throughout is not written back.
void MakeOpaque(uint32_t* d, size_t n)
{
    constexpr uint64_t kPairAlpha = uint64_t(kAlphaMask) << 32 | kAlphaMask;
    constexpr size_t kWords = 8;
    constexpr size_t kBlock = 2 * kWords;
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        uint64_t w[kWords];
        std::memcpy(w, d + i, sizeof w);
        uint64_t all = kPairAlpha;
        for (uint64_t word : w)
            all &= word;
        if (all == kPairAlpha)
            continue;
        for (uint64_t& word : w)
            word |= kPairAlpha;
        std::memcpy(d + i, w, sizeof w);
    }
    for (; i < n; ++i)
        d[i] |= kAlphaMask;
}

// A source alpha that is neither clear nor opaque, as a run's kind.
constexpr uint32_t kMixed = 1;

// Mode 5 over pixels i .. j - 1 (d the pixels, v their saved copy, s the
// source), the blend's two ends exactly and a run at a time: a clear source
// gives the saved pixels back, an opaque one keeps the colours and makes
// them opaque. Any other alpha stands for one pixel, blended.
inline void RestoreSaved(uint32_t* d, const uint32_t* v, const uint32_t* s, size_t i, size_t j, uint32_t alpha, bool dim)
{
    if (alpha == 0)
        std::copy(v + i, v + j, d + i);
    else if (alpha == kOpaque)
        MakeOpaque(d + i, j - i);
    else
        d[i] = BlendSaved(dim ? Dim(s[i]) : s[i], v[i], d[i]);
}

// The next stretch (up to 8 KiB of it) is asked for while the one before it
// is written: the processor's own prefetching follows a stretch once it
// runs, but not the jump to the next row, and a blend waits on every line
// it reads.
constexpr size_t kPrefetchPixels = 2048;
constexpr size_t kCacheLinePixels = 16;

inline void PrefetchNext(const uint32_t* p, size_t n)
{
    const size_t end = std::min(n, kPrefetchPixels);
    for (size_t i = 0; i < end; i += kCacheLinePixels)
        __builtin_prefetch(p + i, 1, 3);
}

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
    WriteSpan(m_curPixel, 1);
}

void* CDrawI::OnClipTestPoint(MSGP)
{
    MPARMPTR(const tagPOINT*, p);
    return MRTNVAL(p && m_clip->TestPoint(p->x, p->y) ? 1 : 0);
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
    // Each pixel's result depends on that pixel alone, so the rows are walked
    // in memory order (the image keeps its bottom row first) and stretches
    // that meet in memory (a run reaching the end of a row and the run that
    // starts the row after it) are written as one.
    uint32_t* block = nullptr;
    size_t length = 0;
    for (int32_t y = bottom; y >= top; --y) {
        uint32_t* row = RowStart(y);
        for (const StencilRun& run : m_clip->RowRuns(y, x0, x1)) {
            uint32_t* p = row + run.x0;
            const size_t n = size_t(run.x1 - run.x0) + 1;
            if (length != 0 && p == block + length) {
                length += n;
                continue;
            }
            if (length != 0) {
                PrefetchNext(p, n);
                WriteSpan(block, length);
            }
            block = p;
            length = n;
        }
    }
    if (length != 0)
        WriteSpan(block, length);
    MoveTo(x1, bottom);
}

void CDrawI::WriteBlend(uint32_t s)
{
    Storing(m_curPixel, 1);
    *m_curPixel = ConstantBlend(s, m_blendMode)(*m_curPixel);
}

// ---------------------------------------------------------------------------
// The span entry points: every pixel the renderer writes is stored by one of
// them, over pixels that passed the clip and the dots already.

// The constant source *m_source over n pixels, every mode.
void CDrawI::WriteSpan(uint32_t* p, size_t n)
{
    Storing(p, n);
    const uint32_t s = *m_source;
    const uint32_t* v = m_saved ? m_saved + (p - m_bits.pixels) : nullptr;
    if (m_blendMode == 5) {
        if (v)
            for (size_t i = 0; i < n; ++i)
                p[i] = BlendSaved(s, v[i], p[i]);
        return;
    }
    if (!m_recolor && !m_revealSaved && ((s >> 24) == kOpaque || m_copyMode)) {
        FillRun(*m_ops, p, n, s);
        return;
    }
    // Revealing, the saved copy's pixels are the source from here on.
    const bool reveal = m_revealSaved && v;
    if (!reveal && m_blendMode != 4 && !m_recolor) {
        BlendRun(*m_ops, p, n, s, m_blendMode);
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

void CDrawI::MultiplySpanPixels(uint32_t* d, const uint32_t* s, size_t n, bool dim)
{
    Storing(d, n);
    assert(m_blendMode == 4 && m_recolor && !m_revealSaved);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t src = dim ? Dim(s[i]) : s[i];
        // An opaque source keeps the pixel (the rounded division by 255 is
        // exact on multiples of 255) but for a transparent one, which the
        // multiplication clears whole.
        if ((src >> 24) == kOpaque)
            d[i] = (d[i] >> 24) == 0 ? 0 : d[i];
        else
            d[i] = AlphaMultiply(src, d[i]);
    }
}

void CDrawI::RestoreSpanPixels(uint32_t* d, const uint32_t* s, size_t n, bool dim)
{
    Storing(d, n);
    assert(m_blendMode == 5 && m_dashPeriod == 0);
    if (!m_saved)
        return;
    const uint32_t* v = m_saved + (d - m_bits.pixels);
    auto alpha = [&](size_t i) { return (dim ? Dim(s[i]) : s[i]) >> 24; };
    for (size_t i = 0; i < n;) {
        const uint32_t a = alpha(i);
        size_t j = i + 1;
        if (a == 0) {
            while (j < n && alpha(j) == 0)
                ++j;
        } else if (a == kOpaque) {
            while (j < n && alpha(j) == kOpaque)
                ++j;
        }
        RestoreSaved(d, v, s, i, j, a, dim);
        i = j;
    }
}

void CDrawI::RestoreRunsOf(const uint32_t* s, size_t n, bool dim, std::vector<RestoreRun>& runs)
{
    runs.clear();
    auto kind = [&](size_t i) {
        const uint32_t a = (dim ? Dim(s[i]) : s[i]) >> 24;
        return a == 0 || a == kOpaque ? a : kMixed;
    };
    for (size_t i = 0; i < n;) {
        const uint32_t k = kind(i);
        size_t j = i + 1;
        while (j < n && kind(j) == k)
            ++j;
        runs.push_back(RestoreRun{uint32_t(i), uint32_t(j), k});
        i = j;
    }
}

void CDrawI::RestoreSpanRuns(uint32_t* d, const uint32_t* s, const std::vector<RestoreRun>& runs, bool dim)
{
    if (runs.empty())
        return;
    Storing(d, runs.back().end);
    assert(m_blendMode == 5 && m_dashPeriod == 0);
    if (!m_saved)
        return;
    const uint32_t* v = m_saved + (d - m_bits.pixels);
    for (const RestoreRun& run : runs) {
        if (run.alpha == 0 || run.alpha == kOpaque) {
            RestoreSaved(d, v, s, run.begin, run.end, run.alpha, dim);
            continue;
        }
        for (size_t i = run.begin; i < run.end; ++i)
            RestoreSaved(d, v, s, i, i + 1, kMixed, dim);
    }
}

// Whether the writer, for every pixel inside the image, does no more than
// store or blend the source: no clip beyond the image, no dots, and none of
// the saved-copy, recolouring or alpha-multiply work. Primitives then hand
// such pixels to WritePlain, with the same result as the whole writer.
bool CDrawI::WriterIsPlain() const
{
    return WriterIsPlainButClip() && m_clip->AdmitsWholeImage(int32_t(m_bits.width), int32_t(m_bits.height));
}

// The same, the clip left aside: a primitive that keeps to the clip itself
// (one rectangle) may then put pixels as a plain writer does.
bool CDrawI::WriterIsPlainButClip() const
{
    return m_dashPeriod == 0 && !m_recolor && !m_revealSaved && m_blendMode != 4 && m_blendMode != 5;
}

// Whether a plain writer stores this source as it is.
bool CDrawI::StoresDirectly(uint32_t source) const
{
    return ((source >> 24) == kOpaque || m_copyMode) && WriterIsPlain();
}

// The writer's work on a pixel inside the image while it is plain.
void CDrawI::WritePlain(uint32_t* at, uint32_t s)
{
    if ((s >> 24) == kOpaque || m_copyMode) {
        StorePixel(at, s);
        return;
    }
    m_curPixel = at;
    WriteBlend(s);
}

// A coverage mask through a plain writer: only the part over the image is
// walked, each row through the coverage entry.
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
        WriteMaskRow(m_bits.pixels + ((int64_t(m_bits.height) - 1 - y) * m_stride + x0), cover, n, colour);
    }
}
