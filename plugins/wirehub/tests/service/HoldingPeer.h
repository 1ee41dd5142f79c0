#pragma once
// A loopback server that takes requests and answers none until the test
// closes them, and the process's thread count, for the tests of how many
// requests run at once.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

// The threads of this process as the kernel counts them.
inline long ProcessThreads()
{
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word)
        if (word == "Threads:") {
            long n = -1;
            in >> n;
            return n;
        }
    return -1;
}

// The thread count once it has come down to `most`, or the last count read
// when a few seconds pass first. A thread that has been told to end (a
// finished request's queue, a stopped gate's) leaves the kernel's count a
// moment after the code that ended it returns, so a count is an eventual
// fact: a test reads it through this and fails only when it never holds.
inline long ProcessThreadsSettled(long most)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    long n = ProcessThreads();
    while (n > most && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        n = ProcessThreads();
    }
    return n;
}

// The threads before a case starts its own. The thread checker starts a
// helper thread of its own with the first thread the process makes: one
// made and ended here lets it start before the count is taken.
inline long ProcessThreadsAtRest()
{
    std::thread([] {}).join();
    return ProcessThreads();
}

class HoldingPeer {
public:
    HoldingPeer()
    {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            listen(m_listen, 128) != 0)
            return;
        socklen_t len = sizeof a;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~HoldingPeer()
    {
        if (m_listen >= 0)
            close(m_listen);
    }
    HoldingPeer(const HoldingPeer&) = delete;
    HoldingPeer& operator=(const HoldingPeer&) = delete;

    std::u16string Url(const std::string& path) const
    {
        const std::string u = "http://127.0.0.1:" + std::to_string(port) + path;
        return std::u16string(u.begin(), u.end());
    }

    // The next connection, its request read, or -1 when none came within
    // the wait; *path is the request's path.
    int Take(std::string* path, int waitMs = 20000)
    {
        pollfd p{m_listen, POLLIN, 0};
        if (poll(&p, 1, waitMs) != 1)
            return -1;
        const int c = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            return -1;
        std::string got;
        char buf[512];
        while (got.find("\r\n\r\n") == std::string::npos) {
            pollfd q{c, POLLIN, 0};
            if (poll(&q, 1, waitMs) != 1)
                break;
            const ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            got.append(buf, size_t(n));
        }
        const size_t from = got.find(' ');
        const size_t to = from == std::string::npos ? from : got.find(' ', from + 1);
        *path = to == std::string::npos ? std::string() : got.substr(from + 1, to - from - 1);
        return c;
    }

    int port = 0;

private:
    int m_listen = -1;
};
