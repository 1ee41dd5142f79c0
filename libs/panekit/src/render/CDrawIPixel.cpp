// The per-pixel writer: clip, dotted lines, then the source colour is
// stored or combined with the pixel below by the current mode. Spans of one
// colour take the same steps a stretch at a time; both roads share the
// arithmetic below so that a span writes exactly what its pixels one by one
// would.
#include "render/CDrawI.h"

#include <algorithm>
#include <cassert>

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

// The next stretch (up to 8 KiB of it) is asked for while the one before it
// is written: the processor's own prefetching follows a stretch once it
// runs, but not the jump to the next row, and a blend waits on every line
// it reads.
constexpr size_t kPrefetchPixels = 2048;
constexpr size_t kLinePixels = 16;

inline void PrefetchNext(const uint32_t* p, size_t n)
{
    const size_t end = std::min(n, kPrefetchPixels);
    for (size_t i = 0; i < end; i += kLinePixels)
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
    AssertInImage(m_curPixel, 1);
    *m_curPixel = ConstantBlend(s, m_blendMode)(*m_curPixel);
}

// ---------------------------------------------------------------------------
// The span entry points: every pixel the renderer writes is stored by one of
// them, over pixels that passed the clip and the dots already.

// The constant source *m_source over n pixels, every mode.
void CDrawI::WriteSpan(uint32_t* p, size_t n)
{
    AssertInImage(p, n);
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
    AssertInImage(d, n);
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
    AssertInImage(d, n);
    assert(m_blendMode == 5 && m_dashPeriod == 0);
    if (!m_saved)
        return;
    const uint32_t* v = m_saved + (d - m_bits.pixels);
    auto alpha = [&](size_t i) { return (dim ? Dim(s[i]) : s[i]) >> 24; };
    for (size_t i = 0; i < n;) {
        const uint32_t a = alpha(i);
        size_t j = i + 1;
        // The blend's two ends, exactly and a run at a time: a clear source
        // gives the saved pixels back, an opaque one keeps the colours and
        // makes them opaque.
        if (a == 0) {
            while (j < n && alpha(j) == 0)
                ++j;
            std::copy(v + i, v + j, d + i);
        } else if (a == kOpaque) {
            while (j < n && alpha(j) == kOpaque)
                ++j;
            for (size_t k = i; k < j; ++k)
                d[k] |= kAlphaMask;
        } else {
            d[i] = BlendSaved(dim ? Dim(s[i]) : s[i], v[i], d[i]);
        }
        i = j;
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
        WriteSpanCoverage(m_bits.pixels + ((int64_t(m_bits.height) - 1 - y) * m_stride + x0), cover, n, colour);
    }
}
