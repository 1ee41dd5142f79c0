#pragma once
// The network service on the core objects, answering through a main queue
// the test drains itself. At the end every request has finished and its
// thread has been waited for before the queue it answers through goes;
// what a test keeps of the replies is let go in AfterLastDelivery, between
// the last delivery and the service's going.

#include <KvCoreFixture.h>

#include <chrono>
#include <thread>

#include "net/WorkerGate.h"
#include "service/CWirehub.h"

class QueuedServiceFixture : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        m_queue = MakeMsgQueue2(MQTYPE(7));   // drained by the test alone
        pgp[hMsgQueue] = m_queue;
        net = new CWirehub();
        pgp[hWirehub] = net;
    }
    void TearDown() override
    {
        WaitFor([] { return Gate().Pending() == 0; });
        Gate().JoinRetired();
        m_queue->MQDispatch();
        AfterLastDelivery();
        pgp[hWirehub] = nullptr;
        net->Release();
        pgp[hMsgQueue] = nullptr;
        m_queue->Release();
        KvCoreFixture::TearDown();
    }
    virtual void AfterLastDelivery() {}

    // Drains the main queue until done() holds; the bound keeps a broken
    // service from hanging the test.
    template <class Done>
    bool WaitFor(Done done)
    {
        const auto end = std::chrono::steady_clock::now() + waitBound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            m_queue->MQDispatch();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    CWirehub* net = nullptr;
    IMsgQueue* m_queue = nullptr;
    std::chrono::seconds waitBound{30};
};
