#pragma once
// Named enumerations: a list of value names with an optional table of
// values, so that numbers can be shown as words and words read back as
// numbers. The registry (IEnumMgr, slot 48) keeps them by name.
//
// A names list is wide words each ended by 0, the list ended by an empty
// word. A values table is 32-bit values ending at its first negative entry;
// without one the values are the positions 0, 1, 2 ... An enumeration keeps
// the list and table pointers it is given: they must outlive it.

#include <cstdint>

#include "basekit/core/IMObject.h"

// Enumeration messages (class 0x2E00).
enum : uint32_t {
    MSG_EnumGetLists = 0x2E0A,  // MSGS_EnumLists*: the three pointers stored through it
    MSG_EnumSetLists = 0x2E0B,  // MSGS_EnumSetLists*
    MSG_EnumName = 0x2E14,      // the name's text
    MSG_EnumIndexOf = 0x2E15,   // word: its position from 1, or 0
    MSG_EnumNameOf = 0x2E16,    // value: its word, or 0
    MSG_EnumName2 = 0x2E1E,
    MSG_EnumIndexOf2 = 0x2E1F,
    MSG_EnumNameOf2 = 0x2E20,
};

struct MSGS_EnumLists {
    const char16_t** names;
    const char16_t** names2;
    const int32_t** values;
};

struct MSGS_EnumSetLists {
    const char16_t* names;
    const char16_t* names2;
    const int32_t* values;
};

class KV_EXPORT IEnum : public IMObject {
public:
    const char16_t* EnumName() { return static_cast<const char16_t*>(Msg(MSG_EnumName, nullptr)); }
    const char16_t* EnumName2() { return static_cast<const char16_t*>(Msg(MSG_EnumName2, nullptr)); }
    uint32_t EnumIndexOf(const char16_t* word) { return MsgU32(Msg(MSG_EnumIndexOf, const_cast<char16_t*>(word))); }
    uint32_t EnumIndexOf2(const char16_t* word) { return MsgU32(Msg(MSG_EnumIndexOf2, const_cast<char16_t*>(word))); }
    const char16_t* EnumNameOf(int32_t value) { return static_cast<const char16_t*>(Msg(MSG_EnumNameOf, MsgResult(value))); }
    const char16_t* EnumNameOf2(int32_t value) { return static_cast<const char16_t*>(Msg(MSG_EnumNameOf2, MsgResult(value))); }
    void EnumGetLists(const char16_t** names, const char16_t** names2, const int32_t** values)
    {
        MSGS_EnumLists m{names, names2, values};
        Msg(MSG_EnumGetLists, &m);
    }
    void EnumSetLists(const char16_t* names, const char16_t* names2, const int32_t* values)
    {
        MSGS_EnumSetLists m{names, names2, values};
        Msg(MSG_EnumSetLists, &m);
    }
};

// A new enumeration with one reference, or null.
BASEKIT_API IEnum* MakeEnum(const char16_t* name, const char16_t* names, const int32_t* values);
