#pragma once
// The message queue: messages to be delivered later, in order, each a target
// object, a message id and a parameter whose record is copied into the queue
// so that the sender's record may go out of scope. The main queue (slot 11)
// is drained by the user-interface thread; a worker queue runs its deliveries
// on a thread of its own. Posting is the only way for another thread to hand
// work to the user-interface thread.

#include <cstdint>

#include "basekit/core/IMObject.h"

// Queue messages (class 0xE00).
enum : uint32_t {
    MSG_MQPost = 0xE01,
    MSG_MQDispatch = 0xE04,
    MSG_MQClear = 0xE05,
    MSG_MQCancel = 0xE06,
    MSG_MQStopMark = 0xE07,      // a queued entry with this id stops a dispatch
    MSG_MQStopWorker = 0xE08,
    MSG_MQIsStopping = 0xE09,
    MSG_MQJoinWorker = 0xE0A,
    MSG_MQFreeRing = 0xE0B,
    MSG_MQCancelled = 0xE0C,     // an entry that was cancelled; skipped
    MSG_MQClose = 0xE0D,
    MSG_MQWorkerThread = 0xE0E,
    MSG_MQClearWorker = 0xE0F,
    MSG_MQWait = 0xE10,
    MSG_MQWake = 0xE11,
    MSG_MQKick = 0xE12,          // an empty message that makes the main queue non-empty
};

// Who drains a queue. Any other value makes a queue that is drained only when
// someone sends it MSG_MQDispatch.
enum MQTYPE : uint32_t {
    MQTYPE_OWNER = 0,   // drained by its owning thread; a post wakes the owner
    MQTYPE_THREAD = 1,  // a worker thread of its own, made at the first post
};

// MSG_MQPost. With size 0, pData is passed on unchanged as the parameter;
// otherwise size bytes at pData are copied and the target receives a pointer
// to the copy (aligned for doubles and pointers), valid during its delivery.
struct MSGS_MQPost {
    IMObject* hObj;
    uint32_t msg;
    uint32_t size;
    const void* pData;
};

// MSG_MQCancel. A non-null field must match an entry exactly; a null field
// matches every entry whose own field is not null.
struct MSGS_MQCancel {
    IMObject* hObj;
    uint32_t msg;
};

// MSG_MQPost answers 0 when the message was queued (or a surplus clock tick
// was dropped) and MQPOST_REFUSED when it was not: no target, no data for a
// record, a record too large for any ring, a closed queue or no memory.
// Messages already waiting are never dropped to make room.
#define MQPOST_REFUSED IM_RTN_INVALID

class KV_EXPORT IMsgQueue : public IMObject {
public:
    // Queues {target, msg} with the parameter, or a copy of size bytes at data.
    bool MQPost(IMObject* target, uint32_t msg, uint32_t size = 0, const void* data = nullptr)
    {
        MSGS_MQPost m{target, msg, size, data};
        return Msg(MSG_MQPost, &m) != MQPOST_REFUSED;
    }
    // Delivers what waits; true when a delivery closed the queue, which has
    // then destroyed itself.
    bool MQDispatch() { return MsgBool(Msg(MSG_MQDispatch, nullptr)); }
    void MQClear() { Msg(MSG_MQClear, nullptr); }
    void MQCancel(IMObject* target, uint32_t msg)
    {
        MSGS_MQCancel m{target, msg};
        Msg(MSG_MQCancel, &m);
    }
    void MQStopWorker() { Msg(MSG_MQStopWorker, nullptr); }
    bool MQIsStopping() { return MsgBool(Msg(MSG_MQIsStopping, nullptr)); }
    void MQJoinWorker() { Msg(MSG_MQJoinWorker, nullptr); }
    void MQFreeRing() { Msg(MSG_MQFreeRing, nullptr); }
    void MQClose() { Msg(MSG_MQClose, nullptr); }
    void* MQWorkerThread() { return Msg(MSG_MQWorkerThread, nullptr); }
    void MQClearWorker() { Msg(MSG_MQClearWorker, nullptr); }
    void MQWait() { Msg(MSG_MQWait, nullptr); }
    void MQWake() { Msg(MSG_MQWake, nullptr); }
};

// A new empty queue of the given kind with one reference, or null when no
// memory is left for its ring.
BASEKIT_API IMsgQueue* MakeMsgQueue2(MQTYPE type);
