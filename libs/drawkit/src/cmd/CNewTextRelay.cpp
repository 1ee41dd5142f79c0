#include "drawkit/cmd/CNewTextRelay.h"

#include <algorithm>

namespace {

CNewTextRelay& TheNewTextRelay()
{
    static CNewTextRelay relay;
    return relay;
}

ISubscribe* SystemNotices()
{
    return GPObj<ISubscribe>(hSubscribe);
}

}  // namespace

void* CNewTextRelay::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntEditNewText: return OnDeliver(MsgU32(MPPTR));
    case MSG_NtfDocClosed: return OnDocClosed(static_cast<IMObject*>(MPPTR));
    }
    return IM_RTN_IGNORED;
}

bool CNewTextRelay::Post(IMObject* object)
{
    auto* mq = GPObj<IMsgQueue>(hMsgQueue);
    if (!mq || !object)
        return false;
    CNewTextRelay& relay = TheNewTextRelay();
    const uint32_t ticket = relay.Wait(object);
    if (ticket == 0)
        return false;
    if (mq->MQPost(&relay, MSG_EntEditNewText, 0, MsgParm(ticket)))
        return true;
    relay.Forget(ticket);
    return false;
}

uint32_t CNewTextRelay::Wait(IMObject* object)
{
    auto* doc = static_cast<IMObject*>(object->Msg(MSG_EntGetDoc, nullptr));
    const uint32_t id = MsgU32(object->Msg(MSG_DbId, nullptr));
    if (!doc || id == 0 || !Listen())
        return 0;
    if (++m_lastTicket == 0)
        ++m_lastTicket;   // 0 names no post
    const bool viewed = MsgU32(doc->Msg(MSG_DocGetViewCount, nullptr)) != 0;
    m_waiting.push_back({m_lastTicket, doc, id, viewed});
    return m_lastTicket;
}

void CNewTextRelay::Forget(uint32_t ticket)
{
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                   [ticket](const Waiting& w) { return w.ticket == ticket; }),
                    m_waiting.end());
    if (m_waiting.empty())
        StopListening();
}

// The notices listened to are held while anything waits, so that no other
// notices object can take their address: notices that stand now and are not
// those mean new services, and documents that went in between were not
// heard, so what waited for them is dropped.
bool CNewTextRelay::Listen()
{
    ISubscribe* notices = SystemNotices();
    if (!notices)
        return false;
    if (notices != m_notices) {
        m_waiting.clear();
        StopListening();
        notices->AddRef();
        m_notices = notices;
        notices->SubAdd(MSG_NtfDocClosed, this);
    }
    return true;
}

void CNewTextRelay::StopListening()
{
    if (!m_notices)
        return;
    IMObject* notices = m_notices;
    m_notices = nullptr;
    notices->Msg(MSG_SubRemove, this);
    notices->Release();
}

void* CNewTextRelay::OnDeliver(uint32_t ticket)
{
    auto it = std::find_if(m_waiting.begin(), m_waiting.end(),
                           [ticket](const Waiting& w) { return w.ticket == ticket; });
    if (it == m_waiting.end())
        return IM_RTN_NOTHING;
    const Waiting w = *it;
    // Without the notices it listened to, a document's going was not heard.
    const bool heard = SystemNotices() == m_notices;
    Forget(ticket);
    if (!heard)
        return IM_RTN_NOTHING;
    // A document whose last view has closed since is on its way out: no
    // editor starts in it.
    if (w.viewed && MsgU32(w.doc->Msg(MSG_DocGetViewCount, nullptr)) == 0)
        return IM_RTN_NOTHING;
    auto* object = static_cast<IMObject*>(w.doc->Msg(MSG_IndexGet, MsgParm(w.id)));
    if (!object || MsgBool(object->Msg(MSG_DbIsErased, nullptr)) || MsgBool(object->Msg(MSG_DbIsTemp, nullptr)))
        return IM_RTN_NOTHING;
    object->Msg(MSG_EntEditNewText, nullptr);
    return IM_RTN_NOTHING;
}

void* CNewTextRelay::OnDocClosed(IMObject* doc)
{
    if (!doc)
        return IM_RTN_NOTHING;
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                   [doc](const Waiting& w) { return w.doc == doc; }),
                    m_waiting.end());
    if (m_waiting.empty())
        StopListening();
    return IM_RTN_NOTHING;
}
