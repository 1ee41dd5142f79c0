#pragma once
// Decimal numbers in wide text, read and written in the C locale whatever
// the user's locale is. A number may be preceded by blanks and followed by
// anything (a blank, a comma, the rest of a line): the reader stops at the
// first character that cannot continue it.

#include <cstdint>
#include <string>

// Each answers false, leaving *out alone, when no number starts the text
// (after blanks) or the number does not fit; *end, when given, is set behind
// the number.
bool KvParseInt32(const char16_t* text, int32_t* out, const char16_t** end = nullptr);
bool KvParseInt64(const char16_t* text, int64_t* out, const char16_t** end = nullptr);
bool KvParseDouble(const char16_t* text, double* out, const char16_t** end = nullptr);

// The value as printf's "%g" writes it in the C locale.
std::u16string KvFormatG(double value);
