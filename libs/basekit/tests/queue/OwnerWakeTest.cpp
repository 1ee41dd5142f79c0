// Waking the owner's thread from other threads while the window manager,
// which every wake-up of the main queue goes through, comes and goes: once it
// has left slot 3 and cancelled its entries, no other thread is inside it or
// can still call it.
#include <atomic>
#include <chrono>
#include <thread>

#include "QueueFixture.h"

namespace {

using OwnerQueue = QueueTest;

// What the test sees of the window-manager doubles: how many wake-ups are
// inside one now, how many there were, and whether one was destroyed while
// a wake-up was still inside it.
struct WakeWatch {
    std::atomic<int> inside{0};
    std::atomic<int> wakes{0};
    std::atomic<int> goneWithWakeInside{0};
    std::atomic<int> held{0};   // wake-ups that should linger inside
};

// Leaves the wake-up path before it goes, as the window manager does: it
// takes itself out of slot 3 and then cancels its entries in the main queue.
// Its wake-up works on its own fields, so that a call into a destroyed double
// is a use after free for the sanitizers as well as a failed expectation.
class LeavingWinMgr : public IMObject {
public:
    explicit LeavingWinMgr(WakeWatch* watch) : m_watch(watch) {}
    ~LeavingWinMgr() override
    {
        if (m_watch->inside.load() != 0)
            m_watch->goneWithWakeInside.fetch_add(1);
    }

    void* Msg(uint32_t id, void*) override
    {
        if (id != MSG_SysWake)
            return nullptr;
        m_watch->inside.fetch_add(1);
        m_watch->wakes.fetch_add(1);
        if (m_watch->held.load() > 0) {
            m_watch->held.fetch_sub(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m_ownWakes.fetch_add(1);
        m_watch->inside.fetch_sub(1);
        return nullptr;
    }

    void Release() override
    {
        m_refs = static_cast<int16_t>(m_refs - 1);
        if (m_refs > 0)
            return;
        IMObject* self = this;
        std::atomic_ref<IMObject*>(pgp[hWinMgr]).compare_exchange_strong(self, nullptr);
        if (auto* queue = GPObj<IMsgQueue>(hMsgQueue))
            queue->MQCancel(this, 0);
        delete this;
    }

private:
    WakeWatch* m_watch;
    std::atomic<int> m_ownWakes{0};
};

void PutWinMgr(IMObject* winMgr)
{
    std::atomic_ref<IMObject*>(pgp[hWinMgr]).store(winMgr);
}

bool WaitUntil(const std::atomic<int>& value, int atLeast)
{
    for (int i = 0; i < 6000 && value.load() < atLeast; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return value.load() >= atLeast;
}

TEST_F(OwnerQueue, AWindowManagerThatGoesDuringAnotherThreadsWakeUpWaitsForItsEnd)
{
    IMsgQueue* mainQueue = MakeMsgQueue2(MQTYPE_OWNER);
    pgp[hMsgQueue] = mainQueue;
    WakeWatch watch;
    watch.held = 1;
    PutWinMgr(new LeavingWinMgr(&watch));
    Recorder target;

    std::thread poster([&] { mainQueue->MQPost(&target, MSG_TestPlain); });
    ASSERT_TRUE(WaitUntil(watch.wakes, 1));
    pgp[hWinMgr]->Release();   // while the poster lingers in its wake-up
    EXPECT_EQ(watch.goneWithWakeInside.load(), 0);
    EXPECT_EQ(watch.inside.load(), 0);
    EXPECT_EQ(pgp[hWinMgr], nullptr);
    poster.join();

    EXPECT_FALSE(mainQueue->MQDispatch());
    EXPECT_EQ(target.Got().size(), 1u);
    mainQueue->Release();
}

TEST_F(OwnerQueue, ClockTicksFromAnotherThreadNeverReachAWindowManagerThatHasGone)
{
    constexpr int kRounds = 300;
    IMsgQueue* mainQueue = MakeMsgQueue2(MQTYPE_OWNER);
    pgp[hMsgQueue] = mainQueue;
    Recorder timeMgr;
    WakeWatch watch;
    std::atomic<bool> ticking{true};

    // Posts the clock's ticks as the timer thread does, as fast as it can:
    // each post wakes the owner through whichever window manager slot 3
    // holds at that moment.
    std::thread clock([&] {
        while (ticking.load()) {
            mainQueue->MQPost(&timeMgr, MSG_TestTick);
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        const int before = watch.wakes.load();
        auto* winMgr = new LeavingWinMgr(&watch);
        PutWinMgr(winMgr);
        ASSERT_TRUE(WaitUntil(watch.wakes, before + 1));
        mainQueue->MQDispatch();
        winMgr->Release();
        EXPECT_EQ(watch.inside.load(), 0);
    }
    ticking = false;
    clock.join();

    EXPECT_EQ(watch.goneWithWakeInside.load(), 0);
    EXPECT_FALSE(mainQueue->MQDispatch());
    EXPECT_FALSE(timeMgr.Got().empty());
    mainQueue->Release();
}

} // namespace
