#pragma once
// Names (wide strings) to pointer-sized values. A name tree keeps its entries
// sorted by name without regard to case and finds them by binary search; a
// name list keeps them in insertion order and can move them. Names compare
// through the services object, so two names that differ only in case are the
// same entry. An owning tree holds object values and releases them.

#include <cstdint>

#include "basekit/arrays/IArray.h"
#include "basekit/core/IMObject.h"

class IIndex;

// Name tree messages (class 0x2400).
enum : uint32_t {
    MSGC_NAMETREE = 0x2400,
    MSG_NameIsNameTree = 0x2400,
    MSG_NameCopy = 0x2401,        // also generic message 0
    MSG_NameClear = 0x2402,
    MSG_NameCount = 0x2403,
    MSG_NameRemove = 0x2404,
    MSG_NameRemoveAt = 0x2405,
    MSG_NameSet = 0x2406,
    MSG_NameGet = 0x2407,
    MSG_NameOfValue = 0x2408,
    MSG_NameValueAt = 0x2409,
    MSG_NameAt = 0x240A,
    MSG_NameIndexOf = 0x240B,
    MSG_NameIndexOfValue = 0x240C,
    MSG_NameSetValueAt = 0x240D,
    MSG_NameMove = 0x240E,        // name lists only; MSGS_ArrayMove {from, to}
    MSG_NameValueIndex = 0x240F,  // name lists only
};

struct MSGS_NameSet {         // MSG_NameSet
    const char16_t* name;
    void* value;
};

struct MSGS_NameSetValueAt {  // MSG_NameSetValueAt
    uint32_t index;
    void* value;
};

class KV_EXPORT INameTree : public IMObject {
public:
    bool NameIsNameTree() { return MsgBool(Msg(MSG_NameIsNameTree, nullptr)); }
    INameTree* NameCopy() { return static_cast<INameTree*>(Msg(MSG_NameCopy, nullptr)); }
    void NameClear() { Msg(MSG_NameClear, nullptr); }
    uint32_t NameCount() { return MsgU32(Msg(MSG_NameCount, nullptr)); }
    void* NameRemove(const char16_t* name) { return Msg(MSG_NameRemove, const_cast<char16_t*>(name)); }
    void* NameRemoveAt(uint32_t index) { return Msg(MSG_NameRemoveAt, MsgParm(index)); }
    // 0 for a new name; for an existing one the old value, or 0 when the
    // tree owns it and has released it; -1 for a null name.
    void* NameSet(const char16_t* name, void* value)
    {
        MSGS_NameSet m{name, value};
        return Msg(MSG_NameSet, &m);
    }
    void* NameGet(const char16_t* name) { return Msg(MSG_NameGet, const_cast<char16_t*>(name)); }
    const char16_t* NameOfValue(void* value) { return static_cast<const char16_t*>(Msg(MSG_NameOfValue, value)); }
    void* NameValueAt(uint32_t index) { return Msg(MSG_NameValueAt, MsgParm(index)); }
    const char16_t* NameAt(uint32_t index) { return static_cast<const char16_t*>(Msg(MSG_NameAt, MsgParm(index))); }
    int32_t NameIndexOf(const char16_t* name) { return MsgI32(Msg(MSG_NameIndexOf, const_cast<char16_t*>(name))); }
    int32_t NameIndexOfValue(void* value) { return MsgI32(Msg(MSG_NameIndexOfValue, value)); }
    void* NameSetValueAt(uint32_t index, void* value)
    {
        MSGS_NameSetValueAt m{index, value};
        return Msg(MSG_NameSetValueAt, &m);
    }
    bool NameMove(uint32_t from, uint32_t to)
    {
        MSGS_ArrayMove m{from, to};
        return MsgBool(Msg(MSG_NameMove, &m));
    }
    IIndex* NameValueIndex() { return static_cast<IIndex*>(Msg(MSG_NameValueIndex, nullptr)); }
};

// Factories: each answers a new tree with one reference, or null.
// A sorted tree that does not own its values.
BASEKIT_API INameTree* MakeNameTree();
// A sorted tree that owns its values: objects it releases when they are
// replaced, removed or cleared, and copies with message 0 when copied.
BASEKIT_API INameTree* MakeObjNameTree();
// A list in insertion order; it never owns its values.
BASEKIT_API INameTree* MakeNameList();
