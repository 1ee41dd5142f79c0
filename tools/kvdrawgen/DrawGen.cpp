/*
 * Builds drawing files byte by byte for the tests. A DrawingGen of one version collects records
 * (tables, objects, embeddings, empty blocks) with sub-lists bracketed by Open and Close, and File
 * puts the header of that version step in front, optionally passing the record area through
 * ImplodeLiterals. The free *Body functions lay out each record kind's body for the version steps
 * (below 25, 25 to 39, 40 and up), and the *Drawing functions combine them into sample, damaged
 * and hostile files. ListFrames walks a finished file back into frames, expanding a compressed
 * area with DclExplode under a size limit.
 */
#include "DrawGen.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include <dcl/DclExplode.h>

namespace kvdrawgen {

namespace {

// Record type 0 marks a table; ListFrames reads a sub-code right after it.
constexpr uint32_t kTableType = 0;
// The XP object's type from version 25; XPObject picks kOldXPType below that.
constexpr uint32_t kXPType = 32;
constexpr uint32_t kOldXPType = 4;
// The type given to the filler objects of the sample, damaged and hostile drawings, whose bodies
// are Body bytes or empty.
constexpr uint32_t kUnknownType = 23;
constexpr uint32_t kUnknownParentType = 200;
// A table sub-code that no generation names (6 is the oldest files' line styles).
constexpr uint32_t kUnknownTableSub = 9;
// The sub-code of the entry written in the sub-list under the kept table.
constexpr uint32_t kUnknownEntrySub = 150;
constexpr uint32_t kSampleXPId = 0x5150;
// The sheet object's type from version 25; SheetType returns kOldSheetType below that.
constexpr uint32_t kSheetType = 36;
constexpr uint32_t kOldSheetType = 41;

// From version 40 the header starts with a 4-byte tag and a 16-bit version, record types and
// sub-codes are 16-bit, and sheet names are UTF-16.
bool Wide(uint32_t version)
{
    return version >= 40;
}

// Overwrites four bytes at an offset that the vector must already hold; Table uses it to patch a
// record's length once the body is in.
void PutLE32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reads n bytes, 1 to 4, low byte first; for example the bytes 0x31 0x00 with n 2 give 49.
uint32_t GetLE(const std::vector<uint8_t>& b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= uint32_t{b[at + i]} << (8 * i);
    return v;
}

// Filler whose bytes step by 7 from the seed and wrap modulo 256, so Body(3, 1) is 1, 8, 15;
// different seeds keep bodies apart when a test compares them.
std::vector<uint8_t> Body(size_t n, uint8_t seed)
{
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(seed + 7 * i);
    return b;
}

// The bits of the compressed stream, lowest bit first.
class BitOut {
public:
    // Adds the low n bits of v one at a time into the byte being filled from its bit 0, and moves
    // each full byte to bytes. Put(1, 1) then Put(0xFF, 8) yields the byte 0xFF and leaves one 1
    // bit pending.
    void Put(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i) {
            m_acc |= ((v >> i) & 1u) << m_bits;
            if (++m_bits == 8) {
                bytes.push_back(static_cast<uint8_t>(m_acc));
                m_acc = 0;
                m_bits = 0;
            }
        }
    }
    // Writes a partly filled byte with its high bits 0; without this call after the last Put, up
    // to seven bits never reach bytes.
    void Flush()
    {
        if (m_bits)
            bytes.push_back(static_cast<uint8_t>(m_acc));
        m_acc = 0;
        m_bits = 0;
    }
    // The finished bytes, read directly by the callers once Flush has run.
    std::vector<uint8_t> bytes;

private:
    // The pending bits, filled from bit 0; m_bits counts them and stays between 0 and 7.
    uint32_t m_acc = 0;
    int m_bits = 0;
};

// Input callback for DclExplode: ctx is a pointer and size pair, handed over whole on the first
// call; the size is then set to 0, so any later call yields no bytes.
size_t TakeAll(void* ctx, const uint8_t** bytes)
{
    auto* in = static_cast<std::pair<const uint8_t*, size_t>*>(ctx);
    *bytes = in->first;
    size_t n = in->second;
    in->second = 0;
    return n;
}

// The expanded area, refused past the limits the reader sets.
struct Kept {
    std::vector<uint8_t> bytes;
    // The most bytes the expansion may produce; Keep refuses any block that would pass it.
    size_t limit;
};

// Output callback for DclExplode: appends the block and returns 0, or returns 1 and keeps nothing
// when the block would take the total past the limit.
int Keep(void* ctx, const uint8_t* bytes, size_t count)
{
    auto* out = static_cast<Kept*>(ctx);
    // Written as a subtraction so that size plus count cannot overflow; size never exceeds limit,
    // because a block is only added when it fits.
    if (count > out->limit - out->bytes.size())
        return 1;
    out->bytes.insert(out->bytes.end(), bytes, bytes + count);
    return 0;
}

} // namespace

// Two bytes, low first, through two U8 calls.
void LeBytes::U16(uint32_t v)
{
    U8(v);
    U8(v >> 8);
}

// Four bytes, low first; 0x01000003 is stored as 03 00 00 01.
void LeBytes::U32(uint32_t v)
{
    U16(v);
    U16(v >> 16);
}

// Stores the float's bit pattern as a U32; memcpy copies the bits without breaking aliasing rules.
void LeBytes::F32(float v)
{
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof(u));
    U32(u);
}

// The low word goes first, so the eight bytes are little-endian as a whole: 1.0 becomes 00 00 00
// 00 00 00 F0 3F, the same bytes HeaderBody writes as two U32s.
void LeBytes::F64(double v)
{
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof(u));
    U32(static_cast<uint32_t>(u));
    U32(static_cast<uint32_t>(u >> 32));
}

// The version chooses every layout this generator writes: header, common fields, table head and XP
// id width.
DrawingGen::DrawingGen(uint32_t version) : m_version(version) {}

// Measures the common fields by building them with placeholder type, id and length, which are
// written with fixed widths, so only the version and the presence of a fill change the size.
// Version 49 gives 30 bytes, 42 with a fill; version 48 gives 34; 25 to 39 give 32; 24 gives 28;
// older versions give 24.
uint32_t DrawingGen::CommonSize(const FillFields* fill) const
{
    return static_cast<uint32_t>(CommonFields(1, 0, 0, fill).size());
}

// The common fields as each version step lays them out, with the fill of
// a closed shape when one is given.
std::vector<uint8_t> DrawingGen::CommonFields(uint32_t type, uint32_t id, uint32_t length, const FillFields* fill) const
{
    LeBytes c;
    uint32_t v = m_version;
    // The length counts the whole record, these four bytes included, as Object computes it.
    c.U32(length);
    if (v >= 40) {
        c.U16(type);
        c.U32(0xFF203040);          // line colour
        // Only version 40 itself stores a fill colour among these fields.
        if (v == 40)
            c.U32(0xFF000000);      // fill colour
        if (v >= 47)
            c.U32(0);               // line-style id
        if (v >= 48)
            c.U32(1);               // line weight
        c.U32(0);                   // layer id
        c.U32(0);                   // flags: no property chain
        c.U32(id);
        // Before version 44 a given fill adds nothing here, so 40 to 43 write no fill fields at
        // all.
        if (fill && v >= 44) {
            c.U32(fill->styleId);
            c.U32(fill->color);
            c.U32(fill->third);
        }
        if (v >= 45 && v <= 48)
            c.U32(0);               // an empty attribute list
    } else if (v >= 25) {
        c.U8(type);
        c.U8(26);                   // weight 1
        c.U32(0x01000003);          // palette colour 3
        c.U32(fill ? fill->color : 0x01000003);
        c.U16(fill ? fill->number : 0);   // fill-style number
        c.U16(0);
        c.U16(fill ? fill->third : 0);
        c.U16(0);
        c.F32(0.0f);
        c.U16(0);
        c.U32(id);
    } else {
        // Below 25, version 24 has four more bytes than older versions; the fill changes only the
        // fill-style number.
        bool v24 = v == 24;
        c.U8(type);
        c.U8(0);
        if (v24) {
            c.U8(0);
            c.U8(3);                // line colour index
            c.U8(3);                // fill colour index
            c.U8(26);               // weight
            c.U16(0);
        } else {
            c.U8(3);
            c.U8(0);
        }
        c.U16(0);                   // layer number
        c.U16(0);                   // line-style number
        c.U16(0);
        c.U16(fill ? fill->number : 0);   // fill-style number
        c.F32(0.0f);
        c.U32(id);
    }
    return c.bytes;
}

// Writes a length placeholder, the table head and the body, then patches the length. The head is
// 12 bytes from version 40 (16-bit type and sub, 32-bit id), 6 bytes for 25 to 39, and 12 below 25
// through six zero bytes; no id is stored below 40. Table(0, 0, Body(24, 1)) at version 49 stores
// the length 36.
void DrawingGen::Table(uint32_t sub, uint32_t id, const std::vector<uint8_t>& body)
{
    LeBytes r;
    r.U32(0);
    if (Wide(m_version)) {
        r.U16(kTableType);
        r.U16(sub);
        r.U32(id);
    } else {
        r.U8(kTableType);
        r.U8(sub);
        if (m_version < 25)
            r.Zeros(6);
    }
    r.Raw(body);
    // Patched only after the body is in, since the length counts head, body and its own four
    // bytes.
    PutLE32(r.bytes, 0, static_cast<uint32_t>(r.bytes.size()));
    Raw(r.bytes);
}

// The length counts the common fields and the body, so at version 49 a 16-byte body gives a
// 46-byte record.
void DrawingGen::Object(uint32_t type, uint32_t id, const std::vector<uint8_t>& body)
{
    uint32_t length = CommonSize() + static_cast<uint32_t>(body.size());
    LeBytes r;
    r.Raw(CommonFields(type, id, length));
    r.Raw(body);
    Raw(r.bytes);
}

// The same as Object with the fill fields added; at version 44 and up they add 12 bytes to the
// length.
void DrawingGen::FilledObject(uint32_t type, uint32_t id, const std::vector<uint8_t>& body, const FillFields& fill)
{
    uint32_t length = CommonSize(&fill) + static_cast<uint32_t>(body.size());
    LeBytes r;
    r.Raw(CommonFields(type, id, length, &fill));
    r.Raw(body);
    Raw(r.bytes);
}

// Places the child generator's records, then a 4-byte record of length 4 that ListFrames reads as
// a close, all inside the parent's length after head. A walk by lengths, as ListFrames does,
// therefore steps over all the children in one record. The children must be built with the same
// version to match.
void DrawingGen::Embedding(uint32_t type, uint32_t id, const std::vector<uint8_t>& head, const DrawingGen& children,
    const FillFields* fill)
{
    std::vector<uint8_t> inner = children.Records();
    const std::vector<uint8_t> close{4, 0, 0, 0};
    inner.insert(inner.end(), close.begin(), close.end());
    uint32_t length = CommonSize(fill) + static_cast<uint32_t>(head.size() + inner.size());
    LeBytes r;
    r.Raw(CommonFields(type, id, length, fill));
    r.Raw(head);
    r.Raw(inner);
    Raw(r.bytes);
}

// The XP id is 16-bit below version 25 and 32-bit from there, followed by data, under type 4 or 32
// accordingly.
void DrawingGen::XPObject(uint32_t id, uint32_t xpid, const std::vector<uint8_t>& data)
{
    LeBytes body;
    if (m_version < 25)
        body.U16(xpid);
    else
        body.U32(xpid);
    body.Raw(data);
    Object(m_version < 25 ? kOldXPType : kXPType, id, body.bytes);
}

// An 8-byte record: length 8, a 16-bit type and a 16-bit zero. Below version 40 a reader taking
// 8-bit fields still finds the type in the first byte, since 130 and 131 fit a byte, and reads 0
// as the sub-code.
void DrawingGen::EmptyBlock(uint32_t type)
{
    LeBytes r;
    r.U32(8);
    r.U16(type);
    r.U16(0);
    Raw(r.bytes);
}

// From version 40 the header is 16 bytes: the tag, the version at bytes 4 and 5, a zero, and the
// compressed flag at byte 7. Older headers are 128 bytes: a banner padded to 44 characters plus CR
// LF (bytes 0 to 45), 0x1A at 46, the version at 47, the compressed flag at 48, the kept-ids flag
// at 49, zeros up to 126 and 0xFF at 127. These are the offsets ListFrames reads.
std::vector<uint8_t> DrawingGen::Header(bool compressed) const
{
    LeBytes h;
    if (Wide(m_version)) {
        for (int i = 0; i < 4; ++i)
            h.U8(static_cast<uint8_t>(m_magic[i]));
        h.U16(m_version);
        h.U8(0);
        h.U8(compressed ? 1 : 0);
        h.Zeros(8);
        return h.bytes;
    }
    std::string banner = "KVW (Korvane for Windows) 7.6X.XX";
    banner.resize(44, ' ');
    banner += "\r\n";
    for (char ch : banner)
        h.U8(static_cast<uint8_t>(ch));
    h.U8(0x1A);
    // Only the low byte of the version is kept, which holds every version below 40.
    h.U8(m_version);
    h.U8(compressed ? 1 : 0);
    h.U8(m_idsKept ? 1 : 0);
    h.Zeros(77);
    h.U8(0xFF);
    return h.bytes;
}

// A file with no records is just the header: 16 bytes from version 40, 128 before.
std::vector<uint8_t> DrawingGen::File(bool compressed) const
{
    std::vector<uint8_t> file = Header(compressed);
    std::vector<uint8_t> area = compressed ? ImplodeLiterals(Records()) : Records();
    file.insert(file.end(), area.begin(), area.end());
    return file;
}

// Codes every byte as a literal in the bit layout DclExplode reads: two header bytes, then for
// each byte a 0 bit and the byte's eight bits, then the end code. The output is 2 + ceil((9n + 16)
// / 8) bytes, so it is longer than the input; 10 bytes become 16.
std::vector<uint8_t> ImplodeLiterals(const std::vector<uint8_t>& data)
{
    BitOut out;
    out.Put(0, 8);              // literals as raw bytes
    out.Put(6, 8);              // 4 KB dictionary
    for (uint8_t b : data) {
        out.Put(0, 1);
        out.Put(b, 8);
    }
    // The end: a match of length 519, the last length code (seven 0 bits)
    // with all eight extra bits set.
    out.Put(1, 1);
    out.Put(0, 7);
    out.Put(0xFF, 8);
    out.Flush();
    return out.bytes;
}

// One record of each kind a reader must keep or pass over: the header table, a table of an unnamed
// sub-code whose entry sits in a sub-list, the blocks 130 and 131, filler objects, an XP object,
// and a parent of an unread type with two children, one of them with an empty body.
std::vector<uint8_t> SampleDrawing(uint32_t version, bool compressed)
{
    DrawingGen g(version);
    g.Table(0, 0, Body(24, 1));                    // the drawing header
    g.Table(kUnknownTableSub, 70, Body(10, 2));    // a kept table
    g.Open();
    g.Table(kUnknownEntrySub, 71, Body(6, 3));     // and its entry
    g.Close();
    // The blocks are written only from version 25.
    if (version >= 25) {
        g.EmptyBlock(130);
        g.EmptyBlock(131);
    }
    g.Object(kUnknownType, 100, Body(16, 4));
    g.XPObject(101, kSampleXPId, Body(9, 5));
    // A parent of a type no class reads (24, once used here, is now the
    // 3-D multi-polygon's).
    g.Object(kUnknownParentType, 102, Body(8, 6));
    g.Open();
    g.Object(kUnknownType, 103, Body(8, 7));
    g.Object(kUnknownType, 104, {});
    g.Close();
    // Type 25, a second filler type after the sub-list closes.
    g.Object(kUnknownType + 2, 105, Body(7, 8));
    return g.File(compressed);
}

// The drawing header table's body. Below version 25 it is 64 bytes, with the offsets marked in the
// comments. From 25 it is 506 bytes, the fields through offset 221 followed by zeros, so with the
// 12-byte wide table head the record is 518 bytes.
std::vector<uint8_t> HeaderBody(uint32_t version, const HeaderFields& h)
{
    LeBytes b;
    if (version < 25) {
        b.U8(h.level);
        // Only the low byte of the version fits this field.
        b.U8(version);
        b.U16(h.oldFlags);
        b.U16(0);
        b.U16(h.oldLineIndex);     // 6
        b.Zeros(8);
        b.U16(h.oldBackIndex);     // 16
        b.Zeros(28);
        b.U8(1);                   // 46: the fifth stored byte
        b.U8(2);                   // 47: the first stored byte
        b.F32(1.5f);               // 48
        b.U8(3);                   // 52..54
        b.U8(4);
        b.U8(5);
        b.U8(0);
        b.U8(h.trackCode);         // 56
        b.Zeros(7);
        return b.bytes;
    }
    b.U8(h.level);
    b.U8(version);
    b.U32(h.lineColor);
    b.U32(h.backColor);
    b.U32(0xFF000000);             // colour 3
    b.U32(0xFFFFFFFF);             // colour 2
    b.U32(0xFFFF00FF);             // colour 6
    // Seventeen words holding 0 to 16, which end at offset 90.
    for (uint32_t i = 0; i < 17; ++i)
        b.U32(i);
    b.U32(h.toolFlags);            // 90
    b.U32(h.nextId);               // 94
    b.U32(0);                      // 98: f64 1.0
    b.U32(0x3FF00000);
    b.Raw({0, 0, 5, 4, 0});
    b.U32(h.lineColor);            // 111: fill colour
    b.F32(0.0f);
    b.Raw({8, 5});
    b.U8(h.trackCode);             // 121
    b.Zeros(21);
    for (uint32_t i = 0; i < 13; ++i)
        b.F32(0.25f * static_cast<float>(i));
    b.F32(0.18f);                  // 195: arrowhead
    b.F32(0.08f);
    b.Raw({0, 0});
    b.F32(6.0f);
    b.U32(0);                      // 209: background fill
    b.U32(2);                      // 213: line weight
    b.U32(h.curSheet);             // 217
    b.Zeros(277 + 8);              // reserved, and 8 more to the record size
    return b.bytes;
}

// The flags, then the name as 16-bit units from version 40 or 8-bit ones before, ended by a zero
// of the same width; "COMMON" at version 49 makes 4 + 12 + 2 = 18 bytes. Below 40 each unit is
// narrowed to its low byte, which keeps ASCII names whole.
std::vector<uint8_t> SheetBody(uint32_t version, uint32_t flags, const std::u16string& name)
{
    LeBytes b;
    b.U32(flags);
    for (char16_t c : name) {
        if (Wide(version))
            b.U16(c);
        else
            b.U8(c);
    }
    if (Wide(version))
        b.U16(0);
    else
        b.U8(0);
    return b.bytes;
}

uint32_t SheetType(uint32_t version)
{
    return version < 25 ? kOldSheetType : kSheetType;
}

// A header naming sheet 210 as current and 220 as the next id, above the largest id used (212);
// then sheets 200 and 210, each followed by a sub-list of filler objects.
std::vector<uint8_t> SheetedDrawing(uint32_t version)
{
    DrawingGen g(version);
    HeaderFields h;
    h.nextId = 220;
    h.trackCode = 2;
    h.curSheet = 210;
    h.oldFlags = 0;
    g.Table(0, 0, HeaderBody(version, h));
    g.Object(SheetType(version), 200, SheetBody(version, 0x80 | 0x02, u"COMMON"));
    g.Open();
    g.Object(kUnknownType, 201, Body(8, 1));
    g.Close();
    g.Object(SheetType(version), 210, SheetBody(version, 0x02 | 0x08, u"Floor 2"));
    g.Open();
    g.Object(kUnknownType, 211, Body(8, 2));
    g.Object(kUnknownType, 212, Body(8, 3));
    g.Close();
    return g.File(false);
}

namespace {

// A coordinate that a float holds exactly.
void Coord(LeBytes& b, uint32_t version, double v)
{
    // Below version 25 coordinates are 4-byte floats, so a value that a float cannot hold reads
    // back changed; from 25 they are 8-byte doubles.
    if (version < 25)
        b.F32(static_cast<float>(v));
    else
        b.F64(v);
}

} // namespace

// Four coordinates: 16 bytes below version 25, 32 bytes from there.
std::vector<uint8_t> Line2Body(uint32_t version, double x1, double y1, double x2, double y2)
{
    LeBytes b;
    for (double v : {x1, y1, x2, y2})
        Coord(b, version, v);
    return b.bytes;
}

std::vector<uint8_t> Point2Body(uint32_t version, double x, double y)
{
    LeBytes b;
    Coord(b, version, x);
    Coord(b, version, y);
    return b.bytes;
}

// Always six doubles, 48 bytes, with no version parameter, since only versions from 25 have this
// record.
std::vector<uint8_t> Line3Body(double x1, double y1, double z1, double x2, double y2, double z2)
{
    LeBytes b;
    for (double v : {x1, y1, z1, x2, y2, z2})
        b.F64(v);
    return b.bytes;
}

namespace {

// From the style id to the justification, as both text records from
// version 25 store them.
void TextStyleFrom(LeBytes& b, const TextStyle& s)
{
    // A 23-byte block: a 16-bit style id, four floats, the 16-bit font and flags, and one
    // justification byte.
    b.U16(s.styleId);
    b.F32(s.height);
    b.F32(s.stretch);
    b.F32(s.bearing);
    b.F32(s.spacing);
    b.U16(s.font);
    b.U16(s.flags);
    b.U8(s.justification);
}

// Names are 16-bit from version 40 and 8-bit before. When unterminated, the last 2 or 1 bytes the
// name writer put down are cut off, so the text runs to the end of the body.
void RecText(LeBytes& b, uint32_t version, const std::string& text, bool terminated)
{
    if (version >= 40)
        Name16(b, text);
    else
        Name8(b, text);
    if (!terminated)
        b.bytes.resize(b.bytes.size() - (version >= 40 ? 2 : 1));
}

}  // namespace

std::vector<uint8_t> Text2Body(uint32_t version, double x, double y, const TextStyle& s, const std::string& text,
                               bool terminated)
{
    LeBytes b;
    // Below version 25: the font first, float position and metrics, and three 16-bit fields, the
    // justification among them taking two bytes.
    if (version < 25) {
        b.U16(s.font);
        b.F32(static_cast<float>(x));
        b.F32(static_cast<float>(y));
        b.F32(s.height);
        b.F32(s.stretch);
        b.F32(s.bearing);
        b.F32(s.spacing);
        b.U16(s.flags);
        b.U16(s.oldWord);
        b.U16(s.justification);
    } else {
        b.F64(x);
        b.F64(y);
        // From version 25: two doubles, 33 zero bytes and the 23-byte style block, 72 bytes before
        // the text.
        b.Zeros(33);
        TextStyleFrom(b, s);
    }
    RecText(b, version, text, terminated);
    return b.bytes;
}

std::vector<uint8_t> TxItemBody(uint32_t version, uint32_t kind, uint32_t format, double x, double y, const TextStyle& s,
                                const std::string& tag)
{
    LeBytes b;
    b.U32(kind);
    b.U32(format);
    b.F64(x);
    b.F64(y);
    TextStyleFrom(b, s);
    // Only kind 3 carries a tag text; other kinds end after the style block.
    if (kind == 3)
        RecText(b, version, tag, true);
    return b.bytes;
}

std::vector<uint8_t> Cir2Body(uint32_t version, double cx, double cy, double r)
{
    LeBytes b;
    for (double v : {cx, cy, r})
        Coord(b, version, v);
    return b.bytes;
}

// The start and sweep angles share the coordinate width, floats below version 25.
std::vector<uint8_t> Arc2Body(uint32_t version, double cx, double cy, double r, double start, double sweep)
{
    LeBytes b;
    for (double v : {cx, cy, r, start, sweep})
        Coord(b, version, v);
    return b.bytes;
}

std::vector<uint8_t> Elp2Body(uint32_t version, double cx, double cy, double r, double ratio, double rotation)
{
    LeBytes b;
    for (double v : {cx, cy, r, ratio, rotation})
        Coord(b, version, v);
    return b.bytes;
}

std::vector<uint8_t> ElA2Body(uint32_t version, double cx, double cy, double r, double ratio, double rotation,
    double start, double sweep)
{
    LeBytes b;
    for (double v : {cx, cy, r, ratio, rotation, start, sweep})
        Coord(b, version, v);
    return b.bytes;
}

// Seven doubles, 56 bytes: the centre, the radius and the three plane angles.
std::vector<uint8_t> Cir3Body(double cx, double cy, double cz, double r, Angles3 o)
{
    LeBytes b;
    for (double v : {cx, cy, cz, r, o.xy, o.yz, o.zx})
        b.F64(v);
    return b.bytes;
}

std::vector<uint8_t> Arc3Body(double cx, double cy, double cz, double r, Angles3 o, double start, double sweep)
{
    LeBytes b;
    for (double v : {cx, cy, cz, r, o.xy, o.yz, o.zx, start, sweep})
        b.F64(v);
    return b.bytes;
}

namespace {

constexpr uint8_t kOldClosedBit = 0x80;

// Below version 25: a 12-byte head of two zero bytes, floats 0 and 1, a 16-bit count and a flags
// byte at offset 12 with the closed bit, then float pairs, and the first corner is never repeated.
// From 25: a 16-bit count and double pairs, where a closed shape repeats its first corner and
// counts it, so a closed square stores 5 nodes in 82 bytes.
std::vector<uint8_t> FlatNodes(uint32_t version, const std::vector<Node2>& corners, bool closed)
{
    LeBytes b;
    if (version < 25) {
        b.U8(0);
        b.U8(0);
        b.F32(0.0f);
        b.F32(1.0f);
        b.U16(static_cast<uint32_t>(corners.size()));
        b.U8(closed ? kOldClosedBit : 0);
        b.U8(0);
        for (const Node2& n : corners) {
            b.F32(static_cast<float>(n.x));
            b.F32(static_cast<float>(n.y));
        }
        return b.bytes;
    }
    // An empty closed list gets no repeated corner, so its count stays 0.
    const bool closing = closed && !corners.empty();
    b.U16(static_cast<uint32_t>(corners.size() + (closing ? 1 : 0)));
    for (const Node2& n : corners) {
        b.F64(n.x);
        b.F64(n.y);
    }
    if (closing) {
        b.F64(corners[0].x);
        b.F64(corners[0].y);
    }
    return b.bytes;
}

// The same as the newer flat layout with 24 bytes per node; closing repeats the first node and
// counts it.
std::vector<uint8_t> SpaceNodes(const std::vector<Node3>& corners, bool closed)
{
    LeBytes b;
    const bool closing = closed && !corners.empty();
    b.U16(static_cast<uint32_t>(corners.size() + (closing ? 1 : 0)));
    auto put = [&b](const Node3& n) {
        b.F64(n.x);
        b.F64(n.y);
        b.F64(n.z);
    };
    for (const Node3& n : corners)
        put(n);
    if (closing)
        put(corners[0]);
    return b.bytes;
}

} // namespace

std::vector<uint8_t> Path2Body(uint32_t version, const std::vector<Node2>& nodes)
{
    return FlatNodes(version, nodes, false);
}

std::vector<uint8_t> Poly2Body(uint32_t version, const std::vector<Node2>& corners)
{
    return FlatNodes(version, corners, true);
}

std::vector<uint8_t> Path3Body(const std::vector<Node3>& nodes)
{
    return SpaceNodes(nodes, false);
}

std::vector<uint8_t> Poly3Body(const std::vector<Node3>& corners)
{
    return SpaceNodes(corners, true);
}

// Below version 25 a polygon is written under the path type, told apart by the closed bit in its
// body.
uint32_t Poly2Type(uint32_t version)
{
    return version < 25 ? kPath2Type : kPoly2Type;
}

namespace {

// Kind, resolution, start and end as doubles, a 16-bit count, then 16 bytes per node, or 24 when
// the template is instantiated with Node3.
template <class Node>
void CurveNodes(LeBytes& b, const CurveFields& c, const std::vector<Node>& nodes)
{
    b.U8(c.kind);
    b.U8(c.res);
    b.F64(c.start);
    b.F64(c.end);
    b.U16(static_cast<uint32_t>(nodes.size()));
    for (const Node& n : nodes) {
        b.F64(n.x);
        b.F64(n.y);
        if constexpr (std::is_same_v<Node, Node3>)
            b.F64(n.z);
    }
}

} // namespace

std::vector<uint8_t> Spline2Body(uint32_t version, const CurveFields& c, const std::vector<Node2>& nodes)
{
    LeBytes b;
    if (version >= 25) {
        CurveNodes(b, c, nodes);
        return b.bytes;
    }
    b.U8(c.kind);
    b.U8(c.res);
    b.F32(static_cast<float>(c.start));
    b.F32(static_cast<float>(c.end));
    b.U16(static_cast<uint32_t>(nodes.size()));
    b.U8(0);
    b.U8(0);
    for (const Node2& n : nodes) {
        b.F32(static_cast<float>(n.x));
        b.F32(static_cast<float>(n.y));
    }
    return b.bytes;
}

std::vector<uint8_t> SPoly2Body(uint32_t version, const CurveFields& c, const std::vector<Node2>& nodes)
{
    // From version 25 the bytes are exactly Spline2Body's; only the oldest layout gets its flags
    // byte set.
    std::vector<uint8_t> b = Spline2Body(version, c, nodes);
    // The flags byte after the oldest layout's count.
    constexpr size_t kOldFlags = 12;
    constexpr uint8_t kClosed = 0x80;
    if (version < 25 && b.size() > kOldFlags)
        b[kOldFlags] = kClosed;
    return b;
}

std::vector<uint8_t> Spline3Body(const CurveFields& c, const std::vector<Node3>& nodes)
{
    LeBytes b;
    CurveNodes(b, c, nodes);
    return b.bytes;
}

// No version parameter: only the layout from 25 is written.
std::vector<uint8_t> Bezier2Body(const CurveFields& c, const std::vector<Node2>& nodes)
{
    LeBytes b;
    CurveNodes(b, c, nodes);
    return b.bytes;
}

// A 13-byte head (two floats, three bytes, a 16-bit count), then double pairs.
std::vector<uint8_t> ArrowBody(const ArrowFields& a, const std::vector<Node2>& nodes)
{
    LeBytes b;
    b.F32(a.length);
    b.F32(a.height);
    b.U8(a.shape);
    b.U8(a.thick);
    b.U8(a.flags);
    b.U16(static_cast<uint32_t>(nodes.size()));
    for (const Node2& n : nodes) {
        b.F64(n.x);
        b.F64(n.y);
    }
    return b.bytes;
}

// Below version 25 splines are written under the path type.
uint32_t Spline2Type(uint32_t version)
{
    return version < 25 ? kPath2Type : kSpline2Type;
}

uint32_t MPoly2Type(uint32_t version)
{
    return version < 25 ? 17 : kMPoly2Type;
}

uint32_t GroupType(uint32_t version)
{
    return version < 25 ? 18 : kGroupType;
}

// Below version 25 the multi-polygon (type 17) has a 2-byte zero head before its embedded members;
// other types have none.
std::vector<uint8_t> EmbeddingHeadBody(uint32_t type)
{
    return std::vector<uint8_t>(type == 17 ? 2 : 0, 0);
}

// Count groups of a line, a point and, from version 25, a 3-D line, with ids counting up from 100.
// The modulo keeps coordinates in multiples of 0.25 up to about 2048, which floats hold exactly;
// for i 5, a is 2.5 and b is -98.75, giving a line from (2.5, -98.75) to (12.5, -101.25).
std::vector<uint8_t> LinesDrawing(uint32_t version, uint32_t count)
{
    DrawingGen g(version);
    g.Table(0, 0, Body(24, 1));
    uint32_t id = 100;
    auto group = [&](uint32_t i) {
        double a = static_cast<double>(i % 4096) * 0.5;
        double b = static_cast<double>(i % 977) * 0.25 - 100.0;
        g.Object(kLine2Type, id++, Line2Body(version, a, b, a + 10.0, b - 2.5));
        g.Object(kPoint2Type, id++, Point2Body(version, b, a));
        // The oldest files know no 3-D line.
        if (version >= 25)
            g.Object(kLine3Type, id++, Line3Body(a, b, 1.5, b, a, -3.25));
    };
    for (uint32_t i = 0; i < count; ++i) {
        group(i);
        // The nested group, built from index count + 1, sits in a sub-list right after group 0,
        // before group 1.
        if (i == 0) {
            g.Open();
            group(count + 1);
            g.Close();
        }
    }
    return g.File();
}

namespace {

// The fill table's ids: the table, then "No Fill" and "Solid".
constexpr uint32_t kCurvesFillTableId = 50;
// The index of the "Solid" entry in the fill table.
constexpr uint32_t kSolidIndex = 1;

} // namespace

// From version 40 the fill names its style record by id: table 50, plus 1, plus index 1, gives 52.
// Below 40 only the fill-style number 1 and the palette colour are used. Between 40 and 43
// CommonFields writes none of these.
FillFields CurvesFill(uint32_t version)
{
    if (version >= 40)
        return {kCurvesFillTableId + 1 + kSolidIndex, 0xFF30A050, 0, 0};
    return {0, 0x01000003, 0, static_cast<uint16_t>(kSolidIndex)};
}

// Each step writes a filled circle, an arc, a filled ellipse and an elliptic arc, plus a 3-D
// circle and arc from version 25: 4 or 6 ids per step.
std::vector<uint8_t> CurvesDrawing(uint32_t version, uint32_t count)
{
    DrawingGen g(version);
    g.Table(0, 0, Body(24, 1));
    DefaultFillTable(g, version, kCurvesFillTableId);
    const FillFields fill = CurvesFill(version);
    uint32_t id = 100;
    for (uint32_t i = 0; i < count; ++i) {
        double a = static_cast<double>(i % 4096) * 0.5;
        double b = static_cast<double>(i % 977) * 0.25 - 100.0;
        g.FilledObject(kCir2Type, id++, Cir2Body(version, a, b, 2.5), fill);
        g.Object(kArc2Type, id++, Arc2Body(version, b, a, 3.0, 0.5, 1.5));
        g.FilledObject(kElp2Type, id++, Elp2Body(version, a, a, 4.0, 0.5, 0.25), fill);
        g.Object(kElA2Type, id++, ElA2Body(version, b, b, 2.0, 0.75, 0.5, 0.25, 2.0));
        // The oldest files know no 3-D circle or arc.
        if (version >= 25) {
            g.Object(kCir3Type, id++, Cir3Body(a, b, 1.5, 2.0, {0.5, 0.25, 0.0}));
            g.Object(kArc3Type, id++, Arc3Body(b, a, -2.0, 1.5, {0.0, 0.5, 0.25}, 0.5, 2.5));
        }
    }
    return g.File();
}

// From version 25: four zero bytes and the origin as three doubles; below 25 the origin is not
// stored and 28 zero bytes stand in its place. The name follows, terminated.
std::vector<uint8_t> SymDefBody(uint32_t version, double x, double y, double z, const std::string& name)
{
    LeBytes b;
    if (version >= 25) {
        b.U32(0);
        for (double v : {x, y, z})
            b.F64(v);
    } else {
        b.Zeros(28);
    }
    RecText(b, version, name, true);
    return b.bytes;
}

// The transform is three rows of four: the scale on the diagonal and x, y in the last column.
// Below version 25: 24 zero bytes, the name in a 36-byte field cut to 35 characters so that at
// least one zero byte ends it, then 12 floats. From 25: a zero byte, the factory byte (only set
// from 40), a 16-bit zero, 12 doubles and the name.
std::vector<uint8_t> SymRefBody(uint32_t version, double x, double y, double scale, const std::string& name,
                                bool factory)
{
    const double columns[3][4] = {{scale, 0, 0, x}, {0, scale, 0, y}, {0, 0, scale, 0}};
    LeBytes b;
    if (version < 25) {
        b.Zeros(24);
        std::string field = name.substr(0, 35);
        for (char c : field)
            b.U8(static_cast<uint8_t>(c));
        b.Zeros(36 - field.size());
        for (const auto& col : columns)
            for (double v : col)
                b.F32(static_cast<float>(v));
        return b.bytes;
    }
    b.U8(0);
    b.U8(version >= 40 && factory ? 1 : 0);
    b.U16(0);
    for (const auto& col : columns)
        for (double v : col)
            b.F64(v);
    RecText(b, version, name, true);
    return b.bytes;
}

uint32_t SymDefType(uint32_t version)
{
    return version < 25 ? 28 : kSymDefType;
}

uint32_t SymRefType(uint32_t version)
{
    return version < 25 ? 29 : kSymRefType;
}

// Three definitions, "Frame", "Door" and "Loop", each with its members in a sub-list; "Door"
// refers to "frame" and "Loop" to "LOOP", its own name in capitals. The top-level references use
// "door", "Loop" (with the factory flag) and "Missing", which names no definition.
std::vector<uint8_t> SymbolsDrawing(uint32_t version)
{
    const uint32_t defType = SymDefType(version);
    const uint32_t refType = SymRefType(version);
    DrawingGen g(version);
    g.Table(0, 0, Body(24, 1));
    DefaultFillTable(g, version, kCurvesFillTableId);
    const FillFields fill = CurvesFill(version);
    uint32_t id = 100;
    g.Object(defType, id++, SymDefBody(version, 0, 0, 0, "Frame"));
    g.Open();
    g.Object(kLine2Type, id++, Line2Body(version, 0, 0, 0, 4));
    g.Close();
    g.Object(defType, id++, SymDefBody(version, 1, 0, 0, "Door"));
    g.Open();
    g.Object(kLine2Type, id++, Line2Body(version, 1, 0, 5, 0));
    g.FilledObject(refType, id++, SymRefBody(version, 1, 0, 1, "frame"), fill);
    g.Close();
    g.Object(defType, id++, SymDefBody(version, 0, 0, 0, "Loop"));
    g.Open();
    g.Object(kLine2Type, id++, Line2Body(version, 0, 0, 1, 1));
    g.FilledObject(refType, id++, SymRefBody(version, 2, 2, 0.5, "LOOP"), fill);
    g.Close();
    g.FilledObject(refType, id++, SymRefBody(version, 100, 0, 1, "door"), fill);
    g.FilledObject(refType, id++, SymRefBody(version, 0, 100, 2, "Loop", true), fill);
    g.FilledObject(refType, id++, SymRefBody(version, 0, 0, 1, "Missing"), fill);
    return g.File();
}

// Each step writes a zigzag spline of ten nodes, a filled multi-polygon of an 8 by 8 square with a
// 4 by 4 square inside, and a group of five lines, plus from version 25 a Bezier of four nodes and
// two arrows over five nodes, one with flags 3.
std::vector<uint8_t> CompoundDrawing(uint32_t version, uint32_t count)
{
    DrawingGen g(version);
    g.Table(0, 0, Body(24, 1));
    DefaultFillTable(g, version, kCurvesFillTableId);
    const FillFields fill = CurvesFill(version);
    // Below version 22 the members travel inside the parent's record; from 22 they follow it in a
    // sub-list.
    const bool embeds = version < 22;
    uint32_t id = 100;
    // The members of a compound object: embedded below 22, else a sub-list.
    auto compound = [&](uint32_t type, bool filled, auto members) {
        // The parent takes its id before its members, so its id is lower than theirs in both
        // layouts.
        const uint32_t own = id++;
        if (embeds) {
            // A separate generator of the same version, so the members' records can be placed
            // whole inside the parent.
            DrawingGen inner(version);
            members(inner);
            // The fill goes by pointer only for filled parents, so a group gets no fill fields.
            g.Embedding(type, own, EmbeddingHeadBody(type), inner, filled ? &fill : nullptr);
            return;
        }
        if (filled)
            g.FilledObject(type, own, {}, fill);
        else
            g.Object(type, own, {});
        g.Open();
        members(g);
        g.Close();
    };
    for (uint32_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i % 4096) * 0.5;
        const double y = static_cast<double>(i % 977) * 0.25 - 100.0;
        std::vector<Node2> wave;
        for (int k = 0; k < 10; ++k)
            wave.push_back({x + k, y + ((k % 2) ? 1.5 : -1.5)});
        g.Object(Spline2Type(version), id++, Spline2Body(version, CurveFields{2, 0, 0.0, 9.0}, wave));
        compound(MPoly2Type(version), true, [&](DrawingGen& d) {
            d.FilledObject(Poly2Type(version), id++, Poly2Body(version, {{x, y}, {x + 8, y}, {x + 8, y + 8}, {x, y + 8}}),
                fill);
            d.FilledObject(Poly2Type(version), id++,
                Poly2Body(version, {{x + 2, y + 2}, {x + 6, y + 2}, {x + 6, y + 6}, {x + 2, y + 6}}), fill);
        });
        compound(GroupType(version), false, [&](DrawingGen& d) {
            for (int k = 0; k < 5; ++k)
                d.Object(kLine2Type, id++, Line2Body(version, x, y + k, x + 4.0, y + k + 0.5));
        });
        if (version >= 25) {
            const std::vector<Node2> quad{{x, y}, {x + 2, y + 4}, {x + 6, y + 4}, {x + 8, y}};
            g.Object(kBezier2Type, id++, Bezier2Body(CurveFields{1, 0, 0.0, 3.0}, quad));
            const std::vector<Node2> five{{x, y}, {x + 2, y + 1}, {x + 4, y}, {x + 6, y + 1}, {x + 8, y}};
            ArrowFields straight;
            straight.flags = 0x3;
            g.Object(kArrowType, id++, ArrowBody(straight, five));
            g.Object(kArrowType, id++, ArrowBody(ArrowFields{}, five));
        }
    }
    return g.File();
}

// The names DamagedDrawing knows; any other name gives an empty vector.
std::vector<std::string> DamageNames()
{
    return {"length0", "overrun", "short15", "short127", "deep70", "rejected-sublist", "cut-stream"};
}

// All but one case are version 49 files that begin with the filler object 100.
std::vector<uint8_t> DamagedDrawing(const std::string& name)
{
    DrawingGen g(49);
    if (name == "short15") {
        // A version 49 file with no records is exactly its 16-byte header, so 15 bytes is one byte
        // short of it.
        std::vector<uint8_t> f = g.File();
        f.resize(15);
        return f;
    }
    if (name == "short127") {
        // A version 25 file with no records is exactly its 128-byte header, cut to one byte short.
        DrawingGen old(25);
        std::vector<uint8_t> f = old.File();
        f.resize(127);
        return f;
    }
    g.Object(kUnknownType, 100, Body(8, 1));
    if (name == "length0") {
        // A record claiming length 0, with type byte 23 after it; ListFrames stops there, so
        // object 101 after it is never listed.
        g.Raw({0, 0, 0, 0, 23, 0});
        g.Object(kUnknownType, 101, Body(8, 2));
    } else if (name == "overrun") {
        LeBytes r;
        // Common fields claiming 4000 bytes, followed by only the 38 bytes of this record, so its
        // length runs past the end of the area.
        r.Raw(g.CommonFields(kUnknownType, 101, 4000));
        r.Raw(Body(8, 2));
        g.Raw(r.bytes);
    } else if (name == "deep70") {
        // Seventy parents, each opening a sub-list inside the one before, then a leaf, seventy
        // closes, and object 301 back at the top level.
        for (uint32_t i = 0; i < 70; ++i) {
            g.Object(kUnknownType, 200 + i, Body(2, static_cast<uint8_t>(i)));
            g.Open();
        }
        g.Object(kUnknownType, 300, {});
        for (int i = 0; i < 70; ++i)
            g.Close();
        g.Object(kUnknownType, 301, {});
    } else if (name == "rejected-sublist") {
        // Long enough for its frame, too short for the common fields.
        LeBytes r;
        // Length 10 covers the length, a 16-bit type and four zero bytes; ListFrames accepts it,
        // needing only 8, but version 49 common fields take 30. Its sub-list holds object 400 and
        // a nested sub-list with 401, and object 402 follows at the top level.
        r.U32(10);
        r.U16(kUnknownType);
        r.U32(0);
        g.Raw(r.bytes);
        g.Open();
        g.Object(kUnknownType, 400, Body(4, 3));
        g.Open();
        g.Object(kUnknownType, 401, {});
        g.Close();
        g.Close();
        g.Object(kUnknownType, 402, Body(4, 4));
    } else if (name == "cut-stream") {
        g.Object(kUnknownType, 101, Body(40, 2));
        // A compressed file cut to its 16-byte header plus the first half of the compressed area.
        std::vector<uint8_t> f = g.File(true);
        f.resize(16 + (f.size() - 16) / 2);
        return f;
    } else {
        return {};
    }
    return g.File();
}

// Lists the records of a finished file as frames of offset, length, type, sub-code and depth. Both
// flags start false; expanded is set once a compressed area was inflated, refused when the
// inflation failed.
std::vector<Frame> ListFrames(const std::vector<uint8_t>& file, bool* expanded, bool* refused)
{
    std::vector<Frame> frames;
    if (expanded)
        *expanded = false;
    if (refused)
        *refused = false;
    // Too short to hold the tag, so nothing is listed.
    if (file.size() < 4)
        return frames;
    // One of two 4-byte tags marks a header from version 40; anything else is taken as the
    // 128-byte older header.
    bool wide = std::memcmp(file.data(), "ORBK", 4) == 0 || std::memcmp(file.data(), "RADO", 4) == 0;
    size_t header = wide ? 16 : 128;
    if (file.size() < header)
        return frames;
    // The version and compressed flag come from the offsets Header writes: bytes 4 to 5 and byte 7
    // for the wide header, bytes 47 and 48 for the old one.
    uint32_t version = wide ? GetLE(file, 4, 2) : file[47];
    bool compressed = wide ? file[7] == 1 : file[48] != 0;
    std::vector<uint8_t> area(file.begin() + static_cast<ptrdiff_t>(header), file.end());
    size_t base = header;
    if (compressed) {
        constexpr size_t kCap = size_t{1} << 30;
        constexpr size_t kRatio = 32;
        constexpr size_t kFloor = size_t{1} << 20;
        // The limit is 32 times the compressed size, at least 1 MiB and at most 1 GiB; areas above
        // cap / 32 take the cap outright, so the multiplication cannot overflow. A 1000-byte area
        // gets 1,048,576 bytes, a 100 MiB area 1 GiB.
        Kept out{{}, std::min(kCap, std::max(kFloor, area.size() > kCap / kRatio ? kCap : area.size() * kRatio))};
        std::pair<const uint8_t*, size_t> in{area.data(), area.size()};
        // Any result other than kDclOk, Keep refusing a block past the limit included, leaves no
        // frames.
        if (DclExplode(TakeAll, &in, Keep, &out) != kDclOk) {
            if (refused)
                *refused = true;
            return frames;
        }
        area = std::move(out.bytes);
        // Offsets of an expanded area count from its own start, while those of a stored area count
        // from the file start.
        base = 0;
        if (expanded)
            *expanded = true;
    }
    uint32_t depth = 0;
    size_t pos = 0;
    // Each record begins with its length, which counts itself; the walk stops at the first length
    // below 4 or one running past the area, and ignores the bytes after it.
    while (pos + 4 <= area.size()) {
        uint32_t len = GetLE(area, pos, 4);
        if (len < 4 || len > area.size() - pos)
            break;
        Frame f{base + pos, len, 0, 0, depth};
        // Records of 4 or 5 bytes are sub-list markers: a 5-byte record carries a type byte, and a
        // 4-byte record counts as type 1. An opening frame keeps the outer depth while the depth
        // rises after it; a close takes the depth it returns to, and a close at depth 0 leaves it
        // at 0.
        if (len == 5 || len == 4) {
            f.type = len == 5 ? area[pos + 4] : 1;
            if (f.type == 0)
                ++depth;
            else if (f.type == 1 && depth > 0)
                f.depth = --depth;
        } else {
            // The type, and the sub-code when there is one, are 16-bit from version 40 and 8-bit
            // before; a record too short to hold both stops the walk.
            int field = version >= 40 ? 2 : 1;
            if (len < 4u + 2 * field)
                break;
            f.type = GetLE(area, pos + 4, field);
            // Only tables, the 130 and 131 blocks and type 254 carry a sub-code, read right after
            // the type; LinkRefRecord's type 254 gives sub-code 3.
            bool hasSub = f.type == 0 || f.type == 130 || f.type == 131 || f.type == 254;
            f.sub = hasSub ? GetLE(area, pos + 4 + field, field) : 0;
        }
        frames.push_back(f);
        pos += len;
    }
    return frames;
}

// Hostile drawings.

std::vector<uint8_t> DeepDrawing(uint32_t levels)
{
    // Levels nested empty parents with ids from 1000, each opening a sub-list, then as many
    // closes.
    DrawingGen g(49);
    for (uint32_t i = 0; i < levels; ++i) {
        g.Object(kUnknownType, 1000 + i, {});
        g.Open();
    }
    for (uint32_t i = 0; i < levels; ++i)
        g.Close();
    return g.File();
}

std::vector<uint8_t> InflatingDrawing(size_t expandedBytes)
{
    // One record of 32 bytes, then copies of it: each match takes 518 bytes
    // from 32 back, and 16 matches make whole records again.
    DrawingGen g(49);
    // At version 49 the 30 bytes of common fields and a 2-byte body make the 32-byte record the
    // matches copy.
    g.Object(kUnknownType, 0, Body(2, 7));
    const std::vector<uint8_t>& rec = g.Records();
    // The header of an empty compressed file, cut to its 16 bytes so its compressed flag stays
    // set, with the expanded stream then written after it.
    std::vector<uint8_t> file = DrawingGen(49).File(true);
    file.resize(16);
    BitOut out;
    out.Put(0, 8);              // literals as raw bytes
    out.Put(6, 8);              // 4 KB dictionary
    for (uint8_t b : rec) {
        out.Put(0, 1);
        out.Put(b, 8);
    }
    constexpr uint32_t kMatch = 518;
    constexpr uint32_t kMatchesPerRound = 16;
    // Rounds of 16 matches of 518 bytes, 8288 bytes or 259 whole records each, rounded up: 1 MiB
    // asks for 127 rounds and expands to 32 + 127 × 8288 = 1,052,608 bytes.
    size_t rounds = (expandedBytes + kMatch * kMatchesPerRound - 1) / (kMatch * kMatchesPerRound);
    for (size_t r = 0; r < rounds; ++r) {
        for (uint32_t m = 0; m < kMatchesPerRound; ++m) {
            out.Put(1, 1);                  // a match
            out.Put(0, 7);                  // the longest lengths' code
            out.Put(kMatch - 264, 8);       // 518 = 264 + 254
            out.Put(3, 2);                  // distance's high bits 0
            // The six low bits hold the record size less one, 31 here.
            out.Put(static_cast<uint32_t>(rec.size() - 1), 6);
        }
    }
    out.Put(1, 1);                          // the end: length 519
    out.Put(0, 7);
    out.Put(0xFF, 8);
    out.Flush();
    file.insert(file.end(), out.bytes.begin(), out.bytes.end());
    return file;
}

// A version 49 header whose next-id field holds nextId, and one filler object with objectId, both
// chosen by the caller.
std::vector<uint8_t> ClaimedCounterDrawing(uint32_t nextId, uint32_t objectId)
{
    DrawingGen g(49);
    HeaderFields h;
    h.nextId = nextId;
    g.Table(0, 0, HeaderBody(49, h));
    g.Object(kUnknownType, objectId, Body(4, 1));
    return g.File();
}

namespace {

constexpr uint32_t kBombVersion = 49;
constexpr uint32_t kBombNextId = 100000;
constexpr uint32_t kBombFillTableId = 50;
// The third entry of the table: the symbol fill or the hatch.
constexpr uint32_t kBombFillId = kBombFillTableId + 3;
constexpr uint32_t kBombFillIndex = 258;

// A version 49 header with next id 100000, then the fill table under id 50 with the given entries;
// the generator is returned by value for the caller to extend.
DrawingGen BombStart(const std::vector<FillEntry>& fills)
{
    DrawingGen g(kBombVersion);
    HeaderFields h;
    h.nextId = kBombNextId;
    g.Table(0, 0, HeaderBody(kBombVersion, h));
    FillTableWith(g, kBombVersion, kBombFillTableId, fills);
    return g;
}

// Circles of radius 100 one over the other, each filled with the table's
// third entry: every fill covers the whole view.
void BombCircles(DrawingGen& g, uint32_t circles, uint32_t id)
{
    const FillFields fill{kBombFillId, 0xFF30A050, 0, 0};
    // Ids count up from id, one per circle, and all the circles share the centre at the origin.
    for (uint32_t i = 0; i < circles; ++i)
        g.FilledObject(kCir2Type, id++, Cir2Body(kBombVersion, 0, 0, 100), fill);
}

// The name of definition i: "T" and the number.
std::string LevelName(uint32_t i)
{
    // For i 12 the name is "T12".
    std::string name("T");
    name.append(std::to_string(i));
    return name;
}

} // namespace

// Level i defines T<i> as a line plus, except at the last level, two half-scale references to
// T<i+1>; one top reference draws T0. Drawing it reaches 2^i copies of level i, so 20 levels give
// 2^20 - 1 = 1,048,575 lines, 524,288 of them from the last level.
std::vector<uint8_t> SymbolBombDrawing(uint32_t levels)
{
    DrawingGen g = BombStart({});
    const FillFields fill = CurvesFill(kBombVersion);
    uint32_t id = 100;
    for (uint32_t i = 0; i < levels; ++i) {
        g.Object(kSymDefType, id++, SymDefBody(kBombVersion, 0, 0, 0, LevelName(i)));
        g.Open();
        g.Object(kLine2Type, id++, Line2Body(kBombVersion, 0, 0, 100, 0));
        if (i + 1 < levels)
            for (double x : {0.0, 50.0})
                g.FilledObject(kSymRefType, id++, SymRefBody(kBombVersion, x, 10, 0.5, LevelName(i + 1)), fill);
        g.Close();
    }
    g.FilledObject(kSymRefType, id++, SymRefBody(kBombVersion, 0, 0, 1, LevelName(0)), fill);
    return g.File();
}

std::vector<uint8_t> SymbolFilledCircles(uint32_t circles, double step)
{
    LeBytes data;
    // The entry's data: seven doubles with step in the second and third, a zero word, then the
    // name "S" as a 16-bit text matching the symbol defined below.
    for (double v : {2.0, step, step, 1e-3, 1e-3, 0.0, 0.0})
        data.F64(v);
    data.U32(0);
    Name16(data, "S");
    DrawingGen g = BombStart({{"Dense", 5, kBombFillIndex, 143, 0, data.bytes}});
    uint32_t id = 100;
    // Symbol "S" is a cross of two diagonals over the unit square.
    g.Object(kSymDefType, id++, SymDefBody(kBombVersion, 0, 0, 0, "S"));
    g.Open();
    g.Object(kLine2Type, id++, Line2Body(kBombVersion, 0, 0, 1, 1));
    g.Object(kLine2Type, id++, Line2Body(kBombVersion, 0, 1, 1, 0));
    g.Close();
    BombCircles(g, circles, id);
    return g.File();
}

std::vector<uint8_t> HatchedCircles(uint32_t circles, float spacing)
{
    // The hatch data: a double, a word of 1, a float 1, five floats ending with spacing, and a
    // zero word.
    LeBytes data;
    data.F64(2.0);
    data.U32(1);
    data.F32(1.0f);
    for (float v : {0.5f, 0.0f, 0.0f, 0.0f, spacing})
        data.F32(v);
    data.U32(0);
    DrawingGen g = BombStart({{"Dense", 3, kBombFillIndex, 141, 0, data.bytes}});
    BombCircles(g, circles, 100);
    return g.File();
}

std::vector<uint8_t> IdChainDrawing(uint32_t count, uint32_t leap)
{
    DrawingGen g(49);
    // A default header, then count vertical unit lines whose ids start at 100 and step by leap.
    g.Table(0, 0, HeaderBody(49, {}));
    for (uint32_t i = 0; i < count; ++i)
        g.Object(kLine2Type, 100 + i * leap, Line2Body(49, i, 0, i, 1));
    return g.File();
}

// The style head is 51 bytes. From version 40 the template follows as a 16-bit text. Below 40 it
// fills a 65-byte field, cut to 64 characters and zero-padded, unless templateZero is false; then
// it is padded with 'x' to all 65 bytes, so no zero ends it, and an empty template becomes 65 'x'.
std::vector<uint8_t> DimFront(uint32_t version, const DimStyle& s)
{
    LeBytes b;
    b.U16(s.styleId);
    b.U16(s.flags);
    for (float f : {s.ldrExt, s.ldrOfst, s.tolPlus, s.tolMinus, s.spacing, s.valScale, s.arrowLength, s.arrowHeight})
        b.F32(f);
    for (uint8_t v : {s.arrowShape, s.arrowThick, s.decimals, s.lnThick})
        b.U8(v);
    b.F32(s.txHeight);
    b.U16(s.fontId);
    for (uint8_t v : {s.txLnThick, s.vpos, s.hpos, s.spare, s.tolfmt})
        b.U8(v);
    if (version >= 40) {
        Name16(b, s.templ);
        return b.bytes;
    }
    constexpr size_t kField = 65;
    std::string t = s.templ.substr(0, kField - 1);
    if (!s.templateZero)
        t.resize(kField, 'x');
    for (char c : t)
        b.U8(static_cast<uint8_t>(c));
    b.Zeros(kField - t.size());
    return b.bytes;
}

// The style head, nine doubles, the arrows and flags bytes, then the text.
std::vector<uint8_t> LDim2Body(uint32_t version, const DimStyle& s, const LDimFields& f, const std::string& text)
{
    LeBytes b;
    b.Raw(DimFront(version, s));
    for (double v : {f.ox, f.oy, f.tx, f.ty, f.bang, f.ldrlen0, f.ldrlen1, f.realdist, f.dispdist})
        b.F64(v);
    b.U8(static_cast<uint8_t>(f.arrows));
    b.U8(static_cast<uint8_t>(f.flags));
    RecText(b, version, text, true);
    return b.bytes;
}

// The style head, five points, the displayed distance, eight zero bytes and the flags byte, then
// the text.
std::vector<uint8_t> CDim2Body(uint32_t version, const DimStyle& s, const CDimFields& f, const std::string& text)
{
    LeBytes b;
    b.Raw(DimFront(version, s));
    for (const Node2& p : {f.origin, f.arworg, f.bendorg, f.ldrorg, f.txorg}) {
        b.F64(p.x);
        b.F64(p.y);
    }
    b.F64(f.dispdist);
    b.Zeros(8);
    b.U8(static_cast<uint8_t>(f.flags));
    RecText(b, version, text, true);
    return b.bytes;
}

// The style head, ten doubles, the arrows and flags bytes, then the text.
std::vector<uint8_t> ADim2Body(uint32_t version, const DimStyle& s, const ADimFields& f, const std::string& text)
{
    LeBytes b;
    b.Raw(DimFront(version, s));
    for (double v : {f.cx, f.cy, f.radius, f.start, f.sweep, f.l0, f.l1, f.tx, f.ty, f.dispdist})
        b.F64(v);
    b.U8(static_cast<uint8_t>(f.arrows));
    b.U8(static_cast<uint8_t>(f.flags));
    RecText(b, version, text, true);
    return b.bytes;
}

// A non-negative count is stored as given, even when it differs from the number of ordinates
// written; a negative count stores the real number.
std::vector<uint8_t> ODim2Body(uint32_t version, const DimStyle& s, const ODimFields& f)
{
    LeBytes b;
    b.Raw(DimFront(version, s));
    b.U16(f.count >= 0 ? static_cast<uint32_t>(f.count) : static_cast<uint32_t>(f.ordinates.size()));
    b.F32(f.bearing);
    for (double v : {f.ox, f.oy, f.orglen})
        b.F64(v);
    for (const Node2& o : f.ordinates) {
        b.F64(o.x);
        b.F64(o.y);
    }
    return b.bytes;
}

// Each step writes one linear, one C-type, one angular (a quarter turn) and one ordinate dimension
// with the default style and empty texts.
std::vector<uint8_t> DimsDrawing(uint32_t version, uint32_t count)
{
    DrawingGen g(version);
    g.Table(0, 0, Body(24, 1));
    const DimStyle style;
    uint32_t id = 100;
    for (uint32_t i = 0; i < count; ++i) {
        const double a = static_cast<double>(i % 4096) * 0.5;
        const double b = static_cast<double>(i % 977) * 0.25 - 100.0;
        LDimFields l;
        l.ox = a;
        l.oy = b;
        l.ldrlen0 = l.ldrlen1 = -1.0;
        l.realdist = 2.5;
        g.Object(kLDim2Type, id++, LDim2Body(version, style, l, ""));
        CDimFields c;
        c.origin = {a, b};
        c.arworg = {a + 2.0, b};
        c.flags = 1;
        g.Object(kCDim2Type, id++, CDim2Body(version, style, c, ""));
        ADimFields an;
        an.cx = b;
        an.cy = a;
        an.sweep = 3.141592654 / 2;
        an.flags = 3;
        g.Object(kADim2Type, id++, ADim2Body(version, style, an, ""));
        ODimFields o;
        o.ox = a;
        o.oy = b;
        o.ordinates = {{2.0, 0.5}, {-1.0, 0.5}};
        g.Object(kODim2Type, id++, ODim2Body(version, style, o));
    }
    return g.File();
}

// Books, pages, paragraph texts and indexes.
namespace {

// Common to the box records: a 16-bit version, the text colour and four doubles, 38 bytes.
void BoxFront(LeBytes& b, uint16_t bodyVersion, const BoxFields& f)
{
    b.U16(bodyVersion);
    b.U32(f.textColor);
    b.F64(f.x);
    b.F64(f.y);
    b.F64(f.w);
    b.F64(f.h);
}

}  // namespace

// The show-margin byte exists only from body version 1; three zero bytes follow the title.
std::vector<uint8_t> BookBody(uint32_t version, const BookFields& f, const std::string& title)
{
    LeBytes b;
    BoxFront(b, f.bodyVersion, f.box);
    for (double v : {f.px, f.py, f.pw, f.ph, f.box.txHeight, f.lineSpacing, f.box.mx, f.box.my})
        b.F64(v);
    b.U32(f.box.txFlags);
    b.U8(f.box.factory);
    b.U8(f.box.outline);
    b.U8(f.printBackground);
    b.U8(f.showTitle);
    if (f.bodyVersion >= 1)
        b.U8(f.showMargin);
    b.U8(f.box.justify);
    b.U8(f.titleFormat);
    b.U32(f.box.font);
    b.U32(f.curPage);
    b.U32(f.fillColor);
    b.U32(f.fillStyle);
    b.U32(f.fillThird);
    RecText(b, version, title, true);
    b.Zeros(3);
    return b.bytes;
}

std::vector<uint8_t> PageBody(uint32_t version, const PageFields& f, const std::string& title)
{
    LeBytes b;
    BoxFront(b, 0, f.box);
    for (double v : {f.box.txHeight, f.box.mx, f.box.my})
        b.F64(v);
    b.U32(f.box.txFlags);
    // Seven flag bytes, each written through U8 in this order.
    for (uint32_t v : {uint32_t{f.box.factory}, uint32_t{f.box.outline}, uint32_t{f.showMargin},
             uint32_t{f.showTitle}, uint32_t{f.indexPage}, uint32_t{f.box.justify}, uint32_t{f.titleFormat}})
        b.U8(v);
    b.U32(f.box.font);
    RecText(b, version, title, true);
    b.Zeros(3);
    return b.bytes;
}

// Each layout step adds fields: 1 the check bytes, 2 the justification, 4 the shadow and 3 the
// font word. The shadow is written before the font, so layout 4 stores justification, shadow and
// font in that order.
std::vector<uint8_t> PTextBody(uint32_t version, const PTextFields& f, const std::string& text)
{
    LeBytes b;
    BoxFront(b, f.layout, f.box);
    for (double v : {f.box.txHeight, f.box.mx, f.box.my})
        b.F64(v);
    b.U32(f.box.txFlags);
    b.U8(f.box.factory);
    b.U8(f.box.outline);
    b.U8(f.autosize);
    if (f.layout >= 1) {
        b.U8(f.checked);
        b.U8(f.hasCheck);
    }
    if (f.layout >= 2)
        b.U8(f.box.justify);
    if (f.layout >= 4)
        b.U8(f.shadow);
    if (f.layout >= 3)
        b.U32(f.box.font);
    RecText(b, version, text, true);
    return b.bytes;
}

// No version parameter and no text: the box head, three doubles, the flags, three bytes and two
// words.
std::vector<uint8_t> IndexBody(const IndexFields& f)
{
    LeBytes b;
    BoxFront(b, 0, f.box);
    for (double v : {f.box.txHeight, f.box.mx, f.box.my})
        b.F64(v);
    b.U32(f.box.txFlags);
    b.U8(f.box.outline);
    b.U8(f.box.justify);
    b.U8(f.kind);
    b.U32(f.box.font);
    b.U32(f.options);
    return b.bytes;
}

// ---------------------------------------------------------------------------
// Multi-line texts, diagram shapes and shape links.

std::vector<uint8_t> MTextBody(uint32_t version, const MTextFields& f, const std::string& text, bool terminated)
{
    LeBytes b;
    for (double v : {f.x, f.y, f.width, f.height})
        b.F64(v);
    for (float v : {f.textHeight, f.stretch, f.bearing, f.spacing})
        b.F32(v);
    b.U16(f.styleId);
    b.U16(f.font);
    b.U16(f.flags);
    b.U8(f.justification);
    b.U8(f.factory);
    RecText(b, version, text, terminated);
    return b.bytes;
}

// Record version 1 adds the open byte and version 2 the shadow byte, before the label.
std::vector<uint8_t> GShapeBody(uint32_t version, const GShapeFields& f, const std::string& label, bool terminated)
{
    LeBytes b;
    b.U8(f.recVersion);
    for (double v : {f.cx, f.cy, f.width, f.height, f.textHeight, f.radius})
        b.F64(v);
    b.U32(f.textColor);
    b.U32(f.font);
    b.U16(f.kind);
    b.U8(f.factory);
    if (f.recVersion >= 1)
        b.U8(f.open);
    if (f.recVersion >= 2)
        b.U8(f.shadow);
    RecText(b, version, label, terminated);
    return b.bytes;
}

// A fixed 13-byte body with no text.
std::vector<uint8_t> GSLinkBody(const GSLinkFields& f)
{
    LeBytes b;
    b.U8(f.recVersion);
    b.U8(f.type);
    b.F32(f.length);
    b.F32(f.width);
    b.U8(f.shape);
    b.U8(f.thick);
    b.U8(f.flags);
    return b.bytes;
}

// Built whole instead of through Object, with the head laid out as from version 40: 16-bit type
// and sub-code and a 32-bit id. The 24 bytes of head and words plus six doubles make the 72 bytes
// stored as its length.
std::vector<uint8_t> LinkRefRecord(uint32_t id, uint32_t use, uint32_t refId, uint32_t point, double x, double y)
{
    // The record head (length, type 254, kind 3, id), then the use number,
    // the object, the question asked of it (its link point by index) with
    // the index as the first coordinate, and the point last resolved.
    constexpr uint32_t kRecordLength = 72;
    constexpr uint32_t kAskLinkPoint = 18;
    LeBytes b;
    b.U32(kRecordLength);
    b.U16(254);
    b.U16(3);
    b.U32(id);
    b.U32(use);
    b.U32(refId);
    b.U32(kAskLinkPoint);
    for (double v : {static_cast<double>(point), 0.0, 0.0, x, y, 0.0})
        b.F64(v);
    return b.bytes;
}

std::vector<uint8_t> DiagramDrawing(uint32_t count)
{
    constexpr uint32_t kVersion = 49;
    DrawingGen g(kVersion);
    HeaderFields h;
    // The first step uses three ids and each later step four, so count 3 uses ids 100 to 110 and
    // sets 114, above every id handed out.
    h.nextId = 100 + 4 * count + 2;
    g.Table(0, 0, HeaderBody(kVersion, h));
    uint32_t id = 100;
    uint32_t before = 0;
    GShapeFields last;
    for (uint32_t i = 0; i < count; ++i) {
        GShapeFields f;
        // A thousand shapes per row, 3 apart in x, with rows 2 apart; kind cycles through 0 to 6.
        f.cx = static_cast<double>(i % 1000) * 3.0;
        f.cy = static_cast<double>(i / 1000) * 2.0;
        f.kind = static_cast<uint16_t>(i % 7);
        const uint32_t shape = id++;
        if (i == 0)
            f.open = 1;
        g.FilledObject(kGShapeType, shape, GShapeBody(kVersion, f, "Step " + std::to_string(i)), FillFields{});
        if (i == 0) {
            // The first shape holds an open container, which holds a
            // multi-line text.
            g.Open();
            GShapeFields inner;
            inner.open = 1;
            inner.width = 1.5;
            inner.height = 0.75;
            g.FilledObject(kGShapeType, id++, GShapeBody(kVersion, inner, "Inner"), FillFields{});
            g.Open();
            g.Object(kMTextType, id++, MTextBody(kVersion, MTextFields{}, "Line one\nline two"));
            g.Close();
            g.Close();
            // The first shape becomes the start of the link written in the next step.
            before = shape;
            last = f;
            continue;
        }
        // Each later shape gets a link object whose sub-list holds two references: use 1 to the
        // previous shape's point 3 and use 2 to this shape's point 2.
        g.Object(kGSLinkType, id++, GSLinkBody(GSLinkFields{}));
        g.Open();
        // From the middle of the right edge of the shape before to the
        // middle of the left edge of this one.
        g.Raw(LinkRefRecord(id++, 1, before, 3, last.cx + last.width / 2, last.cy));
        g.Raw(LinkRefRecord(id++, 2, shape, 2, f.cx - f.width / 2, f.cy));
        g.Close();
        before = shape;
        last = f;
    }
    return g.File();
}

std::vector<uint8_t> XLinkBody(uint32_t version, const XLinkFields& f, const std::string& text,
                               const std::string& imageName)
{
    LeBytes b;
    b.U16(f.bodyVersion);
    for (double v : {f.x, f.y, f.width, f.height, f.textHeight})
        b.F64(v);
    b.U32(f.textColor);
    b.U32(f.flags);
    b.U32(f.font);
    // The cache index and mode exist only when the body version is non-zero; two texts follow.
    if (f.bodyVersion != 0) {
        b.U32(f.cacheIndex);
        b.U32(f.mode);
    }
    RecText(b, version, text, true);
    RecText(b, version, imageName, true);
    return b.bytes;
}

std::vector<uint8_t> ImageBody(uint32_t version, const ImageFields& f, const std::string& name)
{
    LeBytes b;
    b.U16(0);
    for (double v : {f.x, f.y, f.z, f.rx, f.ry, f.rz})
        b.F64(v);
    // The scale is stored as a 32-bit integer.
    b.U32(static_cast<uint32_t>(f.scale));
    b.U8(f.factory);
    RecText(b, version, name, true);
    // endsAfterName ends the body right after the name; a copy kind of 0 ends it after that byte.
    if (f.endsAfterName)
        return b.bytes;
    b.U8(f.copyKind);
    if (f.copyKind == 0)
        return b.bytes;
    // The size is written as given, not taken from copy's length, followed by the width, the
    // height and two zero words.
    for (uint32_t v : {f.size, f.width, f.height, 0u, 0u})
        b.U32(v);
    b.U8(0);
    b.bytes.insert(b.bytes.end(), f.copy.begin(), f.copy.end());
    return b.bytes;
}

std::vector<uint8_t> FactoryBody(uint32_t version, uint32_t displayId, uint32_t protoId, uint8_t factory,
                                 const std::string& tooltip)
{
    LeBytes b;
    b.U16(0);
    b.U32(displayId);
    b.U32(protoId);
    b.U8(factory);
    RecText(b, version, tooltip, true);
    return b.bytes;
}

std::vector<uint8_t> ToolPaletteBody(uint32_t version, const ToolPaletteFields& f, const std::string& label)
{
    LeBytes b;
    b.U16(f.bodyVersion);
    b.U32(f.textColor);
    for (double v : {f.x, f.y, f.z, f.width, f.height, f.depth, f.textHeight, f.marginX, f.marginY, f.radius})
        b.F64(v);
    b.U32(f.reserved);
    b.U8(f.factory);
    RecText(b, version, label, !f.unterminated);
    if (f.noMarker)
        return b.bytes;
    b.U16(f.marker);
    b.U8(f.showLabel);
    return b.bytes;
}

// 72 bytes: a 16-bit zero, then 70 copies of filler.
std::vector<uint8_t> DGridBody(uint8_t filler)
{
    LeBytes b;
    b.U16(0);
    b.bytes.insert(b.bytes.end(), 70, filler);
    return b.bytes;
}

std::vector<uint8_t> CalendarBody(uint32_t version, const CalendarFields& f, const std::string& name)
{
    LeBytes b;
    b.U16(f.recVersion);
    for (double v : {f.x, f.y, f.w, f.h, f.textHeight})
        b.F64(v);
    // The 64-bit date is split into two words, low word first.
    b.U32(static_cast<uint32_t>(f.date));
    b.U32(static_cast<uint32_t>(f.date >> 32));
    b.U32(f.textColor);
    b.U32(f.font);
    b.U32(f.flags);
    b.U8(f.factory);
    RecText(b, version, name, true);
    // The trailing zero byte is left out when endsAfterName is set.
    if (!f.endsAfterName)
        b.U8(0);
    return b.bytes;
}

// 17 bytes: a zero byte, then the start and end as 64-bit values, each low word first.
std::vector<uint8_t> DayDataBody(uint64_t start, uint64_t end)
{
    LeBytes b;
    b.U8(0);
    for (uint64_t t : {start, end}) {
        b.U32(static_cast<uint32_t>(t));
        b.U32(static_cast<uint32_t>(t >> 32));
    }
    return b.bytes;
}

} // namespace kvdrawgen
