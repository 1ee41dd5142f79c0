#include "queue/CMsgQueue.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "basekit/core/GPTable.h"
#include "basekit/system/ISystem.h"

namespace {

constexpr uint32_t kFirstRingSize = 65536;
// A ring never grows beyond this; a post that would need more is refused.
constexpr uint32_t kMaxRingSize = 64u << 20;
// The word written behind the usable ring; a post that finds it changed has
// met a stray write into the queue's memory.
constexpr uint32_t kGuardWord = 0xF07549DB;
constexpr uint32_t kGuardBytes = alignof(std::max_align_t);
constexpr uint32_t kNoRoom = UINT32_MAX;

// The timer manager's clock tick. At most kMaxTicks of them ever wait, in all
// queues together, so that a busy user-interface thread does not fall behind
// an ever longer line of ticks.
constexpr uint32_t kClockTick = 0x1201;
constexpr int32_t kMaxTicks = 10;
std::atomic<int32_t> s_ticksOutstanding{0};

// Records up to this size are copied out of the ring onto the stack for
// their delivery; larger ones get a block of their own.
constexpr uint32_t kLocalCopyBytes = 256;

// Copies a record out of the ring; its length is a whole number of entry
// alignment steps, and the usual small record is copied without a call.
void CopyRecord(void* to, const uint8_t* from, uint32_t bytes)
{
    constexpr uint32_t kStep = alignof(std::max_align_t);
    if (bytes <= 2 * kStep) {
        std::memcpy(to, from, kStep);
        if (bytes > kStep)
            std::memcpy(static_cast<uint8_t*>(to) + kStep, from + kStep, kStep);
        return;
    }
    std::memcpy(to, from, bytes);
}

uint8_t* AllocRing(uint32_t size)
{
    auto* ring = static_cast<uint8_t*>(std::calloc(size + kGuardBytes, 1));
    if (ring)
        std::memcpy(ring + size, &kGuardWord, sizeof kGuardWord);
    return ring;
}

} // namespace

CMsgQueue::CMsgQueue(MQTYPE type) : m_type(type)
{
    m_ring = AllocRing(kFirstRingSize);
    if (m_ring)
        m_ringSize = kFirstRingSize;
    m_wrap = m_ringSize;
}

CMsgQueue::~CMsgQueue()
{
    // A post that let go of the lock may still be waking a thread.
    while (m_wakesInFlight.load(std::memory_order_acquire) != 0)
        std::this_thread::yield();
    EndWorker(true);
    if (pgp && pgp[hMsgQueue] == this)
        pgp[hMsgQueue] = nullptr;
    std::free(m_ring);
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

// --- the ring ---------------------------------------------------------------

void CMsgQueue::CheckGuard() const
{
    uint32_t guard;
    std::memcpy(&guard, m_ring + m_ringSize, sizeof guard);
    ERRTRAP(guard != kGuardWord, u"message queue: the guard word behind the ring was overwritten");
}

// The offset at which an entry of `length` bytes may be written, growing the
// ring when the free space will not hold it; kNoRoom when it cannot grow.
// Waiting entries are never overwritten or dropped.
uint32_t CMsgQueue::Reserve(uint32_t length)
{
    if (!Wrapped()) {
        if (uint64_t{m_write} + length <= m_ringSize) {
            uint32_t at = m_write;
            m_write += length;
            return at;
        }
        // Wrap to the front when the entry fits before the oldest unread one.
        if (length <= m_read) {
            m_wrap = m_write;
            m_write = length;
            return 0;
        }
    } else if (uint64_t{m_write} + length <= m_read) {
        uint32_t at = m_write;
        m_write += length;
        return at;
    }
    if (!Grow(length))
        return kNoRoom;
    uint32_t at = m_write;
    m_write += length;
    return at;
}

// Moves the unread entries, oldest first, to the start of a larger ring.
// Deliveries work on copies taken out of the ring, so nothing points into
// the old one.
bool CMsgQueue::Grow(uint32_t length)
{
    uint32_t used = 0;
    if (m_count != 0)
        used = Wrapped() ? (m_wrap - m_read) + m_write : m_write - m_read;
    uint64_t need = uint64_t{used} + length;
    if (need > kMaxRingSize)
        return false;
    uint64_t size = m_ringSize;
    while (size < need)
        size *= 2;
    if (size > kMaxRingSize)
        size = kMaxRingSize;
    uint8_t* ring = AllocRing(static_cast<uint32_t>(size));
    if (!ring)
        return false;
    if (m_count != 0) {
        if (Wrapped()) {
            uint32_t top = m_wrap - m_read;
            std::memcpy(ring, m_ring + m_read, top);
            std::memcpy(ring + top, m_ring, m_write);
        } else {
            std::memcpy(ring, m_ring + m_read, used);
        }
    }
    std::free(m_ring);
    m_ring = ring;
    m_ringSize = static_cast<uint32_t>(size);
    m_read = 0;
    m_write = used;
    m_wrap = m_ringSize;
    return true;
}

void CMsgQueue::DropAll()
{
    s_ticksOutstanding -= m_ticks;
    m_ticks = 0;
    m_count = 0;
    m_read = 0;
    m_write = 0;
    m_wrap = m_ringSize;
}

// --- posting and delivering -------------------------------------------------

void* CMsgQueue::OnPost(MSGP)
{
    MPARMPTR(const MSGS_MQPost*, pm);
    if (!pm || !pm->hObj || (pm->size != 0 && !pm->pData))
        return MQPOST_REFUSED;
    uint64_t length = pm->size == 0
                          ? kDataOffset
                          : (uint64_t{kDataOffset} + pm->size + kEntryAlign - 1) / kEntryAlign * kEntryAlign;
    if (length > kMaxRingSize)
        return MQPOST_REFUSED;

    MQTYPE type;
    bool notifyOwner = false;
    bool kickWorker = false;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        if (m_closed || m_closing)
            return MQPOST_REFUSED;
        CheckGuard();
        bool tick = pm->msg == kClockTick;
        bool queue = true;
        if (tick && ++s_ticksOutstanding > kMaxTicks) {
            --s_ticksOutstanding;
            queue = false;
        }
        if (queue) {
            uint32_t at = Reserve(static_cast<uint32_t>(length));
            if (at == kNoRoom) {
                if (tick)
                    --s_ticksOutstanding;
                return MQPOST_REFUSED;
            }
            Entry* e = EntryAt(at);
            e->length = static_cast<uint32_t>(length);
            e->msg = pm->msg;
            e->target = pm->hObj;
            e->parm = pm->size == 0 ? const_cast<void*>(pm->pData) : nullptr;
            if (pm->size != 0)
                std::memcpy(m_ring + at + kDataOffset, pm->pData, pm->size);
            ++m_count;
            if (tick)
                ++m_ticks;
        }
        type = m_type;
        if (m_type == MQTYPE_OWNER) {
            notifyOwner = m_waiting != 0;
            m_waiting = 0;
        } else if (m_type == MQTYPE_THREAD) {
            m_kicked = 1;
            if (!m_worker.joinable()) {
                m_stop = 0;
                m_worker = std::thread(&CMsgQueue::RunWorker, this, m_workerGen);
            } else if (m_workerIdle) {
                m_workerIdle = 0;
                kickWorker = true;
            }
        }
        // Waking outside the lock spares the woken thread a wait for it; until
        // the wake is done the queue must not be destroyed, which a delivery
        // on the woken thread may do at once.
        if (notifyOwner || kickWorker)
            m_wakesInFlight.fetch_add(1, std::memory_order_relaxed);
    }
    if (notifyOwner || kickWorker) {
        if (notifyOwner)
            m_ownerWake.notify_all();
        else
            m_workerWake.notify_one();
        m_wakesInFlight.fetch_sub(1, std::memory_order_release);
    }
    if (type == MQTYPE_OWNER)
        WakeOwner();
    return IM_RTN_NOTHING;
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

    alignas(std::max_align_t) uint8_t local[kLocalCopyBytes];
    bool closed = false;
    while (m_count != 0) {
        Entry* e = EntryAt(m_read);
        // A stop mark ends the dispatch and stays where it is, with every
        // entry behind it; nothing is taken for it.
        if (e->msg == MSG_MQStopMark)
            break;
        Entry taken = *e;
        uint32_t dataBytes = e->length - kDataOffset;
        void* parm = taken.parm;
        std::unique_ptr<std::max_align_t[]> big;
        if (dataBytes != 0) {
            void* copy = local;
            if (dataBytes > sizeof local) {
                big.reset(new (std::nothrow) std::max_align_t[(dataBytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)]);
                copy = big.get();
            }
            if (copy)
                CopyRecord(copy, m_ring + m_read + kDataOffset, dataBytes);
            parm = copy;
        }

        bool wasWrapped = Wrapped();
        m_read += e->length;
        --m_count;
        if (taken.msg == kClockTick) {
            --m_ticks;
            --s_ticksOutstanding;
        }
        if (m_count == 0) {
            m_read = 0;
            m_write = 0;
            m_wrap = m_ringSize;
        } else if (wasWrapped && m_read == m_wrap) {
            m_read = 0;
            m_wrap = m_ringSize;
        }

        // Deliveries run outside the lock, so a target may post to this
        // queue, or drain it, while it is being drained.
        lk.unlock();
        if (taken.msg != MSG_MQCancelled && (dataBytes == 0 || parm))
            taken.target->Msg(taken.msg, parm);
        big.reset();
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
    std::lock_guard<std::mutex> lk(m_lock);
    bool wrapped = Wrapped();
    uint32_t at = m_read;
    for (int32_t i = 0; i < m_count; ++i) {
        if (wrapped && at == m_wrap)
            at = 0;
        Entry* e = EntryAt(at);
        bool targetMatches = (pm->hObj != nullptr) == (e->target == pm->hObj);
        bool msgMatches = (pm->msg != 0) == (e->msg == pm->msg);
        if (targetMatches && msgMatches) {
            // A cancelled tick no longer waits; counting it would in time
            // keep every later tick out.
            if (e->msg == kClockTick) {
                --m_ticks;
                --s_ticksOutstanding;
            }
            e->msg = MSG_MQCancelled;
        }
        at += e->length;
    }
    return IM_RTN_NOTHING;
}

// --- owner wake-up ------------------------------------------------------------

// Touches no member: a post calls it after letting go of the lock, when the
// queue may already be gone.
void CMsgQueue::WakeOwner()
{
    if (IMObject* winMgr = pgp[hWinMgr]) {
        // The window manager posts the thread message that makes the
        // user-interface thread drain the main queue.
        winMgr->Msg(MSG_SysWake, nullptr);
    } else if (IMObject* mainQueue = pgp[hMsgQueue]; mainQueue && mainQueue != this) {
        // The main thread drains only the main queue: make it non-empty.
        static_cast<IMsgQueue*>(mainQueue)->MQPost(mainQueue, MSG_MQKick);
    }
}

void* CMsgQueue::OnWake()
{
    {
        std::lock_guard<std::mutex> lk(m_lock);
        if (m_waiting) {
            m_waiting = 0;
            m_ownerWake.notify_all();
        }
    }
    WakeOwner();
    return IM_RTN_NOTHING;
}

void* CMsgQueue::OnWait()
{
    std::unique_lock<std::mutex> lk(m_lock);
    while (m_count == 0 && !m_closed) {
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
        std::free(m_ring);
        m_ring = nullptr;
        m_ringSize = 0;
        m_wrap = 0;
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
