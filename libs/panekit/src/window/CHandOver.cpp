/*
 * Lets a second start of the program pass its command-line documents to an instance that is
 * already running, over a Unix stream socket kept in a per-user private folder. The sending side
 * turns the arguments into absolute paths, joins them as zero-terminated UTF-8 strings, sends a
 * four-byte length and then the message, and waits for a one-byte answer. The listening side binds
 * and listens, then CHandOver runs a thread that accepts connections, checks the peer, picks the
 * document and posts it to itself on the main queue, where OnDocument hands it to the document
 * manager. The destructor wakes and joins the thread before it closes the descriptors, removes the
 * socket file and cancels any posts still queued.
 */
#include "window/CHandOver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basekit/core/GPShared.h"
#include "basekit/queue/IMsgQueue.h"
#include "hostkit/Files.h"
#include "hostkit/Utf.h"
#include "panekit/window/HandOver.h"
#include "panekit/window/IWinMgr.h"
#include "window/CWinMgr.h"

namespace {

constexpr int kBacklog = 4;
constexpr uint8_t kTaken = 1;
constexpr uint8_t kRefused = 0;
// The length prefix is sent least significant byte first, and both sides decode it the same way.
constexpr size_t kLengthBytes = 4;

// Where a session has no runtime folder (a plain su, some containers) the
// socket goes into a folder of the user's own among the shared temporary
// ones, named by the user's number so that every start of that user finds
// it; PrivateFolder judges it before each use.
constexpr char kSharedTemp[] = "/tmp/";

// A name that is empty, holds a '/', or is "." or ".." is refused, so the folder cannot lie
// outside its parent. A relative XDG_RUNTIME_DIR is ignored: for name "app" and euid 1000 the
// result is "/tmp/app-1000".
std::string RuntimeFolder(const char16_t* programName)
{
    std::string name = hk::Utf16ToUtf8(programName);
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return {};
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/')
        return kSharedTemp + name + "-" + std::to_string(geteuid());
    return std::string(runtime) + "/" + name;
}

// The folder exists, is the user's own, is no link and lets nobody else in;
// one that others could enter may hold anything already, so it is refused,
// not closed.
bool PrivateFolder(const std::string& folder) { return hk::OwnPrivateFolder(folder, false); }

bool FillAddress(const std::string& path, sockaddr_un* addr)
{
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating zero, so a path exactly as long as the field
    // is refused.
    if (path.empty() || path.size() >= sizeof addr->sun_path)
        return false;
    std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool SendAll(int fd, const void* data, size_t n)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        // MSG_NOSIGNAL makes a closed peer fail with EPIPE instead of raising SIGPIPE. A return of
        // 0 is treated as failure so the loop cannot spin.
        const ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
        if (w <= 0) {
            if (w < 0 && errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

bool ReceiveAll(int fd, void* data, size_t n)
{
    auto* p = static_cast<uint8_t*>(data);
    while (n > 0) {
        // A return of 0 means the peer closed before n bytes came. A timeout set by SetTimeouts
        // shows up as a negative return other than EINTR and also ends the read.
        const ssize_t r = recv(fd, p, n, 0);
        if (r <= 0) {
            if (r < 0 && errno == EINTR)
                continue;
            return false;
        }
        p += r;
        n -= size_t(r);
    }
    return true;
}

// After this, a send or receive that waits longer than the given number of seconds fails instead
// of blocking.
void SetTimeouts(int fd, int seconds)
{
    timeval tv{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

std::u16string Absolute(const std::u16string& arg)
{
    // Options and absolute paths pass unchanged. A relative path is joined to this process's
    // working directory, because the receiving instance has a different one: "a.txt" in /home/u
    // becomes "/home/u/a.txt". If getcwd fails, the argument is kept as it is.
    if (arg.empty() || arg[0] == u'/' || arg[0] == u'-')
        return arg;
    std::vector<char> cwd(4096);
    if (!getcwd(cwd.data(), cwd.size()))
        return arg;
    return hk::Utf8ToUtf16(cwd.data()) + u"/" + arg;
}

} // namespace

std::string HandOverSocketPath(const char16_t* programName)
{
    const std::string folder = RuntimeFolder(programName);
    return folder.empty() ? std::string() : folder + "/handover";
}

bool HandOverSend(const char16_t* programName, const std::vector<std::u16string>& args)
{
    const std::string folder = RuntimeFolder(programName);
    sockaddr_un addr;
    if (folder.empty() || !PrivateFolder(folder) || !FillAddress(HandOverSocketPath(programName), &addr))
        return false;
    std::string message;
    for (const std::u16string& a : args) {
        message += hk::Utf16ToUtf8(Absolute(a));
        message += '\0';
    }
    // The listener refuses anything over kHandOverMaxBytes, so a longer message is not sent at
    // all.
    if (message.size() > kHandOverMaxBytes)
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    SetTimeouts(fd, CHandOver::kReceiveSeconds);
    bool taken = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        const uint32_t n = uint32_t(message.size());
        // For example, a length of 300 goes out as the bytes 44, 1, 0, 0.
        const uint8_t length[kLengthBytes] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
        uint8_t answer = kRefused;
        // The result is true only if both sends succeed and the one answer byte is kTaken. If
        // connect fails because no instance listens, the result is false.
        taken = SendAll(fd, length, sizeof length) && SendAll(fd, message.data(), message.size()) &&
                ReceiveAll(fd, &answer, 1) && answer == kTaken;
    }
    close(fd);
    return taken;
}

bool HandOverPickDocument(const uint8_t* data, size_t size, std::u16string* document)
{
    // The last byte must be 0 so that every strlen below stops inside the buffer.
    if (!data || size == 0 || size > kHandOverMaxBytes || data[size - 1] != 0)
        return false;
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + size;
    std::string pick;
    bool found = false;
    while (p < end) {
        const size_t len = std::strlen(p);   // bounded: the last byte is 0
        // The last non-empty argument that does not start with '-' wins: "-x\0/a\0/b\0" picks
        // "/b". That argument must also be absolute.
        if (len > 0 && p[0] != '-') {
            pick.assign(p, len);
            found = true;
        }
        p += len + 1;
    }
    if (!found || pick[0] != '/')
        return false;
    *document = hk::Utf8ToUtf16(pick);
    return !document->empty();
}

bool ForwardCommandLine(const char16_t* programName)
{
    ISystem* sys = KvSystem();
    if (!sys)
        return false;
    int count = 0;
    char16_t** argv = sys->SysArgv(&count);
    // argv[0] is the program itself, so a count below 2 means nothing is left to forward.
    if (!argv || count < 2)
        return false;
    std::vector<std::u16string> args;
    for (int i = 1; i < count && argv[i]; ++i)
        args.emplace_back(argv[i]);
    return HandOverSend(programName, args);
}

IMObject* StartHandOverListener(const char16_t* programName)
{
    const std::string folder = RuntimeFolder(programName);
    const std::string path = HandOverSocketPath(programName);
    sockaddr_un addr;
    if (folder.empty() || !PrivateFolder(folder) || !FillAddress(path, &addr))
        return nullptr;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    // A socket left behind by an instance that did not end cleanly answers
    // no connection; it is replaced. One that answers belongs to a running
    // instance, which keeps it.
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool alive = probe >= 0 && connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (probe >= 0)
            close(probe);
        if (alive || unlink(path.c_str()) != 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            close(fd);
            return nullptr;
        }
    }
    if (listen(fd, kBacklog) != 0) {
        close(fd);
        // The socket file was bound by this call, so it is removed here.
        unlink(path.c_str());
        return nullptr;
    }
    return new CHandOver(fd, path);
}

CHandOver::CHandOver(int listenFd, std::string path) : m_fd(listenFd), m_path(std::move(path))
{
    // If the pipe cannot be made, both ends stay -1. Listen then polls only the socket, and the
    // destructor relies on shutdown alone to end the poll.
    if (pipe2(m_wakeFds, O_CLOEXEC) != 0)
        m_wakeFds[0] = m_wakeFds[1] = -1;
    m_thread = std::thread([this] { Listen(); });
}

CHandOver::~CHandOver()
{
    // The wake byte and the shutdown come before the join, and the descriptors are closed only
    // after it, so the thread never polls a closed descriptor.
    if (m_wakeFds[1] >= 0) {
        const char stop = 0;
        ssize_t ignored = write(m_wakeFds[1], &stop, 1);
        (void)ignored;
    }
    shutdown(m_fd, SHUT_RDWR);
    if (m_thread.joinable())
        m_thread.join();
    close(m_fd);
    for (int fd : m_wakeFds)
        if (fd >= 0)
            close(fd);
    unlink(m_path.c_str());
    // A document that waits in the queue for this object is not delivered.
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
        mq->MQCancel(this, MSG_HandOverDoc);
}

void* CHandOver::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_HandOverDoc: return OnDocument(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CHandOver::OnDocument(MSGP)
{
    MPARMPTR(const char16_t*, path);
    IMObject* docs = pgp[hDocMgr];
    if (!path || !docs)
        return IM_RTN_NOTHING;
    MSGS_DMgrLoadDoc load{path, 0, 1};
    docs->Msg(MSG_DMgrLoadDoc, &load);
    return IM_RTN_NOTHING;
}

void CHandOver::Listen()
{
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        // The poll waits with no timeout. Only the wake pipe, an error or hang-up on the socket,
        // or a failed poll ends the loop.
        const int ready = poll(fds, m_wakeFds[0] >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (fds[1].revents & POLLIN) || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)))
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int peer = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) {
            // Interrupted, would-block and aborted accepts are retried. Any other accept error
            // ends the thread.
            if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED)
                continue;
            return;
        }
        // Connections are served one at a time on this thread, so a slow peer delays the next one
        // by up to kReceiveSeconds per read.
        Serve(peer);
        close(peer);
    }
}

// One connection: a peer of the same user, a length within the bound and a
// message that names an absolute document; anything else is dropped.
void CHandOver::Serve(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    // SO_PEERCRED gives the uid of the connecting process. Only a process with this process's real
    // uid is served; any other gets no answer byte.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid())
        return;
    SetTimeouts(fd, kReceiveSeconds);
    uint8_t length[kLengthBytes];
    if (!ReceiveAll(fd, length, sizeof length))
        return;
    const uint32_t n = uint32_t(length[0]) | uint32_t(length[1]) << 8 | uint32_t(length[2]) << 16 |
                       uint32_t(length[3]) << 24;
    uint8_t answer = kRefused;
    std::u16string document;
    // A length of zero or one over the bound is refused without reading the body.
    if (n > 0 && n <= kHandOverMaxBytes) {
        std::vector<uint8_t> message(n);
        if (ReceiveAll(fd, message.data(), n) && HandOverPickDocument(message.data(), n, &document)) {
            // On the listener's thread: the slot is read as the shutdown writes it.
            auto* mq = static_cast<IMsgQueue*>(GPAcquire(hMsgQueue));
            // The size counts the UTF-16 units plus the terminating zero: "/a" gives 3 × 2 = 6
            // bytes.
            const uint32_t bytes = uint32_t((document.size() + 1) * sizeof(char16_t));
            if (mq && mq->MQPost(this, MSG_HandOverDoc, bytes, document.c_str()))
                answer = kTaken;
        }
    }
    // An answer is sent whenever the peer passed the uid check and its length arrived, kRefused on
    // any later failure. A failed send is ignored.
    SendAll(fd, &answer, 1);
}

bool ListenForHandOvers(const char16_t* programName)
{
    auto* mgr = static_cast<CWinMgr*>(pgp[hWinMgr]);
    if (!mgr)
        return false;
    IMObject* listener = StartHandOverListener(programName);
    // The listener, or null, is handed to the window manager, whose shutdown and destructor reset
    // it, joining the thread.
    mgr->KeepHandOver(listener);
    return listener != nullptr;
}
