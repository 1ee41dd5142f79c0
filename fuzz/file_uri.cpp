// A file name pasted from the system's clipboard, over arbitrary texts: a
// text that is not a local file URI stays as it is; a local one becomes the
// path of its first line, escapes undone, never longer than that line; and a
// path written as a percent-escaped URI, with or without "localhost", reads
// back as the same path.
//
// Input: one byte choosing (even: the rest is the clipboard's text; odd: the
// rest is a path to write as a URI and read back).
//
// The reader and the scheme and host it looks for are internal to panekit's
// file URI source, which is compiled in here.
#include "clipboard/FileUri.cpp"

#include <string>
#include <string_view>

#include "FuzzCore.h"

namespace {

void CheckText(const std::string& text)
{
    const std::string path = PathOfFileUri(text);
    std::string_view rest(text);
    const bool scheme = rest.substr(0, kFileScheme.size()) == kFileScheme;
    if (scheme)
        rest.remove_prefix(kFileScheme.size());
    if (scheme && rest.substr(0, kLocalHost.size()) == kLocalHost)
        rest.remove_prefix(kLocalHost.size());
    if (!scheme || rest.empty() || rest[0] != '/') {
        FuzzCheck(path == text);
        return;
    }
    const std::string_view line = rest.substr(0, rest.find_first_of("\r\n"));
    FuzzCheck(!path.empty() && path[0] == '/');
    FuzzCheck(path.size() <= line.size());
}

bool Unreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
           c == '_' || c == '-' || c == '~';
}

void CheckRoundTrip(std::string_view raw)
{
    std::string path = "/";
    path.append(raw);
    static const char hex[] = "0123456789abcdef";
    std::string escaped;
    for (unsigned char c : path) {
        if (Unreserved(c)) {
            escaped += char(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    FuzzCheck(PathOfFileUri("file://" + escaped) == path);
    FuzzCheck(PathOfFileUri("file://localhost" + escaped) == path);
    FuzzCheck(PathOfFileUri("file://" + escaped + "\r\nfile:///next") == path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0)
        CheckText(rest);
    else
        CheckRoundTrip(rest);
    return 0;
}
