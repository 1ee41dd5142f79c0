#include "net/NetReply.h"

#include "basekit/protocol/NetMsgs.h"
#include "http/CReplyRelay.h"

namespace netreply {

void Post(IData* result, int32_t code, IMObject* replyTo, uint32_t ref)
{
    if (!result)
        return;
    result->DataSetCode(code);
    auto* mq = static_cast<IMsgQueue*>(pgp[hMsgQueue]);
    // A number is looked up only when the reply is delivered, on the main
    // thread: the object it named may be gone by then.
    if (!replyTo && ref != 0) {
        if (!CReplyRelay::Post(mq, ref, result))
            result->Release();
        return;
    }
    if (!replyTo || !mq || !mq->MQPost(replyTo, MSG_NetReply, 0, result))
        result->Release();
}

} // namespace netreply
