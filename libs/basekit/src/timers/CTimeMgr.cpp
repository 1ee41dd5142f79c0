#include "timers/CTimeMgr.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "basekit/arrays/IArray.h"
#include "basekit/core/GPShared.h"
#include "basekit/core/GPTable.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/system/ISystem.h"
#include "hostkit/PendingInput.h"

namespace {

constexpr uint32_t kTimerGrow = 64;
constexpr uint32_t kTimerRoom = 64;
// A timer with this id never fires while a left-button release waits to be
// handled, so that it cannot fall between a press and its release.
constexpr uint32_t kButtonSafeTimerId = 1;
constexpr double kMsPerSecond = 1000.0;
// With no timer running the clock timer's steps are held this many at a time
// (about 124 days of 10 ms steps): in effect until a timer is added.
constexpr int64_t kHoldForever = int64_t{1} << 30;

int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

ITimeMgr* MakeTimeMgr()
{
    IArray* entries = MakeArray(sizeof(CTimeMgr::Entry), kTimerGrow, alignof(CTimeMgr::Entry));
    if (!entries)
        return nullptr;
    entries->ArrayReserve(kTimerRoom);
    auto* mgr = new (std::nothrow) CTimeMgr(entries);
    if (!mgr) {
        entries->Release();
        return nullptr;
    }
    mgr->StartClock();
    return mgr;
}

CTimeMgr::CTimeMgr(IArray* entries) : m_entries(entries)
{
    pgp[hTimeMgr] = this;
}

bool CTimeMgr::StartClock()
{
    auto* system = GPObj<ISystem>(hSystem);
    if (!system)
        return false;
    MSGS_SysStartTimer m{this, MSG_TimePostClock, m_step / kMsPerSecond, 1, nullptr};
    m_clockSystem.store(system);
    m_clockTimer.store(system->SysStartTimer(&m));
    return m_clockTimer.load() != nullptr;
}

// The clock timer goes first, so that no new tick is posted; then the ticks
// still waiting are cancelled, which also gives their places in the queue's
// tick count back.
CTimeMgr::~CTimeMgr()
{
    if (SysTimerRec* clock = m_clockTimer.exchange(nullptr)) {
        if (auto* system = GPObj<ISystem>(hSystem))
            system->SysStopTimer(clock);
    }
    if (auto* queue = GPObj<IMsgQueue>(hMsgQueue))
        queue->MQCancel(this, 0);
    if (pgp[hTimeMgr] == this)
        pgp[hTimeMgr] = nullptr;
    m_entries->Release();
}

void* CTimeMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_TimeClock: return OnClock();
    case MSG_TimeAdd: return OnAdd(MPPTR);
    case MSG_TimeRemove: return OnRemove(MPPTR);
    case MSG_TimeList: return OnList(MPPTR);
    case MSG_TimeRestart: return OnRestart(MPPTR);
    case MSG_TimePause: return OnPause(MPPTR);
    case MSG_TimeResume: return OnResume(MPPTR);
    case MSG_TimePostClock: return OnPostClock();
    }
    return IM_RTN_IGNORED;
}

int32_t CTimeMgr::After(int32_t ms) const
{
    return WrapAdd(m_clock, ms);
}

bool CTimeMgr::IsLater(int32_t due) const
{
    return static_cast<int32_t>(static_cast<uint32_t>(due) - static_cast<uint32_t>(m_clock)) > 0;
}

CTimeMgr::Entry* CTimeMgr::Find(uint32_t id, uint32_t* index)
{
    for (uint32_t i = 0;; ++i) {
        auto* e = static_cast<Entry*>(m_entries->ArrayAt(i));
        if (!e)
            return nullptr;
        if (e->id == id) {
            if (index)
                *index = i;
            return e;
        }
    }
}

bool CTimeMgr::Relocate(const Entry& was, uint32_t* index)
{
    for (uint32_t i = 0;; ++i) {
        auto* e = static_cast<Entry*>(m_entries->ArrayAt(i));
        if (!e)
            return false;
        // The due time is not compared: a timer its owner restarted inside
        // the call is still this timer, and its kept answer moves the new
        // due time on by the interval like any other.
        if (e->id == was.id && e->target == was.target && e->msg == was.msg) {
            *index = i;
            return true;
        }
    }
}

// The clock timer posts freely until the next due time is known again, so
// that no step is let pass on a stale distance; the steps it let pass are
// time that really went by and go on the clock. The clock wraps in 32 bits.
void CTimeMgr::CatchUp()
{
    m_wakeIn.store(0);
    const uint32_t quiet = m_quietSteps.exchange(0) + TakeHeldSteps();
    m_clock = static_cast<int32_t>(static_cast<uint32_t>(m_clock) + quiet * static_cast<uint32_t>(m_step));
}

uint32_t CTimeMgr::TakeHeldSteps()
{
    SysTimerRec* clock = m_clockTimer.load();
    auto* system = clock ? m_clockSystem.load() : nullptr;
    return system ? system->SysTakeHeldTimer(clock) : 0;
}

// Paused timers wait for a resume, which publishes again; a timer already
// due (one held back by a pending button release) keeps the ticks coming.
// Steps held on the old distance are let go: the ones that came count as
// quiet steps, and the timer thread works out the hold again at its next
// call.
void CTimeMgr::PublishNextDue()
{
    m_quietSteps.fetch_add(TakeHeldSteps());
    int64_t wakeIn = INT64_MAX;
    for (uint32_t i = 0;; ++i) {
        auto* e = static_cast<Entry*>(m_entries->ArrayAt(i));
        if (!e)
            break;
        if (!e->paused)
            wakeIn = std::min<int64_t>(wakeIn, static_cast<int32_t>(static_cast<uint32_t>(e->due) -
                                                                    static_cast<uint32_t>(m_clock)));
    }
    m_wakeIn.store(wakeIn);
    m_published.fetch_add(1);
    SysTimerRec* clock = m_clockTimer.load();
    if (auto* system = clock ? m_clockSystem.load() : nullptr)
        system->SysHoldTimer(clock, 0);
}

// The steps after this one that pass quietly as well: those before the one
// at which `passed` reaches the distance to the nearest due time. A hold
// worked out while the distance was published again is let go at once.
void CTimeMgr::HoldQuietSteps(uint32_t quiet)
{
    SysTimerRec* clock = m_clockTimer.load();
    auto* system = clock ? m_clockSystem.load() : nullptr;
    if (!system)
        return;
    const uint32_t seen = m_published.load();
    const int64_t wakeIn = m_wakeIn.load();
    int64_t more = kHoldForever;
    if (wakeIn != INT64_MAX)
        more = std::clamp<int64_t>((wakeIn + m_step - 1) / m_step - 1 - int64_t{quiet}, 0, kHoldForever);
    system->SysHoldTimer(clock, static_cast<uint32_t>(more));
    if (m_published.load() != seen)
        system->SysHoldTimer(clock, 0);
}

// One tick: the entries are visited by index as many times as there were
// entries when the tick began. A removed entry moves the later ones forward,
// so the visit stays at the same index. The entry array is read again after
// every owner has run, since the owner may have changed the timers.
void* CTimeMgr::OnClock()
{
    CatchUp();
    m_clock = WrapAdd(m_clock, m_step);
    const uint32_t visits = m_entries->ArrayCount();
    uint32_t i = 0;
    for (uint32_t v = 0; v < visits; ++v) {
        auto* e = static_cast<Entry*>(m_entries->ArrayAt(i));
        if (!e)
            break;
        if (IsLater(e->due) || e->paused || (e->id == kButtonSafeTimerId && hk::LeftButtonUpWaiting())) {
            ++i;
            continue;
        }
        if (!e->target) {
            m_entries->ArrayDelete(1, i);
            continue;
        }
        const Entry was = *e;
        const bool keep = MsgBool(was.target->Msg(was.msg, MsgParm(was.id)));
        uint32_t at = i;
        if (!Relocate(was, &at))
            continue;   // removed by its owner: what follows moved up
        if (keep) {
            // The interval goes on the due time, not on the clock: a timer that
            // fell behind fires on the following ticks until it has caught up.
            auto* kept = static_cast<Entry*>(m_entries->ArrayAt(at));
            kept->due = WrapAdd(kept->due, kept->interval);
            i = at + 1;
        } else {
            m_entries->ArrayDelete(1, at);
            i = at;
        }
    }
    PublishNextDue();
    return IM_RTN_NOTHING;
}

void* CTimeMgr::OnAdd(MSGP)
{
    MPARMPTR(MSGS_TimeAdd*, m);
    if (!m)
        return IM_RTN_NULL;
    uint32_t id = m->id;
    if (id == 0)
        id = m_nextId++;
    else
        OnRemove(MsgParm(id));
    CatchUp();
    // Due times are compared by their distance from the clock, which holds
    // for intervals up to the largest signed 32-bit value.
    const auto interval = static_cast<int32_t>(std::min<uint32_t>(m->interval, INT32_MAX));
    Entry add{m->hObj, m->msg, id, interval, After(interval), 0};
    const bool added = m_entries->ArrayAppend(&add, 1);
    PublishNextDue();
    return added ? MsgParm(id) : IM_RTN_NULL;
}

void* CTimeMgr::OnRemove(MSGP)
{
    uint32_t index;
    if (Find(MsgU32(MPPTR), &index)) {
        m_entries->ArrayDelete(1, index);
        PublishNextDue();
    }
    return IM_RTN_NOTHING;
}

// The receiver may change the timers while it is told; the array is asked
// for each index in turn and the entry read before the call.
void* CTimeMgr::OnList(MSGP)
{
    MPARMPTR(IMObject*, receiver);
    if (!receiver)
        return IM_RTN_NOTHING;
    for (uint32_t i = 0;; ++i) {
        auto* e = static_cast<Entry*>(m_entries->ArrayAt(i));
        if (!e)
            break;
        MSGS_TimeListItem item{e->id, e->target, e->msg, e->interval, e->paused};
        receiver->Msg(MSG_TimeListItem, &item);
    }
    return IM_RTN_NOTHING;
}

void* CTimeMgr::OnRestart(MSGP)
{
    MPARMPTR(MSGS_TimeRestart*, m);
    Entry* e = m ? Find(m->id) : nullptr;
    if (!e)
        return IM_RTN_NOTHING;
    if (m->interval != 0)
        e->interval = m->interval;
    CatchUp();
    e->due = After(e->interval);
    e->paused = 0;
    PublishNextDue();
    return IM_RTN_NOTHING;
}

void* CTimeMgr::OnPause(MSGP)
{
    if (Entry* e = Find(MsgU32(MPPTR))) {
        e->paused = 1;
        PublishNextDue();
    }
    return IM_RTN_NOTHING;
}

void* CTimeMgr::OnResume(MSGP)
{
    if (Entry* e = Find(MsgU32(MPPTR))) {
        CatchUp();
        e->due = After(e->interval);
        e->paused = 0;
        PublishNextDue();
    }
    return IM_RTN_NOTHING;
}

// On the system's timer thread: touches nothing but the main queue, whose
// post is locked, the counters it shares with the clock and the hold of its
// own timer, which the timer thread locks. A step in which no running timer
// comes due is only counted, and the quiet steps after it are held. The queue drops the tick
// when ten already wait (a tick refused there is lost, not counted). The
// answer 1 keeps the multimedia timer running.
void* CTimeMgr::OnPostClock()
{
    const int64_t passed = int64_t{m_step} * (int64_t{m_quietSteps.load()} + 1);
    if (passed < m_wakeIn.load()) {
        HoldQuietSteps(m_quietSteps.fetch_add(1) + 1);
        return IM_RTN_TRUE;
    }
    if (auto* queue = static_cast<IMsgQueue*>(GPAcquire(hMsgQueue)))
        queue->MQPost(this, MSG_TimeClock);
    return IM_RTN_TRUE;
}
