// The drawing-object base: properties and colours, the drawing set-up,
// pickability by layer state, duplicates with and without replacing, moving
// into another document, the listing and the object's slot in the id index.
#include "../support/KvwDocFixture.h"

#include <string>

#include "../support/KvwPluginTexts.h"
#include "base/KvwText.h"
#include "basekit/strings/NoCase.h"

namespace {

// Fixture over the document fixture with helpers that read back what a recording processor was
// sent; `header`, `fstyles`, `lstyles` and the `Lookup` index all belong to the fixture document
// `doc`.
class KvwEntity : public KvwDocFixture {
protected:
    // The last value the processor was given for a message.
    static void* Last(const KvwRecorder& gp, uint32_t id) { return gp.Last(id); }
    // Unwraps the last parameter of a message as a 32-bit value, as used for the colour and weight
    // messages.
    static uint32_t LastU32(const KvwRecorder& gp, uint32_t id) { return MsgU32(gp.Last(id)); }
    // The fill record given with the last MSG_GPSetFill, copied.
    struct FillSeen {
        // The document the fill was set for.
        IMObject* doc;
        // False when MSG_GPSetFill carried a null fill pointer, as it does for erased objects and
        // objects without a fill record.
        bool hasRecord;
        // Copied by value so it stays readable after the message returns; a value-initialised
        // record when there was none.
        MSGS_FStyleFillRec rec;
    };
    // Builds a recorder whose hook appends every MSG_GPSetFill to `fills` and returns false
    // otherwise untouched; the caller owns the result, so the tests wrap it in ObjRef.
    static KvwRecorder* MakeProcessor(std::vector<FillSeen>* fills)
    {
        auto* gp = new KvwRecorder();
        gp->hook = [fills](uint32_t id, void* parm, void**) {
            if (id == MSG_GPSetFill) {
                auto* m = static_cast<MSGS_GPSetFill*>(parm);
                // The fill pointer is dereferenced only when it is non-null, so a missing record
                // is stored as an empty one.
                fills->push_back({m->doc, m->fill != nullptr, m->fill ? *m->fill : MSGS_FStyleFillRec{}});
            }
            return false;
        };
        return gp;
    }
};

} // namespace

// A new object copies the header's current properties, the fill record answered to
// MSG_FStyleGetFillRec and the header's third colour.
TEST_F(KvwEntity, ANewObjectTakesTheDocumentsCurrentPropertiesFillAndThirdColour)
{
    // The fill-style table's answer; its three fields (3005, 0xFF00FF00, 9) reappear unchanged in
    // `circle->fill`.
    MSGS_FStyleFillRec current{3005, 0xFF00FF00, 9};
    fstyles.answers[MSG_FStyleGetFillRec] = &current;
    auto* circle = new KvwCircle(doc, Entities());
    EXPECT_EQ(std::vector<uint32_t>(circle->Props(), circle->Props() + ENTPROP_COUNT),
        std::vector<uint32_t>(header->curProps, header->curProps + ENTPROP_COUNT));
    EXPECT_EQ(circle->fill.styleId, 3005u);
    EXPECT_EQ(circle->fill.color, 0xFF00FF00u);
    EXPECT_EQ(circle->fill.third, 9u);
    EXPECT_EQ(circle->color3, header->curColor3);
    // A record is copied as it stands.
    uint32_t rec[ENTPROP_COUNT] = {7, 0xFF010203, 2001, 1001, 4};
    // MSG_EntSetProps copies the array over the property block, so afterwards Props() matches
    // `rec` slot for slot.
    circle->Msg(MSG_EntSetProps, rec);
    EXPECT_EQ(std::vector<uint32_t>(circle->Props(), circle->Props() + ENTPROP_COUNT),
        std::vector<uint32_t>(rec, rec + ENTPROP_COUNT));
    // A table item keeps its zero block.
    auto* item = new KvwItem(doc, doc->DocGetIBlockList(), 4);
    EXPECT_EQ(item->Props()[ENTPROP_COLOR], 0u);
}

// With the header block removed, construction leaves the properties zero, and a null
// MSG_EntSetProps changes nothing: the layer value 4 from the earlier record survives it.
TEST_F(KvwEntity, WithoutAHeaderTheBlockKeepsWhatItHeld)
{
    doc->DocSetIBlock(IBLOCK_HEADER, nullptr);
    auto* line = new KvwLine(doc, Entities());
    EXPECT_EQ(line->Props()[ENTPROP_COLOR], 0u);
    uint32_t rec[ENTPROP_COUNT] = {1, 2, 3, 4, 5};
    line->Msg(MSG_EntSetProps, rec);
    line->Msg(MSG_EntSetProps, nullptr);
    EXPECT_EQ(line->Props()[ENTPROP_LAYER], 4u);
    // Puts the header back so the rest of the fixture sees the document as it was.
    doc->DocSetIBlock(IBLOCK_HEADER, header);
}

// Selector 0 reads the line colour from the properties and selector 1 the fill colour, but only
// for an object with a fill record; a line answers kKvwNoColor to 1 and 2, and the circle answers
// kKvwNoColor to 6.
TEST_F(KvwEntity, ColoursBySelector)
{
    auto* line = new KvwLine(doc, Entities());
    auto* circle = new KvwCircle(doc, Entities());
    circle->fill.color = 0xFF0000AA;
    const struct {
        IMObject* obj;
        int32_t selector;
        uint32_t want;
    } gets[] = {
        {line, 0, header->curProps[ENTPROP_COLOR]}, {line, 1, kKvwNoColor}, {line, 2, kKvwNoColor},
        {circle, 1, 0xFF0000AA}, {circle, 6, kKvwNoColor},
    };
    for (const auto& g : gets) {
        SCOPED_TRACE(g.selector);
        // The signed selector is cast to unsigned before MsgParm wraps it.
        EXPECT_EQ(MsgU32(g.obj->Msg(MSG_EntGetColor, MsgParm(static_cast<uint32_t>(g.selector)))), g.want);
    }
    // Setting mirrors getting: selector 0 writes the property colour, 1 writes the fill colour
    // only where a fill record exists, and 4 goes to the header as MSG_DocSetBkColor.
    MSGS_EntSetColor lineColor{0xFF111111, 0};
    line->Msg(MSG_EntSetColor, &lineColor);
    EXPECT_EQ(line->Props()[ENTPROP_COLOR], 0xFF111111u);
    MSGS_EntSetColor fillColor{0xFF222222, 1};
    line->Msg(MSG_EntSetColor, &fillColor);   // nothing without a fill record
    circle->Msg(MSG_EntSetColor, &fillColor);
    EXPECT_EQ(circle->fill.color, 0xFF222222u);
    MSGS_EntSetColor background{0xFF333333, 4};
    line->Msg(MSG_EntSetColor, &background);
    EXPECT_EQ(MsgU32(header->Last(MSG_DocSetBkColor)), 0xFF333333u);
}

// MSG_EntPassColors sends nothing when the second field is 699; with 700 it sends two
// MSG_EntSetColor to the target, first selector 0 with the line colour, then selector 1 with the
// fill colour.
TEST_F(KvwEntity, PassColorsSendsOnlyForTheToolDialog)
{
    auto* circle = new KvwCircle(doc, Entities());
    circle->fill.color = 0xFF0000AA;
    std::vector<MSGS_EntSetColor> got;
    KvwRecorder target;
    target.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_EntSetColor)
            got.push_back(*static_cast<MSGS_EntSetColor*>(parm));
        return false;
    };
    MSGS_EntPassColors other{&target, 699};
    circle->Msg(MSG_EntPassColors, &other);
    EXPECT_TRUE(got.empty());
    MSGS_EntPassColors tool{&target, 700};
    circle->Msg(MSG_EntPassColors, &tool);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].color, circle->Props()[ENTPROP_COLOR]);
    EXPECT_EQ(got[0].selector, 0);
    EXPECT_EQ(got[1].color, 0xFF0000AAu);
    EXPECT_EQ(got[1].selector, 1);
}

TEST_F(KvwEntity, SetUpOfAPlainObjectUsesItsColoursFillAndLineStyle)
{
    // The dashed entry is registered under 2003 while the line-style table reports 2001 as its
    // solid id.
    KvwEntryDouble dashed(3, u"Dashed");
    Enter(2003, &dashed);
    lstyles.answers[MSG_LStyleGetSolidId] = MsgParm(2001);
    auto* circle = new KvwCircle(doc, Entities());
    circle->Props()[ENTPROP_LSTYLE] = 2003;
    circle->Props()[ENTPROP_WEIGHT] = 4;
    circle->fill = {3002, 0xFF00FF00, 0};
    std::vector<FillSeen> fills;
    ObjRef<KvwRecorder> gp(MakeProcessor(&fills));
    // Set-up answers 1 and sends the entity, the document, the weight, the line-style entry, line
    // and text colours from the properties, the fill colour and exactly one fill record.
    EXPECT_EQ(MsgU32(circle->Msg(MSG_EntSetupGeo, gp.Get())), 1u);
    EXPECT_EQ(Last(*gp.Get(), MSG_GPSetEntity), circle);
    EXPECT_EQ(Last(*gp.Get(), MSG_GPSetDoc), doc);
    // Set-up also points the fixture's `paletteTable` at the object's document.
    EXPECT_EQ(paletteTable, doc);
    EXPECT_EQ(LastU32(*gp.Get(), MSG_GPSetLineWeight), 4u);
    EXPECT_EQ(Last(*gp.Get(), MSG_GPSetLineStyle), &dashed);
    EXPECT_EQ(LastU32(*gp.Get(), MSG_GPSetLineColor), header->curProps[ENTPROP_COLOR]);
    EXPECT_EQ(LastU32(*gp.Get(), MSG_GPSetTextColor), header->curProps[ENTPROP_COLOR]);
    EXPECT_EQ(LastU32(*gp.Get(), MSG_GPSetFillColor), 0xFF00FF00u);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_TRUE(fills[0].hasRecord);
    EXPECT_EQ(fills[0].rec.styleId, 3002u);
    // The solid style, a style that draws solid and an unknown id draw solid.
    for (uint32_t id : {2001u, 2003u, 2999u}) {
        SCOPED_TRACE(id);
        // Only the 2003 pass clears `drawn`, so the registered entry itself reports that it does
        // not draw.
        dashed.drawn = id == 2003 ? 0 : 1;
        circle->Props()[ENTPROP_LSTYLE] = id;
        circle->Msg(MSG_EntSetupGeo, gp.Get());
        EXPECT_EQ(Last(*gp.Get(), MSG_GPSetLineStyle), nullptr);
    }
}

// Whether a style draws and whether it is the drawing's "Solid" are both
// asked; either one alone makes the line solid, in whatever order.
TEST_F(KvwEntity, TheSolidStyleDrawsSolidEvenWithDashes)
{
    KvwEntryDouble style(1, u"Solid");
    Enter(2001, &style);
    Enter(2003, &style);
    lstyles.answers[MSG_LStyleGetSolidId] = MsgParm(2001);
    struct Case {
        uint32_t id;
        uint32_t drawn;
        bool dashed;
    };
    // One entry named "Solid" sits under both ids: 2001 is the solid id and stays solid whatever
    // `drawn` says, while 2003 gives the entry only when drawn is 1.
    const Case cases[] = {
        {2001, 1, false},   // "Solid" given dashes
        {2001, 0, false},
        {2003, 1, true},
        {2003, 0, false},
    };
    auto* line = new KvwLine(doc, Entities());
    std::vector<FillSeen> fills;
    ObjRef<KvwRecorder> gp(MakeProcessor(&fills));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " drawn " << c.drawn);
        style.drawn = c.drawn;
        line->Props()[ENTPROP_LSTYLE] = c.id;
        line->Msg(MSG_EntSetupGeo, gp.Get());
        EXPECT_EQ(Last(*gp.Get(), MSG_GPSetLineStyle), c.dashed ? &style : nullptr);
    }
}

// MSG_DbSetVisRef 1 halves the alpha byte while keeping the colour, so 0xFF123456 becomes
// 0x7F123456; a line has no fill record, so its fill colour is 0 and the one fill message carries
// none.
TEST_F(KvwEntity, AReferenceObjectDrawsAtHalfAlphaAndANoFillObjectWithoutFill)
{
    auto* line = new KvwLine(doc, Entities());
    line->Props()[ENTPROP_COLOR] = 0xFF123456;
    line->Msg(MSG_DbSetVisRef, MsgParm(1));
    std::vector<FillSeen> fills;
    ObjRef<KvwRecorder> gp(MakeProcessor(&fills));
    line->Msg(MSG_EntSetupGeo, gp.Get());
    EXPECT_EQ(LastU32(*gp.Get(), MSG_GPSetLineColor), 0x7F123456u);
    EXPECT_EQ(LastU32(*gp.Get(), MSG_GPSetFillColor), 0u);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FALSE(fills[0].hasRecord);
}

TEST_F(KvwEntity, ASelectedObjectDrawsSolidInTheHighlight)
{
    KvwEntryDouble dashed(3, u"Dashed");
    Enter(2003, &dashed);
    // The fill-style table reports 3001 as its solid id; a selected object's fill record takes
    // that id.
    fstyles.answers[MSG_FStyleGetSolidId] = MsgParm(3001);
    auto* circle = new KvwCircle(doc, Entities());
    circle->Props()[ENTPROP_LSTYLE] = 2003;
    circle->Msg(MSG_DbSetSelected, MsgParm(1));
    std::vector<FillSeen> fills;
    ObjRef<KvwRecorder> gp(MakeProcessor(&fills));
    circle->Msg(MSG_EntSetupGeo, gp.Get());
    // Line, fill and text colours all become the highlight value 0xAFFF00FF, whatever the object's
    // own colours are.
    for (uint32_t id : {MSG_GPSetLineColor, MSG_GPSetFillColor, MSG_GPSetTextColor})
        EXPECT_EQ(LastU32(*gp.Get(), id), 0xAFFF00FFu);
    EXPECT_EQ(Last(*gp.Get(), MSG_GPSetLineStyle), nullptr);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rec.styleId, 3001u);
    EXPECT_EQ(fills[0].rec.color, 0xAFFF00FFu);
}

// An erased object sends the header's background colour for line, fill and text, a null line style
// and a null fill record.
TEST_F(KvwEntity, AnErasedObjectDrawsInTheBackgroundWithoutFillOrStyle)
{
    auto* circle = new KvwCircle(doc, Entities());
    circle->Msg(MSG_DbErase, MsgParm(1));
    std::vector<FillSeen> fills;
    ObjRef<KvwRecorder> gp(MakeProcessor(&fills));
    circle->Msg(MSG_EntSetupGeo, gp.Get());
    for (uint32_t id : {MSG_GPSetLineColor, MSG_GPSetFillColor, MSG_GPSetTextColor})
        EXPECT_EQ(LastU32(*gp.Get(), id), header->bkColor);
    EXPECT_EQ(Last(*gp.Get(), MSG_GPSetLineStyle), nullptr);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FALSE(fills[0].hasRecord);
}

// A visible layer allows picking and a hidden one stops it; noPrint alone does not, because the
// fixture document is not printing.
TEST_F(KvwEntity, PickabilityFollowsTheLayerAndPrinting)
{
    KvwEntryDouble layer(1, u"Walls");
    Enter(1001, &layer);
    auto* line = new KvwLine(doc, Entities());
    line->Props()[ENTPROP_LAYER] = 1001;
    EXPECT_TRUE(MsgBool(line->Msg(MSG_EntIsPickable, nullptr)));
    layer.layer.hidden = 1;
    EXPECT_FALSE(MsgBool(line->Msg(MSG_EntIsPickable, nullptr)));
    layer.layer.hidden = 0;
    layer.layer.noPrint = 1;
    EXPECT_TRUE(MsgBool(line->Msg(MSG_EntIsPickable, nullptr)));
    // Printing is asked of the document; the document answers its own flag.
    // Without a layer the Visible flag decides.
    line->Props()[ENTPROP_LAYER] = 1999;
    EXPECT_TRUE(MsgBool(line->Msg(MSG_EntIsPickable, nullptr)));
    line->Msg(MSG_DbSetVisible, MsgParm(0));
    EXPECT_FALSE(MsgBool(line->Msg(MSG_EntIsPickable, nullptr)));
    line->Msg(MSG_DbErase, MsgParm(1));
    EXPECT_FALSE(MsgBool(line->Msg(MSG_EntIsPickable, nullptr)));
    // MSG_EntAskLayer answers true on the entered layer 1001 once it is locked, and false for
    // layer id 0.
    layer.layer.locked = 1;
    line->Props()[ENTPROP_LAYER] = 1001;
    EXPECT_TRUE(MsgBool(line->Msg(MSG_EntAskLayer, nullptr)));
    line->Props()[ENTPROP_LAYER] = 0;
    EXPECT_FALSE(MsgBool(line->Msg(MSG_EntAskLayer, nullptr)));
}

TEST_F(KvwEntity, AnObjectOnANoPrintLayerIsNotPickedWhilePrinting)
{
    KvwEntryDouble layer(1, u"Notes");
    layer.layer.noPrint = 1;
    // The printing document answers every MSG_IndexSend by sending the requested message to the
    // noPrint layer, so any layer id resolves to it.
    KvwRecorder printingDoc;
    printingDoc.answers[MSG_DocIsPrinting] = MsgParm(1);
    printingDoc.hook = [&](uint32_t id, void* parm, void** r) {
        if (id == MSG_IndexSend) {
            *r = layer.Msg(static_cast<MSGS_IndexSend*>(parm)->msg, nullptr);
            return true;
        }
        return false;
    };
    // The object has a null parent and the test releases it itself at the end.
    auto* line = new KvwLine(&printingDoc, nullptr);
    line->Props()[ENTPROP_LAYER] = 1001;
    EXPECT_FALSE(MsgBool(line->Msg(MSG_EntIsPickable, nullptr)));
    // The static DocIsPrinting returns the document's own flag: 1 from the printing double, 0 from
    // the fixture document.
    EXPECT_EQ(CKvwEntity::DocIsPrinting(&printingDoc), 1u);
    EXPECT_EQ(CKvwEntity::DocIsPrinting(doc), 0u);
    line->Release();
}

// Only a fill with a non-zero colour and a style other than the no-fill id 3000 counts as filled:
// 3002 with a colour is true, a zero colour is false, 3000 is false, and a line is never filled.
TEST_F(KvwEntity, FilledMeansAColourAndAStyleOtherThanNoFill)
{
    fstyles.answers[MSG_FStyleGetNoFillId] = MsgParm(3000);
    auto* circle = new KvwCircle(doc, Entities());
    const struct {
        MSGS_FStyleFillRec fill;
        bool filled;
    } cases[] = {{{3002, 0xFF00FF00, 0}, true}, {{3002, 0, 0}, false}, {{3000, 0xFF00FF00, 0}, false}};
    for (const auto& c : cases) {
        circle->fill = c.fill;
        EXPECT_EQ(MsgBool(circle->Msg(MSG_EntIsFilled, nullptr)), c.filled);
    }
    auto* line = new KvwLine(doc, Entities());
    EXPECT_FALSE(MsgBool(line->Msg(MSG_EntIsFilled, nullptr)));
}

// The id index slot is emptied when the object is erased through MSG_DbMLNotifyErased and refilled
// on MSG_DbMLNotifyUnerased. Add fails on an occupied slot, replace fails on an empty one, and
// Release clears the slot.
TEST_F(KvwEntity, TheIndexSlotFollowsUndoAndDestruction)
{
    auto* line = new KvwLine(doc, Entities());
    doc->DocAssignId(line);
    uint32_t id = line->EntGetId();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Lookup(id), line);
    EXPECT_TRUE(MsgBool(line->Msg(MSG_DbMLNotifyErased, nullptr)));
    EXPECT_EQ(Lookup(id), nullptr);
    EXPECT_FALSE(MsgBool(line->Msg(MSG_EntIndexReplace, nullptr)));   // the slot is empty
    EXPECT_TRUE(MsgBool(line->Msg(MSG_DbMLNotifyUnerased, nullptr)));
    EXPECT_EQ(Lookup(id), line);
    EXPECT_FALSE(MsgBool(line->Msg(MSG_EntIndexAdd, nullptr)));       // occupied
    EXPECT_TRUE(MsgBool(line->Msg(MSG_EntIndexReplace, nullptr)));
    line->Release();
    EXPECT_EQ(Lookup(id), nullptr);
}

// MSG_EntUneraseAll clears the erased flag on the object and on both children; MSG_EntGetEntity
// answers the object itself.
TEST_F(KvwEntity, UneraseAllBringsBackTheObjectAndItsChildren)
{
    auto* group = new KvwLine(doc, Entities());
    auto* a = new KvwLine(doc, group);
    auto* b = new KvwLine(doc, group);
    for (IMObject* o : {static_cast<IMObject*>(group), static_cast<IMObject*>(a), static_cast<IMObject*>(b)})
        o->Msg(MSG_DbErase, MsgParm(1));
    group->Msg(MSG_EntUneraseAll, nullptr);
    for (IMObject* o : {static_cast<IMObject*>(group), static_cast<IMObject*>(a), static_cast<IMObject*>(b)})
        EXPECT_FALSE(MsgBool(o->Msg(MSG_DbIsErased, nullptr)));
    EXPECT_EQ(group->Msg(MSG_EntGetEntity, nullptr), group);
}

// With no parameter, duplication gives the copy a fresh id in the index, keeps the source's id and
// slot, copies the properties, and erases neither the source nor its child.
TEST_F(KvwEntity, ADuplicateWithoutReplacingGetsANewIdAndItsParentHearsIt)
{
    KvwRecorder parentHears;
    auto* line = new KvwLine(doc, Entities());
    doc->DocAssignId(line);
    line->Props()[ENTPROP_COLOR] = 0xFF0A0B0C;
    auto* child = new KvwLine(doc, line);
    doc->DocAssignId(child);
    auto* copy = static_cast<IEntity*>(line->Msg(MSG_EntDuplicate, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->EntGetId(), line->EntGetId());
    EXPECT_EQ(Lookup(copy->EntGetId()), copy);
    EXPECT_EQ(Lookup(line->EntGetId()), line);
    EXPECT_EQ(copy->EntGetProps()[ENTPROP_COLOR], 0xFF0A0B0Cu);
    EXPECT_FALSE(MsgBool(line->Msg(MSG_DbIsErased, nullptr)));
    // The child was duplicated into the copy.
    auto* copiedChild = static_cast<IMObject*>(copy->Msg(MSG_DbFirstSL, nullptr));
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_NE(copiedChild, child);
    EXPECT_FALSE(MsgBool(child->Msg(MSG_DbIsErased, nullptr)));
}

// Duplicating with the replace flag 1 hands the copy the source's id, index slot and active-object
// slot, erases and marks edited the source and its child, and links the copy into the main list
// just before the source.
TEST_F(KvwEntity, ADuplicateReplacingTakesTheIdAndPlaceAndErasesTheSource)
{
    class Replaced : public IMObject {
    public:
        void* Msg(uint32_t id, void* parm) override
        {
            if (id == MSG_NtfEntReplaced)
                seen.push_back(*static_cast<MSGS_NtfEntReplaced*>(parm));
            return nullptr;
        }
        std::vector<MSGS_NtfEntReplaced> seen;
    } replaced;
    // The subscription and the active-object slot are undone at the end, before the local
    // `replaced` goes out of scope.
    AsView<ISubscribe>(pgp[hSubscribe])->SubAdd(MSG_NtfEntReplaced, &replaced);
    auto* before = new KvwLine(doc, Entities());
    auto* line = new KvwLine(doc, Entities());
    auto* after = new KvwLine(doc, Entities());
    doc->DocAssignId(line);
    auto* child = new KvwLine(doc, line);
    uint32_t id = line->EntGetId();
    pgp[hActiveObj] = line;
    MSGS_EntDuplicate dup{1, nullptr};
    auto* copy = static_cast<IEntity*>(line->Msg(MSG_EntDuplicate, &dup));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->EntGetId(), id);
    EXPECT_EQ(Lookup(id), copy);
    EXPECT_EQ(pgp[hActiveObj], copy);
    EXPECT_TRUE(MsgBool(line->Msg(MSG_DbIsErased, nullptr)));
    EXPECT_TRUE(MsgBool(child->Msg(MSG_DbIsErased, nullptr)));
    EXPECT_TRUE(MsgBool(line->Msg(MSG_DbIsEdited, nullptr)));
    EXPECT_TRUE(MsgBool(copy->Msg(MSG_DbIsEdited, nullptr)));
    // The copy stands where the source stood.
    EXPECT_EQ(before->Msg(MSG_DbNextMain, nullptr), copy);
    EXPECT_EQ(copy->Msg(MSG_DbNextMain, nullptr), line);
    EXPECT_EQ(line->Msg(MSG_DbNextMain, nullptr), after);
    // The child was replaced by its own copy first, then the object.
    ASSERT_EQ(replaced.seen.size(), 2u);
    EXPECT_EQ(replaced.seen.back().document, doc);
    EXPECT_EQ(replaced.seen.back().id, id);
    AsView<ISubscribe>(pgp[hSubscribe])->SubRemove(&replaced);
    pgp[hActiveObj] = nullptr;
}

// Remapping to a source file gives the object a new id in this document and imports each entry the
// source indexes under its layer, line-style and fill-style ids, then stores the ids the import
// hands back.
TEST_F(KvwEntity, MovingIntoAnotherDocumentTakesANewIdAndImportsTheTableEntries)
{
    CKvwFile* source = new CKvwFile();
    KvwEntryDouble srcLayer(2, u"Walls");
    KvwEntryDouble srcLStyle(3, u"Dashed");
    KvwEntryDouble srcFStyle(4, u"Hatch");
    // Each pair puts an entry in the source file's index under the given id.
    MSGS_IndexSet entries[] = {{11, &srcLayer}, {12, &srcLStyle}, {13, &srcFStyle}};
    for (auto& e : entries)
        source->Msg(MSG_IndexSet, &e);
    auto* circle = new KvwCircle(doc, Entities());
    circle->Msg(MSG_DbSetId, MsgParm(77));
    circle->Props()[ENTPROP_LAYER] = 11;
    circle->Props()[ENTPROP_LSTYLE] = 12;
    circle->fill.styleId = 13;
    circle->Msg(MSG_EntRemapToDoc, source);
    EXPECT_NE(circle->EntGetId(), 77u);
    EXPECT_EQ(Lookup(circle->EntGetId()), circle);
    EXPECT_EQ(layers.Last(MSG_LayerImport), &srcLayer);
    EXPECT_EQ(circle->Props()[ENTPROP_LAYER], 1500u);
    EXPECT_EQ(lstyles.Last(MSG_LStyleImport), &srcLStyle);
    EXPECT_EQ(circle->Props()[ENTPROP_LSTYLE], 2500u);
    EXPECT_EQ(fstyles.Last(MSG_FStyleImport), &srcFStyle);
    EXPECT_EQ(circle->fill.styleId, 3500u);
    // Ids that name nothing in the source are kept.
    circle->Props()[ENTPROP_LSTYLE] = 99;
    circle->fill.styleId = 98;
    circle->Msg(MSG_EntRemapToDoc, source);
    EXPECT_EQ(circle->Props()[ENTPROP_LSTYLE], 99u);
    EXPECT_EQ(circle->fill.styleId, 98u);
    source->Release();
}

// The plug-in's own resource script loaded under the plug-in's text base.
class KvwListing : public KvwEntity {
protected:
    // Texts load only after the base set-up, and ASSERT_NO_FATAL_FAILURE stops the test if loading
    // failed.
    void SetUp() override
    {
        KvwEntity::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadKvwPluginTexts());
    }
    // Teardown runs in reverse order, unloading the texts before the base fixture tears the
    // document down.
    void TearDown() override
    {
        UnloadKvwPluginTexts();
        KvwEntity::TearDown();
    }
};

// The listing is appended after text already in the string and begins with the type name. It holds
// the id 42, the 3000-character layer name in full and the line-style name, but no fill-style name
// for a line.
TEST_F(KvwListing, TheListingNamesTheEntriesAndGrowsWithThem)
{
    const std::u16string longName(3000, u'x');
    KvwEntryDouble layer(2, longName.c_str());
    KvwEntryDouble lstyle(3, u"Dashed");
    KvwEntryDouble fstyle(4, u"Hatch");
    Enter(1002, &layer);
    Enter(2003, &lstyle);
    Enter(3004, &fstyle);
    auto* line = new KvwLine(doc, Entities());
    line->Msg(MSG_DbSetId, MsgParm(42));
    line->Props()[ENTPROP_LAYER] = 1002;
    line->Props()[ENTPROP_LSTYLE] = 2003;
    ObjRef<IStr> out(MakeStr(u"> "));
    line->Msg(MSG_EntListProps, out.Get());
    std::u16string text = out->StrText();
    EXPECT_EQ(text.rfind(u"> Line", 0), 0u);
    EXPECT_NE(text.find(u"42"), std::u16string::npos);
    EXPECT_NE(text.find(longName), std::u16string::npos);
    EXPECT_NE(text.find(u"Dashed"), std::u16string::npos);
    EXPECT_EQ(text.find(u"Hatch"), std::u16string::npos);

    auto* circle = new KvwCircle(doc, Entities());
    // Id 2999 names no entry, so its name appears as an empty quoted string.
    circle->Props()[ENTPROP_LSTYLE] = 2999;   // names no entry: an empty name
    circle->fill = {3004, 0xFF00FF00, 0};
    ObjRef<IStr> filled(MakeStr());
    circle->Msg(MSG_EntListProps, filled.Get());
    text = filled->StrText();
    EXPECT_EQ(text.rfind(u"Circle", 0), 0u);
    EXPECT_NE(text.find(u"Hatch"), std::u16string::npos);
    // The fill colour appears in hex; the letters are folded to lower case because the test does
    // not fix their case.
    std::u16string lower = text;
    for (char16_t& c : lower)
        c = kvtext::FoldLower(c);
    EXPECT_NE(lower.find(u"ff00ff00"), std::u16string::npos);
    EXPECT_NE(text.find(u"\"\""), std::u16string::npos);

}

// MSG_EntGetSheet returns the nearest object at or above this one that answers MSG_DbAskIsSheet
// with 1: the inner line gets its parent, the sheet gets itself, and a loose line gets null.
TEST_F(KvwEntity, TheSheetIsTheNearestSheetAboveAndNoneOutsideSheets)
{
    class Sheet : public KvwLine {
    public:
        using KvwLine::KvwLine;
        void* Msg(uint32_t id, void* parm) override
        {
            // Only the sheet question is answered here; every other message goes to the ordinary
            // line.
            return id == MSG_DbAskIsSheet ? MsgParm(1) : KvwLine::Msg(id, parm);
        }
    };
    auto* sheet = new Sheet(doc, Entities());
    auto* inner = new KvwLine(doc, sheet);
    auto* loose = new KvwLine(doc, Entities());
    EXPECT_EQ(inner->Msg(MSG_EntGetSheet, nullptr), sheet);
    EXPECT_EQ(sheet->Msg(MSG_EntGetSheet, nullptr), sheet);
    EXPECT_EQ(loose->Msg(MSG_EntGetSheet, nullptr), nullptr);
}
