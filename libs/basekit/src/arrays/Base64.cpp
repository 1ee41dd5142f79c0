// Base64 text to bytes and back, with the standard alphabet and "="
// padding, in lines of 72 characters for mail and data exchange.
#include <cstdint>

#include "arrays/CArray.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint32_t kLineChars = 72;

// The 6-bit value of a character of the alphabet, or -1.
int32_t Sextet(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool OnlyZerosFrom(const char* p, const char* end)
{
    for (; p != end; ++p)
        if (*p != 0)
            return false;
    return true;
}

} // namespace

IArray* MakeArrayToBase64(const uint8_t* bytes, uint32_t length)
{
    if (!bytes)
        length = 0;
    uint64_t chars = (static_cast<uint64_t>(length) + 2) / 3 * 4;
    uint64_t total = chars + (chars + kLineChars - 1) / kLineChars * 2 + 1;
    if (total > UINT32_MAX)
        return nullptr;
    auto* out = static_cast<CArray*>(MakeArray(static_cast<uint32_t>(total)));
    if (!out)
        return nullptr;
    uint8_t* p = out->Data();
    uint32_t onLine = 0;
    auto put = [&](char c) {
        *p++ = static_cast<uint8_t>(c);
        if (++onLine == kLineChars) {
            *p++ = '\r';
            *p++ = '\n';
            onLine = 0;
        }
    };
    for (uint32_t i = 0; i < length; i += 3) {
        uint32_t left = length - i;
        uint32_t v = static_cast<uint32_t>(bytes[i]) << 16;
        if (left > 1)
            v |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (left > 2)
            v |= bytes[i + 2];
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(left > 1 ? kAlphabet[(v >> 6) & 63] : '=');
        put(left > 2 ? kAlphabet[v & 63] : '=');
    }
    if (onLine) {
        *p++ = '\r';
        *p++ = '\n';
    }
    *p++ = 0;
    out->ArraySetCount(static_cast<uint32_t>(p - out->Data()));
    return out;
}

IArray* MakeArrayFromBase64(const char* text, uint32_t length)
{
    if (!text)
        length = 0;
    auto* out = static_cast<CArray*>(MakeArray(length / 4 * 3 + 3));
    if (!out)
        return nullptr;
    uint8_t* p = out->Data();
    uint32_t bits = 0;
    uint32_t nbits = 0;
    for (uint32_t i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // "=" closes the text. A NUL inside the counted text is a character
        // outside the alphabet, but the encoder's own terminator (and any
        // zeros after it up to the count) only ends it.
        if (c == '=' || (c == 0 && OnlyZerosFrom(text + i, text + length)))
            break;
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ')
            continue;
        int32_t v = Sextet(c);
        if (v < 0) {
            out->Release();
            return nullptr;
        }
        bits = (bits << 6) | static_cast<uint32_t>(v);
        nbits += 6;
        if (nbits >= 8) {
            nbits -= 8;
            *p++ = static_cast<uint8_t>(bits >> nbits);
            bits &= (1u << nbits) - 1;
        }
    }
    out->ArraySetCount(static_cast<uint32_t>(p - out->Data()));
    out->ArrayShrink();
    return out;
}
