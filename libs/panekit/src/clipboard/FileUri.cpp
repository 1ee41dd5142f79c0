/*
 * Turns a local file URI into a plain path: the scheme and an optional "localhost" are dropped,
 * only the first line is kept, and each %XX escape with two hex digits becomes one byte. Text that
 * doesn't start with the scheme, or has no slash after it, comes back unchanged.
 */
#include "clipboard/FileUri.h"

#include <string_view>

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kLocalHost = "localhost";

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string PathOfFileUri(const std::string& text)
{
    if (text.compare(0, kFileScheme.size(), kFileScheme) != 0)
        return text;
    std::string_view rest(text);
    rest.remove_prefix(kFileScheme.size());
    if (rest.substr(0, kLocalHost.size()) == kLocalHost)
        rest.remove_prefix(kLocalHost.size());
    if (rest.empty() || rest[0] != '/')
        return text;
    rest = rest.substr(0, rest.find_first_of("\r\n"));
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        // An escape needs both digits before the line ends: "%41" becomes "A", while a trailing
        // "%4" or a "%zz" is copied as it stands.
        const int hi = (rest[i] == '%' && i + 2 < rest.size()) ? HexValue(rest[i + 1]) : -1;
        const int lo = hi >= 0 ? HexValue(rest[i + 2]) : -1;
        if (lo >= 0) {
            path += char((hi << 4) | lo);
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

bool IsFileUri(const std::string& text)
{
    return text.compare(0, kFileScheme.size(), kFileScheme) == 0;
}
