#pragma once
// The software renderer bound to one image. The pixel writer (CDrawIPixel.cpp)
// is the single place that stores pixels: primitives decide where (the
// current pixel, spans, coverage) and hand them to the writer, whose span
// entry points decide how through the pixel-operations floor (PixelOps.h).

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <basekit.h>

#include "panekit/render/IDraw.h"
#include "panekit/fonts/IFTFont.h"
#include "render/PixelOps.h"
#include "render/ScanWalker.h"
#include "render/WriteRecord.h"

class CClipRgn;
class CABfr;
struct RoundRing;

struct SESSIONDATA;

class CDrawI : public IDraw {
public:
    explicit CDrawI(IImage* image);
    ~CDrawI() override;

    void* Msg(MSGDISPATCH) override;

private:
    // Binding to the image.
    void* OnRebind();
    void FreeSaved();

    // Colours.
    uint32_t ResolvePixel(uint32_t value) const;
    void* OnSetColor(uint32_t value, uint32_t& color, uint32_t& pixel);
    void* OnSetImageColors(MSGP);

    // Points the writer's source at a colour for the length of a scope and
    // puts the one before back, so that the writer never keeps the address
    // of a colour whose frame has gone.
    class SourceScope {
    public:
        SourceScope(CDrawI& draw, const uint32_t* source) : m_draw(draw), m_before(draw.m_source)
        {
            draw.m_source = source;
        }
        ~SourceScope() { m_draw.m_source = m_before; }
        SourceScope(const SourceScope&) = delete;
        SourceScope& operator=(const SourceScope&) = delete;

    private:
        CDrawI& m_draw;
        const uint32_t* m_before;
    };

    // The current pixel and the writer.
    bool MoveTo(int32_t x, int32_t y);
    // The first pixel of row y, counted from the top, of the image (rows lie
    // bottom-up); y inside the image.
    uint32_t* RowStart(int64_t y) const
    {
        return m_bits.pixels + size_t(m_bits.height - 1 - uint32_t(y)) * size_t(m_stride);
    }
    // The current pixel one column on: its address and its x move together.
    void StepRight()
    {
        ++m_curPixel;
        ++m_curX;
    }
    // The pixel writer: the source colour at the current pixel.
    void WritePixel();
    // The source colour at columns x0..x1 of rows top..bottom, exactly as
    // WritePixel would write them one by one, row after row from left to
    // right; the current pixel ends at (x1, bottom).
    void WriteRows(int32_t top, int32_t bottom, int32_t x0, int32_t x1);
    // The span entry points, over pixels that passed the clip and the dots:
    // a constant source (*m_source, every mode), a run of source pixels, and
    // the text colour at coverage opacities. StorePixel and StoreSpan store a
    // resolved pixel as it is, for callers that know the modes leave it so.
    void WriteSpan(uint32_t* p, size_t n);
    // Source pixels s, dimmed first when asked; only while the writer is
    // plain but for its clip (no recolouring, reveal or modes 4 and 5).
    void WriteSpanPixels(uint32_t* d, const uint32_t* s, size_t n, bool dim)
    {
        Storing(d, n);
        assert(!m_recolor && !m_revealSaved && m_blendMode != 4 && m_blendMode != 5);
        m_ops->blendPixels(d, s, n, pixelops::PixelSource{m_blendMode, dim, m_copyMode != 0});
    }
    // Mode 4 with recolouring on (the stock round masks): each pixel's alpha
    // is multiplied by its source pixel's, even where that one is opaque.
    // Only while nothing but a rectangle clips and no dots count.
    void MultiplySpanPixels(uint32_t* d, const uint32_t* s, size_t n, bool dim);
    // Mode 5: each pixel moves back towards the saved copy by its source
    // pixel's transparency; nothing is written without a saved copy. Only
    // while nothing but a rectangle clips and no dots count.
    void RestoreSpanPixels(uint32_t* d, const uint32_t* s, size_t n, bool dim);
    // Mode 5 over rows that repeat one row of source pixels (a stretched
    // image's middle): the row's runs of clear, opaque and partly clear
    // pixels are found once, and each destination row is then restored a
    // run at a time, exactly as RestoreSpanPixels restores it.
    struct RestoreRun {
        uint32_t begin;
        uint32_t end;     // one past the run's last pixel
        uint32_t alpha;   // 0 or 255 for the whole run; another value marks a run of mixed pixels
    };
    static void RestoreRunsOf(const uint32_t* s, size_t n, bool dim, std::vector<RestoreRun>& runs);
    void RestoreSpanRuns(uint32_t* d, const uint32_t* s, const std::vector<RestoreRun>& runs, bool dim);
    // The colour at the opacities of the coverage bytes, in mode 1; copying,
    // every coverage is stored as the colour's alpha.
    void WriteSpanCoverage(uint32_t* p, const uint8_t* cover, size_t n, uint32_t colour)
    {
        Storing(p, n);
        if (m_copyMode)
            pixelops::CoverCopy(p, cover, n, colour);
        else
            m_ops->cover(p, cover, n, colour);
    }
    // One row of a mask: as WriteSpanCoverage, but a row of up to four
    // bytes that are all clear or all full (a thin stroke's mask, most of
    // its rows) is left or filled without the kernel.
    void WriteMaskRow(uint32_t* p, const uint8_t* cover, size_t n, uint32_t colour)
    {
        constexpr size_t kNarrow = 4;
        if (n <= kNarrow && n != 0 && !m_copyMode) {
            // The last byte stands in for the lanes past the row's end.
            const uint32_t last = cover[n - 1];
            const uint32_t four = cover[0] | uint32_t(cover[std::min<size_t>(1, n - 1)]) << 8 |
                                  uint32_t(cover[std::min<size_t>(2, n - 1)]) << 16 | last << 24;
            if (four == 0)
                return;
            if (four == ~uint32_t(0)) {
                StoreSpan(p, n, colour | pixelops::kAlphaMask);
                return;
            }
        }
        WriteSpanCoverage(p, cover, n, colour);
    }
    void StorePixel(uint32_t* at, uint32_t pixel)
    {
        Storing(at, 1);
        *at = pixel;
    }
    void StoreSpan(uint32_t* p, size_t n, uint32_t pixel)
    {
        Storing(p, n);
        pixelops::FillRun(*m_ops, p, n, pixel);
    }
    // Every store passes here first: the pixel address the writer is about
    // to store to, and the n - 1 after it, lie inside the image, and while
    // writes are recorded they join the record.
    void Storing(const uint32_t* p, size_t n)
    {
        assert(p >= m_bits.pixels && n <= PixelWords() && size_t(p - m_bits.pixels) <= PixelWords() - n);
        if (m_record.On()) [[unlikely]]
            m_record.Add(size_t(p - m_bits.pixels), n);
    }
    // The plain blend of modes 0-3 (and above 5): s combined with the
    // current pixel, which has passed the clip and the dots already.
    void WriteBlend(uint32_t s);
    bool WriterIsPlain() const;
    bool WriterIsPlainButClip() const;
    bool StoresDirectly(uint32_t source) const;
    void WritePlain(uint32_t* at, uint32_t s);
    void MaskPlain(const MSGS_DrawMask& m);

    // Operations answered here.
    void* OnPixel(MSGP);
    void* OnFillRect(MSGP);
    void* OnClipTestPoint(MSGP);
    void* OnGetPixel(MSGP);
    void* OnPixelAddr(MSGP);
    void* OnRectOutside(MSGP);
    void* OnErase();
    void* OnSetRevealSaved(MSGP);
    void* OnMask(MSGP);
    void* OnPolylineAA(MSGP);
    void* OnSetDashed(MSGP);
    void* OnSetLayered(MSGP);
    void* OnSwapSaved();
    void* OnSaveBits();
    void* OnRestoreBits();
    void* OnRecordWrites(MSGP);
    void StartRecord();
    void* OnBlendMode(uint32_t id, MSGP);
    void SwapWithSaved();

    // Lines and outlines.
    enum class LinePut : uint8_t { Store, Plain, Full };   // how a walk puts its pixels
    void* OnLine(MSGP);
    void* OnCrossHair(MSGP);
    void* OnRect(MSGP);
    void* OnRects(MSGP);
    void* OnFrame(MSGP);
    void* OnRect4Colors(MSGP);
    void* OnPolyline(MSGP);
    void* OnPolyPolyline(MSGP);
    void WalkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void WalkPolyline(const tagPOINT* pts, int32_t n);
    bool LineMayAntiAlias() const;
    const SESSIONDATA* SessionRecord() const;
    // The pixels a walk may put, inclusive, and how it puts them.
    struct LineWindow {
        int64_t left, top, right, bottom;
        LinePut how;
    };
    LineWindow WindowFor(bool coverageVaries) const;
    // Per pixel of every line walk: kept inline whatever the unit they are
    // compiled in (out of line, a cross-hair's long runs cost more than the
    // rubber line they go with).
    [[gnu::always_inline]] inline void PlotAt(int64_t x, int64_t y, int64_t off, const LineWindow& window);
    [[gnu::always_inline]] inline void PutInside(int64_t x, int64_t y, int64_t off, LinePut how);
    int64_t OffsetOf(int64_t x, int64_t y) const;
    void Run(int64_t x, int64_t y, int32_t sx, int32_t sy, int64_t count);
    template <bool XMajor> void LineBresenham(int64_t x, int64_t y, int64_t major, int64_t minor);
    template <bool XMajor> void LineAntiAliased(int64_t x, int64_t y, int64_t major, int64_t minor, uint32_t& source);
    void OutlineWalk(int64_t l, int64_t t, int64_t r, int64_t b);
    void FrameRing(const RECT& r, uint32_t leftTop, uint32_t rightBottom);

    // Fills, gradients and polygons.
    void* OnPatternRect(MSGP);
    void* OnGradient(MSGP);
    void* OnFillPolygon(MSGP);
    void* OnFillPolyPolygon(MSGP);
    void* OnFillTriangles(MSGP);
    void* OnArrayPolylines(MSGP);
    void FillRings(const tagPOINT* pts, const int32_t* counts, int32_t rings);
    void FillTriangle(const tagPOINT* tri);
    void GradientRows(const RECT& r, int32_t kind);
    void StoreClippedSpan(int32_t y, int32_t x0, int32_t x1, uint32_t pixel);

    // Circles, arcs, ellipses and rounded rectangles.
    void* OnCircle(MSGP);
    void* OnFillCircle(MSGP);
    void* OnArc(MSGP);
    void* OnFillPie(MSGP);
    void* OnEllipse(MSGP);
    void* OnRoundRect(MSGP);
    void* OnFillRoundRect(MSGP);
    void* OnCircleAA(MSGP);
    void* OnFillCircleAA(MSGP);
    void* OnArcAA(MSGP);
    void* OnRoundRectAA(MSGP);
    void* OnFillRoundRectAA(MSGP);
    void RoundRectAA(int64_t l, int64_t t, int64_t r, int64_t b, int64_t radius, int32_t w);
    // Chooses the colour; false when nothing more is to be drawn (a radius
    // below 0, or 0, which draws the centre pixel alone).
    bool StartRound(int32_t cx, int32_t cy, int32_t r, const uint32_t* source);
    void PutPoint(int64_t x, int64_t y);
    void PutSpan(int64_t x, int64_t n, int64_t y);
    void ScanRing(const RoundRing& ring, uint32_t pixel);

    // Images and pixel-buffer operations.
    struct BlitRect;
    struct BlitWriter;
    void* OnDrawImage(MSGP);
    void* OnImageCentered(MSGP);
    void* OnImageFit(MSGP);
    void* OnImageBlend(MSGP);
    void* OnImageRotated(MSGP);
    void* OnImageStretched(MSGP);
    void* OnImageTwoColor(MSGP);
    void* OnImageTiled(MSGP);
    void* OnStockRound(MSGP);
    void* OnStockRoundMask(MSGP);
    void* OnStockRoundRestore(MSGP);
    void* OnReplaceColor(MSGP);
    void* OnSetAllColor(MSGP);
    void* OnMakeCopy();
    void* OnSaveRect(MSGP, int32_t margin);
    void* OnRestoreRect(MSGP, int32_t margin);
    bool EnsureSaved();
    size_t PixelWords() const;
    void CopyRect(const RECT& r, uint32_t* to, const uint32_t* from) const;
    void DrawImageAt(IImage* image, int64_t x, int64_t y);
    void ScaledBlit(IImage* image, const BlitRect& dest, const BlitRect* src);
    void StretchedBlit(IImage* image, const RECT& r);
    void TwoColorBlit(IImage* image, const RECT& r, uint32_t color1, uint32_t color2);
    void BlitWithMode(IImage* image, const RECT& r, uint32_t mode, bool recolor);
    BlitWriter StartBlit(bool dimmable);
    bool LimitToSaved(const RECT* r, int32_t margin, RECT& out) const;

    // Text.
    void* OnSetFont(MSGP);
    void* OnText(MSGP);
    void* OnTextAnchored(MSGP);
    void* OnTextSize(MSGP);
    void* OnLineHeight();
    void* OnTextPositions(MSGP);
    void* OnTextInRect(MSGP);
    void* OnTextWrapHeight(MSGP);
    void FontDrawAt(int32_t x, int32_t y, const char16_t* text);

    DEVICE m_device{};
    const pixelops::PixelKernels* m_ops;   // chosen for this processor when the renderer is made
    IImage* m_image;   // not held: the image outlives the renderer
    IMGBITS m_bits{};
    uint32_t* m_saved = nullptr;
    WriteRecord m_record;   // the pixels written since the image last equalled m_saved
    uint32_t m_linePixel = kImgOpaqueBlack;
    uint32_t m_fillPixel = kImgOpaqueBlack;
    uint32_t m_textPixel = kImgOpaqueBlack;
    uint32_t m_lineColor = kImgOpaqueBlack;
    uint32_t m_fillColor = kImgOpaqueBlack;
    uint32_t m_textColor = kImgOpaqueBlack;
    int32_t m_lineWidth = 0;
    ObjRef<CClipRgn> m_clip;
    ObjRef<CABfr> m_cover;
    int32_t m_curX = 0;
    int32_t m_curY = 0;
    uint8_t m_copyMode = 0;
    uint8_t m_recolor = 0;
    uint32_t m_blendMode = 0;
    uint8_t m_layered = 0;
    uint8_t m_revealSaved = 0;
    uint8_t m_antiAlias = 1;
    int32_t m_dashPeriod = 0;
    int32_t m_dashCount = 0;
    ObjRef<IMObject> m_font;
    // The session manager whose settings record was last read, and that
    // record: asked for again only when the slot holds another manager.
    mutable IMObject* m_sessionMgr = nullptr;
    mutable const SESSIONDATA* m_sessionData = nullptr;
    std::u16string m_faceName;      // the face of m_font, as selected
    MSGS_FontSetSize m_fontRec{};   // the size record handed to m_font
    uint32_t* m_curPixel = nullptr;   // null while the current point lies outside the image
    const uint32_t* m_source = &m_linePixel;
    int32_t m_stride = 0;
    uint32_t m_imageColor1 = 0;
    uint32_t m_imageColor2 = 0;

    // Fills, gradients and polygons: the scan-line walker, whose working
    // areas are reused from one fill to the next.
    ScanWalker m_scan;

    // Images and pixel-buffer operations.
    ObjRef<IImage> m_ownImage;   // the image of a renderer made by MSG_DrawMakeCopy
    // Working areas of the blits, grown at first use and kept: source
    // columns and rows of destination columns and rows, one gathered row.
    std::vector<int32_t> m_blitColumns;
    std::vector<int32_t> m_blitRows;
    std::vector<uint32_t> m_blitRow;
    std::vector<RestoreRun> m_restoreRuns;   // the gathered row's runs, in the restore mode

    // Lines and outlines: the stepping state of the last line.
    int32_t m_xStep = 1;
    int32_t m_yStep = 1;
    int32_t m_rowStep = 0;
};
