/*
 * A scroll bar that hands painting and pointer hit-testing to the style manager through message
 * structures, while it keeps the range, position and page step as doubles. An arrow press steps
 * the position by one and starts the shared repeat timer. That timer fires 250 ms after the press
 * and then every 16 ms, stepping again in the direction last taken until the arrow is released.
 * Position changes reach the notify target through MSG_ScrollNotify, while the setters only store
 * values and repaint. The destructor checks the timer list so that it removes timer 1 only when
 * this bar holds it.
 */
#include "controls/CScrollBar.h"

#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr double kArrowStep = 1.0;
constexpr double kDefaultPageShare = 0.125;   // a page step of 0: an eighth of the range
constexpr uint32_t kFirstRepeatMs = 250;
constexpr int32_t kRepeatMs = 16;
constexpr int32_t kStepBack = 1;
constexpr int32_t kStepForward = 2;

// Answers whether the timer list holds the repeat timer for one bar.
class RepeatTimerFinder : public IMObject {
public:
    // m_bar is only compared against timer targets, never called.
    explicit RepeatTimerFinder(IMObject* bar) : m_bar(bar) {}
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID != MSG_TimeListItem)
            return IM_RTN_IGNORED;
        MPARMPTR(const MSGS_TimeListItem*, item);
        // Every listed item is checked; a match on both timer id and target sets the flag, which
        // never resets.
        if (item && item->id == kScrollRepeatTimer && item->target == m_bar)
            m_found = true;
        return IM_RTN_NOTHING;
    }
    bool Found() const { return m_found; }

private:
    IMObject* m_bar;
    bool m_found = false;
};

ITimeMgr* TimeMgr()
{
    return GPObj<ITimeMgr>(hTimeMgr);
}

} // namespace

IScrollBarCtl* MakeScrollBar(IMObject* parent, uint32_t id, const CTRLLOC* loc)
{
    if (!parent || !loc)
        return nullptr;
    return new CScrollBar(parent, id, *loc);
}

IMObject* MakeScrollBar(const char16_t** cursor, IMObject** parentTop)
{
    return MakeFromIdLoc(cursor, parentTop, [&](IMObject* parent, uint32_t id, const CTRLLOC* loc) {
        return MakeScrollBar(parent, id, loc);
    });
}

CScrollBar::CScrollBar(IMObject* parent, uint32_t id, const CTRLLOC& loc) : IScrollBarCtl(parent, id)
{
    m_loc = loc;
}

// Every bar shares timer 1: a bar that goes away while its arrow repeats
// takes the timer with it, so no tick reaches freed memory; a timer that
// another bar runs is left alone.
CScrollBar::~CScrollBar()
{
    if (OwnsRepeatTimer())
        TimeMgr()->TimeRemove(kScrollRepeatTimer);
}

void* CScrollBar::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_SCROLLBAR);
    case MSG_CtlResize: return OnBarResize(MPPTR);
    case MSG_CtlMouse: return OnBarMouse(MPPTR);
    case MSG_CtlKey: return IM_RTN_FALSE;
    case MSG_CtlDraw: return OnBarDraw();
    case MSG_TimeTick: return OnTick();
    case MSG_ScrollSetMax: return OnSetMax(MPPTR, true);
    case MSG_ScrollSetPos: return OnSetPos(MPPTR);
    case MSG_ScrollSetAux: return OnSetAux(MPPTR);
    // The quiet variant stores the maximum without asking for a repaint.
    case MSG_ScrollSetMaxQuiet: return OnSetMax(MPPTR, false);
    case MSG_ScrollGetPos: return OnGetPos(MPPTR);
    case MSG_ScrollGetAux: return OnGetAux(MPPTR);
    }
    // The bar's own class answers 0 for ids it does not know.
    if ((MSGID & MSGC_MASK) == MSGC_SCROLL)
        return IM_RTN_IGNORED;
    return MSGFWDBASE(CControl, MSGID);
}

// ---- Values -------------------------------------------------------------------
// The setters do not clamp: the owner keeps the position inside the range.

void* CScrollBar::OnSetMax(MSGP, bool redraw)
{
    MPARMPTR(const double*, v);
    if (!v)
        return IM_RTN_NOTHING;
    m_range = *v;
    if (redraw)
        Changed();
    return IM_RTN_NOTHING;
}

void* CScrollBar::OnSetPos(MSGP)
{
    MPARMPTR(const double*, v);
    if (!v)
        return IM_RTN_NOTHING;
    m_pos = *v;
    Changed();
    return IM_RTN_NOTHING;
}

void* CScrollBar::OnSetAux(MSGP)
{
    MPARMPTR(const double*, v);
    if (v)
        m_pageStep = *v;
    return IM_RTN_NOTHING;
}

void* CScrollBar::OnGetPos(MSGP)
{
    MPARMPTR(double*, out);
    if (out)
        *out = m_pos;
    return IM_RTN_NOTHING;
}

void* CScrollBar::OnGetAux(MSGP)
{
    MPARMPTR(double*, out);
    if (out)
        *out = m_pageStep;
    return IM_RTN_NOTHING;
}

void CScrollBar::Notify()
{
    if (!m_notify)
        return;
    // The notice carries the bar's id and the bar itself, not the position.
    MSGS_CtlNotify n{m_id, this, 0};
    m_notify->Msg(MSG_ScrollNotify, &n);
}

void CScrollBar::Changed()
{
    // Repaints go through the bar's own virtual dispatch, so a subclass that handles
    // MSG_CtlChanged sees them.
    Msg(MSG_CtlChanged, MsgParmBool(true));
}

// ---- Arrows and pages -----------------------------------------------------------

void CScrollBar::StartRepeat()
{
    if (ITimeMgr* t = TimeMgr())
        t->TimeAdd(this, MSG_TimeTick, kFirstRepeatMs, kScrollRepeatTimer);
}

void CScrollBar::StopRepeat()
{
    if (ITimeMgr* t = TimeMgr())
        t->TimeRemove(kScrollRepeatTimer);
}

bool CScrollBar::OwnsRepeatTimer()
{
    ITimeMgr* t = TimeMgr();
    // Without a time manager no timer can be running, so the destructor has nothing to remove.
    if (!t)
        return false;
    RepeatTimerFinder finder(this);
    t->TimeList(&finder);
    return finder.Found();
}

void CScrollBar::PressBackArrow()
{
    m_backHeld = 1;
    StartRepeat();
    StepBack();
}

void CScrollBar::StepBack()
{
    // The position drops by one and stops at 0: from 0.5 it goes to -0.5 and is set to 0.
    m_pos -= kArrowStep;
    if (m_pos < 0)
        m_pos = 0;
    Notify();
    Changed();
    // Recorded for OnTick, which repeats whichever direction was stepped last.
    m_lastStep = kStepBack;
}

void CScrollBar::ReleaseBackArrow()
{
    m_backHeld = 0;
    Changed();
    StopRepeat();
}

void CScrollBar::PressForwardArrow()
{
    m_fwdHeld = 1;
    StartRepeat();
    StepForward();
}

void CScrollBar::StepForward()
{
    m_pos += kArrowStep;
    if (m_pos > m_range)
        m_pos = m_range;
    Notify();
    Changed();
    m_lastStep = kStepForward;
}

void CScrollBar::ReleaseForwardArrow()
{
    m_fwdHeld = 0;
    Changed();
    StopRepeat();
}

void CScrollBar::PageStep(bool back)
{
    // A page step of 0 falls back to an eighth of the range, so a range of 200 pages by 25. The
    // result is clamped to 0..range on both sides.
    double step = m_pageStep == 0.0 ? m_range * kDefaultPageShare : m_pageStep;
    if (back)
        step = -step;
    m_pos += step;
    if (m_pos < 0)
        m_pos = 0;
    if (m_pos > m_range)
        m_pos = m_range;
    Notify();
}

// Each tick moves the next one 16 ms on and steps once more the way the
// last arrow went; the answer keeps the timer.
void* CScrollBar::OnTick()
{
    // Holding an arrow for half a second gives the press step, one at 250 ms and about fifteen
    // more 16 ms apart.
    if (ITimeMgr* t = TimeMgr())
        t->TimeRestart(kScrollRepeatTimer, kRepeatMs);
    if (m_lastStep == kStepBack)
        StepBack();
    else
        StepForward();
    return IM_RTN_TRUE;
}

// ---- Layout, drawing and the mouse ------------------------------------------------

void* CScrollBar::OnBarResize(MSGP)
{
    // The inset works on the inner rectangle the base handler has just set.
    CControl::Msg(MSG_CtlResize, MPPTR);
    if (m_shown) {
        ++m_inner.left;
        ++m_inner.top;
        --m_inner.right;
        --m_inner.bottom;
    }
    return IM_RTN_NOTHING;
}

void* CScrollBar::OnBarDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    IMObject* style = pgp[hUIStyleMgr];
    if (!style)
        return IM_RTN_NOTHING;
    // A range of 0 has no thumb travel: the thumb sits at the start.
    const double fraction = m_range != 0.0 ? m_pos / m_range : 0.0;
    // The style gets the state, the hot part and the thumb share: position 25 in a range of 100
    // gives 0.25.
    MSGS_UIStylePaintScrollBar m{this, m_state, m_hotPart, fraction};
    style->Msg(MSG_UIStylePaintScrollBar, &m);
    return IM_RTN_NOTHING;
}

void* CScrollBar::OnBarMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    if (!m_shown || !p)
        return IM_RTN_NOTHING;
    IWinMgr* mgr = KvWinMgr();
    const double before = m_pos;
    int32_t part = SBP_OUTSIDE;
    if (IMObject* style = pgp[hUIStyleMgr]) {
        // The style may write m_pos directly through this pointer during a thumb drag with
        // m_barDragging set, so the old position is kept in before to detect a move.
        MSGS_UIStyleHitScrollBar hit{this, p, &m_pos, m_range, m_barDragging};
        part = MsgI32(style->Msg(MSG_UIStyleHitScrollBar, &hit));
    }
    m_hotPart = part;
    m_state = part != SBP_NONE ? SBS_HOT : SBS_NORMAL;
    bool changed = false;
    bool press = false;
    bool release = false;
    int32_t code = p->code;
    // Off the bar, any event except a release is handled as a leave: the hot part is cleared and
    // any drag stops.
    if (code != MC_LUP && part == SBP_OUTSIDE)
        code = MC_LEAVE;
    switch (code) {
    case MC_LDOWN:
        if (mgr)
            mgr->WinMgrSetCapture(this);
        m_state = SBS_PRESSED;
        // Only a press on the thumb starts a drag; an arrow or page press acts once below.
        m_barDragging = part == SBP_THUMB ? 1 : 0;
        press = true;
        break;
    case MC_LUP:
        if (mgr)
            mgr->WinMgrSetCapture(nullptr);
        m_barDragging = 0;
        if (part == SBP_OUTSIDE) {
            m_hotPart = SBP_NONE;
            m_state = SBS_NORMAL;
        } else {
            m_state = SBS_HOT;
        }
        release = true;
        break;
    case MC_MOVE: m_state = SBS_HOT; break;
    case MC_LDRAG: changed = m_barDragging != 0; break;
    case MC_LEAVE:
        m_hotPart = SBP_NONE;
        m_state = SBS_NORMAL;
        m_barDragging = 0;
        break;
    default: break;
    }
    // A repaint is needed whenever the hot part or state differs from the last event, or while a
    // thumb drag moves.
    if (m_hotPart != m_prevPart || m_state != m_prevState)
        changed = true;
    m_prevPart = m_hotPart;
    m_prevState = m_state;
    if (press) {
        switch (part) {
        // The arrow and page helpers notify on their own, so changed is cleared to avoid a second
        // notice below.
        case SBP_BACKARROW: PressBackArrow(); changed = false; break;
        case SBP_FWDARROW: PressForwardArrow(); changed = false; break;
        case SBP_PAGEBACK: PageStep(true); changed = false; break;
        case SBP_PAGEFWD: PageStep(false); changed = false; break;
        default: break;
        }
    }
    // Releasing a held arrow stops its repeat and repaints, without the position notice the other
    // branch sends.
    if (release && (m_backHeld || m_fwdHeld)) {
        if (m_backHeld)
            ReleaseBackArrow();
        else
            ReleaseForwardArrow();
        Changed();
    } else if (changed) {
        Changed();
        // Only a real move notifies: hovering repaints but stays quiet.
        if (m_pos != before)
            Notify();
    }
    if (mgr)
        mgr->WinMgrSetCursor(CSR_ARROW);
    return IM_RTN_NOTHING;
}
