// The blocking primitives on loopback sockets the test makes: names,
// connect, send, receive, listen, accept, addresses and the public-address
// look-up without a configured service.
#include <arpa/inet.h>
#include <netdb.h>

#include "ServiceFixture.h"
#include "net/NetSocket.h"

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

class PrimitivesTest : public ServiceFixture {
protected:
    int Listen(int32_t* port)
    {
        // err starts at 99 so that the check below proves the service wrote 0 and did not leave it
        // untouched.
        int32_t err = 99;
        // Port 0 lets the system pick a free port; the real one is read back through
        // MSG_NetLocalPort.
        MSGS_NetListen l{kLoopback, 0, &err};
        int fd = MsgI32(net->Msg(MSG_NetListen, &l));
        EXPECT_EQ(err, 0);
        *port = MsgI32(net->Msg(MSG_NetLocalPort, MsgResult(fd)));
        // The socket is returned even when listening failed; callers check it themselves.
        return fd;
    }
};

// Records the public-address answer.
class AddressWaiter : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetPublicAddressReply) {
            // Counting calls lets a test require exactly one answer. The address starts at 99 so
            // that an answer of 0 is visibly written.
            ++calls;
            address = MsgU32(parm);
        }
        return nullptr;
    }
    int calls = 0;
    uint32_t address = 99;
};

TEST_F(PrimitivesTest, HostAddress)
{
    int32_t err = 0;
    MSGS_NetHostAddress none{nullptr, &err};
    EXPECT_EQ(MsgU32(net->Msg(MSG_NetHostAddress, &none)), 0u);
    EXPECT_EQ(err, -1);

    MSGS_NetHostAddress dotted{u"127.0.0.1", &err};
    EXPECT_EQ(MsgU32(net->Msg(MSG_NetHostAddress, &dotted)), kLoopback);
    EXPECT_EQ(err, 0);

    // An empty name fails in the resolver itself, without asking any name
    // server: its failure is an 1100x code.
    MSGS_NetHostAddress bad{u"", &err};
    EXPECT_EQ(MsgU32(net->Msg(MSG_NetHostAddress, &bad)), 0u);
    // This range is exactly the set of codes ErrorFromResolver is shown to produce in
    // ErrnoAndResolverNumbers.
    EXPECT_GE(err, 11001);
    EXPECT_LE(err, 11004);

    // A name longer than the resolver takes is refused, not cut.
    const std::u16string longName(300, u'a');
    MSGS_NetHostAddress tooLong{longName.c_str(), &err};
    EXPECT_EQ(MsgU32(net->Msg(MSG_NetHostAddress, &tooLong)), 0u);
    EXPECT_EQ(err, -1);
}

TEST_F(PrimitivesTest, ServicePort)
{
    // port starts at -5 so that the failed look-up's 0 shows the service cleared it.
    int32_t port = -5;
    MSGS_NetServicePort http{u"http", &port};
    EXPECT_EQ(MsgI32(net->Msg(MSG_NetServicePort, &http)), 0);
    EXPECT_EQ(port, 80);
    MSGS_NetServicePort smtp{u"smtp", &port};
    EXPECT_EQ(MsgI32(net->Msg(MSG_NetServicePort, &smtp)), 0);
    EXPECT_EQ(port, 25);
    MSGS_NetServicePort none{u"no-such-service", &port};
    EXPECT_NE(MsgI32(net->Msg(MSG_NetServicePort, &none)), 0);
    EXPECT_EQ(port, 0);
}

TEST_F(PrimitivesTest, ConnectSendReceiveAndClose)
{
    int32_t port = 0;
    const int server = Listen(&port);
    ASSERT_GE(server, 0);
    ASSERT_GT(port, 0);

    int32_t err = 99;
    MSGS_NetConnect c{kLoopback, port, &err};
    // On loopback the connect completes against the listen backlog, so it returns before the
    // accept below is made.
    const int client = MsgI32(net->Msg(MSG_NetConnect, &c));
    ASSERT_GE(client, 0);
    EXPECT_EQ(err, 0);
    MSGS_NetAccept a{server, &err};
    const int peer = MsgI32(net->Msg(MSG_NetAccept, &a));
    ASSERT_GE(peer, 0);

    uint32_t address = 0;
    int32_t peerPort = 0;
    MSGS_NetPeerAddressPort pa{peer, &address, &peerPort};
    EXPECT_EQ(MsgU32(net->Msg(MSG_NetPeerAddressPort, &pa)), kLoopback);
    // The peer's view of the client's port must equal the client's own local port: the two ends of
    // one connection.
    EXPECT_EQ(peerPort, MsgI32(net->Msg(MSG_NetLocalPort, MsgResult(client))));
    EXPECT_EQ(MsgU32(net->Msg(MSG_NetPeerAddress, MsgResult(client))), kLoopback);

    MSGS_NetSendAll s{client, "hello", 5};
    EXPECT_EQ(MsgI32(net->Msg(MSG_NetSendAll, &s)), 0);
    ObjRef<IArray> bytes(MakeArray(1, 16, 1));
    int32_t got = 0;
    MSGS_NetRecvArray r{peer, bytes.Get(), &got};
    EXPECT_EQ(MsgI32(net->Msg(MSG_NetRecvArray, &r)), 0);
    EXPECT_EQ(got, 5);
    ASSERT_EQ(bytes->ArrayCount(), 5u);
    EXPECT_EQ(std::string(static_cast<const char*>(bytes->ArrayData()), 5), "hello");

    // The peer closes: the next receive answers 12001 and adds nothing.
    net->Msg(MSG_NetClose, MsgResult(client));
    // After the close, the receive leaves the array at its 5 bytes and sets got to 0.
    EXPECT_EQ(MsgI32(net->Msg(MSG_NetRecvArray, &r)), NETERR_CLOSED);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(bytes->ArrayCount(), 5u);
    char buf[8];
    MSGS_NetRecv one{peer, buf, sizeof buf, &got};
    // The plain-buffer receive reports the same closed code as the array form.
    EXPECT_EQ(MsgI32(net->Msg(MSG_NetRecv, &one)), NETERR_CLOSED);
    net->Msg(MSG_NetClose, MsgResult(peer));
    net->Msg(MSG_NetClose, MsgResult(server));
}

TEST_F(PrimitivesTest, FailuresUseTheNoSocketValue)
{
    // A port nobody listens on: bound and closed again at once.
    int32_t port = 0;
    // The listener is closed at once, so a connect to its port finds nobody listening there.
    const int s = Listen(&port);
    net->Msg(MSG_NetClose, MsgResult(s));
    int32_t err = 0;
    MSGS_NetConnect c{kLoopback, port, &err};
    EXPECT_EQ(MsgI32(net->Msg(MSG_NetConnect, &c)), -1);
    EXPECT_EQ(err, 10061);

    // Listening where another listens fails with -1 as well.
    const int first = Listen(&port);
    // first still holds the port, so a second listen on it must fail.
    MSGS_NetListen again{kLoopback, port, &err};
    EXPECT_EQ(MsgI32(net->Msg(MSG_NetListen, &again)), -1);
    EXPECT_EQ(err, 10048);
    net->Msg(MSG_NetClose, MsgResult(first));

    // -1, the failure value the calls above return, is passed back in as a socket: accept fails,
    // send reports an error and local port answers 0.
    MSGS_NetAccept a{-1, &err};
    EXPECT_EQ(MsgI32(net->Msg(MSG_NetAccept, &a)), -1);
    MSGS_NetSendAll send{-1, "x", 1};
    EXPECT_NE(MsgI32(net->Msg(MSG_NetSendAll, &send)), 0);
    EXPECT_EQ(MsgI32(net->Msg(MSG_NetLocalPort, MsgResult(-1))), 0);
}

TEST_F(PrimitivesTest, ErrnoAndResolverNumbers)
{
    struct Case {
        int e;
        int32_t code;
    };
    // Some errno values share a code: EAGAIN with ETIMEDOUT, and EPIPE with ECONNRESET.
    const Case errnos[] = {{ECONNREFUSED, 10061}, {ETIMEDOUT, 10060}, {EAGAIN, 10060},   {ECONNRESET, 10054},
                           {EPIPE, 10054},        {EADDRINUSE, 10048}, {ENETUNREACH, 10051}, {EINTR, 10004}};
    for (const Case& c : errnos)
        EXPECT_EQ(netsock::ErrorFromErrno(c.e), c.code) << c.e;
    EXPECT_EQ(netsock::ErrorFromResolver(EAI_NONAME), 11001);
    EXPECT_EQ(netsock::ErrorFromResolver(EAI_AGAIN), 11002);
    EXPECT_EQ(netsock::ErrorFromResolver(EAI_FAIL), 11003);
    EXPECT_EQ(netsock::ErrorFromResolver(EAI_SERVICE), 11004);
}

TEST_F(PrimitivesTest, PublicAddressWithoutServiceAnswersZeroAtOnce)
{
    AddressWaiter w;
    // With no configured service, the waiter is called once, with 0, before Msg returns.
    EXPECT_EQ(net->Msg(MSG_NetPublicAddress, &w), nullptr);
    EXPECT_EQ(w.calls, 1);
    EXPECT_EQ(w.address, 0u);
}

TEST_F(PrimitivesTest, PublicAddressReplyReadsTheFirstDottedLine)
{
    struct Case {
        const char16_t* body;
        int32_t code;
        uint32_t address;
    };
    const Case cases[] = {
        {u"Your address\r\n203.0.113.7\r\n", 0, 0xCB007107},
        {u"198.51.100.2", 0, 0xC6336402},
        {u"just one line", 0, 0},
        {u"\n\n10.1.2.3 tail", 0, 0x0A010203},
        {u"203.0.113.7", 404, 0},
        {u"300.1.1.1", 0, 0},
    };
    for (const Case& c : cases) {
        AddressWaiter w;
        IData* result = MakeStrData(c.body);
        result->DataSetCode(c.code);
        // The waiter rides in the result's parm, which is how the reply handler finds whom to
        // answer.
        result->DataSetParm(&w);
        net->Msg(MSG_NetReply, result);   // the service owns and releases it
        EXPECT_EQ(w.calls, 1);
        EXPECT_EQ(w.address, c.address) << Ascii(c.body);
    }
}

} // namespace
