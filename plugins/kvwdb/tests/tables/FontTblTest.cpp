// The font table of a drawing: its defaults, adding, finding, deleting,
// importing and marking fonts, and its records in every version.
#include <gtest/gtest.h>

#include "TablesFixture.h"

namespace {

using kvdrawgen::DrawingGen;
using kvdrawgen::LeBytes;

// A drawing object that draws text in one font and marks it when asked.
class FontUser : public CKvwEntity {
public:
    // The constructor appends the object to the owner list, which is how the mark-used test gets
    // it among the drawing's entities. Only the font's id is kept, not a pointer to the entry.
    FontUser(IMObject* doc, IMObject* owner, uint32_t fontId) : CKvwEntity(doc, nullptr), m_font(fontId)
    {
        owner->Msg(MSG_DbAppend, this);
    }
    void* Msg(uint32_t id, void* parm) override
    {
        // Answers the mark request by sending MSG_FontSetUsed with 1 to whatever entry the
        // document's index holds for the stored id. Every other message goes to the base entity,
        // so erasing works as for any entity.
        if (id == MSG_FontMarkUsed) {
            MSGS_IndexSend m{m_font, MSG_FontSetUsed, MsgParm(1)};
            Document()->Msg(MSG_IndexSend, &m);
            return nullptr;
        }
        return CKvwEntity::Msg(id, parm);
    }

private:
    uint32_t m_font;
};

class FontTblTest : public TablesFixture {
protected:
    // Dereferences the record pointer the font returns, so it must be called on a font entry only.
    // The reference stays tied to that entry's record and is not a copy.
    const FONTENTRYREC& Rec(IMObject* font) { return *static_cast<FONTENTRYREC*>(font->Msg(MSG_FontGetRec, nullptr)); }
    IMObject* Add(const char16_t* name, uint32_t position, bool protect = false)
    {
        // The protect flag narrows to one byte. Position counts entries: as the add test shows, 0
        // or a number at or past the count appends, and n puts the font after the nth entry.
        MSGS_FontAdd m{name, static_cast<uint8_t>(protect), position};
        return static_cast<IMObject*>(doc->Msg(MSG_FontAdd, &m));
    }
    // Returns the font's id, or 0 when no name matches; the cast only fits the message's parameter
    // type.
    uint32_t Find(IMObject* d, const char16_t* name) { return AskU32(d, MSG_FontFindByName, const_cast<char16_t*>(name)); }
};

TEST_F(FontTblTest, ANewDrawingHasTheThreeProtectedDefaultsWithArialCurrent)
{
    struct Want {
        const char16_t* name;
        uint32_t kind;
        uint32_t number;
    } const wants[] = {
        {u"Arial", FONTKIND_TRUETYPE, 0},
        {u"smooth.fnt", FONTKIND_VECTOR, 1},
        {u"simplex.shx", FONTKIND_SHAPE, 2},
    };
    auto entries = Entries(fonts);
    ASSERT_EQ(entries.size(), std::size(wants));
    for (size_t i = 0; i < entries.size(); ++i) {
        const FONTENTRYREC& r = Rec(entries[i]);
        EXPECT_EQ(std::u16string(r.name->StrText()), wants[i].name);
        EXPECT_EQ(r.kind, wants[i].kind) << i;
        EXPECT_EQ(r.number, wants[i].number) << i;
        // Flags compare as a whole, so a new default carries no used or other bit beside
        // protected.
        EXPECT_EQ(r.flags, uint32_t{FONTFLAG_PROTECTED}) << i;
        EXPECT_EQ(r.id, MsgU32(entries[i]->Msg(MSG_DbId, nullptr))) << i;
        // Number and id are two keys to the same entry: looking up the number must give back the
        // id the entry reports.
        EXPECT_EQ(AskU32(doc, MSG_FontIdFromNumber, MsgParm(wants[i].number)), r.id) << i;
    }
    EXPECT_EQ(Ask(doc, MSG_FontGetCur), entries[0]);
    EXPECT_EQ(AskU32(doc, MSG_FontGetCurId), Rec(entries[0]).id);
    EXPECT_EQ(doc->DocGetIBlock(IBLOCK_FONTS), fonts);
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(Ask(fonts, MSG_EntTypeName))), u"Font Table");
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(Ask(entries[0], MSG_EntTypeName))), u"Font");
}

TEST_F(FontTblTest, AFontAddedAfterTheDefaultsTakesAFreshNumber)
{
    IMObject* added = Add(u"Courier", 0);
    // The defaults hold numbers 0 to 2, so the next free number is 3, and position 0 appends the
    // font at the end.
    EXPECT_EQ(Rec(added).number, 3u);
    // Every default still answers its own number.
    EXPECT_EQ(AskU32(doc, MSG_FontIdFromNumber, MsgParm(1)), Find(doc, u"smooth.fnt"));
    EXPECT_EQ(AskU32(doc, MSG_FontIdFromNumber, MsgParm(3)), Rec(added).id);
}

TEST_F(FontTblTest, TheKindFollowsTheExtensionWhateverItsCase)
{
    struct Case {
        const char16_t* name;
        uint32_t kind;
    } const cases[] = {
        {u"ROMAN.SHX", FONTKIND_SHAPE},
        {u"Script.Fnt", FONTKIND_VECTOR},
        {u"Courier", FONTKIND_TRUETYPE},
        {u"times.ttf", FONTKIND_TRUETYPE},
        {u"shx", FONTKIND_TRUETYPE},
    };
    // The extension decides, whatever its case: .SHX is a shape font and .Fnt a vector font. A
    // name with no dot, such as plain shx, or any other extension is TrueType.
    for (const Case& c : cases)
        EXPECT_EQ(Rec(Add(c.name, 0)).kind, c.kind);
}

TEST_F(FontTblTest, AddPutsTheFontAfterTheNthEntryOrAtTheEnd)
{
    struct Case {
        uint32_t position;
        std::vector<std::u16string> names;
    } const cases[] = {
        {0, {u"Arial", u"smooth.fnt", u"simplex.shx", u"New"}},
        {1, {u"Arial", u"New", u"smooth.fnt", u"simplex.shx"}},
        {3, {u"Arial", u"smooth.fnt", u"simplex.shx", u"New"}},
        {40, {u"Arial", u"smooth.fnt", u"simplex.shx", u"New"}},
    };
    // Each case deletes the font it added, FontDelete answering 0, so every case starts from the
    // three defaults. Position 3, equal to the count, appends just as 0 and 40 do.
    for (const Case& c : cases) {
        IMObject* added = Add(u"New", c.position);
        EXPECT_EQ(Names(fonts), c.names) << c.position;
        EXPECT_EQ(AskU32(added, MSG_FontDelete), 0u);
    }
}

TEST_F(FontTblTest, FindByNameIgnoresCase)
{
    EXPECT_EQ(Find(doc, u"arial"), AskU32(doc, MSG_FontGetCurId));
    EXPECT_EQ(Find(doc, u"SIMPLEX.shx"), Rec(Entries(fonts)[2]).id);
    // A name not in the table gives 0 rather than an error.
    EXPECT_EQ(Find(doc, u"Courier"), 0u);
}

TEST_F(FontTblTest, AProtectedFontStaysAndAnyOtherGoesWithItsNumber)
{
    IMObject* arial = Entries(fonts)[0];
    // A protected font answers 1 to delete and stays. An unprotected one answers 0 and loses both
    // its name and its number, whose lookup then gives 0.
    EXPECT_EQ(AskU32(arial, MSG_FontDelete), 1u);
    EXPECT_NE(Find(doc, u"Arial"), 0u);
    IMObject* added = Add(u"Courier", 0);
    uint32_t number = Rec(added).number;
    EXPECT_EQ(AskU32(added, MSG_FontDelete), 0u);
    EXPECT_EQ(Find(doc, u"Courier"), 0u);
    EXPECT_EQ(AskU32(doc, MSG_FontIdFromNumber, MsgParm(number)), 0u);
}

TEST_F(FontTblTest, ImportOfAKnownNameAddsNothingAndOfAnOtherAddsACopy)
{
    KvwHeaderDouble* otherHeader = nullptr;
    // The second drawing gets a table of its own through MakeNewKvwFontTbl, so it has its own
    // Arial. Importing that Arial must map to this drawing's Arial by name and add nothing.
    CKvwFile* other = Another(&otherHeader);
    auto* otherFonts = static_cast<CKvwFontTbl*>(MakeNewKvwFontTbl(other, other->DocGetIBlockList()));
    // Added protected and at the end, so the copy can show that kind and flags come across with
    // the name.
    MSGS_FontAdd add{u"Gothic.shx", 1, 0};
    auto* gothic = static_cast<IMObject*>(other->Msg(MSG_FontAdd, &add));
    IMObject* otherArial = Entries(otherFonts)[0];
    size_t before = Entries(fonts).size();
    EXPECT_EQ(AskU32(doc, MSG_FontImport, otherArial), Find(doc, u"Arial"));
    EXPECT_EQ(Entries(fonts).size(), before);
    uint32_t copy = AskU32(doc, MSG_FontImport, gothic);
    ASSERT_NE(copy, 0u);
    EXPECT_EQ(Entries(fonts).size(), before + 1);
    const FONTENTRYREC& r = Rec(Entry(doc, copy));
    EXPECT_EQ(std::u16string(r.name->StrText()), u"Gothic.shx");
    EXPECT_EQ(r.kind, uint32_t{FONTKIND_SHAPE});
    EXPECT_EQ(r.flags, uint32_t{FONTFLAG_PROTECTED});
    // The copy is parented to this drawing's table, not to the other drawing's.
    EXPECT_EQ(Entry(doc, copy)->Msg(MSG_DbParent, nullptr), fonts);
}

TEST_F(FontTblTest, MarkUsedMarksTheFontsOfLiveObjectsOnly)
{
    auto entries = Entries(fonts);
    // Entry 1 is drawn by a live object and entry 2 by an erased one. Entry 0 is drawn by nothing
    // but is set used beforehand, so its clear flag afterwards shows that marking clears every
    // font before asking the objects.
    new FontUser(doc, Entities(), Rec(entries[1]).id);
    auto* erased = new FontUser(doc, Entities(), Rec(entries[2]).id);
    erased->Msg(MSG_DbSetErased, MsgParm(1));
    entries[0]->Msg(MSG_FontSetUsed, MsgParm(1));
    Ask(doc, MSG_FontMarkUsed);
    EXPECT_EQ(Rec(entries[0]).flags & FONTFLAG_USED, 0u);
    EXPECT_NE(Rec(entries[1]).flags & FONTFLAG_USED, 0u);
    EXPECT_EQ(Rec(entries[2]).flags & FONTFLAG_USED, 0u);
}

TEST_F(FontTblTest, SetCurTakesTheIdAndTheEntryTheIndexHolds)
{
    uint32_t smooth = Find(doc, u"smooth.fnt");
    Ask(doc, MSG_FontSetCur, MsgParm(smooth));
    EXPECT_EQ(AskU32(doc, MSG_FontGetCurId), smooth);
    EXPECT_EQ(Ask(doc, MSG_FontGetCur), Entry(doc, smooth));
    // An id the index does not hold leaves no current entry: GetCur gives null rather than the
    // previous font.
    Ask(doc, MSG_FontSetCur, MsgParm(999999));
    EXPECT_EQ(Ask(doc, MSG_FontGetCur), nullptr);
}

TEST_F(FontTblTest, TheTableRoundTripsAt25And49WithItsCurrentFont)
{
    // Position 2 puts Courier after smooth.fnt, giving the order checked below. Making it current
    // checks that a current font other than the first survives the trip.
    Add(u"Courier", 2);
    Ask(doc, MSG_FontSetCur, MsgParm(Find(doc, u"Courier")));
    for (uint32_t version : {25u, 49u}) {
        SCOPED_TRACE(version);
        CKvwFile* d = RoundTrip(version);
        auto* table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FONTS));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"Arial", u"smooth.fnt", u"Courier", u"simplex.shx"}));
        auto read = Entries(table);
        auto mine = Entries(fonts);
        for (size_t i = 0; i < read.size(); ++i) {
            // The file keeps each entry's number, kind and flags, and the read document rebuilds
            // the lookup from number to id.
            EXPECT_EQ(Rec(read[i]).number, Rec(mine[i]).number) << i;
            EXPECT_EQ(Rec(read[i]).kind, Rec(mine[i]).kind) << i;
            EXPECT_EQ(Rec(read[i]).flags, Rec(mine[i]).flags) << i;
            EXPECT_EQ(AskU32(d, MSG_FontIdFromNumber, MsgParm(Rec(read[i]).number)), Rec(read[i]).id) << i;
        }
        EXPECT_EQ(NameOf(static_cast<IMObject*>(d->Msg(MSG_FontGetCur, nullptr))), u"Courier");
        // Writing again reads back the same: the entries are not written twice.
        TblBytes again = Write(d, version);
        CKvwFile* d2 = ReadInto(again);
        EXPECT_EQ(Names(static_cast<IMObject*>(d2->DocGetIBlock(IBLOCK_FONTS))), Names(table));
    }
}

// A new drawing's font table as written: the header fields, every entry in
// its record, the closing word; from 49 the table and its entries apart.
TEST_F(FontTblTest, ANewDrawingsFontTableHasTheseBytes)
{
    EXPECT_EQ(TableRecord(Write(doc, 25), IBLOCK_FONTS),
        Hex("60000000 00 08"
            "00 0300 0000 0F000000"
            "16000000 0000 01 01 0000000000000000 417269616C00"
            "1B000000 0100 00 01 0000000000000000 736D6F6F74682E666E7400"
            "1C000000 0200 02 01 0000000000000000 73696D706C65782E73687800"
            "00000000"));
    // The version 49 bytes below are fixed, so the id assignment is pinned first; a change to it
    // fails here with a clearer message than a byte mismatch.
    uint32_t arial = AskU32(doc, MSG_FontGetCurId);
    ASSERT_EQ(arial, 1001u);
    TblBytes file = Write(doc, 49);
    EXPECT_EQ(TableRecord(file, IBLOCK_FONTS), Hex("11000000 0000 0800 E8030000 00 0300 E903"));
    EXPECT_EQ(TableRecord(file, kKvwFontEntrySub),
        Hex("24000000 0000 8200 E9030000 0000 01 01 0000000000000000 4100 7200 6900 6100 6C00 0000"));
}

TEST_F(FontTblTest, AStoredCurrentFontThatNamesNoFontGivesArial)
{
    struct Case {
        uint32_t version;
        uint32_t stored;
    } const cases[] = {{49, 0x7777}, {25, 40}};
    // In both cases the stored current font names no entry, and reading must fall back to Arial
    // rather than leave no current font.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        DrawingGen g(c.version);
        LeBytes body;
        body.U8(0);
        body.U16(3);
        body.U16(c.stored);
        // From version 40 the table record holds only its header, and each entry follows as its
        // own record between Open and Close, with its name in two-byte characters. Below 40 the
        // entries follow inline and a zero word closes the list.
        if (c.version >= 40) {
            g.Table(IBLOCK_FONTS, 900, body.bytes);
            g.Open();
            LeBytes e;
            e.U16(0);
            e.U8(1);
            e.U8(1);
            e.Zeros(8);
            for (char16_t ch : std::u16string(u"Arial"))
                e.U16(ch);
            e.U16(0);
            g.Table(kKvwFontEntrySub, 901, e.bytes);
            g.Close();
        } else {
            body.U32(0);
            // The entry length counts itself: 4 for the length, 12 for the number, the two single
            // bytes and eight zeros, and 6 for Arial with its terminating zero, 22 in all.
            body.U32(4 + 12 + 6);
            body.U16(0);
            body.U8(1);
            body.U8(1);
            body.Zeros(8);
            body.Raw({'A', 'r', 'i', 'a', 'l', 0});
            body.U32(0);
            g.Table(IBLOCK_FONTS, 900, body.bytes);
        }
        CKvwFile* d = ReadInto(g.File());
        EXPECT_EQ(NameOf(static_cast<IMObject*>(d->Msg(MSG_FontGetCur, nullptr))), u"Arial");
    }
}

// The older layouts: entries of versions 23 and 24 with their name field,
// the fixed records below 23; a damaged entry ends the list.
TEST_F(FontTblTest, OlderTablesReadTheirEntriesUpToTheFirstDamagedOne)
{
    // In a version 23 or 24 entry the length, 41, covers itself and every field, and the name sits
    // in a fixed 32-byte field. An unterminated name fills the rest of that field with x, so no
    // zero byte ends it.
    auto v23Entry = [](uint32_t number, const std::string& name, bool terminated) {
        LeBytes e;
        e.U32(4 + 2 + 2 + 32 + 1);
        e.U16(number);
        e.U16(1);
        std::vector<uint8_t> field(32, terminated ? 0 : 'x');
        std::copy(name.begin(), name.end(), field.begin());
        e.Raw(field);
        e.U8(1);
        return e.bytes;
    };
    // Below 23 each entry is a fixed 80-byte record with its number in the first byte and its name
    // at offset 48.
    auto oldestEntry = [](uint32_t number, const std::string& name) {
        std::vector<uint8_t> rec(80, 0);
        rec[0] = static_cast<uint8_t>(number);
        std::copy(name.begin(), name.end(), rec.begin() + 48);
        return rec;
    };
    // In the second case the unterminated entry stops the list, so the well-formed third entry is
    // dropped too and only Arial remains.
    struct Case {
        uint32_t version;
        std::vector<std::vector<uint8_t>> entries;
        std::vector<std::u16string> names;
    } const cases[] = {
        {24, {v23Entry(0, "Arial", true), v23Entry(1, "romans.shx", true)}, {u"Arial", u"romans.shx"}},
        {24, {v23Entry(0, "Arial", true), v23Entry(1, "", false), v23Entry(2, "romans.shx", true)}, {u"Arial"}},
        {21, {oldestEntry(0, "Arial"), oldestEntry(5, "txt.shx")}, {u"Arial", u"txt.shx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        DrawingGen g(c.version);
        LeBytes body;
        // Each table starts with its entry count; from 23 two more words follow before the
        // entries.
        body.U16(static_cast<uint32_t>(c.entries.size()));
        if (c.version >= 23) {
            body.U16(0);
            body.U16(9);
        }
        for (const auto& e : c.entries)
            body.Raw(e);
        // The oldest files number the font table 17.
        g.Table(c.version < 25 ? 17u : uint32_t(IBLOCK_FONTS), 0, body.bytes);
        CKvwFile* d = ReadInto(g.File());
        auto* table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FONTS));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(Names(table), c.names);
    }
}

} // namespace
