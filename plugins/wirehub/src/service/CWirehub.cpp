/*
 * Answers the network service's messages: Msg switches on the id, casts each record once through
 * With, and either does the work at once on the calling thread (socket calls, digests, date text,
 * new objects) or starts a worker for it. Each started request goes through Launch and the gate:
 * it is admitted for a ticket, gets a thread queue and a worker, and is handed over so that the
 * worker's message is posted when its turn comes. A request that cannot get its queue or worker is
 * answered with NETERR_NOCONNECT and its ticket skipped, and a refused one lets go what it
 * carried. The public address is fetched with an HTTP get whose reply comes back to this object
 * and is passed on to the one who asked.
 */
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
#include "mail/CEMail.h"
#include "mail/CEMailAcct.h"
#include "mail/CEMailSvc.h"
#include "mail/MimeText.h"
#include "net/NetDateText.h"
#include "net/NetErrorText.h"
#include "net/NetErrors.h"
#include "net/NetReply.h"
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

// Each byte is appended as hex, in order; null is returned when MakeStr fails, and n of zero gives
// an empty string.
IStr* Hex(const uint8_t* d, size_t n)
{
    IStr* s = MakeStr();
    if (s)
        for (size_t i = 0; i < n; ++i)
            s->StrAppendHexByte(d[i]);
    return s;
}

// The trailing CR and LF characters are trimmed from the encoded text, so a short digest comes
// back without a line end.
IStr* Base64(const uint8_t* d, size_t n)
{
    std::string text = mimetext::Base64Lines(d, n);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return MakeStr(text.c_str());
}

// base64 is a flag: any nonzero value picks Base64 and zero picks hex, over all 20 bytes of the
// digest.
IStr* Form(const std::array<uint8_t, 20>& d, uint8_t base64)
{
    return base64 ? Base64(d.data(), d.size()) : Hex(d.data(), d.size());
}

// A null string converts to empty text, so the digests below then hash zero bytes instead of
// failing.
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
    // ticket is only read after Admit has succeeded and filled it in.
    uint64_t ticket = 0;
    if (!Gate().Admit(&ticket)) {
        // Shutting down: the request is refused and what it carried let go.
        drop();
        // No reply will be posted for a refused request, so the reference to its result record is
        // let go here.
        if (result)
            result->Release();
        return nullptr;
    }
    // Each request gets its own thread queue; the worker is made on it so that its message runs on
    // that thread once posted.
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_THREAD);
    // make is only called when the queue exists; when it returns null it has already let go
    // whatever the request handed it.
    Worker* w = q ? make(q) : nullptr;
    if (!w) {
        if (q)
            q->Release();
        // The failure reaches replyTo through the request's record; then Skip keeps later tickets
        // from waiting on this one, and Finished balances the Admit so the pending count drops
        // back.
        netreply::Post(result, NETERR_NOCONNECT, replyTo, ref);
        Gate().Skip(ticket);
        Gate().Finished();
        // Same return as a started request: the failure arrives only through the reply.
        return MsgParm(1);
    }
    // The worker's thread starts when the gate lets the request in.
    Gate().Start(ticket, q, w, work);
    return MsgParm(1);
}

} // namespace

CWirehub::CWirehub() = default;

// The URL object is made from the caller's text inside make, so a refused request has nothing of
// its own to let go and its drop does nothing.
void* CWirehub::StartGet(const MSGS_NetHTTPGet& m)
{
    IData* result = m.result;
    return Launch<CHTTPSvc>(
        MSG_NetHTTPGet, result, m.replyTo, m.replyRef,
        [&](IMsgQueue* q) -> CHTTPSvc* {
            auto* url = new (std::nothrow) CURLObj(m.url);
            if (!url)
                return nullptr;
            // The worker takes over url; url is let go here only when the worker cannot be made.
            CHTTPSvc* w = new (std::nothrow) CHTTPSvc(url, nullptr, m.replyTo, result, m.replyRef, q);
            if (!w)
                url->Release();
            return w;
        },
        [] {});
}

void* CWirehub::StartRequest(const MSGS_NetHTTPRequest& m)
{
    // Only a URL object of this plug-in's kind is accepted; any other is let go and answered with
    // NETERR_NOTALLOWED without going through the gate.
    auto* url = dynamic_cast<CURLObj*>(m.url);
    if (!url) {
        if (m.url)
            m.url->Release();
        netreply::Post(m.result, NETERR_NOTALLOWED, m.replyTo, 0);
        return MsgParm(1);
    }
    // The request text is copied into a new string for the worker; a null request stays null.
    IStr* request = m.request ? MakeStr(m.request) : nullptr;
    // drop serves both the refusal path and make's failure path, and Launch never runs both, so
    // url and request are released once either way.
    auto drop = [&] {
        url->Release();
        if (request)
            request->Release();
    };
    return Launch<CHTTPSvc>(
        MSG_NetHTTPRequest, m.result, m.replyTo, 0,
        [&](IMsgQueue* q) {
            // On success the worker holds url and request; they are released here only when it
            // cannot be made.
            CHTTPSvc* w = new (std::nothrow) CHTTPSvc(url, request, m.replyTo, m.result, 0, q);
            if (!w)
                drop();
            return w;
        },
        drop);
}

void* CWirehub::StartUpload(const MSGS_NetHTTPPostUpload& m)
{
    // Only the uploaded bytes are dropped on refusal: the URL is made inside make, so it does not
    // exist yet when a request is refused.
    auto drop = [&] {
        if (m.bytes)
            m.bytes->Release();
    };
    return Launch<CHTTPPostUploadSvc>(
        MSG_NetHTTPPostUpload, m.result, m.replyTo, 0,
        [&](IMsgQueue* q) -> CHTTPPostUploadSvc* {
            auto* url = new (std::nothrow) CURLObj(m.url);
            // The worker is made only when the URL object is; on either failure both the URL and
            // the bytes are let go here.
            auto* w = url ? new (std::nothrow) CHTTPPostUploadSvc(url, m.replyTo, m.path, m.bytes, m.result, q)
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
void* CWirehub::StartMailSend(const MSGS_NetEMailSend& m)
{
    // Without an account of this plug-in's kind or a mail, the caller gets a NETMAIL_NOSERVER
    // reply carrying its text as detail, and nothing is admitted.
    auto* account = dynamic_cast<CEMailAcct*>(m.account);
    if (!account || !m.mail) {
        // With no result record there is nothing to reply through, so nothing is sent.
        if (m.result) {
            m.result->DataSetDetail(ObjRef<IStr>(MailErrorText(NETMAIL_NOSERVER)).Get());
            netreply::Post(m.result, NETMAIL_NOSERVER, m.replyTo, 0);
        }
        return MsgParm(1);
    }
    const MailAccount a = account->Copy();
    // Null recipient or copy-to strings become empty texts; whether a copy-to was given at all is
    // passed on separately as m.copyTo != nullptr.
    auto text = [](IStr* s) { return s ? std::u16string(s->StrText(), s->StrLength()) : std::u16string(); };
    const std::u16string to = text(m.recipient), cc = text(m.copyTo);
    return Launch<CEMailSvc>(
        MSG_NetEMailSendWork, m.result, m.replyTo, 0,
        [&](IMsgQueue* q) {
            // a, to and cc are captured by reference; make runs inside Launch, before
            // StartMailSend returns, so they are still alive.
            return new (std::nothrow) CEMailSvc(a, to, cc, m.copyTo != nullptr, m.mail, m.replyTo, m.result, q);
        },
        [] {});
}

void* CWirehub::StartMailReceive(const MSGS_NetEMailReceive& m)
{
    auto* account = dynamic_cast<CEMailAcct*>(m.account);
    // Without an account of this kind the receive still goes ahead, with a default MailAccount.
    const MailAccount a = account ? account->Copy() : MailAccount();
    // The failure that ends a receive before it starts comes as one reply.
    IData* early = MakeData();
    // early gets the NETERR_NOCONNECT text as its detail beforehand, so a receive that fails in
    // Launch replies with that text; the same record is what the worker replies through.
    if (early)
        early->DataSetDetail(ObjRef<IStr>(NetErrorText(NETERR_NOCONNECT)).Get());
    void* r = Launch<CEMailSvc>(
        MSG_NetEMailReceiveWork, early, m.replyTo, 0,
        [&](IMsgQueue* q) {
            return new (std::nothrow) CEMailSvc(a, m.replyTo, m.deleteEach != 0, early, q);
        },
        [] {});
    return r;
}

// Only one of name and address is filled: a forward lookup gets the UTF-8 host name and address 0,
// a reverse lookup an empty name and the 32-bit address.
void* CWirehub::StartLookup(uint32_t id, const MSGS_NetDNS& m)
{
    // The name is copied: the worker does not read the caller's text.
    const std::string name = id == MSG_NetDNSLookup ? Name(m.host.name) : std::string();
    const uint32_t address = id == MSG_NetDNSReverse ? uint32_t(m.host.address) : 0;
    return Launch<CDNSSvc>(
        id, m.result, m.replyTo, 0,
        [&](IMsgQueue* q) {
            return new (std::nothrow) CDNSSvc(name, address, m.replyTo, m.result, q);
        },
        [] {});
}

// Servers bypass the gate: they are not admitted or counted by it, and their run message is posted
// at once on their own queue.
void* CWirehub::StartServer(int32_t port, NetConnFactory factory, void* user)
{
    IMsgQueue* q = MakeMsgQueue2(MQTYPE_THREAD);
    auto* server = q ? new (std::nothrow) CServer(port, factory, user, q) : nullptr;
    if (!server) {
        if (q)
            q->Release();
        return nullptr;
    }
    // The run message goes to the server on its own queue; the caller gets the server object at
    // once.
    q->MQPost(server, MSG_NetServerRun, 0, nullptr);
    return server;
}

// The worker lives only until its exchange ends: the caller gets no
// reference of its own and must not keep the answer.
void* CWirehub::StartSend(const MSGS_NetSendNew& m)
{
    // made is set inside make and returned; it stays null when the request is refused or the
    // worker cannot be made.
    CNetSend* made = nullptr;
    // Launch gets no result record and no replyTo, and its return is ignored; the caller learns of
    // failure only through a null return.
    Launch<CNetSend>(
        MSG_NetSendRun, nullptr, nullptr, 0,
        [&](IMsgQueue* q) {
            made = new (std::nothrow) CNetSend(m.address, m.port, m.request, m.handler, q);
            // The request record is let go on failure, since the worker that would own it does not
            // exist.
            if (!made && m.request)
                m.request->Release();
            return made;
        },
        [&] {
            if (m.request)
                m.request->Release();
        });
    return made;
}

// notify is answered at once with a null reply when no address URL is set or no record can be
// made; otherwise the answer comes later from PublicAddressReply.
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
    // The record carries notify as its parameter, so the reply, which comes back to this object,
    // knows whom to tell.
    result->DataSetParm(notify);
    // This object is the reply target; the MSG_NetReply case in Msg hands such replies to
    // PublicAddressReply.
    MSGS_NetHTTPGet get{url.c_str(), this, result, 0};
    // url lives until StartGet returns, and the CURLObj is made from its text inside make, before
    // then.
    StartGet(get);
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
    // A nonzero code or a missing body leaves address 0, and notify is told 0.
    if (result->DataGetCode() == 0 && body) {
        // The first line that begins with a dotted address gives it.
        const std::u16string text(body->StrText(), body->StrLength());
        size_t pos = 0;
        while (pos < text.size() && address == 0) {
            size_t eol = text.find_first_of(u"\r\n", pos);
            // Without a further line end, the rest of the text is the last line.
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

// The record-free digests: the text itself is the parameter.
void* CWirehub::OnMD5Text(IStr* text)
{
    // The text is hashed as its UTF-8 bytes and the MD5 digest is always returned as hex; there is
    // no Base64 choice here.
    const std::string bytes = Utf8Of(text);
    Md5 h;
    h.Update(bytes.data(), bytes.size());
    const auto d = h.Final();
    return Hex(d.data(), d.size());
}

void* CWirehub::OnMD5Data(const MSGS_NetDigestData& m)
{
    Md5 h;
    // A null byte pointer hashes nothing, giving the digest of empty input whatever the length
    // says.
    if (m.bytes)
        h.Update(m.bytes, m.length);
    const auto d = h.Final();
    return Hex(d.data(), d.size());
}

void* CWirehub::OnSHA1Text(const MSGS_NetDigestText& m)
{
    const std::string bytes = Utf8Of(m.text);
    Sha1 h;
    h.Update(bytes.data(), bytes.size());
    return Form(h.Final(), m.base64);
}

void* CWirehub::OnSHA1Data(const MSGS_NetDigestData& m)
{
    Sha1 h;
    if (m.bytes)
        h.Update(m.bytes, m.length);
    return Form(h.Final(), m.base64);
}

void* CWirehub::OnHMACSHA1(const MSGS_NetHMACSHA1& m)
{
    // Key and message are both used as their UTF-8 bytes; a null string counts as empty.
    const std::string key = Utf8Of(m.key);
    const std::string msg = Utf8Of(m.message);
    return Form(HmacSha1(key.data(), key.size(), msg.data(), msg.size()), m.base64);
}

void* CWirehub::OnServicePort(const MSGS_NetServicePort& m)
{
    // No service name: the port is zeroed and kNetNoAddress returned without a lookup.
    if (!m.service) {
        if (m.port)
            *m.port = 0;
        return MsgResult(kNetNoAddress);
    }
    return MsgResult(netsock::ServicePort(Name(m.service).c_str(), m.port));
}

void* CWirehub::OnHostAddress(const MSGS_NetHostAddress& m)
{
    // No host name: error is set to -1 and a null address returned.
    if (!m.host) {
        if (m.error)
            *m.error = -1;
        return nullptr;
    }
    return MsgParm(netsock::HostAddress(Name(m.host).c_str(), m.error));
}

void* CWirehub::OnConnect(const MSGS_NetConnect& m)
{
    return MsgResult(netsock::Connect(m.address, m.port, m.error));
}

void* CWirehub::OnSendAll(const MSGS_NetSendAll& m)
{
    // A negative socket is refused before any send is tried.
    if (m.socket < 0)
        return MsgResult(kNetNotASocket);
    return MsgResult(netsock::SendAll(m.socket, m.bytes, m.length));
}

void* CWirehub::OnRecvArray(const MSGS_NetRecvArray& m)
{
    if (m.socket < 0 || !m.bytes) {
        if (m.received)
            *m.received = -1;
        return MsgResult(kNetNotASocket);
    }
    // At most 4096 bytes are read per call, and only the bytes received are appended to the array.
    char buf[4096];
    long got = 0;
    const int32_t r = netsock::Recv(m.socket, buf, sizeof buf, &got);
    if (got > 0)
        m.bytes->ArrayAppend(buf, uint32_t(got));
    if (m.received)
        *m.received = int32_t(got);
    return MsgResult(r);
}

void* CWirehub::OnRecv(const MSGS_NetRecv& m)
{
    // A null buffer is accepted only with a size of 0.
    if (m.socket < 0 || (!m.buffer && m.size)) {
        if (m.received)
            *m.received = -1;
        return MsgResult(kNetNotASocket);
    }
    long got = 0;
    const int32_t r = netsock::Recv(m.socket, m.buffer, m.size, &got);
    if (m.received)
        *m.received = int32_t(got);
    return MsgResult(r);
}

void* CWirehub::OnListen(const MSGS_NetListen& m)
{
    return MsgResult(netsock::Listen(m.address, m.port, m.error));
}

void* CWirehub::OnAccept(const MSGS_NetAccept& m)
{
    if (m.socket < 0) {
        if (m.error)
            *m.error = kNetNotASocket;
        return MsgResult(-1);
    }
    return MsgResult(netsock::Accept(m.socket, m.error));
}

void* CWirehub::OnPeerAddressPort(const MSGS_NetPeerAddressPort& m)
{
    int32_t port = 0;
    // Both outputs are optional; the address is also the return value.
    const uint32_t a = netsock::PeerAddress(m.socket, &port);
    if (m.address)
        *m.address = a;
    if (m.port)
        *m.port = port;
    return MsgParm(a);
}

void* CWirehub::OnDateText()
{
    uint64_t now = 0;
    // Without the system object, now stays 0 and the date text is made for time 0.
    if (auto* sys = GPObj<ISystem>(hSystem))
        sys->SysGetTime(&now);
    return const_cast<char16_t*>(NetDateText(int64_t(now)));
}

void* CWirehub::OnEMailAcctNew(void* parm)
{
    // The new account loads its settings from parm through MSG_NetAcctLoad before it is returned.
    auto* account = new (std::nothrow) CEMailAcct();
    if (account)
        account->Msg(MSG_NetAcctLoad, parm);
    return account;
}

void* CWirehub::OnServerStart(const MSGS_NetServerStart& m)
{
    return StartServer(m.port, m.factory, m.user);
}

void* CWirehub::OnServerStartAccept(const MSGS_NetServerStartAccept& m)
{
    // An accepting server uses CNetAccept::Make as its factory and passes the handler as the user
    // value.
    return StartServer(m.port, CNetAccept::Make, m.handler);
}

void* CWirehub::OnPipeNew(const MSGS_NetPipeNew& m)
{
    auto* pipe = new (std::nothrow) CNetPipe(m.address, m.port, m.owner, m.ownerQueue, -1);
    // A pipe that is not ready is let go and null returned; a ready one is told to connect when an
    // address was given, else to listen.
    if (pipe && !pipe->Ready()) {
        pipe->Release();
        return nullptr;
    }
    if (pipe)
        pipe->Msg(m.address ? MSG_PipeConnect : MSG_PipeListen, nullptr);
    return pipe;
}

void* CWirehub::OnEMailNew(const MSGS_NetEMailNew& m)
{
    return new (std::nothrow) CEMail(m.subject, m.body);
}

void* CWirehub::OnDNSLookup(const MSGS_NetDNS& m) { return StartLookup(MSG_NetDNSLookup, m); }

void* CWirehub::OnDNSReverse(const MSGS_NetDNS& m) { return StartLookup(MSG_NetDNSReverse, m); }

// A message's record is cast here, once, and a missing one answered with
// none (what the message gives without its record) before its On… runs.
template <class Rec>
void* CWirehub::With(void* parm, void* (CWirehub::*on)(const Rec&), void* none)
{
    const auto* m = static_cast<const Rec*>(parm);
    return m ? (this->*on)(*m) : none;
}

void* CWirehub::Msg(uint32_t id, void* parm)
{
    switch (id) {
    // CWirehubXP treats a non-null answer to this message as a failed startup, so null here lets
    // the service stay.
    case MSG_NetStartupResult: return nullptr;
    // For this and the socket ids below, parm is itself the value, read through MsgI32, not a
    // record.
    case MSG_NetErrorText: return NetErrorText(MsgI32(parm));
    case MSG_NetServicePort: return With(parm, &CWirehub::OnServicePort);
    case MSG_NetHostAddress: return With(parm, &CWirehub::OnHostAddress);
    case MSG_NetConnect: return With(parm, &CWirehub::OnConnect, MsgResult(-1));
    case MSG_NetSendAll: return With(parm, &CWirehub::OnSendAll, MsgResult(kNetNotASocket));
    case MSG_NetRecvArray: return With(parm, &CWirehub::OnRecvArray, MsgResult(kNetNotASocket));
    case MSG_NetRecv: return With(parm, &CWirehub::OnRecv, MsgResult(kNetNotASocket));
    case MSG_NetListen: return With(parm, &CWirehub::OnListen, MsgResult(-1));
    case MSG_NetAccept: return With(parm, &CWirehub::OnAccept, MsgResult(-1));
    // Close answers nothing; the socket number is parm itself.
    case MSG_NetClose: netsock::Close(MsgI32(parm)); return nullptr;
    case MSG_NetPeerAddress: return MsgParm(netsock::PeerAddress(MsgI32(parm), nullptr));
    case MSG_NetPeerAddressPort: return With(parm, &CWirehub::OnPeerAddressPort);
    case MSG_NetLocalPort: return MsgResult(netsock::LocalPort(MsgI32(parm)));
    case MSG_NetDateText: return OnDateText();
    // The parameter of this message is the string itself, not a record, so it bypasses With.
    case MSG_NetMD5Text: return parm ? OnMD5Text(static_cast<IStr*>(parm)) : nullptr;
    case MSG_NetMD5Data: return With(parm, &CWirehub::OnMD5Data);
    case MSG_NetSHA1Text: return With(parm, &CWirehub::OnSHA1Text);
    case MSG_NetSHA1Data: return With(parm, &CWirehub::OnSHA1Data);
    case MSG_NetHMACSHA1: return With(parm, &CWirehub::OnHMACSHA1);
    // parm is the URL text; the caller gets the new object, or null when it cannot be made.
    case MSG_NetURLNew: return new (std::nothrow) CURLObj(static_cast<const char16_t*>(parm));
    case MSG_NetEMailAcctNew: return OnEMailAcctNew(parm);
    case MSG_NetEMailSend: return With(parm, &CWirehub::StartMailSend);
    case MSG_NetEMailReceive: return With(parm, &CWirehub::StartMailReceive);
    case MSG_NetDNSLookup: return With(parm, &CWirehub::OnDNSLookup);
    case MSG_NetDNSReverse: return With(parm, &CWirehub::OnDNSReverse);
    case MSG_NetServerStart: return With(parm, &CWirehub::OnServerStart);
    case MSG_NetServerStartAccept: return With(parm, &CWirehub::OnServerStartAccept);
    case MSG_NetSendNew: return With(parm, &CWirehub::StartSend);
    case MSG_NetPipeNew: return With(parm, &CWirehub::OnPipeNew);
    case MSG_NetEMailNew: return With(parm, &CWirehub::OnEMailNew);
    case MSG_NetHTTPGet: return With(parm, &CWirehub::StartGet);
    case MSG_NetHTTPRequest: return With(parm, &CWirehub::StartRequest);
    case MSG_NetHTTPPostUpload: return With(parm, &CWirehub::StartUpload);
    // parm is the object to notify; the reply its get produces comes back as MSG_NetReply below.
    case MSG_NetPublicAddress: return PublicAddress(static_cast<IMObject*>(parm));
    // Every MSG_NetReply reaching this object is read as a public-address reply.
    case MSG_NetReply: return PublicAddressReply(static_cast<IData*>(parm));
    default: return nullptr;
    }
}
