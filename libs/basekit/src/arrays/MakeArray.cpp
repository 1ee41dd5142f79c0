// The MakeArray family: every array of the system is made here.
#include <cstring>
#include <new>
#include <string>

#include "arrays/CArray.h"
#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"
#include "strings/CStr.h"

namespace {

// Answers null for a zero element size, for a failed allocation, and for an array that reports
// itself not valid; that last one is deleted here so the caller never sees it.
CArray* NewArray(uint32_t elemSize, uint32_t grow, uint32_t align, bool owns = false)
{
    if (elemSize == 0)
        return nullptr;
    auto* a = new (std::nothrow) CArray(elemSize, grow, align, owns);
    if (a && !a->Valid()) {
        delete a;
        return nullptr;
    }
    return a;
}

IArray* UnitsArray(const char16_t* units, uint32_t n)
{
    // The first grow step is the text's length, so one step holds all of it; an empty text falls
    // back to the default step.
    CArray* a = NewArray(sizeof(char16_t), n ? n : CArray::kDefaultGrow, alignof(char16_t));
    if (a && n)
        a->AppendRaw(units, n);
    return a;
}

} // namespace

IArray* MakeArray(uint32_t elemSize, uint32_t grow, uint32_t align)
{
    return NewArray(elemSize, grow, align);
}

IArray* MakeObjArray(uint32_t grow, bool owns)
{
    return NewArray(sizeof(IMObject*), grow, alignof(IMObject*), owns);
}

IArray* MakeArray(uint32_t grow)
{
    return NewArray(1, grow, 1);
}

IArray* MakeArray(uint8_t* bytes, uint32_t length)
{
    constexpr uint32_t kAdoptGrow = 1024;
    // Adopted bytes need no room at construction, so the step starts at 1; either way it ends at
    // 1024 below. Bytes with zero length are freed, since nothing adopts them.
    CArray* a = NewArray(1, bytes && length ? 1 : kAdoptGrow, 1);
    if (!a)
        return nullptr;
    if (bytes && length)
        a->Adopt(bytes, length);
    else if (bytes)
        SysFree(bytes);
    a->SetGrow(kAdoptGrow);
    return a;
}

IArray* MakeArrayCopy(const uint8_t* bytes, uint32_t length)
{
    constexpr uint32_t kCopyGrow = 128;
    CArray* a = NewArray(1, kCopyGrow, 1);
    // A failed copy releases the new array, so the caller gets null and not a partly filled array.
    if (a && bytes && length && !a->AppendRaw(bytes, length)) {
        a->Release();
        return nullptr;
    }
    return a;
}

IArray* MakeArray(IStr* s)
{
    // A null string gives an empty array rather than null.
    return s ? UnitsArray(AsCStr(s)->Text(), AsCStr(s)->Length()) : UnitsArray(nullptr, 0);
}

IArray* MakeArray(const char16_t* s)
{
    return UnitsArray(s, s ? static_cast<uint32_t>(std::char_traits<char16_t>::length(s)) : 0);
}

IArray* MakeArrayFromFile(const char16_t* path)
{
    if (!path)
        return nullptr;
    IStr* expanded = MakeStr(path);
    if (!expanded)
        return nullptr;
    expanded->StrExpandPath();
    void* data = nullptr;
    uint32_t size = 0;
    // A read counts only when the service also gave back data; the buffer is freed below whether
    // or not an array took its bytes.
    bool read = SvcReadFile(expanded->StrText(), &data, &size) && data;
    expanded->Release();
    // The file's size is the grow step: an empty file gives no array.
    CArray* a = read && size ? NewArray(1, size, 1) : nullptr;
    if (a && !a->TakeFileBytes(data, size)) {
        a->Release();
        a = nullptr;
    }
    if (data)
        SysFree(data);
    return a;
}
