// The TCP building blocks on the loopback interface: look-ups, servers with
// request-and-answer connections, client exchanges and framed pipes, fed
// good and hostile bytes by sockets the test drives itself.
#include <KvCoreFixture.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "basekit/protocol/NetMsgs.h"
#include "net/NetLimits.h"
#include "net/WorkerGate.h"
#include "QueuedServiceFixture.h"
#include "service/CWirehub.h"
#include "tcp/CNetPipe.h"
#include "tcp/CServer.h"

// Named: the test sources of one program are compiled together.
namespace tcptest {

// Equal to INADDR_LOOPBACK in host order. Addresses given to and read from the service are
// compared in this form, while the raw sockets below pass INADDR_LOOPBACK through htonl.
constexpr uint32_t kLoopback = 0x7F000001;

// Keeps every reply it is given.
class Replies : public IMObject {
public:
    // Msg keeps replies without releasing them, so each one is released once here.
    ~Replies() override
    {
        for (IData* d : got)
            d->Release();
    }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetReply)
            got.push_back(static_cast<IData*>(parm));
        return nullptr;
    }
    std::vector<IData*> got;
};

// What a pipe's owner heard, in order, on the test's thread.
class PipeOwner : public IMObject {
public:
    // One notice as heard. pipe is only compared, never called, so it may name a pipe that is
    // already gone.
    struct Heard {
        uint32_t msg;
        IMObject* pipe;
        int32_t stage, error;
        std::string frame;
    };
    ~PipeOwner() override { Clear(); }
    // Accepted pipes are released here. Tcp::AfterLastDelivery calls this after the last delivery,
    // so they go before the service does.
    void Clear()
    {
        for (IMObject* p : accepted)
            p->Release();
        accepted.clear();
        heard.clear();
    }
    void* Msg(uint32_t id, void* parm) override
    {
        Heard h{id, nullptr, 0, 0, {}};
        switch (id) {
        case MSG_PipeAccepted:
            h.pipe = static_cast<IMObject*>(parm);
            accepted.push_back(h.pipe);
            break;
        case MSG_PipeConnected: h.pipe = static_cast<IMObject*>(parm); break;
        case MSG_PipeError: {
            const auto* e = static_cast<const MSGS_PipeError*>(parm);
            h.pipe = e->pipe;
            h.stage = e->stage;
            h.error = e->error;
            break;
        }
        case MSG_PipeSent:
        case MSG_PipeReceived: {
            const auto* f = static_cast<const MSGS_PipeFrame*>(parm);
            h.pipe = f->pipe;
            // The frame is copied into the record. Only received frames are released here; sent
            // frames are left to whoever sent them.
            h.frame.assign(static_cast<const char*>(f->frame->ArrayData()), f->frame->ArrayCount());
            if (id == MSG_PipeReceived)
                f->frame->Release();
            break;
        }
        // Other messages are not recorded, so heard and Count hold pipe notices only.
        default: return nullptr;
        }
        heard.push_back(h);
        return nullptr;
    }
    size_t Count(uint32_t msg) const
    {
        size_t n = 0;
        for (const Heard& h : heard)
            n += h.msg == msg;
        return n;
    }
    std::vector<Heard> heard;
    std::vector<IMObject*> accepted;
};

// A request-and-answer handler: reads to the first line end, answers
// "echo:" and the request. Called on the connections' threads.
class EchoHandler : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        // One lock guards every field, because connection threads write them while the test thread
        // reads them under the same lock.
        std::lock_guard<std::mutex> lk(lock);
        switch (id) {
        case MSG_NetAcceptNeedMore: {
            auto* a = static_cast<IArray*>(parm);
            const std::string s(static_cast<const char*>(a->ArrayData()), a->ArrayCount());
            // True asks for more bytes. With "hi\n" sent as "hi" then "\n", the first call finds
            // no line end and returns true, the second returns false.
            return MsgParmBool(s.find('\n') == std::string::npos);
        }
        case MSG_NetAcceptRequest: {
            const auto* r = static_cast<const MSGS_NetAcceptRequest*>(parm);
            peer = r->peer;
            const std::string s = "echo:" + std::string(static_cast<const char*>(r->request->ArrayData()),
                                                       r->request->ArrayCount());
            return MakeArrayCopy(reinterpret_cast<const uint8_t*>(s.data()), uint32_t(s.size()));
        }
        case MSG_NetAcceptError: errors.push_back(static_cast<const MSGS_NetStageError*>(parm)->stage); return nullptr;
        case MSG_NetSendNeedMore: return MsgParm(1);
        case MSG_NetSendResponse: {
            const auto* r = static_cast<const MSGS_NetSendResponse*>(parm);
            peer = r->address;
            response.assign(static_cast<const char*>(r->response->ArrayData()), r->response->ArrayCount());
            // done is what the test waits on. It is set for a response and for a failure alike, so
            // each exchange ends with one of them.
            done = true;
            return nullptr;
        }
        case MSG_NetSendError: {
            const auto* e = static_cast<const MSGS_NetStageError*>(parm);
            errors.push_back(e->stage);
            lastError = e->error;
            done = true;
            return nullptr;
        }
        default: return nullptr;
        }
    }
    std::mutex lock;
    uint32_t peer = 0;
    std::string response;
    std::vector<int32_t> errors;
    int32_t lastError = 0;
    bool done = false;
};

// Binding to port 0 lets the system choose a free port, which getsockname reads back into *port.
// The backlog of 8 holds connections not yet accepted.
int ListenRaw(int* port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(s, 8);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    *port = ntohs(a.sin_port);
    return s;
}

int ConnectRaw(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On a failed connect the socket is closed and -1 is returned, so callers check for a negative
    // value.
    return connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? s : (close(s), -1);
}

std::string NameOf(IMObject* pipe)
{
    auto* s = static_cast<IStr*>(pipe->Msg(MSG_PipeName, nullptr));
    // A null answer gives an empty name.
    return s ? std::string(s->StrText(), s->StrText() + s->StrLength()) : "";
}

// The four-byte little-endian length counts itself too. Frame("0123456789") has n = 14, so the
// bytes are 0E 00 00 00 followed by the ten digits.
std::string Frame(const std::string& payload)
{
    const uint32_t n = uint32_t(payload.size() + 4);
    std::string f(4, '\0');
    for (int i = 0; i < 4; ++i)
        f[size_t(i)] = char(n >> (8 * i));
    return f + payload;
}

class Tcp : public QueuedServiceFixture {
protected:
    // The retry intervals are statics shared by every server and pipe. They are shortened here for
    // quick tests and put back to 100 in AfterLastDelivery.
    void SetUp() override
    {
        QueuedServiceFixture::SetUp();
        CServer::s_retryMs = 10;
        CNetPipe::s_retryMs = 10;
    }
    void AfterLastDelivery() override
    {
        owner.Clear();
        CServer::s_retryMs = 100;
        CNetPipe::s_retryMs = 100;
    }
    // Address 0 makes a listening pipe; any other address makes a connecting one. Notices reach
    // the owner through the main queue, so they are heard only while the test drains it.
    IMObject* NewPipe(uint32_t address, int port)
    {
        MSGS_NetPipeNew m{address, port, &owner, m_queue};
        return static_cast<IMObject*>(net->Msg(MSG_NetPipeNew, &m));
    }
    // A pipe connected to a socket of the test's: the pipe and the test's end.
    IMObject* ConnectedPipe(int* peer)
    {
        // The test listens before the pipe exists so the pipe's connect can succeed. accept blocks
        // until it does, and the listener is closed after that one connection. The caller owns the
        // returned pipe.
        int port = 0;
        const int l = ListenRaw(&port);
        IMObject* p = NewPipe(kLoopback, port);
        *peer = accept(l, nullptr, nullptr);
        close(l);
        EXPECT_TRUE(WaitFor([&] { return owner.Count(MSG_PipeConnected) > 0; }));
        return p;
    }
    IArray* FrameArray(const std::string& payload)
    {
        const std::string bytes = "\xEE\xEE\xEE\xEE" + payload;   // the word is written when it goes
        return MakeArrayCopy(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
    }

    PipeOwner owner;
};

TEST_F(Tcp, LookUpsAnswerTheAddressTheNameOrTheResolversError)
{
    Replies r;
    // Three look-ups share one collector: a forward name, the loopback address in reverse, and a
    // 300-character name that must fail.
    MSGS_NetDNS forward{{u"localhost"}, &r, MakeData()};
    EXPECT_EQ(MsgU32(net->Msg(MSG_NetDNSLookup, &forward)), 1u);
    MSGS_NetDNS reverse{{nullptr}, &r, MakeData()};
    reverse.host.address = kLoopback;
    EXPECT_EQ(MsgU32(net->Msg(MSG_NetDNSReverse, &reverse)), 1u);
    const std::u16string longName(300, u'a');
    MSGS_NetDNS tooLong{{longName.c_str()}, &r, MakeData()};
    net->Msg(MSG_NetDNSLookup, &tooLong);
    ASSERT_TRUE(WaitFor([&] { return r.got.size() == 3; }));
    // The replies may come in any order: each is told by what it carries.
    int seen = 0;
    // The loopback value marks the forward answer, and a string marks the reverse one. Anything
    // else must carry a nonzero code and value 0. With exactly three replies, seen reaching 7 (1 |
    // 2 | 4) means one of each.
    for (IData* d : r.got) {
        if (d->DataGetValue() == kLoopback) {
            EXPECT_EQ(d->DataGetCode(), 0);
            seen |= 1;
        } else if (IStr* name = d->DataGetStr()) {
            EXPECT_EQ(d->DataGetCode(), 0);
            EXPECT_EQ(std::u16string(name->StrText(), name->StrLength()), u"localhost");
            seen |= 2;
        } else {
            EXPECT_NE(d->DataGetCode(), 0);
            EXPECT_EQ(d->DataGetValue(), 0u);
            seen |= 4;
        }
    }
    EXPECT_EQ(seen, 7);
}

TEST_F(Tcp, AServerAnswersEachRequestAndAFailedListenHasNoPort)
{
    EchoHandler h;
    MSGS_NetServerStartAccept start{0, &h};
    // Port 0 lets the server choose its port, which MSG_NetServerPort then reports.
    ObjRef<IMObject> server(static_cast<IMObject*>(net->Msg(MSG_NetServerStartAccept, &start)));
    ASSERT_TRUE(server);
    const int port = MsgI32(server->Msg(MSG_NetServerPort, nullptr));
    ASSERT_GT(port, 0);
    for (const std::string& request : {std::string("hi\n"), std::string("a longer line\n")}) {
        const int s = ConnectRaw(port);
        ASSERT_GE(s, 0);
        // In two pieces: the handler asks for more after the first.
        send(s, request.data(), 2, MSG_NOSIGNAL);
        // The pause lets the handler see the first two bytes alone, so MSG_NetAcceptNeedMore
        // answers true before the rest arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        send(s, request.data() + 2, request.size() - 2, MSG_NOSIGNAL);
        std::string answer;
        char buf[256];
        ssize_t n;
        // Reading until recv returns 0 relies on the server closing the connection after its
        // answer.
        while ((n = recv(s, buf, sizeof buf, 0)) > 0)
            answer.append(buf, size_t(n));
        close(s);
        EXPECT_EQ(answer, "echo:" + request);
    }
    {
        std::lock_guard<std::mutex> lk(h.lock);
        EXPECT_EQ(h.peer, kLoopback);
    }
    // A peer that goes before its request is whole: the receive stage.
    const int s = ConnectRaw(port);
    send(s, "no end", 6, MSG_NOSIGNAL);
    close(s);
    WaitFor([&] {
        std::lock_guard<std::mutex> lk(h.lock);
        return !h.errors.empty();
    });
    {
        std::lock_guard<std::mutex> lk(h.lock);
        // "no end" never reaches a line end, and the two earlier requests left no errors, so
        // exactly one entry, stage 2, is expected.
        EXPECT_EQ(h.errors, std::vector<int32_t>{2});
    }
    // The same port again cannot be listened on.
    MSGS_NetServerStartAccept again{port, &h};
    ObjRef<IMObject> second(static_cast<IMObject*>(net->Msg(MSG_NetServerStartAccept, &again)));
    ASSERT_TRUE(second);
    // A failed listen still returns a server object, with port 0 and its listen error 10048 to
    // read.
    EXPECT_EQ(MsgI32(second->Msg(MSG_NetServerPort, nullptr)), 0);
    EXPECT_EQ(MsgI32(second->Msg(MSG_NetServerError, nullptr)), 10048);
    // Lets the connection workers end before both servers are released at the test's end. The
    // result is not asserted.
    WaitFor([] { return Gate().Pending() == 0; });
    // Releasing a server with an accept under way ends it at once.
}

TEST_F(Tcp, AClientExchangeDeliversTheResponseOrItsStage)
{
    int port = 0;
    const int l = ListenRaw(&port);
    // The peer accepts one connection, answers "got " followed by whatever one recv brought, and
    // closes. With "ping", the handler's response is "got ping".
    std::thread peer([&] {
        const int s = accept(l, nullptr, nullptr);
        char buf[64];
        const ssize_t n = recv(s, buf, sizeof buf, 0);
        const std::string reply = "got " + std::string(buf, size_t(n > 0 ? n : 0));
        send(s, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(s);
    });
    EchoHandler h;
    const std::string request = "ping";
    MSGS_NetSendNew m{kLoopback, port,
                      MakeArrayCopy(reinterpret_cast<const uint8_t*>(request.data()), uint32_t(request.size())), &h};
    EXPECT_NE(net->Msg(MSG_NetSendNew, &m), nullptr);
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lk(h.lock);
        return h.done;
    }));
    peer.join();
    close(l);
    {
        std::lock_guard<std::mutex> lk(h.lock);
        EXPECT_EQ(h.response, "got ping");
        EXPECT_EQ(h.peer, kLoopback);
        // done is cleared so the next wait sees only the second exchange.
        h.done = false;
    }
    // Nobody listens any more: the connect stage.
    MSGS_NetSendNew refused{kLoopback, port, MakeArrayCopy(reinterpret_cast<const uint8_t*>("x"), 1), &h};
    net->Msg(MSG_NetSendNew, &refused);
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lk(h.lock);
        return h.done;
    }));
    std::lock_guard<std::mutex> lk(h.lock);
    // The first exchange ended with a response, so errors holds only the connect stage of the
    // second.
    EXPECT_EQ(h.errors, std::vector<int32_t>{1});
    EXPECT_EQ(h.lastError, 10061);
}

TEST_F(Tcp, PipesAtBothEndsCarryFramesWithTheirLengthWord)
{
    int port = 0;
    // Closing the raw listener frees a port the system just chose, for the listening pipe to take.
    close(ListenRaw(&port));   // a free port
    ObjRef<IMObject> listening(NewPipe(0, port));
    ASSERT_TRUE(listening);
    EXPECT_EQ(NameOf(listening.Get()), "ListenPipe");
    IMObject* client = nullptr;
    ObjRef<IMObject> server;
    // The connecting pipe may be made before the listener is up. It then reports an error with
    // nothing accepted, so notices are cleared and a new connecting pipe is made on the next pass.
    // This repeats until one accept and one connect are heard.
    ASSERT_TRUE(WaitFor([&] {
        if (!server)
            server.Reset(NewPipe(kLoopback, port));
        if (owner.Count(MSG_PipeError) > 0 && !owner.accepted.size()) {
            // The listener was not up yet: again.
            owner.Clear();
            server.Reset(nullptr);
        }
        return owner.accepted.size() == 1 && owner.Count(MSG_PipeConnected) == 1;
    }));
    // The accepted end is named ClientPipe and the connecting end ServerPipe. Accepted pipes stay
    // owned by owner, so client is not released here.
    client = owner.accepted[0];
    EXPECT_EQ(NameOf(client), "ClientPipe");
    EXPECT_EQ(NameOf(server.Get()), "ServerPipe");
    EXPECT_EQ(MsgU32(client->Msg(MSG_PipeAddress, nullptr)), kLoopback);
    ObjRef<IArray> frame(FrameArray("0123456789"));
    server->Msg(MSG_PipeSend, frame.Get());
    ObjRef<IArray> back(FrameArray("xy"));
    client->Msg(MSG_PipeSend, back.Get());
    // Each send is also heard on its sending side, so two MSG_PipeSent and two MSG_PipeReceived
    // are awaited.
    ASSERT_TRUE(WaitFor([&] { return owner.Count(MSG_PipeReceived) == 2 && owner.Count(MSG_PipeSent) == 2; }));
    for (const PipeOwner::Heard& h : owner.heard) {
        if (h.msg != MSG_PipeReceived)
            continue;
        // A frame received by the accepted end came from the connecting one, and the other way
        // round.
        if (h.pipe == client) {
            EXPECT_EQ(h.frame, Frame("0123456789"));
        } else {
            EXPECT_EQ(h.frame, Frame("xy"));
        }
    }
    // The length word counts itself: 10 payload bytes plus 4.
    EXPECT_EQ(Frame("0123456789").size(), 14u);
}

TEST_F(Tcp, AReadingPipeTakesFramesHoweverSplitAndStopsAtBadBytes)
{
    struct Case {
        const char* name;
        std::vector<std::string> pieces;   // what the peer sends, piece by piece
        size_t frames;                      // received before the failure
        int32_t error;                      // the stage 2 error
    };
    // Frame("first") is 9 bytes and Frame("the second frame") is 20, so two is 29 bytes.
    const std::string two = Frame("first") + Frame("the second frame");
    // The split cases send two as 1, 6 and 22 bytes, cutting inside the first length word and then
    // inside a payload. The bad lengths are 3, below the word's own 4, and, after one good "ok"
    // frame, a word with its high bit set. The cut frame sends 6 of its 9 bytes.
    const Case cases[] = {
        {"two frames in one piece, then the peer closes", {two}, 2, NETERR_CLOSED},
        {"split inside the length word", {two.substr(0, 1), two.substr(1, 6), two.substr(7)}, 2, NETERR_CLOSED},
        {"byte by byte", [&] {
             std::vector<std::string> v;
             for (char c : two)
                 v.emplace_back(1, c);
             return v;
         }(), 2, NETERR_CLOSED},
        {"a length below its own word", {std::string("\x03\0\0\0", 4)}, 0, NETERR_TOOLARGE},
        {"a length of two gigabytes", {Frame("ok") + std::string("\0\0\0\x80", 4)}, 1, NETERR_TOOLARGE},
        {"a frame cut short", {Frame("whole").substr(0, 6)}, 0, NETERR_CLOSED},
    };
    for (const Case& c : cases) {
        owner.Clear();
        int peer = -1;
        ObjRef<IMObject> pipe(ConnectedPipe(&peer));
        for (const std::string& p : c.pieces) {
            send(peer, p.data(), p.size(), MSG_NOSIGNAL);
            // The pause makes it likely that each piece arrives as a separate read.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        close(peer);
        // Exactly one error is awaited per case. Frames received before it are what c.frames
        // counts.
        ASSERT_TRUE(WaitFor([&] { return owner.Count(MSG_PipeError) == 1; })) << c.name;
        EXPECT_EQ(owner.Count(MSG_PipeReceived), c.frames) << c.name;
        for (const PipeOwner::Heard& h : owner.heard)
            if (h.msg == MSG_PipeError) {
                EXPECT_EQ(h.stage, 2) << c.name;
                EXPECT_EQ(h.error, c.error) << c.name;
            }
    }
}

TEST_F(Tcp, AFailedPipeIgnoresSendsUntilItsErrorIsReset)
{
    int peer = -1;
    ObjRef<IMObject> pipe(ConnectedPipe(&peer));
    // Only the peer's sending side is shut. The pipe reads end-of-stream and fails, while the peer
    // can still read what the pipe sends.
    shutdown(peer, SHUT_WR);   // the pipe's read ends; the peer still reads
    ASSERT_TRUE(WaitFor([&] { return owner.Count(MSG_PipeError) == 1; }));
    ObjRef<IArray> ignored(FrameArray("ignored"));
    // This frame is sent while the error stands and must not go out: the peer's read below must
    // hold only Frame("sent").
    pipe->Msg(MSG_PipeSend, ignored.Get());
    pipe->Msg(MSG_PipeResetError, nullptr);
    ObjRef<IArray> sent(FrameArray("sent"));
    pipe->Msg(MSG_PipeSend, sent.Get());
    // Exactly one MSG_PipeSent is awaited, the one sent after the reset.
    ASSERT_TRUE(WaitFor([&] { return owner.Count(MSG_PipeSent) == 1; }));
    char buf[64];
    const ssize_t n = recv(peer, buf, sizeof buf, 0);
    // One recv is expected to bring all 8 bytes of Frame("sent").
    EXPECT_EQ(std::string(buf, size_t(n > 0 ? n : 0)), Frame("sent"));
    close(peer);
}

TEST_F(Tcp, PipesThatFailToConnectOrListenSayWhichStage)
{
    int port = 0;
    // The raw listener keeps the port, so the listening pipe cannot take it and reports stage 4
    // with 10057.
    const int taken = ListenRaw(&port);
    ObjRef<IMObject> listening(NewPipe(0, port));
    ASSERT_TRUE(WaitFor([&] { return owner.Count(MSG_PipeError) == 1; }));
    EXPECT_EQ(owner.heard.back().stage, 4);
    EXPECT_EQ(owner.heard.back().error, 10057);
    // Closing the raw listener leaves nobody on the port, so the connecting pipe fails at stage 1
    // with 10061.
    close(taken);
    owner.Clear();
    ObjRef<IMObject> connecting(NewPipe(kLoopback, port));
    ASSERT_TRUE(WaitFor([&] { return owner.Count(MSG_PipeError) == 1; }));
    EXPECT_EQ(owner.heard.back().stage, 1);
    EXPECT_EQ(owner.heard.back().error, 10061);
}

TEST_F(Tcp, ReleasingAReadingPipeEndsItWithoutANotice)
{
    int peer = -1;
    // Not wrapped in ObjRef, because the test releases the pipe itself while a read may be under
    // way.
    IMObject* pipe = ConnectedPipe(&peer);
    const std::string f = Frame("pending");
    send(peer, f.data(), f.size(), MSG_NOSIGNAL);
    // The frame may or may not have been read; what waits is let go with
    // the pipe, and nothing names the pipe afterwards.
    pipe->Release();
    // Cleared after the release so only notices arriving afterwards count, and none may arrive.
    owner.Clear();
    // About 20 ms of draining gives any late notice the chance to be delivered.
    for (int i = 0; i < 10; ++i) {
        m_queue->MQDispatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(owner.heard.empty());
    close(peer);
}

} // namespace tcptest
