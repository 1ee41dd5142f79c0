/*
 * Answers the software renderer's messages and keeps its binding to one image. Msg sends each id
 * to a handler, forwards the clip-region id range to the clip object and hands every other id to
 * the image. Binding (OnRebind) caches the image's bits, device record, stride and clip size.
 * Colours pass through the palette and a red/blue swap into pixel form. A saved copy of the
 * pixels, with a record of writes made since the image last equalled it, lets a restore copy back
 * only the written pixels. Any path that can change pixels behind the writer calls
 * m_record.Lose().
 */
#include "render/CDrawI.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "render/CABfr.h"
#include "render/CClipRgn.h"

namespace {

constexpr uint32_t kDashPeriod = 5;
// OnErase stores this as both the fill colour and the fill pixel without asking the palette;
// swapping red and blue leaves an all-ones value unchanged.
constexpr uint32_t kEraseColor = 0xFFFFFFFF;
constexpr int32_t kSaveMargin = 2;   // the margin variants grow the rectangle by this on every side

// A palette answer (0xAABBGGRR) in pixel form (0xAARRGGBB).
uint32_t SwapRedBlue(uint32_t c)
{
    // Alpha and green stay in place while the low and third bytes trade places: 0x80112233 becomes
    // 0x80002200 | 0x330000 | 0x11 = 0x80332211.
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}

}  // namespace

CDrawI::CDrawI(IImage* image) : m_ops(&pixelops::PickKernels()), m_image(image)
{
    // The clip must exist before the rebind below, because OnRebind resets it to the image's size.
    m_clip.Reset(new CClipRgn());
    // Runs OnRebind, which fills m_bits, m_device and m_stride before anything is drawn.
    Msg(MSG_ImgResize, nullptr);
    m_cover.Reset(new CABfr(*m_ops));
}

CDrawI::~CDrawI()
{
    // Only the saved copy is freed; m_image is not held by the renderer.
    FreeSaved();
}

void* CDrawI::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    // Image ids answered here.
    case MSG_ImgGetBits:
        // The bits may be written behind the renderer from here on.
        m_record.Lose();
        // The bits are handed out after the record is lost, since stores through them never pass
        // Storing.
        return m_image->Msg(MSG_ImgGetBits, nullptr);
    // Rebinding also discards the saved copy and restarts any record.
    case MSG_ImgResize: return OnRebind();
    case MSG_ImgReleasing: return IM_RTN_NOTHING;
    case MSG_ImgPresent: return OnSwapSaved();
    case MSG_ImgGetDevice: return &m_device;
    case MSG_ImgSetLayered: return OnSetLayered(MPPTR);
    // Colours and state.
    case MSG_DrawSetLineColor: return OnSetColor(MsgU32(MPPTR), m_lineColor, m_linePixel);
    case MSG_DrawSetFillColor: return OnSetColor(MsgU32(MPPTR), m_fillColor, m_fillPixel);
    case MSG_DrawSetTextColor: return OnSetColor(MsgU32(MPPTR), m_textColor, m_textPixel);
    case MSG_DrawGetLineColor: return MsgParm(m_lineColor);
    case MSG_DrawGetFillColor: return MsgParm(m_fillColor);
    case MSG_DrawGetTextColor: return MsgParm(m_textColor);
    // Unlike the colour setters, which answer the previous colour, this answers the new width.
    case MSG_DrawSetLineWidth: m_lineWidth = MsgI32(MPPTR); return MRTNVAL(m_lineWidth);
    case MSG_DrawGetLineWidth: return MRTNVAL(m_lineWidth);
    case MSG_DrawPixel: return OnPixel(MPPTR);
    case MSG_DrawFillRect: return OnFillRect(MPPTR);
    case MSG_DrawGetPixel: return OnGetPixel(MPPTR);
    case MSG_DrawRectOutside: return OnRectOutside(MPPTR);
    case MSG_DrawErase: return OnErase();
    case MSG_DrawSetRevealSaved: return OnSetRevealSaved(MPPTR);
    case MSG_DrawNoAntiAlias: m_antiAlias = 0; return IM_RTN_NOTHING;
    case MSG_DrawAllowAntiAlias: m_antiAlias = 1; return IM_RTN_NOTHING;
    case MSG_DrawNoOp: return IM_RTN_NOTHING;
    case MSG_DrawMask: return OnMask(MPPTR);
    case MSG_DrawPolylineAA: return OnPolylineAA(MPPTR);
    case MSG_DrawSetBlendMode:
    case MSG_DrawGetBlendMode:
    case MSG_DrawQueryBlendMode: return OnBlendMode(MSGID, MPPTR);
    case MSG_DrawSetRecolor: m_recolor = MPPTR ? 1 : 0; return IM_RTN_NOTHING;
    case MSG_DrawSetDashed: return OnSetDashed(MPPTR);
    case MSG_DrawIsDashed: return MRTNVAL(m_dashPeriod != 0 ? 1 : 0);
    // The same as MSG_ImgSetLayered, but the image's answer is dropped.
    case MSG_DrawSetLayered: OnSetLayered(MPPTR); return IM_RTN_NOTHING;
    case MSG_DrawIsLayered: return MRTNVAL(m_layered);
    case MSG_DrawGetDevice: return &m_device;
    case MSG_DrawSwapSaved: return OnSwapSaved();
    case MSG_DrawPixelAddr: return OnPixelAddr(MPPTR);
    case MSG_DrawSetImageColors: return OnSetImageColors(MPPTR);
    case MSG_DrawPresent: m_image->Msg(MSG_ImgUpdate, MPPTR); return IM_RTN_NOTHING;
    case MSG_DrawLockUpdate: m_image->Msg(MSG_ImgLockUpdate, nullptr); return IM_RTN_NOTHING;
    case MSG_DrawUnlockUpdate: m_image->Msg(MSG_ImgUnlockUpdate, nullptr); return IM_RTN_NOTHING;
    case MSG_DrawGetImage: return m_image;
    case MSG_DrawGetBits: return &m_bits;
    case MSG_DrawSaveBits: return OnSaveBits();
    case MSG_DrawRestoreBits: return OnRestoreBits();
    // The sense is inverted: a non-null parameter turns copy mode off and null turns it on.
    case MSG_DrawSetBlending: m_copyMode = MPPTR ? 0 : 1; return IM_RTN_NOTHING;

    // Lines and outlines.
    case MSG_DrawLine: return OnLine(MPPTR);
    case MSG_DrawRect: return OnRect(MPPTR);
    case MSG_DrawFrame: return OnFrame(MPPTR);
    case MSG_DrawCrossHair: return OnCrossHair(MPPTR);
    case MSG_DrawRect4Colors: return OnRect4Colors(MPPTR);
    case MSG_DrawPolyline: return OnPolyline(MPPTR);
    case MSG_DrawPolyPolyline: return OnPolyPolyline(MPPTR);
    case MSG_DrawRects: return OnRects(MPPTR);

    // Fills, gradients and polygons.
    case MSG_DrawGradient: return OnGradient(MPPTR);
    case MSG_DrawArrayPolylines: return OnArrayPolylines(MPPTR);
    case MSG_DrawFillPolygon: return OnFillPolygon(MPPTR);
    case MSG_DrawFillPolyPolygon: return OnFillPolyPolygon(MPPTR);
    case MSG_DrawFillTriangles: return OnFillTriangles(MPPTR);
    case MSG_DrawPatternRect: return OnPatternRect(MPPTR);

    // Circles, arcs, ellipses and rounded rectangles.
    case MSG_DrawCircle: return OnCircle(MPPTR);
    case MSG_DrawCircleAA: return OnCircleAA(MPPTR);
    case MSG_DrawFillCircle: return OnFillCircle(MPPTR);
    case MSG_DrawFillCircleAA: return OnFillCircleAA(MPPTR);
    case MSG_DrawArc: return OnArc(MPPTR);
    case MSG_DrawArcAA: return OnArcAA(MPPTR);
    case MSG_DrawFillPie: return OnFillPie(MPPTR);
    case MSG_DrawRoundRect: return OnRoundRect(MPPTR);
    case MSG_DrawRoundRectAA: return OnRoundRectAA(MPPTR);
    case MSG_DrawFillRoundRect: return OnFillRoundRect(MPPTR);
    case MSG_DrawFillRoundRectAA: return OnFillRoundRectAA(MPPTR);
    case MSG_DrawEllipse: return OnEllipse(MPPTR);

    // Images and pixel-buffer operations.
    case MSG_DrawStockRound: return OnStockRound(MPPTR);
    case MSG_DrawStockRoundRestore: return OnStockRoundRestore(MPPTR);
    case MSG_DrawImage: return OnDrawImage(MPPTR);
    case MSG_DrawImageCentered: return OnImageCentered(MPPTR);
    case MSG_DrawImageFit: return OnImageFit(MPPTR);
    case MSG_DrawImageBlend: return OnImageBlend(MPPTR);
    case MSG_DrawImageRotated: return OnImageRotated(MPPTR);
    case MSG_DrawImageStretched: return OnImageStretched(MPPTR);
    case MSG_DrawImageTwoColor: return OnImageTwoColor(MPPTR);
    case MSG_DrawImageTiled: return OnImageTiled(MPPTR);
    case MSG_DrawStockRoundMask: return OnStockRoundMask(MPPTR);
    case MSG_DrawReplaceColor: return OnReplaceColor(MPPTR);
    case MSG_DrawSetAllColor: return OnSetAllColor(MPPTR);
    case MSG_DrawMakeCopy: return OnMakeCopy();
    case MSG_DrawRecordWrites: return OnRecordWrites(MPPTR);
    case MSG_DrawSaveRect: return OnSaveRect(MPPTR, 0);
    case MSG_DrawRestoreRect: return OnRestoreRect(MPPTR, 0);
    // The margin variants work on the rectangle grown by kSaveMargin on every side.
    case MSG_DrawSaveRectMargin: return OnSaveRect(MPPTR, kSaveMargin);
    case MSG_DrawRestoreRectMargin: return OnRestoreRect(MPPTR, kSaveMargin);

    // Text.
    case MSG_DrawSetFont: return OnSetFont(MPPTR);
    case MSG_DrawText: return OnText(MPPTR);
    case MSG_DrawTextAnchored: return OnTextAnchored(MPPTR);
    case MSG_DrawTextSize: return OnTextSize(MPPTR);
    case MSG_DrawGetLineHeight: return OnLineHeight();
    case MSG_DrawTextPositions: return OnTextPositions(MPPTR);
    case MSG_DrawTextInRect: return OnTextInRect(MPPTR);
    case MSG_DrawTextWrapHeight: return OnTextWrapHeight(MPPTR);
    case MSG_DrawGetFont: return m_font.Get();

    // The clip test, answered without the forward below: it is asked point
    // by point.
    case MSG_DrawClipTestPoint: return OnClipTestPoint(MPPTR);
    }
    // Depends on the clip ids lying together in the id list, from reset through get-bounds.
    if (MSGID >= MSG_DrawClipReset && MSGID <= MSG_DrawClipGetBounds)
        return MSGFWD(m_clip, MSGID);
    // Everything else belongs to the image; the renderer answers 0 whatever
    // the image answered. What the image does to its own pixels is not in
    // the record of writes.
    if (MSGID == MSG_ImgCopy || MSGID == MSG_ImgClear || MSGID == MSG_ImgFlatten || MSGID == MSG_ImgGetDC ||
        MSGID == MSG_ImgGetBitmap)
        m_record.Lose();
    // The image's answer is dropped and the caller always gets IM_RTN_NOTHING.
    MSGFWD(m_image, MSGID);
    return IM_RTN_NOTHING;
}

void CDrawI::FreeSaved()
{
    // Without the system allocator the block is not freed, but the pointer is still cleared.
    if (m_saved && KvSystem())
        KvSystem()->SysFree(m_saved);
    m_saved = nullptr;
}

void* CDrawI::OnRebind()
{
    FreeSaved();
    auto* bits = static_cast<IMGBITS*>(m_image->Msg(MSG_ImgGetBits, nullptr));
    // With no bits the renderer gets a zeroed record, so MoveTo rejects every point.
    m_bits = bits ? *bits : IMGBITS{};
    auto* device = static_cast<DEVICE*>(m_image->Msg(MSG_ImgGetDevice, nullptr));
    if (device) {
        m_device = *device;
    } else {
        // A plain memory image has no device record: describe its extent.
        const RECT extent{0, 0, int32_t(m_bits.width) - 1, int32_t(m_bits.height) - 1};
        m_device = DEVICE{m_image, nullptr, nullptr, extent, extent, 0, kDeviceDefaultDpi, kDeviceDefaultDpi,
                          kDeviceKindImage};
    }
    // The stride is counted in 32-bit pixels: 2560 row bytes give 640.
    m_stride = int32_t(m_bits.rowBytes / 4);
    // The old current pixel pointed into the previous bits.
    m_curPixel = nullptr;
    m_clip->Reset(int32_t(m_bits.width), int32_t(m_bits.height));
    if (m_record.On())
        StartRecord();   // the new pixels have no copy yet
    return IM_RTN_NOTHING;
}

uint32_t CDrawI::ResolvePixel(uint32_t value) const
{
    auto* pal = GPObj<IPaletteMgr>(hPaletteMgr);
    // With no palette manager the value is used as given, then swapped into pixel form.
    return SwapRedBlue(pal ? pal->PalResolve(value) : value);
}

void* CDrawI::OnSetColor(uint32_t value, uint32_t& color, uint32_t& pixel)
{
    // The handler answers the previous colour, while the resolved pixel is what the writer stores.
    const uint32_t previous = std::exchange(color, value);
    pixel = ResolvePixel(value);
    return MsgParm(previous);
}

void* CDrawI::OnSetImageColors(MSGP)
{
    MPARMPTR(const MSGS_DrawSetImageColors*, m);
    // A null parameter leaves both image colours as they were.
    if (m) {
        m_imageColor1 = ResolvePixel(m->color1);
        m_imageColor2 = ResolvePixel(m->color2);
    }
    return IM_RTN_NOTHING;
}

bool CDrawI::MoveTo(int32_t x, int32_t y)
{
    m_curX = x;
    m_curY = y;
    // Negative coordinates are rejected before the unsigned casts, so they cannot wrap into range.
    if (x < 0 || y < 0 || uint32_t(x) >= m_bits.width || uint32_t(y) >= m_bits.height || !m_bits.pixels) {
        m_curPixel = nullptr;
        return false;
    }
    // Rows are stored bottom-up. With height 480 and stride 640, the point (10, 0) lies at 479 *
    // 640 + 10 = 306570.
    m_curPixel = m_bits.pixels + (size_t(m_bits.height - 1 - uint32_t(y)) * size_t(m_stride) + size_t(x));
    return true;
}

void* CDrawI::OnPixel(MSGP)
{
    MPARMPTR(const tagPOINT*, p);
    if (!p)
        return IM_RTN_NOTHING;
    MoveTo(p->x, p->y);
    // The line colour is the source; m_source is left pointing at it.
    m_source = &m_linePixel;
    WritePixel();
    return IM_RTN_NOTHING;
}

void* CDrawI::OnFillRect(MSGP)
{
    MPARMPTR(const RECT*, r);
    if (!r)
        return IM_RTN_NOTHING;
    m_source = &m_fillPixel;
    // WriteRows takes the rows first (top, bottom), then the columns (left, right).
    WriteRows(r->top, r->bottom, r->left, r->right);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnGetPixel(MSGP)
{
    MPARMPTR(const tagPOINT*, p);
    if (!p || !MoveTo(p->x, p->y))
        return IM_RTN_NOTHING;
    // The answer is the stored pixel (red and blue swapped, palette-resolved), not the colour that
    // was set.
    return MsgParm(*m_curPixel);
}

void* CDrawI::OnPixelAddr(MSGP)
{
    MPARMPTR(const tagPOINT*, p);
    if (!p || !MoveTo(p->x, p->y))
        return IM_RTN_NULL;
    // The caller may store through the address, which no record follows.
    m_record.Lose();
    return m_curPixel;
}

void* CDrawI::OnRectOutside(MSGP)
{
    MPARMPTR(const RECT*, r);
    IMObject* svc = pgp[hServices];
    if (!r || !svc)
        return IM_RTN_FALSE;
    MSGS_SvcRectsOverlap m{r, &m_device.rect};
    // Overlapping rectangles answer 0 and disjoint ones answer 1 ("outside").
    return MRTNVAL(MsgBool(svc->Msg(MSG_SvcRectsOverlap, &m)) ? 0 : 1);
}

void* CDrawI::OnErase()
{
    if (m_layered) {
        // A layered image is cleared by the image itself, behind the writer, so the record is
        // lost.
        m_image->Msg(MSG_ImgClear, nullptr);
        m_record.Lose();
    } else {
        // The fill colour set earlier is overwritten and stays the erase colour afterwards.
        m_fillColor = kEraseColor;
        m_fillPixel = kEraseColor;
        // A plain image is filled through the writer over the device rectangle, so the record
        // follows it.
        OnFillRect(&m_device.rect);
    }
    // Both branches leave the blend mode at 1.
    m_blendMode = 1;
    return IM_RTN_NOTHING;
}

size_t CDrawI::PixelWords() const
{
    return m_bits.bytesPerPixel ? m_bits.byteSize / m_bits.bytesPerPixel : 0;
}

void CDrawI::SwapWithSaved()
{
    // Requires m_saved to hold PixelWords pixels; EnsureSaved allocates byteSize bytes for it.
    std::swap_ranges(m_bits.pixels, m_bits.pixels + PixelWords(), m_saved);
}

void* CDrawI::OnSetRevealSaved(MSGP)
{
    m_revealSaved = MPPTR ? 1 : 0;
    // Each call with a non-null parameter swaps again, so two calls put the pixels back. Every
    // pixel may change, so the record is lost.
    if (m_saved && MPPTR) {
        SwapWithSaved();
        m_record.Lose();
    }
    // Answers whether a saved copy exists, whatever was asked.
    return MRTNVAL(m_saved ? 1 : 0);
}

void* CDrawI::OnMask(MSGP)
{
    MPARMPTR(const MSGS_DrawMask*, m);
    // The mask is always written in mode 1; the caller's mode is restored at the end.
    const uint32_t previousMode = std::exchange(m_blendMode, 1u);
    // Drops masks that lie wholly right of or below the image, or end before column or row 0. For
    // example, x = -5 with 3 columns gives -2 < 0.
    const bool nothing = !m || !m->coverage || m->rows <= 0 || m->columns <= 0 ||
                         int64_t(m->x) > int64_t(m_bits.width) || int64_t(m->y) > int64_t(m_bits.height) ||
                         int64_t(m->x) + m->columns < 0 || int64_t(m->y) + m->rows < 0;
    if (!nothing && WriterIsPlain()) {
        MaskPlain(*m);
    } else if (!nothing) {
        uint32_t source = 0;
        // The writer's source points at the local source only inside this scope.
        const SourceScope scope(*this, &source);
        // Only the part of the mask over the image is walked: points outside
        // it are never written.
        int64_t c0 = std::max<int64_t>(0, -int64_t(m->x));
        // With x = -2, 10 columns and width 6: c0 = 2 and c1 = min(10, 8) = 8, so mask columns
        // 2..7 land on image x 0..5.
        int64_t c1 = std::min<int64_t>(m->columns, int64_t(m_bits.width) - m->x);
        int64_t r0 = std::max<int64_t>(0, -int64_t(m->y));
        int64_t r1 = std::min<int64_t>(m->rows, int64_t(m_bits.height) - m->y);
        // In the writer's plain state (blended in mode 1, no dotted line, no
        // copy, recolouring or reveal) a pixel of coverage 0 leaves the image
        // as it was, full coverage stores the source and the rest blends;
        // when the clip region is one rectangle the walk keeps to it and the
        // writer's own tests can be left out.
        const bool plain = !m_copyMode && !m_recolor && !m_revealSaved && m_dashPeriod == 0;
        RECT clip;
        const bool rectClip = plain && m_clip->RectOnly(&clip);
        if (rectClip) {
            c0 = std::max<int64_t>(c0, int64_t(clip.left) - m->x);
            // The clip's right and bottom are inclusive, hence the +1.
            c1 = std::min<int64_t>(c1, int64_t(clip.right) + 1 - m->x);
            r0 = std::max<int64_t>(r0, int64_t(clip.top) - m->y);
            r1 = std::min<int64_t>(r1, int64_t(clip.bottom) + 1 - m->y);
        }
        // Only the colour bits are kept; each pixel's alpha comes from its coverage byte.
        const uint32_t colour = m_textPixel & pixelops::kColourMask;
        for (int64_t r = r0; r < r1; ++r) {
            // Rows advance by pitch, which may exceed the column count.
            const uint8_t* row = m->coverage + r * m->pitch;
            // An empty column range or a point off the image ends the whole walk, not just this
            // row.
            if (c0 >= c1 || !MoveTo(int32_t(m->x + c0), int32_t(m->y + r)))
                break;
            if (rectClip) {
                WriteMaskRow(m_curPixel, row + c0, size_t(c1 - c0), colour);
                continue;
            }
            // StepRight moves the address and m_curX together, so WritePixel's tests see the right
            // column.
            for (int64_t c = c0; c < c1; ++c, StepRight()) {
                const uint32_t a = row[c];
                // Zero coverage is skipped only when plain; otherwise a fully clear source still
                // goes through WritePixel.
                if (a == 0 && plain)
                    continue;
                // Coverage 0x80 over colour 0x00112233 gives the source 0x80112233.
                source = (a << 24) | colour;
                WritePixel();
            }
        }
    }
    m_blendMode = previousMode;
    return IM_RTN_NOTHING;
}

void* CDrawI::OnPolylineAA(MSGP)
{
    MPARMPTR(const MSGS_DrawPolylineAA*, m);
    // A null list or fewer than two points draws nothing.
    if (!m || !m->pts || m->n < 2)
        return IM_RTN_NOTHING;
    // The coverage buffer is given the renderer itself to draw the stroke through.
    MSGS_ABfrStroke s{this, m->pts, m->n, m->radius};
    m_cover->Msg(MSG_ABfrStroke, &s);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnSetDashed(MSGP)
{
    m_dashPeriod = MPPTR ? kDashPeriod : 0;
    // The dash count restarts at the period each time dashing is set or cleared.
    m_dashCount = m_dashPeriod;
    return IM_RTN_NOTHING;
}

void* CDrawI::OnSetLayered(MSGP)
{
    m_layered = MPPTR ? 1 : 0;
    return m_image->Msg(MSG_ImgSetLayered, MsgParmBool(m_layered));
}

void* CDrawI::OnSwapSaved()
{
    if (m_saved) {
        // With a saved copy, the image presents the saved pixels first, then they are swapped back
        // and the current pixels are presented below.
        SwapWithSaved();
        m_image->Msg(MSG_ImgPresent, nullptr);
        SwapWithSaved();
    }
    m_image->Msg(MSG_ImgPresent, nullptr);
    return IM_RTN_NOTHING;
}

// The saved copy is taken at its first use and kept until the renderer is
// re-bound; false when there are no pixels or no memory for it.
bool CDrawI::EnsureSaved()
{
    if (!m_saved && m_bits.pixels && KvSystem()) {
        // Only the block is allocated here; its contents are filled by the callers.
        m_saved = static_cast<uint32_t*>(KvSystem()->SysAlloc(m_bits.byteSize));
        // The new copy does not yet match the image, so no partial record can be trusted.
        m_record.Lose();   // a new copy holds nothing yet
    }
    return m_saved != nullptr;
}

void* CDrawI::OnSaveBits()
{
    if (EnsureSaved()) {
        // A full copy leaves the image and the copy equal, which starts a fresh, whole record.
        std::memcpy(m_saved, m_bits.pixels, m_bits.byteSize);
        m_record.Equal();
    }
    return IM_RTN_NOTHING;
}

// With a whole record of the writes since the image last equalled the copy,
// only those pixels differ, and only they are copied back.
void* CDrawI::OnRestoreBits()
{
    if (!m_saved)
        return IM_RTN_NOTHING;
    if (m_record.Whole()) {
        // Drain hands over runs as (pixel offset, pixel count), and only those ranges are copied
        // back.
        m_record.Drain([this](size_t at, size_t n) { std::memcpy(m_bits.pixels + at, m_saved + at, n * sizeof(uint32_t)); });
        return IM_RTN_NOTHING;
    }
    // Without a whole record, every byte is copied and the two are marked equal again.
    std::memcpy(m_bits.pixels, m_saved, m_bits.byteSize);
    m_record.Equal();
    return IM_RTN_NOTHING;
}

// A record starts not whole: what was drawn before it is not in it, so the
// first save or restore after it copies everything.
void* CDrawI::OnRecordWrites(MSGP)
{
    if (!MPPTR) {
        m_record.Stop();
        return IM_RTN_NOTHING;
    }
    // A record that is already running is kept rather than restarted.
    if (!m_record.On())
        StartRecord();
    return IM_RTN_NOTHING;
}

void CDrawI::StartRecord()
{
    const size_t words = PixelWords();
    // The rows equal the pixel words divided by the stride (640 * 480 words / 640 = 480 rows of
    // 640). A stride of 0 or less gives an empty record.
    m_record.Start(m_stride > 0 ? words / size_t(m_stride) : 0, size_t(std::max(m_stride, 0)));
}

void* CDrawI::OnBlendMode(uint32_t id, MSGP)
{
    if (id == MSG_DrawSetBlendMode) {
        m_blendMode = MsgU32(MPPTR);
        return IM_RTN_NOTHING;
    }
    // Get and Query both answer the current mode.
    return MsgParm(m_blendMode);
}

IDraw* MakeDraw(IImage* image)
{
    // A null image makes no renderer.
    if (!image)
        return nullptr;
    return new CDrawI(image);
}
