/*
 * Plays one show or close animation of a window's picture. MSG_AniBegin copies the request,
 * measures the control's rectangle and starts a step timer every kStepMs. Each MSG_AniStep tick
 * clears the rectangle, blends one frame and presents it. SetUpFrames turns the kind into a start
 * size (m_cw, m_ch) and a per-frame change (m_dw, m_dh), which OnStep adds after each DrawFrame.
 * When the frames run out, or none can be drawn, the timer goes and the window hears
 * MSG_WinAniDone, with m_done stopping a second notice. MSG_AniFinishLater instead has the timer
 * manager send that notice to a given window after a delay.
 */
#include "anim/CAniMgr.h"

#include <algorithm>
#include <new>

#include "basekit/timers/ITimeMgr.h"
#include "panekit/controls/IControl.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"
#include "panekit/window/WinIds.h"

namespace {

constexpr uint32_t kStepMs = 16;
constexpr int32_t kStepsPerSize = 12;     // steps grow by 12 for each 260 pixels
constexpr int32_t kSizePerSteps = 260;
constexpr int32_t kMinSteps = 4;
constexpr int32_t kMaxSteps = 12;
constexpr double kStartShare = 0.1;       // a growing picture starts at a tenth...
constexpr int32_t kMinStart = 22;         // ...and no smaller than 22 pixels
constexpr int32_t kTurnSteps = 17;
constexpr int32_t kTurnSlices = 8;
constexpr int32_t kTurnFlipFrame = 8;
constexpr uint32_t kFinishLaterTimerId = 7;
constexpr uint32_t kBlendOver = 1;

} // namespace

// Uses nothrow new, so a failed allocation returns null instead of throwing.
IAniMgr* MakeWinAnimator()
{
    return new (std::nothrow) CAniMgr();
}

CAniMgr::~CAniMgr()
{
    // Takes any step timer out of the timer manager, so no entry keeps naming the destroyed
    // animator.
    RemoveTimer();
}

void* CAniMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_AniBegin: return OnBegin(MPPTR);
    case MSG_AniStart: return OnStart();
    case MSG_AniStep: return OnStep();
    case MSG_AniFinishLater: return OnFinishLater(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void CAniMgr::TellWindow(uint32_t id)
{
    if (m_window)
        m_window->Msg(id, nullptr);
}

void CAniMgr::RemoveTimer()
{
    // m_timer is cleared even when no timer manager is found, so a later call does nothing.
    if (!m_timer)
        return;
    if (auto* timers = GPObj<ITimeMgr>(hTimeMgr))
        timers->TimeRemove(m_timer);
    m_timer = 0;
}

void* CAniMgr::OnBegin(MSGP)
{
    MPARMPTR(const MSGS_AniBegin*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // The window releases its animator when it hears the end, which may be
    // before this message returns.
    AddRef();
    ObjRef<IMObject> self(this);
    RemoveTimer();
    m_kind = m->kind;
    m_opening = m->opening;
    m_control = m->control;
    m_first = m->first;
    m_second = m->second;
    m_window = m->window;
    m_frame = 0;
    m_done = 0;
    // Only a kind other than ANI_NONE, not above ANI_TURN and with a control, gets frames. Any
    // other request falls straight to the end notice below.
    if (m_kind != ANI_NONE && m_kind <= ANI_TURN && m_control) {
        m_draw = m_control->CtlGetDraw();
        const RECT* r = m_control->CtlGetRect();
        if (r)
            m_rect = *r;
        OnStart();
    }
    // A kind without frames, or an animation that could not start, ends at
    // once: a closing window waits for the end to really close.
    if (!m_timer) {
        m_done = 1;
        TellWindow(MSG_WinAniDone);
    }
    return IM_RTN_NOTHING;
}

// A slide moves by whole steps along one side; what the steps leave over
// shows at once when opening and stays to the end when closing.
void CAniMgr::SlideAlong(int32_t extent, int32_t* start, int32_t* step) const
{
    // Worked example: extent 305 over 12 steps gives d = 25 and r = 5. Opening starts at 5 and
    // reaches 305 at frame 12. Closing starts at 300 and reaches 0.
    const int32_t d = extent / m_steps;
    const int32_t r = extent - d * m_steps;
    *start = m_opening ? r : extent - r;
    *step = m_opening ? d : -d;
}

bool CAniMgr::SetUpFrames()
{
    const int32_t w = m_width;
    const int32_t h = m_height;
    switch (m_kind) {
    case ANI_GROW_TOPLEFT:
    case ANI_GROW_TOPRIGHT:
    case ANI_GROW_BOTTOMLEFT:
    case ANI_GROW_BOTTOMRIGHT:
    case ANI_GROW_CENTRE: {
        // Worked example: 400 by 300 starts at 40 by 30. For 100 by 30, w0 is first raised to 22
        // with h0 = 6 to keep the ratio. Then h0 is raised to 22, which resets w0 to 100 * 22 / 30
        // = 73.
        auto w0 = static_cast<int32_t>(w * kStartShare);
        auto h0 = static_cast<int32_t>(h * kStartShare);
        if (w0 < kMinStart) {
            w0 = kMinStart;
            h0 = static_cast<int32_t>(int64_t(h) * kMinStart / w);
        }
        if (h0 < kMinStart) {
            h0 = kMinStart;
            w0 = static_cast<int32_t>(int64_t(w) * kMinStart / h);
        }
        // With 400 by 300 and 12 steps, dw = 30 and dh = 22. Opening starts at 40 by 36 so that
        // frame 12 lands on 400 by 300. Closing starts at 360 by 264 and shrinks to 0.
        m_dw = (w - w0) / m_steps;
        m_dh = (h - h0) / m_steps;
        if (m_opening) {
            m_cw = w - m_dw * m_steps;
            m_ch = h - m_dh * m_steps;
        } else {
            m_cw = m_dw * m_steps;
            m_ch = m_dh * m_steps;
            m_dw = -m_dw;
            m_dh = -m_dh;
        }
        return true;
    }
    case ANI_SLIDE_TOP:
    case ANI_SLIDE_BOTTOM:
        m_cw = m_dw = 0;
        SlideAlong(h, &m_ch, &m_dh);
        return true;
    case ANI_SLIDE_LEFT:
    case ANI_SLIDE_RIGHT:
        m_ch = m_dh = 0;
        SlideAlong(w, &m_cw, &m_dw);
        return true;
    case ANI_TURN: {
        if (!m_opening)
            std::swap(m_first, m_second);
        // The first picture narrows by q = w / 8 over frames 0 to 7. From frame 8 the change flips
        // and the second picture widens, reaching w at frame 17 when w is a multiple of eight.
        const int32_t q = w / kTurnSlices;
        m_dw = -q;
        m_cw = w - q;
        m_ch = m_dh = 0;
        m_steps = kTurnSteps;
        return true;
    }
    }
    return false;
}

void* CAniMgr::OnStart()
{
    if (auto* mgr = KvWinMgr())
        mgr->WinMgrSetCursor(0);
    // Edges are inclusive: left 0 and right 399 give a width of 400.
    m_width = m_rect.right - m_rect.left + 1;
    m_height = m_rect.bottom - m_rect.top + 1;
    // Nothing to draw into: no frames, and the caller ends at once.
    if (!m_draw || m_width <= 0 || m_height <= 0)
        return IM_RTN_NOTHING;
    // Worked example: a longest side of 200 gives 2400 / 260 = 9 steps. A side of 400 gives 18,
    // clamped to 12. A side of 80 gives 3, raised to 4.
    const int32_t v = std::max(m_width, m_height) * kStepsPerSize / kSizePerSteps;
    m_steps = std::clamp(v, kMinSteps, kMaxSteps);
    if (!SetUpFrames())
        return IM_RTN_NOTHING;
    // Any earlier timer goes first, so its id is not lost when m_timer is overwritten.
    RemoveTimer();
    if (auto* timers = GPObj<ITimeMgr>(hTimeMgr))
        m_timer = timers->TimeAdd(this, MSG_AniStep, kStepMs);
    if (!m_timer)
        return IM_RTN_NOTHING;
    m_done = 0;
    TellWindow(MSG_AniStart);
    return IM_RTN_NOTHING;
}

void CAniMgr::DrawFrame()
{
    const int32_t l = m_rect.left;
    const int32_t t = m_rect.top;
    const int32_t r = m_rect.right;
    const int32_t b = m_rect.bottom;
    const int32_t cw = m_cw;
    const int32_t ch = m_ch;
    IImage* image = m_first;
    RECT dest{};
    RECT src{};
    bool whole = true;
    switch (m_kind) {
    case ANI_GROW_TOPLEFT: dest = RECT{l, t, l + cw, t + ch}; break;
    case ANI_GROW_TOPRIGHT: dest = RECT{r - cw, t, r, t + ch}; break;
    case ANI_GROW_BOTTOMLEFT: dest = RECT{l, b - ch, l + cw, b}; break;
    case ANI_GROW_BOTTOMRIGHT: dest = RECT{r - cw, b - ch, r, b}; break;
    // The bottom ch rows of the picture are drawn into the top ch rows of the rectangle, so the
    // picture enters from the top edge. The other slides mirror this.
    case ANI_SLIDE_TOP:
        dest = RECT{l, t, r, t + ch - 1};
        src = RECT{l, b - ch + 1, r, b};
        whole = false;
        break;
    case ANI_SLIDE_BOTTOM:
        dest = RECT{l, b - ch + 1, r, b};
        src = RECT{l, t, r, t + ch - 1};
        whole = false;
        break;
    case ANI_SLIDE_LEFT:
        dest = RECT{l, t, l + cw - 1, b};
        src = RECT{r - cw + 1, t, r, b};
        whole = false;
        break;
    case ANI_SLIDE_RIGHT:
        dest = RECT{r - cw + 1, t, r, b};
        src = RECT{l, t, l + cw - 1, b};
        whole = false;
        break;
    case ANI_GROW_CENTRE: {
        const int32_t x = l + (m_width - cw) / 2;
        const int32_t y = t + (m_height - ch) / 2;
        dest = RECT{x, y, x + cw, y + ch};
        break;
    }
    case ANI_TURN: {
        const int32_t x = l + (m_width - cw) / 2;
        dest = RECT{x, t, x + cw - 1, b};
        // A negative change means the first half of the turn, so the first picture shows; after
        // the flip the second one does.
        image = m_dw < 0 ? m_first : m_second;
        break;
    }
    }
    // A missing picture skips only the blend; the cleared rectangle is still presented.
    if (image)
        m_draw->DrawImageBlend(image, &dest, whole ? nullptr : &src);
}

void* CAniMgr::OnStep()
{
    // Ticks that arrive after the end report false and draw nothing.
    if (m_done)
        return IM_RTN_FALSE;
    AddRef();
    ObjRef<IMObject> self(this);
    if (auto* mgr = KvWinMgr())
        mgr->WinMgrSetCursor(0);
    // Frames 0 through m_steps are drawn, so 12 steps give 13 frames and the 14th tick ends the
    // animation.
    if (m_frame > m_steps || !m_draw) {
        // The step timer goes with the animation, so that the timer manager
        // keeps no entry naming an animator the window is about to release.
        m_done = 1;
        RemoveTimer();
        TellWindow(MSG_WinAniDone);
        return IM_RTN_FALSE;
    }
    // Clearing with blending off replaces the old pixels, and blending is then switched on so the
    // frame is composited over the cleared area.
    m_draw->DrawSetBlending(false);
    m_draw->DrawSetFillColor(0);
    m_draw->DrawFillRect(m_rect);
    m_draw->DrawSetBlending(true);
    m_draw->DrawSetBlendMode(kBlendOver);
    if (m_kind == ANI_TURN && m_frame == kTurnFlipFrame)
        m_dw = -m_dw;
    DrawFrame();
    // Sizes advance after drawing, so frame 0 shows the start size from SetUpFrames.
    m_cw += m_dw;
    m_ch += m_dh;
    m_draw->DrawPresent(nullptr);
    ++m_frame;
    return IM_RTN_TRUE;
}

void* CAniMgr::OnFinishLater(MSGP)
{
    MPARMPTR(const MSGS_AniFinishLater*, m);
    if (m && m->window) {
        if (auto* timers = GPObj<ITimeMgr>(hTimeMgr))
            timers->TimeAdd(m->window, MSG_WinAniDone, m->interval, kFinishLaterTimerId);
    }
    Release();
    return IM_RTN_NOTHING;
}
