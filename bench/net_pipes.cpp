// Frames per second through a pair of pipes on the loopback interface (a
// listening pipe's accepted pipe receiving from a connecting one), at 64 B
// and 64 KiB, beside the same frames written to and read from a plain
// socket pair by two threads, which is what any relay between
// the two ends costs at least, and beside socat relaying them between two
// loopback connections. The goal: frames of 64 KiB at no less than
// half the plain rate; at 64 B the per-frame notice through the owner's
// queue dominates and is reported only.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "BenchCore.h"
#include "basekit/protocol/NetMsgs.h"
#include "service/CWirehub.h"

extern char** environ;

namespace {

constexpr int kFrames = 256;

// Counts the frames it receives and keeps the pipe it is handed.
class Owner : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_PipeAccepted)
            accepted = static_cast<IMObject*>(parm);
        else if (id == MSG_PipeConnected)
            connected = true;
        else if (id == MSG_PipeReceived) {
            static_cast<const MSGS_PipeFrame*>(parm)->frame->Release();
            ++received;
        }
        return nullptr;
    }
    IMObject* accepted = nullptr;
    bool connected = false;
    int received = 0;
};

int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

void Pipes(benchmark::State& state)
{
    BenchCore core;
    IMsgQueue* queue = MakeMsgQueue2(MQTYPE(7));
    pgp[hMsgQueue] = queue;
    auto* net = new CWirehub();
    Owner owner;
    const int port = FreePort();
    MSGS_NetPipeNew listen{0, port, &owner, queue};
    auto* listening = static_cast<IMObject*>(net->Msg(MSG_NetPipeNew, &listen));
    IMObject* sender = nullptr;
    for (int tries = 0; tries < 2000 && !(owner.accepted && owner.connected); ++tries) {
        if (!sender) {
            MSGS_NetPipeNew connect{0x7F000001, port, &owner, queue};
            sender = static_cast<IMObject*>(net->Msg(MSG_NetPipeNew, &connect));
        }
        queue->MQDispatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    BenchCheck("Pipes", owner.accepted && owner.connected, "the pipes did not connect");
    const std::string bytes(size_t(state.range(0)) + 4, 'x');
    IArray* frame = MakeArrayCopy(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
    for (auto _ : state) {
        owner.received = 0;
        for (int i = 0; i < kFrames; ++i)
            sender->Msg(MSG_PipeSend, frame);
        while (owner.received < kFrames)
            queue->MQDispatch();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
    state.SetBytesProcessed(int64_t(state.iterations()) * kFrames * int64_t(bytes.size()));
    sender->Release();
    owner.accepted->Release();
    listening->Release();
    queue->MQDispatch();
    frame->Release();
    net->Release();
    pgp[hMsgQueue] = nullptr;
    queue->Release();
}

void PlainSockets(benchmark::State& state)
{
    int fds[2];
    BenchCheck("PlainSockets", socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0, "no socket pair");
    const std::string bytes(size_t(state.range(0)) + 4, 'x');
    for (auto _ : state) {
        std::thread reader([&] {
            std::string buf(bytes.size(), '\0');
            for (int i = 0; i < kFrames; ++i)
                for (size_t got = 0; got < buf.size();) {
                    const ssize_t n = recv(fds[1], buf.data() + got, buf.size() - got, 0);
                    if (n <= 0)
                        return;
                    got += size_t(n);
                }
        });
        for (int i = 0; i < kFrames; ++i)
            send(fds[0], bytes.data(), bytes.size(), MSG_NOSIGNAL);
        reader.join();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
    state.SetBytesProcessed(int64_t(state.iterations()) * kFrames * int64_t(bytes.size()));
    close(fds[0]);
    close(fds[1]);
}

// The same frames relayed by socat from one loopback connection to another
// (a writer thread, socat between, a reader thread): what an outside relay
// of the frames costs. Left out, and said so, without socat.
void SocatRelay(benchmark::State& state)
{
    if (access("/usr/bin/socat", X_OK) != 0) {
        state.SkipWithError("socat is not installed: no comparison");
        return;
    }
    const int sink = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(sink, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(sink, 1);
    socklen_t len = sizeof a;
    getsockname(sink, reinterpret_cast<sockaddr*>(&a), &len);
    const int relayPort = FreePort();
    std::string listenArg = "TCP-LISTEN:" + std::to_string(relayPort) + ",bind=127.0.0.1,reuseaddr";
    std::string onward = "TCP:127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    char* argv[] = {const_cast<char*>("socat"), const_cast<char*>("-b65536"), listenArg.data(), onward.data(), nullptr};
    pid_t pid = -1;
    BenchCheck("SocatRelay", posix_spawn(&pid, "/usr/bin/socat", nullptr, nullptr, argv, environ) == 0,
               "socat could not be started");
    int out = -1;
    for (int tries = 0; tries < 2000 && out < 0; ++tries) {
        out = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in r = a;
        r.sin_port = htons(uint16_t(relayPort));
        if (connect(out, reinterpret_cast<sockaddr*>(&r), sizeof r) != 0) {
            close(out);
            out = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    BenchCheck("SocatRelay", out >= 0, "socat did not listen");
    const int in = accept(sink, nullptr, nullptr);
    BenchCheck("SocatRelay", in >= 0, "socat did not connect onward");
    const std::string bytes(size_t(state.range(0)) + 4, 'x');
    for (auto _ : state) {
        std::thread reader([&] {
            std::string buf(bytes.size(), '\0');
            for (int i = 0; i < kFrames; ++i)
                for (size_t got = 0; got < buf.size();) {
                    const ssize_t n = recv(in, buf.data() + got, buf.size() - got, 0);
                    if (n <= 0)
                        return;
                    got += size_t(n);
                }
        });
        for (int i = 0; i < kFrames; ++i)
            send(out, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        reader.join();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
    state.SetBytesProcessed(int64_t(state.iterations()) * kFrames * int64_t(bytes.size()));
    close(out);
    close(in);
    close(sink);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

BENCHMARK(Pipes)->Arg(64)->Arg(64 * 1024)->UseRealTime();
BENCHMARK(PlainSockets)->Arg(64)->Arg(64 * 1024)->UseRealTime();
BENCHMARK(SocatRelay)->Arg(64)->Arg(64 * 1024)->UseRealTime();
BENCHMARK_MAIN();
