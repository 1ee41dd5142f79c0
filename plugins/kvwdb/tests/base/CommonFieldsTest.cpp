// The common record fields: hand-built records of every layout version read
// into objects, the old colour form, the old numbering of tables, ids kept,
// refused and renewed, damaged records refused, and records written and read
// back at the versions the writer produces.
#include "../support/KvwDocFixture.h"

#include <cstring>
#include <string>

#include "base/CommonFields.h"

namespace {

// A record built field by field, little-endian.
class RecBytes {
public:
    // Chaining writes each value low byte first: u16 writes its low byte then v >> 8, and u32
    // writes its low half then its high half, so u32(0x11223344) appends 44 33 22 11.
    RecBytes& u8(uint32_t v)
    {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    RecBytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    RecBytes& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    RecBytes& f32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return u32(v);
    }
    // Puts the whole size into the first word.
    std::vector<uint8_t> Done()
    {
        // Overwrites the first four bytes, so the builder must already hold at least four; every
        // record here starts with a u32(0) placeholder for this. A 32-byte record gets the word 20
        // 00 00 00.
        uint32_t n = static_cast<uint32_t>(b.size());
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<uint8_t>(n >> (8 * i));
        return b;
    }
    std::vector<uint8_t> b;
};

class CommonFields : public KvwDocFixture {
protected:
    // When length is given it receives the length the reader reports; for the version-49 line
    // below that is the size word, 38, not the 30 common bytes.
    bool Read(IEntity* obj, const std::vector<uint8_t>& rec, uint32_t version, uint32_t* length = nullptr)
    {
        CBlockReader in(rec.data(), rec.size());
        return KvwReadCommonFields(obj, in, version, length);
    }
    // The 25..39 layout.
    static RecBytes Old(uint32_t code, uint32_t color, uint32_t fillColor, uint32_t fillNo, uint32_t lstyleNo,
        uint32_t layerNo, float noFill, uint32_t id)
    {
        // The layout is size word 4, type 1, weight code 1, colour 4, fill colour 4, fill and
        // line-style numbers 2 each, a 16-bit word no expectation looks at, layer 2, no-fill float
        // 4, two zero bytes and id 4. That is 32 bytes, the size the size table gives for versions
        // 25 to 39.
        RecBytes r;
        r.u32(0).u8(kCircleRecType).u8(code).u32(color).u32(fillColor).u16(fillNo).u16(lstyleNo).u16(0x7777);
        r.u16(layerNo).f32(noFill).u16(0).u32(id);
        return r;
    }
    // The version-24 layout.
    static RecBytes V24(uint32_t color, uint32_t fillColor, uint32_t code, uint32_t layerNo, uint32_t lstyleNo,
        uint32_t fillNo, uint32_t id)
    {
        // The layout is size word, type byte, two zero bytes, then colour, fill colour and weight
        // code bytes, a zero u16, layer, line style, a zero u16 and fill as u16s, a zero float and
        // the id. That is 28 bytes, the version-24 row of the size table.
        RecBytes r;
        r.u32(0).u8(kCircleRecType).u8(0).u8(0).u8(color).u8(fillColor).u8(code).u16(0);
        r.u16(layerNo).u16(lstyleNo).u16(0).u16(fillNo).f32(0).u32(id);
        return r;
    }
};

} // namespace

TEST_F(CommonFields, StoredSizesByVersionAndKind)
{
    auto* line = new KvwLine(doc, Entities());
    auto* circle = new KvwCircle(doc, Entities());
    auto* table = new KvwItem(doc, doc->DocGetIBlockList(), 5);
    auto* entry = new KvwItem(doc, table, 0x80);
    // Below 40, lines and circles store the same size. From 40 a circle stores 12 bytes more than
    // a line, the three words of its fill record.
    const struct {
        uint32_t version;
        uint32_t line, circle, table, entry;
    } rows[] = {{49, 30, 42, 12, 12}, {40, 30, 42, 12, 12}, {39, 32, 32, 6, 4}, {25, 32, 32, 6, 4},
        {24, 28, 28, 12, 4}, {23, 24, 24, 12, 4}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.version);
        EXPECT_EQ(MsgU32(line->Msg(MSG_EntPropsSize, MsgParm(r.version))), r.line);
        EXPECT_EQ(MsgU32(circle->Msg(MSG_EntPropsSize, MsgParm(r.version))), r.circle);
        EXPECT_EQ(MsgU32(table->Msg(MSG_EntPropsSize, MsgParm(r.version))), r.table);
        EXPECT_EQ(MsgU32(entry->Msg(MSG_EntPropsSize, MsgParm(r.version))), r.entry);
    }
}

TEST_F(CommonFields, Version49LineAndCircleReadEveryFieldAndKeepTheirIds)
{
    auto* line = new KvwLine(doc, Entities());
    RecBytes r;
    // After the u16 type come colour, layer, weight, line style, flags and id, 30 bytes. Props
    // come back as weight, colour, line style, layer, flags, as the expectation below shows.
    r.u32(0).u16(kLineRecType).u32(0xFF102030).u32(2007).u32(5).u32(1004).u32(0x10).u32(321);
    r.u32(0xAAAAAAAA).u32(0xBBBBBBBB);   // the class's own fields
    std::vector<uint8_t> rec = r.Done();
    uint32_t len = 0;
    ASSERT_TRUE(Read(line, rec, 49, &len));
    EXPECT_EQ(len, 38u);
    EXPECT_EQ(std::vector<uint32_t>(line->Props(), line->Props() + 5), (std::vector<uint32_t>{5, 0xFF102030, 2007, 1004, 0x10}));
    EXPECT_EQ(line->EntGetId(), 321u);
    EXPECT_EQ(Lookup(321), line);
    // Keeping stored id 321 raises the counter to 321, as the fixture's raisedTo records.
    EXPECT_EQ(header->raisedTo, 321u);

    auto* circle = new KvwCircle(doc, Entities());
    RecBytes c;
    // After the id, the circle adds its fill record: style 3009, colour 0xFF00FF00 and a third
    // word 77.
    c.u32(0).u16(kCircleRecType).u32(1).u32(2).u32(3).u32(4).u32(0).u32(322).u32(3009).u32(0xFF00FF00).u32(77);
    ASSERT_TRUE(Read(circle, c.Done(), 49));
    EXPECT_EQ(circle->fill.styleId, 3009u);
    EXPECT_EQ(circle->fill.color, 0xFF00FF00u);
    EXPECT_EQ(circle->fill.third, 77u);
    EXPECT_EQ(Lookup(322), circle);
}

TEST_F(CommonFields, FieldsOlderVersionsLackKeepTheirConstructedValues)
{
    // Version 45: no line style or weight, fill record present, an attribute
    // list of one unknown kind, skipped by its size.
    auto* circle = new KvwCircle(doc, Entities());
    RecBytes r;
    // Version 45 holds colour, layer 1002, flags 0 and id 0, then the fill record, then the
    // attribute list on the next line.
    r.u32(0).u16(kCircleRecType).u32(0xFF445566).u32(1002).u32(0).u32(0).u32(3003).u32(0xFF0000FF).u32(0);
    // The single item's size 12 counts its own size word, the kind word 0xBEEF and one payload
    // word; the final 0 ends the list.
    r.u32(12).u32(0xBEEF).u32(0xDDDDDDDD).u32(0);
    ASSERT_TRUE(Read(circle, r.Done(), 45));
    EXPECT_EQ(circle->Props()[ENTPROP_WEIGHT], header->curProps[ENTPROP_WEIGHT]);
    EXPECT_EQ(circle->Props()[ENTPROP_LSTYLE], header->curProps[ENTPROP_LSTYLE]);
    EXPECT_EQ(circle->Props()[ENTPROP_LAYER], 1002u);
    EXPECT_EQ(circle->fill.styleId, 3003u);
    EXPECT_NE(circle->EntGetId(), 0u);   // stored id 0: a fresh one
    EXPECT_EQ(Lookup(circle->EntGetId()), circle);
}

TEST_F(CommonFields, OldFillFormsOfVersions40To43)
{
    const struct {
        uint32_t version;
        bool chain;
        MSGS_FStyleFillRec want;
    } cases[] = {
        {40, false, {3001, 0xFF00AA00, 0}},
        {41, false, {3000, 0, 0}},
        {43, false, {3000, 0, 0}},
        {42, true, {3004, 0xFF0000CC, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        auto* circle = new KvwCircle(doc, Entities());
        RecBytes r;
        r.u32(0).u16(kCircleRecType).u32(0xFF111111);
        // Only version 40 stores a fill-colour word right after the colour; it becomes the fill
        // colour with style 3001.
        if (c.version == 40)
            r.u32(0xFF00AA00);
        // Flags bit 0 (value 1) announces an item chain after the id; the 4 survives the read.
        r.u32(1001).u32(c.chain ? 1u | 4u : 4u).u32(0);
        if (c.chain) {
            r.u32(12).u32(0x200).u32(0);                              // another tag, skipped
            // Size 14 is the size word 4, tag 4, u16 fill number (4, giving style 3004) and u32
            // colour; it is found by its tag after the 12-byte item is skipped.
            r.u32(14).u32(0x100).u16(4).u32(0xFF0000CC);              // the fill
            r.u32(0);
        }
        ASSERT_TRUE(Read(circle, r.Done(), c.version));
        EXPECT_EQ(circle->fill.styleId, c.want.styleId);
        EXPECT_EQ(circle->fill.color, c.want.color);
        EXPECT_EQ(circle->Props()[ENTPROP_FLAGS], 4u);   // bit 0 cleared after the chain
        // The stub answers 3000 as the no-fill style, the style the chainless 41 and 43 cases end
        // with.
        fstyles.answers[MSG_FStyleGetNoFillId] = MsgParm(3000);
        EXPECT_EQ(MsgBool(circle->Msg(MSG_EntIsFilled, nullptr)), c.want.color != 0);
    }
}

TEST_F(CommonFields, AChainOrAttributeItemOfSizeZeroBelowItsHeadOrPastTheEndIsRefused)
{
    // An item's head is its size and tag words, 8 bytes. Size 4 and size 7 are refused and size 8
    // with a terminator is accepted. Size 200 runs past the record, and a missing 0 word leaves
    // the list unterminated.
    const struct {
        uint32_t version;
        std::vector<uint32_t> items;
        bool ok;
    } cases[] = {
        {42, {0}, true},
        {42, {4}, false},
        {42, {200, 0x100}, false},
        {42, {}, false},            // no terminator
        {46, {7, 1}, false},
        {46, {8, 1, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items.size());
        auto* circle = new KvwCircle(doc, Entities());
        RecBytes r;
        // Below 44, flags 1 starts the chain; from 44 the flags are 0 and a three-word fill record
        // comes before the items.
        r.u32(0).u16(kCircleRecType).u32(1).u32(1001).u32(c.version < 44 ? 1 : 0).u32(0);
        if (c.version >= 44)
            r.u32(3001).u32(0).u32(0);
        for (uint32_t w : c.items)
            r.u32(w);
        EXPECT_EQ(Read(circle, r.Done(), c.version), c.ok);
    }
}

TEST_F(CommonFields, Versions25To39ConvertWeightsColoursAndNumbers)
{
    // The rows match code / 26 rounded half up, with any nonzero code giving at least 1: 39 / 26 =
    // 1.5 gives 2, 12 gives 1 and 255 gives 10.
    const struct {
        uint32_t code;
        uint32_t weight;
    } weights[] = {{78, 3}, {12, 1}, {0, 0}, {255, 10}, {13, 1}, {38, 1}, {39, 2}};
    for (const auto& w : weights) {
        SCOPED_TRACE(w.code);
        auto* circle = new KvwCircle(doc, Entities());
        // Colour 0x00123456 gains the top byte 0xFF and fill colour 0x01000010 is a reference.
        // Fill 2, line style 5 and layer 3 become 3002, 2005 and 1003.
        ASSERT_TRUE(Read(circle, Old(w.code, 0x00123456, 0x01000010, 2, 5, 3, 0.0f, 0).Done(), 30));
        EXPECT_EQ(circle->Props()[ENTPROP_WEIGHT], w.weight);
        EXPECT_EQ(circle->Props()[ENTPROP_COLOR], 0xFF123456u);
        EXPECT_EQ(circle->fill.color, 0xFFC0C0C0u);
        EXPECT_EQ(circle->fill.styleId, 3002u);
        EXPECT_EQ(circle->Props()[ENTPROP_LSTYLE], 2005u);
        EXPECT_EQ(circle->Props()[ENTPROP_LAYER], 1003u);
    }
}

TEST_F(CommonFields, TheThreeSystemColourReferencesAndPageOneReferences)
{
    // Top byte 0x01 marks a reference. Low bytes 0x10 to 0x12 give fixed opaque colours, and the
    // other low bytes give 0x100 plus the byte, so 0x13 gives 0x113. A value with top byte 0 gains
    // 0xFF.
    const struct {
        uint32_t stored;
        uint32_t want;
    } cases[] = {{0x01000010, 0xFFC0C0C0}, {0x01000011, 0xFF000000}, {0x01000012, 0xFF808080},
        {0x01000013, 0x113}, {0x01000005, 0x105}, {0x00ABCDEF, 0xFFABCDEF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto* line = new KvwLine(doc, Entities());
        ASSERT_TRUE(Read(line, Old(26, c.stored, c.stored, 0, 0, 0, 0.0f, 0).Done(), 25));
        EXPECT_EQ(line->Props()[ENTPROP_COLOR], c.want);
        EXPECT_EQ(KvwReadOldColor(c.stored), c.want);
    }
    // The writer goes the other way: an opaque colour drops its top byte, and 0x10A becomes the
    // reference 0x0100000A.
    EXPECT_EQ(KvwWriteOldColor(0xFF123456), 0x00123456u);
    EXPECT_EQ(KvwWriteOldColor(0x0000010A), 0x0100000Au);
}

TEST_F(CommonFields, ANoFillValueOrFillNumberZeroEmptiesTheFill)
{
    auto* circle = new KvwCircle(doc, Entities());
    circle->fill = {3007, 0xFF0000FF, 0};
    // Fill number 0 keeps the style the object already had (3007) and only clears the colour; the
    // stored fill colour is not used.
    ASSERT_TRUE(Read(circle, Old(26, 0, 0xFF00FF00, 0, 0, 0, 0.0f, 0).Done(), 30));
    EXPECT_EQ(circle->fill.styleId, 3007u);   // number 0 keeps the style
    EXPECT_EQ(circle->fill.color, 0u);
    auto* other = new KvwCircle(doc, Entities());
    // A nonzero no-fill value (1.5) overrides fill number 2: the style becomes 3000, not 3002, and
    // the colour 0.
    ASSERT_TRUE(Read(other, Old(26, 0, 0xFF00FF00, 2, 0, 0, 1.5f, 0).Done(), 30));
    EXPECT_EQ(other->fill.styleId, 3000u);
    EXPECT_EQ(other->fill.color, 0u);
}

TEST_F(CommonFields, Version24RenumbersLineStylesAndChecksTheLayerNumber)
{
    // In these rows a stored line style n becomes 2000 + n + 1 (3 gives 2004, 22 gives 2023),
    // except 0 and 21, which both give 2000.
    const struct {
        uint32_t stored;
        uint32_t want;
    } styles[] = {{21, 2000}, {3, 2004}, {0, 2000}, {22, 2023}};
    for (const auto& s : styles) {
        SCOPED_TRACE(s.stored);
        auto* circle = new KvwCircle(doc, Entities());
        // Colour 5 and fill colour 6 become 0x105 and 0x106, weight code 52 gives 2, layer 7 gives
        // 1007 and fill 2 gives 3002.
        ASSERT_TRUE(Read(circle, V24(5, 6, 52, 7, s.stored, 2, 0).Done(), 24));
        EXPECT_EQ(circle->Props()[ENTPROP_LSTYLE], s.want);
        EXPECT_EQ(circle->Props()[ENTPROP_LAYER], 1007u);
        EXPECT_EQ(circle->Props()[ENTPROP_WEIGHT], 2u);
        EXPECT_EQ(circle->Props()[ENTPROP_COLOR], 0x105u);
        EXPECT_EQ(circle->fill.color, 0x106u);
        EXPECT_EQ(circle->fill.styleId, 3002u);
    }
    // Each read checks the layer once, four rows in all.
    EXPECT_EQ(layers.Count(MSG_LayerCheckId), 4);
}

TEST_F(CommonFields, BelowVersion24TheFillTakesTheColourAndTheWeightIsZero)
{
    auto* circle = new KvwCircle(doc, Entities());
    RecBytes r;
    // The bytes are size word, type, a zero byte, colour byte 9, a zero byte, layer 2, three more
    // u16s, a zero float and id 0, 24 in all. Colour 9 gives 0x109 to both line and fill, and
    // layer 2 gives 1002.
    r.u32(0).u8(kCircleRecType).u8(0).u8(9).u8(0).u16(2).u16(0).u16(0).u16(1).f32(0).u32(0);
    std::vector<uint8_t> rec = r.Done();
    ASSERT_EQ(rec.size(), 24u);
    ASSERT_TRUE(Read(circle, rec, 23));
    EXPECT_EQ(circle->Props()[ENTPROP_WEIGHT], 0u);
    EXPECT_EQ(circle->Props()[ENTPROP_COLOR], 0x109u);
    EXPECT_EQ(circle->fill.color, 0x109u);
    EXPECT_EQ(circle->Props()[ENTPROP_LAYER], 1002u);
}

TEST_F(CommonFields, IdsOfOldFilesRefusedIdsAndTheIdBase)
{
    // Version 30 keeps stored id 55 while the file is not marked old and no id base is set.
    auto* kept = new KvwLine(doc, Entities());
    ASSERT_TRUE(Read(kept, Old(0, 0, 0, 0, 0, 0, 0, 55).Done(), 30));
    EXPECT_EQ(kept->EntGetId(), 55u);
    // The same id again: the index refuses it, the object gets a fresh one
    // and the counter is not raised by the refused id.
    header->raisedTo = 0;
    auto* twin = new KvwLine(doc, Entities());
    ASSERT_TRUE(Read(twin, Old(0, 0, 0, 0, 0, 0, 0, 55).Done(), 30));
    EXPECT_NE(twin->EntGetId(), 55u);
    EXPECT_EQ(Lookup(twin->EntGetId()), twin);
    EXPECT_EQ(Lookup(55), kept);
    EXPECT_EQ(header->raisedTo, 0u);
    // Past the index's slots.
    auto* far = new KvwLine(doc, Entities());
    RecBytes r;
    // This is the version-49 layout with id 1 << 24; the line gets a fresh id instead.
    r.u32(0).u16(kLineRecType).u32(0).u32(0).u32(0).u32(0).u32(0).u32(1u << 24);
    ASSERT_TRUE(Read(far, r.Done(), 49));
    EXPECT_NE(far->EntGetId(), 1u << 24);
    EXPECT_EQ(Lookup(far->EntGetId()), far);
    // An old file whose ids are not kept.
    doc->SetOldFile(true);
    auto* old = new KvwLine(doc, Entities());
    ASSERT_TRUE(Read(old, Old(0, 0, 0, 0, 0, 0, 0, 66).Done(), 30));
    EXPECT_NE(old->EntGetId(), 66u);
    // The stored 66 is not entered in the index at all.
    EXPECT_EQ(Lookup(66), nullptr);
    doc->SetOldFile(false);
    // A merged file's ids are moved up by the id base.
    header->idBase = 100;
    auto* merged = new KvwLine(doc, Entities());
    ASSERT_TRUE(Read(merged, Old(0, 0, 0, 0, 0, 0, 0, 5).Done(), 30));
    // Stored 5 plus id base 100.
    EXPECT_EQ(merged->EntGetId(), 105u);
    EXPECT_EQ(Lookup(105), merged);
}

// A damaged id far past the ids the document has reached would grow the id
// index to its slot and raise the counter there, so that every object made
// afterwards found no id left: such an id is taken as damage and the object
// numbered afresh, the counter left where it was.
TEST_F(CommonFields, AStoredIdFarPastTheCounterIsRenumberedAndLeavesRoomForNewIds)
{
    const uint32_t counter = 999;   // the double gives 1000 next
    // Ids up to counter + 65536 are kept, and one more is renumbered: 999 + 65536 = 66535 is kept,
    // 66536 is not. Ids near the index's limit and 0xFFFFFFFF are renumbered too.
    const struct {
        uint32_t stored;
        bool kept;
    } rows[] = {{55, true}, {counter + 1, true}, {counter + (1u << 16), true}, {counter + (1u << 16) + 1, false},
        {kIndexMaxSlots - 2, false}, {kIndexMaxSlots - 1, false}, {0xFFFFFFFF, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        // Each row starts from a fresh fixture, so the counter and index hold nothing from an
        // earlier row.
        TearDown();
        SetUp();
        ASSERT_EQ(header->nextId, counter + 1);
        auto* line = new KvwLine(doc, Entities());
        RecBytes r;
        r.u32(0).u16(kLineRecType).u32(0).u32(0).u32(0).u32(0).u32(0).u32(row.stored);
        ASSERT_TRUE(Read(line, r.Done(), 49));
        EXPECT_EQ(Lookup(line->EntGetId()), line);
        if (row.kept) {
            EXPECT_EQ(line->EntGetId(), row.stored);
            EXPECT_EQ(header->raisedTo, row.stored);
            continue;
        }
        // The renumbered line takes the next id, 1000, and the counter is not raised.
        EXPECT_EQ(line->EntGetId(), counter + 1);
        EXPECT_EQ(header->raisedTo, 0u);
        EXPECT_EQ(Lookup(row.stored), nullptr);
        // An object made afterwards still gets the next id.
        auto* later = new KvwLine(doc, Entities());
        doc->Msg(MSG_DocAssignId, later);
        // 1001: the refused id used up nothing in the counter.
        EXPECT_EQ(later->EntGetId(), counter + 2);
    }
}

// The allowance counts from the counter the merged file's ids are moved to.
TEST_F(CommonFields, AMergedFilesIdsAreJudgedAfterTheIdBase)
{
    header->idBase = 50000;
    header->nextId = 50001;
    auto* near = new KvwLine(doc, Entities());
    // Stored 60000 plus base 50000 is 110000, within 65536 of the counter 50001, so it is kept.
    ASSERT_TRUE(Read(near, Old(0, 0, 0, 0, 0, 0, 0, 60000).Done(), 30));
    EXPECT_EQ(near->EntGetId(), 110000u);
    auto* far = new KvwLine(doc, Entities());
    ASSERT_TRUE(Read(far, Old(0, 0, 0, 0, 0, 0, 0, 0x7FFFFFFF).Done(), 30));
    // 0x7FFFFFFF plus the base is far past the counter, so the line takes the next id, one past
    // the 110000 just kept.
    EXPECT_EQ(far->EntGetId(), 110001u);
}

TEST_F(CommonFields, ARecordShorterThanItsCommonFieldsOrLongerThanItsBytesIsRefused)
{
    auto* line = new KvwLine(doc, Entities());
    std::vector<uint8_t> rec = Old(0, 0, 0, 0, 0, 0, 0, 0).Done();
    rec[0] = 31;   // says one byte fewer than the layout needs
    EXPECT_FALSE(Read(line, rec, 30));
    rec[0] = 40;   // says more than there is
    EXPECT_FALSE(Read(line, rec, 30));
    // Twenty bytes are fewer than the 32 the layout needs, even when the size word agrees. An
    // empty record at 49 has no size word at all.
    rec.resize(20);
    rec[0] = 20;
    EXPECT_FALSE(Read(line, rec, 30));
    EXPECT_FALSE(Read(line, {}, 49));
}

TEST_F(CommonFields, ItemHeadersOfTablesAndEntries)
{
    auto* table = new KvwItem(doc, doc->DocGetIBlockList(), 5);
    KVWITEMHDR hdr{};
    RecBytes t41;
    // The version-41 table header is size word, u16 0, sub-code 5 and id 40, 12 bytes, followed by
    // 18 bytes the reader skips; the word after them shows where it stopped.
    t41.u32(0).u16(0).u16(5).u32(40);
    for (int i = 0; i < 18; ++i)
        t41.u8(0xEE);
    t41.u32(0xA1A2A3A4);
    std::vector<uint8_t> rec = t41.Done();
    CBlockReader in(rec.data(), rec.size());
    ASSERT_TRUE(KvwReadTableHeader(table, in, &hdr, 41));
    EXPECT_EQ(in.Get32(), 0xA1A2A3A4u);   // 18 bytes skipped
    EXPECT_EQ(hdr.sub, 5u);
    // A table with a nonzero sub-code is entered in the index under its stored id.
    EXPECT_EQ(Lookup(40), table);

    // Versions 25 to 39: six bytes and a fresh id.
    auto* old = new KvwItem(doc, doc->DocGetIBlockList(), 4);
    RecBytes t30;
    // The header is size word, a zero byte and sub-code 4, 6 bytes with no id. The size word and
    // length read 10 because the trailing u32(0) is counted.
    t30.u32(0).u8(0).u8(4).u32(0);
    std::vector<uint8_t> rec30 = t30.Done();
    CBlockReader in30(rec30.data(), rec30.size());
    ASSERT_TRUE(KvwReadTableHeader(old, in30, &hdr, 30));
    EXPECT_EQ(in30.Offset(), 6u);
    EXPECT_EQ(hdr.length, 10u);
    EXPECT_NE(old->EntGetId(), 0u);

    // The header table (sub-code 0) is not registered.
    auto* head = new KvwItem(doc, doc->DocGetIBlockList(), 0);
    RecBytes h49;
    // A sub-code 0 table with id 41 reads without error, but Lookup(41) finds nothing.
    h49.u32(0).u16(0).u16(0).u32(41);
    std::vector<uint8_t> recH = h49.Done();
    CBlockReader inH(recH.data(), recH.size());
    ASSERT_TRUE(KvwReadTableHeader(head, inH, &hdr, 49));
    EXPECT_EQ(Lookup(41), nullptr);

    // An entry below 40: the length word alone.
    auto* entry = new KvwItem(doc, table, 0x81);
    RecBytes e30;
    // An entry below 40 has only its 4-byte size word. Its sub-code comes from the item itself
    // (0x81) and its type is 0.
    e30.u32(0).u32(0x12345678);
    std::vector<uint8_t> recE = e30.Done();
    CBlockReader inE(recE.data(), recE.size());
    ASSERT_TRUE(KvwReadEntryHeader(entry, inE, &hdr, 30));
    EXPECT_EQ(hdr.length, 8u);
    EXPECT_EQ(hdr.sub, 0x81u);
    EXPECT_EQ(hdr.type, 0u);
    EXPECT_NE(entry->EntGetId(), 0u);

    // Damaged: a length below the header, or 41 with too little to skip.
    RecBytes bad;
    // These 12 bytes are the version-41 header with no room for the 18 bytes it must skip, so
    // version 41 refuses them.
    bad.u32(0).u16(0).u16(5).u32(0);
    std::vector<uint8_t> recBad = bad.Done();
    CBlockReader inBad(recBad.data(), recBad.size());
    EXPECT_FALSE(KvwReadTableHeader(table, inBad, &hdr, 41));
    // Size word 3 is smaller than the header itself and is refused at version 49.
    recBad[0] = 3;
    CBlockReader inShort(recBad.data(), recBad.size());
    EXPECT_FALSE(KvwReadTableHeader(table, inShort, &hdr, 49));
}

TEST_F(CommonFields, TextFieldsAre8BitBelow40AndWideFrom40AndEmptyOnesOneTerminator)
{
    // An empty text, whether null or not, is written as one terminator: 1 byte below 40 and 2 from
    // 40.
    const struct {
        uint32_t version;
        size_t emptyBytes;
    } cases[] = {{30, 1}, {49, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CBlockWriter w;
        KvwWriteRecStr(nullptr, w, c.version);
        EXPECT_EQ(w.Used(), c.emptyBytes);
        ObjRef<IStr> empty(MakeStr());
        KvwWriteRecStr(empty.Get(), w, c.version);
        EXPECT_EQ(w.Used(), 2 * c.emptyBytes);
        ObjRef<IStr> text(MakeStr(u"Caf\u00e9 \u20ac"));
        KvwWriteRecStr(text.Get(), w, c.version);
        CBlockReader in(w.Data(), w.Used());
        ObjRef<IStr> back(MakeStr());
        ASSERT_TRUE(KvwReadRecStr(back.Get(), in, c.version));
        EXPECT_EQ(back->StrLength(), 0u);
        ASSERT_TRUE(KvwReadRecStr(back.Get(), in, c.version));
        ASSERT_TRUE(KvwReadRecStr(back.Get(), in, c.version));
        // Below 40 the euro sign has no 8-bit form and comes back as '?' while é survives; from 40
        // the wide text comes back whole.
        EXPECT_EQ(std::u16string(back->StrText()), c.version < 40 ? u"Caf\u00e9 ?" : u"Caf\u00e9 \u20ac");
        // The three reads consume exactly the three writes.
        EXPECT_EQ(in.Left(), 0u);
    }
}

TEST_F(CommonFields, ObjectsWrittenAt25And49ReadBackTheSame)
{
    KvwEntryDouble layer(3, u"Walls");
    KvwEntryDouble lstyle(5, u"Dashed");
    KvwEntryDouble fstyle(2, u"Hatch");
    // Registers entries numbered 3, 5 and 2 under ids 1003, 2005 and 3002, the ids the older
    // layout's numbers map to as shown above.
    Enter(1003, &layer);
    Enter(2005, &lstyle);
    Enter(3002, &fstyle);
    for (uint32_t version : {25u, 49u}) {
        SCOPED_TRACE(version);
        auto* circle = new KvwCircle(doc, Entities());
        // Below 40, flags and the fill's third word are set to 0, the values the read-back then
        // expects.
        uint32_t props[ENTPROP_COUNT] = {3, 0xFF123456, 2005, 1003, version < 40 ? 0u : 8u};
        circle->Msg(MSG_EntSetProps, props);
        circle->fill = {3002, 0xFF00FF00, version < 40 ? 0u : 12u};
        circle->Msg(MSG_DbSetId, MsgParm(500 + version));
        CBlockWriter w;
        MSGS_EntWriteProps m{&w, version};
        circle->Msg(MSG_EntWriteProps, &m);
        EXPECT_EQ(w.Used(), version < 40 ? 32u : 42u);
        // The size word counts kTestOwnBytes beyond the common fields, so the read below is handed
        // that many zero bytes after them.
        EXPECT_EQ(ReadLE32(w.Data()), (version < 40 ? 32u : 42u) + kTestOwnBytes);
        std::vector<uint8_t> rec(w.Data(), w.Data() + w.Used());
        std::vector<uint8_t> own(kTestOwnBytes, 0);
        rec.insert(rec.end(), own.begin(), own.end());
        auto* back = new KvwCircle(doc, Entities());
        ASSERT_TRUE(Read(back, rec, version));
        EXPECT_EQ(std::vector<uint32_t>(back->Props(), back->Props() + 5), std::vector<uint32_t>(props, props + 5));
        EXPECT_EQ(back->fill.styleId, 3002u);
        EXPECT_EQ(back->fill.color, 0xFF00FF00u);
        EXPECT_EQ(back->fill.third, circle->fill.third);
        EXPECT_EQ(back->EntGetId(), 500 + version);
    }
}

TEST_F(CommonFields, AWeightTooLargeForItsByteIsStoredAsTheLargestCode)
{
    auto* line = new KvwLine(doc, Entities());
    for (uint32_t weight : {3u, 9u, 10u, 40u}) {
        SCOPED_TRACE(weight);
        line->Props()[ENTPROP_WEIGHT] = weight;
        CBlockWriter w;
        KvwWriteCommonFields(line, w, 30);
        // Byte 5 follows the 4-byte size word and the type byte and holds weight × 26 capped at
        // 255: 40 gives 255, which reads back as 10.
        uint8_t code = w.Data()[5];
        EXPECT_EQ(code, std::min(weight * 26, 255u));
        auto* back = new KvwLine(doc, Entities());
        std::vector<uint8_t> rec(w.Data(), w.Data() + w.Used());
        rec.resize(rec.size() + kTestOwnBytes);
        ASSERT_TRUE(Read(back, rec, 30));
        EXPECT_EQ(back->Props()[ENTPROP_WEIGHT], std::min(weight, 10u));
    }
}

TEST_F(CommonFields, TableHeadersWrittenAtEachLayout)
{
    auto* table = new KvwItem(doc, doc->DocGetIBlockList(), 5);
    table->Msg(MSG_DbSetId, MsgParm(9));
    KVWITEMHDR hdr{0, 0, 5};
    // In every row the size word is 8 more than the bytes written. Version 49 writes u16 0,
    // sub-code 5 and id 9, and version 30 only a zero byte and the sub-code. Version 24 writes a
    // zero byte, the sub-code and six zero bytes.
    const struct {
        uint32_t version;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {49, {20, 0, 0, 0, 0, 0, 5, 0, 9, 0, 0, 0}},
        {30, {14, 0, 0, 0, 0, 5}},
        {24, {20, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CBlockWriter w;
        KvwWriteTableHeader(table, w, hdr, c.version);
        EXPECT_EQ(std::vector<uint8_t>(w.Data(), w.Data() + w.Used()), c.bytes);
    }
}
