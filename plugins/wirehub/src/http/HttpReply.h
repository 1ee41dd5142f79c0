#pragma once
// The end of every HTTP request: the result filled from the exchange and
// posted to the requester through the main message queue.

#include <basekit.h>

#include <string>

class HttpBody;
class HttpExchange;
struct HttpTarget;

namespace httpreply {

// The body as the payload: an image for an image path, bytes for other
// files (the body's own block, handed over), else text; a failed image
// becomes text with code 1007. textOnly forces text (a failed request, a
// page that begins "<!"). The body is empty afterwards.
int32_t SetContent(IData* result, const HttpTarget& t, HttpBody& body, int32_t code, bool textOnly);
// The body as text: its bytes up to the first zero byte, one unit each.
IStr* BodyText(const HttpBody& body);
// Sets the code and posts MSG_NetReply to replyTo, or to the object that
// ref names in the reference list when the reply is delivered; with
// neither, or when that number names nobody then, the result is released.
void Post(IData* result, int32_t code, IMObject* replyTo, uint32_t ref);

} // namespace httpreply
