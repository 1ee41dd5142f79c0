#include "net/NetReply.h"

#include "basekit/protocol/NetMsgs.h"
#include "basekit/relay/CRelay.h"

namespace {

void ReleaseResult(void* parm)
{
    static_cast<IData*>(parm)->Release();
}

// A reply to a number goes on to the object the number names when it is
// delivered, and is let go when it names nobody then.
constexpr CRelay::Route kReplyRoutes[] = {
    {MSG_NetRelayReply, MSG_NetReply, CRelay::Take::kLast, nullptr, ReleaseResult}};

// Posts the result to a relay made for it here, which the post hands over
// whole to the main thread; false when nothing was posted.
bool PostToNumber(IMsgQueue* mq, uint32_t ref, IData* result)
{
    CRelay* relay = mq ? CRelay::ToRef(ref, kReplyRoutes) : nullptr;
    if (!relay)
        return false;
    if (mq->MQPost(relay, MSG_NetRelayReply, 0, result))
        return true;
    relay->Release();
    return false;
}

} // namespace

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
        if (!PostToNumber(mq, ref, result))
            result->Release();
        return;
    }
    if (!replyTo || !mq || !mq->MQPost(replyTo, MSG_NetReply, 0, result))
        result->Release();
}

} // namespace netreply
