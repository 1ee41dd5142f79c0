// Fields as text: set from text by key, sent to a receiver, and written as
// key=value lines and read back.

#include "MetadataFixture.h"

#include <map>

namespace mdmtest {
namespace {

// Records what MSG_MDMObjSendText sends: key to {text, type}.
class TextReceiver : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_MDMFieldText)
            return nullptr;
        auto* m = static_cast<MSGS_MDMFieldText*>(parm);
        std::u16string key = m->key ? m->key : u"<none>";
        // sent keeps every key in arrival order, duplicates included. texts and types keep only
        // the last entry per key, so a key sent twice reports its second text.
        sent.push_back(key);
        texts[key] = m->text ? std::u16string(m->text) : u"<null>";
        types[key] = m->type;
        return nullptr;
    }
    std::vector<std::u16string> sent;
    std::map<std::u16string, std::u16string> texts;
    std::map<std::u16string, uint32_t> types;
};

// Each field is set through its text form alone, and the checks then read the raw field. count
// shows signed text in an unsigned field: "-2" is stored as 0xFFFFFFFE, its 32-bit two's
// complement. label keeps only the first seven of the ten digits given.
TEST_F(MetadataTest, SetTextReadsEachTypeFromItsTextForm)
{
    struct Case {
        const char16_t* key;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"radius", u"12.5"}, {u"p1", u"3,-4"}, {u"center", u"7,8,9"}, {u"count", u"-2"},
        {u"color", u"255"}, {u"shape", u"Square"}, {u"name", u"gear wheel"}, {u"label", u"0123456789"},
        {u"dtdecp", u"3"}, {u"[2,2]", u"5"},
    };
    for (const Case& c : cases)
        m_mdm->MDMObjSetText(m_ent, c.key, c.text);
    const EntityData& d = m_ent->d;
    EXPECT_EQ(d.radius, 12.5);
    EXPECT_EQ(d.p1.x, 3);
    EXPECT_EQ(d.p1.y, -4);
    EXPECT_EQ(d.center.z, 9);
    EXPECT_EQ(d.count, 0xFFFFFFFEu);
    EXPECT_EQ(d.color, 255u);
    EXPECT_EQ(d.shape, 10);
    ASSERT_NE(d.name, nullptr);
    EXPECT_EQ(std::u16string(d.name->StrText()), u"gear wheel");
    EXPECT_EQ(std::u16string(d.label), u"0123456");
    EXPECT_EQ(d.dim.decPlaces, 3);
    EXPECT_EQ(d.matrix[5], 5);
    // One change notice is expected per MDMObjSetText call, so the ten cases give ten entries in
    // changed.
    EXPECT_EQ(m_ent->changed.size(), std::size(cases));

    // Text that is not a number leaves the value as it was.
    m_mdm->MDMObjSetText(m_ent, u"radius", u"wide");
    EXPECT_EQ(d.radius, 12.5);
}

// Yes/no matching is case sensitive: "Yes" leaves visible at 0 and only "yes" gives 1. For bold,
// "no" gives style 0x1 and "yes" raises it to 0x5, so only one bit moves. An unknown shape name
// such as "hexagon" sets shape to 0 rather than keeping its earlier value.
TEST_F(MetadataTest, SetTextOfYesAndNoIsExact)
{
    m_mdm->MDMObjSetText(m_ent, u"visible", u"Yes");
    EXPECT_EQ(m_ent->d.visible, 0);
    m_mdm->MDMObjSetText(m_ent, u"visible", u"yes");
    EXPECT_EQ(m_ent->d.visible, 1);
    m_mdm->MDMObjSetText(m_ent, u"bold", u"no");
    EXPECT_EQ(m_ent->d.style, 0x1u);
    m_mdm->MDMObjSetText(m_ent, u"bold", u"yes");
    EXPECT_EQ(m_ent->d.style, 0x5u);
    m_mdm->MDMObjSetText(m_ent, u"shape", u"hexagon");
    EXPECT_EQ(m_ent->d.shape, 0);

    // No field, no change and no notice.
    m_ent->DbSetChanged(false);
    // The changed flag was cleared just before, so DbHasChanged can show that a set on a missing
    // key touched nothing.
    size_t notices = m_ent->changed.size();
    m_mdm->MDMObjSetText(m_ent, u"missing", u"yes");
    EXPECT_EQ(m_ent->changed.size(), notices);
    EXPECT_FALSE(m_ent->DbHasChanged());
}

TEST_F(MetadataTest, SendTextGivesEachFieldInItsTextForm)
{
    // name is given "gear" so that the string field's text form can be checked next to the
    // fixture's other values.
    m_ent->d.name = MakeStr(u"gear");
    m_ent->d.line.lcolor = 0;
    TextReceiver r;
    m_mdm->MDMObjSendText(m_ent, &r);

    // Doubles are written with six decimals and points join their coordinates with commas. color
    // is written in hex, and xform as four rows of four values, each row ended by "\r\n".
    const std::map<std::u16string, std::u16string> expected = {
        {u"id", u"7"},
        {u"radius", u"2.500000"},
        {u"p1", u"1.000000,2.000000"},
        {u"center", u"1.000000,2.000000,3.000000"},
        {u"visible", u"yes"},
        {u"shape", u"circle"},
        {u"bold", u"yes"},
        {u"count", u"-2"},
        {u"color", u"0xff8000"},
        {u"name", u"gear"},
        {u"label", u"abc"},
        {u"lcolor", u"0"},
        {u"lweight", u"3"},
        {u"justification", u"Bottom Left"},
        {u"styleid", u"0"},   // the dimension style's, reported after the text style's
        {u"xform", u"1.000000 0.000000 0.000000 0.000000\r\n0.000000 1.000000 0.000000 0.000000\r\n"
                   u"0.000000 0.000000 1.000000 0.000000\r\n0.000000 0.000000 0.000000 1.000000\r\n"},
        {u"<none>", u"<null>"},   // the marker, sent without text
    };
    // r.texts[key] inserts an empty text for a key never sent, so a missing field fails here
    // against its expected text.
    for (const auto& [key, text] : expected)
        EXPECT_EQ(r.texts[key], text) << std::string(key.begin(), key.end());
    EXPECT_EQ(r.types[u"radius"], uint32_t{MDT_DOUBLE});

    // Types without a text form, and signed 32-bit fields, are not sent.
    for (const char16_t* key : {u"level", u"lattr", u"layer", u"tstyle", u"points", u"height"})
        EXPECT_EQ(r.texts.count(key), 0u) << std::string(key, key + 2);
}

TEST_F(MetadataTest, ToTextAndFromTextRestoreTheFields)
{
    // The text starts with a line feed so that the first written key follows one, like every later
    // key. MDMObjFromText finds keys only in that position, as the last test shows, and the
    // "\nradius=" search below relies on it too.
    ObjRef<IStr> text(MakeStr(u"\n"));
    ASSERT_TRUE(m_mdm->MDMObjToText(m_ent, text.Get()));
    std::u16string written = text->StrText();
    EXPECT_NE(written.find(u"\nradius="), std::u16string::npos);
    EXPECT_NE(written.find(u"\nvisible=yes\r\n"), std::u16string::npos);

    // Every checked field of other is zeroed first, so each expected value can only have come from
    // the written text.
    FakeEntity other;
    other.d.radius = 0;
    other.d.p1 = {0, 0};
    other.d.center = {0, 0, 0};
    other.d.visible = 0;
    other.d.shape = 0;
    other.d.count = 0;
    other.d.line = {};
    other.d.label[0] = 0;
    m_mdm->MDMObjFromText(&other, text.Get());
    EXPECT_EQ(other.d.radius, 2.5);
    EXPECT_EQ(other.d.p1.y, 2);
    EXPECT_EQ(other.d.center.z, 3);
    EXPECT_EQ(other.d.visible, 1);
    EXPECT_EQ(other.d.shape, 20);
    EXPECT_EQ(other.d.count, 0xFFFFFFFEu);
    EXPECT_EQ(other.d.line.layer, 5u);
    EXPECT_EQ(std::u16string(other.d.label), u"abc");
}

TEST_F(MetadataTest, FromTextAnswersOneOnlyWhenEveryFieldWasRead)
{
    // An object of plain fields reads back in full, in any order of lines.
    class Plain : public IMObject {
    public:
        // Plain answers MSG_MDMEnumObjData by sending one MSG_MDMDataItem per field back to
        // m->metadata, giving its key, address and type. The remaining members are left null or
        // zero.
        void* Msg(uint32_t id, void* parm) override
        {
            if (id != MSG_MDMEnumObjData)
                return nullptr;
            auto* m = static_cast<MSGS_MDMEnumObjData*>(parm);
            MSGS_MDMDataItem a{m->parm, u"a", &va, MDT_DOUBLE, nullptr, nullptr, nullptr, 0};
            MSGS_MDMDataItem b{m->parm, u"b", &vb, MDT_INT32, nullptr, nullptr, nullptr, 0};
            m->metadata->Msg(MSG_MDMDataItem, &a);
            m->metadata->Msg(MSG_MDMDataItem, &b);
            return nullptr;
        }
        double va = 0;
        int32_t vb = 0;
    } plain;
    // The lines come in the reverse of the enumeration order and both fields still read back, so
    // the call answers true.
    ObjRef<IStr> text(MakeStr(u"\nb=12\r\na=0.5\r\n"));
    EXPECT_TRUE(m_mdm->MDMObjFromText(&plain, text.Get()));
    EXPECT_EQ(plain.va, 0.5);
    EXPECT_EQ(plain.vb, 12);

    // A key must follow a line feed; a missing one fails, the rest is set.
    ObjRef<IStr> partial(MakeStr(u"b=3\r\na=1.5\r\n"));
    EXPECT_FALSE(m_mdm->MDMObjFromText(&plain, partial.Get()));
    EXPECT_EQ(plain.va, 1.5);
    // vb still holds 12 from the first read, so the line without a leading line feed was skipped
    // entirely, not applied in part.
    EXPECT_EQ(plain.vb, 12);
}

} // namespace
} // namespace mdmtest
