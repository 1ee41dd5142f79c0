// The records of the circular and angular grids, byte for byte. Each grid
// reads a record whose flags and fields all hold values other than a new
// grid's, then writes it at 25 and at 49; the bytes are those the drawings
// of both generations hold. What it writes reads back into a new grid that
// writes the same bytes. (Grids are not copied.)
#include "../support/KvwDocFixture.h"
#include "../support/KvwRecordBytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "tables/CKvwGridTbl.h"

namespace kvgridbytes {

namespace {

using kvrecordbytes::Bytes;
using kvrecordbytes::Hex;
using kvrecordbytes::Put32;
using kvrecordbytes::Read;
using kvrecordbytes::Written;

class Tail {
public:
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F64(double v)
    {
        uint64_t u = 0;
        std::memcpy(&u, &v, sizeof u);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    Bytes bytes;
};

// The fields after the name in a record of version 49: the origin, the
// kind's steps, the snap divisions, the three rotations, the major count
// and the two colours.
Bytes Fields(std::initializer_list<double> steps)
{
    Tail t;
    for (double v : {1.5, -2.25, 0.75})
        t.F64(v);
    for (double v : steps)
        t.F64(v);
    t.U32(6);
    for (double v : {0.25, 0.375, 0.0625})
        t.F64(v);
    t.U32(7);
    t.U32(0x11223344);
    t.U32(0x55667788);
    return t.bytes;
}

struct Kind {
    const char* name;
    uint32_t kind;
    // Protected, no automatic colours, and the kind's own flag bit.
    uint32_t flags;
    Bytes (*fields)();
    const char* at25;
    const char* at49;
};

Bytes CircularFields() { return Fields({0.5, 2.5, 3.25, 0.125}); }
Bytes AngularFields() { return Fields({2.5, 3.25, 4.75}); }

// Captured from the writers as they stood before the two kinds shared one
// reader and writer of their steps.
const Kind kKinds[] = {
    {"circular", GRID_CIRC, 0x84, CircularFields,
        "6800000001000000840000001453757276657900000000000000f83f00000000000002c0000000000000e83f000000000000e03f00000000000004400000000000000a40000000000000c03f06000000000000000000d03f000000000000d83f000000000000b03f",
        "8300000000009200ec03000001000000840000001b5300750072007600650079000000000000000000f83f00000000000002c0000000000000e83f000000000000e03f00000000000004400000000000000a40000000000000c03f06000000000000000000d03f000000000000d83f000000000000b03f070000004433221188776655"},
    {"angular", GRID_ANGLE, 0x85, AngularFields,
        "6000000002000000850000001453757276657900000000000000f83f00000000000002c0000000000000e83f00000000000004400000000000000a40000000000000134006000000000000000000d03f000000000000d83f000000000000b03f",
        "7b00000000009300f303000002000000850000001b5300750072007600650079000000000000000000f83f00000000000002c0000000000000e83f00000000000004400000000000000a40000000000000134006000000000000000000d03f000000000000d83f000000000000b03f070000004433221188776655"},
};

// In a record of version 49: the id in the item header, then after it the
// kind and the flags.
constexpr size_t kIdAt = 8;
constexpr size_t kFlagsAt = 16;

class GridRecordBytes : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        grids = new CKvwGridTbl(doc, doc->DocGetIBlockList(), true);
    }
    IMObject* Add(uint32_t kind)
    {
        MSGS_GridAdd add{kind, u"Survey", 0, 0xFFFFFFFF};
        return static_cast<IMObject*>(doc->Msg(MSG_GridAdd, &add));
    }
    // A new grid's record of version 49 with the kind's flags and fields.
    Bytes Stored(const Kind& k)
    {
        IMObject* fresh = Add(k.kind);
        if (!fresh)
            return {};
        Bytes rec = Written(fresh, 49);
        const Bytes fields = k.fields();
        if (rec.size() < kFlagsAt + 4 + fields.size())
            return {};
        Put32(rec, kFlagsAt, k.flags);
        std::copy(fields.begin(), fields.end(), rec.end() - static_cast<ptrdiff_t>(fields.size()));
        return rec;
    }
    CKvwGridTbl* grids = nullptr;
};

} // namespace

TEST_F(GridRecordBytes, EveryFieldIsWrittenAsTheDrawingsHoldItAndComesBackAlike)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        IMObject* original = Add(k.kind);
        ASSERT_NE(original, nullptr);
        const Bytes stored = Stored(k);
        ASSERT_FALSE(stored.empty());
        ASSERT_TRUE(Read(original, stored, 49));
        for (uint32_t version : {25u, 49u}) {
            SCOPED_TRACE(version);
            const Bytes written = Written(original, version);
            EXPECT_EQ(Hex(written), version == 25 ? k.at25 : k.at49);
            // From 40 the record carries the grid's id, which a second grid
            // read from it does not take while the first holds it.
            IMObject* back = Add(k.kind);
            ASSERT_NE(back, nullptr);
            ASSERT_TRUE(Read(back, written, version));
            Bytes again = written;
            if (version >= KVW_V40)
                Put32(again, kIdAt, MsgU32(back->Msg(MSG_DbId, nullptr)));
            EXPECT_EQ(Hex(Written(back, version)), Hex(again));
        }
    }
}

} // namespace kvgridbytes
