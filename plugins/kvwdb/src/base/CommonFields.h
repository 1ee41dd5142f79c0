#pragma once
// What every stored record of a drawing begins with, for every file version
// the system reads: the common fields of drawing objects, the item header of
// tables and their entries, the text fields, and the stored size of the
// common part. Each routine works on the record's own bounded cursor; the
// readers answer false for a record they cannot read, and the object is then
// dropped. An object read is registered under its stored id when the id
// index takes it, else it gets a fresh id.

#include <cstddef>
#include <cstdint>

#include <drawkit.h>

class IEntity;
class IStr;

// The copy of its item header that every table and entry keeps.
struct KVWITEMHDR {
    uint32_t length;
    uint16_t type;
    uint16_t sub;
};

// Versions that change the layouts.
enum : uint32_t {
    KVW_V24 = 24,
    KVW_V25 = 25,
    KVW_V40 = 40,
    KVW_V44 = 44,
    KVW_V45 = 45,
    KVW_V47 = 47,
    KVW_V48 = 48,
    KVW_VCURRENT = 49,
};

// Item kinds from this one up are entries; below it, tables.
constexpr uint16_t kKvwFirstEntryKind = 0x80;

// What an object answers to MSG_DocRecSize when no record can hold it: the
// writer then refuses the whole save and names the object, rather than
// store a record that contradicts itself.
constexpr int32_t kKvwRecCannotStore = -2;
// The most nodes one record can store: its count is a signed 16-bit number.
constexpr uint32_t kKvwMaxNodes = 32767;
// How far a stored id, or the counter a drawing header stores, may lie past
// the document's next-id counter. A file this program wrote never holds an
// id past the counter its header gives; the allowance keeps the ids of files
// whose header says less. An id
// further out is damage: taken as it stands it would grow the id index to
// its slot and raise the counter there, leaving later objects no ids.
constexpr uint64_t kKvwMaxIdLeap = uint64_t{1} << 16;

// The stored size of the object's common part in a file of that version.
uint32_t KvwPropsSize(IEntity* obj, uint32_t version);

// The whole record's length in the version: the class's own bytes and the
// common part.
uint32_t KvwRecordLength(IEntity* obj, uint32_t version);

// Copies a record built in the block to the writer's cursor; answers the
// cursor past it, or the cursor itself when the block could not be built.
uint8_t* KvwPutRecord(const CBlockWriter& out, uint8_t* cursor);

// Where the object id lies in the common fields of a record of version 25
// or later.
size_t KvwCommonIdAt(uint32_t version);

// Reads the common fields at the cursor into the object, registers it and
// leaves the cursor at the class's own fields; *length is the record's
// length word. False for a record too short for its version or a damaged
// fill chain or attribute list.
bool KvwReadCommonFields(IEntity* obj, CBlockReader& in, uint32_t version, uint32_t* length);
void KvwWriteCommonFields(IEntity* obj, CBlockWriter& out, uint32_t version);

bool KvwReadTableHeader(IEntity* obj, CBlockReader& in, KVWITEMHDR* hdr, uint32_t version);
bool KvwReadEntryHeader(IEntity* obj, CBlockReader& in, KVWITEMHDR* hdr, uint32_t version);
void KvwWriteTableHeader(IEntity* obj, CBlockWriter& out, const KVWITEMHDR& hdr, uint32_t version);

// A text field: 8-bit below version 40, UTF-16 from 40; both end with a 0.
bool KvwReadRecStr(IStr* out, CBlockReader& in, uint32_t version);
void KvwWriteRecStr(IStr* text, CBlockWriter& out, uint32_t version);
