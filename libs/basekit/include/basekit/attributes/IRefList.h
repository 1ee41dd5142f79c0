#pragma once
// The reference list (slot 90, hRefList): small reference numbers for
// pointers, so that objects can be named by a 32-bit number. Number 0 is
// never handed out and means none.

#include <cstdint>

#include "basekit/core/IMObject.h"

enum : uint32_t {
    MSG_RefListAdd = 0x2F00,
    MSG_RefListGet = 0x2F01,
    MSG_RefListRemove = 0x2F02,
};

// The size of the list the start-up makes.
constexpr uint32_t kRefListSlots = 0x100000;

class KV_EXPORT IRefList : public IMObject {
public:
    uint32_t RefListAdd(void* ptr) { return MsgU32(Msg(MSG_RefListAdd, ptr)); }
    void* RefListGet(uint32_t ref) { return Msg(MSG_RefListGet, MsgParm(ref)); }
    void RefListRemove(uint32_t ref) { Msg(MSG_RefListRemove, MsgParm(ref)); }
};

// A list of `size` slots (at least 2); null when memory runs out.
BASEKIT_API IRefList* MakeRefList(uint32_t size);
