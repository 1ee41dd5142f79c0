#pragma once
// The attribute registry (slot 34, hAtrMgr): attribute kind to the function
// that makes an attribute of that kind, so that a reader can rebuild
// attributes without knowing their classes.

#include <cstdint>

#include "basekit/core/IMObject.h"

enum : uint32_t {
    MSG_AtrMgrRegister = 0x2901,
    MSG_AtrMgrMake = 0x2902,
};

using AtrMaker = void* (*)(void*);

struct MSGS_AtrMgrRegister {   // 0x2901
    AtrMaker maker;
    uint32_t type;
};

struct MSGS_AtrMgrMake {       // 0x2902
    uint32_t type;
    void* arg;
};

class KV_EXPORT IAtrMgr : public IMObject {
public:
    void AtrMgrRegister(AtrMaker maker, uint32_t type)
    {
        MSGS_AtrMgrRegister m{maker, type};
        Msg(MSG_AtrMgrRegister, &m);
    }
    void* AtrMgrMake(uint32_t type, void* arg)
    {
        MSGS_AtrMgrMake m{type, arg};
        return Msg(MSG_AtrMgrMake, &m);
    }
};

// Makes the registry and stores it in slot 34.
BASEKIT_API IAtrMgr* MakeAtrMgr();
