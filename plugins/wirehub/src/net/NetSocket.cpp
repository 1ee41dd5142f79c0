/*
 * Blocking IPv4 TCP on POSIX sockets: name and service look-ups, a connect with a bounded wait,
 * whole sends, single receives, listening, accepting and reading addresses. Each failure is turned
 * into the service's numbering through the errno table or the resolver switch, and an errno
 * without a row passes through unchanged. Sockets are made close-on-exec, and connected and
 * accepted ones get the idle send and receive time-outs; -1 stands for no socket.
 */
#include "net/NetSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "basekit/protocol/NetMsgs.h"
#include "net/NetErrors.h"

namespace netsock {

namespace {

struct ErrnoRow {
    int e;
    int32_t code;
};

// errno to the service's numbers; an errno without a row keeps its value.
constexpr ErrnoRow kErrnoRows[] = {
    {EINTR, 10004},        {EBADF, kNetBadDescriptor}, {EACCES, 10013},       {EPERM, 10013},
    {EFAULT, 10014},       {EINVAL, 10022},       {EMFILE, 10024},       {ENFILE, 10024},
    {EWOULDBLOCK, NETERR_TIMEDOUT}, {EINPROGRESS, 10036},  {EALREADY, 10037},     {ENOTSOCK, kNetNotASocket},
    {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},     {EPROTOTYPE, 10041},   {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045}, {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047}, {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},
    {ENETUNREACH, 10051},  {ENETRESET, 10052},    {ECONNABORTED, 10053}, {ECONNRESET, 10054},
    {EPIPE, 10054},        {ENOBUFS, kNetNoBuffers}, {ENOMEM, kNetNoBuffers},  {EISCONN, 10056},
    {ENOTCONN, kNetNotConnected}, {ESHUTDOWN, 10058},    {ETOOMANYREFS, 10059}, {ETIMEDOUT, NETERR_TIMEDOUT},
    {ECONNREFUSED, 10061}, {ELOOP, 10062},        {ENAMETOOLONG, 10063}, {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065}, {ENOTEMPTY, 10066},    {EUSERS, 10068},       {EDQUOT, 10069},
    {ESTALE, 10070},       {EREMOTE, 10071},
};

// Only the errno keys must differ; several errno values may share a code, as EACCES and EPERM do.
// EWOULDBLOCK maps to the time-out because a blocking socket whose SO_RCVTIMEO or SO_SNDTIMEO runs
// out fails with it.
static_assert(KeysOnce(kErrnoRows, [](const ErrnoRow& r) { return r.e; }), "each errno has one code");

// HostAddress and ServicePort refuse longer names before any look-up.
constexpr size_t kMaxName = 259;

void SetTimeouts(int fd)
{
    // Whole seconds only: 30000 ms gives {30, 0}. NetConn replaces these with its own time-outs
    // after Connect.
    timeval tv{kIdleTimeoutMs / 1000, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// A new IPv4 stream socket, or -1 and *err.
int NewStream(int32_t* err)
{
    // SOCK_CLOEXEC keeps the socket from passing into a program started by exec.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        *err = ErrorFromErrno(errno);
    return fd;
}

sockaddr_in Addr(uint32_t address, int32_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    // Address and port arrive in host order and are stored in network order.
    a.sin_addr.s_addr = htonl(address);
    return a;
}

} // namespace

// Example: ECONNRESET and EPIPE both give 10054; an errno with no row comes back as its own value.
int32_t ErrorFromErrno(int e)
{
    for (const ErrnoRow& r : kErrnoRows)
        if (r.e == e)
            return r.code;
    return e;
}

int32_t ErrorFromResolver(int e)
{
    // EAI_NODATA is not defined on every system, hence the guard; any other result, such as
    // EAI_SERVICE, becomes kNetNoAddress.
    switch (e) {
    case EAI_NONAME:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
        return kNetHostNotFound;
    case EAI_AGAIN:
        return kNetTryAgain;
    case EAI_FAIL:
    case EAI_MEMORY:
        return kNetNoRecovery;
    default:
        return kNetNoAddress;
    }
}

uint32_t HostAddress(const char* host, int32_t* error)
{
    // Lets a caller pass null for error; the result then goes nowhere.
    int32_t dummy = 0;
    int32_t& err = error ? *error : dummy;
    if (!host || std::strlen(host) > kMaxName) {
        err = -1;
        return 0;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    int r = getaddrinfo(host, nullptr, &hints, &list);
    if (r != 0 || !list) {
        // EAI_SYSTEM means the resolver left its reason in errno.
        err = r == EAI_SYSTEM ? ErrorFromErrno(errno) : ErrorFromResolver(r);
        return 0;
    }
    // Only the first address is used. The hints ask for IPv4, so the entry is a sockaddr_in; the
    // list is freed after reading it.
    uint32_t a = ntohl(reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(list);
    err = 0;
    return a;
}

int32_t ServicePort(const char* service, int32_t* port)
{
    int32_t dummy = 0;
    int32_t& out = port ? *port : dummy;
    out = 0;
    if (!service || std::strlen(service) > kMaxName)
        return kNetNoAddress;
    servent se{};
    servent* found = nullptr;
    char buf[1024];
    // The reentrant form, with a null protocol so any protocol matches; on failure the port stays
    // 0.
    if (getservbyname_r(service, nullptr, &se, buf, sizeof buf, &found) != 0 || !found)
        return kNetNoAddress;
    // s_port is in network order, held in an int.
    out = ntohs(static_cast<uint16_t>(found->s_port));
    return 0;
}

int Connect(uint32_t address, int32_t port, int32_t* error)
{
    int32_t dummy = 0;
    int32_t& err = error ? *error : dummy;
    const int fd = NewStream(&err);
    if (fd < 0)
        return kNoSocket;
    // A non-blocking connect bounded by a poll, then blocking again.
    int flags = fcntl(fd, F_GETFL, 0);
    // Non-blocking, so connect returns EINPROGRESS at once and the wait can be bounded by poll.
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    sockaddr_in a = Addr(address, port);
    int r = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (r != 0 && errno == EINPROGRESS) {
        // The socket turns writable when the connect completes or fails; EINTR restarts the poll
        // with the full wait.
        pollfd p{fd, POLLOUT, 0};
        int n;
        do
            n = poll(&p, 1, kConnectTimeoutMs);
        while (n < 0 && errno == EINTR);
        // Nothing within kConnectTimeoutMs (10 s): the time-out code, not the socket error.
        if (n == 0) {
            ::close(fd);
            err = NETERR_TIMEDOUT;
            return kNoSocket;
        }
        int soErr = 0;
        socklen_t len = sizeof soErr;
        // SO_ERROR holds the connect's own outcome.
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &soErr, &len);
        r = (n > 0 && soErr == 0) ? 0 : -1;
        // If poll itself failed, its errno is kept; otherwise the connect's error is reported.
        errno = n < 0 ? errno : soErr;
    }
    // Also catches a connect that failed at once without EINPROGRESS.
    if (r != 0) {
        err = ErrorFromErrno(errno);
        ::close(fd);
        return kNoSocket;
    }
    // Blocking again, so each later send and receive is bounded by the socket time-outs instead.
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    SetTimeouts(fd);
    err = 0;
    return fd;
}

int32_t SendAll(int fd, const void* bytes, size_t n)
{
    const auto* p = static_cast<const char*>(bytes);
    while (n > 0) {
        // MSG_NOSIGNAL: a closed peer gives EPIPE (10054) instead of a SIGPIPE that would end the
        // process.
        ssize_t r = ::send(fd, p, n, MSG_NOSIGNAL);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return ErrorFromErrno(errno);
        }
        // A partial send moves on and sends the rest; an interrupted one is retried from the same
        // place.
        p += r;
        n -= static_cast<size_t>(r);
    }
    return 0;
}

int32_t Recv(int fd, void* buf, size_t n, long* got)
{
    ssize_t r;
    do
        r = ::recv(fd, buf, n, 0);
    while (r < 0 && errno == EINTR);
    if (got)
        *got = r < 0 ? -1 : static_cast<long>(r);
    if (r < 0)
        return ErrorFromErrno(errno);
    // A zero-byte receive means the peer closed: NETERR_CLOSED with *got 0.
    return r == 0 ? NETERR_CLOSED : 0;
}

int Listen(uint32_t address, int32_t port, int32_t* error)
{
    int32_t dummy = 0;
    int32_t& err = error ? *error : dummy;
    const int fd = NewStream(&err);
    if (fd < 0)
        return kNoSocket;
    int one = 1;
    // Lets the port be bound again while old connections on it are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = Addr(address, port);
    // The system caps the INT_MAX backlog at its own limit.
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, INT_MAX) != 0) {
        err = ErrorFromErrno(errno);
        ::close(fd);
        return kNoSocket;
    }
    err = 0;
    return fd;
}

int Accept(int fd, int32_t* error)
{
    int32_t dummy = 0;
    int32_t& err = error ? *error : dummy;
    int s;
    do
        s = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    while (s < 0 && errno == EINTR);
    if (s < 0) {
        err = ErrorFromErrno(errno);
        return kNoSocket;
    }
    SetTimeouts(s);
    err = 0;
    return s;
}

void Close(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

void Shutdown(int fd)
{
    // Wakes every call blocked on the socket; the descriptor stays valid until Close.
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

uint32_t PeerAddress(int fd, int32_t* port)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    // An unconnected or non-IPv4 socket gives address 0 and port 0.
    if (fd < 0 || getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET) {
        if (port)
            *port = 0;
        return 0;
    }
    if (port)
        *port = ntohs(a.sin_port);
    return ntohl(a.sin_addr.s_addr);
}

int32_t LocalPort(int fd)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    // After Listen with port 0, this reads the port the system chose.
    if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET)
        return 0;
    return ntohs(a.sin_port);
}

} // namespace netsock
