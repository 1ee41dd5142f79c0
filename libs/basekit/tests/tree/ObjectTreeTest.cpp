/*
 * Exercises the object tree through a shared fixture, checking each behaviour only through what
 * the public calls return. Every child, with its own children and a trailing marker, sits in one
 * flat chain right after its parent, so most expectations compare walks of that chain. Undo marks
 * and undos move an operation number that stamps creation and erasure and decides what a purge
 * releases. Flags, ids, kinds, attributes, enumerators and text records are driven through their
 * messages and wrappers, and `ExpectConsistent` closes the tests that restructure the tree.
 */
#include "TreeDoubles.h"

#include <cstring>

namespace treetest {
namespace {

using ObjectTree = TreeTest;

TEST_F(ObjectTree, ChildrenFollowTheirParentInFlatOrder)
{
    Node* p = MakeParent();
    EXPECT_TRUE(p->DbSLEmpty());
    EXPECT_FALSE(p->DbHasSL());
    // A parent with no children has no end marker at all; the marker first appears when a child is
    // added.
    EXPECT_EQ(p->DbSLEnd(), nullptr);
    EXPECT_EQ(p->DbFirstSL(), nullptr);

    Node* a = new Node(p);
    Node* b = new Node(p);
    IDbObject* marker = p->DbSLEnd();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->DbOType(), DBOTYPE_SLMARKER);
    EXPECT_EQ(marker->DbParent(), p);
    EXPECT_EQ(Flat(p, nullptr).front(), a);
    // In flat order the parent is followed directly by its first child, and the last child by the
    // marker.
    EXPECT_EQ(p->DbNext(), a);
    EXPECT_EQ(a->DbNext(), b);
    EXPECT_EQ(b->DbNext(), marker);
    EXPECT_EQ(b->DbPrior(), a);
    EXPECT_EQ(a->DbParent(), p);
    EXPECT_EQ(p->DbFirstSL(), a);
    EXPECT_FALSE(p->DbSLEmpty());
    EXPECT_TRUE(p->DbHasSL());

    EXPECT_EQ(b->DbNextMain(), marker);
    EXPECT_EQ(b->DbPriorMain(), a);
    // The first child has no main-level predecessor, because the parent is not counted as a
    // sibling.
    EXPECT_EQ(a->DbPriorMain(), nullptr);
    EXPECT_EQ(p->DbLastSL(), b);
    EXPECT_EQ(p->DbLastMainSL(), b);
    EXPECT_EQ(p->DbGetSLEnt(0), a);
    EXPECT_EQ(p->DbGetSLEnt(1), b);
    // Indexes count from the first child, so index 2 is one past the two children and yields
    // nullptr.
    EXPECT_EQ(p->DbGetSLEnt(2), nullptr);
    EXPECT_EQ(b->DbGetSLEnt(0), nullptr);   // no sub-list
    p->DbDebugScan();   // a check only: nothing moves
    EXPECT_EQ(Flat(p, marker), (std::vector<IDbObject*>{a, b}));
}

TEST_F(ObjectTree, ABlockIsSteppedOverInOneMove)
{
    Node* p = MakeParent();
    Node* a = new Node(p);
    Node* a1 = new Node(a);
    Node* a2 = new Node(a1);
    Node* b = new Node(p);
    IDbObject* aEnd = a->DbSLEnd();
    // `DbNextMain` skips a's whole block (a1, a2, both end markers) and lands on the next sibling
    // b.
    EXPECT_EQ(a->DbNextMain(), b);
    EXPECT_EQ(b->DbPriorMain(), a);
    EXPECT_EQ(a1->DbNextMain(), aEnd);   // behind the last child is the parent's marker
    // `DbGetSLEnt` counts every flat object, markers included: a is 0, a1 is 1, a2 is 2, a1's
    // marker is 3, a's marker is 4.
    EXPECT_EQ(p->DbGetSLEnt(3), a1->DbSLEnd());
    EXPECT_EQ(p->DbGetSLEnt(2), a2);

    // With the nested child last, the last object is a marker but the last
    // child is its owner.
    b->Release();
    // With b gone, the last flat object before p's marker is a's own end marker.
    EXPECT_EQ(p->DbLastSL(), aEnd);
    EXPECT_EQ(p->DbLastMainSL(), a);
    EXPECT_TRUE(a2->DbIsChildOf(a));
    EXPECT_TRUE(a2->DbIsChildOf(p));
    EXPECT_FALSE(a->DbIsChildOf(a2));
    EXPECT_FALSE(a->DbIsChildOf(ml));   // the master list never matches
}

TEST_F(ObjectTree, InsertionPlacesTheWholeBlock)
{
    // r holds r1; n holds n1; n's block is moved relative to r.
    Node* p = MakeParent();
    Node* r = new Node(p, 10);
    Node* r1 = new Node(r, 11);
    // n starts under another list, so the inserts below must also move its block and reparent it.
    Node* n = new Node(pgp[hCtlList], 20);
    Node* n1 = new Node(n, 21);
    IDbObject* rEnd = r->DbSLEnd();
    IDbObject* nEnd = n->DbSLEnd();

    n->DbInsNext(r);   // right behind r, in front of r's first child
    // n1 and nEnd travel with n, so the block lands between r and r1 as a unit.
    EXPECT_EQ(Flat(p, p->DbSLEnd()), (std::vector<IDbObject*>{r, n, n1, nEnd, r1, rEnd}));
    EXPECT_EQ(n->DbParent(), p);   // the reference's parent, not the reference

    n->DbInsAfter(r);   // behind r's block: r's next sibling
    // `DbInsAfter` skips r's block entirely, placing n after rEnd.
    EXPECT_EQ(Flat(p, p->DbSLEnd()), (std::vector<IDbObject*>{r, r1, rEnd, n, n1, nEnd}));
    EXPECT_EQ(r->DbNextMain(), n);

    n->DbInsBefore(r);
    EXPECT_EQ(Flat(p, p->DbSLEnd()), (std::vector<IDbObject*>{n, n1, nEnd, r, r1, rEnd}));
    EXPECT_EQ(p->DbFirstSL(), n);

    // Inserting relative to itself or into its own block changes nothing.
    n->DbInsNext(n);
    n->DbInsAfter(n1);
    n->DbInsBefore(nEnd);
    // All three self-relative inserts leave the order found after `DbInsBefore`.
    EXPECT_EQ(Flat(p, p->DbSLEnd()), (std::vector<IDbObject*>{n, n1, nEnd, r, r1, rEnd}));
    ExpectConsistent();
}

TEST_F(ObjectTree, InsertionStampsANodeMadeBeforeAnyStep)
{
    ml->DbMLMarkUndo();
    ml->DbMLMarkUndo();
    Node* p = MakeParent();
    Node* loose = new Node(nullptr);
    // Two marks have run, so a new node is stamped with operation 2.
    EXPECT_EQ(loose->CreateOp(), 2u);
    loose->SetCreateOp(0);
    loose->DbInsAfter(p);
    // Insertion re-stamps a zeroed creation operation with the current one.
    EXPECT_EQ(loose->CreateOp(), 2u);
    // `DbInsAfter` gives the inserted node the reference's parent, not the reference itself.
    EXPECT_EQ(loose->ParentField(), p->DbParent());
}

TEST_F(ObjectTree, RemoveMoveAndTakeOverChildren)
{
    Node* p = MakeParent();
    Node* a = new Node(p);
    Node* b = new Node(p);
    Node* c = new Node(p);
    // Moving to first or last reorders among siblings and keeps the same parent.
    c->DbMoveToFirst();
    EXPECT_EQ(Flat(p, p->DbSLEnd()), (std::vector<IDbObject*>{c, a, b}));
    c->DbMoveToLast();
    EXPECT_EQ(Flat(p, p->DbSLEnd()), (std::vector<IDbObject*>{a, b, c}));

    b->DbRemove();
    EXPECT_EQ(Flat(p, p->DbSLEnd()), (std::vector<IDbObject*>{a, c}));
    // Removal unlinks both neighbours, while the parent field keeps its value so a later append
    // can reuse it.
    EXPECT_EQ(b->DbPrior(), nullptr);
    EXPECT_EQ(b->DbNext(), nullptr);
    EXPECT_EQ(b->DbParent(), p);   // the parent field stays
    p->DbAppend(b);
    EXPECT_EQ(p->DbLastSL(), b);

    Node* q = MakeParent(2);
    // `DbAppendSL` moves all of p's children to the end of q's list and reparents them, leaving p
    // empty.
    q->DbAppendSL(p);
    EXPECT_TRUE(p->DbSLEmpty());
    EXPECT_EQ(Flat(q, q->DbSLEnd()), (std::vector<IDbObject*>{a, c, b}));
    EXPECT_EQ(a->DbParent(), q);

    // Taking over the children of an ancestor would swallow itself: refused.
    a->DbAppendSL(q);
    EXPECT_EQ(Flat(q, q->DbSLEnd()).size(), 4u);   // a, its new empty sub-list, c, b
    EXPECT_EQ(q->DbFirstSL(), a);
    ExpectConsistent();
}

TEST_F(ObjectTree, DeletingASubListDestroysEveryChildWhateverItsCount)
{
    Node* p = MakeParent();
    Node* a = new Node(p, 0, kDrawingKind, &gone);
    new Node(a, 0, kDrawingKind, &gone);
    new Node(a, 0, kDrawingKind, &gone);
    new Node(p, 0, kDrawingKind, &gone);
    a->AddRef();   // someone else still holds a
    p->DbDelSL();
    // All four nodes are destroyed, including a, even though a was given an extra reference.
    EXPECT_EQ(gone, 4);
    // After the sub-list is deleted the marker goes too, so p is again a parent with no children.
    EXPECT_EQ(p->DbSLEnd(), nullptr);
    // With p's block empty, p's next main-level object is the end marker of the list that holds p.
    EXPECT_EQ(p->DbNextMain(), pgp[hDocList]->Msg(MSG_DbSLEnd, nullptr));

    // Destroying a node takes its block with it.
    Node* q = MakeParent();
    new Node(new Node(q, 0, kDrawingKind, &gone), 0, kDrawingKind, &gone);
    // Releasing q destroys both nested nodes created under it.
    q->Release();
    EXPECT_EQ(gone, 6);
    ExpectConsistent();
}

TEST_F(ObjectTree, ReleasingATreeOfAnyDepthReturnsAndTakesEveryNode)
{
    struct Case {
        const char* name;
        // The nested chain is built one level below the previous node, so depth is also the
        // nesting of the flat chain.
        int depth;         // nested levels below the parent
        int siblings;      // further children beside each nested one
        bool byDelSL;      // DbDelSL on the parent instead of releasing it
        int heldLevel;     // a node at this level held by someone else; -1 none
    };
    const Case cases[] = {
        {"shallow, released", 3, 0, false, -1},
        {"just past the nesting the stack takes", 40, 1, false, -1},
        {"a million deep, released", 1000000, 0, false, -1},
        {"a million deep, sub-list deleted", 1000000, 0, true, -1},
        {"deep with siblings at every level", 20000, 2, true, -1},
        {"deep with a held node far down", 5000, 0, true, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int gone = 0;
        Node* p = MakeParent();
        IMObject* parent = p;
        int made = 0;
        for (int level = 0; level < c.depth; ++level) {
            Node* n = new Node(parent, 0, kDrawingKind, &gone);
            for (int s = 0; s < c.siblings; ++s)
                new Node(parent, 0, kDrawingKind, &gone);
            // Each level adds one nested node plus its siblings, e.g. depth 20000 with 2 siblings
            // gives made = 60000.
            made += 1 + c.siblings;
            // A held node is still counted in gone, as every node is expected destroyed regardless
            // of extra references.
            if (level == c.heldLevel)
                n->AddRef();
            parent = n;
        }
        if (c.byDelSL) {
            p->DbDelSL();
            EXPECT_EQ(p->DbSLEnd(), nullptr);
            EXPECT_EQ(gone, made);
            ExpectConsistent();
            // p was made without the counter, so releasing it afterwards leaves gone unchanged.
            p->Release();
        } else {
            p->Release();
            EXPECT_EQ(gone, made);
            ExpectConsistent();
        }
    }
}

TEST_F(ObjectTree, DeletingASubListUnderARunningEnumerationEndsThatWalk)
{
    Node* p = MakeParent();
    new Node(p);
    new Node(p);
    IDbEnumObj* e = p->DbGetEnum();
    // The cursor is advanced onto a child before that child is deleted.
    ASSERT_NE(e->DbEnumNext(), nullptr);
    p->DbDelSL();   // must neither hang nor free the enumerator's cursor
    EXPECT_TRUE(p->DbSLEmpty());
    // After the delete the walk reports its end, and a restart finds nothing either.
    EXPECT_EQ(e->DbEnumNext(), nullptr);
    e->DbEnumRestart();
    EXPECT_EQ(e->DbEnumNext(), nullptr);
    e->Release();
    ExpectConsistent();
}

TEST_F(ObjectTree, FlagsAreSetClearedAndTestedByTheirMessages)
{
    struct Flag {
        uint32_t set;    // 0 with parameter 0 clears, else sets; 0 when set by on/off ids
        uint32_t on, off;
        uint32_t test;
        uint16_t bit;
    };
    const Flag flags[] = {
        {MSG_DbSetErased, 0, 0, MSG_DbIsErased, DBF_ERASED},
        {MSG_DbSetSelected, 0, 0, MSG_DbIsSelected, DBF_SELECTED},
        {MSG_DbSetTemp, 0, 0, MSG_DbIsTemp, DBF_TEMP},
        {MSG_DbSetUndoable, 0, 0, MSG_DbIsUndoable, DBF_UNDOABLE},
        {MSG_DbSetEdited, 0, 0, MSG_DbIsEdited, DBF_EDITED},
        {MSG_DbSetVisible, 0, 0, MSG_DbIsVisible, DBF_VISIBLE},
        {0, MSG_DbDragFrameOn, MSG_DbDragFrameOff, MSG_DbDragFrame, DBF_DRAGFRAME},
        {0, MSG_DbResizeFrameOn, MSG_DbResizeFrameOff, MSG_DbResizeFrame, DBF_RESIZEFRAME},
        {MSG_DbSetTempFlag, 0, 0, MSG_DbIsTempFlag, DBF_TEMPFLAG},
        {MSG_DbSetExtInvalid, 0, 0, MSG_DbIsExtInvalid, DBF_EXTINVALID},
        {MSG_DbSetVisRef, 0, 0, MSG_DbIsVisRef, DBF_VISREF},
        {MSG_DbSetUsedFlag, 0, 0, MSG_DbIsUsedFlag, DBF_USEDFLAG},
    };
    Node* n = MakeParent();
    // The flag word is reached by address, so every case below can read and reset the raw bits.
    auto* word = static_cast<uint16_t*>(n->Msg(MSG_DbFlagsAdr, nullptr));
    ASSERT_EQ(word, &n->m_flags);
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.test);
        *word = 0;
        // A set message with a non-zero parameter answers nullptr; the test message then answers
        // MsgParm(1) and exactly one bit is set.
        EXPECT_EQ(n->Msg(f.set ? f.set : f.on, MsgParm(1)), nullptr);
        EXPECT_EQ(n->Msg(f.test, nullptr), MsgParm(1));
        EXPECT_EQ(*word, f.bit);
        // Set messages clear when sent nullptr; frame flags use their separate off message.
        n->Msg(f.set ? f.set : f.off, nullptr);
        EXPECT_EQ(n->Msg(f.test, nullptr), nullptr);
        EXPECT_EQ(*word, 0);
    }

    // Changed always leaves the extents invalid.
    *word = 0;
    n->DbSetChanged(true);
    // Setting Changed also sets ExtInvalid, while clearing Changed leaves ExtInvalid set.
    EXPECT_EQ(*word, DBF_CHANGED | DBF_EXTINVALID);
    n->DbSetChanged(false);
    EXPECT_EQ(*word, DBF_EXTINVALID);

    // The wrapper sends 0, which clears TempFlag.
    n->Msg(MSG_DbSetTempFlag, MsgParm(1));
    n->DbSetTempFlag();
    EXPECT_FALSE(n->DbIsTempFlag());
}

TEST_F(ObjectTree, IdsKindsAndUnansweredMessages)
{
    Node* n = MakeParent(7);
    EXPECT_EQ(n->DbId(), 7u);
    n->DbSetId(0x12345678);
    EXPECT_EQ(n->DbId(), 0x12345678u);

    // A plain object with no parent gives the base type and a baseline for unanswered messages.
    CDbObject plain(nullptr, 0);
    IDbObject* sl = DbMakeSLMarker();
    IDbObject* scan = DbMakeScanMarker();
    EXPECT_EQ(plain.DbOType(), DBOTYPE_OBJECT);
    EXPECT_EQ(sl->DbOType(), DBOTYPE_SLMARKER);
    EXPECT_EQ(scan->DbOType(), DBOTYPE_SCANMARKER);
    EXPECT_EQ(ml->DbOType(), DBOTYPE_MASTERLIST);
    EXPECT_EQ(pgp[hDocList]->Msg(MSG_DbOType, nullptr), nullptr);
    EXPECT_EQ(sl->DbParent(), nullptr);
    EXPECT_EQ(scan->DbId(), 0u);
    // Each listed message id is expected to go unanswered, returning nullptr.
    for (uint32_t id : {264u, 325u, 326u, 327u, 362u, 363u, 364u, 365u, 366u, 0x1FFu, 0x500u})
        EXPECT_EQ(plain.Msg(id, MsgParm(1)), nullptr) << id;
    sl->Release();
    scan->Release();
}

TEST_F(ObjectTree, EraseStampsTheCurrentOperation)
{
    ml->DbMLMarkUndo();
    Node* n = MakeParent();
    int64_t created = -1;
    n->DbOTime(&created);
    // One mark has run, so the creation time reads as operation 1.
    EXPECT_EQ(created, 1);
    ml->DbMLMarkUndo();
    n->DbErase(true);
    EXPECT_TRUE(n->DbIsErased());
    // `DbErase(true)` records the operation current at erasure, here 2.
    EXPECT_EQ(n->EraseOp(), 2u);
    n->DbErase(false);
    EXPECT_FALSE(n->DbIsErased());
    // Un-erasing resets the stamp to `kDbOpNotErased`.
    EXPECT_EQ(n->EraseOp(), kDbOpNotErased);

    // The internal erase leaves the operation alone.
    n->DbSetErased(true);
    EXPECT_EQ(n->EraseOp(), kDbOpNotErased);

    // The 64-bit creation time carries nothing in its high half.
    int64_t t = -1;
    n->SetCreateOp(0xFFFFFFF0u);
    n->DbOTime(&t);
    // 0xFFFFFFF0 comes back as 4294967280, not as a negative number, so the value is widened
    // without sign.
    EXPECT_EQ(t, int64_t{0xFFFFFFF0});
}

TEST_F(ObjectTree, FindingChildrenById)
{
    Node* p = MakeParent();
    Node* a = new Node(p, 5);
    Node* a1 = new Node(a, 6);
    a1->DbErase(true);
    // The search walks the whole block, so a grandchild is found from p.
    EXPECT_EQ(p->DbFindChildId(6), a1);   // erased children are found, at any depth
    EXPECT_EQ(p->DbFindChildId(5), a);
    EXPECT_EQ(p->DbFindChildId(99), nullptr);
    p->DbSetErased(true);
    // Erasing the searching node makes every search from it fail, even for ids it found before.
    EXPECT_EQ(p->DbFindChildId(6), nullptr);   // an erased node finds nothing

    // A node without children finds none, even when a later node has the id.
    Node* leaf = MakeParent(8);
    new Node(pgp[hDocList], 9);
    // A search from a childless node does not run on into later siblings.
    EXPECT_EQ(leaf->DbFindChildId(9), nullptr);
    EXPECT_NE(pgp[hDocList]->Msg(MSG_DbFindChildId, MsgParm(9)), nullptr);
}

TEST_F(ObjectTree, FindingChildrenAndParentsByKind)
{
    Node* p = MakeParent();
    Node* g = new Node(p, 0, 0x30005);
    Node* d = new Node(g, 0, 0x60042);
    EXPECT_EQ(p->DbFindChild(0x60042, 0xFFFFFFFF), d);
    // The mask keeps the high half: 0x30005 & 0xFFFF0000 is 0x30000, so g matches.
    EXPECT_EQ(p->DbFindChild(0x30000, 0xFFFF0000), g);
    EXPECT_EQ(p->DbFindChild(0x70000, 0xFFFF0000), nullptr);
    EXPECT_EQ(d->DbFindParent(0x30000, 0xFFFF0000), g);
    EXPECT_EQ(d->DbFindParent(kDrawingKind, 0xFFFFFFFF), p);
    // The parent search walks past p up to the object whose masked kind is 0.
    EXPECT_EQ(d->DbFindParent(0, 0xFFFFFFFF), pgp[hDocList]);
    EXPECT_EQ(d->DbFindParent(DBOTYPE_MASTERLIST, 0xFFFFFFFF), nullptr);   // stops at the master list
    p->DbSetErased(true);
    EXPECT_EQ(p->DbFindChild(0x60042, 0xFFFFFFFF), nullptr);
}

TEST_F(ObjectTree, SendAllReachesTheWholeBlockAndSelectSLTheDescendants)
{
    Node* p = MakeParent();
    Node* a = new Node(p);
    Node* a1 = new Node(a);
    Node* b = new Node(p);
    b->DbErase(true);
    p->DbSendAll(MSG_TestPing, nullptr);
    // `DbSendAll` reaches every object in p's block, the erased b included, but never p itself.
    EXPECT_EQ(a->pings + a1->pings + b->pings, 3);
    EXPECT_EQ(p->pings, 0);
    a1->DbSendAll(MSG_TestPing, nullptr);   // no sub-list: nobody
    // a1's ping adds nothing elsewhere; the sum stays 1 + 1 + 0.
    EXPECT_EQ(a->pings + b->pings + p->pings, 2);

    p->DbSetSelectedSL(true);
    EXPECT_TRUE(a->DbIsSelected());
    EXPECT_TRUE(a1->DbIsSelected());
    EXPECT_FALSE(b->DbIsSelected());   // erased objects are not enumerated
    EXPECT_FALSE(p->DbIsSelected());
    p->DbSetSelectedSL(false);
    EXPECT_FALSE(a1->DbIsSelected());
}

TEST_F(ObjectTree, SendImmediateReachesOnlyChildrenVisibleNow)
{
    Node* p = MakeParent();
    Node* a = new Node(p);
    Node* a1 = new Node(a);
    Node* b = new Node(p);
    ml->DbMLMarkUndo();
    b->DbSetUndoable(true);
    b->DbErase(true);
    p->DbSendImmediate(MSG_TestPing, nullptr);
    // Only direct children get the message, and erased ones are skipped.
    EXPECT_EQ(a->pings, 1);
    EXPECT_EQ(a1->pings, 0);   // direct children only
    EXPECT_EQ(b->pings, 0);
    ml->DbMLUndo();
    p->DbSendImmediate(MSG_TestPing, nullptr);
    // After the undo clears b's erasure, b is visible again and receives the ping.
    EXPECT_EQ(b->pings, 1);
}

TEST_F(ObjectTree, AttributeSearches)
{
    Node* p = MakeParent();
    new Node(p);
    FakeAtr* tip = new FakeAtr(p, ATRTYPE_TOOLTIP);
    FakeAtr* ev1 = new FakeAtr(p, ATRTYPE_EVENT, 4, 100);
    FakeAtr* ev2 = new FakeAtr(p, ATRTYPE_EVENT, 4, 200);
    FakeAtr* tag = new FakeAtr(p, ATRTYPE_TAG, 0, 0, u"colour", u"red");
    FakeAtr* bar = new FakeAtr(p, ATRTYPE_TOOLBAR, 0, 0, u"toolbar", u"Draw");

    // A plain node reports attribute type 0 and is not an attribute.
    EXPECT_EQ(p->DbGetAtrType(), 0u);
    EXPECT_FALSE(p->DbIsAtr());
    EXPECT_EQ(ev1->DbGetAtrType(), ATRTYPE_EVENT);
    EXPECT_TRUE(ev1->DbIsAtr());
    EXPECT_EQ(AsObj(p->DbFindAtr(ATRTYPE_TOOLTIP, nullptr)), tip);
    EXPECT_EQ(AsObj(p->DbFindAtr(ATRTYPE_EVENT, nullptr)), ev1);
    // Passing the previous match as the start continues the search after it.
    EXPECT_EQ(AsObj(p->DbFindAtr(ATRTYPE_EVENT, ev1)), ev2);
    EXPECT_EQ(p->DbFindAtr(ATRTYPE_EVENT, ev2), nullptr);
    EXPECT_EQ(AsObj(p->DbFindEvent(4, nullptr)), ev1);
    EXPECT_EQ(p->DbFindEvent(5, nullptr), nullptr);
    EXPECT_EQ(AsObj(p->DbFindEventId(4, nullptr, 200)), ev2);
    EXPECT_EQ(p->DbFindEventId(4, ev2, 200), nullptr);
    char16_t colour[] = u"colour";
    char16_t red[] = u"red";
    char16_t blue[] = u"blue";
    char16_t draw[] = u"Draw";
    EXPECT_EQ(AsObj(p->DbFindTag(colour, red, nullptr)), tag);
    // A null value matches a tag by name alone.
    EXPECT_EQ(AsObj(p->DbFindTag(colour, nullptr, nullptr)), tag);
    EXPECT_EQ(p->DbFindTag(colour, blue, nullptr), nullptr);
    EXPECT_EQ(p->DbFindTag(colour, red, tag), nullptr);
    EXPECT_EQ(AsObj(p->DbFindToolbar(draw)), bar);
    Node* bare = MakeParent(3);
    EXPECT_EQ(bare->DbFindAtr(ATRTYPE_TOOLTIP, nullptr), nullptr);

    // Message to attributes: the first non-zero answer.
    ev2->answer = MsgParm(42);
    EXPECT_EQ(p->DbSendAtrMsg(ATRTYPE_EVENT, MSG_TestAsk, nullptr), MsgParm(42));
    // ev1 answers nullptr, so the search goes on to ev2, whose answer ends it; tip is never asked.
    EXPECT_EQ(ev1->asked + ev2->asked + tip->asked, 2);
    // `ATRTYPE_NONE` takes every attribute type, so tip is asked first and ev2 still gives the
    // answer.
    EXPECT_EQ(p->DbSendAtrMsg(ATRTYPE_NONE, MSG_TestAsk, nullptr), MsgParm(42));
    EXPECT_EQ(tip->asked, 1);
    EXPECT_EQ(p->DbSendAtrMsg(ATRTYPE_TAG, MSG_TestAsk, nullptr), nullptr);

    EXPECT_TRUE(p->DbAskHasContents());
    // Deleting by type removes both events and leaves other attribute types in place.
    p->DbDelAtr(ATRTYPE_EVENT);
    EXPECT_EQ(p->DbFindAtr(ATRTYPE_EVENT, nullptr), nullptr);
    EXPECT_EQ(AsObj(p->DbFindAtr(ATRTYPE_TAG, nullptr)), tag);
}

TEST_F(ObjectTree, HasContentsCountsLiveOrdinaryChildrenOnly)
{
    Node* p = MakeParent();
    EXPECT_FALSE(p->DbAskHasContents());
    new FakeAtr(p, ATRTYPE_TAG);
    IDbEnumObj* e = p->DbGetEnum();   // its cursor sits among the children
    // Neither an attribute nor an enumerator's cursor counts as contents.
    EXPECT_FALSE(p->DbAskHasContents());
    Node* n = new Node(p);
    EXPECT_TRUE(p->DbAskHasContents());
    n->DbSetErased(true);
    // An erased child no longer counts.
    EXPECT_FALSE(p->DbAskHasContents());
    e->Release();
}

TEST_F(ObjectTree, ADropIsAppendedByAPlainNode)
{
    Node* target = MakeParent();
    Node* dragged = MakeParent(2);
    // A plain node accepts the drop by appending the dragged node as the target's last child.
    EXPECT_EQ(dragged->DbDropSend(target), DROP_ACCEPTED);
    EXPECT_EQ(target->DbLastSL(), dragged);
    EXPECT_EQ(dragged->DbParent(), target);
    // A null partner is refused on either side.
    EXPECT_EQ(target->DbDropRcv(nullptr), DROP_REFUSED);
    EXPECT_EQ(dragged->DbDropSend(nullptr), DROP_REFUSED);
}

TEST_F(ObjectTree, PurgeAfterANodeReleasesWhatIsInvisibleAndMarksTheLimit)
{
    Node* p = MakeParent();
    ml->DbMLMarkUndo();
    Node* kept = new Node(p, 0, kDrawingKind, &gone);
    Node* dropped = new Node(p, 0, kDrawingKind, &gone);
    kept->DbSetUndoable(true);
    dropped->DbSetUndoable(true);
    dropped->DbErase(true);
    Node* plainErased = new Node(p, 0, kDrawingKind, &gone);
    plainErased->DbErase(true);   // not Undoable: left alone

    // Purging from a non-Undoable node releases nothing but still advances the operation from 1 to
    // 2.
    p->Msg(MSG_DbMLPurge, nullptr);   // p is not Undoable: only the limit
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(ml->DbMLOpNow(), 2u);

    p->DbSetUndoable(true);
    p->Msg(MSG_DbMLPurge, nullptr);
    // Only dropped is released: it is both Undoable and erased; plainErased is not Undoable and
    // kept is not erased.
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(p->DbLastSL(), plainErased);
    EXPECT_EQ(ml->DbMLOpNow(), 3u);
    ml->DbMLUndo();
    // The limit set by the purge blocks undo below it, so the operation stays 3 and kept remains
    // visible.
    EXPECT_EQ(ml->DbMLOpNow(), 3u);   // nothing below the limit
    EXPECT_FALSE(kept->DbIsErased());
}

TEST_F(ObjectTree, PurgeAfterANodeLeavesStructureAlone)
{
    // A plain node gets its sub-list marker in a step that is then undone:
    // the marker is invisible by its numbers but is not the purge's to take.
    Node* p = MakeParent();
    p->DbSetUndoable(true);
    Node* plain = new Node(pgp[hDocList]);
    ml->DbMLMarkUndo();
    Node* child = new Node(plain);
    Node* made = new Node(pgp[hDocList], 0, kDrawingKind, &gone);
    made->DbSetUndoable(true);
    new Node(made, 0, kDrawingKind, &gone);
    ml->DbMLUndo();
    p->Msg(MSG_DbMLPurge, nullptr);
    // `made` and its child go; `plain`, `child` and the marker stay.
    EXPECT_EQ(gone, 2);   // the Undoable object made in the undone step, with its child
    // The marker was not taken, so `plain` still leads its sub-list with `child`.
    EXPECT_EQ(plain->DbFirstSL(), child);
    ExpectConsistent();
}

TEST_F(ObjectTree, RecordTextRoundTrip)
{
    FakeStr empty;
    // An empty text takes one 0 unit, 2 bytes.
    EXPECT_EQ(CDbObject::SizeText(&empty), 2u);
    FakeStr text(u"Grüße \u4e2d");   // seven units
    // Seven units plus a 0 terminator are eight 16-bit units, 16 bytes.
    EXPECT_EQ(CDbObject::SizeText(&text), 16u);

    uint8_t buf[64];
    std::memset(buf, 0xCC, sizeof buf);
    uint8_t* w = buf;
    CDbObject::SaveText(&w, &text);
    CDbObject::SaveText(&w, &empty);
    // The write cursor advances past both records: 16 bytes then 2.
    EXPECT_EQ(w - buf, 16 + 2);
    EXPECT_EQ(buf[12], 0x2D);   // little-endian units: U+4E2D
    EXPECT_EQ(buf[13], 0x4E);
    // Bytes 14 and 15 hold the terminating 0 unit.
    EXPECT_EQ(buf[14], 0);
    EXPECT_EQ(buf[15], 0);

    FakeStr back(u"old");
    uint8_t* r = buf;
    // The unbounded load replaces the old text and stops just past the terminator.
    ASSERT_TRUE(CDbObject::LoadText(&r, &back));
    EXPECT_EQ(back.text, text.text);
    EXPECT_EQ(r - buf, 16);
    // The bounded load reads the empty record and ends exactly at the write end.
    ASSERT_TRUE(CDbObject::LoadText(&r, &back, w));
    EXPECT_EQ(back.text, u"");
    EXPECT_EQ(r, w);
}

TEST_F(ObjectTree, BoundedLoadTextRefusesAnUnterminatedText)
{
    // Two whole units follow, then a lone byte, and no 0 unit before the bound.
    const uint8_t data[] = {'a', 0, 'b', 0, 'c'};   // no 0 unit before the end
    FakeStr s(u"x");
    uint8_t* cursor = const_cast<uint8_t*>(data);
    // A text with no terminator before the bound is refused.
    EXPECT_FALSE(CDbObject::LoadText(&cursor, &s, data + sizeof data));
    // On refusal the cursor is left where it started.
    EXPECT_EQ(cursor, data);
    // The refused load still leaves the target text empty rather than holding its old value.
    EXPECT_EQ(s.text, u"");
}

} // namespace
} // namespace treetest
