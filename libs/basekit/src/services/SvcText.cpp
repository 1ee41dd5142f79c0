/*
 * Text primitives behind the services messages: comparisons that order null first, "*" and "?"
 * matching, word lists of zero-terminated words closed by an empty word, path name and extension
 * lookup, and byte widening and narrowing. Contains and MatchList build patterns and pass them to
 * WildMatch, and the list helpers step from word to word with WLen.
 */
#include "services/SvcText.h"

namespace svctext {

namespace {

int Sign(int d) { return (d > 0) - (d < 0); }

template <class Ch, class Fold>
int CompareN(const Ch* a, const Ch* b, size_t n, Fold fold)
{
    // Equal pointers, both null included, compare equal, and a lone null sorts before any string.
    // Only the sign is answered, and a shared terminator within n ends the walk as equal.
    if (a == b)
        return 0;
    if (!a)
        return -1;
    if (!b)
        return 1;
    for (size_t i = 0; i < n; ++i) {
        int ca = fold(a[i]);
        int cb = fold(b[i]);
        if (ca != cb)
            return Sign(ca - cb);
        if (ca == 0)
            break;
    }
    return 0;
}

// A pattern "?" takes any unit; other units compare after FoldLower.
bool WildEq(char16_t p, char16_t t) { return p == u'?' || FoldLower(p) == FoldLower(t); }

} // namespace

size_t ALen(const char* s)
{
    size_t n = 0;
    if (s)
        while (s[n])
            ++n;
    return n;
}

int WCmpI(const char16_t* a, const char16_t* b)
{
    return CompareN(a, b, SIZE_MAX, [](char16_t c) { return static_cast<int>(FoldLower(c)); });
}

int WCmp(const char16_t* a, const char16_t* b)
{
    return CompareN(a, b, SIZE_MAX, [](char16_t c) { return static_cast<int>(c); });
}

int WCmpN(const char16_t* a, const char16_t* b, size_t n)
{
    return CompareN(a, b, n, [](char16_t c) { return static_cast<int>(FoldUpper(c)); });
}

int ACmp(const char* a, const char* b, bool fold, size_t n)
{
    return CompareN(a, b, n, [fold](char c) {
        return static_cast<int>(static_cast<unsigned char>(fold ? FoldLower(c) : c));
    });
}

bool WildMatch(const char16_t* pattern, const char16_t* text)
{
    if (!pattern)
        pattern = u"";
    if (!text)
        text = u"";
    // Walk both; on a mismatch go back to the last "*" and let it take one
    // more character. A later "*" can stand in for every retry of an earlier
    // one, so one remembered star gives the full answer in linear steps per
    // retry, never the exponential walk of trying every split.
    const char16_t* p = pattern;
    const char16_t* t = text;
    const char16_t* star = nullptr;
    const char16_t* starText = nullptr;
    while (*t) {
        if (*p == u'*') {
            star = p++;
            starText = t;
        } else if (*p && WildEq(*p, *t)) {
            ++p;
            ++t;
        } else if (star) {
            // On a retry the star takes one more unit; e.g. "a*c" on "abc": b fails against c, so
            // the star takes b and c then matches.
            p = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "ab*" matches "ab".
    while (*p == u'*')
        ++p;
    return *p == 0;
}

bool Contains(const char16_t* string, const char16_t* text, size_t start)
{
    // A start past the text's end never matches; a null or empty string matches at any valid
    // start, because "**" matches everything.
    if (start > WLen(text))
        return false;
    std::u16string pattern = u"*";
    if (string)
        pattern += string;
    pattern += u'*';
    return WildMatch(pattern.c_str(), text ? text + start : nullptr);
}

bool MatchList(const char16_t* list, const char16_t* name)
{
    if (!list)
        return false;
    std::u16string pattern;
    // Patterns are parted by ';'; an empty segment matches only an empty name.
    for (const char16_t* p = list;; ++p) {
        if (*p == u';' || *p == 0) {
            if (WildMatch(pattern.c_str(), name))
                return true;
            if (*p == 0)
                return false;
            pattern.clear();
        } else {
            pattern += *p;
        }
    }
}

size_t ListSize(const char16_t* list)
{
    if (!list)
        return 0;
    const char16_t* p = list;
    while (*p)
        p += WLen(p) + 1;
    // The size counts the closing zero: "ab\0c\0\0" steps through 0, 3 and 5 and answers 6.
    return static_cast<size_t>(p - list) + 1;
}

uint32_t CountStr(const char16_t* list)
{
    uint32_t n = 0;
    for (const char16_t* p = list; p && *p; p += WLen(p) + 1)
        ++n;
    return n;
}

const char16_t* NthStr(const char16_t* list, uint32_t n)
{
    for (const char16_t* p = list; p && *p; p += WLen(p) + 1) {
        // n is 0-based; past the last word the answer is null.
        if (n-- == 0)
            return p;
    }
    return nullptr;
}

uint32_t FindStr(const char16_t* list, const char16_t* string)
{
    uint32_t index = 1;
    for (const char16_t* p = list; p && *p; p += WLen(p) + 1, ++index) {
        // Case-insensitive; answers a 1-based place, or 0 when the word is absent.
        if (WCmpI(p, string) == 0)
            return index;
    }
    return 0;
}

const char16_t* FileName(const char16_t* path)
{
    const char16_t* name = path;
    for (const char16_t* p = path; p && *p; ++p) {
        // The name starts after the last separator or ':'; a null path answers null.
        if (IsSep(*p) || *p == u':')
            name = p + 1;
    }
    return name;
}

const char16_t* FileExt(const char16_t* path)
{
    const char16_t* name = FileName(path);
    const char16_t* ext = nullptr;
    const char16_t* p = name;
    for (; p && *p; ++p) {
        if (*p == u'.')
            ext = p;
    }
    // The extension is the last dot in the name onward, dot included; with no dot the answer is
    // the name's terminator, an empty string, e.g. "x.y:c" gives an empty one because the dot lies
    // before the name.
    return ext ? ext : p;
}

std::u16string Widen(const char* bytes)
{
    std::u16string out;
    for (const char* p = bytes; p && *p; ++p)
        out += static_cast<char16_t>(static_cast<unsigned char>(*p));
    return out;
}

void Narrow(const char16_t* in, size_t n, char* out)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = in[i] > 255 ? '_' : static_cast<char>(in[i]);
}

} // namespace svctext
