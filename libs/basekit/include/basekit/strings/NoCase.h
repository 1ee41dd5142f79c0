#pragma once
// Names and keywords compared without regard to case: the letters A to Z
// and a to z fold onto each other and every other unit, non-ASCII ones
// included, stands for itself, so that a comparison gives the same answer
// whatever the user's language. Header-only, so that the plug-ins and code
// that links no basekit can use it too.
//
// Orderings say which case they fold to, because the units between "Z" and
// "a" ("[", "\\", "]", "^", "_", "`") sort after the letters when letters
// fold to upper case and before them when letters fold to lower case.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kvtext {

inline constexpr char16_t FoldLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

inline constexpr char FoldLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline constexpr char16_t FoldUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

inline constexpr char FoldUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

namespace nocase {

template <class Ch>
constexpr bool Equal(std::basic_string_view<Ch> a, std::basic_string_view<Ch> b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldLower(a[i]) != FoldLower(b[i]))
            return false;
    return true;
}

template <class Ch>
constexpr bool StartsWith(std::basic_string_view<Ch> text, std::basic_string_view<Ch> start)
{
    return text.size() >= start.size() && Equal(text.substr(0, start.size()), start);
}

template <class Ch>
constexpr bool EndsWith(std::basic_string_view<Ch> text, std::basic_string_view<Ch> end)
{
    return text.size() >= end.size() && Equal(text.substr(text.size() - end.size()), end);
}

} // namespace nocase

// One overload a text kind rather than one template: a template would not
// take zero-terminated texts, strings and literals as they come.
inline constexpr bool EqualNoCase(std::u16string_view a, std::u16string_view b)
{
    return nocase::Equal(a, b);
}

inline constexpr bool EqualNoCase(std::string_view a, std::string_view b)
{
    return nocase::Equal(a, b);
}

inline constexpr bool StartsWithNoCase(std::u16string_view text, std::u16string_view start)
{
    return nocase::StartsWith(text, start);
}

inline constexpr bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    return nocase::StartsWith(text, start);
}

inline constexpr bool EndsWithNoCase(std::u16string_view text, std::u16string_view end)
{
    return nocase::EndsWith(text, end);
}

inline constexpr bool EndsWithNoCase(std::string_view text, std::string_view end)
{
    return nocase::EndsWith(text, end);
}

// -1, 0 or 1, ordering by the units folded to lower case ("_" before the
// letters); on a common start the shorter text comes first.
inline constexpr int CompareNoCaseLower(std::u16string_view a, std::u16string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = FoldLower(a[i]), y = FoldLower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A hash of the text folded to lower case: texts that are EqualNoCase hash
// alike. With EqualNoCaseTo it keys a hash map by name without case, and the
// map is searched with any view of a name without folding a copy first.
struct NoCaseHash {
    using is_transparent = void;

    constexpr size_t operator()(std::u16string_view s) const
    {
        // FNV-1a over the folded units.
        uint64_t h = 14695981039346656037ull;
        for (char16_t c : s) {
            h ^= FoldLower(c);
            h *= 1099511628211ull;
        }
        return static_cast<size_t>(h);
    }
};

struct EqualNoCaseTo {
    using is_transparent = void;

    constexpr bool operator()(std::u16string_view a, std::u16string_view b) const { return EqualNoCase(a, b); }
};

} // namespace kvtext
