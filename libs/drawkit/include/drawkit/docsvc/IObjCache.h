#pragma once
// A document's table of shared values: texts, images and byte arrays that
// entities refer to by a 1-based number instead of holding their own copies.
// Items carry a key, by which they are found and shared, and a name. The
// table packs into one stored block of the drawing file and loads back; after
// a file is read, a claim pass drops the items no object uses any more.

#include <cstddef>
#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/protocol/DocMsgs.h"
#include "drawkit/core/Export.h"

// Object cache messages (class 0x1D).
enum : uint32_t {
    MSGC_OBJCACHE = 0x1D00,
    MSG_ObjCacheLoad = 0x1D01,      // const uint8_t* block -> 1 loaded, 0 damaged (table left empty)
    MSG_ObjCachePack = 0x1D02,      // -> size of the packed block
    MSG_ObjCacheSave = 0x1D03,      // uint8_t* buffer of that size -> 1 copied, 0 nothing packed
    MSG_ObjCacheAdd = 0x1D04,       // MSGS_ObjCacheAdd -> item number
    MSG_ObjCacheFind = 0x1D05,      // const char16_t* key -> item number or 0
    MSG_ObjCacheGet = 0x1D06,       // item number -> value object or 0
    MSG_ObjCacheSetItem = 0x1D07,   // MSGS_ObjCacheSetItem
    MSG_ObjCacheGetKey = 0x1D08,    // uint32_t* number -> key text
    MSG_ObjCacheSetKey = 0x1D09,    // MSGS_ObjCacheSetText
    MSG_ObjCacheGetName = 0x1D0A,   // item number -> name text
    MSG_ObjCacheSetName = 0x1D0B,   // MSGS_ObjCacheSetText
    MSG_ObjCacheClaim = 0x1D0E,     // broadcast to a document's objects by the claim pass
    MSG_ObjCacheKeep = 0x1D0F,      // uint32_t* number: the item is in use
};

// The object kind answered to MSG_DbOType.
constexpr uint32_t kObjKindObjCache = 0x5000C;

// Items with this `a` or `b` in MSG_ObjCacheSetItem keep the word they have.
constexpr uint32_t kObjCacheKeepWord = 99;

struct MSGS_ObjCacheAdd {       // MSG_ObjCacheAdd
    IMObject* value;            // taken over when a new item is made
    const char16_t* key;        // null: always a new item
    const char16_t* name;
    uint32_t a;
    uint32_t b;                 // 0: the item is not stored in the file
};

struct MSGS_ObjCacheSetItem {   // MSG_ObjCacheSetItem
    uint32_t number;
    IMObject* value;            // taken over; the value it replaces is released
    uint32_t a;
    uint32_t b;
};

struct MSGS_ObjCacheSetText {   // MSG_ObjCacheSetKey, MSG_ObjCacheSetName
    uint32_t number;
    const char16_t* text;
};

class KV_EXPORT IObjCache : public IMObject {
public:
    bool ObjCacheLoad(const uint8_t* block) { return MsgBool(Msg(MSG_ObjCacheLoad, const_cast<uint8_t*>(block))); }
    uint32_t ObjCachePack() { return MsgU32(Msg(MSG_ObjCachePack, nullptr)); }
    bool ObjCacheSave(uint8_t* buffer) { return MsgBool(Msg(MSG_ObjCacheSave, buffer)); }
    uint32_t ObjCacheAdd(IMObject* value, const char16_t* key, const char16_t* name, uint32_t a, uint32_t b)
    {
        MSGS_ObjCacheAdd m{value, key, name, a, b};
        return MsgU32(Msg(MSG_ObjCacheAdd, &m));
    }
    uint32_t ObjCacheFind(const char16_t* key) { return MsgU32(Msg(MSG_ObjCacheFind, const_cast<char16_t*>(key))); }
    IMObject* ObjCacheGet(uint32_t number) { return static_cast<IMObject*>(Msg(MSG_ObjCacheGet, MsgParm(number))); }
    void ObjCacheSetItem(uint32_t number, IMObject* value, uint32_t a, uint32_t b)
    {
        MSGS_ObjCacheSetItem m{number, value, a, b};
        Msg(MSG_ObjCacheSetItem, &m);
    }
    const char16_t* ObjCacheGetKey(uint32_t number)
    {
        return static_cast<const char16_t*>(Msg(MSG_ObjCacheGetKey, &number));
    }
    void ObjCacheSetKey(uint32_t number, const char16_t* text)
    {
        MSGS_ObjCacheSetText m{number, text};
        Msg(MSG_ObjCacheSetKey, &m);
    }
    const char16_t* ObjCacheGetName(uint32_t number)
    {
        return static_cast<const char16_t*>(Msg(MSG_ObjCacheGetName, MsgParm(number)));
    }
    void ObjCacheSetName(uint32_t number, const char16_t* text)
    {
        MSGS_ObjCacheSetText m{number, text};
        Msg(MSG_ObjCacheSetName, &m);
    }
    void ObjCacheKeep(uint32_t number) { Msg(MSG_ObjCacheKeep, &number); }
};

// A new empty cache of the document (asked to broadcast the claim pass).
// The drawing document uses version 130.
DRAWKIT_API IObjCache* MakeObjCache(IMObject* doc, unsigned version);

// Replaces the cache's table by a stored block of `size` real bytes. The
// block's own size word must fit inside them. Answers true when loaded; a
// damaged block leaves an empty table and answers false.
DRAWKIT_API bool ObjCacheLoadBlock(IObjCache* cache, const uint8_t* block, size_t size);
