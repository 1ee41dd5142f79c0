/*
 * Writes numbers as UTF-16 text into a caller's buffer without a terminator, and each writer
 * answers the end of what it wrote, so calls can be chained. Decimal and "%g" forms go through
 * std::to_chars, which ignores the locale, into a small byte buffer that Widen copies unit by
 * unit; hex digits are built by hand.
 */
#include "services/SvcNumText.h"

#include <algorithm>
#include <charconv>

#include "basekit/services/Services.h"

namespace svcnum {

namespace {

constexpr char kHexLower[] = "0123456789abcdef";
// A field wider than this would not fit one number's text.
constexpr int32_t kMaxField = static_cast<int32_t>(kSvcMaxNumText) - 1;

char16_t* Widen(char16_t* out, const char* from, const char* to)
{
    while (from < to)
        *out++ = static_cast<unsigned char>(*from++);
    return out;
}

} // namespace

char16_t* PutAscii(char16_t* out, const char* text)
{
    while (*text)
        *out++ = static_cast<unsigned char>(*text++);
    return out;
}

char16_t* PutInt(char16_t* out, int64_t v)
{
    // 24 bytes hold any int64_t in decimal, which is at most 20 characters with its sign.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return Widen(out, buf, r.ptr);
}

char16_t* PutUInt(char16_t* out, uint64_t v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return Widen(out, buf, r.ptr);
}

char16_t* PutHexDigits(char16_t* out, uint64_t v)
{
    char buf[16];
    int n = 0;
    // Digits come out lowest first and are written back in reverse; the do-while makes 0 give "0".
    do {
        buf[n++] = kHexLower[v & 0xF];
        v >>= 4;
    } while (v);
    while (n)
        *out++ = static_cast<char16_t>(buf[--n]);
    return out;
}

char16_t* PutHex(char16_t* out, uint64_t v, uint32_t width)
{
    int digits = 1;
    for (uint64_t rest = v >> 4; rest; rest >>= 4)
        ++digits;
    // Width 10 gives 8 digits, so 0x1F becomes "0x0000001f"; a width of 3 or less adds no zeros.
    int pad = std::min<int64_t>(static_cast<int64_t>(width) - 2, 8);
    out = PutAscii(out, "0x");
    for (int i = digits; i < pad; ++i)
        *out++ = u'0';
    return PutHexDigits(out, v);
}

char16_t* PutG(char16_t* out, double v)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return Widen(out, buf, r.ptr);
}

char16_t* PutGP(char16_t* out, double v, int32_t width, int32_t precision)
{
    // Enough for the digits of any double in "%g" form at the largest
    // precision we keep; the text is cut to one field afterwards.
    char buf[400];
    int p = precision < 0 ? 6 : std::min(precision, kMaxField);
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, p);
    // A failed conversion writes no digits, only padding.
    int n = r.ec == std::errc() ? static_cast<int>(std::min<ptrdiff_t>(r.ptr - buf, kMaxField)) : 0;
    int w = static_cast<int>(std::min<int64_t>(width < 0 ? -static_cast<int64_t>(width) : width, kMaxField));
    int fill = std::max(0, w - n);
    // A positive width pads on the left and a negative one on the right, e.g. width -8 with "1.5"
    // writes "1.5" and then five spaces.
    if (width > 0) {
        out = std::fill_n(out, fill, u' ');
        fill = 0;
    }
    out = Widen(out, buf, buf + n);
    return std::fill_n(out, fill, u' ');
}

// Only the last two decimal digits are kept: 123 gives "23", 7 gives "07".
char16_t* Put2Digits(char16_t* out, uint32_t v)
{
    *out++ = static_cast<char16_t>(u'0' + v / 10 % 10);
    *out++ = static_cast<char16_t>(u'0' + v % 10);
    return out;
}

} // namespace svcnum
