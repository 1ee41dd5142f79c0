#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "hostkit/UiWake.h"

namespace {

void CountWake(void* context)
{
    static_cast<std::atomic<int>*>(context)->fetch_add(1);
}

TEST(UiWake, CallsTheInstalledFunctionFromAnyThread)
{
    EXPECT_FALSE(HostWakeUiThread());
    std::atomic<int> wakes{0};
    HostSetUiWake(CountWake, &wakes);
    EXPECT_TRUE(HostWakeUiThread());
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            for (int j = 0; j < 100; ++j)
                HostWakeUiThread();
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wakes.load(), 401);
    HostSetUiWake(nullptr, nullptr);
    EXPECT_FALSE(HostWakeUiThread());
    EXPECT_EQ(wakes.load(), 401);
}

// A wake-up held inside the function while another thread removes it.
struct HeldWake {
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    std::atomic<bool> removerReturned{false};
    bool removedWhileRunning = false;
};

void HoldWake(void* context)
{
    auto* h = static_cast<HeldWake*>(context);
    std::unique_lock<std::mutex> lk(h->lock);
    h->entered = true;
    h->changed.notify_all();
    h->changed.wait(lk, [h] { return h->released; });
    h->removedWhileRunning = h->removerReturned.load();
}

// The display closes by removing the function and then freeing what the
// function reaches: the removal must wait for a wake-up already running.
TEST(UiWake, RemovingTheFunctionWaitsForAWakeUpInFlight)
{
    HeldWake held;
    HostSetUiWake(HoldWake, &held);
    std::thread waker([] { HostWakeUiThread(); });
    {
        std::unique_lock<std::mutex> lk(held.lock);
        held.changed.wait(lk, [&] { return held.entered; });
    }
    std::thread remover([&] {
        HostSetUiWake(nullptr, nullptr);
        held.removerReturned = true;
    });
    // Gives a removal that does not wait the time to return.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
        std::lock_guard<std::mutex> lk(held.lock);
        held.released = true;
    }
    held.changed.notify_all();
    waker.join();
    remover.join();
    EXPECT_FALSE(held.removedWhileRunning);
    EXPECT_FALSE(HostWakeUiThread());
}

} // namespace
