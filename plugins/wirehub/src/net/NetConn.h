#pragma once
// One connection of a worker's exchange (an HTTP request, a mail session):
// plain TCP, or TLS over it from the start or once the peer agrees, with the
// request's time-outs, known to the worker gate while it is open.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "hostkit/TlsChannel.h"

class NetConn {
public:
    NetConn();
    ~NetConn();
    NetConn(const NetConn&) = delete;
    NetConn& operator=(const NetConn&) = delete;

    // 0; -1 when no connection could be made; the time-out code; NETERR_SECURE
    // when the secure channel could not be set up or the peer not proved.
    int32_t Open(uint32_t address, int32_t port, bool secure, const std::string& host);
    // Turns the open plain connection secure (a mail server's STARTTLS):
    // 0, or NETERR_SECURE when the channel could not be set up or the peer not
    // proved to be host.
    int32_t Secure(const std::string& host);
    int32_t SendAll(const std::string& bytes);
    // Appends at most 4096 bytes: 0, NETERR_CLOSED when the peer closed, the time-out
    // code, or the socket error.
    int32_t Recv(std::string* into);
    void Close();

private:
    // One receive into buf: 0 and *got bytes, or the answer above.
    int32_t RecvRaw(char* buf, size_t n, size_t* got);
    bool ArmTimeout();
    int m_fd = -1;
    std::unique_ptr<hk::TlsChannel> m_tls;
    std::chrono::steady_clock::time_point m_deadline;
};
