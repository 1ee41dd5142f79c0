#include "service/CWirehub.h"

#include <new>
#include <string>

#include "digest/HmacSha1.h"
#include "digest/Md5.h"
#include "digest/Sha1.h"
#include "hostkit/Utf.h"
#include "http/CHTTPPostUploadSvc.h"
#include "http/CHTTPSvc.h"
#include "http/CURLObj.h"
#include "http/HttpReply.h"
#include "mail/CEMail.h"
#include "mail/CEMailAcct.h"
#include "mail/CEMailSvc.h"
#include "mail/MimeText.h"
#include "net/NetDateText.h"
#include "net/NetErrors.h"
#include "net/NetErrorText.h"
#include "net/NetSocket.h"
#include "net/WorkerGate.h"
#include "service/PublicAddressUrl.h"
#include "tcp/CDNSSvc.h"
#include "tcp/CNetAccept.h"
#include "tcp/CNetPipe.h"
#include "tcp/CNetSend.h"
#include "tcp/CServer.h"

namespace {

// A host or service name as the resolver takes it: UTF-8, null for none.
std::string Name(const char16_t* text) { return hk::Utf16ToUtf8(text); }

IStr* Hex(const uint8_t* d, size_t n)
{
    IStr* s = MakeStr();
    if (s)
        for (size_t i = 0; i < n; ++i)
            s->StrAppendHexByte(d[i]);
    return s;
}

IStr* Base64(const uint8_t* d, size_t n)
{
    std::string text = mimetext::Base64Lines(d, n);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return MakeStr(text.c_str());
}

IStr* Form(const std::array<uint8_t, 20>& d, uint8_t base64)
{
    return base64 ? Base64(d.data(), d.size()) : Hex(d.data(), d.size());
}

std::string Utf8Of(IStr* s) { return s ? hk::Utf16ToUtf8(std::u16string_view(s->StrText(), s->StrLength())) : ""; }

// Starts a worker on a queue of its own; without a queue or a worker the
// request ends at once with code -1. make hands the worker what the request
// took over, or lets it go itself when it makes none; drop lets it go when
// the request is refused.
template <class Worker, class Make, class Drop>
void* Launch(uint32_t work, IData* result, IMObject* replyTo, uint32_t ref, Make make, Drop drop)
{
    // The threads of the workers that finished since the last request end
    // here, on the requesting thread.
    Gate().JoinRetired();
    uint64_t ticket = 0;
    if (!Gate().Admit(&ticket)) {
        // Shutting down: the request is refused and what it carried let go.
        drop();
        if (result)
            result->Release();
        return nullptr;
    }
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_THREAD);
    Worker* w = q ? make(q) : nullptr;
    if (!w) {
        if (q)
            q->Release();
        httpreply::Post(result, NETERR_NOCONNECT, replyTo, ref);
        Gate().Skip(ticket);
        Gate().Finished();
        return MsgParm(1);
    }
    // The worker's thread starts when the gate lets the request in.
    Gate().Start(ticket, q, w, work);
    return MsgParm(1);
}

} // namespace

CWirehub::CWirehub() = default;

void* CWirehub::StartGet(const MSGS_NetHTTPGet* m)
{
    if (!m)
        return nullptr;
    IData* result = m->result;
    return Launch<CHTTPSvc>(
        MSG_NetHTTPGet, result, m->replyTo, m->replyRef,
        [&](IMsgQueue* q) -> CHTTPSvc* {
            auto* url = new (std::nothrow) CURLObj(m->url);
            if (!url)
                return nullptr;
            CHTTPSvc* w = new (std::nothrow) CHTTPSvc(url, nullptr, m->replyTo, result, m->replyRef, q);
            if (!w)
                url->Release();
            return w;
        },
        [] {});
}

void* CWirehub::StartRequest(const MSGS_NetHTTPRequest* m)
{
    if (!m)
        return nullptr;
    auto* url = dynamic_cast<CURLObj*>(m->url);
    if (!url) {
        if (m->url)
            m->url->Release();
        httpreply::Post(m->result, NETERR_NOTALLOWED, m->replyTo, 0);
        return MsgParm(1);
    }
    IStr* request = m->request ? MakeStr(m->request) : nullptr;
    auto drop = [&] {
        url->Release();
        if (request)
            request->Release();
    };
    return Launch<CHTTPSvc>(
        MSG_NetHTTPRequest, m->result, m->replyTo, 0,
        [&](IMsgQueue* q) {
            CHTTPSvc* w = new (std::nothrow) CHTTPSvc(url, request, m->replyTo, m->result, 0, q);
            if (!w)
                drop();
            return w;
        },
        drop);
}

void* CWirehub::StartUpload(const MSGS_NetHTTPPostUpload* m)
{
    if (!m)
        return nullptr;
    auto drop = [&] {
        if (m->bytes)
            m->bytes->Release();
    };
    return Launch<CHTTPPostUploadSvc>(
        MSG_NetHTTPPostUpload, m->result, m->replyTo, 0,
        [&](IMsgQueue* q) -> CHTTPPostUploadSvc* {
            auto* url = new (std::nothrow) CURLObj(m->url);
            auto* w = url ? new (std::nothrow) CHTTPPostUploadSvc(url, m->replyTo, m->path, m->bytes, m->result, q)
                          : nullptr;
            if (!w) {
                if (url)
                    url->Release();
                drop();
            }
            return w;
        },
        drop);
}

// The account is copied here, on the requesting thread, so that editing it
// while the mail travels changes nothing under the worker.
void* CWirehub::StartMailSend(const MSGS_NetEMailSend* m)
{
    if (!m)
        return nullptr;
    auto* account = dynamic_cast<CEMailAcct*>(m->account);
    if (!account || !m->mail) {
        if (m->result) {
            m->result->DataSetDetail(ObjRef<IStr>(MailErrorText(NETMAIL_NOSERVER)).Get());
            httpreply::Post(m->result, NETMAIL_NOSERVER, m->replyTo, 0);
        }
        return MsgParm(1);
    }
    const MailAccount a = account->Copy();
    auto text = [](IStr* s) { return s ? std::u16string(s->StrText(), s->StrLength()) : std::u16string(); };
    const std::u16string to = text(m->recipient), cc = text(m->copyTo);
    return Launch<CEMailSvc>(
        MSG_NetEMailSendWork, m->result, m->replyTo, 0,
        [&](IMsgQueue* q) {
            return new (std::nothrow) CEMailSvc(a, to, cc, m->copyTo != nullptr, m->mail, m->replyTo, m->result, q);
        },
        [] {});
}

void* CWirehub::StartMailReceive(const MSGS_NetEMailReceive* m)
{
    if (!m)
        return nullptr;
    auto* account = dynamic_cast<CEMailAcct*>(m->account);
    const MailAccount a = account ? account->Copy() : MailAccount();
    // The failure that ends a receive before it starts comes as one reply.
    IData* early = MakeData();
    if (early)
        early->DataSetDetail(ObjRef<IStr>(NetErrorText(NETERR_NOCONNECT)).Get());
    void* r = Launch<CEMailSvc>(
        MSG_NetEMailReceiveWork, early, m->replyTo, 0,
        [&](IMsgQueue* q) {
            return new (std::nothrow) CEMailSvc(a, m->replyTo, m->deleteEach != 0, early, q);
        },
        [] {});
    return r;
}

void* CWirehub::StartLookup(uint32_t id, const MSGS_NetDNS* m)
{
    if (!m)
        return nullptr;
    // The name is copied: the worker does not read the caller's text.
    const std::string name = id == MSG_NetDNSLookup ? Name(m->host.name) : std::string();
    const uint32_t address = id == MSG_NetDNSReverse ? uint32_t(m->host.address) : 0;
    return Launch<CDNSSvc>(
        id, m->result, m->replyTo, 0,
        [&](IMsgQueue* q) {
            return new (std::nothrow) CDNSSvc(name, address, m->replyTo, m->result, q);
        },
        [] {});
}

void* CWirehub::StartServer(int32_t port, NetConnFactory factory, void* user)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_THREAD);
    auto* server = q ? new (std::nothrow) CServer(port, factory, user, q) : nullptr;
    if (!server) {
        if (q)
            q->Release();
        return nullptr;
    }
    q->MQPost(server, MSG_NetServerRun, 0, nullptr);
    return server;
}

// The worker lives only until its exchange ends: the caller gets no
// reference of its own and must not keep the answer.
void* CWirehub::StartSend(const MSGS_NetSendNew* m)
{
    if (!m)
        return nullptr;
    CNetSend* made = nullptr;
    Launch<CNetSend>(
        MSG_NetSendRun, nullptr, nullptr, 0,
        [&](IMsgQueue* q) {
            made = new (std::nothrow) CNetSend(m->address, m->port, m->request, m->handler, q);
            if (!made && m->request)
                m->request->Release();
            return made;
        },
        [&] {
            if (m->request)
                m->request->Release();
        });
    return made;
}

void* CWirehub::PublicAddress(IMObject* notify)
{
    if (!notify)
        return nullptr;
    const std::u16string url = PublicAddressUrl();
    if (url.empty()) {
        // No address service is set for this installation: nothing is sent.
        notify->Msg(MSG_NetPublicAddressReply, nullptr);
        return nullptr;
    }
    IData* result = MakeData();
    if (!result) {
        notify->Msg(MSG_NetPublicAddressReply, nullptr);
        return nullptr;
    }
    result->DataSetParm(notify);
    MSGS_NetHTTPGet get{url.c_str(), this, result, 0};
    StartGet(&get);
    return nullptr;
}

void* CWirehub::PublicAddressReply(IData* result)
{
    if (!result)
        return nullptr;
    ObjRef<IData> done(result);
    auto* notify = static_cast<IMObject*>(result->DataGetParm());
    uint32_t address = 0;
    IStr* body = result->DataGetStr();
    if (result->DataGetCode() == 0 && body) {
        // The first line that begins with a dotted address gives it.
        const std::u16string text(body->StrText(), body->StrLength());
        size_t pos = 0;
        while (pos < text.size() && address == 0) {
            size_t eol = text.find_first_of(u"\r\n", pos);
            const std::u16string line = text.substr(pos, eol == std::u16string::npos ? std::u16string::npos : eol - pos);
            ObjRef<IStr> s(MakeStr(line.c_str()));
            uint32_t v = 0;
            if (s && s->StrScanIPv4(&v))
                address = v;
            if (eol == std::u16string::npos)
                break;
            pos = eol + 1;
        }
    }
    if (notify)
        notify->Msg(MSG_NetPublicAddressReply, MsgParm(address));
    return nullptr;
}

void* CWirehub::Digest(uint32_t id, void* parm)
{
    if (!parm)
        return nullptr;
    switch (id) {
    case MSG_NetMD5Text: {
        const std::string bytes = Utf8Of(static_cast<IStr*>(parm));
        Md5 h;
        h.Update(bytes.data(), bytes.size());
        const auto d = h.Final();
        return Hex(d.data(), d.size());
    }
    case MSG_NetMD5Data: {
        const auto* m = static_cast<const MSGS_NetDigestData*>(parm);
        Md5 h;
        if (m->bytes)
            h.Update(m->bytes, m->length);
        const auto d = h.Final();
        return Hex(d.data(), d.size());
    }
    case MSG_NetSHA1Text: {
        const auto* m = static_cast<const MSGS_NetDigestText*>(parm);
        const std::string bytes = Utf8Of(m->text);
        Sha1 h;
        h.Update(bytes.data(), bytes.size());
        return Form(h.Final(), m->base64);
    }
    case MSG_NetSHA1Data: {
        const auto* m = static_cast<const MSGS_NetDigestData*>(parm);
        Sha1 h;
        if (m->bytes)
            h.Update(m->bytes, m->length);
        return Form(h.Final(), m->base64);
    }
    case MSG_NetHMACSHA1: {
        const auto* m = static_cast<const MSGS_NetHMACSHA1*>(parm);
        const std::string key = Utf8Of(m->key);
        const std::string msg = Utf8Of(m->message);
        return Form(HmacSha1(key.data(), key.size(), msg.data(), msg.size()), m->base64);
    }
    default: return nullptr;
    }
}

void* CWirehub::Msg(uint32_t id, void* parm)
{
    switch (id) {
    case MSG_NetStartupResult: return nullptr;
    case MSG_NetErrorText: return NetErrorText(MsgI32(parm));
    case MSG_NetServicePort: {
        const auto* m = static_cast<const MSGS_NetServicePort*>(parm);
        if (!m)
            return nullptr;
        if (!m->service) {
            if (m->port)
                *m->port = 0;
            return MsgResult(kNetNoAddress);
        }
        return MsgResult(netsock::ServicePort(Name(m->service).c_str(), m->port));
    }
    case MSG_NetHostAddress: {
        const auto* m = static_cast<const MSGS_NetHostAddress*>(parm);
        if (!m)
            return nullptr;
        if (!m->host) {
            if (m->error)
                *m->error = -1;
            return nullptr;
        }
        return MsgParm(netsock::HostAddress(Name(m->host).c_str(), m->error));
    }
    case MSG_NetConnect: {
        const auto* m = static_cast<const MSGS_NetConnect*>(parm);
        return m ? MsgResult(netsock::Connect(m->address, m->port, m->error)) : MsgResult(-1);
    }
    case MSG_NetSendAll: {
        const auto* m = static_cast<const MSGS_NetSendAll*>(parm);
        if (!m || m->socket < 0)
            return MsgResult(kNetNotASocket);
        return MsgResult(netsock::SendAll(m->socket, m->bytes, m->length));
    }
    case MSG_NetRecvArray: {
        const auto* m = static_cast<const MSGS_NetRecvArray*>(parm);
        if (!m || m->socket < 0 || !m->bytes) {
            if (m && m->received)
                *m->received = -1;
            return MsgResult(kNetNotASocket);
        }
        char buf[4096];
        long got = 0;
        const int32_t r = netsock::Recv(m->socket, buf, sizeof buf, &got);
        if (got > 0)
            m->bytes->ArrayAppend(buf, uint32_t(got));
        if (m->received)
            *m->received = int32_t(got);
        return MsgResult(r);
    }
    case MSG_NetRecv: {
        const auto* m = static_cast<const MSGS_NetRecv*>(parm);
        if (!m || m->socket < 0 || (!m->buffer && m->size)) {
            if (m && m->received)
                *m->received = -1;
            return MsgResult(kNetNotASocket);
        }
        long got = 0;
        const int32_t r = netsock::Recv(m->socket, m->buffer, m->size, &got);
        if (m->received)
            *m->received = int32_t(got);
        return MsgResult(r);
    }
    case MSG_NetListen: {
        const auto* m = static_cast<const MSGS_NetListen*>(parm);
        return m ? MsgResult(netsock::Listen(m->address, m->port, m->error)) : MsgResult(-1);
    }
    case MSG_NetAccept: {
        const auto* m = static_cast<const MSGS_NetAccept*>(parm);
        if (!m || m->socket < 0) {
            if (m && m->error)
                *m->error = kNetNotASocket;
            return MsgResult(-1);
        }
        return MsgResult(netsock::Accept(m->socket, m->error));
    }
    case MSG_NetClose:
        netsock::Close(MsgI32(parm));
        return nullptr;
    case MSG_NetPeerAddress: return MsgParm(netsock::PeerAddress(MsgI32(parm), nullptr));
    case MSG_NetPeerAddressPort: {
        const auto* m = static_cast<const MSGS_NetPeerAddressPort*>(parm);
        if (!m)
            return nullptr;
        int32_t port = 0;
        const uint32_t a = netsock::PeerAddress(m->socket, &port);
        if (m->address)
            *m->address = a;
        if (m->port)
            *m->port = port;
        return MsgParm(a);
    }
    case MSG_NetLocalPort: return MsgResult(netsock::LocalPort(MsgI32(parm)));
    case MSG_NetDateText: {
        uint64_t now = 0;
        if (auto* sys = GPObj<ISystem>(hSystem))
            sys->SysGetTime(&now);
        return const_cast<char16_t*>(NetDateText(int64_t(now)));
    }
    case MSG_NetMD5Text:
    case MSG_NetMD5Data:
    case MSG_NetSHA1Text:
    case MSG_NetSHA1Data:
    case MSG_NetHMACSHA1: return Digest(id, parm);
    case MSG_NetURLNew: return new (std::nothrow) CURLObj(static_cast<const char16_t*>(parm));
    case MSG_NetEMailAcctNew: {
        auto* account = new (std::nothrow) CEMailAcct();
        if (account)
            account->Msg(MSG_NetAcctLoad, parm);
        return account;
    }
    case MSG_NetEMailSend: return StartMailSend(static_cast<const MSGS_NetEMailSend*>(parm));
    case MSG_NetEMailReceive: return StartMailReceive(static_cast<const MSGS_NetEMailReceive*>(parm));
    case MSG_NetDNSLookup:
    case MSG_NetDNSReverse: return StartLookup(id, static_cast<const MSGS_NetDNS*>(parm));
    case MSG_NetServerStart: {
        const auto* m = static_cast<const MSGS_NetServerStart*>(parm);
        return m ? StartServer(m->port, m->factory, m->user) : nullptr;
    }
    case MSG_NetServerStartAccept: {
        const auto* m = static_cast<const MSGS_NetServerStartAccept*>(parm);
        return m ? StartServer(m->port, CNetAccept::Make, m->handler) : nullptr;
    }
    case MSG_NetSendNew: return StartSend(static_cast<const MSGS_NetSendNew*>(parm));
    case MSG_NetPipeNew: {
        const auto* m = static_cast<const MSGS_NetPipeNew*>(parm);
        if (!m)
            return nullptr;
        auto* pipe = new (std::nothrow) CNetPipe(m->address, m->port, m->owner, m->ownerQueue, -1);
        if (pipe && !pipe->Ready()) {
            pipe->Release();
            return nullptr;
        }
        if (pipe)
            pipe->Msg(m->address ? MSG_PipeConnect : MSG_PipeListen, nullptr);
        return pipe;
    }
    case MSG_NetEMailNew: {
        const auto* m = static_cast<const MSGS_NetEMailNew*>(parm);
        return m ? new (std::nothrow) CEMail(m->subject, m->body) : nullptr;
    }
    case MSG_NetHTTPGet: return StartGet(static_cast<const MSGS_NetHTTPGet*>(parm));
    case MSG_NetHTTPRequest: return StartRequest(static_cast<const MSGS_NetHTTPRequest*>(parm));
    case MSG_NetHTTPPostUpload: return StartUpload(static_cast<const MSGS_NetHTTPPostUpload*>(parm));
    case MSG_NetPublicAddress: return PublicAddress(static_cast<IMObject*>(parm));
    case MSG_NetReply: return PublicAddressReply(static_cast<IData*>(parm));
    default: return nullptr;
    }
}
