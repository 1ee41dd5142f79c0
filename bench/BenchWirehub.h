#pragma once
// The network service in its slot with a main queue of the benchmark's own,
// for the benchmarks that run requests through it: replies are delivered by
// Until, and Finish lets every request end (their queues joined and the last
// replies delivered) before the owner lets its catcher go.

#include <chrono>
#include <thread>

#include "basekit/protocol/NetMsgs.h"
#include "net/WorkerGate.h"
#include "service/CWirehub.h"

class BenchWirehub {
public:
    BenchWirehub()
    {
        m_queue = MakeMsgQueue2(MQTYPE(7));
        pgp[hMsgQueue] = m_queue;
        net = new CWirehub();
        pgp[hWirehub] = net;
    }
    ~BenchWirehub()
    {
        pgp[hWirehub] = nullptr;
        net->Release();
        pgp[hMsgQueue] = nullptr;
        m_queue->Release();
    }
    BenchWirehub(const BenchWirehub&) = delete;
    BenchWirehub& operator=(const BenchWirehub&) = delete;

    // Delivers the main queue until done() holds.
    template <class Done>
    void Until(Done done)
    {
        while (!done()) {
            m_queue->MQDispatch();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    void Finish()
    {
        Until([] { return Gate().Pending() == 0; });
        Gate().JoinRetired();
        m_queue->MQDispatch();
    }

    CWirehub* net = nullptr;

private:
    IMsgQueue* m_queue = nullptr;
};
