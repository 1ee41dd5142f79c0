#include "http/HttpReply.h"

#include "basekit/protocol/NetMsgs.h"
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
    IMObject* target = replyTo;
    if (!target && ref != 0)
        target = static_cast<IMObject*>(MsgTo(pgp[hRefList], MSG_RefListGet, MsgParm(ref)));
    auto* mq = static_cast<IMsgQueue*>(pgp[hMsgQueue]);
    if (!target || !mq || !mq->MQPost(target, MSG_NetReply, 0, result))
        result->Release();
}

} // namespace httpreply
