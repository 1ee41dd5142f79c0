#pragma once
// What every stream shares: its upstream, its consumer and its status word,
// and the messages that only these touch.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/streams/IDStream.h"

class CDStream : public IDStream {
public:
    void* Msg(MSGDISPATCH) override;

protected:
    // Sets a non-zero status and answers the status of the whole chain below.
    uint32_t Status(uint32_t status = DSSTATUS_OK);
    void ConsumerBegin();
    void ConsumerEnd();
    // Writes all n bytes to the consumer; false when the chain stops first.
    bool PassOn(const uint8_t* data, uint32_t n);

    IDStream* m_upstream = nullptr;   // not owned
    IDStream* m_consumer = nullptr;   // not owned
    uint32_t m_status = DSSTATUS_OK;

private:
    void* OnConnect(MSGP);
};
