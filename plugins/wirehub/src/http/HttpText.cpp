/*
 * Text helpers over raw header bytes: finding the header's end, reading the status and fields line
 * by line, and checking or encoding URL parts before they enter a request line. Field is the base
 * for ContentLength and IsChunked. It scans the CR LF lines after the status line and compares
 * names without regard to case.
 */
#include "http/HttpText.h"

#include <cstring>

#include "basekit/strings/NoCase.h"
#include "hostkit/Utf.h"

namespace httptext {

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Trailing CR and LF are stripped as blanks too.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

} // namespace

size_t HeaderEnd(std::string_view bytes, size_t from)
{
    size_t at = bytes.find("\r\n\r\n", from);
    // For "HTTP/1.1 200 OK\r\n\r\n" the terminator starts at 15, so 19 is returned.
    return at == std::string_view::npos ? std::string_view::npos : at + 4;
}

int32_t Status(std::string_view header)
{
    size_t eol = header.find("\r\n");
    std::string_view line = header.substr(0, eol);
    size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return 0;
    int32_t v = 0;
    size_t i = blank + 1;
    // Digits stop at the first non-digit, so "HTTP/1.1 404 Not Found" gives 404. The 100000 guard
    // keeps a long run of digits from overflowing.
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && v < 100000; ++i)
        v = v * 10 + (line[i] - '0');
    return v;
}

std::optional<std::string> Field(std::string_view header, std::string_view name)
{
    size_t pos = header.find("\r\n");   // the status line has no fields
    while (pos != std::string_view::npos) {
        pos += 2;
        size_t eol = header.find("\r\n", pos);
        // The last line may lack CR LF, and then it runs to the end of the header.
        std::string_view line = header.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        size_t colon = line.find(':');
        if (colon != std::string_view::npos && kvtext::EqualNoCase(Trim(line.substr(0, colon)), name))
            return std::string(Trim(line.substr(colon + 1)));
        pos = eol;
    }
    return std::nullopt;
}

std::optional<uint64_t> ContentLength(std::string_view header)
{
    auto v = Field(header, "Content-Length");
    if (!v || v->empty())
        return std::nullopt;
    uint64_t n = 0;
    for (char c : *v) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + uint64_t(c - '0');
        // With kMaxBody at 256 MiB, "999999999999" stops at the ninth digit and gives kMaxBody +
        // 1, so n never overflows.
        if (n > kMaxBody)
            return kMaxBody + 1;
    }
    return n;
}

bool IsChunked(std::string_view header)
{
    auto v = Field(header, "Transfer-Encoding");
    if (!v)
        return false;
    std::string low;
    for (char c : *v)
        low += kvtext::FoldLower(c);
    // Any value containing "chunked" in any case counts, for example "gzip, Chunked".
    return low.find("chunked") != std::string::npos;
}

bool RequestPart(const std::u16string& part, std::string* out)
{
    static const char kHex[] = "0123456789ABCDEF";
    out->clear();
    // Blanks and controls are refused before encoding. Each UTF-8 byte from 0x80 up becomes %XX,
    // so "é" gives "%C3%A9", while ASCII passes unchanged.
    for (char16_t c : part)
        if (c <= 0x20 || c == 0x7F)
            return false;
    for (unsigned char b : hk::Utf16ToUtf8(part)) {
        if (b >= 0x80) {
            *out += '%';
            *out += kHex[b >> 4];
            *out += kHex[b & 15];
        } else {
            *out += char(b);
        }
    }
    return true;
}

bool HostPart(const std::u16string& host, std::string* out)
{
    out->clear();
    // Each accepted character is printable ASCII and is copied one to one.
    if (host.empty() || host.size() > 255)
        return false;
    for (char16_t c : host) {
        if (c <= 0x20 || c >= 0x7F || c == u'/' || c == u'?' || c == u'#' || c == u'@' || c == u'\\' ||
            c == u'%' || c == u'"')
            return false;
        *out += char(c);
    }
    return true;
}

std::u16string Widen(std::string_view bytes)
{
    size_t n = bytes.find('\0');
    if (n == std::string_view::npos)
        n = bytes.size();
    std::u16string out(n, u'\0');
    // Each byte becomes the unit of the same value, so byte 0xE9 gives U+00E9.
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(bytes[i]);
    return out;
}

} // namespace httptext
