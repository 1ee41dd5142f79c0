// The timer thread: kills from inside and outside a callback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "hostkit/TimerThread.h"

using namespace std::chrono_literals;

namespace {

struct Probe {
    hk::TimerThread* timers = nullptr;
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    std::atomic<bool> killFromInside{false};
    std::chrono::milliseconds work{0};
};

void Tick(uint32_t id, void* context)
{
    auto* p = static_cast<Probe*>(context);
    p->inside = true;
    ++p->calls;
    std::this_thread::sleep_for(p->work);
    if (p->killFromInside) {
        EXPECT_TRUE(p->timers->Kill(id));   // returns at once on the timer thread
    }
    p->inside = false;
}

bool WaitFor(const std::atomic<int>& n, int want)
{
    for (int i = 0; i < 1000 && n < want; ++i)
        std::this_thread::sleep_for(5ms);
    return n >= want;
}

TEST(HostTimerThread, KillFromInsideTheCallbackEndsTheTimer)
{
    hk::TimerThread timers;
    Probe p;
    p.timers = &timers;
    p.killFromInside = true;
    uint32_t stored = 0;
    const uint32_t id = timers.Start(1, Tick, &p, &stored);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(stored, id);
    ASSERT_TRUE(WaitFor(p.calls, 1));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(p.calls, 1);
    EXPECT_FALSE(timers.Kill(id));
}

TEST(HostTimerThread, KillFromOutsideWaitsForARunningCallback)
{
    hk::TimerThread timers;
    Probe p;
    p.work = 30ms;
    const uint32_t id = timers.Start(1, Tick, &p);
    ASSERT_TRUE(WaitFor(p.calls, 1));
    while (!p.inside)
        std::this_thread::yield();
    EXPECT_TRUE(timers.Kill(id));
    EXPECT_FALSE(p.inside);                  // the callback had returned
    const int calls = p.calls;
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(p.calls, calls);
}

TEST(HostTimerThread, PeriodsOutOfRangeAndKillAll)
{
    hk::TimerThread timers;
    Probe p;
    EXPECT_EQ(timers.Start(0, Tick, &p), 0u);
    EXPECT_EQ(timers.Start(hk::TimerThread::kMaxPeriodMs + 1, Tick, &p), 0u);
    EXPECT_EQ(timers.Start(5, nullptr, &p), 0u);
    Probe a, b;
    timers.Start(1, Tick, &a);
    timers.Start(100000, Tick, &b);
    auto contexts = timers.KillAll();
    EXPECT_EQ(contexts.size(), 2u);
    EXPECT_TRUE(timers.KillAll().empty());
}

} // namespace
