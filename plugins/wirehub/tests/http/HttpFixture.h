/*
 * A gtest fixture for the HTTP tests. One NetPeer is started per suite and shared by every test,
 * while each test gets the queued service of QueuedServiceFixture and a ReplyCatcher that receives
 * replies. Get posts MSG_NetHTTPGet with the catcher as receiver, waits until the catcher's list
 * grows, and returns the newest reply. AfterLastDelivery empties the catcher and puts the net
 * limits back to 30 s idle, 120 s per request and 16 workers, so a test that lowers them leaves
 * the next one unaffected.
 */
#pragma once
// The service on the core objects with a main queue the test drains, a
// receiver of replies, and the loopback peer shared by the suite.

#include <KvCoreFixture.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../service/QueuedServiceFixture.h"
#include "NetPeer.h"
#include "basekit/protocol/NetMsgs.h"
#include "net/NetLimits.h"
#include "net/WorkerGate.h"
#include "service/CWirehub.h"

// Keeps every reply it is given, in the order they came.
class ReplyCatcher : public IMObject {
public:
    ~ReplyCatcher() override { Clear(); }
    void Clear()
    {
        // Each kept pointer is released once and the list emptied, so any pointer Get returned
        // earlier must not be used after Clear.
        for (IData* d : replies)
            d->Release();
        replies.clear();
    }
    void* Msg(uint32_t id, void* parm) override
    {
        // Other message ids are ignored; the reply is kept without adding a reference and is
        // released in Clear.
        if (id == MSG_NetReply)
            replies.push_back(static_cast<IData*>(parm));
        return nullptr;
    }
    std::vector<IData*> replies;
};

class HttpFixture : public QueuedServiceFixture {
protected:
    static void SetUpTestSuite()
    {
        s_peer = new NetPeer();
        // The result is only recorded here, so each test's SetUp can fail with a readable message.
        s_started = s_peer->Start();
    }
    static void TearDownTestSuite()
    {
        s_peer->Stop();
        delete s_peer;
        s_peer = nullptr;
    }
    void SetUp() override
    {
        // Asserting first returns from SetUp before the service is built when the peer is missing.
        ASSERT_TRUE(s_started) << "the loopback peer (python3 and openssl) did not start";
        QueuedServiceFixture::SetUp();
        waitBound = std::chrono::seconds(90);
    }
    void AfterLastDelivery() override
    {
        catcher.Clear();
        Limits().idleMs = 30000;
        Limits().requestMs = 120000;
        Limits().maxWorkers = 16;
    }

    std::u16string Url(int port, const std::string& rest, const char* scheme = "http", const char* host = "127.0.0.1")
    {
        const std::string u = std::string(scheme) + "://" + host + ":" + std::to_string(port) + rest;
        // Widened one char at a time, so only ASCII input keeps its meaning.
        return std::u16string(u.begin(), u.end());
    }

    // One GET to its end: the reply, which the catcher keeps.
    IData* Get(const std::u16string& url)
    {
        // Counted before sending, so the wait below is met only by this request's reply.
        const size_t before = catcher.replies.size();
        MSGS_NetHTTPGet get{url.c_str(), &catcher, MakeData(), 0};
        EXPECT_EQ(MsgU32(net->Msg(MSG_NetHTTPGet, &get)), 1u);
        EXPECT_TRUE(WaitFor([&] { return catcher.replies.size() > before; })) << std::string(url.begin(), url.end());
        // nullptr when the wait ran out, which callers catch with ASSERT_TRUE.
        return catcher.replies.size() > before ? catcher.replies.back() : nullptr;
    }

    static std::u16string TextOf(IData* d)
    {
        IStr* s = d ? d->DataGetStr() : nullptr;
        // Null data or a payload that is not a string both give empty text.
        return s ? std::u16string(s->StrText(), s->StrLength()) : u"";
    }
    static std::string Ascii(const std::u16string& s)
    {
        std::string out;
        for (char16_t c : s)
            out += char(c);
        return out;
    }

    static NetPeer* s_peer;
    static bool s_started;
    NetPeer::Ports& P() { return s_peer->ports; }
    ReplyCatcher catcher;
};

inline NetPeer* HttpFixture::s_peer = nullptr;
inline bool HttpFixture::s_started = false;
