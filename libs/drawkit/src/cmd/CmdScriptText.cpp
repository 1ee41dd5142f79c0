#include "cmd/CmdScriptText.h"

#include <climits>
#include <cstdlib>

#include <hostkit/Utf.h>

namespace cmdeng {

namespace {

constexpr std::u16string_view kFileScheme = u"file://";
// The characters the script manager does not type as they stand.
constexpr std::u16string_view kScriptSpecial = u";|\\\"'/:^$";

// The resolved form of a path, or "" when it does not exist.
std::string Resolved(const std::string& path)
{
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

}  // namespace

bool RunsScriptLines(std::u16string_view text)
{
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\\') {
            ++i;   // the next character is typed as it is
            continue;
        }
        if (c == u'"' || c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u';' || c == u'|'))
            return true;
    }
    return false;
}

std::u16string EscapeScriptText(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size() * 2);
    for (char16_t c : text) {
        if (kScriptSpecial.find(c) != std::u16string_view::npos)
            out.push_back(u'\\');
        out.push_back(c);
    }
    return out;
}

bool IsResourcePage(std::u16string_view url, std::u16string_view rscFolder)
{
    if (url.substr(0, kFileScheme.size()) == kFileScheme)
        url.remove_prefix(kFileScheme.size());
    if (url.empty() || url.front() != u'/' || rscFolder.empty())
        return false;
    const std::string folder = Resolved(hk::Utf16ToUtf8(rscFolder));
    const std::string page = Resolved(hk::Utf16ToUtf8(url));
    if (folder.empty() || page.empty())
        return false;
    return page.size() > folder.size() && page.compare(0, folder.size(), folder) == 0 && page[folder.size()] == '/';
}

}  // namespace cmdeng
