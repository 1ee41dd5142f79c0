#pragma once
// The pack manager (slot 23, hPackMgr) and the pack layout. A pack is one
// block of memory holding many named files; the manager keeps the packs the
// program knows and answers addresses inside them, never copies.
//
// Pack layout, little-endian: the magic "pack", then entries, then the end
// word 0xFFFFFFFF. An entry: u32 length to the next entry, u32 stored size,
// u32 unpacked size, u64 time stamp (100-ns steps since 1601), u16 data
// offset, u16 0, u32 0, the UTF-8 name with its 0, zero padding, the data,
// at least one zero byte of padding.

#include <cstddef>
#include <cstdint>

#include "basekit/core/GPTable.h"
#include "basekit/core/IMObject.h"

class IArray;
class IImage;

constexpr uint32_t MSGC_PACK = 0x6D00;

enum : uint32_t {
    MSG_PackArray = 0x6D00,
    MSG_PackAddFile = 0x6D01,
    MSG_PackAddMem = 0x6D02,
    MSG_PackFind = 0x6D03,
    MSG_PackForEach = 0x6D04,
    MSG_PackOnPack = 0x6D05,       // answered by the consumers of the packs
    MSG_PackFindEntry = 0x6D06,
    MSG_PackEnumEntries = 0x6D07,
    MSG_PackOnEntry = 0x6D08,      // answered by the receivers of 0x6D07
    MSG_PackFindAll = 0x6D09,
    MSG_PackLoadImage = 0x6D0A,
};

// The fixed part of the layout.
constexpr uint32_t kPackMagicSize = 4;
constexpr uint32_t kPackEndWord = 0xFFFFFFFFu;
constexpr uint32_t kPackEntryHeader = 28;
constexpr size_t kPackNameMax = 260;

// Owners of a pack record other than a module handle.
constexpr uintptr_t kPackOwnerFile = 0;
constexpr uintptr_t kPackOwnerMemory = 1;

// One element of the array of MSG_PackArray.
struct PACKREC {
    const uint8_t* first;        // the pack's first entry: the block plus 4
    uintptr_t owner;             // module handle, kPackOwnerMemory or kPackOwnerFile
    uint32_t size;               // the whole block in bytes
    char16_t name[kPackNameMax];
};

struct MSGS_PackAddMem {         // 0x6D02
    const void* block;
    uint32_t size;
};

struct MSGS_PackFind {           // 0x6D03
    const char16_t* name;
    uint32_t* size;              // or null
};

struct MSGS_PackForEach {        // 0x6D04
    const char16_t* pattern;     // null matches every pack
    IMObject* receiver;
    uint32_t msg;
};

struct MSGS_PackFindEntry {      // 0x6D06
    const uint8_t* pack;         // a pack's first entry
    const char16_t* name;
    uint32_t* size;              // or null
};

struct MSGS_PackEnumEntries {    // 0x6D07
    const uint8_t* pack;
    const char16_t* pattern;     // null matches every entry
    IMObject* receiver;
};

struct MSGS_PackOnEntry {        // 0x6D08
    const uint8_t* pack;
    const void* data;
    uint32_t storedSize;
    uint32_t unpackedSize;
};

struct MSGS_PackFindAll {        // 0x6D09
    const char16_t* packPattern;
    const char16_t* name;
    uint32_t* size;              // or null
};

struct MSGS_PackLoadImage {      // 0x6D0A
    const char16_t* packPattern;
    const char16_t* name;
};

class KV_EXPORT IPackMgr : public IMObject {
public:
    IArray* PackArray() { return static_cast<IArray*>(Msg(MSG_PackArray, nullptr)); }
    bool PackAddFile(const char16_t* path) { return MsgBool(Msg(MSG_PackAddFile, const_cast<char16_t*>(path))); }
    bool PackAddMem(const void* block, uint32_t size)
    {
        MSGS_PackAddMem m{block, size};
        return MsgBool(Msg(MSG_PackAddMem, &m));
    }
    const uint8_t* PackFind(const char16_t* name, uint32_t* size)
    {
        MSGS_PackFind m{name, size};
        return static_cast<const uint8_t*>(Msg(MSG_PackFind, &m));
    }
    void PackForEach(const char16_t* pattern, IMObject* receiver, uint32_t msg)
    {
        MSGS_PackForEach m{pattern, receiver, msg};
        Msg(MSG_PackForEach, &m);
    }
    const void* PackFindEntry(const uint8_t* pack, const char16_t* name, uint32_t* size)
    {
        MSGS_PackFindEntry m{pack, name, size};
        return Msg(MSG_PackFindEntry, &m);
    }
    void PackEnumEntries(const uint8_t* pack, const char16_t* pattern, IMObject* receiver)
    {
        MSGS_PackEnumEntries m{pack, pattern, receiver};
        Msg(MSG_PackEnumEntries, &m);
    }
    const void* PackFindAll(const char16_t* packPattern, const char16_t* name, uint32_t* size)
    {
        MSGS_PackFindAll m{packPattern, name, size};
        return Msg(MSG_PackFindAll, &m);
    }
    IImage* PackLoadImage(const char16_t* packPattern, const char16_t* name)
    {
        MSGS_PackLoadImage m{packPattern, name};
        return static_cast<IImage*>(Msg(MSG_PackLoadImage, &m));
    }
};

// Makes the pack manager with every linked-in pack added; the start-up
// stores it in slot 23.
BASEKIT_API IPackMgr* MakePackMgr();

// Packs linked into a deliverable (the program's resources of type PACKRSC).
// The build's pack generator writes a source that registers its pack while
// its module is loaded and withdraws it when the module goes; the pack
// manager adds every pack registered when it is made.
BASEKIT_API void KvRegisterPackRsc(const char16_t* name, const uint8_t* block, uint32_t size);
BASEKIT_API void KvUnregisterPackRsc(const uint8_t* block);
