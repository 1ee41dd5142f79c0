/*
 * Parses one VIEW line into a KvwViewLine without locale or exceptions. ReadViewLine checks the
 * keyword, then reads six numbers along one position, with a comma before each one after the
 * first. Each number is checked against its own range, and spaces or tabs may come before any
 * number or comma.
 */
#include "document/KvwViewLine.h"

#include <charconv>
#include <limits>

#include "basekit/strings/NoCase.h"

namespace {

constexpr std::u16string_view kKeyword = u"VIEW";
// The longest decimal a 32-bit field can hold, with its sign, and room to
// see that a longer one does not fit.
constexpr size_t kMaxDigits = 24;

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

void SkipBlanks(std::u16string_view text, size_t* at)
{
    while (*at < text.size() && IsBlank(text[*at]))
        ++*at;
}

// A decimal number with an optional sign, within [low, high]; numbers are
// read in the C locale, never in hexadecimal.
bool ReadNumber(std::u16string_view text, size_t* at, int64_t low, int64_t high, int64_t* value)
{
    SkipBlanks(text, at);
    // from_chars takes narrow characters; only ASCII signs and digits are copied, so each
    // narrowing is exact.
    char digits[kMaxDigits + 1] = {};
    size_t n = 0;
    size_t i = *at;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        digits[n++] = static_cast<char>(text[i++]);
    const size_t first = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        // The sign counts toward the limit, so more than 24 characters fail even when the value
        // fits, as with long leading zeros.
        if (n == kMaxDigits)
            return false;
        digits[n++] = static_cast<char>(text[i++]);
    }
    // A sign alone, or no digit at all, is no number.
    if (i == first)
        return false;
    // from_chars rejects a leading '+', so it is skipped; a '-' is kept.
    const char* begin = digits[0] == '+' ? digits + 1 : digits;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(begin, digits + n, v);
    // A value beyond int64 gives result_out_of_range; the field's own range is checked after.
    if (ec != std::errc() || end != digits + n || v < low || v > high)
        return false;
    *value = v;
    *at = i;
    return true;
}

bool ReadComma(std::u16string_view text, size_t* at)
{
    SkipBlanks(text, at);
    if (*at >= text.size() || text[*at] != u',')
        return false;
    ++*at;
    return true;
}

bool StartsWithKeyword(std::u16string_view line)
{
    if (!kvtext::StartsWithNoCase(line, kKeyword))
        return false;
    // "VIEWS" and the like are other words.
    return line.size() == kKeyword.size() || IsBlank(line[kKeyword.size()]);
}

} // namespace

KvwViewLineRead ReadViewLine(std::u16string_view line, KvwViewLine* out)
{
    if (!StartsWithKeyword(line))
        return KvwViewLineRead::kNotView;
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMaxFlags = std::numeric_limits<uint32_t>::max();
    // Only the flags field starts at 0, so "-1" there is kBad; the other fields take any int32.
    const int64_t lows[6] = {kMin, kMin, kMin, kMin, 0, kMin};
    const int64_t highs[6] = {kMax, kMax, kMax, kMax, kMaxFlags, kMax};
    int64_t v[6] = {};
    size_t at = kKeyword.size();
    for (size_t i = 0; i < 6; ++i) {
        if (i > 0 && !ReadComma(line, &at))
            return KvwViewLineRead::kBad;
        if (!ReadNumber(line, &at, lows[i], highs[i], &v[i]))
            return KvwViewLineRead::kBad;
    }
    // out is written only after all six numbers read, so a bad line leaves it untouched, and a
    // null out only checks the line.
    if (out) {
        out->x = static_cast<int32_t>(v[0]);
        out->y = static_cast<int32_t>(v[1]);
        out->width = static_cast<int32_t>(v[2]);
        out->height = static_cast<int32_t>(v[3]);
        out->flags = static_cast<uint32_t>(v[4]);
        out->kind = static_cast<int32_t>(v[5]);
    }
    return KvwViewLineRead::kRead;
}
