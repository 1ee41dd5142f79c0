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
#include "TableFuzz.h"

#include "tables/TableMakers.h"

namespace {

constexpr uint32_t kReaders = 10;
constexpr uint32_t kTableReaders = 3;
constexpr uint32_t kOldestWritten = 25;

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
    const uint32_t out = version >= kOldestWritten ? version : kOldestWritten;
    // From version 40 the entries are records of their own, not in the table's.
    FuzzTableRoundTrip(
        doc, [reader](CKvwFile* d) { return MakeTable(reader, d); }, rec, version, out, out < KVW_V40);
}

void ReadEntry(CKvwFile* doc, uint32_t reader, const uint8_t* rec, uint32_t version)
{
    uint32_t tableReader = 0;
    IMObject* entry = MakeEntry(reader, doc, &tableReader);
    IMObject* table = AddTable(doc, tableReader);
    FuzzReadEntry(table, entry, rec, version);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    std::vector<uint8_t> record = FuzzTableRecord(data, size);
    if (record.empty())
        return 0;
    uint32_t version = data[0] % (KVW_VCURRENT + 1);
    uint32_t reader = data[1] % kReaders;
    auto* doc = new CKvwFile();
    if (reader < kTableReaders)
        ReadTable(doc, reader, record.data(), version);
    else
        ReadEntry(doc, reader, record.data(), version);
    doc->Release();
    return 0;
}
