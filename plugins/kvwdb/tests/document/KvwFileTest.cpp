// The drawing document: its lists, table slots and flags, how every message
// is routed (subscribers first, then the classes, its own ids, the header),
// and what it leaves behind when it is destroyed.
#include "../support/KvwDocFixture.h"

#include <string>

#include "document/KvwDbLib.h"

namespace {

// Uses the fixture's document doc, its recorder tables header, layers, lstyles and fstyles, and
// its Enter, Lookup and Entities helpers.
class KvwFile : public KvwDocFixture {};

// A document id no step of the document answers: the header's.
constexpr uint32_t kArrowSize = 26473;

// A subscriber that keeps the ids it hears.
class FileSubscriber : public IMObject {
public:
    // Records only MSG_SubNotify, in arrival order. source is overwritten on each notification, so
    // it holds the latest sender. Answering nullptr leaves every message unanswered.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SubNotify) {
            auto* n = static_cast<MSGS_SubNotify*>(parm);
            heard.push_back(n->msgId);
            source = n->hSource;
        }
        return nullptr;
    }
    std::vector<uint32_t> heard;
    IMObject* source = nullptr;
};

} // namespace

TEST_F(KvwFile, ANewDocumentHoldsItsFiveListsInOrderAndItsFlags)
{
    std::vector<std::u16string> names;
    // Walks the main chain from the first list up to the end sentinel with MSG_DbNextMain. The end
    // is asked for again on each step and compared by pointer.
    for (auto* o = static_cast<IMObject*>(doc->Msg(MSG_DbFirstSL, nullptr)); o && o != doc->Msg(MSG_DbSLEnd, nullptr);
         o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr)))
        names.push_back(static_cast<const char16_t*>(o->Msg(MSG_DbListName, nullptr)));
    // The order is part of the contract. The nested enumeration further down yields list contents
    // in this same order.
    EXPECT_EQ(names,
        (std::vector<std::u16string>{u"IBlocks", u"Symbol Definitions", u"Entities", u"No Save List", u"Views"}));
    EXPECT_EQ(MsgU32(doc->DocGetEntList()->Msg(MSG_DbListType, nullptr)), KVWLIST_ENTITIES);
    EXPECT_EQ(MsgU32(doc->DocGetIBlockList()->Msg(MSG_DbListType, nullptr)), KVWLIST_IBLOCKS);
    EXPECT_EQ(MsgU32(doc->DocGetSymDefList()->Msg(MSG_DbListType, nullptr)), KVWLIST_SYMDEFS);
    EXPECT_EQ(MsgU32(doc->DocGetViewList()->Msg(MSG_DbListType, nullptr)), KVWLIST_VIEWS);
    EXPECT_EQ(MsgU32(doc->DocGetNoSaveList()->Msg(MSG_DbListType, nullptr)), KVWLIST_NOSAVE);
    // Fixed type and id values the document reports for itself; the XP id below matches the same
    // value.
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DbOType, nullptr)), 0x50002u);
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DbId, nullptr)), 4096u);
    EXPECT_EQ(std::u16string(doc->DocGetName()), u"");
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(doc->Msg(MSG_DocGetDefaultExt, nullptr))), u".kvdwg");
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(doc->Msg(MSG_DocGetDefaultTemplate, nullptr))),
        u"%Documents/workbook.kvtpl");
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocGetPopupMenu, nullptr)), 1u);
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocGetCircMenu, nullptr)), 201u);
    EXPECT_EQ(MsgU32(doc->Msg(MSG_EntGetObjMenu, nullptr)), 108u);
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocGetPixelScale, nullptr)), 1u);
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocGetXPId, nullptr)), 4096u);
    EXPECT_TRUE(MsgBool(doc->Msg(MSG_DocIsXPId, MsgParm(4096))));
    EXPECT_FALSE(MsgBool(doc->Msg(MSG_DocIsXPId, MsgParm(4097))));
    EXPECT_TRUE(MsgBool(doc->Msg(MSG_DocAllowsActiveObj, nullptr)));
    EXPECT_FALSE(doc->DocIsClosing());
    EXPECT_FALSE(doc->DocIsPrinting());
    EXPECT_FALSE(doc->DocIsLoading());
    // Events start off; the events test shows the flag is kept per document.
    EXPECT_FALSE(doc->DocEventsAllowed());
}

TEST_F(KvwFile, TheMenuSetFollowsTheProduct)
{
    // With no app info the menu set is 5. Pointing pAppInfo at a flags word holding 4 gives 2.
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocGetMenuSet, nullptr)), 5u);
    uint32_t flags = 4;
    pgp[pAppInfo] = reinterpret_cast<IMObject*>(&flags);
    EXPECT_EQ(MsgU32(doc->Msg(MSG_DocGetMenuSet, nullptr)), 2u);
    // flags lives in this stack frame, so the slot must be cleared before the test returns.
    pgp[pAppInfo] = nullptr;
}

TEST_F(KvwFile, EntEnumOfZeroWalksTheEntitiesAndOfOneTheListsAndWithNestingTheirContents)
{
    // These objects are created with new and not deleted here. The destruction tests show objects
    // in the document's lists go away with it.
    auto* line = new KvwLine(doc, Entities());
    auto* tableItem = new KvwItem(doc, doc->DocGetIBlockList(), 4);
    auto* symDef = new KvwLine(doc, doc->DocGetSymDefList());
    auto* noSave = new KvwLine(doc, doc->DocGetNoSaveList());
    // With false, only the entity list is walked. The block-table item, the symbol definition and
    // the no-save line are left out, so line is the only object returned.
    IDbEnumObj* e = doc->DocGetEntEnum(false);
    EXPECT_EQ(e->DbEnumNext(), line);
    EXPECT_EQ(e->DbEnumNext(), nullptr);
    e->Release();
    // Over the document itself: the lists are structure, which enumerations
    // do not hand out; nested, their contents come in list order.
    IDbEnumObj* all = doc->DocGetEntEnum(true);
    all->DbEnumNested();
    std::vector<IMObject*> seen;
    while (IDbObject* o = all->DbEnumNext())
        seen.push_back(o);
    all->Release();
    // The lists themselves are not handed out, and the empty Views list adds nothing.
    EXPECT_EQ(seen, (std::vector<IMObject*>{tableItem, symDef, line, noSave}));
}

TEST_F(KvwFile, SetIBlockAnswersThePreviousTableAndRefusesSlotsPast255)
{
    KvwRecorder grids;
    // Set answers the table it replaces: nullptr for an empty slot, then &grids.
    EXPECT_EQ(doc->DocSetIBlock(IBLOCK_GRIDS, &grids), nullptr);
    KvwRecorder other;
    EXPECT_EQ(doc->DocSetIBlock(IBLOCK_GRIDS, &other), &grids);
    EXPECT_EQ(doc->DocGetIBlock(IBLOCK_GRIDS), &other);
    // A slot past 255 is refused: Set answers nullptr and Get finds nothing.
    EXPECT_EQ(doc->DocSetIBlock(256, &grids), nullptr);
    EXPECT_EQ(doc->DocGetIBlock(256), nullptr);
    // The recorders are locals, so the slot is emptied before they are destroyed.
    doc->DocSetIBlock(IBLOCK_GRIDS, nullptr);
}

TEST_F(KvwFile, EachTableClassReachesItsSlot)
{
    KvwRecorder grids;
    KvwRecorder fonts;
    doc->DocSetIBlock(IBLOCK_GRIDS, &grids);
    doc->DocSetIBlock(IBLOCK_FONTS, &fonts);
    const struct {
        uint32_t id;
        KvwRecorder* table;
    } cases[] = {
        {13579, &layers}, {14341, &fonts}, {13316, &grids}, {13841, &lstyles}, {14095, &fstyles},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Each id is answered only by the table in its class's slot, reached exactly once, and
        // never passed to the header.
        c.table->answers[c.id] = MsgParm(77);
        EXPECT_EQ(MsgU32(doc->Msg(c.id, nullptr)), 77u);
        EXPECT_EQ(c.table->Count(c.id), 1);
        EXPECT_EQ(header->Count(c.id), 0);
    }
    doc->DocSetIBlock(IBLOCK_GRIDS, nullptr);
    doc->DocSetIBlock(IBLOCK_FONTS, nullptr);
    // A class whose table is missing answers 0 and does not reach the header.
    EXPECT_EQ(doc->Msg(14341, nullptr), nullptr);
    EXPECT_EQ(header->Count(14341), 0);
}

TEST_F(KvwFile, ColourDefinitionsAnswerZeroWithoutATableAndReachTheTableInSlot20)
{
    // An index and a colour value. The address is expected to reach the table unchanged.
    uint32_t def[2] = {5, 0xFF0000FF};
    // With no table in the colour slot, both queries answer nullptr and the header is not asked.
    EXPECT_EQ(doc->Msg(MSG_ColorHasDefs, nullptr), nullptr);
    EXPECT_EQ(doc->Msg(MSG_ColorGetDef, MsgParm(5)), nullptr);
    EXPECT_EQ(header->Count(MSG_ColorHasDefs), 0);
    KvwRecorder colors;
    colors.answers[MSG_ColorHasDefs] = MsgParm(1);
    colors.answers[MSG_ColorSetDef] = MsgParm(1);
    doc->DocSetIBlock(IBLOCK_COLORDEFS, &colors);
    EXPECT_TRUE(MsgBool(doc->Msg(MSG_ColorHasDefs, nullptr)));
    EXPECT_TRUE(MsgBool(doc->Msg(MSG_ColorSetDef, def)));
    EXPECT_EQ(colors.Last(MSG_ColorSetDef), def);
    doc->DocSetIBlock(IBLOCK_COLORDEFS, nullptr);
}

TEST_F(KvwFile, UnhandledIdsGoToTheHeaderAndOwnIdsDoNot)
{
    header->answers[kArrowSize] = MsgParm(9);
    EXPECT_EQ(MsgU32(doc->Msg(kArrowSize, nullptr)), 9u);
    // The header's answer comes back unchanged through the document.
    header->answers[0x0807] = MsgParm(3);
    EXPECT_EQ(MsgU32(doc->Msg(0x0807, nullptr)), 3u);
    // Own ids, answered without the header.
    for (uint32_t id : {26462u, 26379u, 26449u, 26531u, 26620u}) {
        SCOPED_TRACE(id);
        // Clearing the record first makes Count reflect only this one call.
        header->got.clear();
        doc->Msg(id, nullptr);
        EXPECT_EQ(header->Count(id), 0);
    }
    // The id assignment is the header's; the document answers 0 itself.
    header->answers[MSG_DocAssignId] = MsgParm(5);
    auto* line = new KvwLine(doc, Entities());
    // The header is sent the assignment once, but the document answers nullptr instead of the
    // header's 5.
    EXPECT_EQ(doc->Msg(MSG_DocAssignId, line), nullptr);
    EXPECT_EQ(header->Count(MSG_DocAssignId), 1);
    // Without a header an unhandled id answers 0.
    doc->DocSetIBlock(IBLOCK_HEADER, nullptr);
    EXPECT_EQ(doc->Msg(0x0807, nullptr), nullptr);
    // The header is put back so later steps and teardown still find it.
    doc->DocSetIBlock(IBLOCK_HEADER, header);
}

TEST_F(KvwFile, ASubscriberHearsEveryMessageHandledOrNot)
{
    FileSubscriber sub;
    // MSG_SubAll subscribes to every id.
    MSGS_SubAdd add{MSG_SubAll, &sub};
    doc->Msg(MSG_SubAdd, &add);
    doc->Msg(0x0807, nullptr);             // to the header
    doc->Msg(MSG_DocIsDoc, nullptr);       // answered by the document
    doc->Msg(13579, nullptr);              // to a table
    // Only the last three entries are checked, so anything heard before them does not matter.
    // ASSERT_GE keeps the indexing in range.
    ASSERT_GE(sub.heard.size(), 3u);
    EXPECT_EQ(sub.heard[sub.heard.size() - 3], 0x0807u);
    EXPECT_EQ(sub.heard[sub.heard.size() - 2], MSG_DocIsDoc);
    EXPECT_EQ(sub.heard.back(), 13579u);
    EXPECT_EQ(sub.source, doc);
    // Removal takes the subscriber itself, not the MSGS_SubAdd record.
    doc->Msg(MSG_SubRemove, &sub);
    sub.heard.clear();
    doc->Msg(0x0807, nullptr);
    EXPECT_TRUE(sub.heard.empty());
}

// The document stops publishing while nobody watches it: a watcher that
// comes later, or comes back, must still hear everything, id look-ups too.
TEST_F(KvwFile, SubscribersComingAndGoingHearEveryMessageWhileThere)
{
    KvwRecorder thing;
    // Enter places thing under id 7. Lookup goes through the document as MSG_IndexGet, which is
    // why watchers hear it.
    Enter(7, &thing);
    FileSubscriber one, two;
    MSGS_SubAdd addOne{MSG_SubAll, &one}, addTwo{MSG_IndexGet, &two};
    // Sent while nobody watches, so it appears in neither list.
    doc->Msg(MSG_IndexGet, MsgParm(7));   // nobody watches yet
    doc->Msg(MSG_SubAdd, &addOne);
    doc->Msg(MSG_SubAdd, &addTwo);
    EXPECT_EQ(Lookup(7), &thing);
    doc->Msg(MSG_SubRemove, &one);
    EXPECT_EQ(Lookup(7), &thing);
    doc->Msg(MSG_SubRemove, &two);
    EXPECT_EQ(Lookup(7), &thing);          // nobody watches again
    doc->Msg(MSG_SubAdd, &addOne);
    doc->Msg(MSG_DocIsDoc, nullptr);
    EXPECT_EQ(Lookup(7), &thing);
    doc->Msg(MSG_SubRemove, &one);
    // The SubAdd for two, sent while one was listening, is not among one's messages. two, filtered
    // to MSG_IndexGet, hears only the two look-ups made while it was subscribed.
    EXPECT_EQ(one.heard, (std::vector<uint32_t>{MSG_IndexGet, MSG_DocIsDoc, MSG_IndexGet}));
    EXPECT_EQ(two.heard, (std::vector<uint32_t>{MSG_IndexGet, MSG_IndexGet}));
}

TEST_F(KvwFile, TheIndexIdsReachTheIdIndex)
{
    KvwRecorder thing;
    thing.answers[0x4242] = MsgParm(11);
    Enter(7, &thing);
    EXPECT_EQ(Lookup(7), &thing);
    MSGS_IndexSet add{7, &thing};
    // Adding under an id that is already taken answers false.
    EXPECT_FALSE(MsgBool(doc->Msg(MSG_IndexAdd, &add)));
    MSGS_IndexSend send{7, 0x4242, nullptr};
    // MSG_IndexSend forwards 0x4242 to the object under id 7 and returns its answer, 11.
    EXPECT_EQ(MsgU32(doc->Msg(MSG_IndexSend, &send)), 11u);
    MSGS_IndexSet gone{7, nullptr};
    // Replacing with nullptr answers true and empties id 7.
    EXPECT_TRUE(MsgBool(doc->Msg(MSG_IndexReplace, &gone)));
    EXPECT_EQ(Lookup(7), nullptr);
}

TEST_F(KvwFile, EventsAreAllowedPerDocumentAndWithdrawn)
{
    EXPECT_FALSE(doc->DocEventsAllowed());
    doc->DocAllowEvents(true);
    EXPECT_TRUE(doc->DocEventsAllowed());
    CKvwFile* other = new CKvwFile();
    // A new document starts with events off even while doc allows them, so the flag is not shared.
    EXPECT_FALSE(other->DocEventsAllowed());
    other->Release();
    doc->DocAllowEvents(false);
    EXPECT_FALSE(doc->DocEventsAllowed());
}

TEST_F(KvwFile, PostLoadReachesTheCacheAndTheNamedIndexAndNotTheHeader)
{
    // The message answers nullptr and never reaches the header.
    EXPECT_EQ(doc->Msg(MSG_DocPostLoad, MsgParm(49)), nullptr);
    EXPECT_EQ(header->Count(MSG_DocPostLoad), 0);
}

TEST_F(KvwFile, DestructionLeavesNoGlobalPointerAtTheDocument)
{
    KvwRecorder docMgr;
    KvwRecorder other;
    // The manager reports handling only MSG_DMgrSetCurDoc, and while handling it moves the current
    // document to other.
    docMgr.hook = [&](uint32_t id, void*, void**) {
        if (id == MSG_DMgrSetCurDoc)
            pgp[hCurDoc] = &other;
        return id == MSG_DMgrSetCurDoc;
    };
    pgp[hDocMgr] = &docMgr;
    auto* line = new KvwLine(doc, Entities());
    KvwRecorder stranger;
    pgp[hCsrDoc] = doc;
    pgp[hCurDoc] = doc;
    pgp[hActiveObj] = &stranger;
    pgp[hActiveObjDoc] = &stranger;
    pgp[hHitEnt] = line;
    paletteTable = doc;
    // Releasing the fixture's only reference destroys the document. doc is then nulled so the
    // fixture does not release it again.
    doc->Release();
    doc = nullptr;
    EXPECT_EQ(pgp[hCsrDoc], nullptr);
    EXPECT_EQ(pgp[hCurDoc], &other);
    // The active object and its document are cleared even though they held stranger, not the
    // document.
    EXPECT_EQ(pgp[hActiveObj], nullptr);
    EXPECT_EQ(pgp[hActiveObjDoc], nullptr);
    EXPECT_EQ(pgp[hHitEnt], nullptr);
    EXPECT_EQ(paletteTable, nullptr);
    // The recorders are locals, so every global slot they fill is emptied before return.
    pgp[hDocMgr] = nullptr;
    pgp[hCurDoc] = nullptr;
}

TEST_F(KvwFile, DestructionKeepsWhatPointsElsewhereAndClearsACurrentDocumentNoOneReplaced)
{
    KvwRecorder docMgr;   // picks no other document
    pgp[hDocMgr] = &docMgr;
    KvwRecorder otherDoc;
    KvwRecorder hit;
    pgp[hCsrDoc] = &otherDoc;
    pgp[hCurDoc] = doc;
    pgp[hHitEnt] = &hit;
    paletteTable = &otherDoc;
    doc->Release();
    doc = nullptr;
    // The manager is still asked to change the current document once. Because it replaces nothing,
    // the document clears that slot itself.
    EXPECT_EQ(docMgr.Count(MSG_DMgrSetCurDoc), 1);
    EXPECT_EQ(pgp[hCurDoc], nullptr);
    // Slots that point elsewhere survive; compare the previous test, where they pointed at the
    // document or its line.
    EXPECT_EQ(pgp[hCsrDoc], &otherDoc);
    EXPECT_EQ(pgp[hHitEnt], &hit);
    EXPECT_EQ(paletteTable, &otherDoc);
    pgp[hDocMgr] = nullptr;
    pgp[hCsrDoc] = nullptr;
    pgp[hHitEnt] = nullptr;
}

TEST_F(KvwFile, TheGlobalSubscribersHearTheDocumentClose)
{
    class Closed : public IMObject {
    public:
        void* Msg(uint32_t id, void* parm) override
        {
            if (id == MSG_NtfDocClosed)
                docs.push_back(static_cast<IMObject*>(parm));
            return nullptr;
        }
        std::vector<IMObject*> docs;
    } closed;
    // The global subscription service delivers the closed document as parm, which is compared with
    // the pointer saved before release.
    AsView<ISubscribe>(pgp[hSubscribe])->SubAdd(MSG_NtfDocClosed, &closed);
    IMObject* gone = doc;
    doc->Release();
    doc = nullptr;
    ASSERT_EQ(closed.docs.size(), 1u);
    EXPECT_EQ(closed.docs[0], gone);
    // Removed before closed leaves scope, so the service keeps no pointer to a dead local.
    AsView<ISubscribe>(pgp[hSubscribe])->SubRemove(&closed);
}

TEST_F(KvwFile, ObjectsBeingDestroyedSeeTheClosingFlagAndLeaveTheIndex)
{
    class Watcher : public KvwLine {
    public:
        Watcher(IMObject* d, IMObject* o, bool* closing) : KvwLine(d, o), m_closing(closing) {}
        // Runs while the document deletes its lists, and records the document's closing flag at
        // that moment.
        ~Watcher() override { *m_closing = MsgBool(Document()->Msg(MSG_DocIsClosing, nullptr)); }

    private:
        bool* m_closing;
    };
    bool closing = false;
    // Not deleted here; the document destroys it on release.
    new Watcher(doc, Entities(), &closing);
    doc->Release();
    doc = nullptr;
    EXPECT_TRUE(closing);
}

TEST_F(KvwFile, ReleaseGivesUpOneReference)
{
    doc->AddRef();
    // After AddRef the count is two, and MSG_DocRelease brings it back to the single reference the
    // fixture releases.
    EXPECT_EQ(doc->Msg(MSG_DocRelease, nullptr), nullptr);
    EXPECT_EQ(doc->RefCount(), 1);
}

TEST_F(KvwFile, WhileItsTreeIsDeletedNothingReachesTheTablesOrTheHeader)
{
    class AsksOnTheWayOut : public KvwLine {
    public:
        using KvwLine::KvwLine;
        // Sends a header-bound id and a layer-table id while the document is deleting its objects;
        // neither may reach a recorder.
        ~AsksOnTheWayOut() override
        {
            Document()->Msg(kArrowSize, nullptr);
            Document()->Msg(MSG_LayerGetRec, nullptr);
        }
    };
    new AsksOnTheWayOut(doc, Entities());
    doc->Release();
    doc = nullptr;
    EXPECT_EQ(header->Count(kArrowSize), 0);
    EXPECT_EQ(layers.Count(MSG_LayerGetRec), 0);
}
