/*
 * Turns a URL into a cache file name and writes the fetched bytes under it in the expanded cache
 * folder. CacheFileName cuts off the query, fragment and path, then percent-decodes what is left.
 * When Refused rejects that name, it falls back to Generated's hash name. StoreInCache makes the
 * folder, avoids a symbolic link that sits under the name, and replaces the file with private
 * access.
 */
#include "urlcmds/UrlCache.h"

#include <drawkit.h>

#include <filesystem>
#include <functional>

#include "hostkit/FileSafe.h"
#include "hostkit/Utf.h"
#include "basekit/services/SvcExpandedPath.h"

namespace urlcmds {

namespace {

constexpr char16_t kCacheFolder[] = u"%Documents/cache";
constexpr char16_t kGeneratedPrefix[] = u"fetched-";

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

std::u16string PercentDecoded(const std::u16string& s)
{
    std::u16string out;
    // Both hex digits must lie inside the string. "a%2" is kept as it stands, and "%252F" decodes
    // once to "%2F". A decoded "/" is later caught by Refused.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out.push_back(char16_t(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

bool Refused(const std::u16string& name)
{
    if (name.empty() || name == u"." || name == u"..")
        return true;
    for (char16_t c : name) {
        // Path separators, control characters and DEL all refuse the name.
        if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

std::u16string Generated(const std::u16string& url)
{
    static const char16_t kHex[] = u"0123456789abcdef";
    // FNV-1a over the URL's units: stable between runs and builds.
    uint64_t h = 1469598103934665603ull;
    for (char16_t c : url) {
        h ^= uint64_t(c);
        h *= 1099511628211ull;
    }
    std::u16string out(kGeneratedPrefix);
    // Writes 16 hex digits, from the highest four bits down to the lowest.
    for (int shift = 60; shift >= 0; shift -= 4)
        out.push_back(kHex[(h >> shift) & 0xF]);
    return out;
}

std::u16string Expanded(const char16_t* spec)
{
    return SvcExpandedPath(spec);
}

}  // namespace

std::u16string CacheFileName(const std::u16string& url)
{
    std::u16string rest = url.substr(0, url.find_first_of(u"?#"));
    const size_t cut = rest.find_last_of(u"/\\:");
    if (cut != std::u16string::npos)
        rest = rest.substr(cut + 1);
    const std::u16string name = PercentDecoded(rest);
    return Refused(name) ? Generated(url) : name;
}

std::u16string StoreInCache(const std::u16string& url, const void* bytes, uint64_t size)
{
    const std::u16string folder = Expanded(kCacheFolder);
    if (folder.empty())
        return {};
    std::error_code ec;
    const std::filesystem::path dir(hk::Utf16ToUtf8(folder));
    // Errors here are ignored. The is_directory test alone decides whether the folder exists.
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec))
        return {};
    std::u16string name = CacheFileName(url);
    // A link planted under the name would carry the write elsewhere.
    if (std::filesystem::is_symlink(dir / hk::Utf16ToUtf8(name), ec))
        name = Generated(url + u"#");
    const std::u16string path = folder + u"/" + name;
    if (!hk::ReplaceFileContents(hk::Utf16ToUtf8(path), bytes, size, hk::FileAccess::kPrivate))
        return {};
    return path;
}

}  // namespace urlcmds
