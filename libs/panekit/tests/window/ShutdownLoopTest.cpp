// The window system started and shut down over and over while every thread
// that reaches it is busy: the timer thread ticking the clock, a queue worker
// posting into the main queue (each post wakes the user-interface thread
// through the window manager) and the hand-over listener serving a peer that
// keeps sending documents. Under the thread checker any race fails the run;
// under the address checker a post into a freed queue or a wake-up of a freed
// window manager does.

#include <gtest/gtest.h>

#include <basekit.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "basekit/core/GPShared.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/timers/ITimeMgr.h"
#include "hostkit/Display.h"
#include "panekit/window/HandOver.h"
#include "panekit/window/WinApp.h"

namespace {

// Each start loads the window system's resources afresh, which dominates the
// time; KV_SHUTDOWN_STARTS asks for more (a thousand, say) for a longer soak.
constexpr int kStarts = 100;
constexpr uint32_t kLoopTick = 0x7F01;     // the test's own message ids
constexpr uint32_t kLoopRelay = 0x7F02;
constexpr uint32_t kLoopTimerId = 0x4B1D;
constexpr char16_t kLoopProgram[] = u"kvshutloop";

// Counts what reaches it; deliveries come from the queue on whichever thread
// drains it.
class LoopCounter : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        if (id == kLoopTick || id == kLoopRelay)
            count.fetch_add(1, std::memory_order_relaxed);
        // A timer's owner answers 1 to keep it running.
        return reinterpret_cast<void*>(1);
    }
    std::atomic<uint32_t> count{0};
};

// Stands in for the document manager, which the window manager releases
// when it goes: handed-over documents are counted, not opened.
class LoopDocs : public IMObject {
public:
    explicit LoopDocs(std::atomic<uint32_t>* documents) : m_documents(documents) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DMgrLoadDoc)
            m_documents->fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }

private:
    std::atomic<uint32_t>* m_documents;
};

// On the worker's thread: every message it is given goes on into the main
// queue, which wakes the user-interface thread from this thread.
class LoopRelay : public IMObject {
public:
    explicit LoopRelay(IMObject* target) : m_target(target) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id == kLoopRelay) {
            if (auto* mq = static_cast<IMsgQueue*>(GPAcquire(hMsgQueue)))
                mq->MQPost(m_target, kLoopRelay);
        }
        return nullptr;
    }

private:
    IMObject* m_target;
};

// A later start of the program, over and over: one document per connection
// until told to stop. Refused or failed connections are expected while no
// listener is there.
void SendDocuments(const std::string& path, const std::atomic<bool>* stop)
{
    static const char kMessage[] = "\x0D\x00\x00\x00/tmp/a.kvdwg\0";   // 13 bytes of arguments
    while (!stop->load()) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (path.size() < sizeof addr.sun_path)
            std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            if (send(fd, kMessage, sizeof kMessage - 1, MSG_NOSIGNAL) == ssize_t(sizeof kMessage - 1)) {
                char answer = 0;
                (void)recv(fd, &answer, 1, 0);
            }
        }
        close(fd);
        usleep(2000);   // busy, not spinning
    }
}

} // namespace

TEST(ShutdownLoop, StartsAndStopsWithEveryThreadBusy)
{
    int starts = kStarts;
    if (const char* asked = std::getenv("KV_SHUTDOWN_STARTS"))
        starts = std::max(1, std::atoi(asked));
    const std::string socketPath = HandOverSocketPath(kLoopProgram);
    LoopCounter counter;
    std::atomic<uint32_t> documents{0};
    for (int start = 0; start < starts; ++start) {
        GetGPAdr();
        InitGPPtrs();
        ASSERT_EQ(InitWinLib(0, nullptr, nullptr, 0, kLoopProgram), 0) << "start " << start;
        ASSERT_NE(pgp[hWinMgr], nullptr);
        // Handed-over documents reach the counter instead of a document
        // manager that would try to open them.
        if (IMObject* own = pgp[hDocMgr])
            own->Release();
        pgp[hDocMgr] = new LoopDocs(&documents);
        EXPECT_EQ(ListenForHandOvers(kLoopProgram), !socketPath.empty());

        // The clock ticks on the timer thread; one timer of ours rides on it.
        auto* timers = GPObj<ITimeMgr>(hTimeMgr);
        ASSERT_NE(timers, nullptr);
        timers->TimeAdd(&counter, kLoopTick, 1, kLoopTimerId);

        std::atomic<bool> stopPeer{false};
        std::thread peer;
        if (!socketPath.empty())
            peer = std::thread(SendDocuments, socketPath, &stopPeer);

        LoopRelay relay(&counter);
        IMsgQueue* worker = MakeMsgQueue2(MQTYPE_THREAD);
        ASSERT_NE(worker, nullptr);
        for (int i = 0; i < 20; ++i)
            worker->MQPost(&relay, kLoopRelay);
        // A few turns of the loop while the threads post and wake.
        for (int turn = 0; turn < 5; ++turn) {
            hk::HostMsg m{};
            while (hk::DisplayWait(&m, 1) == 1)
                RunWinLib(&m);
            RunWinLib(nullptr);
        }
        // The worker belongs to the test, which ends it first; the timers and
        // the listener (with its peer still sending) are the shutdown's to
        // stop.
        worker->Release();
        EndWinLib();
        stopPeer = true;
        if (peer.joinable())
            peer.join();
        if (IMObject* docs = pgp[hDocMgr])
            docs->Release();
        InitGPPtrs();
    }
    EXPECT_GT(counter.count.load(), 0u) << "the timers and the worker's posts were delivered";
    if (!socketPath.empty()) {
        EXPECT_GT(documents.load(), 0u) << "the listener served the peer";
    }
}
