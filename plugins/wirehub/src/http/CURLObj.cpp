/*
 * Splits a URL text once, in the constructor, into optional parts, taking off the scheme, query,
 * path, user info and port in turn. Msg answers part queries with pointers into the object's own
 * strings, or null for absent parts.
 */
#include "http/CURLObj.h"

#include "basekit/protocol/NetMsgs.h"

namespace {

const void* TextOf(const std::optional<std::u16string>& part)
{
    return part ? part->c_str() : nullptr;
}

} // namespace

CURLObj::CURLObj(const char16_t* text) : m_text(text ? text : u"")
{
    std::u16string rest = m_text;
    size_t at = rest.find(u"://");
    if (at != std::u16string::npos) {
        m_scheme = rest.substr(0, at);
        rest.erase(0, at + 3);
    }
    // The query is split off before the path, so a '/' after '?' stays in the query.
    at = rest.find(u'?');
    if (at != std::u16string::npos) {
        m_query = rest.substr(at + 1);
        rest.erase(at);
    }
    at = rest.find(u'/');
    if (at != std::u16string::npos) {
        // The path keeps its leading '/'.
        m_path = rest.substr(at);
        rest.erase(at);
    }
    std::u16string hostPart = rest;
    at = rest.find(u'@');
    if (at != std::u16string::npos) {
        std::u16string userPart = rest.substr(0, at);
        hostPart = rest.substr(at + 1);
        // The password starts after the first ':' of the user info; with no ':', only the user is
        // set.
        size_t colon = userPart.find(u':');
        if (colon != std::u16string::npos) {
            m_password = userPart.substr(colon + 1);
            userPart.erase(colon);
        }
        m_user = userPart;
    }
    at = hostPart.find(u':');
    if (at != std::u16string::npos) {
        m_portText = hostPart.substr(at + 1);
        hostPart.erase(at);
    }
    // The host is set even when empty, so Host() is always present.
    m_host = hostPart;
}

uint32_t CURLObj::Port() const
{
    // Reads leading digits only: "8080x" gives 8080, while "x" or a value above 32 bits gives 0.
    if (!m_portText)
        return 0;
    uint64_t v = 0;
    bool any = false;
    for (char16_t c : *m_portText) {
        if (c < u'0' || c > u'9')
            break;
        any = true;
        v = v * 10 + uint32_t(c - u'0');
        if (v > 0xFFFFFFFFu)
            return 0;
    }
    return any ? uint32_t(v) : 0;
}

void* CURLObj::Msg(uint32_t id, void* /*parm*/)
{
    switch (id) {
    case MSG_NetURLText: return const_cast<char16_t*>(m_text.c_str());
    case MSG_NetURLScheme: return const_cast<void*>(TextOf(m_scheme));
    case MSG_NetURLUser: return const_cast<void*>(TextOf(m_user));
    case MSG_NetURLPassword: return const_cast<void*>(TextOf(m_password));
    case MSG_NetURLHost: return const_cast<void*>(TextOf(m_host));
    case MSG_NetURLPort: return MsgParm(Port());
    case MSG_NetURLPath: return const_cast<void*>(TextOf(m_path));
    case MSG_NetURLQuery: return const_cast<void*>(TextOf(m_query));
    default: return nullptr;
    }
}
