#pragma once
// The growable array of fixed-size elements, seen through its messages. The
// same object is the byte stream of serialisation: it carries a byte cursor
// that the stream reads and writes advance. Arrays of object pointers may own
// their objects.

#include <cstdint>

#include "basekit/core/IMObject.h"

class IStr;
struct GPOINT2D;
struct GPOINT3D;

// Array messages (class 0x2000).
enum : uint32_t {
    MSGC_ARRAY = 0x2000,
    MSG_ArrayIsArray = 0x2000,
    MSG_ArrayCopy = 0x2001,
    MSG_ArrayClear = 0x2002,
    MSG_ArrayCount = 0x2003,
    MSG_ArraySetCount = 0x2004,
    MSG_ArrayReserve = 0x2005,
    MSG_ArrayAddCount = 0x2006,
    MSG_ArrayData = 0x2007,
    MSG_ArrayDataEnd = 0x2008,
    MSG_ArrayAt = 0x2009,
    MSG_ArrayShrink = 0x200A,
    MSG_ArrayAppend = 0x200B,
    MSG_ArrayInsert = 0x200C,
    MSG_ArrayInsertGap = 0x200D,
    MSG_ArrayDelete = 0x200E,
    MSG_ArrayAppendArray = 0x200F,
    MSG_ArrayLoadFlat = 0x2010,
    MSG_ArraySaveFlat = 0x2011,
    MSG_ArrayFlatSize = 0x2012,
    MSG_ArrayElemSize = 0x2013,
    MSG_ArrayByteSize = 0x2014,
    MSG_ArrayEndIfFull = 0x2015,
    MSG_ArrayCapacity = 0x2016,
    MSG_ArrayGetInt = 0x201E,
    MSG_ArraySetInt = 0x201F,
    MSG_ArrayGetInt64 = 0x2020,
    MSG_ArraySetInt64 = 0x2021,
    MSG_ArrayGetInt2 = 0x2022,
    MSG_ArraySetInt2 = 0x2023,
    MSG_ArrayReadFile = 0x2028,
    MSG_ArrayWriteFile = 0x2029,
    MSG_ArrayGetPos = 0x202A,
    MSG_ArraySetPos = 0x202B,
    MSG_ArraySeekEnd = 0x202C,
    MSG_ArrayPosPtr = 0x202D,
    MSG_ArraySetPosPtr = 0x202E,
    MSG_ArrayPatchSize = 0x202F,
    MSG_ArrayWrite8 = 0x203C,
    MSG_ArrayRead8 = 0x203D,
    MSG_ArrayWrite16 = 0x203E,
    MSG_ArrayRead16 = 0x203F,
    MSG_ArrayWrite32 = 0x2040,
    MSG_ArrayRead32 = 0x2041,
    MSG_ArrayWrite2x32 = 0x2042,
    MSG_ArrayRead2x32 = 0x2043,
    MSG_ArrayWrite32P = 0x2044,
    MSG_ArrayRead32P = 0x2045,
    MSG_ArrayWriteDouble = 0x2046,
    MSG_ArrayReadDouble = 0x2047,
    MSG_ArrayWritePt2 = 0x2048,
    MSG_ArrayReadPt2 = 0x2049,
    MSG_ArrayWritePt3 = 0x204A,
    MSG_ArrayReadPt3 = 0x204B,
    MSG_ArrayMove = 0x2050,
    MSG_ArraySwap = 0x2051,
    MSG_ArrayWriteStrA = 0x2052,
    MSG_ArrayWriteStrW = 0x2053,
    MSG_ArrayPatchLen = 0x2054,
};

// Message records, fields in declaration order.
struct MSGS_ArrayAppend {   // 0x200B; also a {data, length} pair elsewhere
    const void* data;
    uint32_t n;
};

struct MSGS_ArrayInsert {   // 0x200C
    const void* data;
    uint32_t n;
    uint32_t index;
};

struct MSGS_ArrayDelete {   // 0x200D and 0x200E
    uint32_t n;
    uint32_t index;
};

struct MSGS_ArrayGetInt {   // 0x201E and 0x2022
    uint32_t index;
    int32_t* out;
};

struct MSGS_ArraySetInt {   // 0x201F and 0x2023
    uint32_t index;
    int32_t value;
};

struct MSGS_ArrayGetInt64 { // 0x2020
    uint32_t index;
    int64_t* out;
};

struct MSGS_ArraySetInt64 { // 0x2021
    uint32_t index;
    int64_t value;
};

struct MSGS_Array2x32 {     // 0x2042 and 0x2043
    uint32_t a;
    uint32_t b;
};

struct MSGS_ArrayMove {     // 0x2050 {from, to} and 0x2051 {i, j}
    uint32_t from;
    uint32_t to;
};

// Stream reads answer 1 when the value was there to read and 0 (storing 0)
// when it would run past the bytes in use: outside data never makes a read
// leave the array.
class KV_EXPORT IArray : public IMObject {
public:
    bool ArrayIsArray() { return MsgBool(Msg(MSG_ArrayIsArray, nullptr)); }
    IArray* ArrayCopy() { return static_cast<IArray*>(Msg(MSG_ArrayCopy, nullptr)); }
    void ArrayClear() { Msg(MSG_ArrayClear, nullptr); }

    // Count and capacity.
    uint32_t ArrayCount() { return MsgU32(Msg(MSG_ArrayCount, nullptr)); }
    void ArraySetCount(uint32_t n) { Msg(MSG_ArraySetCount, MsgParm(n)); }
    bool ArrayReserve(int32_t n) { return MsgBool(Msg(MSG_ArrayReserve, MsgResult(n))); }
    bool ArrayAddCount(int32_t n) { return MsgBool(Msg(MSG_ArrayAddCount, MsgResult(n))); }
    void ArrayShrink() { Msg(MSG_ArrayShrink, nullptr); }
    uint32_t ArrayCapacity() { return MsgU32(Msg(MSG_ArrayCapacity, nullptr)); }
    uint32_t ArrayElemSize() { return MsgU32(Msg(MSG_ArrayElemSize, nullptr)); }
    uint32_t ArrayByteSize() { return MsgU32(Msg(MSG_ArrayByteSize, nullptr)); }

    // Elements.
    void* ArrayData() { return Msg(MSG_ArrayData, nullptr); }
    void* ArrayDataEnd() { return Msg(MSG_ArrayDataEnd, nullptr); }
    void* ArrayAt(uint32_t index) { return Msg(MSG_ArrayAt, MsgParm(index)); }
    void* ArrayEndIfFull() { return Msg(MSG_ArrayEndIfFull, nullptr); }
    void* ArrayAppend(const void* data, uint32_t n)
    {
        MSGS_ArrayAppend m{data, n};
        return Msg(MSG_ArrayAppend, &m);
    }
    void* ArrayInsert(const void* data, uint32_t n, uint32_t index)
    {
        MSGS_ArrayInsert m{data, n, index};
        return Msg(MSG_ArrayInsert, &m);
    }
    void* ArrayInsertGap(uint32_t n, uint32_t index)
    {
        MSGS_ArrayDelete m{n, index};
        return Msg(MSG_ArrayInsertGap, &m);
    }
    bool ArrayDelete(uint32_t n, uint32_t index)
    {
        MSGS_ArrayDelete m{n, index};
        return MsgBool(Msg(MSG_ArrayDelete, &m));
    }
    bool ArrayAppendArray(IArray* other) { return MsgBool(Msg(MSG_ArrayAppendArray, other)); }
    bool ArrayMove(uint32_t from, uint32_t to)
    {
        MSGS_ArrayMove m{from, to};
        return MsgBool(Msg(MSG_ArrayMove, &m));
    }
    bool ArraySwap(uint32_t i, uint32_t j)
    {
        MSGS_ArrayMove m{i, j};
        return MsgBool(Msg(MSG_ArraySwap, &m));
    }
    bool ArrayGetInt(uint32_t index, int32_t* out)
    {
        MSGS_ArrayGetInt m{index, out};
        return MsgBool(Msg(MSG_ArrayGetInt, &m));
    }
    bool ArraySetInt(uint32_t index, int32_t value)
    {
        MSGS_ArraySetInt m{index, value};
        return MsgBool(Msg(MSG_ArraySetInt, &m));
    }
    bool ArrayGetInt64(uint32_t index, int64_t* out)
    {
        MSGS_ArrayGetInt64 m{index, out};
        return MsgBool(Msg(MSG_ArrayGetInt64, &m));
    }
    bool ArraySetInt64(uint32_t index, int64_t value)
    {
        MSGS_ArraySetInt64 m{index, value};
        return MsgBool(Msg(MSG_ArraySetInt64, &m));
    }

    // Flat image.
    bool ArrayLoadFlat(const uint8_t** p) { return MsgBool(Msg(MSG_ArrayLoadFlat, p)); }
    bool ArraySaveFlat(uint8_t** p) { return MsgBool(Msg(MSG_ArraySaveFlat, p)); }
    uint32_t ArrayFlatSize() { return MsgU32(Msg(MSG_ArrayFlatSize, nullptr)); }

    // Files.
    bool ArrayReadFile(const char16_t* path) { return MsgBool(Msg(MSG_ArrayReadFile, const_cast<char16_t*>(path))); }
    bool ArrayWriteFile(const char16_t* path) { return MsgBool(Msg(MSG_ArrayWriteFile, const_cast<char16_t*>(path))); }

    // The stream cursor.
    uint32_t ArrayGetPos() { return MsgU32(Msg(MSG_ArrayGetPos, nullptr)); }
    void ArraySetPos(uint32_t offset) { Msg(MSG_ArraySetPos, MsgParm(offset)); }
    void ArraySeekEnd() { Msg(MSG_ArraySeekEnd, nullptr); }
    uint8_t* ArrayPosPtr() { return static_cast<uint8_t*>(Msg(MSG_ArrayPosPtr, nullptr)); }
    void ArraySetPosPtr(const void* p) { Msg(MSG_ArraySetPosPtr, const_cast<void*>(p)); }
    void ArrayPatchSize() { Msg(MSG_ArrayPatchSize, nullptr); }
    void ArrayPatchLen(uint32_t offset) { Msg(MSG_ArrayPatchLen, MsgParm(offset)); }

    // Stream writes and reads, little-endian and unaligned.
    void ArrayWrite8(uint8_t v) { Msg(MSG_ArrayWrite8, MsgParm(v)); }
    void ArrayWrite16(uint16_t v) { Msg(MSG_ArrayWrite16, MsgParm(v)); }
    void ArrayWrite32(uint32_t v) { Msg(MSG_ArrayWrite32, MsgParm(v)); }
    void ArrayWrite32P(const uint32_t* v) { Msg(MSG_ArrayWrite32P, const_cast<uint32_t*>(v)); }
    void ArrayWrite2x32(uint32_t a, uint32_t b)
    {
        MSGS_Array2x32 m{a, b};
        Msg(MSG_ArrayWrite2x32, &m);
    }
    void ArrayWriteDouble(const double* v) { Msg(MSG_ArrayWriteDouble, const_cast<double*>(v)); }
    void ArrayWritePt2(const GPOINT2D* p) { Msg(MSG_ArrayWritePt2, const_cast<GPOINT2D*>(p)); }
    void ArrayWritePt3(const GPOINT3D* p) { Msg(MSG_ArrayWritePt3, const_cast<GPOINT3D*>(p)); }
    void ArrayWriteStrA(IStr* s) { Msg(MSG_ArrayWriteStrA, s); }
    void ArrayWriteStrW(IStr* s) { Msg(MSG_ArrayWriteStrW, s); }
    bool ArrayRead8(uint8_t* v) { return MsgBool(Msg(MSG_ArrayRead8, v)); }
    bool ArrayRead16(uint16_t* v) { return MsgBool(Msg(MSG_ArrayRead16, v)); }
    bool ArrayRead32(uint32_t* v) { return MsgBool(Msg(MSG_ArrayRead32, v)); }
    bool ArrayRead2x32(MSGS_Array2x32* v) { return MsgBool(Msg(MSG_ArrayRead2x32, v)); }
    bool ArrayReadDouble(double* v) { return MsgBool(Msg(MSG_ArrayReadDouble, v)); }
    bool ArrayReadPt2(GPOINT2D* p) { return MsgBool(Msg(MSG_ArrayReadPt2, p)); }
    bool ArrayReadPt3(GPOINT3D* p) { return MsgBool(Msg(MSG_ArrayReadPt3, p)); }
};

// Factories: each answers a new array with one reference, or null.
// An empty array; grow step 0 means 256, alignment 0 means 1.
BASEKIT_API IArray* MakeArray(uint32_t elemSize, uint32_t grow, uint32_t align);
// An array of object pointers that releases them when it owns them.
BASEKIT_API IArray* MakeObjArray(uint32_t grow, bool owns);
// An empty byte array.
BASEKIT_API IArray* MakeArray(uint32_t grow);
// A byte array that takes over `bytes` (memory from the system object's
// MSG_SysAlloc) as its buffer.
BASEKIT_API IArray* MakeArray(uint8_t* bytes, uint32_t length);
// A byte array holding a copy of the bytes.
BASEKIT_API IArray* MakeArrayCopy(const uint8_t* bytes, uint32_t length);
// An array of 2-byte elements holding the units of the text, no terminator.
BASEKIT_API IArray* MakeArray(IStr* s);
BASEKIT_API IArray* MakeArray(const char16_t* s);
// The whole file (path macros expanded); null when missing, empty or unreadable.
BASEKIT_API IArray* MakeArrayFromFile(const char16_t* path);
// The Base64 text of the bytes, lines of 72 ended by CR LF, then a 0 byte.
BASEKIT_API IArray* MakeArrayToBase64(const uint8_t* bytes, uint32_t length);
// The bytes that Base64 text decodes to; null on a character outside the alphabet.
BASEKIT_API IArray* MakeArrayFromBase64(const char* text, uint32_t length);
