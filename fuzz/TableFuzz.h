#pragma once
// What the drawing-table fuzz targets share: the record handed over as the
// file walk hands it, a table read, written again and read back, and an
// entry read under its table.
#include <drawkit.h>
#include "FuzzCore.h"

#include <vector>

#include "base/CommonFields.h"
#include "document/CKvwFile.h"

// The record after the two leading bytes, copied exactly as long as its
// length word says (so that a read past it is seen); empty when the walk
// would not hand it over (the word past the input, or under 4).
inline std::vector<uint8_t> FuzzTableRecord(const uint8_t* data, size_t size)
{
    if (size < 6)
        return {};
    const uint8_t* rec = data + 2;
    uint32_t length = ReadLE32(rec);
    if (length > size - 2 || length < 4)
        return {};
    return std::vector<uint8_t>(rec, rec + length);
}

inline size_t FuzzEntryCount(IMObject* table)
{
    size_t n = 0;
    auto* end = static_cast<IMObject*>(table->Msg(MSG_DbSLEnd, nullptr));
    for (auto* c = static_cast<IMObject*>(table->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
         c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr)))
        ++n;
    return n;
}

// The table's record, written into exactly the room its size asks.
inline std::vector<uint8_t> FuzzWriteTable(IMObject* table, uint32_t version)
{
    int32_t own = MsgI32(table->Msg(MSG_DocRecSize, MsgParm(version)));
    uint32_t props = MsgU32(table->Msg(MSG_EntPropsSize, MsgParm(version)));
    FuzzCheck(own >= 0);
    std::vector<uint8_t> out(static_cast<size_t>(own) + props);
    MSGS_DocWriteRec w{out.data(), version};
    auto* end = static_cast<uint8_t*>(table->Msg(MSG_DocWriteRec, &w));
    FuzzCheck(end == out.data() + out.size());
    return out;
}

// A table made by `make` (and put in the document's "IBlocks" list) reads
// the record; when it takes it, it writes itself at `out`, exactly as long
// as its length word, and a second table reads that back, to as many
// entries when `sameCount`.
template <class Make>
void FuzzTableRoundTrip(CKvwFile* doc, Make make, const uint8_t* rec, uint32_t version, uint32_t out, bool sameCount)
{
    IMObject* table = make(doc);
    doc->DocGetIBlockList()->Msg(MSG_DbAppend, table);
    MSGS_DocReadRec m{rec, version, nullptr};
    if (table->Msg(MSG_DocReadRec, &m) != nullptr)
        return;
    table->Msg(MSG_DocPostLoad, MsgParm(version));
    size_t entries = FuzzEntryCount(table);
    std::vector<uint8_t> written = FuzzWriteTable(table, out);
    FuzzCheck(ReadLE32(written.data()) == written.size());
    IMObject* back = make(doc);
    doc->DocGetIBlockList()->Msg(MSG_DbAppend, back);
    MSGS_DocReadRec again{written.data(), out, nullptr};
    FuzzCheck(back->Msg(MSG_DocReadRec, &again) == nullptr);
    if (sameCount)
        FuzzCheck(FuzzEntryCount(back) == entries);
}

// An entry under `table` (already in the document's "IBlocks" list) reads
// the record: a refused entry leaves its table and goes, a taken one ends
// inside the record.
inline void FuzzReadEntry(IMObject* table, IMObject* entry, const uint8_t* rec, uint32_t version)
{
    table->Msg(MSG_DbAppend, entry);
    const uint8_t* end = nullptr;
    MSGS_DocReadRec m{rec, version, &end};
    if (entry->Msg(MSG_DocReadRec, &m) != nullptr) {
        entry->Msg(MSG_DbRemove, nullptr);
        entry->Release();
        return;
    }
    FuzzCheck(end > rec && end <= rec + ReadLE32(rec));
}
