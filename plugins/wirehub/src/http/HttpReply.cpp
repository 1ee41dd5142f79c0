/*
 * Turns a finished body into the result's payload. The kind comes from asking the services object
 * about the URL's path. The block is then decoded into an image, handed over as a byte array, or
 * widened into text, and the body is emptied.
 */
#include "http/HttpReply.h"

#include <algorithm>
#include <string_view>

#include "basekit/protocol/NetMsgs.h"
#include "http/HttpBody.h"
#include "http/HttpExchange.h"
#include "http/HttpText.h"

namespace httpreply {

IStr* BodyText(const HttpBody& body)
{
    const std::string_view bytes = body.View();
    // find gives npos when there is no zero byte, and min turns that into the whole size.
    const size_t n = std::min(bytes.find('\0'), bytes.size());
    IStr* s = MakeStr();
    if (!s || n == 0)
        return s;
    // Room for the text once, then the bytes widened into it: no text of
    // the whole body in between.
    s->StrReserve(uint32_t(n));
    s->StrAppendNA(bytes.data(), uint32_t(n));
    return s;
}

int32_t SetContent(IData* result, const HttpTarget& t, HttpBody& body, int32_t code, bool textOnly)
{
    if (body.empty())
        return code;
    uint32_t kind = 1;
    if (!t.pathOnly.empty() && !textOnly) {
        const std::u16string path(t.pathOnly.begin(), t.pathOnly.end());
        // A text-only request, or a URL without a path, skips this query and stays text.
        kind = MsgU32(MsgTo(KvServices(), MSG_SvcFileKind, const_cast<char16_t*>(path.c_str())));
        if (kind == 2) {
            IImage* img = MakeImage(path.c_str(), body.View().data(), uint32_t(body.size()));
            if (img) {
                body.Clear();
                result->DataSetImage(img);
                return code;
            }
            // A failed decode sets the error code but still delivers the bytes as text.
            code = NETERR_IMAGEDECODE;
            kind = 1;
        }
    }
    if (kind == 3) {
        const uint32_t n = uint32_t(body.size());
        // n is read before Take, because Take empties the body when it hands its block to
        // MakeArray.
        if (IArray* a = MakeArray(body.Take(), n))
            result->DataSetArray(a);
        return code;
    }
    IStr* s = BodyText(body);
    body.Clear();
    if (s)
        result->DataSetStr(s);
    return code;
}

} // namespace httpreply
