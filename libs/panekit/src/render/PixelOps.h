#pragma once
// The renderer's pixel-operations floor. Shapes decide where pixels go
// (spans, coverage); these free functions on runs of pixels decide how they
// are written: a fill stores one value, a constant blend lays one colour
// over a run, a per-pixel blend lays a run of source pixels over another,
// and a coverage run lays one colour over a run at the opacities of a row
// of coverage bytes. Every kernel writes exactly what the scalar form below
// writes pixel by pixel; the wide ones only do it several pixels at a time.
//
// The instruction set is chosen once, when a renderer is made (PickKernels),
// and the renderer keeps the table: nothing here tests the processor per
// call, and nothing here holds state but the long fills' record of which
// store is faster (LongFillChoice).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "basekit/images/PixelMath.h"

namespace pixelops {

constexpr uint32_t kAlphaMask = 0xFF000000u;
constexpr uint32_t kColourMask = 0x00FFFFFFu;
constexpr uint32_t kOpaque = 255;

inline uint32_t Channel(uint32_t px, int shift) { return (px >> shift) & 0xFFu; }

inline uint32_t Pack(uint32_t b, uint32_t g, uint32_t r, uint32_t a) { return b | (g << 8) | (r << 16) | (a << 24); }

// a * x + (255 - a) * y for every colour channel of two pixels, rounded,
// with the alpha byte given.
inline uint32_t MixColour(uint32_t a, uint32_t x, uint32_t y, uint32_t alpha)
{
    return Pack(MixChannel(a, Channel(x, 0), Channel(y, 0)), MixChannel(a, Channel(x, 8), Channel(y, 8)),
                MixChannel(a, Channel(x, 16), Channel(y, 16)), alpha);
}

// Dimmed drawing halves the alpha of every source pixel.
inline uint32_t Dim(uint32_t c) { return ((c >> 1) & 0x7F000000u) | (c & kColourMask); }

// How the blend of modes 0-3 (and any above 5) sets the alpha byte. The
// colour is blended by the source alpha sA in every mode. In mode 1,
// dA + div255((255 - dA) * sA) equals the colour formula applied to the
// alpha byte with a source alpha of 255, so all four bytes share one formula
// and the other modes only replace the alpha afterwards.
enum class AlphaRule : uint8_t { Opaque, Formula, Source, Kept };

inline AlphaRule AlphaRuleOf(uint32_t mode)
{
    switch (mode) {
    case 0: return AlphaRule::Opaque;
    case 1: return AlphaRule::Formula;
    case 2: return AlphaRule::Source;
    }
    return AlphaRule::Kept;
}

// Whether a source of alpha 0 leaves the pixel below exactly as it was in
// this mode (the colour keeps, and the alpha is the formula's or kept).
inline bool KeepsOnClear(uint32_t mode) { return mode == 1 || mode == 3 || mode > 5; }

// One source colour over pixels in one mode of 0-3 (or above 5).
struct ConstantBlend {
    uint32_t a;        // the source's alpha
    uint32_t source;   // the source with its alpha byte as the formula takes it
    AlphaRule rule;

    ConstantBlend(uint32_t s, uint32_t mode)
        : a(s >> 24), source((s & kColourMask) | (mode == 1 ? kAlphaMask : 0)), rule(AlphaRuleOf(mode))
    {
    }

    uint32_t operator()(uint32_t d) const
    {
        const uint32_t mixed = MixColour(a, source, d, MixChannel(a, Channel(source, 24), Channel(d, 24)));
        switch (rule) {
        case AlphaRule::Opaque: return mixed | kAlphaMask;
        case AlphaRule::Formula: return mixed;
        case AlphaRule::Source: return (mixed & kColourMask) | (a << 24);
        case AlphaRule::Kept: break;
        }
        return (mixed & kColourMask) | (d & kAlphaMask);
    }

    // The 16-bit lane term s * a + 128 of one byte of the source.
    int16_t Bias(int shift) const { return int16_t(Channel(source, shift) * a + 128); }
};

// How a run of source pixels is laid over the pixels below.
struct PixelSource {
    uint32_t mode;   // the blend mode, 0-3 or above 5
    bool dim;        // every source alpha is halved first
    bool copy;       // every source pixel is stored as it is
};

// One source pixel by those rules: an opaque source (or any, copying) is
// stored, a clear one left out where the mode keeps the pixel, the rest
// blended.
inline void BlendPixel(uint32_t* d, uint32_t s, const PixelSource& how)
{
    if (how.dim)
        s = Dim(s);
    const uint32_t a = s >> 24;
    if (a == kOpaque || how.copy)
        *d = s;
    else if (a != 0 || !KeepsOnClear(how.mode))
        *d = ConstantBlend(s, how.mode)(*d);
}

// One pixel under coverage c in mode 1: with the source alpha byte taken as
// 255 every byte is div255(c * s + (255 - c) * d), so coverage 0 gives the
// pixel back and 255 the opaque colour.
inline uint32_t CoverPixel(uint32_t d, uint32_t colour, uint32_t c)
{
    const uint32_t s = colour | kAlphaMask;
    return MixColour(c, s, d, MixChannel(c, Channel(s, 24), Channel(d, 24)));
}

// Coverage accumulating in a byte buffer: a pen byte p stamped at opacity a
// adds div255(p * a) over d without passing 255, div255(q * (255 - d)) of
// it. Eight bytes at a time in 16-bit lanes, where every intermediate stays
// below 65536 and the result is exact.
using CoverBytes8 = uint8_t __attribute__((vector_size(8)));
using CoverWords8 = uint16_t __attribute__((vector_size(16)));

// A pen of only 0 and 255 (the wide ones) needs no product for div255(p * a):
// it is a where the pen is 255 and 0 elsewhere.
inline CoverWords8 AddCoverage8(CoverWords8 d, const uint8_t* pen, uint16_t a, bool binaryPen)
{
    CoverBytes8 pb;
    std::memcpy(&pb, pen, sizeof pb);
    const CoverWords8 p = __builtin_convertvector(pb, CoverWords8);
    const CoverWords8 q = binaryPen ? (p & a) : Div255(CoverWords8(p * a));
    return d + Div255(CoverWords8(q * (uint16_t(255) - d)));
}

// One byte of the same.
inline uint8_t AddCoverage(uint32_t d, uint32_t p, uint32_t a) { return uint8_t(d + Div255(Div255(p * a) * (255 - d))); }

// How far past the end of a run a coverage-row kernel may read the pen rows
// (and before its start, one byte); the pen rows must be zero there.
constexpr size_t kCoverReach = 32;

// Two stamps added over one row of a coverage buffer: for i < n,
// row[i] = AddCoverage(AddCoverage(row[i], pen1[i], a), pen2[i], b). A
// kernel may also give bytes n .. room - 1 of the row the same two stamps:
// the caller makes room only where the pens are zero or the bytes are
// scratch. Bytes already at full coverage, which no stamp changes, are
// passed over.
struct CoverRow {
    uint8_t* row;
    size_t n;
    size_t room;
    const uint8_t* pen1;
    const uint8_t* pen2;
    uint16_t a;
    uint16_t b;
    bool binaryPen;   // every pen byte is 0 or 255
};

// Coverage stored rather than blended: each byte becomes the colour's alpha.
inline void CoverCopy(uint32_t* p, const uint8_t* cover, size_t n, uint32_t colour)
{
    for (size_t i = 0; i < n; ++i)
        p[i] = (uint32_t(cover[i]) << 24) | colour;
}

// Runs shorter than this are filled inline by FillShort; the kernels' fill
// takes the longer ones.
constexpr size_t kWideFill = 16;

// Stores n < kWideFill words of one value. Polygon spans are often only a
// few pixels long and of every length, so they are written as two
// overlapping blocks of a fixed size instead of a loop whose end is
// mispredicted.
inline void FillShort(uint32_t* p, size_t n, uint32_t v)
{
    const uint32_t block[8] = {v, v, v, v, v, v, v, v};
    if (n >= 8) {
        std::memcpy(p, block, 32);
        std::memcpy(p + n - 8, block, 32);
    } else if (n >= 4) {
        std::memcpy(p, block, 16);
        std::memcpy(p + n - 4, block, 16);
    } else if (n >= 2) {
        std::memcpy(p, block, 8);
        std::memcpy(p + n - 2, block, 8);
    } else if (n == 1) {
        *p = v;
    }
}

// The source pick of a turned blit, one destination row at a time. Offset
// x of a pixel from the turn's centre is turned back by the angle, with the
// row's products dySin and dyCos taken once:
//   u = int32(x * cosB - dySin),  v = int32(x * sinB + dyCos),
// each product and difference rounded as doubles are, and the offsets cut
// toward zero. Column u + hw and row hh - v of the box, limited to it, are
// looked up in tables of source columns and of source rows' memory offsets,
// -1 where the source rectangle leaves the image. Every offset from the
// centre lies within kTurnReach, so that every turned offset, and a column
// plus a row offset, fits 32 bits.
constexpr int64_t kTurnReach = int64_t(1) << 29;

struct TurnedRow {
    const uint32_t* pixels;
    const int32_t* cols;   // w + 1 entries
    const int32_t* rows;   // h + 1 entries
    int32_t w, h, hw, hh;
    double sinB, cosB;     // the turn back
    double dySin, dyCos;   // the row's products
    intptr_t ahead;        // bytes from a pixel to about where the pick falls a few rows further down

    int32_t Column(int32_t x) const
    {
        const int32_t u = int32_t(double(x) * cosB - dySin);
        return cols[u + hw < 0 ? 0 : u + hw > w ? w : u + hw];
    }
    int32_t Row(int32_t x) const
    {
        const int32_t v = int32_t(double(x) * sinB + dyCos);
        return rows[hh - v < 0 ? 0 : hh - v > h ? h : hh - v];
    }
    // The source pixel of offset x, or null where it has none.
    const uint32_t* Source(int32_t x) const
    {
        const int32_t col = Column(x);
        const int32_t row = Row(x);
        return (col | row) < 0 ? nullptr : pixels + (size_t(row) + size_t(col));
    }
};

// The longest run GatherTurned takes.
constexpr size_t kTurnRun = 64;

// The source pixels of offsets x .. x + n - 1 (n <= kTurnRun) into out,
// worked a run at a time so that the compiler can widen the arithmetic, the
// look-ups made without branches. False when some pixel of the run has no
// source; out is then not all written.
bool GatherTurned(const TurnedRow& t, int32_t x, size_t n, uint32_t* out);

// From this length on a fill goes to the string store where that is fast
// (measured: below it, vector stores keep up; above it, the string store
// runs up to a third faster over runs that leave the cache).
constexpr size_t kStringFill = 4096;
// The most pixels one string store writes (256 KB, where it still goes
// through the cache), and the shortest run whose store is timed.
constexpr size_t kStringChunk = 65536;

// One instruction set's kernels. Each takes a run of any length but fill,
// which takes runs of kWideFill pixels and more.
struct PixelKernels {
    const char* name;
    void (*fill)(uint32_t* p, size_t n, uint32_t v);
    void (*blend)(uint32_t* p, size_t n, uint32_t s, uint32_t mode);
    void (*blendPixels)(uint32_t* d, const uint32_t* s, size_t n, const PixelSource& how);
    void (*cover)(uint32_t* p, const uint8_t* cover, size_t n, uint32_t colour);
    void (*addCoverage)(const CoverRow& r);
    // A turned row: for k < n, the source pixel of offset x + k laid over
    // d[k] as BlendPixel lays it; pixels without a source are left alone.
    void (*blendTurned)(uint32_t* d, int32_t x, size_t n, const TurnedRow& t, const PixelSource& how);
};

// The plain kernels, one pixel at a time: the reference of the others.
const PixelKernels& ScalarKernels();
// The SSE2 and AVX2 kernels; null where this build or this processor lacks
// the instruction set.
const PixelKernels* Sse2Kernels();
const PixelKernels* Avx2Kernels();
// The widest kernels this processor runs; asked once per renderer.
const PixelKernels& PickKernels();

// The entry points a writer calls: short runs stay inline, longer ones go
// to the chosen kernels.
inline void FillRun(const PixelKernels& k, uint32_t* p, size_t n, uint32_t v)
{
    if (n < kWideFill)
        FillShort(p, n, v);
    else
        k.fill(p, n, v);
}

inline void BlendRun(const PixelKernels& k, uint32_t* p, size_t n, uint32_t s, uint32_t mode)
{
    if (n == 1)
        *p = ConstantBlend(s, mode)(*p);
    else
        k.blend(p, n, s, mode);
}

// The kernels of each instruction set, for the tables.
namespace scalar {
void Fill(uint32_t* p, size_t n, uint32_t v);
void Blend(uint32_t* p, size_t n, uint32_t s, uint32_t mode);
void BlendPixels(uint32_t* d, const uint32_t* s, size_t n, const PixelSource& how);
void Cover(uint32_t* p, const uint8_t* cover, size_t n, uint32_t colour);
// Eight bytes at a time in 16-bit lanes, then byte by byte: plain enough for
// every target, so the SSE2 table shares it.
void AddCoverageRow(const CoverRow& r);
// Runs gathered by GatherTurned and laid by this table's per-pixel blend;
// the SSE2 table gathers the same way and lays the runs by its own.
void BlendTurned(uint32_t* d, int32_t x, size_t n, const TurnedRow& t, const PixelSource& how);
}  // namespace scalar

#if defined(__x86_64__)
namespace sse2 {
void Fill(uint32_t* p, size_t n, uint32_t v);
void Blend(uint32_t* p, size_t n, uint32_t s, uint32_t mode);
void BlendPixels(uint32_t* d, const uint32_t* s, size_t n, const PixelSource& how);
void Cover(uint32_t* p, const uint8_t* cover, size_t n, uint32_t colour);
void BlendTurned(uint32_t* d, int32_t x, size_t n, const TurnedRow& t, const PixelSource& how);
}  // namespace sse2

// The AVX2 kernels do whole groups of eight and leave the rest to SSE2's.
namespace avx2 {
void Fill(uint32_t* p, size_t n, uint32_t v);
// Runs of kStringFill pixels and more with the string store, from
// kStringChunk on timed against vector stores and stored the way that is
// faster at the time; the others as Fill. The table holds it where the
// processor's string stores are fast.
void FillStrings(uint32_t* p, size_t n, uint32_t v);
void Blend(uint32_t* p, size_t n, uint32_t s, uint32_t mode);
void BlendPixels(uint32_t* d, const uint32_t* s, size_t n, const PixelSource& how);
void Cover(uint32_t* p, const uint8_t* cover, size_t n, uint32_t colour);
void AddCoverageRow(const CoverRow& r);
void BlendTurned(uint32_t* d, int32_t x, size_t n, const TurnedRow& t, const PixelSource& how);
}  // namespace avx2
#endif

}  // namespace pixelops
