#include <gtest/gtest.h>

#include <atomic>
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

} // namespace
