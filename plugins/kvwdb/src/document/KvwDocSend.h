#pragma once
// Small helpers the drawing document's parts share: sending to an object
// that may be missing, reading a message's answer as an object, and
// comparing names without regard to case (ASCII letters only, as every
// name and extension test of the system).

#include <string_view>

#include <basekit.h>

namespace kvwdoc {

inline void* Send(IMObject* to, uint32_t id, void* parm = nullptr)
{
    return to ? to->Msg(id, parm) : nullptr;
}

inline IMObject* ObjOf(void* p)
{
    return static_cast<IMObject*>(p);
}

inline char16_t FoldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

inline bool SameNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

inline bool EndsWithNoCase(std::u16string_view text, std::u16string_view end)
{
    return text.size() >= end.size() && SameNoCase(text.substr(text.size() - end.size()), end);
}

} // namespace kvwdoc
