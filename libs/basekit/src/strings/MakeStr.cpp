// The MakeStr family: every string of the system is made here.
#include <cstring>
#include <new>
#include <string>

#include "basekit/services/Services.h"
#include "strings/CStr.h"
#include "strings/SvcCall.h"

namespace {

CStr* NewStr()
{
    CStr* s = new (std::nothrow) CStr();
    if (s && !s->Valid()) {
        delete s;
        return nullptr;
    }
    return s;
}

} // namespace

IStr* MakeStr()
{
    return NewStr();
}

IStr* MakeStr(const char* s)
{
    CStr* str = NewStr();
    if (str && s)
        str->AppendNA(s, static_cast<uint32_t>(std::strlen(s)));
    return str;
}

IStr* MakeStr(const char16_t* s)
{
    return MakeStr(s, UINT32_MAX);
}

IStr* MakeStr(const char* s, uint32_t n)
{
    CStr* str = NewStr();
    if (str)
        str->SetNA(s, n);
    return str;
}

IStr* MakeStr(const char16_t* s, uint32_t n)
{
    CStr* str = NewStr();
    if (str)
        str->SetN(s, n);
    return str;
}

IStr* MakeSubStr(const char16_t* s, uint32_t start, uint32_t n)
{
    if (!s)
        return NewStr();
    // The start must lie within the text: a start past its terminator gives
    // an empty string rather than a read beyond it.
    for (uint32_t i = 0; i < start; ++i)
        if (!s[i])
            return NewStr();
    return MakeStr(s + start, n);
}

IStr* MakeSubStr(IStr* s, uint32_t start, uint32_t n)
{
    if (!s)
        return NewStr();
    CStr* src = AsCStr(s);
    if (start > src->Length())
        return NewStr();
    return MakeStr(src->Text() + start, n);
}

IStr* MakeStr(IStr* s)
{
    CStr* str = NewStr();
    if (str && s)
        str->AppendN(AsCStr(s)->Text(), AsCStr(s)->Length());
    return str;
}

IStr* MakeStr(uint32_t n)
{
    CStr* str = NewStr();
    if (str)
        str->Need(n);
    return str;
}

IStr* MakeStr(IArray* stream)
{
    CStr* str = NewStr();
    if (str && !str->Deserialize(stream)) {
        // Damaged or short data gives no string at all.
        str->Release();
        return nullptr;
    }
    return str;
}

IStr* MakeStr(int32_t type, void* value, const char16_t* names, const int32_t* table)
{
    CStr* str = NewStr();
    if (str)
        str->StrAppendTyped(static_cast<uint32_t>(type), value, names, table);
    return str;
}

IStr* MakeStr16(const uint16_t* src, uint32_t n)
{
    CStr* str = NewStr();
    if (!str || !src)
        return str;
    if (n == 0)
        while (src[n])
            ++n;
    // Verbatim: the units are copied as they are, 0 units included.
    static_assert(sizeof(uint16_t) == sizeof(char16_t));
    std::u16string units(n, u'\0');
    std::memcpy(units.data(), src, n * sizeof(uint16_t));
    str->AppendN(units.data(), n);
    return str;
}

IStr* MakeStrBase64(const uint8_t* bytes, uint32_t n)
{
    IArray* text = MakeArrayToBase64(bytes, n);
    if (!text)
        return nullptr;
    CStr* str = NewStr();
    // The array counts its closing 0 byte; the string does not.
    uint32_t count = text->ArrayCount();
    if (str && count > 0)
        str->AppendNA(static_cast<const char*>(text->ArrayData()), count - 1);
    text->Release();
    return str;
}

IStr* MakeStrFile(const char16_t* path)
{
    if (!path)
        return nullptr;
    return static_cast<IStr*>(SvcCall(MSG_SvcReadText, const_cast<char16_t*>(path)));
}
