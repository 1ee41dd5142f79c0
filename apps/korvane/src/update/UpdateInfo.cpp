/*
 * Pulls four key values out of the program's section of the information file. It also judges what
 * from that file may be shown or offered: whether a build is newer, which units of a version may
 * be displayed, and which host an address has. It decides whether a page stays on that host over
 * https.
 */
#include "update/UpdateInfo.h"

#include "basekit/strings/NoCase.h"

namespace {

constexpr std::u16string_view kKeyCurVersion = u"CurVersion=";
constexpr std::u16string_view kKeyNewsDate = u"NewsDate=";
constexpr std::u16string_view kKeyNewsUrl = u"NewsURL=";
constexpr std::u16string_view kKeyUpdateUrl = u"Win32UpdateURL=";
// The body ends at the LF before the first line that starts with '*', so the last line of the body
// keeps its CR.
constexpr std::u16string_view kBodyEnd = u"\n*";
constexpr std::u16string_view kHttp = u"http://";
constexpr std::u16string_view kHttps = u"https://";
constexpr std::u16string_view kHttpsPort = u"443";
constexpr size_t kMaxShownBuild = 16;

// The value of the key's first occurrence in the body.
std::u16string ValueOf(std::u16string_view body, std::u16string_view key)
{
    const size_t at = body.find(key);
    if (at == std::u16string_view::npos)
        return {};
    const std::u16string_view rest = body.substr(at + key.size());
    const size_t cr = rest.find(u'\r');
    const size_t lf = rest.find(u'\n');
    // The value is the rest of its own line only when that line ends in CR.
    if (cr == std::u16string_view::npos || (lf != std::u16string_view::npos && lf < cr))
        return {};
    // Example: for a body "CurVersion=0400\r", rest is "0400\r", cr is 4 and there is no LF, so
    // the value is "0400".
    return std::u16string(rest.substr(0, cr));
}

// The authority of an address after its scheme: up to the path, query or
// fragment.
std::u16string_view Authority(std::u16string_view afterScheme)
{
    return afterScheme.substr(0, afterScheme.find_first_of(u"/?#"));
}

bool IsPrintable(char16_t c)
{
    // Rejects space, the C0 controls, DEL and the C1 range 0x80 to 0x9F.
    return c > 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

}  // namespace

UpdateInfo ParseUpdateInfo(std::u16string_view text)
{
    UpdateInfo info;
    const size_t head = text.find(kInfoSection);
    if (head == std::u16string_view::npos)
        return info;
    // The rest of the head's line is skipped, its CR, LF or CR LF included.
    size_t start = text.find_first_of(u"\r\n", head + std::char_traits<char16_t>::length(kInfoSection));
    if (start == std::u16string_view::npos)
        return info;
    // Example: for "[Korvane8] x\r\nCurVersion=..." the search finds the CR at 12. The LF after it
    // is skipped too, so the body starts at 14.
    if (text[start] == u'\r' && start + 1 < text.size() && text[start + 1] == u'\n')
        ++start;
    ++start;
    const size_t end = text.find(kBodyEnd, start);
    if (end == std::u16string_view::npos)
        return info;
    const std::u16string_view body = text.substr(start, end - start);
    info.curVersion = ValueOf(body, kKeyCurVersion);
    info.newsDate = ValueOf(body, kKeyNewsDate);
    info.newsUrl = ValueOf(body, kKeyNewsUrl);
    info.updateUrl = ValueOf(body, kKeyUpdateUrl);
    return info;
}

bool IsNewerBuild(std::u16string_view version)
{
    // A result above zero means the file's version sorts after ours. For example, "0400" beats
    // "0381" at the second unit, while "0381" itself is not newer.
    return kvtext::CompareNoCaseLower(version, kOwnBuild) > 0;
}

std::u16string ShownBuild(std::u16string_view version)
{
    std::u16string shown;
    for (char16_t c : version) {
        // The cap counts only the units kept, so "04 00\n" becomes "0400".
        if (shown.size() == kMaxShownBuild)
            break;
        if (IsPrintable(c))
            shown += c;
    }
    return shown;
}

std::u16string UrlHost(std::u16string_view url)
{
    std::u16string_view rest;
    if (kvtext::StartsWithNoCase(url, kHttp))
        rest = url.substr(kHttp.size());
    else if (kvtext::StartsWithNoCase(url, kHttps))
        rest = url.substr(kHttps.size());
    else
        return {};
    const std::u16string_view authority = Authority(rest);
    if (authority.find(u'@') != std::u16string_view::npos)
        return {};
    return std::u16string(authority.substr(0, authority.find(u':')));
}

bool IsOfferedPage(std::u16string_view url, std::u16string_view host)
{
    if (host.empty() || !kvtext::StartsWithNoCase(url, kHttps))
        return false;
    for (char16_t c : url)
        if (!IsPrintable(c) || c == u'\\')
            return false;
    const std::u16string_view authority = Authority(url.substr(kHttps.size()));
    if (authority.find(u'@') != std::u16string_view::npos)
        return false;
    const size_t colon = authority.find(u':');
    // A port must be exactly "443": "h.test:" with an empty port, or "h.test:8443", is refused.
    if (colon != std::u16string_view::npos && authority.substr(colon + 1) != kHttpsPort)
        return false;
    // With no colon, substr(0, npos) compares the whole authority.
    return kvtext::EqualNoCase(authority.substr(0, colon), host);
}
