/*
 * Assembles one reply from whatever m_receive appends. ReadHeader gathers bytes up to the blank
 * line, keeps the header and moves any bytes past it into the body. ReadBody then finishes the
 * body by chunked decoding, by Content-Length, or by reading to the peer's close. It reads
 * m_header and the body's first bytes, so ReadHeader must run before it. Each path checks its
 * bound from m_bounds.
 */
#include "http/HttpReplyReader.h"

#include "basekit/protocol/NetMsgs.h"
#include "http/ChunkedDecoder.h"

int32_t HttpReplyReader::Forget(int32_t code)
{
    m_header.clear();
    m_body.Clear();
    m_status = 0;
    return code;
}

int32_t HttpReplyReader::ReadHeader()
{
    // A new header drops whatever an earlier reply left.
    Forget(0);
    std::string bytes;
    size_t searched = 0;
    for (;;) {
        const int32_t r = m_receive(&bytes);
        if (r != 0)
            return r;
        const size_t end = httptext::HeaderEnd(bytes, searched);
        if (end != std::string::npos) {
            // The bound covers the header up to and including its blank line. Bytes after it count
            // toward the body.
            if (end > m_bounds.header)
                return NETERR_TOOLARGE;
            m_header = bytes.substr(0, end);
            if (!m_body.Append(std::string_view(bytes).substr(end)))
                return NETERR_TOOLARGE;
            break;
        }
        // With no blank line yet, gathered bytes already past the bound end the request.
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
    std::string arrived;
    if (httptext::IsChunked(m_header)) {
        ChunkedDecoder dec;
        // The bytes that came with the header are the decoder's first input. The body is emptied
        // so that it holds only decoded data.
        arrived.assign(m_body.View());
        m_body.Clear();
        for (;;) {
            const ChunkedDecoder::State s = dec.Feed(arrived, &m_body, m_bounds.body);
            if (s == ChunkedDecoder::State::Done)
                return 0;
            if (s == ChunkedDecoder::State::Bad)
                return m_body.size() >= m_bounds.body ? NETERR_TOOLARGE : NETERR_CLOSED;
            arrived.clear();
            const int32_t r = m_receive(&arrived);
            if (r != 0)
                return r;
        }
    }
    const auto length = httptext::ContentLength(m_header);
    // ContentLength caps huge values at kMaxBody + 1, so with the default bound any such length is
    // refused here.
    if (length && *length > m_bounds.body)
        return NETERR_TOOLARGE;
    if (length) {
        // The whole body in one block of its own size: no growing, and the
        // block is what the reply hands on.
        if (!m_body.Reserve(size_t(*length)))
            return NETERR_TOOLARGE;
        while (m_body.size() < *length) {
            arrived.clear();
            const int32_t r = m_receive(&arrived);
            if (r != 0)
                return r;
            const size_t room = size_t(*length) - m_body.size();
            // Bytes past the length are cut at room: with length 100 and 90 held, only 10 bytes of
            // a 50-byte read are kept.
            if (!m_body.Append(std::string_view(arrived).substr(0, room)))
                return NETERR_TOOLARGE;
        }
        // The header read may already have put more than the length into the body, in which case
        // the loop never runs and this cuts it back.
        m_body.Truncate(size_t(*length));
        return 0;
    }
    if (!toClose)
        return 0;
    // The bytes that came with the header count against the bound too.
    for (;;) {
        // The check comes before each read, so the bytes that came with the header are tested
        // before waiting for more.
        if (m_body.size() > m_bounds.body)
            return NETERR_TOOLARGE;
        arrived.clear();
        const int32_t r = m_receive(&arrived);
        // A close is the normal end of a body read to the close.
        if (r == NETERR_CLOSED)
            return 0;
        if (r != 0)
            return r;
        if (!m_body.Append(arrived))
            return NETERR_TOOLARGE;
    }
}
