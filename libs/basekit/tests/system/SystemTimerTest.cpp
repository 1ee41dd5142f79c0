// Multimedia timers: deliveries on the timer thread.
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "SysTestSupport.h"
#include "hostkit/Threads.h"

using namespace systest;
using namespace std::chrono_literals;

namespace {

// Counts deliveries and answers from a script: its answers in order, then 1.
class Ticker : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        std::lock_guard<std::mutex> g(m_lock);
        lastId = id;
        lastParm = parm;
        thread = hk::CurrentThreadId();
        const size_t n = count++;
        m_changed.notify_all();
        return MsgParm(n < answers.size() ? answers[n] : 1);
    }
    bool WaitFor(int n)
    {
        std::unique_lock<std::mutex> g(m_lock);
        return m_changed.wait_for(g, 10s, [&] { return count >= n; });
    }
    int Count()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return count;
    }

    std::vector<uintptr_t> answers;
    int count = 0;
    uint32_t lastId = 0;
    void* lastParm = nullptr;
    uint32_t thread = 0;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
};

class SystemTimer : public SysTest {
protected:
    SysTimerRec* Start(Ticker* t, double seconds, bool periodic)
    {
        MSGS_SysStartTimer m{t, 0x1234, seconds, static_cast<uint8_t>(periodic), &m_parm};
        return System()->SysStartTimer(&m);
    }
    int m_parm = 0;
};

TEST_F(SystemTimer, OneShotDeliversExactlyOnce)
{
    Ticker t;
    // The record may be gone as soon as the timer has fired: not read here.
    ASSERT_NE(Start(&t, 0.002, false), nullptr);
    ASSERT_TRUE(t.WaitFor(1));
    std::this_thread::sleep_for(50ms);   // time for a wrong second delivery
    EXPECT_EQ(t.Count(), 1);
    EXPECT_EQ(t.lastId, 0x1234u);
    EXPECT_EQ(t.lastParm, &m_parm);
    EXPECT_NE(t.thread, hk::CurrentThreadId());   // on the timer thread
    // The record was freed by the timer itself; the sanitizer build checks it.
}

TEST_F(SystemTimer, TheRecordHoldsTheRequest)
{
    Ticker t;
    SysTimerRec* rec = Start(&t, 100.0, true);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->target, &t);
    EXPECT_EQ(rec->msg, 0x1234u);
    EXPECT_EQ(rec->parm, &m_parm);
    EXPECT_EQ(rec->periodic, 1);
    EXPECT_NE(rec->timerId, 0u);
    System()->SysStopTimer(rec);
    EXPECT_EQ(t.Count(), 0);
}

TEST_F(SystemTimer, PeriodicRunsUntilTheTargetAnswersZero)
{
    Ticker t;
    t.answers = {1, 1, 0};
    ASSERT_NE(Start(&t, 0.001, true), nullptr);
    ASSERT_TRUE(t.WaitFor(3));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(t.Count(), 3);
}

TEST_F(SystemTimer, StopEndsAPeriodicTimer)
{
    Ticker t;
    SysTimerRec* rec = Start(&t, 0.001, true);
    ASSERT_NE(rec, nullptr);
    ASSERT_TRUE(t.WaitFor(2));
    System()->SysStopTimer(rec);
    const int stopped = t.Count();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(t.Count(), stopped);
}

TEST_F(SystemTimer, PeriodsOutsideTheRangeFail)
{
    Ticker t;
    for (double s : {0.0, 0.0004, -1.0, 2000.0, 1e300, std::nan("")})
        EXPECT_EQ(Start(&t, s, true), nullptr) << s;
    MSGS_SysStartTimer noTarget{nullptr, 1, 1.0, 1, nullptr};
    EXPECT_EQ(System()->SysStartTimer(&noTarget), nullptr);
    EXPECT_EQ(System()->SysStartTimer(nullptr), nullptr);
}

TEST_F(SystemTimer, TimersStillRunningEndWithTheSystemObject)
{
    Ticker t;
    ASSERT_NE(Start(&t, 0.001, true), nullptr);
    ASSERT_NE(Start(&t, 100.0, true), nullptr);
    ASSERT_TRUE(t.WaitFor(1));
    System()->Release();   // the records go with it; the sanitizer build checks for leaks
    const int last = t.Count();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(t.Count(), last);
}

// A periodic timer's deliveries can be held: none comes while the hold
// lasts, the ones whose time came can be taken instead, and the end of the
// hold brings the deliveries back.
TEST_F(SystemTimer, AHeldTimerIsNotDeliveredUntilTheHoldEnds)
{
    Ticker t;
    SysTimerRec* rec = Start(&t, 0.005, true);
    ASSERT_NE(rec, nullptr);
    ASSERT_TRUE(t.WaitFor(1));
    System()->SysHoldTimer(rec, 1000000);
    const int held = t.Count();
    std::this_thread::sleep_for(50ms);
    EXPECT_LE(t.Count(), held + 1);   // at most the one under way as the hold came
    EXPECT_GT(System()->SysTakeHeldTimer(rec), 0u);
    System()->SysHoldTimer(rec, 0);
    EXPECT_TRUE(t.WaitFor(t.Count() + 2));
    System()->SysStopTimer(rec);
}

} // namespace
