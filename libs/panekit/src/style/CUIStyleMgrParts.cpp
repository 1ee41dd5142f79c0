// The composite pieces the style manager paints for the controls that show
// them: caption strips and their hit test, group boxes, list and tree rows,
// and whole scroll bars, whose geometry the manager owns.
#include <algorithm>
#include <cmath>

#include "basekit/services/Services.h"
#include "panekit/controls/IControl.h"
#include "panekit/window/WinIds.h"
#include "style/CUIStyleMgr.h"

namespace {

// Height of the caption strip. Both the paint and the hit test measure the strip from the frame
// top with this value, so changing it moves both together.
constexpr int32_t kCaptionHeight = 27;
// Bits of the caption buttons mask. Each bit is tested on its own, so any combination may be set.
constexpr uint32_t kCaptionClose = 1;
constexpr uint32_t kCaptionMax = 2;
constexpr uint32_t kCaptionMin = 4;
constexpr uint32_t kImgClose = 2;
constexpr uint32_t kImgRestore = 40;
constexpr uint32_t kImgMaximise = 39;
constexpr uint32_t kImgMinimise = 33;
constexpr uint32_t kImgExpanded = 29;
constexpr uint32_t kImgCollapsed = 28;

// Each tree level indents by kRowIndent, and every row is pushed a further kRowStart in. The
// expander hit zone sits kExpanderOffset past the level indent and is kExpanderWidth wide.
constexpr int32_t kRowIndent = 20;
constexpr int32_t kRowStart = 8;
constexpr int32_t kExpanderOffset = 10;
constexpr int32_t kExpanderWidth = 16;

// Returns nullptr when no resource manager is registered.
IImage* PartRscImage(uint32_t id)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    return rsc ? static_cast<IImage*>(rsc->RscPtr(id)) : nullptr;
}

// The test is delegated to the services object. It reports false when that object is absent, so
// every hit test built on it then misses.
bool PtInRect(int32_t x, int32_t y, const RECT& r)
{
    MSGS_SvcPtInRect m{x, y, &r};
    IMObject* svc = pgp[hServices];
    return svc && MsgBool(svc->Msg(MSG_SvcPtInRect, &m));
}

// All four edges count as outside; for example, x equal to r.left fails.
bool StrictlyIn(int32_t x, int32_t y, const RECT& r)
{
    return x > r.left && x < r.right && y > r.top && y < r.bottom;
}

// Exchanges x and y, so {l,t,r,b} becomes {t,l,b,r}. Applying it twice gives back the input, which
// lets a vertical bar be computed as a horizontal one and mapped back.
RECT Swap(const RECT& r)
{
    return RECT{r.top, r.left, r.bottom, r.right};
}

// Null and zero-length text are treated alike.
bool Empty(const char16_t* text)
{
    return !text || !*text;
}

} // namespace

// ---- Captions -----------------------------------------------------------------

void* CUIStyleMgr::OnPaintCaption(MSGP)
{
    MPARMPTR(const MSGS_UIStylePaintCaption*, m);
    if (!m || !m_rect || !m_draw)
        return IM_RTN_NOTHING;
    // m_rect is lent a strip covering the top kCaptionHeight pixels, so Back, Text and Image paint
    // only there. The caller's rect is put back at the end, so no return may be added in between.
    RECT* whole = m_rect;
    m_strip = *whole;
    m_strip.bottom = m_strip.top + kCaptionHeight;
    m_rect = &m_strip;
    Back(kUIStateBody);
    Text(kUIStateBody, m->title ? m->title : u"", UIALIGN_LEFT);
    if (m->buttons & kCaptionClose)
        Image(kUIStateBody, PartRscImage(kImgClose), UIALIGN_RIGHT);
    if (m->buttons & kCaptionMax) {
        // A null control counts as not maximised, which shows the maximise image rather than
        // restore.
        const bool maximised = m->control && MsgBool(m->control->Msg(MSG_WinIsMaximized, nullptr));
        Image(kUIStateBody, PartRscImage(maximised ? kImgRestore : kImgMaximise), UIALIGN_RIGHT);
    }
    if (m->buttons & kCaptionMin)
        Image(kUIStateBody, PartRscImage(kImgMinimise), UIALIGN_RIGHT);
    m_rect = whole;
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnCaptionHitTest(MSGP)
{
    MPARMPTR(const MSGS_UIStyleCaptionHit*, m);
    if (!m || !m->frame || !m->pt)
        return MRTNVAL(UIHIT_OUTSIDE);
    const RECT f = *m->frame;
    RECT strip = f;
    strip.bottom = f.top + kCaptionHeight;
    if (!PtInRect(m->pt->x, m->pt->y, strip))
        return MRTNVAL(UIHIT_OUTSIDE);
    // The close box is a fixed 16x16 box, 8 pixels from the right and 6 from the top. For a frame
    // with right 200 and top 0 it spans x 176..192 and y 6..22. Every other point in the strip,
    // including the other button images, reports UIHIT_CAPTION.
    const RECT close{f.right - 24, f.top + 6, f.right - 8, f.top + 22};
    if ((m->buttons & kCaptionClose) && PtInRect(m->pt->x, m->pt->y, close))
        return MRTNVAL(UIHIT_CLOSE);
    return MRTNVAL(UIHIT_CAPTION);
}

// ---- Group boxes ----------------------------------------------------------------

void* CUIStyleMgr::OnPaintGroupBox(MSGP)
{
    MPARMPTR(const MSGS_UIStylePaintGroupBox*, m);
    if (!m || !m->control)
        return IM_RTN_NOTHING;
    // Opens the paint as a button element, so the frame and title take the button body record.
    MSGS_UIStyleBeginPaint begin{m->control, UIE_BUTTON};
    OnBeginPaint(&begin);
    const UIPARTSTYLE* R = Rec(UIE_BUTTON, kUIStateBody);
    if (!m_draw || !m_rect || !R)
        return IM_RTN_NOTHING;
    const char16_t* title = m->title ? m->title : u"";
    SetUIFont();
    SIZE size{0, 0};
    m_draw->DrawTextSize(title, &size);
    const RECT r = *m_rect;
    // Saves the pixels under the whole box so that DrawRestoreRect can later clear the title area.
    m_draw->DrawSaveRect(r);
    m_draw->DrawSetLineColor(R->borderColor);
    RECT frame = r;
    // The frame's top edge drops to half the title height plus 2. For text 14 high, it is drawn 9
    // below r.top, through the title.
    frame.top = r.top + size.cy / 2 + 2;
    // Bit 0x4 in the record's flags chooses square corners; otherwise the corners are rounded with
    // radius 8.
    if (R->flags & 0x4)
        m_draw->DrawRect(frame);
    else
        m_draw->DrawRoundRect(frame.left, frame.top, frame.right, frame.bottom, 8);
    // Putting back the pixels behind the title cuts the frame line there.
    m_draw->DrawRestoreRect(RECT{r.left + 6, r.top, r.left + 6 + size.cx + 8, r.top + size.cy + 5});
    m_draw->DrawSetTextColor(R->textColor);
    // The title starts 3 pixels into the gap restored above, which runs from r.left+6 to
    // r.left+14+cx.
    m_draw->DrawText(r.left + 9, r.top + size.cy + 1, title);
    return IM_RTN_NOTHING;
}

// ---- Rows -----------------------------------------------------------------------

void* CUIStyleMgr::OnPaintListRow(MSGP)
{
    MPARMPTR(const MSGS_UIStylePaintListRow*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // Adds to the shared m_left cursor rather than setting it, so the row starts kRowStart beyond
    // wherever the cursor already stands.
    m_left += kRowStart;
    if (m->showImage) {
        // A marked row with no image of its own shows the style icon instead. An unmarked row with
        // no image still queues Image with a null pointer.
        if (!m->image && m->marked)
            Icon(m->state);
        else
            Image(m->state, m->image, UIALIGN_LEFT);
    }
    // Empty text is replaced by a line in the row's state.
    if (Empty(m->text))
        Line(m->state, 0);
    else
        Text(m->state, m->text, UIALIGN_LEFT);
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnPaintTreeRow(MSGP)
{
    MPARMPTR(const MSGS_UIStylePaintTreeRow*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // The level is clamped to 0xFFFF and the sum is computed in 64 bits, so the largest indent is
    // 65535*20+8 = 1310708, which fits int32. Level 2 gives 48.
    const int64_t indent = int64_t(std::min<uint32_t>(m->level, 0xFFFFu)) * kRowIndent + kRowStart;
    m_left += int32_t(indent);
    // Rows without an expander skip kRowIndent where its image would go, and nested ones skip 2
    // more.
    if (!m->expandable) {
        if (m->level > 0)
            m_left += 2;
        m_left += kRowIndent;
    } else {
        // The expander image is painted in state 0 whatever the row's state.
        Image(0, PartRscImage(m->expanded ? kImgExpanded : kImgCollapsed), UIALIGN_LEFT);
    }
    if (Empty(m->text))
        Line(m->state, 0);
    else
        Text(m->state, m->text, UIALIGN_LEFT);
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnHitExpander(MSGP)
{
    MPARMPTR(const MSGS_UIStyleHitExpander*, m);
    // A row that is not expandable, or has no x0, returns 1, the same value as a miss.
    if (!m || !m->expandable || !m->x0)
        return MRTNVAL(1);
    // The zone is [x0 + level*20 + 10, that + 16). For x0 0 and level 1 it covers x 30..45.
    const int64_t left = int64_t(*m->x0) + int64_t(m->level) * kRowIndent + kExpanderOffset;
    const int64_t x = m->x;
    return MRTNVAL(left <= x && x < left + kExpanderWidth ? kUIHitExpander : 1);
}

// ---- Scroll bars ------------------------------------------------------------------

RECT CUIStyleMgr::BarRect(const RECT& horizontal) const
{
    return m_barVertical ? Swap(horizontal) : horizontal;
}

void CUIStyleMgr::BarLayout(const RECT& bar, double fraction)
{
    const UIPARTSTYLE* R = Rec(UIE_SCROLLBAR, kUIStateBody);
    // A bar taller than it is wide is vertical; a square bar counts as horizontal.
    m_barVertical = bar.right - bar.left < bar.bottom - bar.top ? 1 : 0;
    RECT n{bar.left + R->insetLeft, bar.top + R->insetTop, bar.right - R->insetRight, bar.bottom - R->insetBottom};
    if (m_barVertical)
        n = Swap(n);
    // s is the arrow box side: the smaller of the inset length and thickness, inclusive. A track
    // of x 0..100 and y 0..16 gives s 17, with back at 0..16 and fwd at 84..100.
    const int32_t s = std::min(n.right - n.left + 1, n.bottom - n.top + 1);
    BarGeometry& g = m_bar;
    g.back = RECT{n.left, n.top, n.left + s - 1, n.bottom};
    g.fwd = RECT{n.right - s + 1, n.top, n.right, n.bottom};
    g.line1 = MSGS_DrawLine{n.left + s - 1, n.top + 2, n.left + s - 1, n.bottom - 1};
    g.line2 = MSGS_DrawLine{n.right - s + 1, n.top + 2, n.right - s + 1, n.bottom - 1};
    // The thumb length t is the track thickness minus 4, inclusive. With top 0 and bottom 16, t is
    // 13 and half is 6.
    const int32_t t = (n.bottom - 2) - (n.top + 2) + 1, half = t / 2;
    // These bound the thumb centre. With the example, travelMin = 0+16+6+3 = 25 and travelMax =
    // 100-17+2-13+6-4 = 74.
    g.travelMin = n.left + s - 1 + half + 3;
    g.travelMax = n.right - s + 2 - t + half - 4;
    // A fraction outside [0, 1] (a zero range, a position past it) is held
    // at the nearer end so that the thumb stays on the bar.
    const double f = fraction > 0 ? std::min(fraction, 1.0) : 0.0;
    // The centre is travelMin plus (travelMax-travelMin+1)*f, truncated; f 0.5 gives 25+25 = 50.
    // The clamp keeps the int32 conversion in range.
    const double c = std::trunc(double(g.travelMin) + double(int64_t(g.travelMax) - g.travelMin + 1) * f);
    const int32_t centre = int32_t(std::clamp(c, -1e9, 1e9));
    // With centre 50 the thumb spans x 44..56, inset 2 from the track's long edges.
    g.thumb = RECT{centre - half, n.top + 2, centre - half + t - 1, n.bottom - 2};
    g.pageBack = RECT{n.left + s, n.top, g.thumb.left - 1, n.bottom};
    g.pageFwd = RECT{g.thumb.right + 1, n.top, n.right - s, n.bottom};
    g.track = n;
}

void* CUIStyleMgr::OnPaintScrollBar(MSGP)
{
    MPARMPTR(const MSGS_UIStylePaintScrollBar*, m);
    if (!m || !m->bar)
        return IM_RTN_NOTHING;
    // The geometry is rebuilt into m_bar on every paint; OnHitScrollBar rebuilds it the same way
    // from its own fraction.
    auto* barRect = static_cast<RECT*>(m->bar->Msg(MSG_CtlGetRect, nullptr));
    auto* draw = static_cast<IDraw*>(m->bar->Msg(MSG_CtlGetDraw, nullptr));
    if (!barRect || !draw)
        return IM_RTN_NOTHING;
    BarLayout(*barRect, m->fraction);
    draw->DrawRestoreRectMargin(*barRect);
    MSGS_UIStyleBeginPaint begin{m->bar, UIE_SCROLLBAR};
    OnBeginPaint(&begin);
    const UIPARTSTYLE* R = Rec(UIE_SCROLLBAR, uint32_t(m->state));
    // These are local copies mapped back to screen coordinates. m_rect points at them, so it is
    // reset to barRect before return.
    RECT track = BarRect(m_bar.track), thumb = BarRect(m_bar.thumb);
    m_rect = &track;
    Back(kUIStateBody);
    // Only the thumb takes the bar's state, and only while it is the hot part; the track always
    // paints as body.
    const uint32_t thumbState = m->hotPart == SBP_THUMB ? uint32_t(m->state) : 0;
    m_rect = &thumb;
    Back(thumbState);
    Border(thumbState);
    Glyph(thumbState);
    // Lines are stored in the horizontal frame, so a vertical bar swaps x and y.
    auto line = [&](const MSGS_DrawLine& l) {
        if (m_barVertical)
            draw->DrawLine(l.y1, l.x1, l.y2, l.x2);
        else
            draw->DrawLine(l.x1, l.y1, l.x2, l.y2);
    };
    // The arrow images are requested through the manager's own Msg: indices 1 and 2 for vertical
    // bars, 3 and 4 for horizontal ones.
    if (IImage* back = static_cast<IImage*>(Msg(MSG_UIStyleGetImage, MsgParm(m_barVertical ? 1 : 3))))
        draw->DrawImageCentered(back, BarRect(m_bar.back));
    // A null record leaves the line colour as it was.
    if (R)
        draw->DrawSetLineColor(R->lineColor);
    line(m_bar.line1);
    if (IImage* fwd = static_cast<IImage*>(Msg(MSG_UIStyleGetImage, MsgParm(m_barVertical ? 2 : 4))))
        draw->DrawImageCentered(fwd, BarRect(m_bar.fwd));
    line(m_bar.line2);
    m_rect = &track;
    Border(kUIStateBody);
    Glyph(kUIStateBody);
    m_rect = barRect;
    return IM_RTN_NOTHING;
}

void* CUIStyleMgr::OnHitScrollBar(MSGP)
{
    MPARMPTR(const MSGS_UIStyleHitScrollBar*, m);
    if (!m || !m->bar || !m->packet)
        return MRTNVAL(SBP_OUTSIDE);
    auto* barRect = static_cast<RECT*>(m->bar->Msg(MSG_CtlGetRect, nullptr));
    if (!barRect)
        return MRTNVAL(SBP_OUTSIDE);
    // A missing pos counts as 0, and a zero range gives fraction 0.
    const double pos = m->pos ? *m->pos : 0.0;
    BarLayout(*barRect, m->range != 0 ? pos / m->range : 0.0);
    const BarGeometry& g = m_bar;
    // While dragging, the coordinate along the bar is clamped to the travel range and mapped
    // linearly. With 25..74, range 100 and p 50, the position is 25/49*100 ≈ 51. SBP_THUMB is
    // returned even for points off the bar.
    if (m->dragging) {
        int32_t p = m_barVertical ? m->packet->y : m->packet->x;
        p = std::max(std::min(p, g.travelMax), g.travelMin);
        // A bar too short for the thumb to travel maps every point to 0.
        const int64_t travel = int64_t(g.travelMax) - g.travelMin;
        if (m->pos)
            *m->pos = travel > 0 ? double(int64_t(p) - g.travelMin) / double(travel) * m->range : 0.0;
        return MRTNVAL(SBP_THUMB);
    }
    if (!StrictlyIn(m->packet->x, m->packet->y, *barRect))
        return MRTNVAL(SBP_OUTSIDE);
    // In the frame of a horizontal bar.
    const int32_t x = m_barVertical ? m->packet->y : m->packet->x;
    const int32_t y = m_barVertical ? m->packet->x : m->packet->y;
    // Regions are tried in order: thumb, arrows, then the page areas.
    if (StrictlyIn(x, y, g.thumb))
        return MRTNVAL(SBP_THUMB);
    if (PtInRect(x, y, g.back))
        return MRTNVAL(SBP_BACKARROW);
    if (PtInRect(x, y, g.fwd))
        return MRTNVAL(SBP_FWDARROW);
    if (x > g.pageBack.left && x < g.pageBack.right && y > g.pageBack.top && y < g.pageBack.bottom)
        return MRTNVAL(SBP_PAGEBACK);
    // Points not caught above that lie at or before pageFwd.left, such as the gaps beside the
    // thumb, report SBP_NONE.
    if (x <= g.pageFwd.left)
        return MRTNVAL(SBP_NONE);
    if (x < g.pageFwd.right && y > g.pageFwd.top && y < g.pageFwd.bottom)
        return MRTNVAL(SBP_PAGEFWD);
    return MRTNVAL(SBP_NONE);
}
