// URLOPEN with the program's own network service in slot 43 against a web
// server the test runs on 127.0.0.1: the file comes back through the main
// queue, is kept in the cache folder and opened.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "UrlFixture.h"
#include "net/WorkerGate.h"
#include "service/CWirehub.h"

namespace {

namespace fs = std::filesystem;

// Answers every request with one file, then closes.
class OneFileServer {
public:
    explicit OneFileServer(std::string reply) : m_reply(std::move(reply))
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // The zeroed address leaves sin_port at 0, so bind takes a free port, and getsockname then
        // writes the chosen port back into a for the next line.
        if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(m_fd, 4) != 0 ||
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // The stop flag is set before the join, and Serve checks it after every poll of at most 50 ms,
    // so the join returns soon after; the socket is closed only once the thread no longer polls
    // it.
    ~OneFileServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            close(m_fd);
    }
    uint16_t port = 0;

private:
    // Each accepted connection is read until the blank line that ends the request headers, until 2
    // s pass with no data, or until the peer closes or errs; the fixed reply is then written
    // whatever was asked and the connection is closed.
    void Serve()
    {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            // The short timeout makes the loop recheck m_stop at least every 50 ms even when no
            // client ever connects.
            if (poll(&p, 1, 50) != 1)
                continue;
            const int c = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            std::string request;
            char buf[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd q{c, POLLIN, 0};
                if (poll(&q, 1, 2000) != 1)
                    break;
                const ssize_t n = read(c, buf, sizeof buf);
                if (n <= 0)
                    break;
                request.append(buf, size_t(n));
            }
            (void)!write(c, m_reply.data(), m_reply.size());
            close(c);
        }
    }
    std::string m_reply;
    int m_fd = -1;
    std::thread m_thread;
    // Atomic because the destructor writes it on the test thread while Serve reads it on its own
    // thread.
    std::atomic<bool> m_stop{false};
};

class UrlRealNet : public urlfix::UrlOpen {
protected:
    void SetUp() override
    {
        UrlOpen::SetUp();
        // Replaces the fixture's queue, so what the network service posts waits here until
        // WaitForTheReply dispatches it on the test thread.
        pgp[hMsgQueue] = MakeMsgQueue2(MQTYPE(7));   // drained by the test
        real = new CWirehub();
        pgp[hWirehub] = real;
    }
    void TearDown() override
    {
        // The slot is emptied before the service is released, so nothing reaches the released
        // object through it.
        pgp[hWirehub] = nullptr;
        real->Release();
        // Finished workers' threads are waited for before the queue and the
        // slots they may still touch go.
        Gate().JoinRetired();
        pgp[hMsgQueue]->Release();
        pgp[hMsgQueue] = nullptr;
        UrlOpen::TearDown();
    }
    // Delivers until the command has ended (bounded against a broken service).
    void WaitForTheReply()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Loops until the command is at rest and the gate has no pending workers, or until 60 s
        // pass; each pass dispatches the queue and sleeps 5 ms, and the dispatch after the loop
        // delivers anything posted after the last check.
        while ((!AtRest() || Gate().Pending() != 0) && std::chrono::steady_clock::now() < end) {
            GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    }
    IMObject* real = nullptr;
};

TEST_F(UrlRealNet, FetchedFileIsCachedAndOpened)
{
    // The Content-Length of 13 matches the body, "drawing" (7) plus the space (1) plus "bytes"
    // (5).
    OneFileServer server("HTTP/1.1 200 OK\r\nContent-Length: 13\r\n\r\ndrawing bytes");
    ASSERT_NE(server.port, 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/plans/plan.kvdwg";
    Type(u"URLOPEN");
    Type(std::u16string(url.begin(), url.end()).c_str());
    WaitForTheReply();
    ASSERT_EQ(loaded.size(), 1u);
    const fs::path stored{loaded[0]};
    EXPECT_EQ(stored.parent_path(), cache);
    EXPECT_EQ(stored.filename().u16string(), u"plan.kvdwg");
    EXPECT_EQ(Read(stored), "drawing bytes");
}

TEST_F(UrlRealNet, FailedFetchStoresNothing)
{
    OneFileServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope");
    ASSERT_NE(server.port, 0);
    // Both a 404 from the local server and an ftp URL must end with nothing loaded and the command
    // at rest before the next one is typed.
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(server.port) + "/missing.kvdwg",
                                   std::string("ftp://127.0.0.1:21/x.kvdwg")}) {
        SCOPED_TRACE(url);
        Type(u"URLOPEN");
        Type(std::u16string(url.begin(), url.end()).c_str());
        WaitForTheReply();
        EXPECT_TRUE(loaded.empty());
        EXPECT_TRUE(AtRest());
    }
    // The name from the 404 URL must not be left in the cache folder.
    EXPECT_FALSE(fs::exists(cache / "missing.kvdwg"));
}

}  // namespace
