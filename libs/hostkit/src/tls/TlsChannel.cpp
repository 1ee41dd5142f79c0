#include "hostkit/TlsChannel.h"

#include <cerrno>
#include <sys/socket.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

namespace hk {

namespace {

SSL_CTX* Ctx(void* p) { return static_cast<SSL_CTX*>(p); }
SSL* Ssl(void* p) { return static_cast<SSL*>(p); }

std::string LastError(const char* what)
{
    std::string why = what;
    unsigned long e = ERR_get_error();
    if (e != 0) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        why += ": ";
        why += buf;
    }
    ERR_clear_error();
    return why;
}

// Whether the text is a dotted IPv4 address, which is checked as an address
// and never sent as a server name.
bool IsDottedAddress(const std::string& host)
{
    if (host.empty())
        return false;
    for (char c : host)
        if (c != '.' && (c < '0' || c > '9'))
            return false;
    return true;
}

// Writes to the socket as the system's socket BIO does, but a peer that
// closed makes the write fail with EPIPE instead of raising SIGPIPE, which
// would end the whole program.
int SendNoSignal(BIO* b, const char* data, int n)
{
    int fd = -1;
    BIO_get_fd(b, &fd);
    errno = 0;
    const ssize_t r = ::send(fd, data, size_t(n), MSG_NOSIGNAL);
    BIO_clear_retry_flags(b);
    if (r <= 0 && BIO_sock_should_retry(int(r)))
        BIO_set_retry_write(b);
    return int(r);
}

// The method is made once and lives as long as this code is loaded: a
// plug-in that carries it frees it when it is unloaded, instead of leaving
// behind a block nothing points to any more.
struct MadeMethod {
    explicit MadeMethod(BIO_METHOD* m) : method(m) {}
    MadeMethod(const MadeMethod&) = delete;
    MadeMethod& operator=(const MadeMethod&) = delete;
    ~MadeMethod()
    {
        if (method)
            BIO_meth_free(method);
    }
    BIO_METHOD* const method;
};

const BIO_METHOD* SocketMethod()
{
    static const MadeMethod made = [] {
        const BIO_METHOD* base = BIO_s_socket();
        BIO_METHOD* m = BIO_meth_new(BIO_TYPE_SOCKET, "socket without SIGPIPE");
        if (m) {
            BIO_meth_set_write(m, SendNoSignal);
            BIO_meth_set_read(m, BIO_meth_get_read(base));
            BIO_meth_set_puts(m, BIO_meth_get_puts(base));
            BIO_meth_set_ctrl(m, BIO_meth_get_ctrl(base));
            BIO_meth_set_create(m, BIO_meth_get_create(base));
            BIO_meth_set_destroy(m, BIO_meth_get_destroy(base));
        }
        return MadeMethod(m);
    }();
    return made.method ? made.method : BIO_s_socket();
}

} // namespace

TlsChannel::TlsChannel() = default;

TlsChannel::~TlsChannel()
{
    if (m_ssl)
        SSL_free(Ssl(m_ssl));
    if (m_ctx)
        SSL_CTX_free(Ctx(m_ctx));
}

bool TlsChannel::Start(int fd, const std::string& host)
{
    m_why.clear();
    if (m_ssl || fd < 0 || host.empty() || host.find('\0') != std::string::npos) {
        m_why = "no connection or no host name to check";
        return false;
    }
    ERR_clear_error();
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx) {
        m_why = LastError("TLS set-up failed");
        return false;
    }
    m_ctx = ctx;
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_set_default_verify_paths(ctx) != 1) {
        m_why = LastError("the trust store could not be read");
        return false;
    }
    SSL* ssl = SSL_new(ctx);
    if (!ssl) {
        m_why = LastError("TLS set-up failed");
        return false;
    }
    m_ssl = ssl;
    SSL_set_mode(ssl, SSL_MODE_AUTO_RETRY);
    BIO* bio = BIO_new(SocketMethod());
    bool ok = bio != nullptr;
    if (ok) {
        BIO_set_fd(bio, fd, BIO_NOCLOSE);
        SSL_set_bio(ssl, bio, bio);
    }
    if (IsDottedAddress(host)) {
        ok = ok && X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1;
    } else {
        ok = ok && SSL_set_tlsext_host_name(ssl, host.c_str()) == 1;
        ok = ok && SSL_set1_host(ssl, host.c_str()) == 1;
    }
    if (!ok) {
        m_why = LastError("TLS set-up failed");
        return false;
    }
    if (SSL_connect(ssl) != 1) {
        long v = SSL_get_verify_result(ssl);
        if (v != X509_V_OK)
            m_why = std::string("certificate check failed: ") + X509_verify_cert_error_string(v);
        else
            m_why = LastError("TLS handshake failed");
        SSL_free(ssl);
        m_ssl = nullptr;
        return false;
    }
    // SSL_VERIFY_PEER already ended a failed check; this only guards it.
    if (SSL_get_verify_result(ssl) != X509_V_OK || !SSL_get0_peer_certificate(ssl)) {
        m_why = "certificate check failed";
        SSL_free(ssl);
        m_ssl = nullptr;
        return false;
    }
    return true;
}

long TlsChannel::Send(const void* data, size_t n)
{
    if (!m_ssl) {
        errno = ENOTCONN;
        return -1;
    }
    size_t done = 0;
    int r = SSL_write_ex(Ssl(m_ssl), data, n, &done);
    if (r == 1)
        return static_cast<long>(done);
    int err = SSL_get_error(Ssl(m_ssl), r);
    if (err != SSL_ERROR_SYSCALL || errno == 0)
        errno = (err == SSL_ERROR_WANT_WRITE || err == SSL_ERROR_WANT_READ) ? EAGAIN : ECONNRESET;
    ERR_clear_error();
    return -1;
}

long TlsChannel::Recv(void* buf, size_t n)
{
    if (!m_ssl) {
        errno = ENOTCONN;
        return -1;
    }
    size_t got = 0;
    int r = SSL_read_ex(Ssl(m_ssl), buf, n, &got);
    if (r == 1)
        return static_cast<long>(got);
    int err = SSL_get_error(Ssl(m_ssl), r);
    ERR_clear_error();
    if (err == SSL_ERROR_ZERO_RETURN)
        return 0;
    if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) {
        errno = EAGAIN;
        return -1;
    }
    if (err == SSL_ERROR_SYSCALL && errno == 0)
        return 0;   // the peer closed without a closing alert
    if (err != SSL_ERROR_SYSCALL)
        errno = ECONNRESET;
    return -1;
}

void TlsChannel::Close()
{
    if (!m_ssl)
        return;
    SSL_shutdown(Ssl(m_ssl));
    ERR_clear_error();
}

} // namespace hk
