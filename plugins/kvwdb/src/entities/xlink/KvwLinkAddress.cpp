#include "entities/xlink/KvwLinkAddress.h"

#include <string_view>

#include "basekit/strings/NoCase.h"

namespace {

constexpr std::u16string_view kHttp = u"http://";
constexpr std::u16string_view kHttps = u"https://";

// The length of the scheme with its "://", 0 when it is not a web one.
size_t SchemeLength(std::u16string_view s)
{
    if (kvtext::StartsWithNoCase(s, kHttps))
        return kHttps.size();
    if (kvtext::StartsWithNoCase(s, kHttp))
        return kHttp.size();
    return 0;
}

// The end of the host part that starts at `from`.
size_t HostEnd(std::u16string_view s, size_t from)
{
    size_t end = s.find_first_of(u"/?#\\", from);
    return end == std::u16string_view::npos ? s.size() : end;
}

// Where the host proper begins: past the last "@" of the host part.
size_t PastUserInfo(std::u16string_view s, size_t from, size_t end)
{
    size_t at = s.substr(from, end - from).rfind(u'@');
    return at == std::u16string_view::npos ? from : from + at + 1;
}

bool HostCharOk(char16_t c)
{
    return c > u' ' && c != 0x7F && c != u'%' && c != u'"' && c != u'<' && c != u'>';
}

} // namespace

bool KvwIsWebAddress(const char16_t* url)
{
    return url && SchemeLength(url) != 0;
}

std::u16string KvwLinkIconAddress(const char16_t* url)
{
    if (!url)
        return {};
    std::u16string_view s(url);
    const size_t scheme = SchemeLength(s);
    if (scheme == 0)
        return {};
    const size_t end = HostEnd(s, scheme);
    const size_t host = PastUserInfo(s, scheme, end);
    if (host >= end)
        return {};
    for (size_t i = host; i < end; ++i)
        if (!HostCharOk(s[i]))
            return {};
    std::u16string out(scheme == kHttps.size() ? kHttps : kHttp);
    out.append(s.substr(host, end - host));
    out += u"/favicon.ico";
    return out;
}

std::u16string KvwShownAddress(const char16_t* url)
{
    if (!url)
        return {};
    std::u16string_view s(url);
    const size_t scheme = SchemeLength(s);
    if (scheme == 0)
        return std::u16string(s);
    const size_t end = HostEnd(s, scheme);
    const size_t host = PastUserInfo(s, scheme, end);
    // The scheme is copied as written, so its case is kept. Everything after the host start, path
    // and query included, follows unchanged.
    std::u16string out(s.substr(0, scheme));
    out.append(s.substr(host));
    return out;
}
