#include "http/HttpExchange.h"

#include "basekit/protocol/NetMsgs.h"
#include "basekit/strings/NoCase.h"
#include "http/CURLObj.h"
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
    const uint32_t port = url->Port();
    if (port > 65535)
        return NETERR_NOTALLOWED;
    t->port = port ? int32_t(port) : (t->secure ? 443 : 80);
    if (!url->Host() || !httptext::HostPart(*url->Host(), &t->host))
        return NETERR_NOTALLOWED;
    std::string path, query;
    if (url->Path() && !httptext::RequestPart(*url->Path(), &path))
        return NETERR_NOTALLOWED;
    if (url->Query() && !httptext::RequestPart(*url->Query(), &query))
        return NETERR_NOTALLOWED;
    t->pathOnly = path;
    t->path = path.empty() ? "/" : path;
    t->target = url->Query() ? t->path + "?" + query : t->path;
    t->hasUser = url->User() && !url->User()->empty();
    t->hasPassword = url->Password() && !url->Password()->empty();
    if (t->hasUser)
        t->user = *url->User();
    if (t->hasPassword)
        t->password = *url->Password();
    int32_t err = 0;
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
