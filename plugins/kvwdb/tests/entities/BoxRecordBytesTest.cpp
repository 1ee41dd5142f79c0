// The records of the box objects (book, page, paragraph text, index,
// calendar, external link) and of the tool palette and the diagram shape,
// byte for byte. Each object reads a body in which every field holds a
// value other than a new object's, then writes it at 25 and at 49; the
// bytes are those the drawings of both generations hold. What it writes
// reads back into a new object that writes the same bytes, and a copy that
// replaces the object writes them too.
#include "../support/KvwDocFixture.h"
#include "../support/KvwRecordBytes.h"

#include <DrawGen.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "basekit/attributes/IRefList.h"

namespace kvboxbytes {

namespace {

using Bytes = std::vector<uint8_t>;
using kvdrawgen::LeBytes;
using kvrecordbytes::Read;

std::string Hex(const Bytes& b)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t v : b) {
        out.push_back(kDigits[v >> 4]);
        out.push_back(kDigits[v & 15]);
    }
    return out;
}

void Doubles(LeBytes& b, std::initializer_list<double> values)
{
    for (double v : values)
        b.F64(v);
}

// Book: body version 1, every flag away from a new book's.
Bytes BookBody()
{
    LeBytes b;
    b.U16(1);
    b.U32(0xFF123456);
    Doubles(b, {1.5, 9.25, 6.5, 4.75, 1.75, 8.5, 5.25, 3.5, 0.375, 1.625, 0.25, 0.125});
    b.U32(0x200);
    for (uint32_t v : {1, 0, 1, 0, 0})   // factory, outline, print background, show title, show margin
        b.U8(v);
    b.U8(2);                             // justify
    b.U8(0);                             // title format
    b.U32(7);                            // font
    b.U32(3);                            // current page
    for (uint32_t v : {0xFF00AA55u, 4u, 9u})
        b.U32(v);
    kvdrawgen::Name16(b, "Atlas");
    b.Zeros(3);
    return b.bytes;
}

Bytes PageBody()
{
    LeBytes b;
    b.U16(0);
    b.U32(0xFF654321);
    Doubles(b, {2.5, 7.5, 3.25, 2.125, 0.3125, 0.2, 0.15});
    b.U32(0x201);
    for (uint32_t v : {1, 0, 0, 0, 1})   // factory, outline, show margin, show title, index page
        b.U8(v);
    b.U8(1);
    b.U8(0);
    b.U32(11);
    kvdrawgen::Name16(b, "Chapter");
    b.Zeros(3);
    return b.bytes;
}

Bytes PTextBody()
{
    LeBytes b;
    b.U16(4);
    b.U32(0xFF0F1E2D);
    Doubles(b, {3.5, 6.25, 4.5, 1.25, 0.4375, 0.0625, 0.09375});
    b.U32(0x203);
    for (uint32_t v : {1, 0, 0, 1, 1})   // factory, outline, autosize, checked, check box
        b.U8(v);
    b.U8(2);                             // justify
    b.U8(1);                             // shadow
    b.U32(13);
    kvdrawgen::Name16(b, "Body text");
    return b.bytes;
}

Bytes IndexBody()
{
    LeBytes b;
    b.U16(0);
    b.U32(0xFF2468AC);
    Doubles(b, {4.5, 5.5, 2.75, 3.75, 0.1875, 0.3, 0.35});
    b.U32(0x205);
    b.U8(0);      // outline
    b.U8(2);      // justify
    b.U8(0);      // kind: sheets, the only one
    b.U32(17);
    b.U32(0);     // not numbered
    return b.bytes;
}

// Not today's date: auto-today off, the week from Monday, a shadow.
Bytes CalendarBody()
{
    LeBytes b;
    b.U16(1);
    Doubles(b, {5.5, 4.25, 7.25, 5.75, 0.21875});
    b.U32(0x89ABCDEF);
    b.U32(0x01234567);
    b.U32(0xFF13579B);
    b.U32(19);
    b.U32(6);
    b.U8(1);
    kvdrawgen::Name16(b, "Rota");
    b.U8(0);
    return b.bytes;
}

// Icon with label, a shadow and a flag bit of its own, a cache index, an
// image name that names no file.
Bytes XLinkBody()
{
    LeBytes b;
    b.U16(1);
    Doubles(b, {6.5, 3.25, 2.25, 0.875, 0.15625});
    b.U32(0xFF9ABCDE);
    b.U32(0x12);
    b.U32(23);
    b.U32(5);
    b.U32(2);
    kvdrawgen::Name16(b, "Home page");
    kvdrawgen::Name16(b, "no-such-folder/site.png");
    return b.bytes;
}

Bytes PaletteBody()
{
    LeBytes b;
    b.U16(1);
    b.U32(0xFF102938);
    Doubles(b, {7.5, 2.25, 0.5, 3.125, 2.625, 1.5, 0.28125, 0.05, 0.07, 0.34375});
    b.U32(29);    // reserved word
    b.U8(1);      // factory
    kvdrawgen::Name16(b, "Tools");
    b.U16(1);
    b.U8(0);      // label hidden
    return b.bytes;
}

Bytes GShapeBody()
{
    LeBytes b;
    b.U8(2);
    Doubles(b, {8.5, 1.25, 3.375, 1.875, 0.40625, 0.46875});
    b.U32(0xFF564738);
    b.U32(31);
    b.U16(3);     // terminal
    b.U8(1);      // factory
    b.U8(1);      // open container
    b.U8(1);      // shadow
    kvdrawgen::Name16(b, "Start");
    return b.bytes;
}

struct Kind {
    const char* name;
    uint32_t type;
    Bytes (*body)();
    size_t fixed;   // the body's bytes before its first text
    const char* at25;
    const char* at49;
};

// Captured from the writers as they stood when each kind was first given
// a body with every field set.
const Kind kKinds[] = {
    {"book", KVWREC_BOOK, BookBody, 133,
        "0100563412ff000000000000f83f00000000008022400000000000001a400000000000001340000000000000"
        "fc3f000000000000214000000000000015400000000000000c40000000000000d83f000000000000fa3f0000"
        "00000000d03f000000000000c03f0002000001000100000200070000000300000055aa00ff04000000090000"
        "0041746c617300000000",
        "0100563412ff000000000000f83f00000000008022400000000000001a400000000000001340000000000000"
        "fc3f000000000000214000000000000015400000000000000c40000000000000d83f000000000000fa3f0000"
        "00000000d03f000000000000c03f0002000001000100000200070000000300000055aa00ff04000000090000"
        "00410074006c00610073000000000000"},
    {"page", KVWREC_PAGE, PageBody, 77,
        "0000214365ff00000000000004400000000000001e400000000000000a400000000000000140000000000000"
        "d43f9a9999999999c93f333333333333c33f01020000010000000101000b0000004368617074657200000000",
        "0000214365ff00000000000004400000000000001e400000000000000a400000000000000140000000000000"
        "d43f9a9999999999c93f333333333333c33f01020000010000000101000b0000004300680061007000740065"
        "0072000000000000"},
    {"paragraph text", KVWREC_PTEXT, PTextBody, 77,
        "04002d1e0fff0000000000000c4000000000000019400000000000001240000000000000f43f000000000000"
        "dc3f000000000000b03f000000000000b83f03020000010000010102010d000000426f6479207465787400",
        "04002d1e0fff0000000000000c4000000000000019400000000000001240000000000000f43f000000000000"
        "dc3f000000000000b03f000000000000b83f03020000010000010102010d00000042006f0064007900200074"
        "006500780074000000"},
    {"index", KVWREC_INDEX, IndexBody, 77,
        "0000ac6824ff0000000000001240000000000000164000000000000006400000000000000e40000000000000"
        "c83f333333333333d33f666666666666d63f050200000002001100000000000000",
        "0000ac6824ff0000000000001240000000000000164000000000000006400000000000000e40000000000000"
        "c83f333333333333d33f666666666666d63f050200000002001100000000000000"},
    {"calendar", KVWREC_CALENDAR, CalendarBody, 63,
        "0100000000000000164000000000000011400000000000001d400000000000001740000000000000cc3fefcd"
        "ab89674523019b5713ff130000000600000001526f74610000",
        "0100000000000000164000000000000011400000000000001d400000000000001740000000000000cc3fefcd"
        "ab89674523019b5713ff13000000060000000152006f0074006100000000"},
    {"external link", KVWREC_XLINK, XLinkBody, 62,
        "01000000000000001a400000000000000a400000000000000240000000000000ec3f000000000000c43fdebc"
        "9aff12000000170000000500000002000000486f6d652070616765006e6f2d737563682d666f6c6465722f73"
        "6974652e706e6700",
        "01000000000000001a400000000000000a400000000000000240000000000000ec3f000000000000c43fdebc"
        "9aff1200000017000000050000000200000048006f006d0065002000700061006700650000006e006f002d00"
        "73007500630068002d0066006f006c006400650072002f0073006900740065002e0070006e0067000000"},
    {"tool palette", KVWREC_TOOLPALETTE, PaletteBody, 91,
        "0100382910ff0000000000001e400000000000000240000000000000e03f0000000000000940000000000000"
        "0540000000000000f83f000000000000d23f9a9999999999a93fec51b81e85ebb13f000000000000d63f1d00"
        "000001546f6f6c7300010000",
        "0100382910ff0000000000001e400000000000000240000000000000e03f0000000000000940000000000000"
        "0540000000000000f83f000000000000d23f9a9999999999a93fec51b81e85ebb13f000000000000d63f1d00"
        "00000154006f006f006c0073000000010000"},
    {"diagram shape", KVWREC_GSHAPE, GShapeBody, 62,
        "020000000000002140000000000000f43f0000000000000b40000000000000fe3f000000000000da3f000000"
        "000000de3f384756ff1f0000000300010101537461727400",
        "020000000000002140000000000000f43f0000000000000b40000000000000fe3f000000000000da3f000000"
        "000000de3f384756ff1f0000000300010101530074006100720074000000"},
};

class BoxRecordBytes : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        pgp[hRefList] = MakeRefList(16);
    }
    void TearDown() override
    {
        // The objects go with the drawing, before the services they use.
        doc->Release();
        doc = nullptr;
        for (size_t slot : {size_t{hMetadata}, size_t{hRefList}}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        KvwDocFixture::TearDown();
    }
    // In the drawing's list, which holds it.
    IMObject* Make(uint32_t type)
    {
        MSGS_DocMakeEnt make{OBJKIND_ENTITY | type, nullptr};
        return static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
    }
    static Bytes Framed(uint32_t type, const Bytes& body)
    {
        kvdrawgen::DrawingGen g(49);
        g.FilledObject(type, 700, body, kvdrawgen::FillFields{3, 0xFF445566, 0, 0});
        return kvrecordbytes::OnlyRecord(g);
    }
    // The object's own body as hex: what follows the common fields, whose
    // id and fill the drawing may renumber as it reads.
    static std::string Body(IMObject* o, uint32_t version)
    {
        const Bytes all = kvrecordbytes::Written(o, version);
        const auto own = static_cast<size_t>(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(version))));
        if (all.size() < own)
            return "too short";
        return Hex(Bytes(all.end() - static_cast<ptrdiff_t>(own), all.end()));
    }
};

} // namespace

TEST_F(BoxRecordBytes, EveryFieldIsWrittenAsTheDrawingsHoldItAndComesBackAlike)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        IMObject* original = Make(k.type);
        ASSERT_NE(original, nullptr);
        ASSERT_TRUE(Read(original, Framed(k.type, k.body()), 49));
        for (uint32_t version : {25u, 49u}) {
            SCOPED_TRACE(version);
            const std::string body = Body(original, version);
            EXPECT_EQ(body, version == 25 ? k.at25 : k.at49);
            IMObject* back = Make(k.type);
            ASSERT_NE(back, nullptr);
            ASSERT_TRUE(Read(back, kvrecordbytes::Written(original, version), version));
            EXPECT_EQ(Body(back, version), body);
            MSGS_EntDuplicate dup{1, nullptr};
            auto* copy = static_cast<IMObject*>(back->Msg(MSG_EntDuplicate, &dup));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(Body(copy, version), body);
        }
    }
}

// A body cut anywhere before its first text is refused, and a new object
// that reads it keeps every field it had: none of the values the cut body
// holds, each other than a new object's, reaches it.
TEST_F(BoxRecordBytes, ABodyCutShortLeavesTheObjectAsItWas)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        IMObject* o = Make(k.type);
        ASSERT_NE(o, nullptr);
        const Bytes body = k.body();
        ASSERT_GE(body.size(), k.fixed);
        const std::string before = Body(o, 49);
        for (size_t cut = 0; cut < k.fixed; ++cut) {
            SCOPED_TRACE(cut);
            EXPECT_FALSE(Read(o, Framed(k.type, Bytes(body.begin(), body.begin() + static_cast<ptrdiff_t>(cut))), 49));
            EXPECT_EQ(Body(o, 49), before);
        }
    }
}

} // namespace kvboxbytes
