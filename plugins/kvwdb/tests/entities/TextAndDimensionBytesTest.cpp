// The stored bytes of the kinds that carry a text style and a font (the
// single-line text, the text field item, the multi-line text) and of the
// four dimensions: each made with every field away from its default is
// written at 25 and at 49 as the bytes kept below, read back it writes them
// again, and its copy writes them too.
#include "../support/KvwFontsFixture.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "entities/text/CKvwText2.h"
#include "entities/text/CKvwTxItem.h"
#include "entities/text/CKvwMText.h"
#include "entities/dimensions/CKvwADim2.h"
#include "entities/dimensions/CKvwCDim2.h"
#include "entities/dimensions/CKvwLDim2.h"
#include "entities/dimensions/CKvwODim2.h"

// The file shares one unit with the other object tests: its names stay in
// a namespace of their own.
namespace kvtextbytestest {

namespace {

using Bytes = std::vector<uint8_t>;

// DimSet passes this as the parameter of MSG_EntGetGeom. The answer is used as a pointer to the
// kind's own record, whose fields the dimension cases then set in place.
void* const kDimGeom = reinterpret_cast<void*>(uintptr_t{6});

// Renders the bytes as lowercase hex, two characters per byte, in order. A mismatch then prints as
// a string that can be compared with the strings kept in kCases. For example, {0x0a, 0xff} gives
// "0aff" and an empty vector gives "".
std::string Hex(const Bytes& b)
{
    std::string out;
    // Holds the two digits plus the terminator snprintf writes; %02x of a uint8_t never needs more
    // than two digits.
    char two[3];
    for (uint8_t c : b) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

void SetStr(IMObject* o, const char16_t* key, const char16_t* text)
{
    // The ObjRef holds the new string for the rest of the call. The metadata receives the address
    // of its raw pointer together with MDT_STR.
    ObjRef<IStr> s(MakeStr(text));
    IStr* p = s.Get();
    // EXPECT rather than ASSERT: a key that fails to set is reported, and the case still goes on
    // to write and compare its bytes.
    EXPECT_TRUE(MDMObjSetData(o, key, &p, MDT_STR));
}

// What every kind here shares: the text colour, the font, and for the text
// kinds a style with each field set.
void SetShared(IMObject* o)
{
    // The text colour goes through MSG_EntSetColor with the text selector, not through a metadata
    // key.
    MSGS_EntSetColor color{0xFF123456, COLORSEL_TEXT};
    o->Msg(MSG_EntSetColor, &color);
    // The fixture's other font rather than its current one, so the id written is not the one an
    // untouched object would resolve to.
    const uint32_t font = kKvwOtherFont;
    EXPECT_TRUE(MDMObjSetData(o, u"font", &font, MDT_REF66));
}

void SetTextStyle(IMObject* o)
{
    // Height 2.5 comes first and justification 17 last. Code 17 stays inside the 21 justification
    // codes the text tests place by.
    const TXSTYLE style{2.5, 0.75, 1.25, 0.5, 0x10C, 3, 17};
    EXPECT_TRUE(MDMObjSetData(o, u"txstyle", &style, MDT_TEXTSTYLE));
    const GPOINT2D at{1.5, -2.25};
    EXPECT_TRUE(MDMObjSetData(o, u"origin", &at, MDT_PT2));
}

// A dimension style with every field away from the defaults, its template
// and, where the kind keeps one, its own dimension text.
template <class Rec>
Rec& DimSet(IMObject* o, bool dimText)
{
    // DimSet edits the record in place rather than by key, so every DIMSTYLE field is reachable.
    // The returned reference lets each dimension case go on to set its kind's own fields in the
    // same record.
    auto& r = *static_cast<Rec*>(o->Msg(MSG_EntGetGeom, kDimGeom));
    DIMSTYLE& s = r.style;
    s.styleId = 0x0203;
    s.dimFlags = 0x0110;
    s.ldrExt = 0.25f;
    s.ldrOfst = 0.125f;
    s.tolPlus = 0.5f;
    s.tolMinus = -0.75f;
    s.spacing = 1.75f;
    s.valScale = 2.0f;
    s.arrow = {0.375f, 0.0625f, 2, 3};
    s.decPlaces = 4;
    s.lnThick = 5;
    s.txHeight = 0.3f;
    s.fontId = 6;
    s.txLnThick = 7;
    s.vPos = 2;
    s.hPos = 1;
    s.spare = 0xA5;
    s.tolFmt = 2;
    // fmtText is a string object already held by the style; it is changed through StrSet, not
    // replaced.
    s.fmtText->StrSet(u"<> mm\u00e9");
    // Only the ordinate case passes false, so its record is filled without a dimtext value.
    if (dimText)
        SetStr(o, u"dimtext", u"L<>!");
    // Colour and font are set through the same messages and key as for the text kinds.
    SetShared(o);
    return r;
}

// One row per kind: a name for the trace, its factory, a fill that sets every field, and the whole
// expected record as hex at versions 25 and 49.
struct KindCase {
    const char* name;
    IMObject* (*make)(IMObject* doc, IMObject* owner);
    std::function<void(IMObject*)> fill;
    const char* at25;
    const char* at49;
};

// Each kept string is one record, split over lines only by literal concatenation. Any change to a
// fill that alters the bytes fails that kind's first comparison until both strings are updated.
const KindCase kCases[] = {
    {"single-line text", MakeKvwText2,
        [](IMObject* o) {
            // The shared colour and font come first, then the style and origin, then the text
            // itself.
            SetShared(o);
            SetTextStyle(o);
            SetStr(o, u"text", u"Kitchen \u00e9");
        },
        // 25
        "7200000005345634120056341200000000000000000000000000000000000000000000000000f83f00000000000002c0"
        "0000000000000000000000000000000000000000000000000000000000000000000300000020400000403f0000003f00"
        "00fa4285030c01114b69746368656e20e900",
        // 49
        "7a0000000500563412ff0000000002000000000000000000000000000000000000000000f83f00000000000002c00000"
        "000000000000000000000000000000000000000000000000000000000000000300000020400000403f0000003f0000a0"
        "3f85030c01114b00690074006300680065006e002000e9000000"},
    {"text field item", MakeKvwTxItem,
        [](IMObject* o) {
            SetShared(o);
            SetTextStyle(o);
            auto* mdm = GPObj<IMetadata>(hMetadata);
            // Enum keys are set by their display text, not by number.
            EXPECT_TRUE(mdm->MDMObjSetEnumText(o, u"item_type", u"Tag"));
            EXPECT_TRUE(mdm->MDMObjSetEnumText(o, u"item_fmt", u"Short"));
            // Tag is the one item kind whose record stores tag_name, as ItemBodiesAndTheirSizes
            // shows. So this name is part of both kept strings.
            SetStr(o, u"tag_name", u"room\u00e9");
        },
        // 25
        "55000000323456341200563412000000000000000000000000000000000000000300000001000000000000000000f83f"
        "00000000000002c00300000020400000403f0000003f0000fa4285030c0111726f6f6de900",
        // 49
        "590000003200563412ff00000000020000000000000000000000000000000300000001000000000000000000f83f0000"
        "0000000002c00300000020400000403f0000003f0000a03f85030c011172006f006f006d00e9000000"},
    {"multi-line text", MakeKvwMText,
        [](IMObject* o) {
            SetShared(o);
            SetTextStyle(o);
            const GSIZE2 size{3.5, 1.25};
            // The multi-line kind adds a box size that the two single-line kinds do not have.
            EXPECT_TRUE(MDMObjSetData(o, u"size", &size, MDT_SIZE2));
            SetStr(o, u"text", u"One\ntwo \u00e9");
            o->Msg(MSG_EntSetFactory, MsgParmBool(true));
        },
        // 25
        "620000003a345634120056341200000000000000000000000000000000000000000000000000f83f00000000000002c0"
        "0000000000000c40000000000000f43f000020400000403f0000003f0000a03f030085030c0111014f6e650a74776f20"
        "e900",
        // 49
        "6a0000003a00563412ff0000000002000000000000000200000000000000000000000000f83f00000000000002c00000"
        "000000000c40000000000000f43f000020400000403f0000003f0000a03f030085030c0111014f006e0065000a007400"
        "77006f002000e9000000"},
    {"linear dimension", MakeKvwLDim2,
        [](IMObject* o) {
            // The linear dimension takes its own text, then sets its record fields directly. The
            // negative arrows, leader and distances keep signs that a reader mishandling them
            // would change.
            KVWLDIM2& r = DimSet<KVWLDIM2>(o, true);
            r.origin = {1.5, -2.25};
            r.txorg = {3.25, 4.5};
            r.bang = 0.25;
            r.ldrlen0 = 1.125;
            r.ldrlen1 = -0.875;
            r.realdist = -3.5;
            r.dispdist = 4.75;
            r.arrows = -1;
            r.flags = 2;
        },
        // 25
        "e30000001c345634120056341200000000000000000000000000000000000000030210010000803e0000003e0000003f"
        "000040bf0000e03f000000400000c03e0000803d020304059a99993e0600070201a5023c3e206d6de900000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000f83f00000000000002c00000000000000a400000000000001240000000000000d03f00000000"
        "0000f23f000000000000ecbf0000000000000cc00000000000001340ff024c3c3e2100",
        // 49
        "b30000001c00563412ff0000000002000000000000000000000000000000030210010000803e0000003e0000003f0000"
        "40bf0000e03f000000400000c03e0000803d020304059a99993e0600070201a5023c003e0020006d006d00e900000000"
        "0000000000f83f00000000000002c00000000000000a400000000000001240000000000000d03f000000000000f23f00"
        "0000000000ecbf0000000000000cc00000000000001340ff024c003c003e0021000000"},
    {"circular dimension", MakeKvwCDim2,
        [](IMObject* o) {
            // The circular dimension sets its five points and its display distance straight into
            // the record returned by DimSet.
            KVWCDIM2& r = DimSet<KVWCDIM2>(o, true);
            r.origin = {1.5, -2.25};
            r.arworg = {2.5, 0.5};
            r.bendorg = {3.5, 1.5};
            r.ldrorg = {4.5, 1.75};
            r.txorg = {-1.25, 6.5};
            r.dispdist = 0.625;
            r.flags = 0x0D;
        },
        // 25
        "fa0000001d345634120056341200000000000000000000000000000000000000030210010000803e0000003e0000003f"
        "000040bf0000e03f000000400000c03e0000803d020304059a99993e0600070201a5023c3e206d6de900000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000f83f00000000000002c00000000000000440000000000000e03f0000000000000c4000000000"
        "0000f83f0000000000001240000000000000fc3f000000000000f4bf0000000000001a40000000000000e43f00000000"
        "000000000d4c3c3e2100",
        // 49
        "ca0000001d00563412ff0000000002000000000000000000000000000000030210010000803e0000003e0000003f0000"
        "40bf0000e03f000000400000c03e0000803d020304059a99993e0600070201a5023c003e0020006d006d00e900000000"
        "0000000000f83f00000000000002c00000000000000440000000000000e03f0000000000000c40000000000000f83f00"
        "00000000001240000000000000fc3f000000000000f4bf0000000000001a40000000000000e43f00000000000000000d"
        "4c003c003e0021000000"},
    {"angular dimension", MakeKvwADim2,
        [](IMObject* o) {
            // The arc's centre, radius, start and sweep are nested inside the record and set field
            // by field.
            KVWADIM2& r = DimSet<KVWADIM2>(o, true);
            r.arc.center = {1.5, -2.25};
            r.arc.radius = 2.75;
            r.arc.start = 0.5;
            r.arc.sweep = 1.25;
            r.L0_radius = 0.375;
            r.L1_radius = 3.125;
            r.dispdist = 0.875;
            r.txorg = {5.5, -6.25};
            r.flags = 0x17;
            r.arrows = -2;
        },
        // 25
        "eb0000001e345634120056341200000000000000000000000000000000000000030210010000803e0000003e0000003f"
        "000040bf0000e03f000000400000c03e0000803d020304059a99993e0600070201a5023c3e206d6de900000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000f83f00000000000002c00000000000000640000000000000e03f000000000000f43f00000000"
        "0000d83f0000000000000940000000000000164000000000000019c0000000000000ec3ffe174c3c3e2100",
        // 49
        "bb0000001e00563412ff0000000002000000000000000000000000000000030210010000803e0000003e0000003f0000"
        "40bf0000e03f000000400000c03e0000803d020304059a99993e0600070201a5023c003e0020006d006d00e900000000"
        "0000000000f83f00000000000002c00000000000000640000000000000e03f000000000000f43f000000000000d83f00"
        "00000000000940000000000000164000000000000019c0000000000000ec3ffe174c003c003e0021000000"},
    {"ordinate dimension", MakeKvwODim2,
        [](IMObject* o) {
            // No dimtext here; the ordinate kind instead carries a bearing, an origin length and a
            // list of pairs.
            KVWODIM2& r = DimSet<KVWODIM2>(o, false);
            r.bearing = 0.5;
            r.origin = {1.5, -2.25};
            r.orglen = -1.75;
            const KVWORDINATE pairs[] = {{2.5, 0.5}, {-1.25, 0.75}};
            // Ordinates() is reached through the concrete class. Its count argument must match the
            // two pairs in the array above.
            static_cast<CKvwODim2*>(o)->Ordinates()->ArrayAppend(pairs, 2);
        },
        // 25
        "d20000001f345634120056341200000000000000000000000000000000000000030210010000803e0000003e0000003f"
        "000040bf0000e03f000000400000c03e0000803d020304059a99993e0600070201a5023c3e206d6de900000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000002000000003f000000000000f83f00000000000002c0000000000000fcbf0000000000000440000000000000"
        "e03f000000000000f4bf000000000000e83f",
        // 49
        "9d0000001f00563412ff0000000002000000000000000000000000000000030210010000803e0000003e0000003f0000"
        "40bf0000e03f000000400000c03e0000803d020304059a99993e0600070201a5023c003e0020006d006d00e900000002"
        "000000003f000000000000f83f00000000000002c0000000000000fcbf0000000000000440000000000000e03f000000"
        "000000f4bf000000000000e83f"},
};

} // namespace

// The fixture's drawing font is a plain KvwRecorder; these tests only write and read records,
// never measure text.
class TextAndDimensionBytes : public KvwFontsFixture<KvwRecorder> {
protected:
    // The record written under another id: an object read back or copied
    // takes an id of its own, which is all its record may differ in.
    static Bytes RecordAs(IMObject* o, uint32_t id, uint32_t version)
    {
        // The object's own id is saved first and put back after writing, so the object keeps its
        // id for anything done with it afterwards.
        const uint32_t own = MsgU32(o->Msg(MSG_DbId, nullptr));
        o->Msg(MSG_DbSetId, MsgParm(id));
        // Record writes the whole record, common fields included, so the id is part of the bytes
        // compared.
        Bytes b = Record(o, version);
        o->Msg(MSG_DbSetId, MsgParm(own));
        return b;
    }
};

TEST_F(TextAndDimensionBytes, EveryFieldIsWrittenAsBeforeReadBackAndCopied)
{
    // Every kind is tried at both written versions, so each row is checked six times: written,
    // read back and copied, at 25 and at 49.
    for (const KindCase& c : kCases) {
        for (uint32_t version : {25u, 49u}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << version);
            // The loop only yields 25 or 49, so any version other than 25 selects the 49 string.
            const std::string want = version == 25 ? c.at25 : c.at49;
            IMObject* made = c.make(doc, Entities());
            c.fill(made);
            // Captured from the object that was filled, so the read-back and the copy can be
            // written under the same id and match byte for byte.
            const uint32_t id = MsgU32(made->Msg(MSG_DbId, nullptr));
            const Bytes first = Record(made, version);
            EXPECT_EQ(Hex(first), want);

            // A fresh, unfilled object of the same kind, so every value it writes must have come
            // from the bytes it read.
            IMObject* back = c.make(doc, Entities());
            // ASSERT ends the whole test on a failed read, leaving the kinds after this one
            // untried.
            ASSERT_TRUE(ReadRecord(back, first, version));
            EXPECT_EQ(Hex(RecordAs(back, id, version)), want);

            // Duplicate parameters are zeroed. The result arrives as an IEntity pointer and is
            // converted to IMObject before the null check and RecordAs.
            MSGS_EntDuplicate dup{0, nullptr};
            auto* copy = static_cast<IMObject*>(static_cast<IEntity*>(made->Msg(MSG_EntDuplicate, &dup)));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(Hex(RecordAs(copy, id, version)), want);
        }
    }
}

} // namespace kvtextbytestest
