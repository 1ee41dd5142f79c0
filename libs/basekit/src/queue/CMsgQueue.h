#pragma once
// The message queue behind IMsgQueue: a ring of entries guarded by one lock,
// drained by its owner or by a worker thread of its own.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

#include "basekit/core/MsgVocab.h"
#include "basekit/queue/IMsgQueue.h"

class CMsgQueue : public IMsgQueue {
public:
    explicit CMsgQueue(MQTYPE type);
    ~CMsgQueue() override;

    // False when the ring could not be allocated; such a queue is not used.
    bool IsUsable() const { return m_ring != nullptr; }

    void* Msg(MSGDISPATCH) override;
    void Release() override;

private:
    // One queued message. The copied record, when there is one, follows the
    // header at kDataOffset; every entry is a multiple of kEntryAlign long so
    // that each header and each copy stays aligned for doubles and pointers.
    struct Entry {
        uint32_t length;   // header, copy and padding
        uint32_t msg;
        IMObject* target;
        void* parm;        // the sender's value when nothing was copied
    };
    static constexpr uint32_t kEntryAlign = alignof(std::max_align_t);
    static constexpr uint32_t kDataOffset =
        (sizeof(Entry) + kEntryAlign - 1) / kEntryAlign * kEntryAlign;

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

    // All of these expect m_lock to be held.
    Entry* EntryAt(uint32_t offset) const { return reinterpret_cast<Entry*>(m_ring + offset); }
    bool Wrapped() const { return m_count != 0 && m_write <= m_read; }
    uint32_t Reserve(uint32_t length);
    bool Grow(uint32_t length);
    void DropAll();
    void CheckGuard() const;

    void WakeOwner();
    void EndWorker(bool keepStop);
    void RunWorker(uint32_t generation);
    bool OnWorkerThreadNow() const { return m_worker.get_id() == std::this_thread::get_id(); }
    bool DeliveringHere() const;

    uint8_t* m_ring = nullptr;   // m_ringSize usable bytes, then the guard word
    uint32_t m_ringSize = 0;
    uint32_t m_read = 0;         // oldest unread entry
    uint32_t m_write = 0;        // where the next entry goes
    uint32_t m_wrap = 0;         // end of the unread data at the top of a wrapped ring
    int32_t m_count = 0;         // entries not yet taken
    int32_t m_ticks = 0;         // clock ticks among them
    MQTYPE m_type;

    mutable std::mutex m_lock;   // offsets, count, flags and the copy into the ring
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
    uint8_t m_closing = 0;
    std::atomic<int32_t> m_wakesInFlight{0};   // posts between their lock and their wake-up         // MSG_MQClose has begun: posts are refused
};
