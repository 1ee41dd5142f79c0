#pragma once
// The receiver of replies addressed by reference number. A worker may not
// look a number up itself: the reference list belongs to the main thread,
// and the object it names may be gone by the time the reply is delivered.
// So the worker posts the number with the result to the relay, and the
// relay looks the number up when the main queue delivers it; a number that
// names nobody then lets the result go.

#include <basekit.h>

#include <cstdint>

class CReplyRelay final : public IMObject {
public:
    // The record of MSG_NetRelayReply, as posted (copied by the queue).
    struct Reply {
        uint32_t ref;
        IData* result;
    };

    void* Msg(MSGDISPATCH) override;
    // One relay for the process, never destroyed: a reply may wait in the
    // queue past any owner.
    void Release() override {}
    void AddRef() override {}

    // Posts the result for the object the number names; false when the
    // queue refused it (the result is then the caller's).
    static bool Post(IMsgQueue* mq, uint32_t ref, IData* result);
};
