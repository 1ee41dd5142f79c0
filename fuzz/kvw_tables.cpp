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
#include <drawkit.h>
#include "FuzzCore.h"

#include <vector>

#include "document/CKvwFile.h"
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

size_t EntryCount(IMObject* table)
{
    size_t n = 0;
    auto* end = static_cast<IMObject*>(table->Msg(MSG_DbSLEnd, nullptr));
    for (auto* c = static_cast<IMObject*>(table->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
         c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr)))
        ++n;
    return n;
}

// The table's record at version 25, written into exactly the room its size asks.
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
    IMObject* table = MakeTable(reader, doc);
    doc->DocGetIBlockList()->Msg(MSG_DbAppend, table);
    MSGS_DocReadRec m{rec, version, nullptr};
    if (table->Msg(MSG_DocReadRec, &m) != nullptr)
        return;
    table->Msg(MSG_DocPostLoad, MsgParm(version));
    size_t entries = EntryCount(table);
    const uint32_t out = WriteVersionFor(version);
    std::vector<uint8_t> written = WriteTable(table, out);
    FuzzCheck(ReadLE32(written.data()) == written.size());
    IMObject* back = MakeTable(reader, doc);
    doc->DocGetIBlockList()->Msg(MSG_DbAppend, back);
    MSGS_DocReadRec again{written.data(), out, nullptr};
    FuzzCheck(back->Msg(MSG_DocReadRec, &again) == nullptr);
    FuzzCheck(EntryCount(back) == entries);
}

void ReadEntry(CKvwFile* doc, uint32_t reader, const uint8_t* rec, uint32_t version)
{
    IMObject* table = reader == 3 ? MakeKvwFontTbl(doc) : MakeKvwFStyleTbl(doc);
    doc->DocGetIBlockList()->Msg(MSG_DbAppend, table);
    IMObject* entry =
        reader == 3 ? MakeKvwFontEntry(doc) : static_cast<IMObject*>(MakeKvwFStyleOfKind(reader - 4, doc, nullptr));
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
    uint32_t reader = data[1] & 7;
    const uint8_t* rec = data + 2;
    size_t n = size - 2;
    // The walk hands a record only when its length word fits; the oldest
    // font entries have no length word and a fixed size.
    if (ReadLE32(rec) > n || reader > 6 || (reader == 3 && version < 23))
        return 0;
    // A copy exactly as long as the record, so that a read past it is seen.
    std::vector<uint8_t> record(rec, rec + ReadLE32(rec));
    if (record.size() < 4)
        return 0;
    auto* doc = new CKvwFile();
    if (reader <= 2)
        ReadTable(doc, reader, record.data(), version);
    else
        ReadEntry(doc, reader, record.data(), version);
    doc->Release();
    return 0;
}
