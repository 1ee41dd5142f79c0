/*
 * Converts between UTF-16 and UTF-8 one character at a time through caller-held cursors. Each
 * function advances *src and *dst past every character it wrote whole, and stops at the first
 * character it cannot finish, so a caller can refill input or drain output and call again from
 * that point. UTF_PARTIAL means the input ends inside a character, and UTF_NO_ROOM means the
 * output lacks space for the next one. UTF_ILL_FORMED comes only from the UTF-8 side, because
 * unpaired UTF-16 surrogates become U+FFFD instead.
 */
#include "basekit/nametree/TextEncoding.h"

#include <cstddef>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Bytes that follow a lead byte; 4 and 5 are ill-formed, but a sequence that
// runs past the end is reported as cut short first.
int TrailCount(uint8_t lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// The range a second byte must lie in after the leads whose shortest forms
// leave no room for overlong encodings, surrogates or values past U+10FFFF.
bool SecondByteFits(uint8_t lead, uint8_t second)
{
    switch (lead) {
    case 0xE0: return second >= 0xA0;
    case 0xED: return second <= 0x9F;
    case 0xF0: return second >= 0x90;
    case 0xF4: return second <= 0x8F;
    }
    return true;
}

} // namespace

UTFRESULT Utf16ToUtf8(const char16_t** src, const char16_t* srcEnd, char** dst, char* dstEnd)
{
    const char16_t* s = *src;
    char* d = *dst;
    UTFRESULT result = UTF_DONE;
    while (s < srcEnd) {
        char32_t c = *s;
        size_t units = 1;
        if (IsHighSurrogate(c)) {
            // A high surrogate as the last unit may have its partner in the next input, so it is
            // left unconsumed.
            if (s + 1 == srcEnd) {
                result = UTF_PARTIAL;
                break;
            }
            if (IsLowSurrogate(s[1])) {
                // Example: D83D DE00 gives 0x3D * 0x400 + 0x200 + 0x10000 = U+1F600, which is
                // written below as F0 9F 98 80.
                c = (c - 0xD800) * 0x400 + (s[1] - 0xDC00) + 0x10000;
                units = 2;
            } else {
                // A high surrogate not followed by a low one becomes U+FFFD and consumes one unit,
                // so the unit after it is converted on its own.
                c = kReplacement;
            }
        } else if (IsLowSurrogate(c)) {
            c = kReplacement;
        }
        size_t bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        // Room is checked before any byte is written, so a stop never leaves half a character in
        // the output.
        if (static_cast<size_t>(dstEnd - d) < bytes) {
            result = UTF_NO_ROOM;
            break;
        }
        switch (bytes) {
        case 1:
            *d++ = static_cast<char>(c);
            break;
        case 2:
            *d++ = static_cast<char>(0xC0 | (c >> 6));
            *d++ = static_cast<char>(0x80 | (c & 0x3F));
            break;
        case 3:
            *d++ = static_cast<char>(0xE0 | (c >> 12));
            *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *d++ = static_cast<char>(0x80 | (c & 0x3F));
            break;
        default:
            *d++ = static_cast<char>(0xF0 | (c >> 18));
            *d++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *d++ = static_cast<char>(0x80 | (c & 0x3F));
            break;
        }
        s += units;
    }
    *src = s;
    *dst = d;
    return result;
}

UTFRESULT Utf8ToUtf16(const char** src, const char* srcEnd, char16_t** dst, char16_t* dstEnd)
{
    const char* s = *src;
    char16_t* d = *dst;
    UTFRESULT result = UTF_DONE;
    while (s < srcEnd) {
        auto lead = static_cast<uint8_t>(*s);
        int trail = TrailCount(lead);
        // Fewer than trail + 1 bytes remain, so the lead stays unconsumed for a later call.
        if (srcEnd - s <= trail) {
            result = UTF_PARTIAL;
            break;
        }
        // Bytes 0x80 to 0xBF cannot lead, 0xC0 and 0xC1 only start overlong forms, and leads above
        // 0xF4 exceed U+10FFFF; rejecting them also keeps trail at 3 or less for kLeadMask below.
        bool wellFormed = !(lead >= 0x80 && lead <= 0xC1) && lead <= 0xF4;
        for (int i = 1; wellFormed && i <= trail; ++i)
            wellFormed = IsContinuation(static_cast<uint8_t>(s[i]));
        if (wellFormed && trail > 0)
            wellFormed = SecondByteFits(lead, static_cast<uint8_t>(s[1]));
        if (!wellFormed) {
            result = UTF_ILL_FORMED;
            break;
        }
        static constexpr uint8_t kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
        char32_t c = lead & kLeadMask[trail];
        for (int i = 1; i <= trail; ++i)
            c = (c << 6) | (static_cast<uint8_t>(s[i]) & 0x3F);
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = kReplacement;
        size_t units = c >= 0x10000 ? 2 : 1;
        if (static_cast<size_t>(dstEnd - d) < units) {
            result = UTF_NO_ROOM;
            break;
        }
        if (units == 2) {
            c -= 0x10000;
            *d++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *d++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            *d++ = static_cast<char16_t>(c);
        }
        s += trail + 1;
    }
    *src = s;
    *dst = d;
    return result;
}
