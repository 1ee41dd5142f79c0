#pragma once
// Folder and file names as the folder controls and the file dialog handle
// them: "/" separates, a backslash that arrives in a typed or stored path is
// read as "/", and names from the file system are data only.

#include <cstddef>
#include <string>

// The text as a path with "/" separators; null gives an empty path.
inline std::u16string FolderText(const char16_t* text)
{
    std::u16string out = text ? text : u"";
    for (char16_t& c : out)
        if (c == u'\\')
            c = u'/';
    return out;
}

// A name that was not valid text on disk arrives with replacement
// characters; choosing it would name another file (or none), so it is shown
// but cannot be chosen.
inline bool IsChoosableName(const std::u16string& name)
{
    return name.find(u'\uFFFD') == std::u16string::npos;
}

// Listing order: letters compared without regard to case (ASCII folding),
// then exactly, so that the order is total and does not depend on the disk.
inline bool FolderNameLess(const std::u16string& a, const std::u16string& b)
{
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = fold(a[i]), y = fold(b[i]);
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}
