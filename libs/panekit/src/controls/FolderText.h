#pragma once
// Folder and file names as the folder controls and the file dialog handle
// them: "/" separates, a backslash that arrives in a typed or stored path is
// read as "/", and names from the file system are data only.

#include <cstddef>
#include <string>

#include "basekit/strings/NoCase.h"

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
    const int folded = kvtext::CompareNoCaseLower(a, b);
    return folded != 0 ? folded < 0 : a < b;
}
