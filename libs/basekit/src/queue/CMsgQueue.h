#pragma once
// The message queue behind IMsgQueue: a ring of entries (CMsgRing) guarded
// by one lock, drained by its owner or by a worker thread of its own. The
// queue routes: it decides under the lock what to store, take and wake, and
// wakes and delivers outside it.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "basekit/core/MsgVocab.h"
#include "basekit/queue/IMsgQueue.h"
#include "queue/CMsgRing.h"

class CMsgQueue : public IMsgQueue {
public:
    explicit CMsgQueue(MQTYPE type);
    ~CMsgQueue() override;

    // False when the ring could not be allocated; such a queue is not used.
    bool IsUsable() const { return m_ring.IsUsable(); }

    void* Msg(MSGDISPATCH) override;
    void Release() override;

private:
    // Records up to this size are copied out of the ring onto the stack for
    // their delivery; larger ones get a block of their own.
    static constexpr uint32_t kLocalCopyBytes = 256;

    // A message taken out of the ring for delivery, with its own copy of
    // the record: small records live in `local`, larger ones in `big`.
    struct Taken {
        uint32_t msg = 0;
        IMObject* target = nullptr;
        void* parm = nullptr;
        bool deliver = false;   // false for a cancelled entry or a copy that found no memory
        std::unique_ptr<std::max_align_t[]> big;
        alignas(std::max_align_t) uint8_t local[kLocalCopyBytes];
    };
    // What a post must wake once it has let go of the lock: an owner queue
    // always wakes its owner's thread, and also the owner asleep in
    // MSG_MQWait when there is one.
    enum class Wake : uint8_t { None, Owner, OwnerWaiter, Worker };

    void* OnPost(MSGP);
    void* OnDispatch();
    void* OnClear();
    void* OnCancel(MSGP);
    void* OnStopWorker();
    void* OnIsStopping();
    void* OnJoinWorker();
    void* OnFreeRing();
    void* OnClose();
    void* OnWorkerThread();
    void* OnClearWorker();
    void* OnWait();
    void* OnWake();

    // All of these expect m_lock to be held. Every message passes through
    // them, so they are inline in the handlers that call them.
    bool Enqueue(const MSGS_MQPost& post);
    Wake WakeAfterPost();
    bool TakeNext(Taken& taken);
    void CountTakenTick(uint32_t msg);
    void DropAll();

    void RunWake(Wake wake);

    void WakeOwner();
    void EndWorker(bool keepStop);
    void RunWorker(uint32_t generation);
    bool OnWorkerThreadNow() const { return m_worker.get_id() == std::this_thread::get_id(); }
    bool DeliveringHere() const;

    CMsgRing m_ring;
    int32_t m_ticks = 0;         // clock ticks among the waiting entries
    MQTYPE m_type;

    mutable std::mutex m_lock;   // the ring, the tick count and every flag below
    std::condition_variable m_ownerWake;
    std::condition_variable m_workerWake;
    std::thread m_worker;
    uint32_t m_workerGen = 0;      // a worker whose number is not this one ends
    std::thread::id m_deliverer;   // the thread inside OnDispatch
    int32_t m_depth = 0;           // nesting of OnDispatch on that thread
    uint8_t m_stop = 0;
    uint8_t m_closed = 0;
    uint8_t m_waiting = 0;         // the owner sleeps in MSG_MQWait
    uint8_t m_kicked = 0;          // a post since the worker last looked
    uint8_t m_workerIdle = 0;      // the worker sleeps until kicked
    uint8_t m_closing = 0;         // MSG_MQClose has begun: posts are refused
    std::atomic<int32_t> m_wakesInFlight{0};   // posts between their lock and the end of their wake-up
    // Held while the owner's thread is woken through the window manager: a
    // cancel passes through it, so that an object that leaves slot 3 and
    // cancels its entries is reached by no wake-up once the cancel returns.
    std::mutex m_wakeLock;
};
