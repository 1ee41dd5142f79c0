// The readers of the layer, grid and line-style tables and of their
// entries over arbitrary records, at every file version. Whatever reads
// stays inside its record; a table that read writes itself again (at its
// own version from 25, at 25 below that: drawings are not written older) in
// exactly the size it gave, and that record reads back to as many entries.
//
// Input: byte 0 the file version (taken modulo 50), byte 1 the reader
// (modulo 10: 0 layer table, 1 grid table, 2 line-style table, 3 layer,
// 4 to 7 a grid of kind 0 to 3, 8 a bit-pattern and 9 a segment-length line
// style); the rest is the record, whose length word must lie inside it as
// the file walk makes sure.
#include <drawkit.h>
#include "FuzzCore.h"

#include <vector>

#include "base/CommonFields.h"
#include "document/CKvwFile.h"
#include "tables/TableMakers.h"

namespace {

constexpr uint32_t kReaders = 10;
constexpr uint32_t kTableReaders = 3;
constexpr uint32_t kOldestWritten = 25;

size_t EntryCount(IMObject* table)
{
    size_t n = 0;
    auto* end = static_cast<IMObject*>(table->Msg(MSG_DbSLEnd, nullptr));
    for (auto* c = static_cast<IMObject*>(table->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
         c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr)))
        ++n;
    return n;
}

// The table's record, written into exactly the room its size asks.
std::vector<uint8_t> WriteTable(IMObject* table, uint32_t version)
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

IMObject* MakeTable(uint32_t reader, IMObject* doc)
{
    switch (reader) {
    case 0: return KvwMakeLayerTbl(doc);
    case 1: return KvwMakeGridTbl(doc);
    case 2: return KvwMakeLStyleTbl(doc);
    }
    return nullptr;
}

// An entry reader, with the table it belongs under.
IMObject* MakeEntry(uint32_t reader, IMObject* doc, uint32_t* tableReader)
{
    switch (reader) {
    case 3: *tableReader = 0; return KvwMakeLayer(doc);
    case 4: *tableReader = 1; return KvwMakeGrid0(doc);
    case 5: *tableReader = 1; return KvwMakeGrid1(doc);
    case 6: *tableReader = 1; return KvwMakeGrid2(doc);
    case 7: *tableReader = 1; return KvwMakeGrid3(doc);
    case 8: *tableReader = 2; return KvwMakeLStyle0(doc);
    case 9: *tableReader = 2; return KvwMakeLStyle1(doc);
    }
    return nullptr;
}

IMObject* AddTable(CKvwFile* doc, uint32_t reader)
{
    IMObject* table = MakeTable(reader, doc);
    doc->DocGetIBlockList()->Msg(MSG_DbAppend, table);
    return table;
}

void ReadTable(CKvwFile* doc, uint32_t reader, const uint8_t* rec, uint32_t version)
{
    IMObject* table = AddTable(doc, reader);
    MSGS_DocReadRec m{rec, version, nullptr};
    if (table->Msg(MSG_DocReadRec, &m) != nullptr)
        return;
    table->Msg(MSG_DocPostLoad, MsgParm(version));
    size_t entries = EntryCount(table);
    const uint32_t out = version >= kOldestWritten ? version : kOldestWritten;
    std::vector<uint8_t> written = WriteTable(table, out);
    FuzzCheck(ReadLE32(written.data()) == written.size());
    IMObject* back = AddTable(doc, reader);
    MSGS_DocReadRec again{written.data(), out, nullptr};
    FuzzCheck(back->Msg(MSG_DocReadRec, &again) == nullptr);
    // From version 40 the entries are records of their own, not in the table's.
    if (out < KVW_V40)
        FuzzCheck(EntryCount(back) == entries);
}

void ReadEntry(CKvwFile* doc, uint32_t reader, const uint8_t* rec, uint32_t version)
{
    uint32_t tableReader = 0;
    IMObject* entry = MakeEntry(reader, doc, &tableReader);
    IMObject* table = AddTable(doc, tableReader);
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    if (size < 6)
        return 0;
    uint32_t version = data[0] % (KVW_VCURRENT + 1);
    uint32_t reader = data[1] % kReaders;
    const uint8_t* rec = data + 2;
    size_t n = size - 2;
    // The walk hands a record only when its length word fits.
    if (ReadLE32(rec) > n)
        return 0;
    // A copy exactly as long as the record, so that a read past it is seen.
    std::vector<uint8_t> record(rec, rec + ReadLE32(rec));
    if (record.size() < 4)
        return 0;
    auto* doc = new CKvwFile();
    if (reader < kTableReaders)
        ReadTable(doc, reader, record.data(), version);
    else
        ReadEntry(doc, reader, record.data(), version);
    doc->Release();
    return 0;
}
