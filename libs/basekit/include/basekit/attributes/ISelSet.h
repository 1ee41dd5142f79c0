#pragma once
// The selection set: a growable list of tree objects of one document on
// which commands act as a whole. Members are plain pointers: the set holds
// no references, so its holders must not use it beyond its members' lives.
//
// Stored form: a 32-bit count, then that many 32-bit object ids,
// little-endian; a cleared entry is stored as id 0.

#include <cstdint>

#include "basekit/core/IMObject.h"

class IDbEnumObj;

enum : uint32_t {
    MSG_SSIsSelSet = 0x2800,
    MSG_SSGetArray = 0x2801,
    MSG_SSAdd = 0x2802,
    MSG_SSAddSelected = 0x2803,
    MSG_SSIndexOf = 0x2804,
    MSG_SSRemove = 0x2805,
    MSG_SSReplace = 0x2806,
    MSG_SSSendAll = 0x2807,
    MSG_SSForEach = 0x2808,
    MSG_SSEachMember = 0x2809,     // what commands give 0x2808 to receive each member
    MSG_SSNext = 0x280A,
    MSG_SSReadIds = 0x280B,
    MSG_SSStoredSize = 0x280C,
    MSG_SSWriteIds = 0x280D,
    MSG_SSGetDoc = 0x280E,
    MSG_SSFirst = 0x280F,
    MSG_SSCount = 0x2810,
    MSG_SSClear = 0x2811,
    MSG_SSAddList = 0x2812,
    MSG_SSFill = 0x2813,           // sent to an object to fill a new set itself
    MSG_SSHide = 0x2814,
    MSG_SSShow = 0x2815,
    MSG_SSErase = 0x2816,
    MSG_SSUnerase = 0x2817,
};

struct MSGS_SSReplace {    // 0x2806
    IMObject* oldObj;
    IMObject* newObj;
};

struct MSGS_SSForEach {    // 0x2808
    IMObject* receiver;
    uint32_t msg;
};

// 0x280B. The block comes from outside: size bounds every read of it.
struct MSGS_SSReadIds {
    const uint8_t* block;
    IMObject* doc;
    uint32_t size;         // bytes at block
};

class KV_EXPORT ISelSet : public IMObject {
public:
    bool SSIsSelSet() { return MsgBool(Msg(MSG_SSIsSelSet, nullptr)); }
    IMObject** SSGetArray() { return static_cast<IMObject**>(Msg(MSG_SSGetArray, nullptr)); }
    bool SSAdd(IMObject* obj) { return MsgBool(Msg(MSG_SSAdd, obj)); }
    bool SSAddSelected(IDbEnumObj* e) { return MsgBool(Msg(MSG_SSAddSelected, e)); }
    int32_t SSIndexOf(IMObject* obj) { return MsgI32(Msg(MSG_SSIndexOf, obj)); }
    bool SSRemove(IMObject* obj) { return MsgBool(Msg(MSG_SSRemove, obj)); }
    bool SSReplace(IMObject* oldObj, IMObject* newObj)
    {
        MSGS_SSReplace m{oldObj, newObj};
        return MsgBool(Msg(MSG_SSReplace, &m));
    }
    void SSSendAll(uint32_t msg) { Msg(MSG_SSSendAll, MsgParm(msg)); }
    void SSForEach(IMObject* receiver, uint32_t msg)
    {
        MSGS_SSForEach m{receiver, msg};
        Msg(MSG_SSForEach, &m);
    }
    IMObject* SSNext() { return static_cast<IMObject*>(Msg(MSG_SSNext, nullptr)); }
    // The address behind the block, or null when the block is damaged.
    const uint8_t* SSReadIds(const uint8_t* block, uint32_t size, IMObject* doc)
    {
        MSGS_SSReadIds m{block, doc, size};
        return static_cast<const uint8_t*>(Msg(MSG_SSReadIds, &m));
    }
    uint32_t SSStoredSize() { return MsgU32(Msg(MSG_SSStoredSize, nullptr)); }
    uint8_t* SSWriteIds(uint8_t* out) { return static_cast<uint8_t*>(Msg(MSG_SSWriteIds, out)); }
    IMObject* SSGetDoc() { return static_cast<IMObject*>(Msg(MSG_SSGetDoc, nullptr)); }
    void SSFirst() { Msg(MSG_SSFirst, nullptr); }
    uint32_t SSCount() { return MsgU32(Msg(MSG_SSCount, nullptr)); }
    void SSClear() { Msg(MSG_SSClear, nullptr); }
    bool SSAddList(bool flag) { return MsgBool(Msg(MSG_SSAddList, MsgParmBool(flag))); }
    void SSHide() { Msg(MSG_SSHide, nullptr); }
    void SSShow() { Msg(MSG_SSShow, nullptr); }
    void SSErase() { Msg(MSG_SSErase, nullptr); }
    void SSUnerase() { Msg(MSG_SSUnerase, nullptr); }
};

// An empty set of the document (any object that answers 0x2202 with the
// object of an id); null when memory runs out.
BASEKIT_API ISelSet* MakeSelSet(IMObject* doc);
// The same, then obj fills it (0x2813 answered non-zero) or is its only member.
BASEKIT_API ISelSet* MakeSelSet(IMObject* doc, IMObject* obj);
