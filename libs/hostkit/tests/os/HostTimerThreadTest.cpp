// The timer thread: kills from inside and outside a callback, and held
// expiries.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "hostkit/Clock.h"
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

// Records when each call came, on the monotonic clock.
struct Stamps {
    std::mutex lock;
    std::vector<int64_t> at;
    std::atomic<int> calls{0};
};

void Stamp(uint32_t, void* context)
{
    auto* s = static_cast<Stamps*>(context);
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->at.push_back(hk::CounterNow());
    }
    ++s->calls;
}

constexpr int64_t kNsPerMs = 1000000;

// Held expiries are not called at their own time: the first call comes no
// sooner than the expiry after them, and the held ones come with it, in a row.
TEST(HostTimerThread, HeldExpiriesAreCalledTogetherWithTheFirstOneAfterThem)
{
    hk::TimerThread timers;
    Stamps s;
    const int64_t start = hk::CounterNow();
    const uint32_t id = timers.Start(5, Stamp, &s);
    ASSERT_TRUE(timers.Hold(id, 4));
    ASSERT_TRUE(WaitFor(s.calls, 5));
    std::lock_guard<std::mutex> g(s.lock);
    EXPECT_GE(s.at[0] - start, 25 * kNsPerMs);   // the fifth expiry at the soonest
    EXPECT_FALSE(timers.Hold(id + 1, 1));        // an unknown timer
}

// Held, the thread does not call; what came meanwhile can be taken instead
// of called, and the end of a hold, sent from elsewhere, brings the calls back.
TEST(HostTimerThread, AHeldTimerSleepsUntilTakenOrLetGo)
{
    hk::TimerThread timers;
    Stamps s;
    const uint32_t id = timers.Start(5, Stamp, &s);
    ASSERT_TRUE(WaitFor(s.calls, 1));
    ASSERT_TRUE(timers.Hold(id, 1000000));
    const int before = s.calls;
    const int64_t heldFrom = hk::CounterNow();
    std::this_thread::sleep_for(60ms);
    const int during = s.calls - before;
    EXPECT_LE(during, 1);   // at most the one being called as the hold came
    const uint32_t taken = timers.TakeHeld(id);
    const int64_t heldFor = hk::CounterNow() - heldFrom;
    EXPECT_GE(taken, 60u / 5 - 1);
    EXPECT_LE(int64_t{taken}, heldFor / (5 * kNsPerMs) + 4);   // the first may have come just before
    EXPECT_EQ(timers.TakeHeld(id), 0u);   // taken once
    const int afterTake = s.calls;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(s.calls, afterTake);   // taken, never called
    ASSERT_TRUE(timers.Hold(id, 0));
    EXPECT_TRUE(WaitFor(s.calls, afterTake + 2));
}

} // namespace
