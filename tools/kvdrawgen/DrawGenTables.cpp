// The font, fill-style and colour tables of a drawing, field by field in the
// layout of each file version.
#include <string>

#include "DrawGen.h"

namespace kvdrawgen {

namespace {

// Sub-codes for g.Table; 130 is the record of each font entry from 40.
constexpr uint32_t kFontSub = 8;
constexpr uint32_t kFontEntrySub = 130;
constexpr uint32_t kFillSub = 5;
constexpr uint32_t kColorSub = 20;
// The oldest files number their tables apart: fonts 17, fill styles 7.
constexpr uint32_t kOldFontSub = 17;
constexpr uint32_t kOldFillSub = 7;
// Sub-codes of the two default fill records from 40, in kFills order.
constexpr uint32_t kFillSubs[] = {138, 139};

struct DefaultFont {
    const char* name;
    uint32_t kind;
};
// Each font's number is its place in this array, 0 to 2.
constexpr DefaultFont kFonts[] = {{"Arial", 1}, {"smooth.fnt", 0}, {"simplex.shx", 2}};

struct DefaultFill {
    const char* name;
    uint32_t kind;
    uint32_t index;
    uint8_t pattern;
};
// From 25 the defaults take indices 256 and 257, and their pattern byte is repeated eight times as
// the fill data.
constexpr DefaultFill kFills[] = {{"No Fill", 0, 256, 0x00}, {"Solid", 1, 257, 0xFF}};
// Below version 25 the index chooses the kind of the pattern group.
constexpr DefaultFill kOldFills[] = {{"No Fill", 0, 0, 0x00}, {"Solid", 1, 1, 0xFF}};

// Versions 25 to 39: the length word, number, kind, flags, 8 zero bytes, name.
std::vector<uint8_t> OldFontEntry(uint32_t number, const DefaultFont& f)
{
    LeBytes e;
    // Placeholder length, patched once the name has been written.
    e.U32(0);
    e.U16(number);
    e.U8(f.kind);
    e.U8(1);
    e.Zeros(8);
    Name8(e, f.name);
    // Only the low byte is patched, so an entry must stay under 256 bytes; the other three bytes
    // of the word stay 0.
    e.bytes[0] = static_cast<uint8_t>(e.bytes.size());
    return e.bytes;
}

// Versions 23 and 24: length, number, kind word, a 32-byte name, flags.
std::vector<uint8_t> V23FontEntry(uint32_t number, const DefaultFont& f)
{
    LeBytes e;
    // Fixed size 41: length 4, number 2, kind 2, name 32 and flags 1.
    e.U32(4 + 2 + 2 + 32 + 1);
    e.U16(number);
    e.U16(f.kind);
    // The name is copied to the start of a zeroed field, so the remaining bytes pad it.
    std::vector<uint8_t> field(32, 0);
    std::string name = f.name;
    std::copy(name.begin(), name.end(), field.begin());
    e.Raw(field);
    e.U8(1);
    return e.bytes;
}

// Below version 23: a fixed 80-byte record, number at 0, name at 48.
std::vector<uint8_t> OldestFontEntry(uint32_t number, const DefaultFont& f)
{
    std::vector<uint8_t> rec(80, 0);
    // Only the low byte of the number is kept.
    rec[0] = static_cast<uint8_t>(number);
    std::string name = f.name;
    std::copy(name.begin(), name.end(), rec.begin() + 48);
    return rec;
}

// A nested fill-style record: from version 25 index, kind, data offset; below
// 25 group 0, data offset, index.
std::vector<uint8_t> NestedFill(uint32_t version, const DefaultFill& f)
{
    // Offset of the pattern bytes: 4 length bytes, the 5 bytes before the name, then the name and
    // its terminator. "Solid" gives 15, and 23 as the length once the 8 pattern bytes are added.
    uint32_t dataAt = 4 + 5 + static_cast<uint32_t>(std::string(f.name).size()) + 1;
    LeBytes e;
    e.U32(dataAt + 8);
    if (version >= 25) {
        e.U16(f.index);
        e.U8(f.kind);
        e.U8(dataAt);
    } else {
        e.U8(0);
        e.U8(dataAt);
        e.U16(f.index);
    }
    e.U8(3);
    Name8(e, f.name);
    e.Raw(std::vector<uint8_t>(8, f.pattern));
    return e.bytes;
}

} // namespace

void DefaultFontTable(DrawingGen& g, uint32_t version, uint32_t firstId)
{
    LeBytes body;
    if (version >= 40) {
        body.U8(0);
        body.U16(3);
        body.U16(firstId + 1);
        g.Table(kFontSub, firstId, body.bytes);
        g.Open();
        for (uint32_t i = 0; i < 3; ++i) {
            LeBytes e;
            e.U16(i);
            e.U8(kFonts[i].kind);
            e.U8(1);
            e.Zeros(8);
            Name16(e, kFonts[i].name);
            g.Table(kFontEntrySub, firstId + 1 + i, e.bytes);
        }
        g.Close();
        return;
    }
    if (version >= 25) {
        body.U8(0);
        body.U16(3);
        body.U16(0);
        // Entries begin at 15, which is the 9 header bytes plus 6.
        body.U32(6 + 9);
        for (uint32_t i = 0; i < 3; ++i)
            body.Raw(OldFontEntry(i, kFonts[i]));
        // A zero word ends the entries; the pre-25 forms below write no end word.
        body.U32(0);
    } else {
        body.U16(3);
        // Versions 23 and 24 add a zero word and the count again before the fixed 41-byte entries.
        // Older versions go straight to 80-byte records.
        if (version >= 23) {
            body.U16(0);
            body.U16(3);
        }
        for (uint32_t i = 0; i < 3; ++i)
            body.Raw(version >= 23 ? V23FontEntry(i, kFonts[i]) : OldestFontEntry(i, kFonts[i]));
    }
    g.Table(version >= 25 ? kFontSub : kOldFontSub, firstId, body.bytes);
}

void DefaultFillTable(DrawingGen& g, uint32_t version, uint32_t firstId)
{
    if (version >= 40) {
        // From 40 the table holds only the two defaults, written like any other fill table.
        FillTableWith(g, version, firstId, {});
        return;
    }
    LeBytes body;
    if (version >= 25) {
        body.U8(4);
        // 258 is one past the last default index, and 256 is the first.
        body.U16(258);
        body.U16(256);
        body.U32(6 + 9);
    } else {
        // Below 25 the header is 4 and the count 2, and the defaults come from kOldFills, whose
        // indices 0 and 1 pick the group kind.
        body.U16(4);
        body.U16(2);
    }
    const DefaultFill* fills = version >= 25 ? kFills : kOldFills;
    for (uint32_t i = 0; i < 2; ++i)
        body.Raw(NestedFill(version, fills[i]));
    body.U32(0);
    g.Table(version >= 25 ? kFillSub : kOldFillSub, firstId, body.bytes);
}

void FillTableWith(DrawingGen& g, uint32_t version, uint32_t firstId, const std::vector<FillEntry>& more)
{
    LeBytes body;
    // Below 43, 18 zero bytes lead the header; from 43 the first entry's id follows the header
    // instead.
    if (version < 43)
        body.Zeros(18);
    body.U8(4);
    // 258 plus one per extra entry, so two extras give 260.
    body.U16(258 + static_cast<uint32_t>(more.size()));
    if (version >= 43)
        body.U32(firstId + 1);
    g.Table(kFillSub, firstId, body.bytes);
    g.Open();
    std::vector<FillEntry> entries;
    for (uint32_t i = 0; i < 2; ++i) {
        const DefaultFill& f = kFills[i];
        // The defaults go first, with flags 3, sub-codes 138 and 139 and ids firstId + 1 and + 2;
        // the extras follow with their own sub-codes and flags.
        entries.push_back({f.name, f.kind, f.index, kFillSubs[i], 3, std::vector<uint8_t>(8, f.pattern)});
    }
    entries.insert(entries.end(), more.begin(), more.end());
    uint32_t id = firstId + 1;
    for (const FillEntry& f : entries) {
        LeBytes e;
        e.U16(f.index);
        e.U8(f.kind);
        // Data offset is 17 plus two bytes per name unit, terminator included, matching Name16:
        // "Solid" gives 29.
        e.U8(12 + 5 + 2 * (static_cast<uint32_t>(f.name.size()) + 1));
        e.U8(f.flags);
        Name16(e, f.name);
        e.Raw(f.data);
        g.Table(f.sub, id++, e.bytes);
    }
    g.Close();
}

void ColorDefTable(DrawingGen& g, uint32_t pages, uint32_t id)
{
    LeBytes body;
    body.U32(0);
    // The page count is followed by 256 u32 colours per page.
    body.U32(pages);
    for (uint32_t p = 0; p < pages; ++p)
        for (uint32_t i = 0; i < 256; ++i)
            body.U32(0xFF000000u | p << 12 | i);
    g.Table(kColorSub, id, body.bytes);
}

} // namespace kvdrawgen
