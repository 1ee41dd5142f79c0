#include "http/HttpReplyReader.h"

#include "basekit/protocol/NetMsgs.h"
#include "http/ChunkedDecoder.h"

int32_t HttpReplyReader::Forget(int32_t code)
{
    m_header.clear();
    m_body.clear();
    m_status = 0;
    return code;
}

int32_t HttpReplyReader::ReadHeader()
{
    Forget(0);
    std::string bytes;
    size_t searched = 0;
    for (;;) {
        const int32_t r = m_receive(&bytes);
        if (r != 0)
            return r;
        const size_t end = httptext::HeaderEnd(bytes, searched);
        if (end != std::string::npos) {
            if (end > m_bounds.header)
                return NETERR_TOOLARGE;
            m_header = bytes.substr(0, end);
            m_body = bytes.substr(end);
            break;
        }
        if (bytes.size() > m_bounds.header)
            return NETERR_TOOLARGE;
        // The search goes on where it stopped, less a terminator's tail.
        searched = bytes.size() > 3 ? bytes.size() - 3 : 0;
    }
    m_status = httptext::Status(m_header);
    return 0;
}

int32_t HttpReplyReader::ReadBody(bool toClose)
{
    if (httptext::IsChunked(m_header)) {
        ChunkedDecoder dec;
        std::string raw;
        raw.swap(m_body);
        for (;;) {
            const ChunkedDecoder::State s = dec.Feed(raw, &m_body, m_bounds.body);
            if (s == ChunkedDecoder::State::Done)
                return 0;
            if (s == ChunkedDecoder::State::Bad)
                return m_body.size() >= m_bounds.body ? NETERR_TOOLARGE : NETERR_CLOSED;
            raw.clear();
            const int32_t r = m_receive(&raw);
            if (r != 0)
                return r;
        }
    }
    const auto length = httptext::ContentLength(m_header);
    if (length && *length > m_bounds.body)
        return NETERR_TOOLARGE;
    if (length) {
        while (m_body.size() < *length) {
            const int32_t r = m_receive(&m_body);
            if (r != 0)
                return r;
        }
        m_body.resize(size_t(*length));
        return 0;
    }
    if (!toClose)
        return 0;
    // The bytes that came with the header count against the bound too.
    for (;;) {
        if (m_body.size() > m_bounds.body)
            return NETERR_TOOLARGE;
        const int32_t r = m_receive(&m_body);
        if (r == NETERR_CLOSED)
            return 0;
        if (r != 0)
            return r;
    }
}
