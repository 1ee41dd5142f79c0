// The readers of the font, fill-style and colour tables and of the hollow,
// solid and brush fill-style entries over arbitrary records, at every file
// version. Whatever reads stays inside its record; a table that read writes
// itself with its entries inside its record (at its own version from 23 to
// 39, else at 25) in exactly the size it gave, and that record reads back
// at that version to as many entries.
//
// Input: byte 0 the file version (taken modulo 50), byte 1 the reader (low
// three bits: 0 font table, 1 fill-style table, 2 colour table, 3 font
// entry, 4 to 6 a fill-style entry of kind 0 to 2); the rest is the record,
// whose length word must lie inside it as the file walk makes sure.
#include "TableFuzz.h"

#include "fills/CKvwFStyle.h"
#include "fills/FStyleMakers.h"
#include "tables/CKvwColorDefTbl.h"
#include "tables/CKvwFStyleTbl.h"
#include "tables/CKvwFont.h"
#include "tables/CKvwFontTbl.h"

namespace {

constexpr uint32_t kWriteVersion = 25;
// The versions a table is written again at: those with a length word on
// every entry and the entries inside the table record.
constexpr uint32_t kFirstRewritten = 23;

uint32_t WriteVersionFor(uint32_t read)
{
    return read >= kFirstRewritten && read < KVW_V40 ? read : kWriteVersion;
}

IMObject* MakeTable(uint32_t reader, CKvwFile* doc)
{
    switch (reader) {
    case 0: return MakeKvwFontTbl(doc);
    case 1: return MakeKvwFStyleTbl(doc);
    case 2: return MakeKvwColorDefTblForRead(doc);
    }
    return nullptr;
}

void ReadTable(CKvwFile* doc, uint32_t reader, const uint8_t* rec, uint32_t version)
{
    FuzzTableRoundTrip(
        doc, [reader](CKvwFile* d) { return MakeTable(reader, d); }, rec, version, WriteVersionFor(version), true);
}

void ReadEntry(CKvwFile* doc, uint32_t reader, const uint8_t* rec, uint32_t version)
{
    IMObject* table = reader == 3 ? MakeKvwFontTbl(doc) : MakeKvwFStyleTbl(doc);
    doc->DocGetIBlockList()->Msg(MSG_DbAppend, table);
    IMObject* entry =
        reader == 3 ? MakeKvwFontEntry(doc) : static_cast<IMObject*>(MakeKvwFStyleOfKind(reader - 4, doc, nullptr));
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
    uint32_t reader = data[1] & 7;
    // The oldest font entries have no length word and a fixed size.
    if (reader > 6 || (reader == 3 && version < 23))
        return 0;
    auto* doc = new CKvwFile();
    if (reader <= 2)
        ReadTable(doc, reader, record.data(), version);
    else
        ReadEntry(doc, reader, record.data(), version);
    doc->Release();
    return 0;
}
