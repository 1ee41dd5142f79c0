#pragma once
// The network service in slot 43: the blocking primitives that run on the
// caller's thread (names, connections, sends and receives, error and date
// texts, digests, URL and mail objects) and the requests that each run on
// a worker of their own and answer with MSG_NetReply.

#include <basekit.h>
#include <basekit/protocol/NetMsgs.h>

class CWirehub : public IMObject {
public:
    CWirehub();

    void* Msg(uint32_t id, void* parm) override;

private:
    // The message's record cast and checked once: on gets it, or the
    // message answers none without one.
    template <class Rec>
    void* With(void* parm, void* (CWirehub::*on)(const Rec&), void* none = nullptr);

    void* OnServicePort(const MSGS_NetServicePort& m);
    void* OnHostAddress(const MSGS_NetHostAddress& m);
    void* OnConnect(const MSGS_NetConnect& m);
    void* OnSendAll(const MSGS_NetSendAll& m);
    void* OnRecvArray(const MSGS_NetRecvArray& m);
    void* OnRecv(const MSGS_NetRecv& m);
    void* OnListen(const MSGS_NetListen& m);
    void* OnAccept(const MSGS_NetAccept& m);
    void* OnPeerAddressPort(const MSGS_NetPeerAddressPort& m);
    void* OnDateText();
    void* OnMD5Text(IStr* text);
    void* OnMD5Data(const MSGS_NetDigestData& m);
    void* OnSHA1Text(const MSGS_NetDigestText& m);
    void* OnSHA1Data(const MSGS_NetDigestData& m);
    void* OnHMACSHA1(const MSGS_NetHMACSHA1& m);
    void* OnEMailAcctNew(void* parm);
    void* OnEMailNew(const MSGS_NetEMailNew& m);
    void* OnDNSLookup(const MSGS_NetDNS& m);
    void* OnDNSReverse(const MSGS_NetDNS& m);
    void* OnServerStart(const MSGS_NetServerStart& m);
    void* OnServerStartAccept(const MSGS_NetServerStartAccept& m);
    void* OnPipeNew(const MSGS_NetPipeNew& m);

    // The requests that run on a worker of their own.
    void* StartGet(const MSGS_NetHTTPGet& m);
    void* StartRequest(const MSGS_NetHTTPRequest& m);
    void* StartUpload(const MSGS_NetHTTPPostUpload& m);
    void* StartMailSend(const MSGS_NetEMailSend& m);
    void* StartMailReceive(const MSGS_NetEMailReceive& m);
    void* StartLookup(uint32_t id, const MSGS_NetDNS& m);
    void* StartServer(int32_t port, NetConnFactory factory, void* user);
    void* StartSend(const MSGS_NetSendNew& m);
    void* PublicAddress(IMObject* notify);
    void* PublicAddressReply(IData* result);
};
