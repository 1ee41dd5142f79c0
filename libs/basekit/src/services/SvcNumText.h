#pragma once
// Numbers as text in the C locale, decimal only: the writers behind the
// services object's number-to-text messages, its dumps and its formatter.
// Each writes at out without a terminator and answers the end of what it
// wrote; no writer produces more than kSvcMaxNumText - 1 units.

#include <cstdint>

namespace svcnum {

char16_t* PutAscii(char16_t* out, const char* text);
char16_t* PutInt(char16_t* out, int64_t v);
char16_t* PutUInt(char16_t* out, uint64_t v);
// Lower-case digits, no prefix, no leading zeros.
char16_t* PutHexDigits(char16_t* out, uint64_t v);
// "0x" and lower-case digits, zero-padded to min(width - 2, 8) digits.
char16_t* PutHex(char16_t* out, uint64_t v, uint32_t width);
// printf's "%g".
char16_t* PutG(char16_t* out, double v);
// printf's "%*.*g": a negative width pads on the right, a negative precision
// means six digits.
char16_t* PutGP(char16_t* out, double v, int32_t width, int32_t precision);
// The tens and the units digit of v modulo 100.
char16_t* Put2Digits(char16_t* out, uint32_t v);

} // namespace svcnum
