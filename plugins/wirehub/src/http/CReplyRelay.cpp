/*
 * Delivers worker replies by reference number. Post copies the number and the result onto a queue,
 * addressed to one shared relay; Msg runs when that queue delivers the record, looks the number up
 * and passes the result on.
 */
#include "http/CReplyRelay.h"

#include "basekit/attributes/IRefList.h"
#include "basekit/protocol/NetMsgs.h"

namespace {

CReplyRelay& Relay()
{
    static CReplyRelay relay;
    return relay;
}

}  // namespace

void* CReplyRelay::Msg(MSGDISPATCH)
{
    if (MSGID != MSG_NetRelayReply)
        return IM_RTN_NULL;
    MPARMPTR(const Reply*, r);
    if (!r || !r->result)
        return IM_RTN_NULL;
    // Reference 0 is never looked up. Both it and a number that names nothing lead to the result
    // being released.
    auto* target = r->ref ? static_cast<IMObject*>(MsgTo(pgp[hRefList], MSG_RefListGet, MsgParm(r->ref))) : nullptr;
    if (target)
        target->Msg(MSG_NetReply, r->result);
    else
        r->result->Release();
    return IM_RTN_NULL;
}

bool CReplyRelay::Post(IMsgQueue* mq, uint32_t ref, IData* result)
{
    Reply r{ref, result};
    return mq && mq->MQPost(&Relay(), MSG_NetRelayReply, uint32_t(sizeof r), &r);
}
