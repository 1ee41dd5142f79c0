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
    void* StartGet(const MSGS_NetHTTPGet* m);
    void* StartRequest(const MSGS_NetHTTPRequest* m);
    void* StartUpload(const MSGS_NetHTTPPostUpload* m);
    void* StartMailSend(const MSGS_NetEMailSend* m);
    void* StartMailReceive(const MSGS_NetEMailReceive* m);
    void* StartLookup(uint32_t id, const MSGS_NetDNS* m);
    void* StartServer(int32_t port, NetConnFactory factory, void* user);
    void* StartSend(const MSGS_NetSendNew* m);
    void* PublicAddress(IMObject* notify);
    void* PublicAddressReply(IData* result);
    void* Digest(uint32_t id, void* parm);
};
