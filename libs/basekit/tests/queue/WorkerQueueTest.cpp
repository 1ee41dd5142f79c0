// The worker queue and the wake-up of the owner: deliveries on the worker's
// own thread, many posting threads, stopping and joining the worker, a worker
// that closes its own queue, and results handed back to the owner.
#include <atomic>
#include <map>
#include <vector>

#include "QueueFixture.h"
#include "hostkit/UiWake.h"

namespace {

using WorkerQueue = QueueTest;

TEST_F(WorkerQueue, RunsOnAThreadMadeAtTheFirstPostAndKeepsIt)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_THREAD);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->MQWorkerThread(), nullptr);
    Recorder target;
    TestRec rec{2.5, nullptr, 7};
    q->MQPost(&target, MSG_TestRec, sizeof rec, &rec);
    rec.seq = 0;
    ASSERT_TRUE(target.WaitFor(1));
    EXPECT_NE(q->MQWorkerThread(), nullptr);
    q->MQPost(&target, MSG_TestPlain);
    ASSERT_TRUE(target.WaitFor(2));

    std::vector<Delivery> got = target.Got();
    EXPECT_NE(got[0].thread, ThreadSerial());
    EXPECT_EQ(got[1].thread, got[0].thread);
    EXPECT_EQ(got[0].rec.seq, 7u);
    EXPECT_EQ(got[0].rec.value, 2.5);
    q->Release();   // ends and joins the worker
}

TEST_F(WorkerQueue, PostsFromManyThreadsAllArriveInEachSendersOrder)
{
    constexpr int kSenders = 4;
    constexpr uint32_t kEach = 2000;
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_THREAD);
    Recorder target;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        senders.emplace_back([&, s] {
            for (uint32_t i = 0; i < kEach; ++i) {
                TestRec rec{double(s), nullptr, i};
                ASSERT_TRUE(q->MQPost(&target, MSG_TestRec, sizeof rec, &rec));
            }
        });
    }
    for (auto& t : senders)
        t.join();
    ASSERT_TRUE(target.WaitFor(kSenders * kEach));
    std::map<int, uint32_t> next;
    for (const Delivery& d : target.Got()) {
        int sender = static_cast<int>(d.rec.value);
        EXPECT_EQ(d.rec.seq, next[sender]++);
    }
    EXPECT_EQ(target.Got().size(), size_t{kSenders * kEach});
    q->Release();
}

TEST_F(WorkerQueue, StopJoinAndClearTheWorker)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_THREAD);
    Recorder target;
    q->MQJoinWorker();   // no worker yet: nothing happens
    q->MQPost(&target, MSG_TestPlain);
    ASSERT_TRUE(target.WaitFor(1));

    // Joining ends the thread and clears the stop flag: the next post
    // starts a new worker.
    q->MQJoinWorker();
    EXPECT_FALSE(q->MQIsStopping());
    EXPECT_EQ(q->MQWorkerThread(), nullptr);
    q->MQPost(&target, MSG_TestPlain);
    ASSERT_TRUE(target.WaitFor(2));
    std::vector<Delivery> got = target.Got();
    EXPECT_NE(got[1].thread, got[0].thread);

    // Stopping ends the thread but keeps it on record until it is cleared;
    // then a post starts another one.
    q->MQStopWorker();
    EXPECT_TRUE(q->MQIsStopping());
    q->MQClearWorker();
    EXPECT_EQ(q->MQWorkerThread(), nullptr);
    q->MQPost(&target, MSG_TestPlain);
    ASSERT_TRUE(target.WaitFor(3));
    EXPECT_FALSE(q->MQIsStopping());
    got = target.Got();
    EXPECT_NE(got[2].thread, got[1].thread);
    q->Release();
}

// Sets a flag when the thread it belongs to ends: after the worker's loop
// has returned, so after the queue is gone.
struct ThreadEndSignal {
    std::atomic<bool>* ended = nullptr;
    ~ThreadEndSignal()
    {
        if (ended)
            ended->store(true);
    }
};

TEST_F(WorkerQueue, AWorkerThatClosesItsOwnQueueEndsAfterTheMessage)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_THREAD);
    Recorder target;
    std::atomic<bool> allPosted{false};
    std::atomic<bool> threadEnded{false};
    std::atomic<bool> postAfterCloseRefused{false};
    std::atomic<int> later{0};
    target.onDeliver = [&](uint32_t id, void*) {
        if (id != MSG_TestPlain) {
            ++later;
            return;
        }
        // Once this thread closes the queue it may be gone at any moment, so
        // the test thread posts nothing after that.
        while (!allPosted)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        thread_local ThreadEndSignal signal;
        signal.ended = &threadEnded;
        q->MQClose();
        postAfterCloseRefused = !q->MQPost(&target, MSG_TestBlob);
    };
    q->MQPost(&target, MSG_TestPlain);
    q->MQPost(&target, MSG_TestBlob);   // dropped by the close
    q->MQPost(&target, MSG_TestBlob);
    allPosted = true;
    for (int i = 0; i < 600000 && !threadEnded; ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    EXPECT_TRUE(threadEnded);
    EXPECT_TRUE(postAfterCloseRefused);
    EXPECT_EQ(later.load(), 0);
    EXPECT_EQ(target.Got().size(), 1u);
}

TEST_F(WorkerQueue, ReleasingFromTheOwnerWaitsForTheRunningDelivery)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_THREAD);
    Recorder target;
    std::atomic<bool> open{false};
    std::atomic<bool> finished{false};
    target.onDeliver = [&](uint32_t, void*) {
        while (!open)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        finished = true;
    };
    q->MQPost(&target, MSG_TestPlain);
    q->MQPost(&target, MSG_TestPlain);
    ASSERT_TRUE(target.WaitFor(1));
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        open = true;
    });
    q->Release();   // the second message is dropped, the first finishes
    EXPECT_TRUE(finished);
    opener.join();
    EXPECT_EQ(target.Got().size(), 1u);
}

// The window manager's part of the wake-up: it hands the wake to the host
// layer, which the window system would turn into its thread message.
class WinMgrDouble : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_SysWake)
            HostWakeUiThread();
        return nullptr;
    }
};

// The user-interface thread's event loop, reduced to the wake event.
struct UiLoop {
    std::mutex lock;
    std::condition_variable event;
    int pending = 0;

    static void Wake(void* self)
    {
        auto* loop = static_cast<UiLoop*>(self);
        {
            std::lock_guard<std::mutex> lk(loop->lock);
            ++loop->pending;
        }
        loop->event.notify_all();
    }
    bool WaitForWake()
    {
        std::unique_lock<std::mutex> lk(lock);
        bool woken = event.wait_for(lk, std::chrono::seconds(60), [&] { return pending > 0; });
        pending = 0;
        return woken;
    }
};

TEST_F(WorkerQueue, AResultPostedToTheMainQueueWakesTheUserInterfaceThread)
{
    IMsgQueue* mainQueue = MakeMsgQueue2(MQTYPE_OWNER);
    pgp[hMsgQueue] = mainQueue;
    WinMgrDouble winMgr;
    pgp[hWinMgr] = &winMgr;
    UiLoop loop;
    HostSetUiWake(UiLoop::Wake, &loop);

    IMsgQueue* worker = MakeMsgQueue2(MQTYPE_THREAD);
    Recorder requester;   // lives on the user-interface thread
    Recorder job;         // runs on the worker
    job.onDeliver = [&](uint32_t, void*) {
        TestRec reply{42.0, nullptr, 1};
        mainQueue->MQPost(&requester, MSG_TestRec, sizeof reply, &reply);
    };
    worker->MQPost(&job, MSG_TestPlain);

    ASSERT_TRUE(loop.WaitForWake());
    EXPECT_FALSE(mainQueue->MQDispatch());
    std::vector<Delivery> got = requester.Got();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].thread, ThreadSerial());
    EXPECT_EQ(got[0].rec.value, 42.0);
    EXPECT_NE(job.Got()[0].thread, ThreadSerial());

    worker->Release();
    HostSetUiWake(nullptr, nullptr);
    mainQueue->Release();
    EXPECT_EQ(pgp[hMsgQueue], nullptr);
}

TEST_F(WorkerQueue, AnOwnerWaitingWithoutAWindowSystemIsWokenByAPost)
{
    IMsgQueue* mainQueue = MakeMsgQueue2(MQTYPE_OWNER);
    pgp[hMsgQueue] = mainQueue;
    Recorder requester;
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        mainQueue->MQPost(&requester, MSG_TestPlain);
    });
    mainQueue->MQWait();   // returns once the post has landed
    EXPECT_FALSE(mainQueue->MQDispatch());
    EXPECT_EQ(requester.Got().size(), 1u);
    poster.join();
    mainQueue->Release();
}

TEST_F(WorkerQueue, AnotherOwnerQueueKicksTheMainQueue)
{
    IMsgQueue* mainQueue = MakeMsgQueue2(MQTYPE_OWNER);
    pgp[hMsgQueue] = mainQueue;
    IMsgQueue* other = MakeMsgQueue2(MQTYPE_OWNER);
    Recorder target;
    other->MQPost(&target, MSG_TestPlain);
    std::thread waiter([&] { mainQueue->MQWait(); });   // ends because of the kick
    waiter.join();
    EXPECT_FALSE(mainQueue->MQDispatch());   // the kick is delivered and ignored
    EXPECT_TRUE(target.Got().empty());
    EXPECT_FALSE(other->MQDispatch());
    EXPECT_EQ(target.Got().size(), 1u);
    other->Release();
    mainQueue->Release();
}

TEST_F(WorkerQueue, AQueueOfNoKnownKindIsOnlyDrainedByHand)
{
    IMsgQueue* q = MakeMsgQueue2(static_cast<MQTYPE>(7));
    Recorder target;
    q->MQPost(&target, MSG_TestPlain);
    EXPECT_EQ(q->MQWorkerThread(), nullptr);
    EXPECT_TRUE(target.Got().empty());
    q->MQDispatch();
    EXPECT_EQ(target.Got().size(), 1u);
    q->Release();
}

} // namespace
