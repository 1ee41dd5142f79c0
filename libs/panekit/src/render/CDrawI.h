#pragma once
// The software renderer bound to one image. The pixel writer (CDrawIPixel.cpp)
// is the single place that stores pixels; every primitive sets the current
// pixel and the source colour and calls it.

#include <cstdint>

#include <basekit.h>

#include "panekit/render/IDraw.h"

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

    // The current pixel and the writer.
    bool MoveTo(int32_t x, int32_t y);
    void WritePixel();
    void WriteBlendSaved(uint32_t s, uint32_t v);
    void WriteAlphaMultiply(uint32_t s);
    void WriteRecolor(uint32_t s);
    void WriteBlend(uint32_t s);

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

    // Fills, gradients and polygons.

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
    void PutPoint(int64_t x, int64_t y);
    void PutSpan(int64_t x, int64_t n, int64_t y);
    void ScanRing(const RoundRing& ring, uint32_t pixel);

    // Images and pixel-buffer operations.

    // Text.

    DEVICE m_device{};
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
    CClipRgn* m_clip = nullptr;
    CABfr* m_cover = nullptr;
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
    IMObject* m_font = nullptr;
    uint32_t* m_curPixel = nullptr;   // null while the current point lies outside the image
    const uint32_t* m_source = &m_linePixel;
    int32_t m_stride = 0;
    uint32_t m_imageColor1 = 0;
    uint32_t m_imageColor2 = 0;
};
