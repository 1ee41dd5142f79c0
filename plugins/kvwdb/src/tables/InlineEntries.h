#pragma once
// The entries that the layer, grid and line-style tables carry inside their
// own record in files below version 40: each a u32 length (the whole entry)
// and its body, one after another, ended by a u32 0. The table sizes,
// writes and reads them through these, and points at its current entry by
// the entry's offset from the start of the table record.

#include <cstdint>
#include <functional>

#include "base/CommonFields.h"
#include "tables/CKvwTable.h"

// The sum of the entries' record lengths; *curOffset becomes `base` plus
// the lengths of the entries before `current` (left as it is when the
// current entry is not among them).
uint32_t KvwInlineSize(const CKvwTable& table, uint32_t version, IMObject* current, uint32_t base, uint32_t* curOffset);

// The size of the table record from MSG_DocRecSize: from version 40 its
// body alone (the entries have records of their own); below, the older
// body, the properties, the entries and the u32 0 after them, and
// *curOffset becomes the current entry's offset (0 when it is none of them).
uint32_t KvwInlineRecordSize(CKvwTable& table, uint32_t version, uint32_t body, uint32_t oldBody, uint32_t* curOffset);

// Writes every entry's record and the u32 0 after them.
void KvwInlineWrite(const CKvwTable& table, CBlockWriter& out, uint32_t version);

// Reads entries from `in` (a reader over the table record) until the u32 0,
// the end of the record, an entry whose length does not fit what is left,
// an entry `make` does not know (null) or one that cannot read its record:
// the entries read so far stay. `make` gets the entry's bytes and length and
// answers a new entry, already a child of the table; `found` hears every
// entry read with its offset from the start of the table record.
using KvwMakeEntry = std::function<IMObject*(const uint8_t* entry, uint32_t length)>;
void KvwInlineRead(CBlockReader& in, uint32_t version, const KvwMakeEntry& make,
                   const std::function<void(IMObject*, size_t)>& found);

// Answers MSG_DocReadRec for such a table: the header (whose stored
// sub-code may be the oldest files' own; the table keeps its own), then
// `body(in, version)` over the rest, which says whether the body read.
// Null when the record read, true when it did not.
template <class Body>
void* KvwReadInlineTableRec(CKvwTable& table, const MSGS_DocReadRec* m, Body body)
{
    if (!m || !m->rec)
        return IM_RTN_TRUE;
    CBlockReader in(m->rec, ReadLE32(m->rec));
    KVWITEMHDR head{};
    if (!KvwReadTableHeader(&table, in, &head, m->version))
        return IM_RTN_TRUE;
    return body(in, m->version) ? IM_RTN_NULL : IM_RTN_TRUE;
}
