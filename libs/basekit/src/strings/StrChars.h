#pragma once
// The character rules the string and services code share: ASCII letters and
// digits, case folded the way the whole system folds it "without case"
// (letters a to z only), and bounded lengths of zero-terminated texts.

#include <cstdint>
#include <string>

#include "basekit/strings/NoCase.h"

inline bool IsAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

inline bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

using kvtext::FoldLower;
using kvtext::FoldUpper;

// Length of a zero-terminated text; 0 for null.
inline uint32_t WLen(const char16_t* s)
{
    return s ? static_cast<uint32_t>(std::char_traits<char16_t>::length(s)) : 0;
}

// Units before the first 0, at most n; 0 for null.
template <class Ch>
uint32_t LenN(const Ch* s, uint32_t n)
{
    uint32_t i = 0;
    if (s)
        while (i < n && s[i])
            ++i;
    return i;
}
