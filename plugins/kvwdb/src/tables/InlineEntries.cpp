/*
 * Sizes, writes and reads the entries kept inside a table record below version 40; each entry's
 * length is its MSG_DocRecSize answer plus its properties size. Sizing also finds the current
 * entry's offset. Writing gives each entry a zeroed slot of its length. Reading hands each new
 * entry its bytes until the end mark or a bad entry.
 */
#include "tables/InlineEntries.h"

#include <algorithm>

#include "base/CommonFields.h"
#include "tables/CKvwTableItem.h"

namespace {

// The smallest entry: its length word.
constexpr uint32_t kEntryLengthBytes = 4;
// The u32 0 after the last entry.
constexpr uint32_t kEndMarkBytes = 4;

uint32_t EntryLength(IMObject* entry, uint32_t version)
{
    // A negative size answer counts as 0; for example, 20 bytes of body and 8 of properties make
    // 28.
    int32_t own = MsgI32(entry->Msg(MSG_DocRecSize, MsgParm(version)));
    return static_cast<uint32_t>(own < 0 ? 0 : own) + MsgU32(entry->Msg(MSG_EntPropsSize, MsgParm(version)));
}

} // namespace

uint32_t KvwInlineSize(const CKvwTable& table, uint32_t version, IMObject* current, uint32_t base, uint32_t* curOffset)
{
    uint32_t sum = 0;
    table.ForEachEntry([&](IMObject* entry) {
        // Taken before this entry's length is added, so it marks where the entry starts: with base
        // 40, entries of 28 and 16, and the second one current, it gives 68.
        if (entry == current && curOffset)
            *curOffset = base + sum;
        sum += EntryLength(entry, version);
    });
    return sum;
}

uint32_t KvwInlineRecordSize(CKvwTable& table, uint32_t version, uint32_t body, uint32_t oldBody, uint32_t* curOffset)
{
    if (version >= KVW_V40)
        return body;
    uint32_t base = KvwPropsSize(&table, version) + oldBody;
    *curOffset = 0;
    uint32_t entries = KvwInlineSize(table, version, table.CurEntry(), base, curOffset);
    return oldBody + entries + kEndMarkBytes;
}

void KvwInlineWrite(const CKvwTable& table, CBlockWriter& out, uint32_t version)
{
    table.ForEachEntry([&](IMObject* entry) {
        uint32_t len = EntryLength(entry, version);
        uint8_t* at = out.Reserve(len);
        // A failed reservation only skips this entry; later ones and the end mark are still tried.
        if (!at)
            return;
        // Bytes the entry leaves unwritten stay 0.
        std::fill(at, at + len, 0);
        MSGS_DocWriteRec rec{at, version};
        entry->Msg(MSG_DocWriteRec, &rec);
    });
    out.Put32(0);
}

void KvwInlineRead(CBlockReader& in, uint32_t version, const KvwMakeEntry& make,
                   const std::function<void(IMObject*, size_t)>& found)
{
    while (in.Left() >= kEntryLengthBytes) {
        size_t at = in.Offset();
        const uint8_t* p = in.Pos();
        uint32_t len = ReadLE32(p);
        // The end mark, a length of 0, stops the loop here too, as does any length smaller than
        // its own word.
        if (len < kEntryLengthBytes || len > in.Left())
            return;
        IMObject* entry = make(p, len);
        if (!entry)
            return;
        MSGS_DocReadRec rec{p, version, nullptr};
        if (entry->Msg(MSG_DocReadRec, &rec) != nullptr) {
            entry->Release();
            return;
        }
        found(entry, at);
        // Steps by the length word, whatever the entry's read consumed.
        in.Skip(len);
    }
}
