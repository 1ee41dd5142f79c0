#pragma once
// A TLS client over a socket that is already connected: TLS 1.2 or newer,
// the peer's certificate checked against the system's trust store (the
// default verify paths, which SSL_CERT_FILE and SSL_CERT_DIR may point
// elsewhere) and against the host name the caller meant, which is also
// sent as the server name. Nothing turns the checks off. The channel does
// not own the socket: the caller closes it after Close.

#include <cstddef>
#include <string>

namespace hk {

class TlsChannel {
public:
    TlsChannel();
    ~TlsChannel();
    TlsChannel(const TlsChannel&) = delete;
    TlsChannel& operator=(const TlsChannel&) = delete;

    // The handshake on fd for host (a name or a dotted address); true when
    // the channel is up and the peer proved to be host. On false, Why()
    // says what failed, and nothing has been sent but the handshake.
    bool Start(int fd, const std::string& host);
    // Like send/recv: the count moved, 0 from Recv when the peer closed, -1
    // on failure with errno set (EAGAIN/EWOULDBLOCK when a time-out of the
    // socket ran out, ECONNRESET for a broken channel).
    long Send(const void* data, size_t n);
    long Recv(void* buf, size_t n);
    // Sends the closing alert when the channel is up; the socket stays open.
    void Close();
    const std::string& Why() const { return m_why; }

private:
    void* m_ctx = nullptr;   // SSL_CTX
    void* m_ssl = nullptr;   // SSL
    std::string m_why;
};

} // namespace hk
