#pragma once
// The software renderer bound to one image. The pixel writer (CDrawIPixel.cpp)
// is the single place that stores pixels: primitives decide where (the
// current pixel, spans, coverage) and hand them to the writer, whose span
// entry points decide how through the pixel-operations floor (PixelOps.h).

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <basekit.h>

#include "panekit/render/IDraw.h"
#include "panekit/fonts/IFTFont.h"
#include "render/PixelOps.h"

class CClipRgn;
class CABfr;
struct RoundRing;

class CDrawI : public IDraw {
public:
    explicit CDrawI(IImage* image);
    ~CDrawI() override;

    void* Msg(uint32_t id, void* parm) override;

private:
    // Binding to the image.
    void* OnRebind();
    void FreeSaved();

    // Colours.
    uint32_t ResolvePixel(uint32_t value) const;
    void* OnSetColor(uint32_t value, uint32_t& color, uint32_t& pixel);
    void* OnSetImageColors(void* parm);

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
    // the text colour at coverage opacities. StoreSpan stores a resolved
    // pixel as it is.
    void WriteSpan(uint32_t* p, size_t n);
    void WriteSpanPixels(uint32_t* d, const uint32_t* s, size_t n, bool dim);
    void WriteSpanCoverage(uint32_t* p, const uint8_t* cover, size_t n, uint32_t colour);
    void StoreSpan(uint32_t* p, size_t n, uint32_t pixel)
    {
        AssertInImage(p, n);
        pixelops::FillRun(*m_ops, p, n, pixel);
    }
    // A pixel address the writer is about to store to, and the n - 1 after
    // it, lie inside the image.
    void AssertInImage([[maybe_unused]] const uint32_t* p, [[maybe_unused]] size_t n) const
    {
        assert(p >= m_bits.pixels && n <= PixelWords() && size_t(p - m_bits.pixels) <= PixelWords() - n);
    }
    // The plain blend of modes 0-3 (and above 5): s combined with the
    // current pixel, which has passed the clip and the dots already.
    void WriteBlend(uint32_t s);
    bool WriterIsPlain() const;
    bool StoresDirectly(uint32_t source) const;
    void WritePlain(uint32_t* at, uint32_t s);
    void MaskPlain(const MSGS_DrawMask& m);

    // Operations answered here.
    void* OnPixel(void* parm);
    void* OnFillRect(void* parm);
    void* OnGetPixel(void* parm);
    void* OnPixelAddr(void* parm);
    void* OnRectOutside(void* parm);
    void* OnErase();
    void* OnSetRevealSaved(void* parm);
    void* OnMask(void* parm);
    void* OnPolylineAA(void* parm);
    void* OnSetDashed(void* parm);
    void* OnSetLayered(void* parm);
    void* OnSwapSaved();
    void* OnSaveBits();
    void* OnRestoreBits();
    void* OnBlendMode(uint32_t id, void* parm);
    void SwapWithSaved();

    // Lines and outlines.
    enum class LinePut : uint8_t { Store, Plain, Full };   // how a walk puts its pixels
    void* OnLine(void* parm);
    void* OnCrossHair(void* parm);
    void* OnRect(void* parm);
    void* OnRects(void* parm);
    void* OnFrame(void* parm);
    void* OnRect4Colors(void* parm);
    void* OnPolyline(void* parm);
    void* OnPolyPolyline(void* parm);
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void DrawPolyline(const tagPOINT* pts, int32_t n);
    bool LineMayAntiAlias() const;
    LinePut PutFor(bool coverageVaries) const;
    void PlotAt(int64_t x, int64_t y, int64_t off, LinePut how);
    void PutInside(int64_t x, int64_t y, int64_t off, LinePut how);
    int64_t OffsetOf(int64_t x, int64_t y) const;
    void Run(int64_t x, int64_t y, int32_t sx, int32_t sy, int64_t count);
    template <bool XMajor> void LineBresenham(int64_t x, int64_t y, int64_t major, int64_t minor);
    template <bool XMajor> void LineAntiAliased(int64_t x, int64_t y, int64_t major, int64_t minor, uint32_t& source);
    void OutlineWalk(int64_t l, int64_t t, int64_t r, int64_t b);
    void FrameRing(const RECT& r, uint32_t leftTop, uint32_t rightBottom);

    // Fills, gradients and polygons.
    // An edge of the scan-line fill on its way down the rows. Its crossing
    // x0 + trunc((y - y0) * dx / dy) is carried from row to row in exact
    // integer steps as a floor quotient and a remainder over den = |dy|;
    // the quotient's sign is the same on every row, so truncation is one
    // fixed correction.
    struct ScanEdge {
        int32_t last;            // the last row on which the edge counts
        int32_t x;               // the crossing on the current row, held in -1 .. width
        uint32_t rem;            // 0 .. den - 1
        uint32_t den, stepRem;
        uint32_t negative;       // 1 when the crossing moves left of x0
        int32_t follow;          // the edge that takes over on the row after last, or -1
        int64_t pos, stepQuot;   // x0 plus the floor quotient, and its step per row
    };
    struct PolyEdge {
        int32_t first;           // the first row on which the edge counts
        int32_t x0, y0;          // the start point
        uint32_t chained;        // 1 when an edge before it hands over to it
        ScanEdge run;
    };
    void* OnPatternRect(void* parm);
    void* OnGradient(void* parm);
    void* OnFillPolygon(void* parm);
    void* OnFillPolyPolygon(void* parm);
    void* OnFillTriangles(void* parm);
    void* OnArrayPolylines(void* parm);
    void FillRings(const tagPOINT* pts, const int32_t* counts, int32_t rings);
    void CollectEdges(const tagPOINT* pts, const int32_t* counts, int32_t rings);
    void ChainEdges(int32_t upper, int32_t lower);
    void FillTriangle(const tagPOINT* tri);
    void GradientRows(const RECT& r, int32_t kind);
    void StoreClippedSpan(int32_t y, int32_t x0, int32_t x1, uint32_t pixel);

    // Circles, arcs, ellipses and rounded rectangles.
    void* OnCircle(void* parm);
    void* OnFillCircle(void* parm);
    void* OnArc(void* parm);
    void* OnFillPie(void* parm);
    void* OnEllipse(void* parm);
    void* OnRoundRect(void* parm);
    void* OnFillRoundRect(void* parm);
    void* OnCircleAA(void* parm);
    void* OnFillCircleAA(void* parm);
    void* OnArcAA(void* parm);
    void* OnRoundRectAA(void* parm);
    void* OnFillRoundRectAA(void* parm);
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
    void* OnDrawImage(void* parm);
    void* OnImageCentered(void* parm);
    void* OnImageFit(void* parm);
    void* OnImageBlend(void* parm);
    void* OnImageRotated(void* parm);
    void* OnImageStretched(void* parm);
    void* OnImageTwoColor(void* parm);
    void* OnImageTiled(void* parm);
    void* OnStockRound(void* parm);
    void* OnStockRoundMask(void* parm);
    void* OnStockRoundRestore(void* parm);
    void* OnReplaceColor(void* parm);
    void* OnSetAllColor(void* parm);
    void* OnMakeCopy();
    void* OnSaveRect(void* parm, int32_t margin);
    void* OnRestoreRect(void* parm, int32_t margin);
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
    void* OnSetFont(void* parm);
    void* OnText(void* parm);
    void* OnTextAnchored(void* parm);
    void* OnTextSize(void* parm);
    void* OnLineHeight();
    void* OnTextPositions(void* parm);
    void* OnTextInRect(void* parm);
    void* OnTextWrapHeight(void* parm);
    void FontDrawAt(int32_t x, int32_t y, const char16_t* text);

    DEVICE m_device{};
    const pixelops::PixelKernels* m_ops;   // chosen for this processor when the renderer is made
    IImage* m_image;   // not held: the image outlives the renderer
    IMGBITS m_bits{};
    uint32_t* m_saved = nullptr;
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
    std::u16string m_faceName;      // the face of m_font, as selected
    MSGS_FontSetSize m_fontRec{};   // the size record handed to m_font
    uint32_t* m_curPixel = nullptr;   // null while the current point lies outside the image
    const uint32_t* m_source = &m_linePixel;
    int32_t m_stride = 0;
    uint32_t m_imageColor1 = 0;
    uint32_t m_imageColor2 = 0;

    // Fills, gradients and polygons: the scan-line fill's edge table and
    // active list, reused from one fill to the next.
    std::vector<PolyEdge> m_polyEdges;
    std::vector<uint64_t> m_polyOrder;      // edge table order: first row, then index
    std::vector<uint32_t> m_polyRowStart;   // counts of first rows while ordering
    std::vector<ScanEdge> m_polyActive;     // ordered by crossing
    std::vector<ScanEdge> m_polyIncoming;   // edges that start on the current row

    // Images and pixel-buffer operations.
    ObjRef<IImage> m_ownImage;   // the image of a renderer made by MSG_DrawMakeCopy
    // Working areas of the blits, grown at first use and kept: source
    // columns and rows of destination columns and rows, one gathered row.
    std::vector<int32_t> m_blitColumns;
    std::vector<int32_t> m_blitRows;
    std::vector<uint32_t> m_blitRow;

    // Lines and outlines: the stepping state of the last line.
    int32_t m_xStep = 1;
    int32_t m_yStep = 1;
    int32_t m_rowStep = 0;
};
