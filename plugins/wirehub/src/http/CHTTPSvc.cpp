#include "http/CHTTPSvc.h"

#include "basekit/protocol/NetMsgs.h"
#include "http/HttpExchange.h"
#include "http/HttpReply.h"
#include "net/NetReply.h"
#include "net/WorkerGate.h"

namespace {

constexpr char kUserAgent[] = "orbk/0354 bmlabs";

// The 8-bit form of a prepared request: units above 255 become "_".
std::string NarrowRequest(IStr* s)
{
    std::string out;
    if (!s)
        return out;
    const char16_t* p = s->StrText();
    for (uint32_t i = 0, n = s->StrLength(); i < n; ++i)
        out += p[i] > 255 ? '_' : char(p[i]);
    return out;
}

} // namespace

CHTTPSvc::CHTTPSvc(CURLObj* url, IStr* request, IMObject* replyTo, IData* result, uint32_t replyRef, IMsgQueue* queue)
    : m_url(url), m_request(request), m_replyTo(replyTo), m_result(result), m_replyRef(replyRef), m_queue(queue)
{
}

CHTTPSvc::~CHTTPSvc()
{
    // A worker that never ran still holds the result it was given.
    if (m_result)
        m_result->Release();
    // The queue's thread is running this very destructor: another thread
    // ends and waits for it.
    if (m_queue)
        Gate().Retire(m_queue);
}

void* CHTTPSvc::Msg(uint32_t id, void* /*parm*/)
{
    if (id != MSG_NetHTTPGet && id != MSG_NetHTTPRequest)
        return nullptr;
    if (m_result)
        m_result->DataClear();
    int32_t code = NETERR_NOTALLOWED;
    if (Gate().Enter())
        code = id == MSG_NetHTTPGet ? Get() : Prepared();
    netreply::Post(m_result, code, m_replyTo, m_replyRef);
    m_result = nullptr;
    // Finished only once this worker has let go of everything it held: the
    // shutdown that waits for it may release the system right after.
    Release();
    Gate().Finished();
    return nullptr;
}

int32_t CHTTPSvc::Get()
{
    HttpTarget t;
    int32_t code = HttpExchange::Resolve(m_url.Get(), &t);
    if (code != 0)
        return code;
    HttpExchange x(t);
    code = x.SendAnswering("GET", m_result, [&](const std::string& auth) {
        return "GET " + t.target + " HTTP/1.1\r\nHost: " + t.host + "\r\n" + (auth.empty() ? "" : auth + "\r\n") +
               "User-Agent: " + kUserAgent + "\r\nConnection: close\r\n\r\n";
    });
    if (code != 0)
        return code;
    code = x.ReadBody(true);
    if (code != 0)
        return code;
    code = x.Status() == 200 ? 0 : x.Status();
    const bool page = x.Body().View().substr(0, 2) == "<!";
    return httpreply::SetContent(m_result, t, x.Body(), code, code != 0 || page);
}

int32_t CHTTPSvc::Prepared()
{
    HttpTarget t;
    int32_t code = HttpExchange::Resolve(m_url.Get(), &t);
    if (code != 0)
        return code;
    const std::string request = NarrowRequest(m_request.Get());
    // The caller's text must be one request: a line end inside the request
    // line or a header that does not end it would smuggle another.
    if (request.size() < 4 || request.compare(request.size() - 4, 4, "\r\n\r\n") != 0 ||
        request.find("\r\n\r\n") != request.size() - 4)
        return NETERR_NOTALLOWED;
    HttpExchange x(t);
    code = x.Send(request);
    if (code != 0)
        return code;
    if (x.TakeHeader(m_result))
        return 301;
    code = x.ReadBody(x.Status() >= 200 && x.Status() <= 299);
    if (code != 0)
        return code;
    code = x.Status() == 200 ? 0 : x.Status();
    return httpreply::SetContent(m_result, t, x.Body(), code, false);
}
