#pragma once
// One connection to a mail server: plain, secure from the start, or made
// secure by the server's STARTTLS or STLS, with the request time-outs of
// the service; commands go out as 8-bit lines, replies come back whole
// within their bounds.

#include <cstdint>
#include <string>

#include "net/NetConn.h"

// The server and port an account's server text names: "host" or
// "host:port"; port 0 when none is named, -1 when the text is not a name.
struct MailServer {
    std::string host;
    int32_t port = 0;
};
MailServer ParseMailServer(const std::u16string& text);

class MailConn {
public:
    static constexpr size_t kMaxReply = 64 * 1024;          // one SMTP reply or POP3 line
    static constexpr size_t kMaxMessage = 64u * 1024 * 1024; // one retrieved message

    // 0, -1 when no connection could be made, the time-out code, or NETERR_SECURE.
    int32_t Open(uint32_t address, int32_t port, bool secure, const std::string& host);
    // 0 or NETERR_SECURE; bytes the server sent ahead of the secure channel are
    // refused, since nothing proves where they came from.
    int32_t Secure(const std::string& host);
    bool IsOpen() const { return m_open; }
    int32_t Send(const std::string& bytes);
    // One whole reply: 0, or NETERR_CLOSED, NETERR_TOOLARGE beyond the bound, a time-out or a
    // socket error.
    int32_t ReadSmtp(std::string* reply);
    int32_t ReadPop3Line(std::string* line);
    int32_t ReadPop3Multi(std::string* answer);
    void Close();

private:
    template <class End>
    int32_t ReadUntil(End end, size_t bound, std::string* out);
    NetConn m_conn;
    std::string m_buf;
    bool m_open = false;
};
