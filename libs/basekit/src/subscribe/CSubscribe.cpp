#include "subscribe/CSubscribe.h"

#include <new>

#include "basekit/arrays/IArray.h"

namespace {

constexpr uint32_t kSubscriberGrow = 64;
constexpr uint32_t kSubscriberRoom = 64;

} // namespace

ISubscribe* MakeSubscribe(IMObject* source)
{
    IArray* entries = MakeArray(sizeof(CSubscribe::Entry), kSubscriberGrow, alignof(CSubscribe::Entry));
    if (!entries)
        return nullptr;
    entries->ArrayReserve(kSubscriberRoom);
    auto* sub = new (std::nothrow) CSubscribe(source, entries);
    if (!sub)
        entries->Release();
    return sub;
}

CSubscribe::~CSubscribe()
{
    m_entries->Release();
}

void* CSubscribe::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SubPublish: return OnPublish(MPPTR);
    case MSG_SubAdd: return OnAdd(MPPTR);
    case MSG_SubRemove: return OnRemove(MPPTR);
    case MSG_SubNotify:
    case MSG_SubAll: return IM_RTN_NOTHING;
    case MSG_SubHasSubscribers: return MsgParmBool(m_live != 0);
    }
    return OnNotice(MSGID, MPPTR);
}

// A publication of a subscribe or unsubscribe is that request itself, so a
// window's publisher can be managed through the same road it publishes on.
// Whatever happens, the answer is 0: the subscribers' answers are dropped.
void* CSubscribe::OnPublish(MSGP)
{
    MPARMPTR(MSGS_SubPublish*, m);
    if (!m)
        return IM_RTN_NOTHING;
    if (m->msgId == MSG_SubAdd)
        return OnAdd(m->parm);
    if (m->msgId == MSG_SubRemove)
        return OnRemove(m->parm);
    if (m_live != 0) {
        MSGS_SubNotify notify{m_source, m->msgId, m->parm};
        Deliver(m->msgId, MSG_SubNotify, &notify);
    }
    return IM_RTN_NOTHING;
}

void* CSubscribe::OnAdd(MSGP)
{
    MPARMPTR(MSGS_SubAdd*, m);
    if (!m)
        return IM_RTN_NOTHING;
    Entry add{m->msgId, m->subscriber};
    for (uint32_t i = 0;; ++i) {
        auto* e = static_cast<Entry*>(m_entries->ArrayAt(i));
        if (!e)
            break;
        if (e->msgId == 0) {
            *e = add;
            m_live += Live(add) ? 1 : 0;
            return IM_RTN_NOTHING;
        }
    }
    if (m_entries->ArrayAppend(&add, 1))
        m_live += Live(add) ? 1 : 0;
    return IM_RTN_NOTHING;
}

void* CSubscribe::OnRemove(MSGP)
{
    MPARMPTR(IMObject*, subscriber);
    for (uint32_t i = 0;; ++i) {
        auto* e = static_cast<Entry*>(m_entries->ArrayAt(i));
        if (!e)
            break;
        if (e->subscriber == subscriber) {
            m_live -= Live(*e) ? 1 : 0;
            *e = Entry{0, nullptr};
        }
    }
    return IM_RTN_NOTHING;
}

void* CSubscribe::OnNotice(uint32_t id, MSGP)
{
    Deliver(id, id, MPPTR);
    return IM_RTN_NOTHING;
}

// The array is asked for each index in turn and the entry read before the
// call: a subscriber may add entries (which may move the array) or remove
// itself while it is being told. Additions are reached in the same pass;
// removed entries are free and skipped. A free entry's id is 0, so id 0
// itself reaches only the subscribers to every id.
void CSubscribe::Deliver(uint32_t heard, uint32_t msg, void* parm)
{
    for (uint32_t i = 0;; ++i) {
        auto* e = static_cast<Entry*>(m_entries->ArrayAt(i));
        if (!e)
            break;
        Entry now = *e;
        if (now.msgId == 0 || !now.subscriber)
            continue;
        if (now.msgId == heard || now.msgId == MSG_SubAll)
            now.subscriber->Msg(msg, parm);
    }
}
