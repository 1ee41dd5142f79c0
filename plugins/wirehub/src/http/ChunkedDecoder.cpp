/*
 * Decodes a chunked body as it arrives. Feed runs a small state machine whose place is kept in
 * m_step, m_line and m_left between calls, so a size line or a chunk may be split over any number
 * of feeds. Chunk data goes straight into the caller's HttpBody. Size lines, the CR LF after each
 * chunk and trailer lines are gathered in m_line, up to kMaxLine bytes. Once Done or Bad is
 * reached, later feeds read nothing and return that same state.
 */
#include "http/ChunkedDecoder.h"

namespace {

constexpr size_t kMaxLine = 4096;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

ChunkedDecoder::State ChunkedDecoder::Feed(std::string_view bytes, HttpBody* out, size_t limit)
{
    size_t i = 0;
    while (i < bytes.size() && m_step != Step::Done && m_step != Step::Bad) {
        if (m_step == Step::Data) {
            // take is the smaller of what remains in this feed and what the chunk still owes, so
            // bytes of the next size line are never taken as data.
            size_t take = bytes.size() - i < m_left ? bytes.size() - i : m_left;
            if (out->size() + take > limit || !out->Append(bytes.substr(i, take))) {
                m_step = Step::Bad;
                break;
            }
            i += take;
            m_left -= take;
            if (m_left == 0)
                m_step = Step::DataEnd;
            continue;
        }
        // Size lines, the CR LF after data and trailer lines are read whole.
        char c = bytes[i++];
        if (c != '\n') {
            if (m_line.size() >= kMaxLine) {
                m_step = Step::Bad;
                break;
            }
            m_line += c;
            continue;
        }
        // A bare LF ends a line as well as CR LF.
        if (!m_line.empty() && m_line.back() == '\r')
            m_line.pop_back();
        if (m_step == Step::DataEnd) {
            m_step = m_line.empty() ? Step::Size : Step::Bad;
        } else if (m_step == Step::Trailer) {
            if (m_line.empty())
                m_step = Step::Done;
        } else {
            size_t n = 0;
            size_t k = 0;
            // The leading hex digits give the size, so "1a;name=v" gives 26. A size over limit is
            // refused digit by digit, before n can grow further.
            for (; k < m_line.size() && HexDigit(m_line[k]) >= 0; ++k) {
                n = n * 16 + size_t(HexDigit(m_line[k]));
                if (n > limit) {
                    m_step = Step::Bad;
                    break;
                }
            }
            if (m_step == Step::Bad)
                break;
            // After the digits only an extension (';') or blanks may follow. An empty line or one
            // that starts with a non-hex character is Bad.
            if (k == 0 || (k < m_line.size() && m_line[k] != ';' && m_line[k] != ' ' && m_line[k] != '\t')) {
                m_step = Step::Bad;
                break;
            }
            m_left = n;
            // Size 0 marks the last chunk. The trailer lines that follow are skipped until a blank
            // line ends the body.
            m_step = n == 0 ? Step::Trailer : Step::Data;
        }
        m_line.clear();
    }
    if (m_step == Step::Done)
        return State::Done;
    return m_step == Step::Bad ? State::Bad : State::More;
}
