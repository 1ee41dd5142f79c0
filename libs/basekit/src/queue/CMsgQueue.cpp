#include "queue/CMsgQueue.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "basekit/core/GPShared.h"
#include "basekit/core/GPTable.h"
#include "basekit/system/ISystem.h"

namespace {

// The timer manager's clock tick. At most kMaxTicks of them ever wait, in all
// queues together, so that a busy user-interface thread does not fall behind
// an ever longer line of ticks.
constexpr uint32_t kClockTick = 0x1201;
constexpr int32_t kMaxTicks = 10;
std::atomic<int32_t> s_ticksOutstanding{0};

// Copies a record out of the ring; its length is a whole number of entry
// alignment steps, and the usual small record is copied without a call.
void CopyRecord(void* to, const uint8_t* from, uint32_t bytes)
{
    constexpr uint32_t kStep = CMsgRing::kEntryAlign;
    if (bytes <= 2 * kStep) {
        std::memcpy(to, from, kStep);
        if (bytes > kStep)
            std::memcpy(static_cast<uint8_t*>(to) + kStep, from + kStep, kStep);
        return;
    }
    std::memcpy(to, from, bytes);
}

} // namespace

CMsgQueue::CMsgQueue(MQTYPE type) : m_type(type)
{
}

CMsgQueue::~CMsgQueue()
{
    // A post that let go of the lock may still be waking a thread.
    while (m_wakesInFlight.load(std::memory_order_acquire) != 0)
        std::this_thread::yield();
    EndWorker(true);
    if (pgp && GPAcquire(hMsgQueue) == this)
        GPWithdraw(hMsgQueue, this);
}

void* CMsgQueue::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_MQPost: return OnPost(MPPTR);
    case MSG_MQDispatch: return OnDispatch();
    case MSG_MQClear: return OnClear();
    case MSG_MQCancel: return OnCancel(MPPTR);
    case MSG_MQStopWorker: return OnStopWorker();
    case MSG_MQIsStopping: return OnIsStopping();
    case MSG_MQJoinWorker: return OnJoinWorker();
    case MSG_MQFreeRing: return OnFreeRing();
    case MSG_MQClose: return OnClose();
    case MSG_MQWorkerThread: return OnWorkerThread();
    case MSG_MQClearWorker: return OnClearWorker();
    case MSG_MQWait: return OnWait();
    case MSG_MQWake: return OnWake();
    }
    return IM_RTN_IGNORED;
}

void CMsgQueue::Release()
{
    m_refs = static_cast<int16_t>(m_refs - 1);
    if (m_refs > 0)
        return;
    OnClose();
    // Released by one of its own deliveries: the dispatch that runs it sees
    // the queue closed and destroys it once the delivery has returned.
    if (DeliveringHere())
        return;
    delete this;
}

bool CMsgQueue::DeliveringHere() const
{
    std::lock_guard<std::mutex> lk(m_lock);
    return m_depth > 0 && m_deliverer == std::this_thread::get_id();
}

// --- posting and delivering -------------------------------------------------

void* CMsgQueue::OnPost(MSGP)
{
    MPARMPTR(const MSGS_MQPost*, pm);
    if (!pm || !pm->hObj || (pm->size != 0 && !pm->pData))
        return MQPOST_REFUSED;
    Wake wake;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        if (m_closed || m_closing || !Enqueue(*pm))
            return MQPOST_REFUSED;
        wake = WakeAfterPost();
    }
    RunWake(wake);
    return IM_RTN_NOTHING;
}

// Stores the message, or drops a clock tick beyond the allowance (which
// still counts as posted); false when the ring has no room for it.
inline bool CMsgQueue::Enqueue(const MSGS_MQPost& post)
{
    ERRTRAP(!m_ring.GuardIntact(), u"message queue: the guard word behind the ring was overwritten");
    bool tick = post.msg == kClockTick;
    if (tick && ++s_ticksOutstanding > kMaxTicks) {
        --s_ticksOutstanding;
        return true;
    }
    if (!m_ring.Put(post.msg, post.hObj, const_cast<void*>(post.pData), post.pData, post.size)) {
        if (tick)
            --s_ticksOutstanding;
        return false;
    }
    if (tick)
        ++m_ticks;
    return true;
}

// Decides whom a post wakes: the owner's thread (and the owner asleep in
// MSG_MQWait), or the worker, which the first post of a worker queue starts.
inline CMsgQueue::Wake CMsgQueue::WakeAfterPost()
{
    Wake wake = Wake::None;
    if (m_type == MQTYPE_OWNER) {
        wake = m_waiting ? Wake::OwnerWaiter : Wake::Owner;
        m_waiting = 0;
    } else if (m_type == MQTYPE_THREAD) {
        m_kicked = 1;
        if (!m_worker.joinable()) {
            m_stop = 0;
            m_worker = std::thread(&CMsgQueue::RunWorker, this, m_workerGen);
        } else if (m_workerIdle) {
            m_workerIdle = 0;
            wake = Wake::Worker;
        }
    }
    // Waking outside the lock spares the woken thread a wait for it; until
    // the wake is done the queue must not be destroyed, which a delivery on
    // the woken thread may do at once.
    if (wake != Wake::None)
        m_wakesInFlight.fetch_add(1, std::memory_order_relaxed);
    return wake;
}

inline void CMsgQueue::RunWake(Wake wake)
{
    if (wake == Wake::None)
        return;
    if (wake == Wake::Worker) {
        m_workerWake.notify_one();
    } else {
        if (wake == Wake::OwnerWaiter)
            m_ownerWake.notify_all();
        WakeOwner();
    }
    m_wakesInFlight.fetch_sub(1, std::memory_order_release);
}

void* CMsgQueue::OnDispatch()
{
    std::unique_lock<std::mutex> lk(m_lock);
    std::thread::id self = std::this_thread::get_id();
    // One thread drains a queue at a time; a nested dispatch on that thread
    // goes on where the outer one stands.
    if (m_closed || (m_depth > 0 && m_deliverer != self))
        return IM_RTN_NOTHING;
    m_deliverer = self;
    ++m_depth;

    Taken taken;
    bool closed = false;
    while (TakeNext(taken)) {
        // Deliveries run outside the lock, so a target may post to this
        // queue, or drain it, while it is being drained.
        lk.unlock();
        if (taken.deliver)
            taken.target->Msg(taken.msg, taken.parm);
        taken.big.reset();
        lk.lock();
        if (m_closed) {
            closed = true;
            break;
        }
    }
    --m_depth;
    if (!closed)
        return IM_RTN_NOTHING;
    // The delivery closed the queue: the outermost dispatch destroys it.
    if (m_depth == 0) {
        lk.unlock();
        delete this;
    }
    return IM_RTN_TRUE;
}

// Takes the oldest entry with a copy of its record; false when nothing is
// left to deliver. A stop mark ends the dispatch and stays where it is, with
// every entry behind it; nothing is taken for it.
inline bool CMsgQueue::TakeNext(Taken& taken)
{
    if (m_ring.Count() == 0)
        return false;
    const CMsgRing::Entry* e = m_ring.Front();
    if (e->msg == MSG_MQStopMark)
        return false;
    taken.msg = e->msg;
    taken.target = e->target;
    taken.parm = e->parm;
    uint32_t dataBytes = m_ring.FrontDataBytes();
    if (dataBytes != 0) {
        void* copy = taken.local;
        if (dataBytes > sizeof taken.local) {
            taken.big.reset(new (std::nothrow) std::max_align_t[(dataBytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)]);
            copy = taken.big.get();
        }
        if (copy)
            CopyRecord(copy, m_ring.FrontData(), dataBytes);
        taken.parm = copy;
    }
    taken.deliver = taken.msg != MSG_MQCancelled && (dataBytes == 0 || taken.parm);
    m_ring.Take();
    CountTakenTick(taken.msg);
    return true;
}

inline void CMsgQueue::CountTakenTick(uint32_t msg)
{
    if (msg == kClockTick) {
        --m_ticks;
        --s_ticksOutstanding;
    }
}

void CMsgQueue::DropAll()
{
    s_ticksOutstanding -= m_ticks;
    m_ticks = 0;
    m_ring.Clear();
}

void* CMsgQueue::OnClear()
{
    std::lock_guard<std::mutex> lk(m_lock);
    DropAll();
    return IM_RTN_NOTHING;
}

void* CMsgQueue::OnCancel(MSGP)
{
    MPARMPTR(const MSGS_MQCancel*, pm);
    if (!pm)
        return IM_RTN_NOTHING;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        m_ring.ForEach([&](CMsgRing::Entry& e) {
            bool targetMatches = (pm->hObj != nullptr) == (e.target == pm->hObj);
            bool msgMatches = (pm->msg != 0) == (e.msg == pm->msg);
            if (!targetMatches || !msgMatches)
                return;
            // A cancelled tick no longer waits; counting it would in time keep
            // every later tick out.
            CountTakenTick(e.msg);
            e.msg = MSG_MQCancelled;
        });
    }
    // An object cancels its entries before it goes. The window manager is
    // reached by every wake-up, not through an entry: it leaves slot 3 first,
    // and a wake-up that read the slot before holds the wake lock until it is
    // done with it. Passing through the lock waits for that wake-up.
    std::lock_guard<std::mutex> wakeDone(m_wakeLock);
    return IM_RTN_NOTHING;
}

// --- owner wake-up ------------------------------------------------------------

// A post calls it after letting go of the lock and counts itself in flight
// until it returns, so the queue outlives it. The slot is read and the window
// manager woken under the wake lock, through which the window manager's
// cancel waits when it goes: another thread never calls into it once it has
// left slot 3 and cancelled. Nothing called here may cancel on this queue.
void CMsgQueue::WakeOwner()
{
    std::lock_guard<std::mutex> lk(m_wakeLock);
    if (IMObject* winMgr = GPAcquire(hWinMgr)) {
        // The window manager posts the thread message that makes the
        // user-interface thread drain the main queue.
        winMgr->Msg(MSG_SysWake, nullptr);
    } else if (IMObject* mainQueue = GPAcquire(hMsgQueue); mainQueue && mainQueue != this) {
        // The main thread drains only the main queue: make it non-empty.
        static_cast<IMsgQueue*>(mainQueue)->MQPost(mainQueue, MSG_MQKick);
    }
}

void* CMsgQueue::OnWake()
{
    Wake wake;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        wake = m_waiting ? Wake::OwnerWaiter : Wake::Owner;
        m_waiting = 0;
        m_wakesInFlight.fetch_add(1, std::memory_order_relaxed);
    }
    RunWake(wake);
    return IM_RTN_NOTHING;
}

void* CMsgQueue::OnWait()
{
    std::unique_lock<std::mutex> lk(m_lock);
    while (m_ring.Count() == 0 && !m_closed) {
        m_waiting = 1;
        m_ownerWake.wait(lk);
    }
    m_waiting = 0;
    return IM_RTN_NOTHING;
}

// --- the worker thread ------------------------------------------------------

void CMsgQueue::RunWorker(uint32_t generation)
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lk(m_lock);
            if (m_stop || m_workerGen != generation)
                return;
            m_kicked = 0;
        }
        // A delivery that closed the queue has destroyed it: touch nothing.
        if (MsgBool(OnDispatch()))
            return;
        std::unique_lock<std::mutex> lk(m_lock);
        // A post that came in while the dispatch ran has set m_kicked, so it
        // is seen here rather than lost.
        while (!m_kicked && !m_stop && m_workerGen == generation) {
            m_workerIdle = 1;
            m_workerWake.wait(lk);
        }
        m_workerIdle = 0;
    }
}

// Ends the worker: it finishes the delivery it is in and its thread ends.
// Called on the worker's own thread, the thread is let go instead and ends
// when the running dispatch returns.
void CMsgQueue::EndWorker(bool keepStop)
{
    std::unique_lock<std::mutex> lk(m_lock);
    if (!m_worker.joinable())
        return;
    ++m_workerGen;
    if (keepStop)
        m_stop = 1;
    if (OnWorkerThreadNow()) {
        m_worker.detach();
        return;
    }
    std::thread worker = std::move(m_worker);
    lk.unlock();
    m_workerWake.notify_all();
    worker.join();
}

void* CMsgQueue::OnStopWorker()
{
    {
        std::lock_guard<std::mutex> lk(m_lock);
        m_stop = m_worker.joinable() ? 1 : 0;
    }
    m_workerWake.notify_all();
    return IM_RTN_NOTHING;
}

void* CMsgQueue::OnIsStopping()
{
    std::lock_guard<std::mutex> lk(m_lock);
    return MRTNVAL(m_stop);
}

void* CMsgQueue::OnJoinWorker()
{
    {
        std::lock_guard<std::mutex> lk(m_lock);
        // A thread cannot wait for its own end.
        if (m_stop || !m_worker.joinable() || OnWorkerThreadNow())
            return IM_RTN_NOTHING;
    }
    EndWorker(true);
    std::lock_guard<std::mutex> lk(m_lock);
    m_stop = 0;
    return IM_RTN_NOTHING;
}

void* CMsgQueue::OnWorkerThread()
{
    std::lock_guard<std::mutex> lk(m_lock);
    if (!m_worker.joinable())
        return IM_RTN_NULL;
    return reinterpret_cast<void*>(m_worker.native_handle());
}

// Forgets the worker, so that the next post starts a new one. The old thread
// is ended and waited for first: a thread still running over the queue must
// not be lost track of. The worker cannot forget itself.
void* CMsgQueue::OnClearWorker()
{
    {
        std::lock_guard<std::mutex> lk(m_lock);
        if (!m_worker.joinable() || OnWorkerThreadNow())
            return IM_RTN_NOTHING;
    }
    EndWorker(false);
    return IM_RTN_NOTHING;
}

// --- closing ------------------------------------------------------------------

void* CMsgQueue::OnFreeRing()
{
    {
        std::lock_guard<std::mutex> lk(m_lock);
        DropAll();
        m_ring.Free();
        m_closed = 1;
    }
    m_ownerWake.notify_all();
    return IM_RTN_NOTHING;
}

void* CMsgQueue::OnClose()
{
    {
        std::lock_guard<std::mutex> lk(m_lock);
        if (m_closed || m_closing)
            return IM_RTN_NOTHING;
        m_closing = 1;
        DropAll();
    }
    EndWorker(true);
    return OnFreeRing();
}

// --- the factory ------------------------------------------------------------

IMsgQueue* MakeMsgQueue2(MQTYPE type)
{
    auto* queue = new (std::nothrow) CMsgQueue(type);
    if (queue && !queue->IsUsable()) {
        delete queue;
        return nullptr;
    }
    return queue;
}
