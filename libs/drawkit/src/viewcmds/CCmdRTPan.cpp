/*
 * Implements RTPAN with an off-screen image three times the canvas size. The view is drawn into it
 * once per press, and each drag step copies a canvas-sized slice, shifted by the mouse offset,
 * into the window's picture. The view record is set only on release. When the image cannot be made
 * (no host device, zero size or more than kMaxPanPixels), it pans plainly instead, setting the
 * record and redrawing at every step. The image is rebuilt when the canvas's window is laid out or
 * a press lands on a different current canvas.
 */
#include "viewcmds/CCmdRTPan.h"

#include <algorithm>
#include <cstring>

#include "cmd/CmdSend.h"
#include "viewcmds/ViewTarget.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr int32_t kPanImageDpi = 96;

// Copies the part of src inside from (counted from the image's top) to dst
// with its top-left corner at (x, y); what falls outside either is skipped.
// Pictures keep their bottom row first.
void CopyPixels(const IMGBITS& src, const RECT& from, IMGBITS& dst, int32_t x, int32_t y)
{
    // The range is clipped three ways: to the source image, to the from rectangle, and to what
    // fits in dst after the shift. Example: from.left = 100, x = 0 and dst.width = 50 give x0 =
    // 100 and x1 at most 150.
    const int64_t x0 = std::max<int64_t>({0, from.left, int64_t(from.left) - x});
    const int64_t y0 = std::max<int64_t>({0, from.top, int64_t(from.top) - y});
    const int64_t x1 = std::min<int64_t>({int64_t(src.width), int64_t(from.right) + 1,
                                          int64_t(from.left) - x + int64_t(dst.width)});
    const int64_t y1 = std::min<int64_t>({int64_t(src.height), int64_t(from.bottom) + 1,
                                          int64_t(from.top) - y + int64_t(dst.height)});
    for (int64_t row = y0; row < y1; ++row) {
        // Row r of the picture is stored at height-1-r, so both the source and destination rows
        // are flipped.
        const uint32_t* in = src.pixels + (int64_t(src.height) - 1 - row) * src.width + x0;
        const int64_t outRow = row - from.top + y;
        uint32_t* out = dst.pixels + (int64_t(dst.height) - 1 - outRow) * dst.width + (x0 - from.left + x);
        std::memcpy(out, in, size_t(x1 - x0) * sizeof(uint32_t));
    }
}

}  // namespace

IMObject* StartCmdRTPan()
{
    return new CCmdRTPan();
}

CCmdRTPan::CCmdRTPan() : CCmdMouseView(kRscRTPanPrompt) {}

CCmdRTPan::~CCmdRTPan()
{
    ReleasePanImage();
}

void* CCmdRTPan::OnOther(MSGDISPATCH)
{
    if (MSGID == MSG_WinLaidOut)
        return OnLaidOut(MPPTR);
    return CCmdMouseView::OnOther(MSGID, MPPTR);
}

void CCmdRTPan::OnViewMouse(const MOUSEPKT& pkt)
{
    switch (pkt.code) {
    case MC_LDOWN: OnPress(pkt); break;
    case MC_LDRAG:
        if (m_dragging)
            OnDragStep(pkt);
        break;
    case MC_LUP:
        // Release commits the final offset to the view record and redraws. Then, like a right
        // press, it ends the command.
        if (m_dragging) {
            m_dragging = 0;
            SetViewRecord(m_offX, m_offY);
            Send(m_canvas, MSG_CtlDraw);
        }
        Release();
        break;
    case MC_RDOWN:
        // The view stays as it was, also after plain steps moved it.
        if (m_dragging && m_plain) {
            SetViewRecord(0, 0);
            Send(m_canvas, MSG_CtlDraw);
        }
        Release();
        break;
    case MC_WHEEL:
        // A wheel zoom changes the view, so the pan image no longer matches it and the drag stops.
        m_dragging = 0;
        ZoomAtWheel(m_viewEngine, m_canvas, pkt);
        break;
    }
}

void* CCmdRTPan::OnLaidOut(MSGP)
{
    // Only a layout of our canvas's own window rebuilds the image.
    if (!m_canvas || MPPTR != Send(m_canvas, MSG_CtlWindow))
        return IM_RTN_NOTHING;
    BuildPanImage();
    m_dragging = 0;
    return IM_RTN_NOTHING;
}

void CCmdRTPan::OnPress(const MOUSEPKT& pkt)
{
    IMObject* current = pgp[hCurCanvas];
    // A press on another current canvas switches to it and rebuilds the image. A press outside the
    // current canvas is ignored.
    if (!m_canvas || m_canvas != current) {
        if (!current || pkt.control != current)
            return;
        m_canvas = current;
        BuildPanImage();
    }
    m_dragging = 1;
    m_offX = m_offY = 0;
    m_pressX = pkt.x;
    m_pressY = pkt.y;
    BeginDrag();
}

void CCmdRTPan::OnDragStep(const MOUSEPKT& pkt)
{
    m_offX = pkt.x - m_pressX;
    m_offY = pkt.y - m_pressY;
    if (m_plain) {
        SetViewRecord(m_offX, m_offY);
        Send(m_canvas, MSG_CtlDraw);
        return;
    }
    // The slice moves against the mouse. Dragging 10 px right shifts the shown rectangle 10 px
    // left in the image, so the drawing appears to move right.
    m_shown = RECT{m_base.left - m_offX, m_base.top - m_offY, m_base.right - m_offX, m_base.bottom - m_offY};
    ShowPanned();
}

// The shown part goes into the window's own picture, which is then put on
// the screen: a picture put on the screen alone would be painted over by
// the window's next repaint (the prompt box following the mouse uncovers
// the window at every step).
void CCmdRTPan::ShowPanned()
{
    auto* draw = static_cast<IMObject*>(Send(m_canvas, MSG_CtlGetDraw));
    auto* windowImage = static_cast<IMObject*>(Send(draw, MSG_DrawGetImage));
    const IMGBITS* pan = m_panImage ? m_panImage->ImgGetBits() : nullptr;
    auto* shownIn = static_cast<IMGBITS*>(Send(windowImage, MSG_ImgGetBits));
    if (!pan || !shownIn)
        return;
    CopyPixels(*pan, m_shown, *shownIn, m_place.left, m_place.top);
    RECT dest{m_place.left, m_place.top, m_place.left + (m_shown.right - m_shown.left),
              m_place.top + (m_shown.bottom - m_shown.top)};
    Send(windowImage, MSG_ImgUpdate, &dest);
}

void CCmdRTPan::ReleasePanImage()
{
    m_panEngine.Reset();
    m_panDraw.Reset();
    m_panImage.Reset();
}

void CCmdRTPan::BuildPanImage()
{
    ReleasePanImage();
    m_plain = 0;
    const auto* r = static_cast<const RECT*>(Send(m_canvas, MSG_CtlGetRect));
    if (!r)
        return;
    m_w = r->right - r->left - 1;
    m_h = r->bottom - r->top - 1;
    m_place = *r;
    auto* draw = static_cast<IMObject*>(Send(m_canvas, MSG_CtlGetDraw));
    auto* windowImage = static_cast<IMObject*>(Send(draw, MSG_DrawGetImage));
    const auto* host = static_cast<const DEVICE*>(Send(windowImage, MSG_ImgGetHostDevice));
    const viewcmds::ViewTarget t = viewcmds::TargetOf(m_canvas);
    m_view = t.view;
    m_viewEngine = t.engine;
    if (!m_viewEngine)
        return;
    // The image is three times the canvas each way, counted in 64 bits. For m_w = 800 and m_h =
    // 600, that is 2400 × 1800 = 4,320,000 pixels checked against kMaxPanPixels.
    const uint64_t pw = 3 * uint64_t(m_w > 0 ? m_w : 0);
    const uint64_t ph = 3 * uint64_t(m_h > 0 ? m_h : 0);
    if (host && pw > 0 && ph > 0 && pw * ph <= kMaxPanPixels) {
        const RECT placement{r->left, r->top, r->right, r->bottom};
        m_panImage.Reset(MakeBkImage(uint32_t(pw), uint32_t(ph), host, &placement));
        if (m_panImage)
            m_panDraw.Reset(MakeDraw(m_panImage.Get()));
        if (m_panDraw)
            m_panEngine.Reset(MakeGDraw(nullptr));
    }
    // A failure anywhere in the image, draw and engine chain falls back to plain panning.
    if (!m_panEngine) {
        PanPlainly();
        return;
    }
    int32_t rect[4] = {0, 0, int32_t(pw) - 1, int32_t(ph) - 1};
    m_panEngine->GPSetDevice(m_panDraw.Get(), rect, kPanImageDpi, kPanImageDpi);
}

void CCmdRTPan::PanPlainly()
{
    ReleasePanImage();
    m_plain = 1;
    // m_told keeps the fallback message to once per command.
    if (m_told)
        return;
    m_told = 1;
    const char16_t* text = RscText(kRscRTPanPlain);
    MSGS_CmdMgrShowMsg m{text, 0};
    SendSlot(hCmdMgr, MSG_CmdMgrShowMsg, &m);
    KvLogStr(u"RTPAN:", text);
}

void CCmdRTPan::BeginDrag()
{
    // The base slice is the middle third of the image. It is shown unshifted before the first drag
    // step.
    m_base = RECT{m_w, m_h, 2 * m_w - 1, 2 * m_h - 1};
    m_shown = m_base;
    if (!m_viewEngine)
        return;
    if (const GVIEW* rec = m_viewEngine->GPGetView())
        m_viewRec = *rec;
    m_viewEngine->Msg(MSG_GPGetViewReqSize, &m_viewRec);
    if (m_plain || !m_panEngine)
        return;
    m_panRec = m_viewRec;
    // Tripling the width and height about the same centre covers three times the area at the
    // view's scale, matching the image's size.
    m_panRec.width *= 3.0;
    m_panRec.height *= 3.0;
    m_upp = m_viewEngine->GPUnitsPerPixel();
    m_panRec.center[0] -= m_upp;
    m_panRec.center[1] += m_upp;
    m_panEngine->GPSetView(&m_panRec);
    // The view is drawn into the pan image once per press, and every drag step only copies from
    // it.
    Send(m_view, MSG_ViewDrawTo, m_panEngine.Get());
}

void CCmdRTPan::SetViewRecord(int32_t dx, int32_t dy)
{
    if (!m_viewEngine)
        return;
    GVIEW rec = m_viewRec;
    m_upp = m_viewEngine->GPUnitsPerPixel();
    // The pixel offset becomes units: with dx = 10 and upp = 0.5, the centre's x moves back by 5.
    // y is added, since device y is the other way round.
    rec.center[0] -= dx * m_upp;
    rec.center[1] += dy * m_upp;
    Send(m_view, MSG_ViewSetRecord, &rec);
}
