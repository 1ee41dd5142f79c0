// The fill-style table of a drawing: its defaults and numbers, the current
// fill record, adding, deleting, importing and copying styles, the new-kind
// popup's answers, and its records in every version.
#include <gtest/gtest.h>

#include "TablesFixture.h"

namespace {

using kvdrawgen::DrawingGen;
using kvdrawgen::LeBytes;

// Works on the fixture's new drawing and its fill table. Check maps a stored style number to a
// style id, and Entry turns an id back into its object.
class FStyleTblTest : public TablesFixture {
protected:
    // Treats any style's record as FSTYLEREC_PATTERN; the tests use only its index, flags, ownId
    // and pattern fields.
    FSTYLEREC_PATTERN& Rec(IMObject* style) { return *static_cast<FSTYLEREC_PATTERN*>(style->Msg(MSG_FStyleGetRec, nullptr)); }
    // Answers null when the table does not make that kind.
    IMObject* Add(uint32_t kind, const char16_t* name, uint32_t flags = 0)
    {
        MSGS_FStyleAdd m{kind, name, flags};
        return static_cast<IMObject*>(doc->Msg(MSG_FStyleAdd, &m));
    }
    uint32_t Id(IMObject* o) { return MsgU32(o->Msg(MSG_DbId, nullptr)); }
    uint32_t Find(IMObject* d, const char16_t* name) { return AskU32(d, MSG_FStyleFindByName, const_cast<char16_t*>(name)); }
    uint32_t Check(IMObject* d, uint32_t number) { return AskU32(d, MSG_FStyleCheckId, MsgParm(number)); }
    IMObject* NoFill() { return Entry(doc, AskU32(doc, MSG_FStyleGetNoFillId)); }
    IMObject* Solid() { return Entry(doc, AskU32(doc, MSG_FStyleGetSolidId)); }
};

// The two defaults are numbered 256 and 257, both have flags 3, and Solid's record holds its own
// id. The header is told of No Fill as the back fill exactly once.
TEST_F(FStyleTblTest, ANewDrawingHasNoFillAndSolidProtectedWithNoFillCurrent)
{
    auto entries = Entries(fills);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(NameOf(entries[0]), u"No Fill");
    EXPECT_EQ(NameOf(entries[1]), u"Solid");
    EXPECT_EQ(entries[0], NoFill());
    EXPECT_EQ(entries[1], Solid());
    EXPECT_EQ(AskU32(entries[0], MSG_FStyleGetKind), 0u);
    EXPECT_EQ(AskU32(entries[1], MSG_FStyleGetKind), 1u);
    EXPECT_EQ(Rec(entries[0]).index, 256u);
    EXPECT_EQ(Rec(entries[1]).index, 257u);
    EXPECT_EQ(Rec(entries[0]).flags, 3u);
    EXPECT_EQ(Rec(entries[1]).flags, 3u);
    EXPECT_EQ(Rec(entries[1]).ownId, Id(entries[1]));
    EXPECT_EQ(Ask(doc, MSG_FStyleGetCur), entries[0]);
    EXPECT_EQ(header->Count(MSG_EntSetBackFill), 1);
    EXPECT_EQ(MsgU32(header->Last(MSG_EntSetBackFill)), Id(entries[0]));
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(Ask(fills, MSG_EntTypeName))), u"Fill Style Table");
}

// Numbers 0 and 256 answer No Fill, and 1 and 257 answer Solid. A number with no style, such as
// 300, also answers No Fill. A brush's own index answers the brush.
TEST_F(FStyleTblTest, CheckIdAnswersTheDefaultsForTheirNumbersAndNoFillForAnyOther)
{
    IMObject* brush = Add(FSTYLE_BRUSH, u"Dots");
    struct Case {
        uint32_t number;
        IMObject* style;
    } const cases[] = {
        {0, NoFill()}, {1, Solid()}, {300, NoFill()}, {256, NoFill()}, {257, Solid()}, {Rec(brush).index, brush},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(doc, c.number), Id(c.style)) << c.number;
}

// Setting the fill record writes its colour into the header's fill colour. Each later get reads
// the colour again from the header, so the change to fillColor below shows up in the next answer.
TEST_F(FStyleTblTest, TheFillRecordTakesTheHeadersFillColourEachTimeItIsAsked)
{
    MSGS_FStyleFillRec set{Id(Solid()), 0xFF0000FF, 0};
    Ask(doc, MSG_FStyleSetFillRec, &set);
    auto* got = static_cast<MSGS_FStyleFillRec*>(Ask(doc, MSG_FStyleGetFillRec));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->styleId, Id(Solid()));
    EXPECT_EQ(got->color, 0xFF0000FFu);
    EXPECT_EQ(fillColor, 0xFF0000FFu);
    EXPECT_EQ(got->third, 0u);
    fillColor = 0xFF00FF00;
    EXPECT_EQ(static_cast<MSGS_FStyleFillRec*>(Ask(doc, MSG_FStyleGetFillRec))->color, 0xFF00FF00u);
    // New objects take it.
    auto* circle = new KvwCircle(doc, Entities());
    EXPECT_EQ(circle->fill.styleId, Id(Solid()));
}

// A second solid style becomes the one whose id the document reports. Kind 8 makes nothing. A
// brush keeps the flags it was added with and starts with the alternating 0xAA/0x55 pattern.
TEST_F(FStyleTblTest, AddMakesTheKindsBuiltHereAndNothingForOthers)
{
    IMObject* solid2 = Add(FSTYLE_SOLID, u"Red");
    ASSERT_NE(solid2, nullptr);
    EXPECT_EQ(AskU32(doc, MSG_FStyleGetSolidId), Id(solid2));
    EXPECT_EQ(Add(8, u"Nine"), nullptr);
    EXPECT_EQ(AskU32(Add(FSTYLE_HATCH, u"Lines"), MSG_FStyleGetKind), FSTYLE_HATCH);
    IMObject* brush = Add(FSTYLE_BRUSH, u"Dots", 0x80);
    EXPECT_EQ(Rec(brush).flags, 0x80u);
    const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    EXPECT_TRUE(std::equal(std::begin(checker), std::end(checker), Rec(brush).pattern));
}

// Setting the current style answers the style it made current. An id that names no fill style
// (here a font table entry's) answers null and leaves the current style as it was.
TEST_F(FStyleTblTest, SetCurWithAnIdOfNoStyleChangesNothing)
{
    IMObject* brush = Add(FSTYLE_BRUSH, u"Dots");
    EXPECT_EQ(Ask(doc, MSG_FStyleSetCur, MsgParm(Id(brush))), brush);
    EXPECT_EQ(AskU32(doc, MSG_FStyleGetCurId), Id(brush));
    EXPECT_EQ(Ask(doc, MSG_FStyleSetCur, MsgParm(Id(fonts))), nullptr);
    EXPECT_EQ(Ask(doc, MSG_FStyleGetCur), brush);
}

// Delete refuses the two defaults, and refuses a style a live object uses. A style used only by an
// erased object is deleted. Deleting the current style makes No Fill current again.
TEST_F(FStyleTblTest, DeleteAnswersProtectedInUseOrDeleted)
{
    IMObject* used = Add(FSTYLE_BRUSH, u"Used");
    // Made current below, so its deletion also tests the fallback to No Fill.
    IMObject* free = Add(FSTYLE_BRUSH, u"Free");
    IMObject* onlyErased = Add(FSTYLE_BRUSH, u"Erased");
    auto* circle = new KvwCircle(doc, Entities());
    circle->fill.styleId = Id(used);
    auto* gone = new KvwCircle(doc, Entities());
    gone->fill.styleId = Id(onlyErased);
    gone->Msg(MSG_DbSetErased, MsgParm(1));
    Ask(doc, MSG_FStyleSetCur, MsgParm(Id(free)));
    struct Case {
        IMObject* style;
        uint32_t answer;
    } const cases[] = {
        {Solid(), FSTYLEDEL_PROTECTED}, {NoFill(), FSTYLEDEL_PROTECTED}, {used, FSTYLEDEL_INUSE},
        {free, FSTYLEDEL_DONE}, {onlyErased, FSTYLEDEL_DONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AskU32(c.style, MSG_FStyleDelete), c.answer);
    EXPECT_EQ(Names(fills), (std::vector<std::u16string>{u"No Fill", u"Solid", u"Used"}));
    // The current style went: "No Fill" is current again.
    EXPECT_EQ(Ask(doc, MSG_FStyleGetCur), NoFill());
}

// The other drawing's "solid" differs from "Solid" only in case, and importing it answers the
// existing Solid's id without adding an entry. Stripes is new, so it is copied with its pattern
// and flags 0, and its number maps to the copy.
TEST_F(FStyleTblTest, ImportOfAKnownNameAddsNothingAndAnOtherBrushComesWithItsPattern)
{
    CKvwFile* other = Another();
    MakeNewKvwFStyleTbl(other, other->DocGetIBlockList());
    MSGS_FStyleAdd add{FSTYLE_BRUSH, u"Stripes", 0};
    auto* stripes = static_cast<IMObject*>(other->Msg(MSG_FStyleAdd, &add));
    std::fill(std::begin(Rec(stripes).pattern), std::end(Rec(stripes).pattern), uint8_t{0xF0});
    add.name = u"solid";
    auto* namesake = static_cast<IMObject*>(other->Msg(MSG_FStyleAdd, &add));
    size_t before = Entries(fills).size();
    EXPECT_EQ(AskU32(doc, MSG_FStyleImport, namesake), Id(Solid()));
    EXPECT_EQ(Entries(fills).size(), before);
    uint32_t copy = AskU32(doc, MSG_FStyleImport, stripes);
    ASSERT_NE(copy, 0u);
    IMObject* made = Entry(doc, copy);
    EXPECT_EQ(NameOf(made), u"Stripes");
    EXPECT_EQ(Rec(made).pattern[3], 0xF0);
    EXPECT_EQ(Rec(made).flags, 0u);
    EXPECT_EQ(Check(doc, Rec(made).index), copy);
}

// Each popup row makes one kind and tells the asker once. Row 5 makes nothing and sends no notice.
// Row 0 sends a notice but makes no style. A style that is made takes the new-style text from the
// resources as its name.
TEST_F(FStyleTblTest, TheNewKindPopupMakesTheKindOfTheRowAndTellsTheAsker)
{
    struct Case {
        int32_t row;
        bool made;
        uint32_t kind;
        int notices;
    } const cases[] = {
        {1, true, FSTYLE_HOLLOW, 1}, {2, true, FSTYLE_SOLID, 1}, {3, true, FSTYLE_BRUSH, 1},
        {4, true, FSTYLE_HATCH, 1}, {5, false, 0, 0}, {6, true, FSTYLE_BITMAP, 1}, {7, true, FSTYLE_SYMBOL, 1},
        {8, true, FSTYLE_ACADHATCH, 1}, {9, true, FSTYLE_GRADIENT, 1}, {0, false, 0, 1},
    };
    for (const Case& c : cases) {
        KvwRecorder asker;
        size_t before = Entries(fills).size();
        // The notice carries the row and the asker; the null and 999 are the record's other two
        // fields.
        MSGS_CtlSelectorNotify n{c.row, &asker, nullptr, 999};
        fills->Msg(MSG_CtlSelectorNotify, &n);
        EXPECT_EQ(asker.Count(MSG_FStyleNewMade), c.notices) << c.row;
        auto* made = static_cast<IMObject*>(asker.Last(MSG_FStyleNewMade));
        EXPECT_EQ(Entries(fills).size(), before + (c.made ? 1 : 0)) << c.row;
        EXPECT_EQ(made != nullptr, c.made) << c.row;
        if (made) {
            EXPECT_EQ(AskU32(made, MSG_FStyleGetKind), c.kind);
            EXPECT_EQ(NameOf(made), std::u16string(RscText(FSTYLETEXT_NEWSTYLE)));
        }
    }
}

// A duplicate gets its own id and its own index, and its record's ownId follows the new id. Both
// indexes still map to their own styles after a save in either version and a reopen.
TEST_F(FStyleTblTest, ACopyIsAStyleOfItsOwnThatSurvivesSaveAndReopen)
{
    IMObject* dots = Add(FSTYLE_BRUSH, u"Dots");
    MSGS_EntDuplicate dup{0, nullptr};
    auto* copy = static_cast<IMObject*>(dots->Msg(MSG_EntDuplicate, &dup));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(Id(copy), Id(dots));
    EXPECT_NE(Rec(copy).index, Rec(dots).index);
    EXPECT_EQ(Rec(copy).ownId, Id(copy));
    EXPECT_EQ(Check(doc, Rec(copy).index), Id(copy));
    EXPECT_EQ(Check(doc, Rec(dots).index), Id(dots));
    for (uint32_t version : {25u, 49u}) {
        SCOPED_TRACE(version);
        CKvwFile* d = RoundTrip(version);
        auto* table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"No Fill", u"Solid", u"Dots", u"Dots"}));
        auto read = Entries(table);
        EXPECT_EQ(Check(d, Rec(read[2]).index), Id(read[2]));
        EXPECT_EQ(Check(d, Rec(read[3]).index), Id(read[3]));
        EXPECT_NE(Rec(read[2]).index, Rec(read[3]).index);
    }
}

// Saving keeps the current style, its pattern and the two default ids. It also keeps the index
// counter: the next style added after reopening takes Dots' index plus one.
TEST_F(FStyleTblTest, TheTableRoundTripsAt25And49WithItsCurrentStyleAndCounter)
{
    IMObject* dots = Add(FSTYLE_BRUSH, u"Dots");
    Rec(dots).pattern[0] = 0x81;
    Ask(doc, MSG_FStyleSetCur, MsgParm(Id(dots)));
    for (uint32_t version : {25u, 49u}) {
        SCOPED_TRACE(version);
        CKvwFile* d = RoundTrip(version);
        auto* cur = static_cast<IMObject*>(d->Msg(MSG_FStyleGetCur, nullptr));
        EXPECT_EQ(NameOf(cur), u"Dots");
        EXPECT_EQ(Rec(cur).pattern[0], 0x81);
        EXPECT_EQ(NameOf(Entry(d, AskU32(d, MSG_FStyleGetNoFillId))), u"No Fill");
        EXPECT_EQ(NameOf(Entry(d, AskU32(d, MSG_FStyleGetSolidId))), u"Solid");
        MSGS_FStyleAdd add{FSTYLE_BRUSH, u"Later", 0};
        auto* later = static_cast<IMObject*>(d->Msg(MSG_FStyleAdd, &add));
        EXPECT_EQ(Rec(later).index, Rec(dots).index + 1u);
    }
}

// A new drawing's fill-style table as written, at 25 with its styles inside
// and at 49 with the table and its styles apart.
TEST_F(FStyleTblTest, ANewDrawingsFillTableHasTheseBytes)
{
    // The version 25 record holds both styles itself. The version 49 record holds none, and No
    // Fill appears as its own record under table number 138.
    EXPECT_EQ(TableRecord(Write(doc, 25), IBLOCK_FSTYLES),
        Hex("43000000 00 05"
            "04 0201 0001 0F000000"
            "19000000 0001 00 11 03 4E6F2046696C6C00 0000000000000000"
            "17000000 0101 01 0F 03 536F6C696400 FFFFFFFFFFFFFFFF"
            "00000000"));
    TblBytes file = Write(doc, 49);
    EXPECT_EQ(TableRecord(file, IBLOCK_FSTYLES), Hex("13000000 0000 0500 EC030000 04 0201 ED030000"));
    EXPECT_EQ(TableRecord(file, 138),
        Hex("29000000 0000 8A00 ED030000 0001 00 21 03 4E00 6F00 2000 4600 6900 6C00 6C00 0000 0000000000000000"));
}

// The data follows the name's zero, and the one-byte offset at kindAt + 1 caps it at 255. At 49
// names take two bytes a unit, so the offset is 19 + 2 × units (4 give 27) and at most 118 units
// fit. At 25 names take one byte a unit, so the offset is 10 + units and at most 245 units fit.
// The record is the offset plus 8 data bytes.
TEST_F(FStyleTblTest, TheDataOffsetFollowsTheNameAndALongNameIsWrittenCut)
{
    struct Case {
        uint32_t version;
        size_t nameUnits;
        uint32_t dataAt;
        size_t writtenUnits;
    } const cases[] = {
        {49, 4, 27, 4}, {25, 4, 14, 4}, {49, 200, 255, 118}, {25, 300, 255, 245}, {49, 0, 19, 0}, {25, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.nameUnits);
        std::u16string name(c.nameUnits, u'n');
        IMObject* style = Add(FSTYLE_BRUSH, name.c_str());
        auto* s = static_cast<CKvwFStyle*>(style);
        CBlockWriter out;
        s->WriteStyle(out, c.version);
        ASSERT_TRUE(out.Ok());
        uint32_t kindAt = c.version >= 40 ? 14 : 6;
        EXPECT_EQ(out.Data()[kindAt + 1], c.dataAt);
        EXPECT_EQ(out.Used(), c.dataAt + 8u);
        EXPECT_EQ(ReadLE32(out.Data()), out.Used());
        // Only the written copy is cut; the style in memory keeps its whole name.
        EXPECT_EQ(NameOf(style), name);
        // Read back, the name is the part written.
        auto* back = new CKvwFStyle2(doc, fills);
        CBlockReader in(out.Data(), out.Used());
        ASSERT_TRUE(back->ReadStyle(in, c.version));
        EXPECT_EQ(NameOf(back).size(), c.writtenUnits);
        // Both are deleted so they do not stay in the table for the next case.
        AskU32(style, MSG_FStyleDelete);
        AskU32(back, MSG_FStyleDelete);
    }
}

// At 49 the flags byte is at offset 16, two past the kind. 0x0102 is stored and read back as 0x02.
TEST_F(FStyleTblTest, OnlyTheLowByteOfTheFlagsIsStored)
{
    struct Case {
        uint16_t flags;
        uint8_t stored;
    } const cases[] = {{0x83, 0x83}, {0x0102, 0x02}};
    for (const Case& c : cases) {
        IMObject* style = Add(FSTYLE_BRUSH, u"F");
        Rec(style).flags = c.flags;
        CBlockWriter out;
        static_cast<CKvwFStyle*>(style)->WriteStyle(out, 49);
        EXPECT_EQ(out.Data()[16], c.stored);
        auto* back = new CKvwFStyle2(doc, fills);
        CBlockReader in(out.Data(), out.Used());
        ASSERT_TRUE(back->ReadStyle(in, 49));
        EXPECT_EQ(Rec(back).flags, c.stored);
    }
}

// Nested styles of versions 25 to 39: a damaged one ends the list and the
// table keeps those before; kinds not made here are skipped by length.
TEST_F(FStyleTblTest, NestedStylesAreReadUpToTheFirstDamagedOne)
{
    // Builds one nested entry of version 25: a length word, a 16-bit index, the kind, the data
    // offset, a zero byte, the name and its zero, then the data. The offset 9 + name + 1 is
    // shifted by dataShift to damage it, and a false terminated writes 'x' in place of the zero.
    auto style = [](uint32_t index, uint32_t kind, const std::string& name, int dataShift, bool terminated,
                     uint32_t dataBytes = 8) {
        LeBytes e;
        uint32_t dataAt = 9 + static_cast<uint32_t>(name.size()) + 1;
        e.U32(dataAt + dataBytes);
        e.U16(index);
        e.U8(kind);
        e.U8(static_cast<uint32_t>(static_cast<int>(dataAt) + dataShift));
        e.U8(0);
        for (char ch : name)
            e.U8(static_cast<uint8_t>(ch));
        e.U8(terminated ? 0 : 'x');
        e.Zeros(dataBytes);
        return e.bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> styles;
        std::vector<std::u16string> names;
    } const cases[] = {
        {"whole", {style(2, 2, "A", 0, true), style(3, 3, "Hatch", 0, true, 16), style(4, 2, "B", 0, true)},
            {u"A", u"Hatch", u"B"}},
        {"hatch too short for its fields", {style(2, 2, "A", 0, true), style(3, 3, "Hatch", 0, true, 12)}, {u"A"}},
        {"data before the name's end", {style(2, 2, "A", 0, true), style(3, 2, "B", -2, true), style(4, 2, "C", 0, true)}, {u"A"}},
        {"data past the record", {style(2, 2, "A", 0, true), style(3, 2, "B", 30, true)}, {u"A"}},
        {"name without its zero", {style(2, 2, "A", 0, true), style(3, 2, "B", 0, false)}, {u"A"}},
        {"kind above 7", {style(2, 2, "A", 0, true), style(3, 9, "B", 0, true)}, {u"A"}},
    };
    // Each case is read from its own file, so a damaged entry only cuts off the entries that
    // follow it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingGen g(25);
        LeBytes body;
        body.U8(4);
        body.U16(300);
        body.U16(2);
        body.U32(0);
        for (const auto& s : c.styles)
            body.Raw(s);
        // A zero word after the entries ends the list.
        body.U32(0);
        g.Table(IBLOCK_FSTYLES, 0, body.bytes);
        CKvwFile* d = ReadInto(g.File());
        auto* table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES));
        ASSERT_NE(table, nullptr);
        // The two defaults come after a load that had none.
        auto names = c.names;
        names.push_back(u"No Fill");
        names.push_back(u"Solid");
        EXPECT_EQ(Names(table), names);
        EXPECT_EQ(NameOf(static_cast<IMObject*>(d->Msg(MSG_FStyleGetCur, nullptr))), c.names.size() ? c.names[0] : u"No Fill");
    }
}

// At 41 the table record begins with 18 bytes that are skipped, and the style comes as its own
// record under table 140 with id 801. Its pattern reads back intact, and its stored number 258
// maps to id 801.
TEST_F(FStyleTblTest, Version41SkipsEighteenBytesAndPostLoadMakesNoFillCurrent)
{
    DrawingGen g(41);
    LeBytes body;
    body.Zeros(18);
    body.U8(4);
    body.U16(260);
    g.Table(IBLOCK_FSTYLES, 800, body.bytes);
    g.Open();
    LeBytes e;
    e.U16(258);
    e.U8(2);
    e.U8(12 + 5 + 4);
    e.U8(0);
    // From version 40 names are UTF-16: 'D' and its zero take two bytes each.
    e.U16('D');
    e.U16(0);
    e.Raw({1, 2, 3, 4, 5, 6, 7, 8});
    g.Table(140, 801, e.bytes);
    g.Close();
    CKvwFile* d = ReadInto(g.File());
    auto* table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"D", u"No Fill", u"Solid"}));
    EXPECT_EQ(NameOf(static_cast<IMObject*>(d->Msg(MSG_FStyleGetCur, nullptr))), u"No Fill");
    auto* brush = Entry(d, 801);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(Rec(brush).pattern[7], 8);
    EXPECT_EQ(Check(d, 258), 801u);
}

// Below 25 the group and the index say the kind.
TEST_F(FStyleTblTest, Version24StylesTakeTheirKindFromGroupAndIndex)
{
    // Builds an entry in the oldest form, with a group and an index in place of a kind.
    auto style = [](uint32_t group, uint32_t index, const std::string& name, uint32_t dataBytes = 8) {
        return OldFillEntry(group, index, name, std::vector<uint8_t>(dataBytes, 0));
    };
    std::vector<uint8_t> entries;
    // Group 0 index 0 reads as kind 0, index 1 as kind 1, index 7 as kind 2, and group 1 as kind
    // 3.
    for (const auto& e : {style(0, 0, "Hollow"), style(0, 1, "Full"),
             // Four empty hatch families of 18 bytes.
             style(1, 5, "Hatched", 72), style(0, 7, "Dots")})
        entries.insert(entries.end(), e.begin(), e.end());
    // The oldest files number the fill-style table 7.
    CKvwFile* d = ReadInto(OldFillDrawing(20, entries));
    auto* table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES));
    ASSERT_NE(table, nullptr);
    std::vector<uint32_t> kinds;
    for (IMObject* e : Entries(table))
        kinds.push_back(AskU32(e, MSG_FStyleGetKind));
    EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"Hollow", u"Full", u"Hatched", u"Dots"}));
    EXPECT_EQ(kinds, (std::vector<uint32_t>{0, 1, 3, 2}));
    // The old indexes 0, 1 and 7 still map to the styles they were stored with.
    EXPECT_EQ(NameOf(Entry(d, Check(d, 0))), u"Hollow");
    EXPECT_EQ(NameOf(Entry(d, Check(d, 1))), u"Full");
    EXPECT_EQ(NameOf(Entry(d, Check(d, 7))), u"Dots");
}

} // namespace
