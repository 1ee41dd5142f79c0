/*
 * Runs one request. Resolve checks a URL's parts and fills an HttpTarget with the resolved
 * address. Send opens the connection, writes the request and has the reply reader take the header.
 * SendAnswering drives Send and retries at most once with a Digest answer. The target is held by
 * reference, so it must outlive the exchange.
 */
#include "http/HttpExchange.h"

#include "basekit/protocol/NetMsgs.h"
#include "basekit/strings/NoCase.h"
#include "http/CURLObj.h"
#include "http/DigestAuth.h"
#include "http/HttpText.h"
#include "net/NetSocket.h"

int32_t HttpExchange::Resolve(CURLObj* url, HttpTarget* t)
{
    // Only the web's own schemes: a drawing cannot aim a request at
    // another service's port by naming its scheme.
    const std::u16string scheme = url->Scheme().value_or(u"http");
    const bool secure = kvtext::EqualNoCase(scheme, u"https");
    if (!secure && !kvtext::EqualNoCase(scheme, u"http"))
        return NETERR_NOTALLOWED;
    t->secure = secure;
    // Port 0 means the URL named none, so the scheme's default is used.
    const uint32_t port = url->Port();
    if (port > 65535)
        return NETERR_NOTALLOWED;
    t->port = port ? int32_t(port) : (t->secure ? 443 : 80);
    if (!url->Host() || !httptext::HostPart(*url->Host(), &t->host))
        return NETERR_NOTALLOWED;
    std::string path, query;
    // Path and query are checked and encoded separately. A blank or control character in either
    // ends the request.
    if (url->Path() && !httptext::RequestPart(*url->Path(), &path))
        return NETERR_NOTALLOWED;
    if (url->Query() && !httptext::RequestPart(*url->Query(), &query))
        return NETERR_NOTALLOWED;
    t->pathOnly = path;
    t->path = path.empty() ? "/" : path;
    // A URL with a query keeps the "?" even when the query is empty, giving for example "/a?".
    t->target = url->Query() ? t->path + "?" + query : t->path;
    t->hasUser = url->User() && !url->User()->empty();
    t->hasPassword = url->Password() && !url->Password()->empty();
    if (t->hasUser)
        t->user = *url->User();
    if (t->hasPassword)
        t->password = *url->Password();
    int32_t err = 0;
    // HostAddress reports through err, and any nonzero value becomes the request's code.
    t->address = netsock::HostAddress(t->host.c_str(), &err);
    if (err != 0)
        return err;
    return 0;
}

int32_t HttpExchange::Send(const std::string& request)
{
    int32_t r = m_conn.Open(m_t.address, m_t.port, m_t.secure, m_t.host);
    if (r == 0)
        r = m_conn.SendAll(request);
    // A request that never reached the server leaves no reply of an earlier
    // one behind.
    return r != 0 ? m_reply.Forget(r) : m_reply.ReadHeader();
}

namespace {

// A user or password as it goes into a Digest answer.
std::string CredUtf8(const std::u16string& s)
{
    std::string out;
    httptext::RequestPart(s, &out);
    return out;
}

} // namespace

bool HttpExchange::TakeHeader(IData* result) const
{
    // The header goes into the result whatever the status. Only a 301 with a Location field counts
    // as a move.
    if (IStr* h = MakeStr(httptext::Widen(Header()).c_str()))
        result->DataSetObj(h);
    if (Status() != 301)
        return false;
    auto where = httptext::Field(Header(), "Location");
    if (!where)
        return false;
    // An empty Location still ends the request as a move, but with no target text.
    if (!where->empty())
        result->DataSetErrorStr(MakeStr(httptext::Widen(*where).c_str()));
    return true;
}

int32_t HttpExchange::SendAnswering(const char* method, IData* result, const Ask& ask)
{
    int32_t code = Send(ask(""));
    bool retried = false;
    for (;;) {
        if (code != 0)
            return code;
        if (TakeHeader(result))
            return 301;
        // Only one answer is tried. A second 401, a missing user or password, or a non-Digest
        // challenge returns 0, and the 401's body is then read.
        if (Status() != 401 || retried || !m_t.hasUser || !m_t.hasPassword)
            return 0;
        const digestauth::Challenge c = digestauth::Read(Header());
        if (!c.digest)
            return 0;
        retried = true;
        // The answer uses nc 1 with a fresh client nonce.
        code = Send(ask(digestauth::Answer(c, CredUtf8(m_t.user), CredUtf8(m_t.password), method, m_t.target, 1,
                                           digestauth::NewClientNonce())));
    }
}
