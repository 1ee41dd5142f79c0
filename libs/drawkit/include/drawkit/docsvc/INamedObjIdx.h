#pragma once
// A document's names for its objects: pairs of a name and an object id, so
// that an object can be found by name. The table packs into one stored block
// of the drawing file beside the object cache and loads back.

#include <cstddef>
#include <cstdint>

#include "basekit/core/IMObject.h"
#include "drawkit/core/Export.h"

// Named-object index messages (class 0x1C).
enum : uint32_t {
    MSGC_NAMEDIDX = 0x1C00,
    MSG_NamedIdxLoad = 0x1C01,      // const uint8_t* block -> 1 loaded, 0 damaged (table left empty)
    MSG_NamedIdxPack = 0x1C02,      // -> size of the packed block
    MSG_NamedIdxSave = 0x1C03,      // uint8_t* buffer of that size -> 1 copied, 0 nothing packed
    MSG_NamedIdxAdd = 0x1C04,       // MSGS_NamedIdxAdd
    MSG_NamedIdxFindObj = 0x1C05,   // const char16_t* name -> the owner's object or 0
    MSG_NamedIdxFindId = 0x1C06,    // const char16_t* name -> id or 0
    MSG_NamedIdxRemoveId = 0x1C07,  // id: removes every entry with it
};

// The object kind answered to MSG_DbOType.
constexpr uint32_t kObjKindNamedObjIdx = 0x5000D;

struct MSGS_NamedIdxAdd {   // MSG_NamedIdxAdd
    uint32_t id;
    const char16_t* name;
};

class KV_EXPORT INamedObjIdx : public IMObject {
public:
    bool NamedIdxLoad(const uint8_t* block) { return MsgBool(Msg(MSG_NamedIdxLoad, const_cast<uint8_t*>(block))); }
    uint32_t NamedIdxPack() { return MsgU32(Msg(MSG_NamedIdxPack, nullptr)); }
    bool NamedIdxSave(uint8_t* buffer) { return MsgBool(Msg(MSG_NamedIdxSave, buffer)); }
    // A known name gets the id, which is answered; a new one is appended and
    // its 0-based position answered.
    uint32_t NamedIdxAdd(uint32_t id, const char16_t* name)
    {
        MSGS_NamedIdxAdd m{id, name};
        return MsgU32(Msg(MSG_NamedIdxAdd, &m));
    }
    IMObject* NamedIdxFindObj(const char16_t* name)
    {
        return static_cast<IMObject*>(Msg(MSG_NamedIdxFindObj, const_cast<char16_t*>(name)));
    }
    uint32_t NamedIdxFindId(const char16_t* name)
    {
        return MsgU32(Msg(MSG_NamedIdxFindId, const_cast<char16_t*>(name)));
    }
    void NamedIdxRemoveId(uint32_t id) { Msg(MSG_NamedIdxRemoveId, MsgParm(id)); }
};

// A new empty index; the owner is asked for objects by id (MSG_IndexGet).
// The drawing document uses version 131.
DRAWKIT_API INamedObjIdx* MakeNamedObjIdx(IMObject* owner, unsigned version);

// Replaces the index's table by a stored block of `size` real bytes. The
// block's own size word must fit inside them. Answers true when loaded; a
// damaged block leaves an empty table and answers false.
DRAWKIT_API bool NamedIdxLoadBlock(INamedObjIdx* index, const uint8_t* block, size_t size);
