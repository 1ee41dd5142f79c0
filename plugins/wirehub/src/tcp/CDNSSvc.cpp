/*
 * Resolves one name to an IPv4 address, or one address back to a name, on the worker queue it was
 * posted to. The one MSG_NetDNSLookup or MSG_NetDNSReverse it gets resets the result, does the
 * work if the gate admits it, posts the code and result to the requester and then destroys the
 * object.
 */
#include "tcp/CDNSSvc.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "basekit/protocol/NetMsgs.h"
#include "net/NetErrors.h"
#include "net/NetReply.h"
#include "net/NetSocket.h"
#include "net/WorkerGate.h"

CDNSSvc::CDNSSvc(std::string name, uint32_t address, IMObject* replyTo, IData* result, IMsgQueue* queue)
    : m_name(std::move(name)), m_address(address), m_replyTo(replyTo), m_result(result), m_queue(queue)
{
}

CDNSSvc::~CDNSSvc()
{
    if (m_result)
        m_result->Release();
    if (m_queue)
        Gate().Retire(m_queue);
}

void* CDNSSvc::Msg(uint32_t id, void* /*parm*/)
{
    if (id != MSG_NetDNSLookup && id != MSG_NetDNSReverse)
        return nullptr;
    if (m_result) {
        m_result->DataClear();
        m_result->DataSetValue(0);
    }
    int32_t code = NETERR_NOTALLOWED;
    if (Gate().Enter())
        code = id == MSG_NetDNSLookup ? Lookup() : Reverse();
    netreply::Post(m_result, code, m_replyTo, 0);
    // The result went out with the reply; clearing it here keeps the destructor from releasing it.
    m_result = nullptr;
    Release();
    Gate().Finished();
    return nullptr;
}

int32_t CDNSSvc::Lookup()
{
    const uint32_t a = netsock::HostAddress(m_name.c_str(), &m_error);
    // An address of 0 means the name did not resolve; without a resolver error the code is
    // kNetHostNotFound.
    if (a == 0)
        return m_error ? m_error : kNetHostNotFound;
    if (m_result)
        m_result->DataSetValue(a);
    return 0;
}

int32_t CDNSSvc::Reverse()
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(m_address);
    char host[NI_MAXHOST] = {};
    // NI_NAMEREQD makes getnameinfo fail when the address has no name, instead of answering its
    // numeric form.
    const int e = getnameinfo(reinterpret_cast<sockaddr*>(&sa), sizeof sa, host, sizeof host, nullptr, 0, NI_NAMEREQD);
    if (e != 0) {
        m_error = netsock::ErrorFromResolver(e);
        return m_error;
    }
    if (m_result) {
        // The name's bytes widened one to one, as the resolver gave them.
        std::u16string wide;
        // Each byte goes through unsigned char, so byte 0xE9 becomes U+00E9 and not 0xFFE9.
        for (const char* p = host; *p; ++p)
            wide += char16_t(static_cast<unsigned char>(*p));
        m_result->DataSetStr(MakeStr(wide.c_str(), uint32_t(wide.size())));
    }
    return 0;
}
