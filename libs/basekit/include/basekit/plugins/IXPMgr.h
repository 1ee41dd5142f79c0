#pragma once
// The plug-in manager (slot 7, hXPMgr). Plug-ins are ".xp" libraries loaded
// by path; each announces itself from a static initialiser of its own by
// appending a plug-in object (DbOType 0x10002) to the "XP Plug-Ins" list
// (slot 72) under its plug-in id, and asks the manager for its slot, from
// which the texts of its resource script are numbered (slot << 16).

#include <cstdint>

#include "basekit/core/GPTable.h"
#include "basekit/core/IMObject.h"

constexpr uint32_t MSGC_XP = 0x6200;

enum : uint32_t {
    MSG_XPLoad = 0x6201,
    MSG_XPSlot = 0x6202,
    MSG_XPFind = 0x6203,
    MSG_XPPutFirst = 0x6204,
    MSG_XPTakeFirst = 0x6205,
    MSG_XPPutSecond = 0x6206,
    MSG_XPTakeSecond = 0x6207,
    MSG_XPBothTaken = 0x6208,
    MSG_XPAboutText = 0x6209,
    MSG_XPBuildDate = 0x620A,
    MSG_XPBroadcast = 0x620B,
    MSG_XPOffer = 0x620C,
};

// What a plug-in object answers to DbOType (520).
constexpr uint32_t kXPObjectType = 0x10002;
// Flags of MSG_XPLoad: nothing is loaded without this bit.
constexpr uint32_t kXPLoadNow = 8;
// Ids below this are their own slot; the others share the slots 16 to 255.
constexpr uint32_t kXPFixedSlots = 16;
constexpr uint32_t kXPSharedSlots = 240;

// Plug-in ids of the system's plug-ins.
enum : uint32_t {
    XPID_KVWDB = 4096,
    XPID_DRAFTOPS = 4098,
    XPID_KVWCMDS = 4101,
    XPID_WIREHUB = 4109,
};

struct MSGS_XPLoad {      // 0x6201
    const char16_t* path;
    uint32_t flags;
};

struct MSGS_XPOffer {     // 0x620C; each plug-in object gets its own copy
    uint32_t word1;
    uint32_t word2;
};

class KV_EXPORT IXPMgr : public IMObject {
public:
    void* XPLoad(const char16_t* path, uint32_t flags)
    {
        MSGS_XPLoad m{path, flags};
        return Msg(MSG_XPLoad, &m);
    }
    int32_t XPSlot(uint32_t xpid) { return MsgI32(Msg(MSG_XPSlot, MsgParm(xpid))); }
    IMObject* XPFind(uint32_t xpid) { return static_cast<IMObject*>(Msg(MSG_XPFind, MsgParm(xpid))); }
    void XPPutFirst(void* v) { Msg(MSG_XPPutFirst, v); }
    void* XPTakeFirst() { return Msg(MSG_XPTakeFirst, nullptr); }
    void XPPutSecond(void* v) { Msg(MSG_XPPutSecond, v); }
    void* XPTakeSecond() { return Msg(MSG_XPTakeSecond, nullptr); }
    bool XPBothTaken() { return MsgBool(Msg(MSG_XPBothTaken, nullptr)); }
    const char16_t* XPAboutText() { return static_cast<const char16_t*>(Msg(MSG_XPAboutText, nullptr)); }
    const char16_t* XPBuildDate() { return static_cast<const char16_t*>(Msg(MSG_XPBuildDate, nullptr)); }
    void XPBroadcast(uint32_t msg) { Msg(MSG_XPBroadcast, MsgParm(msg)); }
    bool XPOffer(uint32_t word1, uint32_t word2)
    {
        MSGS_XPOffer m{word1, word2};
        return MsgBool(Msg(MSG_XPOffer, &m));
    }
};

// Makes the plug-in manager; the start-up stores it in slot 7.
BASEKIT_API IXPMgr* MakeXPMgr();
