/*
 * Wraps one socket from netsock, with a TLS channel over it when asked, and bounds the whole
 * exchange by a deadline fixed when the object is made. Each send and receive first re-arms the
 * socket's time-outs from what is left of that deadline. Open connects, registers the descriptor
 * with the gate so a stop can shut it down, then starts TLS when asked. Close undoes this in
 * reverse: TLS first, then untrack and close.
 */
#include "net/NetConn.h"

#include <cerrno>
#include <sys/socket.h>
#include <sys/time.h>

#include "basekit/protocol/NetMsgs.h"
#include "net/NetErrors.h"
#include "net/NetLimits.h"
#include "net/NetSocket.h"
#include "net/WorkerGate.h"

// The deadline is set here, not in Open, so time before Open and any second Open all count against
// the same request time.
NetConn::NetConn() : m_deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(Limits().requestMs.load())) {}

NetConn::~NetConn() { Close(); }

// The socket's time-outs: the idle time, never past the request's end;
// false when the request's time is up.
bool NetConn::ArmTimeout()
{
    // Example: 5000 ms left with idleMs 30000 gives a 5000 ms time-out; 90000 ms left gives 30000.
    // 1500 ms becomes timeval {1, 500000}.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0)
        return false;
    long ms = left < Limits().idleMs.load() ? long(left) : long(Limits().idleMs.load());
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    return true;
}

int32_t NetConn::Open(uint32_t address, int32_t port, bool secure, const std::string& host)
{
    // A second Open drops the earlier socket and channel first.
    Close();
    int32_t err = 0;
    m_fd = netsock::Connect(address, port, &err);
    // Every failure but a time-out is reported as NETERR_NOCONNECT, whatever the socket error was.
    if (m_fd < 0)
        return err == NETERR_TIMEDOUT ? NETERR_TIMEDOUT : NETERR_NOCONNECT;
    // Tracked before anything can block; if the gate is already stopping, Track shuts the socket
    // down at once.
    Gate().Track(m_fd);
    if (!ArmTimeout())
        return NETERR_TIMEDOUT;
    return secure ? Secure(host) : 0;
}

int32_t NetConn::Secure(const std::string& host)
{
    if (m_fd < 0)
        return kNetNotConnected;
    if (m_tls)
        return NETERR_SECURE;
    m_tls = std::make_unique<hk::TlsChannel>();
    if (!m_tls->Start(m_fd, host)) {
        // On failure the connection stays open and plain; the caller closes it.
        m_tls.reset();
        return NETERR_SECURE;
    }
    return 0;
}

int32_t NetConn::SendAll(const std::string& bytes)
{
    if (m_fd < 0)
        return kNetNotConnected;
    if (!ArmTimeout())
        return NETERR_TIMEDOUT;
    if (!m_tls)
        return netsock::SendAll(m_fd, bytes.data(), bytes.size());
    size_t done = 0;
    while (done < bytes.size()) {
        // TLS may take only part of the bytes, so loop; ArmTimeout runs once for the whole send,
        // not per piece.
        long r = m_tls->Send(bytes.data() + done, bytes.size() - done);
        if (r <= 0)
            return netsock::ErrorFromErrno(errno);
        done += size_t(r);
    }
    return 0;
}

int32_t NetConn::RecvRaw(char* buf, size_t n, size_t* got)
{
    *got = 0;
    if (m_fd < 0)
        return kNetNotConnected;
    if (!ArmTimeout())
        return NETERR_TIMEDOUT;
    long count = 0;
    if (m_tls) {
        count = m_tls->Recv(buf, n);
        if (count < 0)
            return netsock::ErrorFromErrno(errno);
        if (count == 0)
            return NETERR_CLOSED;
    } else {
        int32_t r = netsock::Recv(m_fd, buf, n, &count);
        if (r != 0)
            return r;
    }
    *got = size_t(count);
    return 0;
}

int32_t NetConn::Recv(std::string* into)
{
    char buf[4096];
    size_t got = 0;
    const int32_t r = RecvRaw(buf, sizeof buf, &got);
    // into is changed only on success.
    if (r == 0)
        into->append(buf, got);
    return r;
}

void NetConn::Close()
{
    // The channel runs over the descriptor, so it goes before the descriptor is closed.
    if (m_tls) {
        m_tls.reset();
    }
    if (m_fd >= 0) {
        // Untracked before closing, so the gate never holds a number the system may already have
        // given to another socket.
        Gate().Untrack(m_fd);
        netsock::Close(m_fd);
        m_fd = -1;
    }
}
