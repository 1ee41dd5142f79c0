#pragma once
// A table from small slot numbers to pointers: slot n holds a pointer or 0.
// The slot is the key; nothing is sorted or searched by value except Find.
// The index does not own what its slots hold. Objects may watch a slot and
// are told of its changes later, through the main message queue.

#include <cstdint>

#include "basekit/arrays/IArray.h"
#include "basekit/core/IMObject.h"

// The slots an index can ever have: a slot number from outside may be
// anything, and the table grows no further than this.
constexpr uint32_t kIndexMaxSlots = uint32_t{1} << 24;

// Slot index messages (class 0x2200).
enum : uint32_t {
    MSGC_INDEX = 0x2200,
    MSG_IndexIsIndex = 0x2200,
    MSG_IndexTable = 0x2201,
    MSG_IndexGet = 0x2202,
    MSG_IndexSet = 0x2203,
    MSG_IndexFind = 0x2204,
    MSG_IndexRemove = 0x2205,
    MSG_IndexClone = 0x2206,
    MSG_IndexClear = 0x2207,
    MSG_IndexAdd = 0x2208,
    MSG_IndexReplace = 0x2209,
    MSG_IndexSend = 0x220A,
    MSG_IndexWatch = 0x220B,
    MSG_IndexUnwatch = 0x220C,
    MSG_IndexChanged = 0x220D,   // posted to a watcher with MSGS_IndexChanged
    MSG_IndexMove = 0x220F,      // MSGS_ArrayMove {from, to}
    MSG_IndexSwap = 0x2210,      // MSGS_ArrayMove {i, j}
};

// No slot.
constexpr uint32_t kIndexNoSlot = 0xFFFFFFFFu;

// What changed, matched against a watcher's mask.
enum : uint32_t {
    INDEX_CHANGE_SET = 1,       // a slot was set, moved or swapped
    INDEX_CHANGE_REPLACE = 2,   // a pointer was replaced
    INDEX_CHANGE_REMOVE = 4,    // a slot was removed
};

struct MSGS_IndexSet {       // MSG_IndexSet, MSG_IndexAdd, MSG_IndexReplace
    uint32_t slot;
    void* ptr;
};

struct MSGS_IndexSend {      // MSG_IndexSend
    uint32_t slot;
    uint32_t msg;
    void* parm;
};

struct MSGS_IndexWatch {     // MSG_IndexWatch, MSG_IndexUnwatch (mask unused)
    IMObject* watcher;
    uint32_t slot;
    uint32_t mask;
};

struct MSGS_IndexChanged {   // the copied record of MSG_IndexChanged
    uint32_t slot;
    uint32_t mask;           // the watcher's own mask, not the change
};

class KV_EXPORT IIndex : public IMObject {
public:
    bool IndexIsIndex() { return MsgBool(Msg(MSG_IndexIsIndex, nullptr)); }
    void** IndexTable() { return static_cast<void**>(Msg(MSG_IndexTable, nullptr)); }
    void* IndexGet(uint32_t slot) { return Msg(MSG_IndexGet, MsgParm(slot)); }
    bool IndexSet(uint32_t slot, void* ptr)
    {
        MSGS_IndexSet m{slot, ptr};
        return MsgBool(Msg(MSG_IndexSet, &m));
    }
    // The lowest slot holding ptr; 0 also when it is nowhere.
    uint32_t IndexFind(void* ptr) { return MsgU32(Msg(MSG_IndexFind, ptr)); }
    void IndexRemove(uint32_t slot) { Msg(MSG_IndexRemove, MsgParm(slot)); }
    IIndex* IndexClone() { return static_cast<IIndex*>(Msg(MSG_IndexClone, nullptr)); }
    void IndexClear() { Msg(MSG_IndexClear, nullptr); }
    bool IndexAdd(uint32_t slot, void* ptr)
    {
        MSGS_IndexSet m{slot, ptr};
        return MsgBool(Msg(MSG_IndexAdd, &m));
    }
    bool IndexReplace(uint32_t slot, void* ptr)
    {
        MSGS_IndexSet m{slot, ptr};
        return MsgBool(Msg(MSG_IndexReplace, &m));
    }
    void* IndexSend(uint32_t slot, uint32_t msg, void* parm)
    {
        MSGS_IndexSend m{slot, msg, parm};
        return Msg(MSG_IndexSend, &m);
    }
    bool IndexWatch(IMObject* watcher, uint32_t slot, uint32_t mask)
    {
        MSGS_IndexWatch m{watcher, slot, mask};
        return MsgBool(Msg(MSG_IndexWatch, &m));
    }
    void IndexUnwatch(IMObject* watcher, uint32_t slot)
    {
        MSGS_IndexWatch m{watcher, slot, 0};
        Msg(MSG_IndexUnwatch, &m);
    }
    bool IndexMove(uint32_t from, uint32_t to)
    {
        MSGS_ArrayMove m{from, to};
        return MsgBool(Msg(MSG_IndexMove, &m));
    }
    bool IndexSwap(uint32_t i, uint32_t j)
    {
        MSGS_ArrayMove m{i, j};
        return MsgBool(Msg(MSG_IndexSwap, &m));
    }
};

// A new index of `slots` empty slots, with one reference; null when memory is
// short. A slot past the end grows the table to whole steps of `grow` slots
// past it (a step of 0 is taken as 1), and to at least twice its size.
BASEKIT_API IIndex* MakeIndex(uint32_t slots, uint32_t grow);
