#pragma once
// The end of every HTTP request: the result filled from the exchange (the
// post to the requester is net/NetReply.h).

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

} // namespace httpreply
