#pragma once
// The subscription object behind ISubscribe: pairs {message id, subscriber}
// in an array, delivered in entry order.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/subscribe/ISubscribe.h"

class IArray;

class CSubscribe : public ISubscribe {
public:
    CSubscribe(IMObject* source, IArray* entries) : m_source(source), m_entries(entries) {}
    ~CSubscribe() override;

    void* Msg(MSGDISPATCH) override;

    // One entry; msgId 0 marks it free.
    struct Entry {
        uint32_t msgId;
        IMObject* subscriber;
    };

private:
    void* OnPublish(MSGP);
    void* OnAdd(MSGP);
    void* OnRemove(MSGP);
    void* OnNotice(uint32_t id, MSGP);
    // Sends msg with parm to every subscriber of `heard` or of MSG_SubAll.
    void Deliver(uint32_t heard, uint32_t msg, void* parm);

    // An entry with an id and a subscriber: one that a delivery can reach.
    static bool Live(const Entry& e) { return e.msgId != 0 && e.subscriber; }

    IMObject* m_source;   // not counted
    IArray* m_entries;
    uint32_t m_live = 0;   // live entries: none means nobody to tell
};
