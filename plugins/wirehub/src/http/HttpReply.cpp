#include "http/HttpReply.h"

#include "basekit/protocol/NetMsgs.h"
#include "http/CReplyRelay.h"
#include "http/HttpExchange.h"
#include "http/HttpText.h"

namespace httpreply {

int32_t SetContent(IData* result, const HttpTarget& t, std::string& body, int32_t code, bool textOnly)
{
    if (body.empty())
        return code;
    uint32_t kind = 1;
    if (!t.pathOnly.empty() && !textOnly) {
        const std::u16string path(t.pathOnly.begin(), t.pathOnly.end());
        kind = MsgU32(MsgTo(KvServices(), MSG_SvcFileKind, const_cast<char16_t*>(path.c_str())));
        if (kind == 2) {
            IImage* img = MakeImage(path.c_str(), body.data(), uint32_t(body.size()));
            if (img) {
                result->DataSetImage(img);
                return code;
            }
            code = NETERR_IMAGEDECODE;
            kind = 1;
        }
    }
    if (kind == 3) {
        IArray* a = MakeArrayCopy(reinterpret_cast<const uint8_t*>(body.data()), uint32_t(body.size()));
        if (a)
            result->DataSetArray(a);
        return code;
    }
    const std::u16string text = httptext::Widen(body);
    if (IStr* s = MakeStr(text.c_str(), uint32_t(text.size())))
        result->DataSetStr(s);
    return code;
}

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

} // namespace httpreply
