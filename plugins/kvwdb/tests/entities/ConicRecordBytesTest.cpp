// The records of the circles, arcs and ellipses (flat and in space), the
// lines and the point, byte for byte. Each object reads a record whose
// common fields and own fields all hold values other than a new object's,
// then writes it at 25 and at 49; the bytes are those the drawings of both
// generations hold. What it writes reads back into a new object that
// writes the same bytes, and a copy of the object writes them too.
#include "../support/KvwDocFixture.h"
#include "../support/KvwRecordBytes.h"

#include <DrawGen.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/CommonFields.h"

namespace kvconicbytes {

namespace {

using kvrecordbytes::Bytes;
using kvrecordbytes::Hex;
using kvrecordbytes::Put32;
using kvrecordbytes::Read;
using kvrecordbytes::Written;

// Away from a new object's in all three angles, and a rotation that the
// file's angles and the kept form turn into each other without a rounding.
const kvdrawgen::Angles3 kTilt{1.0, 0.0625, 0.0625};

Bytes Point2() { return kvdrawgen::Point2Body(49, 1.5, -2.25); }
Bytes Line2() { return kvdrawgen::Line2Body(49, 1.5, -2.25, 7.75, 3.125); }
Bytes Line3() { return kvdrawgen::Line3Body(1.5, -2.25, 0.75, 7.75, 3.125, -4.5); }
Bytes Cir2() { return kvdrawgen::Cir2Body(49, 3.5, -1.25, 2.75); }
Bytes Arc2() { return kvdrawgen::Arc2Body(49, 3.5, -1.25, 2.75, 0.625, 1.875); }
Bytes Elp2() { return kvdrawgen::Elp2Body(49, 3.5, -1.25, 2.75, 0.375, 0.8125); }
Bytes ElA2() { return kvdrawgen::ElA2Body(49, 3.5, -1.25, 2.75, 0.375, 0.8125, 0.625, 1.875); }
Bytes Cir3() { return kvdrawgen::Cir3Body(3.5, -1.25, 6.5, 2.75, kTilt); }
Bytes Arc3() { return kvdrawgen::Arc3Body(3.5, -1.25, 6.5, 2.75, kTilt, 0.625, 1.875); }

struct Kind {
    const char* name;
    uint32_t type;
    Bytes (*body)();
    bool filled;
    // The 3-D kinds leave duplicating to the base, which makes no copy.
    bool copies;
    const char* at25;
    const char* at49;
};

// Captured from the writers as they stood before the circles, arcs and
// ellipses shared one reader and writer of their fields.
const Kind kKinds[] = {
    {"point", KVWREC_POINT2, Point2, false, true,
        "30000000014e99663300996633000000000000000000000000000000bd020000000000000000f83f00000000000002c0",
        "2e0000000100996633ff04000000030000000000000000000000bd020000000000000000f83f00000000000002c0"},
    {"line", KVWREC_LINE2, Line2, false, true,
        "40000000024e99663300996633000000000000000000000000000000be020000000000000000f83f00000000000002c00000000000001f400000000000000940",
        "3e0000000200996633ff04000000030000000000000000000000be020000000000000000f83f00000000000002c00000000000001f400000000000000940"},
    {"3-D line", KVWREC_LINE3, Line3, false, true,
        "500000000e4e99663300996633000000000000000000000000000000ca020000000000000000f83f00000000000002c0000000000000e83f0000000000001f40000000000000094000000000000012c0",
        "4e0000000e00996633ff04000000030000000000000000000000ca020000000000000000f83f00000000000002c0000000000000e83f0000000000001f40000000000000094000000000000012c0"},
    {"circle", KVWREC_CIRCLE2, Cir2, true, true,
        "38000000064e99663300665544000000000007000000000000000000c20200000000000000000c40000000000000f4bf0000000000000640",
        "420000000600996633ff04000000030000000000000000000000c202000003000000665544ff070000000000000000000c40000000000000f4bf0000000000000640"},
    {"arc", KVWREC_ARC2, Arc2, false, true,
        "48000000074e99663300996633000000000000000000000000000000c30200000000000000000c40000000000000f4bf0000000000000640000000000000e43f000000000000fe3f",
        "460000000700996633ff04000000030000000000000000000000c30200000000000000000c40000000000000f4bf0000000000000640000000000000e43f000000000000fe3f"},
    {"ellipse", KVWREC_ELLIPSE2, Elp2, true, true,
        "48000000084e99663300665544000000000007000000000000000000c40200000000000000000c40000000000000f4bf0000000000000640000000000000d83f000000000000ea3f",
        "520000000800996633ff04000000030000000000000000000000c402000003000000665544ff070000000000000000000c40000000000000f4bf0000000000000640000000000000d83f000000000000ea3f"},
    {"elliptic arc", KVWREC_ELLARC2, ElA2, false, true,
        "58000000094e99663300996633000000000000000000000000000000c50200000000000000000c40000000000000f4bf0000000000000640000000000000d83f000000000000ea3f000000000000e43f000000000000fe3f",
        "560000000900996633ff04000000030000000000000000000000c50200000000000000000c40000000000000f4bf0000000000000640000000000000d83f000000000000ea3f000000000000e43f000000000000fe3f"},
    {"3-D circle", KVWREC_CIRCLE3, Cir3, false, false,
        "58000000154e99663300996633000000000000000000000000000000d10200000000000000000c40000000000000f4bf0000000000001a400000000000000640000000000000f03f000000000000b03f000000000000b03f",
        "560000001500996633ff04000000030000000000000000000000d10200000000000000000c40000000000000f4bf0000000000001a400000000000000640000000000000f03f000000000000b03f000000000000b03f"},
    {"3-D arc", KVWREC_ARC3, Arc3, false, false,
        "68000000164e99663300996633000000000000000000000000000000d20200000000000000000c40000000000000f4bf0000000000001a400000000000000640000000000000f03f000000000000b03f000000000000b03f000000000000e43f000000000000fe3f",
        "660000001600996633ff04000000030000000000000000000000d20200000000000000000c40000000000000f4bf0000000000001a400000000000000640000000000000f03f000000000000b03f000000000000b03f000000000000e43f000000000000fe3f"},
};

// Where the common fields of a version-49 record keep the line colour, the
// line style and the weight.
constexpr size_t kColorAt = 6;
constexpr size_t kLStyleAt = 10;
constexpr size_t kWeightAt = 14;

// Each kind under an id of its own, which the drawing keeps for it.
constexpr uint32_t kStoredIdBase = 700;

class ConicRecordBytes : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
    }
    void TearDown() override
    {
        // The objects go with the drawing, before the service they use.
        doc->Release();
        doc = nullptr;
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    // In the drawing's list, which holds it.
    IMObject* Make(uint32_t type)
    {
        MSGS_DocMakeEnt make{OBJKIND_ENTITY | type, nullptr};
        return static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
    }
    // The version-49 record of the kind, its common fields away from a new
    // object's: another colour, line style and weight, and for a closed
    // shape a fill record of its own.
    static Bytes Framed(const Kind& k)
    {
        kvdrawgen::DrawingGen g(49);
        if (k.filled)
            g.FilledObject(k.type, kStoredIdBase + k.type, k.body(), kvdrawgen::FillFields{3, 0xFF445566, 7, 0});
        else
            g.Object(k.type, kStoredIdBase + k.type, k.body());
        Bytes file = g.File();
        auto frames = kvdrawgen::ListFrames(file);
        if (frames.size() != 1u)
            return {};
        Bytes rec(file.begin() + static_cast<ptrdiff_t>(frames[0].offset),
                  file.begin() + static_cast<ptrdiff_t>(frames[0].offset + frames[0].length));
        Put32(rec, kColorAt, 0xFF336699);
        Put32(rec, kLStyleAt, 4);
        Put32(rec, kWeightAt, 3);
        return rec;
    }
    // Below version 40 a closed shape keeps its fill as the fill table's
    // number, which the test drawing's table only stands in for: there the
    // common fields settle at the first reading, and the own fields (the
    // record's tail) are what must come back alike.
    static void ExpectSame(IMObject* o, const Bytes& got, const Bytes& want, uint32_t version)
    {
        const auto own = static_cast<size_t>(MsgU32(o->Msg(MSG_DocRecSize, MsgParm(version))));
        if (version >= KVW_V40 || got.size() != want.size() || got.size() < own) {
            EXPECT_EQ(Hex(got), Hex(want));
            return;
        }
        const auto from = static_cast<ptrdiff_t>(got.size() - own);
        EXPECT_EQ(Hex(Bytes(got.begin() + from, got.end())), Hex(Bytes(want.begin() + from, want.end())));
    }
};

} // namespace

TEST_F(ConicRecordBytes, EveryFieldIsWrittenAsTheDrawingsHoldItAndComesBackAlike)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        IMObject* original = Make(k.type);
        ASSERT_NE(original, nullptr);
        ASSERT_TRUE(Read(original, Framed(k), 49));
        for (uint32_t version : {25u, 49u}) {
            SCOPED_TRACE(version);
            const Bytes written = Written(original, version);
            EXPECT_EQ(Hex(written), version == 25 ? k.at25 : k.at49);
            // The drawing holds the original under the stored id, so the
            // object read back takes a fresh one; all else is the same.
            IMObject* back = Make(k.type);
            ASSERT_NE(back, nullptr);
            ASSERT_TRUE(Read(back, written, version));
            Bytes again = written;
            Put32(again, KvwCommonIdAt(version), MsgU32(back->Msg(MSG_DbId, nullptr)));
            ExpectSame(back, Written(back, version), again, version);
            if (!k.copies)
                continue;
            // A copy that replaces its original keeps its id, so it writes
            // the very same record.
            MSGS_EntDuplicate replacing{1, nullptr};
            auto* copy = static_cast<IMObject*>(back->Msg(MSG_EntDuplicate, &replacing));
            ASSERT_NE(copy, nullptr);
            ExpectSame(copy, Written(copy, version), again, version);
        }
    }
}

// The bytes alone would not show two fields read and written in each
// other's places: each number of the records above lands in the field
// that the object reports under its name.
TEST_F(ConicRecordBytes, EachStoredNumberLandsInItsNamedField)
{
    const struct {
        uint32_t type;
        const char16_t* key;
        uint32_t mdt;
        double want;
    } rows[] = {
        {KVWREC_CIRCLE2, u"radius", MDT_DOUBLE, 2.75},
        {KVWREC_ARC2, u"radius", MDT_LENGTH, 2.75},
        {KVWREC_ARC2, u"starting_angle", MDT_ANGLE, 0.625},
        {KVWREC_ARC2, u"arc_width", MDT_ANGLE2, 1.875},
        {KVWREC_ELLIPSE2, u"radius", MDT_DOUBLE, 2.75},
        {KVWREC_ELLIPSE2, u"eccentricity", MDT_DOUBLE, 0.375},
        {KVWREC_ELLIPSE2, u"inclination", MDT_ANGLE, 0.8125},
        {KVWREC_ELLARC2, u"radius", MDT_DOUBLE, 2.75},
        {KVWREC_ELLARC2, u"eccentricity", MDT_DOUBLE, 0.375},
        {KVWREC_ELLARC2, u"inclination_angle", MDT_ANGLE, 0.8125},
        {KVWREC_ELLARC2, u"starting_angle", MDT_ANGLE, 0.625},
        {KVWREC_ELLARC2, u"arc_width", MDT_ANGLE2, 1.875},
        {KVWREC_CIRCLE3, u"radius", MDT_DOUBLE, 2.75},
        {KVWREC_ARC3, u"radius", MDT_DOUBLE, 2.75},
        {KVWREC_ARC3, u"starting_angle", MDT_ANGLE, 0.625},
        {KVWREC_ARC3, u"arc_width", MDT_ANGLE2, 1.875},
    };
    auto* mdm = AsView<IMetadata>(pgp[hMetadata]);
    for (const auto& r : rows) {
        const Kind* k = nullptr;
        for (const Kind& each : kKinds)
            if (each.type == r.type)
                k = &each;
        ASSERT_NE(k, nullptr);
        SCOPED_TRACE(testing::Message() << k->name << " " << std::string(r.key, r.key + std::char_traits<char16_t>::length(r.key)));
        IMObject* o = Make(r.type);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(Read(o, Framed(*k), 49));
        double got = 0;
        ASSERT_TRUE(mdm->MDMObjGetData(o, r.key, &got, r.mdt));
        EXPECT_EQ(got, r.want);
    }
}

} // namespace kvconicbytes
