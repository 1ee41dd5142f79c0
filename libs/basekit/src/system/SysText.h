#pragma once
// Text between the system object's UTF-16 and the host layer's UTF-8.

#include <algorithm>
#include <cstddef>
#include <string>

#include "hostkit/Utf.h"

namespace sys {

// A framework path as the host names it: UTF-8, a backslash read as "/".
inline std::string HostPath(const char16_t* path)
{
    std::string out = hk::Utf16ToUtf8(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

inline std::u16string FromHost(const std::string& text)
{
    return hk::Utf8ToUtf16(text);
}

// Copies text with its terminator into a buffer of capacity units; false,
// with the buffer left empty, when it does not fit.
inline bool CopyOut(const std::u16string& text, char16_t* out, size_t capacity)
{
    if (!out || capacity == 0)
        return false;
    if (text.size() >= capacity) {
        out[0] = 0;
        return false;
    }
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
    return true;
}

} // namespace sys
