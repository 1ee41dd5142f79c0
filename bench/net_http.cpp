// Downloads from a loopback web server of the benchmark's own (a thread
// that answers one connection after the other): a body of 100 MiB and
// 10,000 small GETs, each beside curl fetching the same from the same
// server. The goal for the large body: the client's peak memory at most the
// body and 16 MiB ("over_body_MB" at most 16), since the body is received
// into a block of its announced size and handed to the reply's byte array
// as it is. Without curl its figures are left out and said so.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchCore.h"
#include "BenchMemory.h"
#include "BenchWirehub.h"

// posix_spawn is handed this environment, so curl inherits the benchmark's variables.
extern char** environ;

namespace {

// 100 MiB is 104,857,600 bytes; the counters shift right by 20 to report it as 100.
constexpr size_t kBigBody = 100u << 20;
constexpr int kSmallGets = 10000;
constexpr char kSmallBody[] = "a small answer of the loopback server\n";
// PeakKb() values are divided by this to report MiB.
constexpr long kKbPerMiB = 1024;

// Answers GET /big.bin with the large body and anything else with the
// small one, each with its length, then closes the connection.
class LoopbackServer {
public:
    // The body is filled before the thread starts, and m_fd and m_port are set before Serve runs
    // on that thread.
    LoopbackServer() : m_big(kBigBody)
    {
        for (size_t i = 0; i < m_big.size(); ++i)
            m_big[i] = char(i * 2654435761u >> 13);
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        // sin_port stays zero, so bind picks a free port, which getsockname reads back below.
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int one = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        BenchCheck("net_http", bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 && listen(m_fd, 128) == 0,
                   "the loopback server could not listen");
        socklen_t len = sizeof sa;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &len);
        m_port = ntohs(sa.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        // m_stop is set first, then shutdown makes the blocked accept4 fail, so Serve rechecks
        // m_stop and leaves its loop before join.
        m_stop = true;
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    void Serve()
    {
        while (!m_stop) {
            const int c = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            // A failed accept, including the one caused by shutdown, just loops back to the m_stop
            // test.
            if (c < 0)
                continue;
            Answer(c);
            close(c);
        }
    }
    void Answer(int c)
    {
        std::string request;
        char buf[4096];
        // Reads until the blank line that ends the headers, or until 16 KiB (4 × 4096) has
        // arrived. A peer that closes or errors first gets no answer.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < sizeof buf * 4) {
            const ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            request.append(buf, size_t(n));
        }
        // rfind at position 0 is a prefix test. "GET /big.bin HTTP/1.1" gets the large body, and
        // "GET /small.txt ..." gets the small one.
        const bool big = request.rfind("GET /big.bin ", 0) == 0;
        // Minus one leaves out the terminating NUL of the literal.
        const size_t length = big ? m_big.size() : sizeof kSmallBody - 1;
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) +
                                 "\r\nConnection: close\r\n\r\n";
        SendAll(c, head.data(), head.size());
        SendAll(c, big ? m_big.data() : kSmallBody, length);
    }
    static void SendAll(int c, const char* p, size_t n)
    {
        while (n > 0) {
            // MSG_NOSIGNAL stops a peer that has gone away from raising SIGPIPE. Partial sends
            // advance p, and after an error the rest is dropped.
            const ssize_t w = send(c, p, n, MSG_NOSIGNAL);
            if (w <= 0)
                return;
            p += w;
            n -= size_t(w);
        }
    }

    std::vector<char> m_big;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

LoopbackServer& Server()
{
    // Built on first use and then shared by every benchmark in the run; it is torn down at program
    // exit.
    static LoopbackServer server;
    return server;
}

// Keeps the last reply.
class Catcher : public IMObject {
public:
    // Releases the reply it held before keeping the new one, so it owns at most one reply at a
    // time.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetReply) {
            Drop();
            reply = static_cast<IData*>(parm);
        }
        return nullptr;
    }
    void Drop()
    {
        if (reply)
            reply->Release();
        reply = nullptr;
    }
    IData* reply = nullptr;
};

// The service with its queue; one GET to its reply.
class HttpRun : public BenchWirehub {
public:
    ~HttpRun()
    {
        Finish();
        catcher.Drop();
    }
    IData* Get(const std::u16string& url)
    {
        // Dropping first makes the wait below stop on this GET's reply, not on one left from
        // before.
        catcher.Drop();
        MSGS_NetHTTPGet get{url.c_str(), &catcher, MakeData(), 0};
        net->Msg(MSG_NetHTTPGet, &get);
        // The reply stays owned by catcher and is valid until the next Get or Drop.
        Until([this] { return catcher.reply != nullptr; });
        return catcher.reply;
    }
    Catcher catcher;
};

// Each char becomes one char16_t, which is enough for the ASCII URLs built here.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

void DownloadHundredMiB(benchmark::State& state)
{
    const std::u16string url = Wide(Server().Url("/big.bin"));
    BenchCore core;
    HttpRun run;
    long peakKb = 0;
    for (auto _ : state) {
        // Each GET is measured on its own, and peakKb keeps the largest peak over the three
        // iterations.
        BenchMemoryStep step;
        IData* r = run.Get(url);
        IArray* body = r->DataGetArray();
        BenchCheck("DownloadHundredMiB", r->DataGetCode() == 0 && body && body->ArrayCount() == kBigBody,
                   "the body did not come whole as bytes");
        peakKb = std::max(peakKb, step.PeakKb());
        // Frees the 100 MiB reply before the next iteration's BenchMemoryStep begins, so that step
        // does not count it.
        run.catcher.Drop();
    }
    state.counters["body_MB"] = double(kBigBody >> 20);
    state.counters["peak_MB"] = double(peakKb) / kKbPerMiB;
    // A peak of 112 MiB gives 112 − 100 = 12, which is within the goal of 16.
    state.counters["over_body_MB"] = double(peakKb) / kKbPerMiB - double(kBigBody >> 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBigBody));
}

void SmallGets(benchmark::State& state)
{
    const std::u16string url = Wide(Server().Url("/small.txt"));
    BenchCore core;
    HttpRun run;
    for (auto _ : state) {
        // The 10,000 GETs run one after another, and each Get waits for its reply before the next
        // is sent.
        for (int i = 0; i < kSmallGets; ++i) {
            IData* r = run.Get(url);
            BenchCheck("SmallGets", r->DataGetCode() == 0 && r->DataGetStr(), "a small GET failed");
        }
        run.catcher.Drop();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSmallGets);
}

// Only /usr/bin/curl is checked, the same path that RunCurl spawns.
bool HaveCurl() { return access("/usr/bin/curl", X_OK) == 0; }

// Runs curl with the arguments to its end.
void RunCurl(const char* bench, std::vector<std::string> args)
{
    // args is taken by value, so "curl" becomes argv[0] here. argv points into these strings,
    // which outlive the spawn.
    args.insert(args.begin(), "curl");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    BenchCheck(bench, posix_spawn(&pid, "/usr/bin/curl", nullptr, nullptr, argv.data(), environ) == 0,
               "curl could not be started");
    int status = 0;
    // Blocks until curl exits. A signal or a nonzero exit status fails the benchmark.
    waitpid(pid, &status, 0);
    BenchCheck(bench, WIFEXITED(status) && WEXITSTATUS(status) == 0, "curl failed");
}

void CurlHundredMiB(benchmark::State& state)
{
    if (!HaveCurl()) {
        state.SkipWithError("curl is not installed: no comparison");
        return;
    }
    const std::string url = Server().Url("/big.bin");
    for (auto _ : state)
        RunCurl("CurlHundredMiB", {"-s", "-o", "/dev/null", url});
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBigBody));
}

void CurlSmallGets(benchmark::State& state)
{
    if (!HaveCurl()) {
        state.SkipWithError("curl is not installed: no comparison");
        return;
    }
    // One curl for all of them, one after the other, as ours runs them.
    char dir[] = "/tmp/kvbenchhttp.XXXXXX";
    // mkdtemp replaces the XXXXXX in dir in place.
    BenchCheck("CurlSmallGets", mkdtemp(dir) != nullptr, "no temporary folder");
    const std::string config = std::string(dir) + "/urls";
    {
        // The inner scope closes the stream, so the file is complete before curl reads it.
        std::ofstream out(config);
        const std::string url = Server().Url("/small.txt");
        for (int i = 0; i < kSmallGets; ++i)
            out << "url = \"" << url << "\"\noutput = \"/dev/null\"\n";
    }
    for (auto _ : state)
        RunCurl("CurlSmallGets", {"-s", "-K", config});
    std::remove(config.c_str());
    rmdir(dir);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSmallGets);
}

} // namespace

// The counts are fixed and the time is wall time, since the work happens on other threads and
// processes.
BENCHMARK(DownloadHundredMiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(CurlHundredMiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(SmallGets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(CurlSmallGets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_MAIN();
