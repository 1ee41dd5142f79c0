/*
 * Sliders built from arguments or from a layout template, for CSlider and CSlider2 alike. The
 * position and maximum arrive as unsigned message values, are kept as floats and are read back
 * truncated toward zero. Each draw fills the background, then Layout recomputes the track and
 * thumb from the inner rectangle and the current values, and both are painted. The thumb sits back
 * from the right or bottom end of the track by a share of its length. A drag maps the pointer back
 * onto the track, reporting tracking while it moves and a change on release.
 */
#include "controls/CSlider.h"

#include <algorithm>
#include <cmath>

#include "controls/CSlider2.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr uint32_t kMakerPos = 128;
constexpr uint32_t kMakerMax = 255;
constexpr int kInnerMargin = 2;
constexpr int kTrackHalfWidth = 2;        // the track is 5 pixels across
constexpr float kThumbShare = 0.65f;      // the thumb's half length against its half width
constexpr uint32_t kOutlineColor = 98;
constexpr int32_t kThumbFrameStyle = 4;
// Further than any window reaches: a value far above the maximum still
// moves the thumb out of sight without overflowing the rectangle.
constexpr double kOffsetLimit = 1 << 24;

template <class T>
T* Made(T* slider)
{
    // Sliders made from arguments start at position 128 of 255.
    slider->Msg(MSG_SliderSetPos, MsgParm(kMakerPos));
    slider->Msg(MSG_SliderSetMax, MsgParm(kMakerMax));
    return slider;
}

// "id, location, maximum, position": the position is set before the maximum.
template <class T>
IMObject* MakeFromTemplate(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    int32_t max = 0, pos = 0;
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplInt(&c, &max) || !TplInt(&c, &pos))
        return nullptr;
    *cursor = c;
    auto* s = new T(parent, id, loc);
    // Negative template numbers are reinterpreted as unsigned before they are stored.
    s->Msg(MSG_SliderSetPos, MsgParm(uint32_t(pos)));
    s->Msg(MSG_SliderSetMax, MsgParm(uint32_t(max)));
    return s;
}

// A float value truncated toward zero; every value the messages can store
// fits 64 bits.
intptr_t Truncated(float v)
{
    // The conversion truncates toward zero: a stored 4.9 reads back as 4.
    return intptr_t(int64_t(v));
}

} // namespace

ISliderCtl* MakeSlider(IMObject* parent, uint32_t id, const CTRLLOC* loc)
{
    if (!parent || !loc)
        return nullptr;
    return Made(new CSlider(parent, id, *loc));
}

ISliderCtl* MakeSlider2(IMObject* parent, uint32_t id, const CTRLLOC* loc)
{
    if (!parent || !loc)
        return nullptr;
    return Made(new CSlider2(parent, id, *loc));
}

IMObject* MakeSlider(const char16_t** cursor, IMObject** parentTop)
{
    return MakeFromTemplate<CSlider>(cursor, parentTop);
}

IMObject* MakeSlider2(const char16_t** cursor, IMObject** parentTop)
{
    return MakeFromTemplate<CSlider2>(cursor, parentTop);
}

CSlider::CSlider(IMObject* parent, uint32_t id, const CTRLLOC& loc) : ISliderCtl(parent, id)
{
    m_loc = loc;
    // The background colour is taken from the parent once, at construction.
    if (parent)
        m_color4 = MsgU32(parent->Msg(MSG_CtlGetColor4, nullptr));
}

void* CSlider::Msg(MSGDISPATCH)
{
    // Database-object messages go straight to CDbObject before any slider handling.
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_SLIDER);
    case MSG_CtlResize: return OnSliderResize(MPPTR);
    case MSG_CtlMouse: return OnSliderMouse(MPPTR);
    case MSG_CtlKey: return IM_RTN_FALSE;
    case MSG_CtlDraw: return OnSliderDraw();
    case MSG_SliderSetMax: return OnSetMax(MPPTR);
    case MSG_SliderSetPos: return OnSetPos(MPPTR);
    case MSG_SliderGetMax: return OnGetMax();
    case MSG_SliderGetPos: return OnGetPos();
    case MSG_SliderSetColor: m_thumbColor = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_SliderSetTrackColor: m_trackColor = MsgU32(MPPTR); return IM_RTN_NOTHING;
    }
    // Other control messages fall to CControl; anything else is ignored.
    if ((MSGID & MSGC_MASK) == MSGC_CTL)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_IGNORED;
}

// ---- Values -------------------------------------------------------------------

void* CSlider::OnSetMax(MSGP)
{
    m_max = float(MsgU32(MPPTR));
    Redraw();
    return IM_RTN_NOTHING;
}

// Not clamped: the owner may show a value above the maximum.
void* CSlider::OnSetPos(MSGP)
{
    m_pos = float(MsgU32(MPPTR));
    Redraw();
    return IM_RTN_NOTHING;
}

void* CSlider::OnGetMax()
{
    return MRTNVAL(Truncated(m_max));
}

void* CSlider::OnGetPos()
{
    return MRTNVAL(Truncated(m_pos));
}

void CSlider::Notify(uint32_t msg)
{
    if (!m_notify)
        return;
    MSGS_CtlNotify n{m_id, this, 0};
    m_notify->Msg(msg, &n);
}

// ---- Geometry -------------------------------------------------------------------

int CSlider::ThumbOffset()
{
    const int32_t length = m_vertical ? m_track.bottom - m_track.top : m_track.right - m_track.left;
    // Without a maximum the thumb has no travel and stays at the start.
    if (m_max == 0.0f)
        return 0;
    // Example: a 100-pixel track with position 5 and maximum 9 gives trunc(500 / 9) = 55 pixels
    // back from the track's far end.
    const double offset = std::trunc(double(length) * double(m_pos) / double(m_max));
    return int(std::clamp(offset, -kOffsetLimit, kOffsetLimit));
}

void CSlider::ShrinkRect(RECT* r, int n)
{
    r->left += n;
    r->top += n;
    r->right -= n;
    r->bottom -= n;
}

bool CSlider::PointInside(const RECT* r, int x, int y)
{
    return r->left < x && x < r->right && r->top < y && y < r->bottom;
}

// The track is cut into max + 1 equal bins, one per value read back.
void CSlider::SetPosFromPoint(int x, int y)
{
    // d is the distance from the track's right or bottom end to the pointer, less the grab offset,
    // so moving toward the left or top raises the value.
    const int64_t d = m_vertical ? int64_t(m_track.bottom) - (int64_t(y) - m_grabY)
                                 : int64_t(m_track.right) - (int64_t(x) - m_grabX);
    const int64_t length = m_vertical ? m_track.bottom - m_track.top : m_track.right - m_track.left;
    // A track shorter than a pixel (or none drawn yet) holds no bins.
    float pos = 0.0f;
    if (length >= 1)
        pos = float(d) * (m_max + 1.0f) / float(length) + 0.5f;
    // The result is held to 0..maximum; a negative maximum clamps to 0.
    m_pos = std::clamp(pos, 0.0f, std::max(m_max, 0.0f));
}

void CSlider::Layout()
{
    const RECT& in = m_inner;
    // Example: an inner rectangle 100 wide and 20 high lies flat, so hx = 50, hy = 10 and the
    // thumb's half width is int(10 * 0.65) = 6. The track runs from 2 above to 2 below the middle
    // row and is inset 6 at each end, so the thumb can centre on either end.
    const int32_t hx = (in.right - in.left) / 2;
    const int32_t hy = (in.bottom - in.top) / 2;
    m_halfW = hx;
    m_halfH = hy;
    m_track = in;
    if (m_vertical) {
        m_halfH = int32_t(float(hx) * kThumbShare);
        m_track.left = in.left + hx - kTrackHalfWidth;
        m_track.right = in.left + hx + kTrackHalfWidth;
        m_track.top = in.top + m_halfH;
        m_track.bottom = in.bottom - m_halfH;
    } else {
        m_halfW = int32_t(float(hy) * kThumbShare);
        m_track.top = in.top + hy - kTrackHalfWidth;
        m_track.bottom = in.top + hy + kTrackHalfWidth;
        m_track.left = in.left + m_halfW;
        m_track.right = in.right - m_halfW;
    }
    // The thumb first spans the whole inner rectangle across the track; only its extent along the
    // track is then set from the offset.
    m_thumb = RECT{in.left, in.top, in.right - 1, in.bottom - 1};
    const int32_t offset = ThumbOffset();
    if (m_vertical) {
        m_thumb.top = m_track.bottom - m_halfH - offset;
        m_thumb.bottom = m_track.bottom + m_halfH - offset;
    } else {
        m_thumb.left = m_track.right - m_halfW - offset;
        m_thumb.right = m_track.right + m_halfW - offset;
    }
}

// ---- Layout, drawing and the mouse ------------------------------------------------

void* CSlider::OnSliderResize(MSGP)
{
    CControl::Msg(MSG_CtlResize, MPPTR);
    // A slider taller than it is wide lies vertical; a square one lies flat.
    m_vertical = (m_rect.right - m_rect.left) < (m_rect.bottom - m_rect.top) ? 1 : 0;
    // The base handler sets m_inner first; the 2-pixel margin is taken from that.
    ShrinkRect(&m_inner, kInnerMargin);
    return IM_RTN_NOTHING;
}

void CSlider::Redraw()
{
    Msg(MSG_CtlDraw, nullptr);
}

void CSlider::PaintBackground(IMObject* draw)
{
    draw->Msg(MSG_DrawSetFillColor, MsgParm(m_color4));
    draw->Msg(MSG_DrawFillRect, &m_rect);
}

uint32_t CSlider::OutlineColor()
{
    return kOutlineColor;
}

void CSlider::FinishDraw()
{
    // Children draw after the slider so they stay on top; the refresh follows them.
    SendChildren(MSG_CtlDraw, nullptr);
    Msg(MSG_CtlRefresh, nullptr);
}

void* CSlider::OnSliderDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IMObject*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!draw)
        return IM_RTN_NOTHING;
    PaintBackground(draw);
    Layout();
    draw->Msg(MSG_DrawSetLineColor, MsgParm(OutlineColor()));
    draw->Msg(MSG_DrawSetFillColor, MsgParm(m_trackColor));
    draw->Msg(MSG_DrawFillRect, &m_track);
    draw->Msg(MSG_DrawRect, &m_track);
    draw->Msg(MSG_DrawSetFillColor, MsgParm(m_thumbColor));
    draw->Msg(MSG_DrawFillRect, &m_thumb);
    MSGS_DrawFrame frame{kThumbFrameStyle, &m_thumb};
    draw->Msg(MSG_DrawFrame, &frame);
    FinishDraw();
    return IM_RTN_NOTHING;
}

void* CSlider::OnSliderMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    ShowArrow();
    if (!p)
        return IM_RTN_NOTHING;
    switch (p->code) {
    case MC_LDOWN:
        // Only a press on the thumb starts tracking.
        if (!PointInside(&m_thumb, p->x, p->y))
            break;
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrSetFocus, nullptr);
        CaptureMouse(true);
        Notify(MSG_SliderTracking);
        // The grab offset is the pointer's distance from the thumb centre, so SetPosFromPoint
        // measures from where the centre would be and the thumb does not jump under the pointer.
        m_grabX = p->x - (m_thumb.left + m_halfW);
        m_grabY = p->y - (m_thumb.top + m_halfH);
        SetPosFromPoint(p->x, p->y);
        Redraw();
        break;
    case MC_LDRAG:
        SetPosFromPoint(p->x, p->y);
        Notify(MSG_SliderTracking);
        Redraw();
        break;
    case MC_LUP:
        SetPosFromPoint(p->x, p->y);
        // Tracking notices go out on press and drag; the release sends MSG_SliderChanged with the
        // final position.
        Notify(MSG_SliderChanged);
        Redraw();
        CaptureMouse(false);
        break;
    // A right press reports a change without moving the thumb.
    case MC_RDOWN: Notify(MSG_SliderChanged); break;
    default: break;
    }
    return IM_RTN_NOTHING;
}
