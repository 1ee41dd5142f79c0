#pragma once
// Targets and a fixture for the queue tests: a target that records what is
// delivered to it, on which thread, and lets a test wait for deliveries made
// on other threads.

#include <basekit.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Test messages; a record message carries a TestRec copy.
constexpr uint32_t MSG_TestPlain = 0x7E01;
constexpr uint32_t MSG_TestRec = 0x7E02;
constexpr uint32_t MSG_TestBlob = 0x7E03;
constexpr uint32_t MSG_TestTick = 0x1201;   // the timer manager's clock tick

struct TestRec {
    double value;
    void* pointer;
    uint32_t seq;
};

// A number for the calling thread that, unlike a thread id, no later thread
// is given again.
inline int ThreadSerial()
{
    static std::atomic<int> next{0};
    thread_local int mine = ++next;
    return mine;
}

struct Delivery {
    uint32_t msg;
    void* parm;
    TestRec rec;   // a copy of the record, for MSG_TestRec
    int thread;    // ThreadSerial of the delivering thread
};

class Recorder : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        Delivery d{id, parm, {}, ThreadSerial()};
        if (id == MSG_TestRec && parm)
            std::memcpy(&d.rec, parm, sizeof d.rec);
        {
            std::lock_guard<std::mutex> lk(m_lock);
            m_got.push_back(d);
        }
        m_arrived.notify_all();
        if (onDeliver)
            onDeliver(id, parm);
        return nullptr;
    }

    // Waits until n deliveries have arrived; false when they do not come in
    // a long while (the test then fails instead of hanging).
    bool WaitFor(size_t n)
    {
        std::unique_lock<std::mutex> lk(m_lock);
        return m_arrived.wait_for(lk, std::chrono::seconds(60), [&] { return m_got.size() >= n; });
    }

    std::vector<Delivery> Got()
    {
        std::lock_guard<std::mutex> lk(m_lock);
        return m_got;
    }

    std::vector<uint32_t> Ids()
    {
        std::vector<uint32_t> ids;
        for (const Delivery& d : Got())
            ids.push_back(d.msg);
        return ids;
    }

    // Runs on the delivering thread after the delivery is recorded.
    std::function<void(uint32_t, void*)> onDeliver;

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<Delivery> m_got;
};

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGPAdr();
        InitGPPtrs();
    }
    void TearDown() override { InitGPPtrs(); }
};
