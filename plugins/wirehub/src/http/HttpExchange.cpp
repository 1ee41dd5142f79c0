#include "http/HttpExchange.h"

#include "basekit/protocol/NetMsgs.h"
#include "http/CURLObj.h"
#include "http/ChunkedDecoder.h"
#include "http/HttpText.h"
#include "net/NetSocket.h"

namespace {

// One receive of a body of unknown length.
constexpr size_t kReadStep = 64 * 1024;

} // namespace

int32_t HttpExchange::Resolve(CURLObj* url, HttpTarget* t)
{
    // Only the web's own schemes: a drawing cannot aim a request at
    // another service's port by naming its scheme.
    std::u16string scheme = url->Scheme().value_or(u"http");
    for (char16_t& c : scheme)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    if (scheme != u"http" && scheme != u"https")
        return NETERR_NOTALLOWED;
    t->secure = scheme == u"https";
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
    m_header.clear();
    m_body.Clear();
    m_status = 0;
    int32_t r = m_conn.Open(m_t.address, m_t.port, m_t.secure, m_t.host);
    if (r != 0)
        return r;
    r = m_conn.SendAll(request);
    if (r != 0)
        return r;
    std::string bytes;
    size_t searched = 0;
    for (;;) {
        r = m_conn.Recv(&bytes);
        if (r != 0)
            return r;
        size_t end = httptext::HeaderEnd(bytes, searched);
        if (end != std::string::npos) {
            if (end > httptext::kMaxHeader)
                return NETERR_TOOLARGE;
            m_header = bytes.substr(0, end);
            if (!m_body.Append(std::string_view(bytes).substr(end)))
                return NETERR_TOOLARGE;
            break;
        }
        if (bytes.size() > httptext::kMaxHeader)
            return NETERR_TOOLARGE;
        // The search goes on where it stopped, less a terminator's tail.
        searched = bytes.size() > 3 ? bytes.size() - 3 : 0;
    }
    m_status = httptext::Status(m_header);
    return 0;
}

int32_t HttpExchange::ReadBody(bool toClose)
{
    if (httptext::IsChunked(m_header)) {
        ChunkedDecoder dec;
        std::string raw(m_body.View());
        m_body.Clear();
        for (;;) {
            ChunkedDecoder::State s = dec.Feed(raw, &m_body, httptext::kMaxBody);
            if (s == ChunkedDecoder::State::Done)
                return 0;
            if (s == ChunkedDecoder::State::Bad)
                return m_body.size() >= httptext::kMaxBody ? NETERR_TOOLARGE : NETERR_CLOSED;
            raw.clear();
            int32_t r = m_conn.Recv(&raw);
            if (r != 0)
                return r;
        }
    }
    const auto length = httptext::ContentLength(m_header);
    if (length && *length > httptext::kMaxBody)
        return NETERR_TOOLARGE;
    if (length) {
        // The whole body in one block of its own size: no growing, no
        // copy, nothing beyond it.
        if (!m_body.Reserve(size_t(*length)))
            return NETERR_TOOLARGE;
        while (m_body.size() < *length) {
            int32_t r = m_conn.Recv(&m_body, size_t(*length) - m_body.size());
            if (r != 0)
                return r;
        }
        m_body.Truncate(size_t(*length));
        return 0;
    }
    if (!toClose)
        return 0;
    for (;;) {
        int32_t r = m_conn.Recv(&m_body, kReadStep);
        if (r == NETERR_CLOSED)
            return 0;
        if (r != 0)
            return r;
        if (m_body.size() > httptext::kMaxBody)
            return NETERR_TOOLARGE;
    }
}
