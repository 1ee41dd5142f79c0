// The per-pixel writer: clip, dotted lines, then the source colour is
// stored or combined with the pixel below by the current mode.
#include "render/CDrawI.h"

#include <algorithm>
#include <cstring>

#include "render/CClipRgn.h"

namespace {

// p / 255 rounded to the nearest integer, for 0 <= p <= 65025.
inline uint32_t Div255(uint32_t p)
{
    const uint32_t q = p + 128;
    return (q + (q >> 8)) >> 8;
}

constexpr int64_t kZeroRun = 8;

inline uint32_t Ch(uint32_t px, int shift) { return (px >> shift) & 0xFFu; }

inline uint32_t Pack(uint32_t b, uint32_t g, uint32_t r, uint32_t a) { return b | (g << 8) | (r << 16) | (a << 24); }

// a * x + (255 - a) * y for every colour channel of two pixels, rounded.
inline uint32_t MixColour(uint32_t a, uint32_t x, uint32_t y, uint32_t alpha)
{
    return Pack(Div255(a * Ch(x, 0) + (255 - a) * Ch(y, 0)), Div255(a * Ch(x, 8) + (255 - a) * Ch(y, 8)),
                Div255(a * Ch(x, 16) + (255 - a) * Ch(y, 16)), alpha);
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
    uint32_t s = *m_source;
    const size_t at = size_t(m_curPixel - m_bits.pixels);
    if (m_blendMode == 5) {
        if (m_saved)
            WriteBlendSaved(s, m_saved[at]);
        return;
    }
    if (!m_recolor && !m_revealSaved && ((s >> 24) == 255 || m_copyMode)) {
        *m_curPixel = s;
        return;
    }
    if (m_revealSaved && m_saved)
        s = m_saved[at];
    if (m_blendMode == 4)
        WriteAlphaMultiply(s);
    else if (m_recolor)
        WriteRecolor(s);
    else
        WriteBlend(s);
}

// Mode 5: the pixel moves back towards the saved copy by 255 - sA.
void CDrawI::WriteBlendSaved(uint32_t s, uint32_t v)
{
    const uint32_t a = s >> 24;
    const uint32_t vA = v >> 24;
    *m_curPixel = MixColour(a, *m_curPixel, v, vA + Div255((255 - vA) * a));
}

// Mode 4: the alpha is multiplied by sA and the colour scaled with it.
void CDrawI::WriteAlphaMultiply(uint32_t s)
{
    const uint32_t d = *m_curPixel;
    const uint32_t dA = d >> 24;
    if (dA == 0) {
        *m_curPixel = 0;
        return;
    }
    const uint32_t a = Div255(dA * (s >> 24));
    *m_curPixel = Pack(a * Ch(d, 0) / dA, a * Ch(d, 8) / dA, a * Ch(d, 16) / dA, a);
}

// Two-colour recolouring of grey images: black becomes imageColor1, white
// imageColor2.
void CDrawI::WriteRecolor(uint32_t s)
{
    const uint32_t sA = s >> 24;
    const uint32_t d = *m_curPixel;
    const uint32_t c1 = m_imageColor1;
    const uint32_t c2 = m_imageColor2;
    if (sA == 0)
        return;
    if (sA < 255) {
        if (Ch(d, 0) == 0) {
            // Only the blue byte moves: it becomes c1's blue byte.
            *m_curPixel = (d & 0xFFFFFF00u) | Ch(c1, 0);
            return;
        }
        const uint32_t dA = d >> 24;
        *m_curPixel = MixColour(sA, c1, d, dA + Div255((255 - dA) * Ch(c1, 24)));
        return;
    }
    if (c2 != 0) {
        const uint32_t c1A = c1 >> 24;
        *m_curPixel = Pack(Div255(Ch(s, 0) * Ch(c2, 0) + (255 - Ch(s, 0)) * Ch(c1, 0)),
                           Div255(Ch(s, 8) * Ch(c2, 8) + (255 - Ch(s, 8)) * Ch(c1, 8)),
                           Div255(Ch(s, 16) * Ch(c2, 16) + (255 - Ch(s, 16)) * Ch(c1, 16)),
                           c1A + Div255((255 - c1A) * Ch(c2, 24)));
        return;
    }
    if (s == 0xFFFFFFFFu)
        return;
    const uint32_t k = Ch(c1, 0);
    const uint32_t dA = d >> 24;
    *m_curPixel = MixColour(k, 0xFFFFFFFFu, d, dA + Div255((255 - dA) * k));
}

// Modes 0-3 (and any above 5): colour blended by sA, alpha by the mode.
void CDrawI::WriteBlend(uint32_t s)
{
    const uint32_t sA = s >> 24;
    const uint32_t d = *m_curPixel;
    const uint32_t dA = d >> 24;
    uint32_t alpha = dA;
    switch (m_blendMode) {
    case 0: alpha = 255; break;
    case 1: alpha = dA + Div255((255 - dA) * sA); break;
    case 2: alpha = sA; break;
    }
    *m_curPixel = MixColour(sA, s, d, alpha);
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
// walked, and a coverage of 0, which blends to the pixel as it was, is
// passed over unless copy mode stores it; eight of them at once where they
// come in a run.
void CDrawI::MaskPlain(const MSGS_DrawMask& m)
{
    const int64_t x0 = std::max<int64_t>(m.x, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(m.x) + m.columns, m_bits.width);
    const int64_t y0 = std::max<int64_t>(m.y, 0);
    const int64_t y1 = std::min<int64_t>(int64_t(m.y) + m.rows, m_bits.height);
    const uint32_t colour = m_textPixel & 0xFFFFFFu;
    for (int64_t y = y0; y < y1; ++y) {
        const uint8_t* cover = m.coverage + (y - m.y) * m.pitch + (x0 - m.x);
        uint32_t* at = m_bits.pixels + ((int64_t(m_bits.height) - 1 - y) * m_stride + x0);
        for (int64_t x = x0; x < x1; ++x, ++cover, ++at) {
            if (!m_copyMode && x + kZeroRun <= x1) {
                uint64_t run;
                std::memcpy(&run, cover, kZeroRun);
                if (run == 0) {
                    x += kZeroRun - 1;
                    cover += kZeroRun - 1;
                    at += kZeroRun - 1;
                    continue;
                }
            }
            if (*cover == 0 && !m_copyMode)
                continue;
            WritePlain(at, (uint32_t(*cover) << 24) | colour);
        }
    }
}
