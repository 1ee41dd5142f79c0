// Link references and notify lists: following a point of another entity,
// registering for its notices, sending over the list as objects come and go,
// the linked-object selection, and a cycle of links that must end.

#include "AttributeFixture.h"

#include <map>

namespace {

// A std::map answers the document's index lookups through the document hook, so link references
// and notify lists can find entities by id; an id missing from the map is how these tests model an
// entity the document no longer holds.
class LinkNotifyTest : public AttributeFixture {
protected:
    void SetUp() override
    {
        AttributeFixture::SetUp();
        // The document's index: id to object.
        doc.hook = [this](uint32_t id, void* parm, void** r) {
            // Only MSG_IndexGet is answered here; any other message gets false and is left
            // unanswered by this hook.
            if (id != MSG_IndexGet)
                return false;
            // A miss yields null rather than failing, which is the answer the resolve, register
            // and send paths must cope with.
            auto it = index.find(MsgU32(parm));
            *r = it == index.end() ? nullptr : it->second;
            return true;
        };
    }
    // An indexed entity with its link points.
    TestEntity* Indexed(uint32_t id, std::vector<GPOINT3D> links = {})
    {
        // The entity is put in the index under the same id it was made with, so a link naming that
        // id reaches it.
        TestEntity* e = NewEntity(id);
        e->links = std::move(links);
        index[id] = e;
        return e;
    }
    static std::vector<uint32_t> Ids(IAttribute* list)
    {
        // The notify list's record is decoded by hand: the word at offset 12 is the id count and
        // the ids follow as 4-byte words from offset 16. For example, a 24-byte record yields the
        // words at 16 and 20 and must carry 2 at offset 12.
        const std::vector<uint8_t> rec = Record(list);
        std::vector<uint32_t> ids;
        for (size_t at = 16; at + 4 <= rec.size(); at += 4)
            ids.push_back(WordAt(rec, at));
        EXPECT_EQ(WordAt(rec, 12), ids.size());
        return ids;
    }
    // The point index of the link travels in linkref.x, and refpt starts at (-1,-1,-1) so a test
    // can tell whether resolving ever wrote it.
    static LINKID LinkTo(uint32_t refid, uint32_t index)
    {
        return LINKID{refid, EGI_LINK_PT, {double(index), 0, 0}, {-1, -1, -1}};
    }

    // Tests that put local recorders in this map clear it before returning, so no later lookup can
    // reach an object that has gone.
    std::map<uint32_t, IMObject*> index;
};

TEST_F(LinkNotifyTest, LinkDataAnswersOnlyForItsUseId)
{
    const LINKID link = LinkTo(8, 1);
    // Useid 2 is the only message value this link data answers to, as the next checks show.
    IAttribute* ref = MakeAtrLinkRef(owner, &link, 2);
    auto* got = static_cast<LINKID*>(ref->AtrGetData(MsgParm(2)));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->refid, 8u);
    EXPECT_EQ(got->linkref.x, 1.0);
    // Asking with useid 1 gets null, even though the link exists.
    EXPECT_EQ(ref->AtrGetData(MsgParm(1)), nullptr);
    // AtrEventType gives the address of refpt inside the same stored link that AtrGetData
    // returned, and only for the matching useid.
    EXPECT_EQ(ref->AtrEventType(MsgParm(2)), &got->refpt);
    EXPECT_EQ(ref->AtrEventType(MsgParm(0)), nullptr);
    // The one-argument maker's link starts empty, with useid 0.
    IAttribute* bare = MakeAtrLinkRef(owner);
    // The one-argument maker's useid is 0, so 0 is the value that reaches its zeroed link.
    auto* empty = static_cast<LINKID*>(bare->AtrGetData(MsgParm(0)));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->refid, 0u);
}

TEST_F(LinkNotifyTest, ResolvingAsksTheReferencedEntityForThePoint)
{
    Indexed(8, {{1, 2, 0}, {30, 40, 5}});
    struct Case {
        const char* what;
        uint32_t refid;
        GPOINT3D expected;
    };
    const Case cases[] = {
        {"held entity", 8, {30, 40, 5}},
        {"id 0", 0, {-1, -1, -1}},
        {"entity the document no longer holds", 9, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case asks for point index 1, the second link point of entity 8, so the held case
        // reads (30,40,5).
        const LINKID link = LinkTo(c.refid, 1);
        IAttribute* ref = MakeAtrLinkRef(owner, &link, 0);
        // Resolving happens on AtrNotifyDataChanged: refid is looked up in the index, and when
        // that fails, as for id 0 or 9, refpt keeps the (-1,-1,-1) that LinkTo set.
        ref->AtrNotifyDataChanged();
        const auto* pt = static_cast<GPOINT3D*>(ref->AtrEventType(MsgParm(0)));
        EXPECT_EQ(pt->x, c.expected.x);
        EXPECT_EQ(pt->y, c.expected.y);
        EXPECT_EQ(pt->z, c.expected.z);
    }
}

TEST_F(LinkNotifyTest, RegisteringPutsTheOwnerOnTheReferencedNotifyListOnce)
{
    TestEntity* target = Indexed(8, {{0, 0, 0}});
    // The owner needs an id of its own, here 3, because that id is what goes onto the target's
    // list.
    owner->Msg(MSG_DbSetId, MsgParm(3));
    const LINKID link = LinkTo(8, 0);
    IAttribute* ref = MakeAtrLinkRef(owner, &link, 0);
    ref->AtrPerform();
    // The second AtrPerform must not add 3 a second time.
    ref->AtrPerform();
    IAttribute* list = target->DbFindAtr(ATRKIND_NOTIFY, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{3}));
    // Nothing to register with when the document lacks the entity.
    const LINKID gone = LinkTo(99, 0);
    // Id 99 is not in the index, so the lookup fails and no second notify list appears on the
    // target.
    MakeAtrLinkRef(owner, &gone, 1)->AtrPerform();
    EXPECT_EQ(Kids(target, ATRKIND_NOTIFY).size(), 1u);
}

TEST_F(LinkNotifyTest, NotifyListHoldsEachIdOnceAndRemovesTheFirstEqual)
{
    IAttribute* list = MakeAtrNotify(owner);
    for (uint32_t id : {5u, 7u, 5u, 9u, 7u})
        list->AtrSetData(MsgParm(id));
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{5, 7, 9}));
    // AtrGetData with an id removes it from the list.
    list->AtrGetData(MsgParm(7));
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{5, 9}));
    // Removing id 4, which the list lacks, changes nothing.
    list->AtrGetData(MsgParm(4));
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{5, 9}));
    // The maker with an object finds the list and adds the object's id.
    TestEntity* other = NewEntity(11);
    // The maker returns the existing list rather than a second one, and appends the object's id
    // 11.
    EXPECT_EQ(MakeAtrNotify(owner, other), list);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{5, 9, 11}));
}

TEST_F(LinkNotifyTest, SendSkipsAndDropsObjectsThatAreGone)
{
    MsgRecorder five, nine;
    index[5] = &five;
    index[9] = &nine;
    IAttribute* list = MakeAtrNotify(owner);
    for (uint32_t id : {5u, 7u, 9u})
        list->AtrSetData(MsgParm(id));
    int parm = 0;
    MSGS_AtrNotifySend send{MSG_EntDraw, &parm};
    // The send looks up each id: 5 and 9 receive MSG_EntDraw with the very same parm pointer,
    // while 7 finds nothing in the index and is dropped from the list.
    list->AtrEventType(&send);
    EXPECT_EQ(five.LastParm(MSG_EntDraw), &parm);
    EXPECT_EQ(nine.LastParm(MSG_EntDraw), &parm);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{5, 9}));
    index.clear();
}

TEST_F(LinkNotifyTest, ListWhoseObjectsAreAllGoneEndsItself)
{
    IAttribute* list = MakeAtrNotify(owner);
    list->AtrSetData(MsgParm(5));
    list->AtrSetData(MsgParm(6));
    MSGS_AtrNotifySend send{MSG_EntDraw, nullptr};
    // Neither 5 nor 6 is indexed, so both are dropped; the emptied list then removes itself, and
    // the owner has no notify list left.
    list->AtrEventType(&send);
    EXPECT_EQ(owner->DbFindAtr(ATRKIND_NOTIFY, nullptr), nullptr);
}

TEST_F(LinkNotifyTest, LinkedObjectsStillHeldJoinTheSelection)
{
    TestEntity* a = Indexed(5);
    TestEntity* b = Indexed(9);
    MakeAtrNotify(owner, a);
    // Id 7 is on the list but never indexed, so it must not reach the selection.
    MakeAtrNotify(owner, NewEntity(7));   // not in the index
    MakeAtrNotify(owner, b);
    MsgRecorderOf<ISelSet> set;
    // Only ids still found in the index are added, in list order, so the set gets a then b.
    owner->Msg(MSG_EntAddLinked, static_cast<ISelSet*>(&set));
    ASSERT_EQ(set.Count(MSG_SSAdd), 2);
    EXPECT_EQ(set.got[0].second, static_cast<IMObject*>(a));
    EXPECT_EQ(set.got[1].second, static_cast<IMObject*>(b));
}

TEST_F(LinkNotifyTest, ChangeFollowsLinksAndACycleEndsAfterOneRound)
{
    TestEntity* a = Indexed(1, {{10, 0, 0}});
    TestEntity* b = Indexed(2, {{20, 0, 0}});
    const LINKID toB = LinkTo(2, 0);
    const LINKID toA = LinkTo(1, 0);
    IAttribute* aFollowsB = MakeAtrLinkRef(a, &toB, 0);
    IAttribute* bFollowsA = MakeAtrLinkRef(b, &toA, 0);
    // Each entity follows point 0 of the other and registers with it, so each holds a notify list
    // naming the other: a cycle.
    aFollowsB->AtrPerform();
    bFollowsA->AtrPerform();
    ASSERT_NE(a->DbFindAtr(ATRKIND_NOTIFY, nullptr), nullptr);
    ASSERT_NE(b->DbFindAtr(ATRKIND_NOTIFY, nullptr), nullptr);
    b->links[0] = GPOINT3D{25, 1, 0};
    // The change reaches a, whose reference now reads 25; b's reference to a stays at 10 because
    // a's point did not change, and the call returning at all shows the round ends.
    b->EntDataChanged();
    EXPECT_EQ(static_cast<GPOINT3D*>(aFollowsB->AtrEventType(MsgParm(0)))->x, 25.0);
    EXPECT_EQ(static_cast<GPOINT3D*>(bFollowsA->AtrEventType(MsgParm(0)))->x, 10.0);
    // The next change passes round again.
    b->links[0] = GPOINT3D{26, 1, 0};
    // A second change must pass round again, so the stop that ended the first round does not stay
    // in force.
    b->EntDataChanged();
    EXPECT_EQ(static_cast<GPOINT3D*>(aFollowsB->AtrEventType(MsgParm(0)))->x, 26.0);
}

TEST_F(LinkNotifyTest, ReferenceTypesShowTheirOwnNames)
{
    struct Case {
        uint32_t reftype;
        const char16_t* name;
    };
    // Reftype 7 has no name, so its line carries an empty name right before the newline.
    const Case cases[] = {{0, u"Pt_at_t"}, {12, u"Org_Pt"}, {13, u"Mid_Pt"}, {14, u"End_Pt"},
                          {15, u"Cen_Pt"}, {16, u"Length"}, {18, u"Link_Pt"}, {7, u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reftype);
        LINKID link{4, c.reftype, {1.5, 0, 0}, {2, 3, 4}};
        IAttribute* ref = MakeAtrLinkRef(owner, &link, 6);
        const std::u16string list = Listing(ref);
        // Every listing begins with the same header naming useid 6, refid 4 and then the reftype.
        EXPECT_EQ(list.rfind(u"Attribute: Link Reference\n    useid: 6 refid: 4 reftype: ", 0), 0u)
            << std::string(list.begin(), list.end());
        EXPECT_NE(list.find(std::u16string(u"reftype: ") + c.name + u"\n"), std::u16string::npos);
    }
}

TEST_F(LinkNotifyTest, ReferenceTypeGoesOutAndComesBackByNameAsItself)
{
    ObjRef<IMetadata> mdm(MakeMetadata());
    const LINKID link{4, 0, {0, 0, 0}, {0, 0, 0}};
    IAttribute* ref = MakeAtrLinkRef(owner, &link, 0);
    auto* stored = static_cast<LINKID*>(ref->AtrGetData(MsgParm(0)));
    for (uint32_t reftype : {0u, 12u, 13u, 14u, 15u, 16u, 18u}) {
        SCOPED_TRACE(reftype);
        stored->reftype = reftype;
        const std::u16string name = Text(mdm->MDMObjGetEnumText(ref, u"reftype"));
        // The stored value is spoiled with 99 first, so only setting the name back can restore the
        // number.
        stored->reftype = 99;
        // Setting by name must map each name back to its own number.
        ASSERT_TRUE(mdm->MDMObjSetEnumText(ref, u"reftype", name.c_str()));
        EXPECT_EQ(stored->reftype, reftype);
    }
    // The link's fields by key: the referenced id and the points.
    uint32_t refid = 0;
    // The referenced id is read by key as MDT_ID; the point is written by key as MDT_PT3 straight
    // into the stored link.
    EXPECT_TRUE(mdm->MDMObjGetData(ref, u"refid", &refid, MDT_ID));
    EXPECT_EQ(refid, 4u);
    const GPOINT3D at{7, 8, 9};
    EXPECT_TRUE(mdm->MDMObjSetData(ref, u"refpt", &at, MDT_PT3));
    EXPECT_EQ(stored->refpt.y, 8.0);
}

TEST_F(LinkNotifyTest, NotifyListReportsOneFieldPerId)
{
    ObjRef<IMetadata> mdm(MakeMetadata());
    IAttribute* list = MakeAtrNotify(owner);
    list->AtrSetData(MsgParm(5));
    list->AtrSetData(MsgParm(12));
    ObjRef<IStr> text(MakeStr());
    ASSERT_TRUE(mdm->MDMObjToText(list, text.Get()));
    const std::u16string t = text->StrText();
    // The metadata text names the attribute Notify_List and carries one object_id field per id,
    // with 12 searched only after 5, in list order.
    EXPECT_NE(t.find(u"attribute=\"Notify_List\""), std::u16string::npos) << std::string(t.begin(), t.end());
    const size_t first = t.find(u"object_id=5");
    ASSERT_NE(first, std::u16string::npos) << std::string(t.begin(), t.end());
    EXPECT_NE(t.find(u"object_id=12", first), std::u16string::npos);
}

TEST_F(LinkNotifyTest, NotifyListing)
{
    IAttribute* list = MakeAtrNotify(owner);
    list->AtrSetData(MsgParm(5));
    list->AtrSetData(MsgParm(12));
    // The header counts the ids, 2 here, and each id gets a line of its own.
    EXPECT_EQ(Listing(list), u"Attribute: Notify List - 2 links\n    Notify object id: 5\n    Notify object id: 12\n");
}

TEST_F(LinkNotifyTest, DamagedBodiesAreRefused)
{
    IAttribute* list = MakeAtrNotify(owner);
    list->AtrSetData(MsgParm(5));
    list->AtrSetData(MsgParm(6));
    const std::vector<uint8_t> good = Record(list);
    struct Case {
        const char* what;
        uint32_t count;
        size_t size;
    };
    const Case cases[] = {
        {"ids past the end", 3, good.size()},
        {"a count near the top", 0xFFFFFFFFu, good.size()},
        {"no count", 2, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> rec(good);
        // The record is first grown to at least 16 bytes so the count can be written at offset 12
        // even for the 14-byte case, then cut to its size; the word at offset 0 is set to that
        // size.
        rec.resize(std::max<size_t>(c.size, 16));
        PutWord(rec, 12, c.count);
        rec.resize(c.size);
        PutWord(rec, 0, uint32_t(c.size));
        EXPECT_FALSE(MakeAtrNotify(NewEntity())->AtrReadRec(rec.data()));
    }
    const LINKID link = LinkTo(1, 0);
    std::vector<uint8_t> linkRec = Record(MakeAtrLinkRef(owner, &link, 0));
    // The link record cut to 71 bytes with a matching size word is refused.
    linkRec.resize(71);
    PutWord(linkRec, 0, 71);
    IAttribute* ref = MakeAtrLinkRef(NewEntity());
    EXPECT_FALSE(ref->AtrReadRec(linkRec.data()));
    // After the refused read the link still holds refid 0, so a failed read leaves no part of the
    // record behind.
    EXPECT_EQ(static_cast<LINKID*>(ref->AtrGetData(MsgParm(0)))->refid, 0u);
}

TEST_F(LinkNotifyTest, OldBodiesHaveThePresentFields)
{
    const LINKID link{3, 13, {0.25, 0, 0}, {1, 2, 3}};
    IAttribute* ref = MakeAtrLinkRef(owner, &link, 1);
    const std::vector<uint8_t> rec = Record(ref);
    // An old body is the record without its first 12 bytes; reading it must use it up exactly and
    // give back the same record.
    std::vector<uint8_t> body(rec.begin() + 12, rec.end());
    const uint8_t* cursor = body.data();
    IAttribute* back = MakeAtrLinkRef(NewEntity());
    ASSERT_TRUE(back->AtrReadOld(&cursor, body.data() + body.size()));
    EXPECT_EQ(cursor, body.data() + body.size());
    EXPECT_EQ(Record(back), rec);

    // A damaged list naming an id twice holds it once.
    const uint8_t ids[] = {3, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0, 5, 0, 0, 0};
    std::vector<uint8_t> old(ids, ids + sizeof ids);
    cursor = old.data();
    IAttribute* list = MakeAtrNotify(NewEntity());
    ASSERT_TRUE(list->AtrReadOld(&cursor, old.data() + old.size()));
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{5, 9}));
}

TEST_F(LinkNotifyTest, DuplicatesCarryTheLinkAndTheIds)
{
    const LINKID link{3, 14, {0.5, 0, 0}, {1, 2, 3}};
    IAttribute* ref = MakeAtrLinkRef(owner, &link, 4);
    IAttribute* list = MakeAtrNotify(owner);
    list->AtrSetData(MsgParm(8));
    TestEntity* to = NewEntity();
    MSGS_EntDuplicate m{0, to};
    // MSG_EntDuplicate returns the copy, made for the entity in the message.
    auto* refCopy = static_cast<IAttribute*>(ref->Msg(MSG_EntDuplicate, &m));
    auto* listCopy = static_cast<IAttribute*>(list->Msg(MSG_EntDuplicate, &m));
    ASSERT_NE(refCopy, nullptr);
    ASSERT_NE(listCopy, nullptr);
    EXPECT_EQ(Record(refCopy), Record(ref));
    // Adding 9 to the original after copying leaves the copy with only 8, so the two do not share
    // their ids.
    list->AtrSetData(MsgParm(9));   // the copy has its own array
    EXPECT_EQ(Ids(listCopy), (std::vector<uint32_t>{8}));
}

} // namespace
