#pragma once
// A compact list of wide strings in one buffer: each string ended by a 0
// unit, the list ended by an empty string. An empty string added to the list
// therefore ends it where it stands: reading stops there, while the count
// still includes it.

#include <cstdint>

#include "basekit/arrays/IArray.h"
#include "basekit/core/IMObject.h"

// String list messages (class 0x2300).
enum : uint32_t {
    MSGC_STRLIST = 0x2300,
    MSG_StrListIsStrList = 0x2300,
    MSG_StrListClear = 0x2301,
    MSG_StrListCount = 0x2302,
    MSG_StrListClone = 0x2303,
    MSG_StrListBuffer = 0x2304,
    MSG_StrListAt = 0x2305,
    MSG_StrListIndexOf = 0x2306,
    MSG_StrListAdd = 0x2307,
    MSG_StrListAppendToLast = 0x2308,
    MSG_StrListRemove = 0x2309,
    MSG_StrListNext = 0x230A,
    MSG_StrListMatch = 0x230B,
    MSG_StrListInsert = 0x230C,
    MSG_StrListSwap = 0x230D,       // MSGS_ArrayMove {i, j}
    MSG_StrListMove = 0x230E,       // MSGS_ArrayMove {from, to}
};

struct MSGS_StrListMatch {   // MSG_StrListMatch
    const char16_t* text;
    uint8_t pairValues;      // try only the 2nd, 4th, 6th ... strings
};

struct MSGS_StrListInsert {  // MSG_StrListInsert
    const char16_t* s;
    uint32_t index;
};

class KV_EXPORT IStrList : public IMObject {
public:
    bool StrListIsStrList() { return MsgBool(Msg(MSG_StrListIsStrList, nullptr)); }
    void StrListClear() { Msg(MSG_StrListClear, nullptr); }
    uint32_t StrListCount() { return MsgU32(Msg(MSG_StrListCount, nullptr)); }
    IStrList* StrListClone() { return static_cast<IStrList*>(Msg(MSG_StrListClone, nullptr)); }
    const char16_t* StrListBuffer() { return static_cast<const char16_t*>(Msg(MSG_StrListBuffer, nullptr)); }
    // The string at a 0-based index; null past the visible end.
    const char16_t* StrListAt(uint32_t index) { return static_cast<const char16_t*>(Msg(MSG_StrListAt, MsgParm(index))); }
    // The 1-based number of the first string equal to s without regard to
    // case; 0 when there is none.
    uint32_t StrListIndexOf(const char16_t* s) { return MsgU32(Msg(MSG_StrListIndexOf, const_cast<char16_t*>(s))); }
    // Appends s; answers its 1-based number among the visible strings.
    uint32_t StrListAdd(const char16_t* s) { return MsgU32(Msg(MSG_StrListAdd, const_cast<char16_t*>(s))); }
    uint32_t StrListAppendToLast(const char16_t* s) { return MsgU32(Msg(MSG_StrListAppendToLast, const_cast<char16_t*>(s))); }
    void StrListRemove(uint32_t index) { Msg(MSG_StrListRemove, MsgParm(index)); }
    const char16_t* StrListNext(const char16_t* s) { return static_cast<const char16_t*>(Msg(MSG_StrListNext, const_cast<char16_t*>(s))); }
    uint32_t StrListMatch(const char16_t* text, bool pairValues)
    {
        MSGS_StrListMatch m{text, static_cast<uint8_t>(pairValues ? 1 : 0)};
        return MsgU32(Msg(MSG_StrListMatch, &m));
    }
    void StrListInsert(const char16_t* s, uint32_t index)
    {
        MSGS_StrListInsert m{s, index};
        Msg(MSG_StrListInsert, &m);
    }
    bool StrListSwap(uint32_t i, uint32_t j)
    {
        MSGS_ArrayMove m{i, j};
        return MsgBool(Msg(MSG_StrListSwap, &m));
    }
    bool StrListMove(uint32_t from, uint32_t to)
    {
        MSGS_ArrayMove m{from, to};
        return MsgBool(Msg(MSG_StrListMove, &m));
    }
};

// A new empty list with one reference, or null when memory is short.
BASEKIT_API IStrList* MakeStrList();
