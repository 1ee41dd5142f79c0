// How many requests run at once: those beyond the bound wait in the order
// they came and hold no thread while they wait; a stop finishes the waiting
// ones at once with their failure result, on no thread of their own.
#include <KvCoreFixture.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "HoldingPeer.h"
#include "basekit/protocol/NetMsgs.h"
#include "net/NetLimits.h"
#include "net/WorkerGate.h"
#include "QueuedServiceFixture.h"
#include "service/CWirehub.h"

namespace {

constexpr uint32_t kHeldWork = 0x7E01;
// The gate's own thread, which waits for the workers' threads as they end.
constexpr long kGateThreads = 1;

// What the held workers did, shared with the test.
struct HeldBoard {
    std::mutex lock;
    std::condition_variable changed;
    std::set<int> released;
    bool releaseAll = false;   // a case that failed half-way lets every worker end
    std::vector<int> ran;   // in the order they were let in
    std::vector<int> refused;
    std::vector<std::thread::id> refusedOn;
};

// A worker that, once let in, holds its place until the test releases it.
class HeldWorker : public IMObject {
public:
    HeldWorker(WorkerGate& gate, HeldBoard& board, int index, IMsgQueue* queue)
        : m_gate(gate), m_board(board), m_index(index), m_queue(queue)
    {
    }
    ~HeldWorker() override { m_gate.Retire(m_queue); }
    void* Msg(uint32_t id, void* /*parm*/) override
    {
        if (id != kHeldWork)
            return nullptr;
        const bool in = m_gate.Enter();
        {
            std::unique_lock<std::mutex> lk(m_board.lock);
            if (in) {
                m_board.ran.push_back(m_index);
                m_board.changed.notify_all();
                m_board.changed.wait(lk, [&] { return m_board.releaseAll || m_board.released.count(m_index) != 0; });
            } else {
                m_board.refused.push_back(m_index);
                m_board.refusedOn.push_back(std::this_thread::get_id());
                m_board.changed.notify_all();
            }
        }
        WorkerGate& gate = m_gate;
        Release();
        gate.Finished();
        return nullptr;
    }

private:
    WorkerGate& m_gate;
    HeldBoard& m_board;
    int m_index;
    IMsgQueue* m_queue;
};

struct HeldCase {
    const char* name;
    int32_t bound;
    int requests;
    bool stopWhileHeld;   // stop once the first ones run, instead of releasing them
};

const HeldCase kHeldCases[] = {
    {"one at a time, in order", 1, 6, false},
    {"four at once of twenty", 4, 20, false},
    {"stop while most wait", 3, 24, true},
    {"stop with nothing waiting", 4, 3, true},
};

// Ends a case's workers however the case ended, before its gate goes.
class HeldCleanup {
public:
    HeldCleanup(WorkerGate& gate, HeldBoard& board) : m_gate(gate), m_board(board) {}
    ~HeldCleanup()
    {
        {
            std::lock_guard<std::mutex> lk(m_board.lock);
            m_board.releaseAll = true;
        }
        m_board.changed.notify_all();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_gate.Pending() != 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_gate.JoinRetired();
    }

private:
    WorkerGate& m_gate;
    HeldBoard& m_board;
};

class RequestBound : public KvCoreFixture {
protected:
    void TearDown() override
    {
        Limits().maxWorkers = 16;
        KvCoreFixture::TearDown();
    }
    // Waits on the board until done() holds; false after a generous bound.
    template <class Done>
    static bool Until(HeldBoard& board, Done done)
    {
        std::unique_lock<std::mutex> lk(board.lock);
        return board.changed.wait_for(lk, std::chrono::seconds(30), done);
    }
};

TEST_F(RequestBound, WaitingRequestsHoldNoThread)
{
    for (const HeldCase& c : kHeldCases) {
        SCOPED_TRACE(c.name);
        Limits().maxWorkers = c.bound;
        const long base = ProcessThreadsAtRest();
        const long most = base + c.bound + kGateThreads;
        HeldBoard board;
        {
            WorkerGate gate;
            HeldCleanup cleanup(gate, board);
            for (int i = 0; i < c.requests; ++i) {
                uint64_t ticket = 0;
                ASSERT_TRUE(gate.Admit(&ticket));
                IMsgQueue* q = MakeMsgQueue2(MQTYPE_THREAD);
                ASSERT_NE(q, nullptr);
                gate.Start(ticket, q, new HeldWorker(gate, board, i, q), kHeldWork);
            }
            const int first = std::min<int>(c.bound, c.requests);
            ASSERT_TRUE(Until(board, [&] { return int(board.ran.size()) >= first; }));
            EXPECT_LE(ProcessThreadsSettled(most), most);
            {
                std::lock_guard<std::mutex> lk(board.lock);
                EXPECT_EQ(int(board.ran.size()), first);
            }

            if (c.stopWhileHeld) {
                std::thread::id stopper;
                std::thread stopping([&] {
                    stopper = std::this_thread::get_id();
                    gate.Stop();
                });
                // The waiting ones end before the stop waits for the running ones.
                EXPECT_TRUE(Until(board, [&] { return int(board.refused.size()) == c.requests - first; }));
                {
                    std::lock_guard<std::mutex> lk(board.lock);
                    board.released.insert(board.ran.begin(), board.ran.end());
                }
                board.changed.notify_all();
                stopping.join();
                EXPECT_EQ(gate.Pending(), 0);
                EXPECT_EQ(int(board.ran.size()), first);
                for (const std::thread::id& on : board.refusedOn)
                    EXPECT_EQ(on, stopper);
                // Every worker thread and the gate's own have been waited for.
                EXPECT_LE(ProcessThreadsSettled(base), base);
                continue;
            }

            // Released oldest first: with `done` released, only the places
            // below done + bound can have been let in, so with a bound of
            // one they run strictly in the order they came.
            for (int done = 0; done < c.requests; ++done) {
                ASSERT_TRUE(Until(board, [&] {
                    return std::find(board.ran.begin(), board.ran.end(), done) != board.ran.end();
                }));
                {
                    std::lock_guard<std::mutex> lk(board.lock);
                    for (int index : board.ran)
                        EXPECT_LT(index, done + c.bound);
                    board.released.insert(done);
                }
                board.changed.notify_all();
                EXPECT_LE(ProcessThreadsSettled(most), most);
            }
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (gate.Pending() != 0 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_EQ(gate.Pending(), 0);
            gate.JoinRetired();
            std::lock_guard<std::mutex> lk(board.lock);
            EXPECT_TRUE(board.refused.empty());
        }
        // The gate gone, its own thread is gone too.
        EXPECT_LE(ProcessThreadsSettled(base), base);
    }
}

// Keeps every reply's code.
class CodeCatcher : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetReply) {
            auto* d = static_cast<IData*>(parm);
            codes.push_back(d->DataGetCode());
            d->Release();
        }
        return nullptr;
    }
    std::vector<int32_t> codes;
};

class ServiceBound : public QueuedServiceFixture {
protected:
    void AfterLastDelivery() override
    {
        Limits().maxWorkers = 16;
    }
};

struct ServiceCase {
    const char* name;
    int32_t bound;
    int requests;
};

const ServiceCase kServiceCases[] = {
    {"one at a time", 1, 5},
    {"three at once of thirty", 3, 30},
};

// Requests to a server that holds every connection until the test closes
// it: the server sees them in the order they were made, never more than
// the bound at once, and the process runs no thread for the waiting ones.
TEST_F(ServiceBound, HeldRequestsRunInOrderWithinTheBound)
{
    for (const ServiceCase& c : kServiceCases) {
        SCOPED_TRACE(c.name);
        HoldingPeer peer;
        ASSERT_NE(peer.port, 0);
        Limits().maxWorkers = c.bound;
        const long base = ProcessThreadsAtRest();
        const long most = base + c.bound + kGateThreads;
        CodeCatcher catcher;
        std::vector<std::u16string> urls;
        for (int i = 0; i < c.requests; ++i)
            urls.push_back(peer.Url("/r" + std::to_string(i)));
        for (const std::u16string& u : urls) {
            MSGS_NetHTTPGet get{u.c_str(), &catcher, MakeData(), 0};
            ASSERT_EQ(MsgU32(net->Msg(MSG_NetHTTPGet, &get)), 1u);
        }
        std::deque<int> held;
        std::set<int> seen;
        int closed = 0;
        for (int taken = 0; taken < c.requests; ++taken) {
            std::string path;
            const int fd = peer.Take(&path);
            ASSERT_GE(fd, 0) << "request " << taken << " never came";
            ASSERT_EQ(path.rfind("/r", 0), 0u) << path;
            const int index = std::stoi(path.substr(2));
            // Only the places below closed + bound can have been let in.
            EXPECT_LT(index, closed + c.bound) << path;
            EXPECT_TRUE(seen.insert(index).second) << path;
            held.push_back(fd);
            if (int(held.size()) == c.bound || taken + 1 == c.requests) {
                EXPECT_LE(ProcessThreadsSettled(most), most);
                close(held.front());
                held.pop_front();
                ++closed;
            }
        }
        for (int fd : held)
            close(fd);
        ASSERT_TRUE(WaitFor([&] { return int(catcher.codes.size()) == c.requests; }));
        for (int32_t code : catcher.codes)
            EXPECT_NE(code, 0);   // closed without an answer
        ASSERT_TRUE(WaitFor([] { return Gate().Pending() == 0; }));
        Gate().JoinRetired();
        EXPECT_LE(ProcessThreadsSettled(base + kGateThreads), base + kGateThreads);
    }
}

} // namespace
