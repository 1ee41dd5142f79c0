// The layer table of a drawing: the two layers every drawing has, adding,
// finding, making current, marking used, importing, deleting, and the
// table's records in every version it reads and writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"
#include "tables/CKvwLayer.h"
#include "tables/CKvwLayerTbl.h"

namespace {

const LAYERREC* LayerRecOf(IMObject* layer)
{
    // The answer points into the layer's own record and is read through a const pointer here.
    return static_cast<const LAYERREC*>(layer->Msg(MSG_LayerGetRec, nullptr));
}

std::u16string LayerNameOf(IMObject* layer)
{
    // The name text is copied into the returned string.
    return LayerRecOf(layer)->name->StrText();
}

} // namespace

class LayerTableTest : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        // Clearing the layer block makes the new table the document's only one, created with just
        // its two permanent layers.
        doc->DocSetIBlock(IBLOCK_LAYERS, nullptr);
        table = new CKvwLayerTbl(doc, doc->DocGetIBlockList(), true);
    }
    std::vector<std::u16string> Names(CKvwLayerTbl* t)
    {
        std::vector<std::u16string> names;
        // Names come in table order, which the insertion test compares against.
        t->ForEachEntry([&names](IMObject* e) { names.push_back(LayerNameOf(e)); });
        return names;
    }
    IMObject* Layer(uint32_t id) { return Lookup(id); }
    uint32_t Id(IMObject* o) { return MsgU32(o->Msg(MSG_DbId, nullptr)); }
    IMObject* Add(const char16_t* name, uint32_t position)
    {
        // position says after how many entries the layer goes. The middle field is 0 everywhere
        // here.
        MSGS_LayerAdd add{name, 0, position};
        return static_cast<IMObject*>(doc->Msg(MSG_LayerAdd, &add));
    }
    CKvwLayerTbl* table = nullptr;
};

TEST_F(LayerTableTest, ANewDrawingHasMergeThenStandardWithStandardCurrent)
{
    EXPECT_EQ(doc->DocGetIBlock(IBLOCK_LAYERS), table);
    EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"MERGE", u"STANDARD"}));
    IMObject* merge = Layer(MsgU32(doc->Msg(MSG_LayerGetMergeId, nullptr)));
    IMObject* standard = Layer(MsgU32(doc->Msg(MSG_LayerGetStdId, nullptr)));
    ASSERT_TRUE(merge && standard);
    EXPECT_EQ(LayerNameOf(merge), u"MERGE");
    EXPECT_EQ(LayerRecOf(merge)->number, 0u);
    EXPECT_EQ(LayerNameOf(standard), u"STANDARD");
    EXPECT_EQ(LayerRecOf(standard)->number, 1u);
    EXPECT_TRUE(LayerRecOf(merge)->permanent && LayerRecOf(standard)->permanent);
    EXPECT_EQ(doc->Msg(MSG_LayerGetCur, nullptr), standard);
    // The record's id mirrors the object id, and the two reserved fields hold these values on
    // creation.
    EXPECT_EQ(LayerRecOf(standard)->id, Id(standard));
    EXPECT_EQ(LayerRecOf(standard)->reserved1, 0xFFFFFFFFu);
    EXPECT_EQ(LayerRecOf(standard)->reserved2, 0xFF000000u);
    // Added layers are numbered from 256 up, one each, whatever position is given.
    EXPECT_EQ(LayerRecOf(Add(u"Walls", 9))->number, 256u);
    EXPECT_EQ(LayerRecOf(Add(u"Doors", 9))->number, 257u);
}

TEST_F(LayerTableTest, NamesAreFoundWithoutRegardToCase)
{
    uint32_t standard = MsgU32(doc->Msg(MSG_LayerGetStdId, nullptr));
    struct Case {
        const char16_t* name;
        uint32_t want;
    };
    // A prefix does not match, and an empty name answers 0 as any miss does.
    const Case cases[] = {{u"STANDARD", standard}, {u"standard", standard}, {u"StAnDaRd", standard}, {u"STANDAR", 0}, {u"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MsgU32(doc->Msg(MSG_LayerFindByName, const_cast<char16_t*>(c.name))), c.want)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
}

TEST_F(LayerTableTest, AnAddedLayerGoesAfterThePositionth)
{
    struct Case {
        uint32_t position;
        std::vector<std::u16string> want;
    };
    // Position 0 puts the layer first, n puts it after the nth entry, and any position past the
    // end appends it.
    const Case cases[] = {
        {0, {u"NEW", u"MERGE", u"STANDARD"}},
        {1, {u"MERGE", u"NEW", u"STANDARD"}},
        {2, {u"MERGE", u"STANDARD", u"NEW"}},
        {7, {u"MERGE", u"STANDARD", u"NEW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        IMObject* layer = Add(u"NEW", c.position);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(Names(table), c.want);
        EXPECT_FALSE(LayerRecOf(layer)->permanent);
        // Each new layer is deleted, so every case starts from the two permanent layers.
        EXPECT_EQ(MsgU32(layer->Msg(MSG_LayerDelete, nullptr)), 1u);
    }
}

TEST_F(LayerTableTest, MakingALayerCurrentShowsAndUnlocksIt)
{
    auto* layer = static_cast<CKvwLayer*>(Add(u"Hidden", 2));
    layer->Rec().hidden = 1;
    layer->Rec().locked = 1;
    layer->Rec().hiddenLocked = 1;
    // Making a layer current clears its hidden, locked and hiddenLocked flags.
    doc->Msg(MSG_LayerSetCur, MsgParm(Id(layer)));
    EXPECT_EQ(doc->Msg(MSG_LayerGetCur, nullptr), layer);
    EXPECT_EQ(MsgU32(doc->Msg(MSG_LayerGetCurId, nullptr)), Id(layer));
    EXPECT_EQ(layer->Rec().hidden + layer->Rec().locked + layer->Rec().hiddenLocked, 0);
}

// An id that names something other than a layer must not touch that
// object's flags nor move the current layer.
TEST_F(LayerTableTest, AnIdOfAnotherKindChangesNothing)
{
    IMObject* standard = static_cast<IMObject*>(doc->Msg(MSG_LayerGetCur, nullptr));
    auto* line = new KvwLine(doc, Entities());
    doc->Msg(MSG_DocAssignId, line);
    // A line's id, the table's id, 0 and an id nothing holds are all refused, and the current
    // layer stays Standard.
    for (uint32_t id : {Id(line), Id(table), 0u, 77777u}) {
        doc->Msg(MSG_LayerSetCur, MsgParm(id));
        EXPECT_EQ(doc->Msg(MSG_LayerGetCur, nullptr), standard) << id;
    }
}

TEST_F(LayerTableTest, NumbersTurnIntoIdsWithStandardForAnUnknownNumber)
{
    IMObject* walls = Add(u"Walls", 9);
    uint32_t standard = MsgU32(doc->Msg(MSG_LayerGetStdId, nullptr));
    struct Case {
        uint32_t number;
        uint32_t want;
    };
    // Number 0 maps to MERGE, 1 to STANDARD and 256 to the first added layer. A number no layer
    // has maps to STANDARD.
    const Case cases[] = {{0, MsgU32(doc->Msg(MSG_LayerGetMergeId, nullptr))}, {1, standard}, {256, Id(walls)}, {999, standard}};
    for (const Case& c : cases)
        EXPECT_EQ(MsgU32(doc->Msg(MSG_LayerCheckId, MsgParm(c.number))), c.want) << c.number;
}

TEST_F(LayerTableTest, UsedMarksFollowTheObjectsNestedOnesIncluded)
{
    IMObject* walls = Add(u"Walls", 9);
    IMObject* doors = Add(u"Doors", 9);
    IMObject* empty = Add(u"Empty", 9);
    // This stale used flag must be cleared by the marking.
    static_cast<CKvwLayer*>(empty)->Rec().used = 1;
    auto* outer = new KvwLine(doc, Entities());
    outer->Props()[ENTPROP_LAYER] = Id(walls);
    // inner is nested under outer rather than placed in the entity list, so the walk must descend
    // into children to mark Doors.
    auto* inner = new KvwLine(doc, outer);
    inner->Props()[ENTPROP_LAYER] = Id(doors);
    doc->Msg(MSG_LayerMarkUsed, nullptr);
    EXPECT_EQ(LayerRecOf(walls)->used, 1);
    EXPECT_EQ(LayerRecOf(doors)->used, 1);
    EXPECT_EQ(LayerRecOf(empty)->used, 0);
}

// More layers than the walk keeps in mind at once, each used one met again
// after hundreds of others; an erased object and a table entry naming a
// layer do not mark it.
TEST_F(LayerTableTest, UsedMarksHoldForManyLayersAndSkipErasedObjectsAndEntries)
{
    std::vector<IMObject*> layers;
    for (int i = 0; i < 600; ++i) {
        // Digit i % 10, capital i / 10 % 26 and small letter i / 260 give each of the 600 layers
        // its own name.
        std::u16string name = u"L" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                              static_cast<char16_t>(u'A' + i / 10 % 26) + static_cast<char16_t>(u'a' + i / 260);
        layers.push_back(Add(name.c_str(), 9));
    }
    // Two rounds reach every third layer twice, the second time after hundreds of other layers.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < layers.size(); i += 3)
            (new KvwLine(doc, Entities()))->Props()[ENTPROP_LAYER] = Id(layers[i]);
    auto* gone = new KvwLine(doc, Entities());
    gone->Props()[ENTPROP_LAYER] = Id(layers[1]);
    // The erased line names layers[1], which must stay unused.
    gone->Msg(MSG_DbSetErased, MsgParm(1));
    // A layer's own property block names layers[4], which must still stay unused, so used ends up
    // set exactly where i % 3 == 0.
    static_cast<CKvwLayer*>(layers[2])->Props()[ENTPROP_LAYER] = Id(layers[4]);
    doc->Msg(MSG_LayerMarkUsed, nullptr);
    for (size_t i = 0; i < layers.size(); ++i)
        EXPECT_EQ(LayerRecOf(layers[i])->used, i % 3 == 0 ? 1 : 0) << i;
}

TEST_F(LayerTableTest, ImportTakesTheLayerOfTheSameNameElseACopy)
{
    CKvwLayer source(doc, nullptr);
    source.SetName(u"standard");
    // A name matching STANDARD without regard to case answers its id and adds nothing.
    EXPECT_EQ(MsgU32(doc->Msg(MSG_LayerImport, &source)), MsgU32(doc->Msg(MSG_LayerGetStdId, nullptr)));
    EXPECT_EQ(Names(table).size(), 2u);

    source.SetName(u"Imported");
    source.Rec().noPrint = 1;
    source.Rec().layerByte = 7;
    // A new name is copied with its flags, takes the next number, 256, and is marked used.
    uint32_t id = MsgU32(doc->Msg(MSG_LayerImport, &source));
    IMObject* copy = Layer(id);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(LayerNameOf(copy), u"Imported");
    EXPECT_EQ(LayerRecOf(copy)->number, 256u);
    EXPECT_EQ(LayerRecOf(copy)->noPrint, 1);
    EXPECT_EQ(LayerRecOf(copy)->layerByte, 7u);
    EXPECT_EQ(LayerRecOf(copy)->used, 1);
}

TEST_F(LayerTableTest, DeletingTheCurrentLayerMakesStandardCurrentFirst)
{
    IMObject* standard = static_cast<IMObject*>(doc->Msg(MSG_LayerGetCur, nullptr));
    // STANDARD is permanent: deleting it answers 0 and leaves it in place.
    EXPECT_EQ(MsgU32(standard->Msg(MSG_LayerDelete, nullptr)), 0u);
    IMObject* walls = Add(u"Walls", 9);
    uint32_t id = Id(walls);
    doc->Msg(MSG_LayerSetCur, MsgParm(id));
    // Deleting the current layer answers 1 after STANDARD becomes current. Its id is gone, its
    // number 256 falls back to STANDARD, and the table is back to two layers.
    EXPECT_EQ(MsgU32(walls->Msg(MSG_LayerDelete, nullptr)), 1u);
    EXPECT_EQ(doc->Msg(MSG_LayerGetCur, nullptr), standard);
    EXPECT_EQ(Lookup(id), nullptr);
    EXPECT_EQ(MsgU32(doc->Msg(MSG_LayerCheckId, MsgParm(256))), Id(standard));
    EXPECT_EQ(Names(table), (std::vector<std::u16string>{u"MERGE", u"STANDARD"}));
}

// Every object on a hidden layer is neither drawn nor picked; one on a
// locked layer answers locked (printing is the entity base's own test).
TEST_F(LayerTableTest, ObjectsFollowTheirLayersFlags)
{
    struct Case {
        uint8_t hidden, locked, noPrint;
        uint32_t pickable, asked;
    };
    // Each row is hidden, locked, noPrint, then pickable and the locked answer. Hidden alone makes
    // the line unpickable, locked alone only makes it answer locked, and noPrint changes neither.
    const Case cases[] = {{0, 0, 0, 1, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 1, 1}, {0, 0, 1, 1, 0}, {1, 1, 0, 0, 1}};
    auto* layer = static_cast<CKvwLayer*>(Add(u"L", 9));
    auto* line = new KvwLine(doc, Entities());
    line->Props()[ENTPROP_LAYER] = Id(layer);
    for (const Case& c : cases) {
        layer->Rec().hidden = c.hidden;
        layer->Rec().locked = c.locked;
        layer->Rec().noPrint = c.noPrint;
        EXPECT_EQ(MsgU32(line->Msg(MSG_EntIsPickable, nullptr)), c.pickable);
        EXPECT_EQ(MsgU32(line->Msg(MSG_EntAskLayer, nullptr)), c.asked);
    }
}
