/*
 * Wires each stream to its upstream and its consumer, and keeps a status word that travels down
 * the chain, so a failure anywhere stops the run. PassOn is how every stage hands its bytes to the
 * next.
 */
#include "streams/CDStream.h"

void* CDStream::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DSConnect: return OnConnect(MPPTR);
    case MSG_DSSetConsumer: m_consumer = static_cast<IDStream*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_DSStatus: return MsgParm(Status(MsgU32(MPPTR)));
    }
    return IM_RTN_IGNORED;
}

void* CDStream::OnConnect(MSGP)
{
    m_upstream = static_cast<IDStream*>(MPPTR);
    // The upstream learns this stream as its consumer through the set-consumer message.
    if (m_upstream)
        m_upstream->DSSetConsumer(this);
    return IM_RTN_NOTHING;
}

uint32_t CDStream::Status(uint32_t status)
{
    // An OK argument only queries. The consumer's answer is returned, so a failure below is seen
    // above.
    if (status != DSSTATUS_OK)
        m_status = status;
    return m_consumer ? m_consumer->DSStatus(m_status) : m_status;
}

void CDStream::ConsumerBegin()
{
    if (m_consumer)
        m_consumer->DSBegin();
}

void CDStream::ConsumerEnd()
{
    if (m_consumer)
        m_consumer->DSEnd();
}

bool CDStream::PassOn(const uint8_t* data, uint32_t n)
{
    while (n) {
        // With no consumer, the bytes count as taken and are dropped. Example: for n=10, a
        // consumer taking 4 and then 6 ends the loop at 0.
        uint32_t taken = m_consumer ? m_consumer->DSWrite(data, n) : n;
        if (Status() != DSSTATUS_OK)
            return false;
        // A consumer that takes nothing would never let the run end.
        if (taken == 0 || taken > n) {
            Status(DSSTATUS_FULL);
            return false;
        }
        data += taken;
        n -= taken;
    }
    return true;
}
