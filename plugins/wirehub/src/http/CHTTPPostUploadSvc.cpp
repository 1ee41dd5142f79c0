#include "http/CHTTPPostUploadSvc.h"

#include <string_view>

#include "basekit/protocol/NetMsgs.h"
#include "basekit/strings/NoCase.h"
#include "http/HttpExchange.h"
#include "http/HttpReply.h"
#include "net/NetErrors.h"
#include "net/NetReply.h"
#include "net/WorkerGate.h"

namespace {

constexpr char kBoundary[] = "---------------------------41184676334";

// The name after the last "/", "\" or ":"; empty when a quote, CR or LF
// in it would break the part's header.
bool FileName(const char16_t* path, std::string* out)
{
    std::u16string p(path ? path : u"");
    size_t cut = p.find_last_of(u"/\\:");
    std::u16string name = cut == std::u16string::npos ? p : p.substr(cut + 1);
    for (char16_t c : name)
        if (c == u'"' || c == u'\r' || c == u'\n' || c < 0x20)
            return false;
    std::string utf8;
    for (char16_t c : name)
        utf8 += c > 255 ? '_' : char(c);
    *out = utf8;
    return true;
}

bool CaseBlindContains(std::string_view text, const char* word)
{
    std::string low;
    for (char c : text)
        low += kvtext::FoldLower(c);
    return low.find(word) != std::string::npos;
}

} // namespace

CHTTPPostUploadSvc::CHTTPPostUploadSvc(CURLObj* url, IMObject* replyTo, const char16_t* path, IArray* bytes,
                                       IData* result, IMsgQueue* queue)
    : m_url(url), m_replyTo(replyTo), m_path(path), m_bytes(bytes), m_result(result), m_queue(queue)
{
}

CHTTPPostUploadSvc::~CHTTPPostUploadSvc()
{
    // A worker that never ran still holds the result it was given.
    if (m_result)
        m_result->Release();
    // The queue's thread is running this very destructor: another thread
    // ends and waits for it.
    if (m_queue)
        Gate().Retire(m_queue);
}

void* CHTTPPostUploadSvc::Msg(uint32_t id, void* /*parm*/)
{
    if (id != MSG_NetHTTPPostUpload)
        return nullptr;
    if (m_result)
        m_result->DataClear();
    int32_t code = NETERR_NOTALLOWED;
    if (Gate().Enter())
        code = Upload();
    if (m_replyTo)
        netreply::Post(m_result, code, m_replyTo, 0);
    else if (m_result)
        m_result->DataSetCode(code);   // left to the requester
    m_result = nullptr;
    // Finished only once this worker has let go of everything it held: the
    // shutdown that waits for it may release the system right after.
    Release();
    Gate().Finished();
    return nullptr;
}

int32_t CHTTPPostUploadSvc::Upload()
{
    std::string name;
    if (!FileName(m_path, &name))
        return NETERR_NOTALLOWED;
    // The file is read before anything goes out: an unreadable one ends
    // the upload here instead of sending an empty part.
    if (!m_bytes) {
        m_bytes.Reset(m_path ? MakeArrayFromFile(m_path) : nullptr);
        if (!m_bytes)
            return kNetBadDescriptor;
    }
    const std::string file(static_cast<const char*>(m_bytes->ArrayData()),
                           size_t(m_bytes->ArrayCount()) * m_bytes->ArrayElemSize());
    HttpTarget t;
    int32_t code = HttpExchange::Resolve(m_url.Get(), &t);
    if (code != 0)
        return code;
    const std::string b = kBoundary;
    const std::string head = "--" + b + "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"" + name +
                             "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    const std::string tail = "\r\n--" + b + "\r\nContent-Disposition: form-data; name=\"upload\"\r\n\r\nUpload\r\n--" +
                             b + "--\r\n";
    const std::string length = std::to_string(head.size() + tail.size() + file.size());
    auto request = [&](const std::string& auth) {
        return "POST " + t.target + " HTTP/1.1\r\nHost: " + t.host + "\r\n" + (auth.empty() ? "" : auth + "\r\n") +
               "Content-Type: multipart/form-data; boundary=" + b + "\r\nContent-Length: " + length +
               "\r\nConnection: close\r\n\r\n" + head + file + tail;
    };
    HttpExchange x(t);
    code = x.SendAnswering("POST", m_result, request);
    if (code != 0)
        return code;
    code = x.ReadBody(true);
    if (code != 0)
        return code;
    code = x.Status() == 200 ? 0 : x.Status();
    if (!x.Body().empty()) {
        if (IStr* s = httpreply::BodyText(x.Body()))
            m_result->DataSetStr(s);
        if (code == 0 && CaseBlindContains(x.Body().View(), "error"))
            code = NETERR_UPLOADERROR;
    }
    return code;
}
