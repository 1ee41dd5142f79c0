#pragma once
// The reply of one request as it comes off its connection: the header up to
// its blank line within the header's bound, the status from it, then the
// body by its length, in chunks, or to the peer's close, within the body's
// bound. The bytes come from a receiver that appends what arrived, as the
// connection does, so that the assembly can be driven by any source.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "http/HttpBody.h"
#include "http/HttpText.h"

struct HttpReplyBounds {
    size_t header = httptext::kMaxHeader;
    size_t body = httptext::kMaxBody;
};

class HttpReplyReader {
public:
    // Appends what arrived: 0, or the code that ends the request (NETERR_CLOSED when
    // the peer closed).
    using Receive = std::function<int32_t(std::string*)>;

    explicit HttpReplyReader(Receive receive, HttpReplyBounds bounds = {})
        : m_receive(std::move(receive)), m_bounds(bounds)
    {
    }

    // Drops the reply read so far and answers the code.
    int32_t Forget(int32_t code);
    // Receives the header and reads its status: 0 or the code that ends the
    // request (NETERR_TOOLARGE for a header beyond its bound).
    int32_t ReadHeader();
    // Reads the body after the header; without a length and not chunked, to
    // the peer's close when toClose, else not at all. A length the header
    // gives is made room for at once, so the body is one block of its own
    // size. 0 or the code (NETERR_TOOLARGE for a body beyond its bound).
    int32_t ReadBody(bool toClose);

    const std::string& Header() const { return m_header; }
    int32_t Status() const { return m_status; }
    HttpBody& Body() { return m_body; }

private:
    Receive m_receive;
    HttpReplyBounds m_bounds;
    std::string m_header;
    HttpBody m_body;
    int32_t m_status = 0;
};
