#pragma once
// The enumeration registry (slot 48, hEnumMgr): named enumerations, found by
// name without regard to case. It owns the enumerations it holds; adding one
// under a name in use releases the old one.

#include <cstdint>

#include "basekit/dictionary/IEnum.h"

enum : uint32_t {
    MSG_EnumMgrAdd = 0x2E00,    // MSGS_EnumMgrAdd*: the new enumeration, held by the registry
    MSG_EnumMgrFind = 0x2E01,   // name: the enumeration, or 0
};

struct MSGS_EnumMgrAdd {
    const char16_t* name;
    const char16_t* names;
    const int32_t* values;
};

class KV_EXPORT IEnumMgr : public IMObject {
public:
    IEnum* EnumMgrAdd(const char16_t* name, const char16_t* names, const int32_t* values)
    {
        MSGS_EnumMgrAdd m{name, names, values};
        return static_cast<IEnum*>(Msg(MSG_EnumMgrAdd, &m));
    }
    IEnum* EnumMgrFind(const char16_t* name) { return static_cast<IEnum*>(Msg(MSG_EnumMgrFind, const_cast<char16_t*>(name))); }
};

// The registry, stored in slot 48; releasing it clears the slot.
BASEKIT_API IEnumMgr* MakeEnumMgr();
