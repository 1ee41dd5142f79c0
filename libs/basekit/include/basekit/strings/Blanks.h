#pragma once
// Blanks inside a line of text: space and tab. Line ends are not blanks;
// readers that also skip them say so themselves.

#include <cstddef>
#include <string_view>

namespace kvtext {

inline constexpr bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// The first unit at or after p that is not a blank (the terminator stops it).
inline const char16_t* SkipBlanks(const char16_t* p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}

// The first index at or after at that is not a blank, or t.size().
inline size_t SkipBlanks(std::u16string_view t, size_t at)
{
    while (at < t.size() && IsBlank(t[at]))
        ++at;
    return at;
}

} // namespace kvtext
