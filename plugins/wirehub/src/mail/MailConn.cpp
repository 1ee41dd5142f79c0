/*
 * Parses an account's server text into a host and port, and wraps a NetConn with a receive buffer
 * so that each read returns exactly one whole reply. Bytes received past the end of a reply stay
 * in m_buf for the next read. Close clears them, and Secure refuses to upgrade while any are held.
 * Open closes any earlier connection first and closes again when the new one fails, so m_open is
 * true only while a connection stands. Sends and reads on a closed connection return
 * kNetNotConnected.
 */
#include "mail/MailConn.h"

#include "basekit/protocol/NetMsgs.h"
#include "hostkit/Utf.h"
#include "mail/MailReply.h"
#include "net/NetErrors.h"

// Blanks and tabs at both ends are dropped, and the port is the digits after the last colon.
// Examples: " smtp:587 " gives host "smtp" and port 587; "smtp:", "smtp:0", "smtp:x" or
// "smtp:70000" give port -1 with an empty host; "smtp" keeps port 0.
MailServer ParseMailServer(const std::u16string& text)
{
    MailServer s;
    std::string t = hk::Utf16ToUtf8(text);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.pop_back();
    size_t lead = 0;
    while (lead < t.size() && (t[lead] == ' ' || t[lead] == '\t'))
        ++lead;
    t.erase(0, lead);
    const size_t colon = t.rfind(':');
    if (colon != std::string::npos) {
        int64_t port = 0;
        bool digits = colon + 1 < t.size();
        for (size_t i = colon + 1; i < t.size() && digits; ++i) {
            digits = t[i] >= '0' && t[i] <= '9';
            port = port * 10 + (t[i] - '0');
            // The loop stops as soon as the value passes 65535, so a long run of digits cannot
            // overflow port.
            digits = digits && port <= 65535;
        }
        if (!digits || port == 0) {
            s.port = -1;
            return s;
        }
        s.port = int32_t(port);
        t.resize(colon);
    }
    s.host = t;
    return s;
}

int32_t MailConn::Open(uint32_t address, int32_t port, bool secure, const std::string& host)
{
    Close();
    m_open = true;
    const int32_t r = m_conn.Open(address, port, secure, host);
    // Closing here leaves m_open false and the buffer empty after any failed open.
    if (r != 0)
        Close();
    return r;
}

int32_t MailConn::Secure(const std::string& host)
{
    if (!m_buf.empty())
        return NETERR_SECURE;
    return m_conn.Secure(host);
}

int32_t MailConn::Send(const std::string& bytes)
{
    return m_open ? m_conn.SendAll(bytes) : kNetNotConnected;
}

template <class End>
int32_t MailConn::ReadUntil(End end, size_t bound, std::string* out)
{
    if (!m_open)
        return kNetNotConnected;
    for (;;) {
        // end gives the length of one complete reply at the buffer's start, or 0 while it is
        // incomplete. Only that reply is handed out; bytes after it wait for the next read.
        const size_t n = end(m_buf);
        if (n > 0) {
            out->assign(m_buf, 0, n);
            m_buf.erase(0, n);
            return 0;
        }
        // The bound is checked only while no complete reply has been found, so the buffer can pass
        // the bound by at most one received chunk before the error.
        if (m_buf.size() > bound)
            return NETERR_TOOLARGE;
        const int32_t r = m_conn.Recv(&m_buf);
        if (r != 0)
            return r;
    }
}

int32_t MailConn::ReadSmtp(std::string* reply)
{
    return ReadUntil([](const std::string& b) { return mailreply::SmtpEnd(b); }, kMaxReply, reply);
}

int32_t MailConn::ReadPop3Line(std::string* line)
{
    return ReadUntil([](const std::string& b) { return mailreply::Pop3LineEnd(b); }, kMaxReply, line);
}

int32_t MailConn::ReadPop3Multi(std::string* answer)
{
    // The end is looked for from where the last look stopped, so that a
    // large message is not scanned again with every chunk.
    size_t scanned = 0;
    return ReadUntil(
        [&](const std::string& b) -> size_t {
            // A reply that is not positive is a single status line and has no dot line.
            if (b.empty() || b[0] != '+')
                return mailreply::Pop3LineEnd(b);   // a negative status line ends the answer
            // The search restarts 5 bytes before the previous end, so a "\r\n.\r\n" split across
            // two chunks is still found. The full line-by-line walk runs only once that sequence
            // has been seen.
            const size_t from = scanned > 5 ? scanned - 5 : 0;
            scanned = b.size();
            const size_t dot = b.find("\r\n.\r\n", from);
            if (dot == std::string::npos)
                return 0;
            return mailreply::Pop3MultiEnd(b);
        },
        kMaxMessage, answer);
}

void MailConn::Close()
{
    m_conn.Close();
    m_buf.clear();
    m_open = false;
}
