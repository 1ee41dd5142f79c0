// The plug-in: loading the built library fills slot 43, and the program's
// end stops the service's requests before the main queue goes.
#include <KvCoreFixture.h>
#include <KvPluginCopy.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "../service/HoldingPeer.h"
#include "basekit/protocol/NetMsgs.h"
#include "net/NetLimits.h"
#include "net/WorkerGate.h"
#include "plugin/CWirehubXP.h"

namespace {

// Records every reply it is given.
class Catcher : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetReply) {
            auto* d = static_cast<IData*>(parm);
            codes.push_back(d->DataGetCode());
            d->Release();
        }
        return nullptr;
    }
    std::vector<int32_t> codes;
};

class WirehubPlugin : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        ml = DbInitMasterList();
        ASSERT_NE(ml, nullptr);
        queue = MakeMsgQueue2(MQTYPE(7));
        pgp[hMsgQueue] = queue;
    }
    void TearDown() override
    {
        // The plug-in list lets the plug-in object go, and the service with it.
        ml->Release();
        EXPECT_EQ(pgp[hWirehub], nullptr);
        pgp[hMsgQueue] = nullptr;
        queue->Release();
        KvCoreFixture::TearDown();
    }
    IDbMasterList* ml = nullptr;
    IMsgQueue* queue = nullptr;
};

// Loading the library is all it takes: the plug-in object hangs in the
// plug-in list and the service stands in slot 43, ready.
TEST_F(WirehubPlugin, LoadingTheLibraryFillsSlot43)
{
    const std::string copy = FreshPluginCopy(KV_WIREHUB_XP);
    ASSERT_FALSE(copy.empty());
    void* module = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto* list = static_cast<IMObject*>(pgp[hXPList]);
    auto* found = static_cast<IMObject*>(list->Msg(MSG_DbFindChildId, MsgParm(4109)));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(found->Msg(MSG_DbOType, nullptr)), 0x10002u);
    IMObject* net = pgp[hWirehub];
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->Msg(MSG_NetStartupResult, nullptr), nullptr);
    ObjRef<IStr> text(static_cast<IStr*>(net->Msg(MSG_NetErrorText, MsgResult(11001))));
    ASSERT_TRUE(text);
    EXPECT_EQ(std::u16string(text->StrText()), u"Host not found");
    // The module stays loaded: its objects live until the list and the slot go.
}

// At the end, a request that waits on a silent server ends at once, a new
// request is refused, and no worker is left running.
TEST_F(WirehubPlugin, ShutdownEndsRunningRequestsAndRefusesNewOnes)
{
    auto* plugin = new CWirehubXP(nullptr);
    (void)plugin;   // the plug-in list owns it
    IMObject* net = pgp[hWirehub];
    ASSERT_NE(net, nullptr);

    // A server that takes the request and never answers.
    int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(server, 4), 0);
    socklen_t len = sizeof a;
    getsockname(server, reinterpret_cast<sockaddr*>(&a), &len);
    const std::u16string url = u"http://127.0.0.1:" + [&] {
        const std::string p = std::to_string(ntohs(a.sin_port));
        return std::u16string(p.begin(), p.end());
    }() + u"/slow.txt";

    Catcher catcher;
    MSGS_NetHTTPGet get{url.c_str(), &catcher, MakeData(), 0};
    EXPECT_EQ(MsgU32(net->Msg(MSG_NetHTTPGet, &get)), 1u);
    const int peer = accept(server, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    char buf[512];
    ASSERT_GT(recv(peer, buf, sizeof buf, 0), 0);   // the request went out; the worker now waits

    // The system's shutdown reaches the plug-in list.
    static_cast<IDbObject*>(pgp[hXPList])->DbSendImmediate(MSG_SysShutdown, nullptr);
    EXPECT_EQ(Gate().Pending(), 0);
    queue->MQDispatch();
    ASSERT_EQ(catcher.codes.size(), 1u);
    EXPECT_NE(catcher.codes[0], 0);

    IData* late = MakeData();
    MSGS_NetHTTPGet refused{url.c_str(), &catcher, late, 0};
    EXPECT_EQ(net->Msg(MSG_NetHTTPGet, &refused), nullptr);
    queue->MQDispatch();
    EXPECT_EQ(catcher.codes.size(), 1u);
    close(peer);
    close(server);
}

// At the end, requests that wait for their turn behind ones a silent
// server holds end at once with the refusal, without a thread of their
// own; the held ones end as before, and no thread of the service is left.
TEST_F(WirehubPlugin, ShutdownFinishesWaitingRequestsWithoutThreads)
{
    const long base = ProcessThreadsAtRest();
    Limits().maxWorkers = 2;
    auto* plugin = new CWirehubXP(nullptr);
    (void)plugin;   // the plug-in list owns it
    IMObject* net = pgp[hWirehub];
    ASSERT_NE(net, nullptr);
    HoldingPeer peer;
    ASSERT_NE(peer.port, 0);

    constexpr int kRequests = 30;
    Catcher catcher;
    const std::u16string url = peer.Url("/held.txt");
    for (int i = 0; i < kRequests; ++i) {
        MSGS_NetHTTPGet get{url.c_str(), &catcher, MakeData(), 0};
        ASSERT_EQ(MsgU32(net->Msg(MSG_NetHTTPGet, &get)), 1u);
    }
    std::string path;
    const int first = peer.Take(&path);
    const int second = peer.Take(&path);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // Two run, twenty-eight wait: one thread each for the two, and the gate's own.
    EXPECT_LE(ProcessThreadsSettled(base + 2 + 1), base + 2 + 1);

    static_cast<IDbObject*>(pgp[hXPList])->DbSendImmediate(MSG_SysShutdown, nullptr);
    EXPECT_EQ(Gate().Pending(), 0);
    EXPECT_LE(ProcessThreadsSettled(base), base);
    queue->MQDispatch();
    ASSERT_EQ(catcher.codes.size(), size_t(kRequests));
    // The held two end by their shut sockets, the waiting ones by the refusal.
    EXPECT_GE(std::count(catcher.codes.begin(), catcher.codes.end(), NETERR_NOTALLOWED), kRequests - 2);
    for (int32_t code : catcher.codes)
        EXPECT_NE(code, 0);
    close(first);
    close(second);
    Limits().maxWorkers = 16;
}

} // namespace
