/*
 * Reads and writes decimal numbers in UTF-16 text without regard to locale. The readers copy the
 * leading run of number characters into 8-bit text, parse it with std::from_chars, and map the
 * stop point back into the wide text.
 */
#include "core/NumberText.h"

#include <charconv>
#include <string>

namespace {

// Numbers are ASCII: the run of characters that may belong to one is copied
// into 8-bit text for the C-locale readers.
constexpr size_t kMaxNumberChars = 64;

const char16_t* SkipBlanks(const char16_t* p)
{
    while (*p == u' ' || *p == u'\t')
        ++p;
    return p;
}

// Copies at most 64 characters and takes a sign at any position, so from_chars, not this loop,
// decides where the number ends.
std::string NumberRun(const char16_t* p, bool real)
{
    std::string out;
    for (; *p && out.size() < kMaxNumberChars; ++p) {
        const char16_t c = *p;
        const bool digit = c >= u'0' && c <= u'9';
        const bool sign = c == u'+' || c == u'-';
        const bool realPart = real && (c == u'.' || c == u'e' || c == u'E');
        if (!digit && !sign && !realPart)
            break;
        out += static_cast<char>(c);
    }
    return out;
}

template <class T>
bool ParseWith(const char16_t* text, T* out, const char16_t** end, bool real)
{
    if (!text || !out)
        return false;
    const char16_t* start = SkipBlanks(text);
    std::string run = NumberRun(start, real);
    // from_chars takes no leading "+".
    size_t skip = !run.empty() && run[0] == '+' ? 1 : 0;
    T value{};
    const char* first = run.data() + skip;
    const char* last = run.data() + run.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(first, last, value, std::chars_format::general);
    else
        r = std::from_chars(first, last, value, 10);
    // An empty run, a bare sign or an out-of-range value leaves *out untouched.
    if (r.ec != std::errc() || r.ptr == first)
        return false;
    *out = value;
    // Each run character stands for one wide unit, so the offset carries over. For "  +12," start
    // is the '+', skip is 1, two digits are read, and end lands on the comma.
    if (end)
        *end = start + skip + (r.ptr - first);
    return true;
}

} // namespace

bool KvParseInt32(const char16_t* text, int32_t* out, const char16_t** end)
{
    return ParseWith(text, out, end, false);
}

bool KvParseInt64(const char16_t* text, int64_t* out, const char16_t** end)
{
    return ParseWith(text, out, end, false);
}

bool KvParseDouble(const char16_t* text, double* out, const char16_t** end)
{
    return ParseWith(text, out, end, true);
}

std::u16string KvFormatG(double value)
{
    char buf[kMaxNumberChars];
    // Sixty-four bytes hold any double at six significant digits.
    auto r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::general, 6);
    return std::u16string(buf, r.ptr);
}
