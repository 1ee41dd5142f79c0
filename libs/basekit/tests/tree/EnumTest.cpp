/*
 * Tests the enumerators that walk an owner's sub-list. DbGetEnum gives a cursor, option messages
 * sent before the first DbEnumNext shape the walk (nesting, erased objects, selection, sheets,
 * printing), and DbEnumNext then answers objects until it answers null. Walk sends the options,
 * drains the enumerator, releases it and checks the tree's consistency. Further tests change the
 * tree between steps: the handed-out object is released or removed, objects are inserted on either
 * side of the cursor, or the first object goes away before a restart. The last test covers the
 * whole-tree enumerator and one made without an owner.
 */
#include "TreeDoubles.h"

namespace treetest {
namespace {

class Enumeration : public TreeTest {
protected:
    // Everything the enumerator hands out, to the end.
    static std::vector<IDbObject*> Drain(IDbEnumObj* e)
    {
        std::vector<IDbObject*> out;
        // The loop ends at the first null answer, so an enumerator that has nothing to hand out
        // gives an empty vector.
        while (IDbObject* o = e->DbEnumNext())
            out.push_back(o);
        return out;
    }

    // Options given as enumerator messages, then the whole walk.
    std::vector<IDbObject*> Walk(IDbObject* owner, std::initializer_list<uint32_t> options)
    {
        IDbEnumObj* e = owner->DbGetEnum();
        // DbGetEnum can answer null, as it does for a parent with no sub-list; the early return
        // keeps the loop below off a null pointer.
        EXPECT_NE(e, nullptr);
        if (!e)
            return {};
        // Every option is sent before the first DbEnumNext, in the order given.
        for (uint32_t opt : options)
            e->Msg(opt, nullptr);
        std::vector<IDbObject*> out = Drain(e);
        // The enumerator is released before the consistency check runs.
        e->Release();
        ExpectConsistent();
        return out;
    }
};

using Objs = std::vector<IDbObject*>;

TEST_F(Enumeration, NothingToHandOut)
{
    Node* p = MakeParent();
    // Until DbNeedSL is called the parent has no sub-list, so it gives no enumerator at all rather
    // than an empty one.
    EXPECT_EQ(p->DbGetEnum(), nullptr);   // no sub-list at all
    p->DbNeedSL();
    EXPECT_EQ(Walk(p, {}), Objs{});
    IDbList* list = DbMakeList(p, 0x20099, u"Inner");
    new Node(p, 0, DBOTYPE_OBJECT);
    new Node(list);   // inside a structural list, not entered without nesting
    // Neither the DBOTYPE_OBJECT child nor the node inside the list is handed out, so the walk is
    // still empty.
    EXPECT_EQ(Walk(p, {}), Objs{});
    // A list's type also serves as its id.
    EXPECT_EQ(list->DbListType(), 0x20099u);
    EXPECT_EQ(list->DbId(), 0x20099u);
    EXPECT_EQ(std::u16string(list->DbListName()), u"Inner");
    EXPECT_EQ(list->DbParent(), p);
    EXPECT_NE(list->DbSLEnd(), nullptr);
}

TEST_F(Enumeration, ChildrenOnlyOrTheWholeSubTree)
{
    Node* p = MakeParent();
    Node* a = new Node(p);
    Node* a1 = new Node(a);
    Node* a11 = new Node(a1);
    Node* b = new Node(p);
    EXPECT_EQ(Walk(p, {}), (Objs{a, b}));
    // The nested walk goes depth first and hands out each object before its children, so a's whole
    // subtree comes before b.
    EXPECT_EQ(Walk(p, {MSG_DbEnumNested}), (Objs{a, a1, a11, b}));
    // Started at a, the walk hands out only a's descendants and never a itself.
    EXPECT_EQ(Walk(a, {MSG_DbEnumNested}), (Objs{a1, a11}));
}

TEST_F(Enumeration, ErasedObjectsOnlyWhenAllowed)
{
    Node* p = MakeParent();
    Node* a = new Node(p);
    Node* b = new Node(p);
    Node* c = new Node(p);
    b->DbSetErased(true);
    EXPECT_EQ(Walk(p, {}), (Objs{a, c}));
    // With MSG_DbEnumErasedOk the erased b keeps its place in the order.
    EXPECT_EQ(Walk(p, {MSG_DbEnumErasedOk}), (Objs{a, b, c}));
}

TEST_F(Enumeration, SelectedObjectsAreFoundInsideUnselectedGroups)
{
    Node* p = MakeParent();
    Node* group = new Node(p);
    Node* inner = new Node(group);
    new Node(group);
    Node* top = new Node(p);
    new Node(p);
    inner->DbSetSelected(true);
    top->DbSetSelected(true);
    // The selection filter still descends into the unselected group without nesting, and adding
    // nesting hands out no unselected object.
    EXPECT_EQ(Walk(p, {MSG_DbEnumSelected}), (Objs{inner, top}));
    EXPECT_EQ(Walk(p, {MSG_DbEnumSelected, MSG_DbEnumNested}), (Objs{inner, top}));
}

class SheetEnumeration : public Enumeration {
protected:
    void SetUp() override
    {
        Enumeration::SetUp();
        // p has to be set first because MakeSheet adds each sheet under it. The children end up in
        // the order before, shown, hidden, noPrint, bare.
        p = MakeParent();
        before = new Node(p);
        shown = MakeSheet(1, 1);
        inShown = new Node(shown);
        hidden = MakeSheet(0, 1);
        inHidden = new Node(hidden);
        noPrint = MakeSheet(1, 0);
        inNoPrint = new Node(noPrint);
        bare = MakeSheet(1, 1);   // a sheet with no sub-list yet
    }
    Node* MakeSheet(int visible, int prints)
    {
        Node* s = new Node(p);
        s->sheet = 1;
        s->sheetVisible = visible;
        s->sheetPrints = prints;
        return s;
    }
    Node *p, *before, *shown, *inShown, *hidden, *inHidden, *noPrint, *inNoPrint, *bare;
};

TEST_F(SheetEnumeration, OnlySheetsAreHandedOutWithoutTheirContents)
{
    // Sheets are handed out whatever their visible and print flags, and their contents never are,
    // with or without nesting.
    EXPECT_EQ(Walk(p, {MSG_DbEnumOnlySheets}), (Objs{shown, hidden, noPrint, bare}));
    EXPECT_EQ(Walk(p, {MSG_DbEnumOnlySheets, MSG_DbEnumNested}), (Objs{shown, hidden, noPrint, bare}));
}

TEST_F(SheetEnumeration, AtOneLevelTheContentsOfVisibleSheetsAreWalked)
{
    // At one level the sheets themselves are skipped and the contents of visible sheets take their
    // place. The hidden sheet's node is left out, and bare gives nothing.
    EXPECT_EQ(Walk(p, {}), (Objs{before, inShown, inNoPrint}));
    EXPECT_TRUE(bare->DbSLEnd() != nullptr);   // the walk made sure of its sub-list
    // Printing drops the contents of the sheet that does not print as well.
    EXPECT_EQ(Walk(p, {MSG_DbEnumPrinting}), (Objs{before, inShown}));
    // With nesting, sheets are ordinary objects.
    EXPECT_EQ(Walk(p, {MSG_DbEnumNested}),
              (Objs{before, shown, inShown, hidden, inHidden, noPrint, inNoPrint, bare}));
}

TEST_F(Enumeration, TheCallerMayRemoveOrDestroyWhatItWasGiven)
{
    Node* p = MakeParent();
    // Nodes given &gone add their destruction to that counter, which is how the test sees a and
    // its child go.
    Node* a = new Node(p, 1, kDrawingKind, &gone);
    new Node(a, 2, kDrawingKind, &gone);
    Node* b = new Node(p, 3);
    Node* c = new Node(p, 4, kDrawingKind, &gone);
    Node* d = new Node(p, 5);
    IDbEnumObj* e = p->DbGetEnum();
    ASSERT_EQ(e->DbEnumNext(), a);
    // The object just handed out is destroyed before the next step, and the enumerator still goes
    // on to b.
    a->Release();   // with its child
    EXPECT_EQ(gone, 2);
    ASSERT_EQ(e->DbEnumNext(), b);
    // b leaves the list but stays alive; it is released at the end, after the enumerator.
    b->DbRemove();
    ASSERT_EQ(e->DbEnumNext(), c);
    c->Release();
    EXPECT_EQ(e->DbEnumNext(), d);
    EXPECT_EQ(e->DbEnumNext(), nullptr);
    e->Release();
    b->Release();
    ExpectConsistent();
}

TEST_F(Enumeration, InsertionsBehindTheCursorAreMetAndInFrontAreNot)
{
    Node* p = MakeParent();
    Node* a = new Node(p);
    Node* b = new Node(p);
    IDbEnumObj* e = p->DbGetEnum();
    ASSERT_EQ(e->DbEnumNext(), a);
    // The cursor sits right behind a: these two land in front of it.
    Node* early = new Node(nullptr);
    early->DbInsBefore(a);
    Node* behindA = new Node(nullptr);
    behindA->DbInsNext(a);
    // These land behind it.
    Node* late = new Node(p);
    Node* beforeB = new Node(nullptr);
    beforeB->DbInsBefore(b);
    // late is added after b by its constructor, so it comes last. early and behindA are in p's
    // list but are never met.
    EXPECT_EQ(Drain(e), (Objs{beforeB, b, late}));
    EXPECT_EQ(early->DbParent(), p);
    EXPECT_EQ(behindA->DbParent(), p);
    e->Release();
}

TEST_F(Enumeration, RestartGivesTheSameSequenceEvenWhenTheFirstObjectIsGone)
{
    Node* p = MakeParent();
    Node* a = new Node(p);
    Node* b = new Node(p);
    Node* b1 = new Node(b);
    IDbEnumObj* other = p->DbGetEnum();   // a second cursor in the same list
    IDbEnumObj* e = p->DbGetEnum();
    // The method form turns on nesting just as MSG_DbEnumNested does.
    e->DbEnumNested();
    EXPECT_EQ(Drain(e), (Objs{a, b, b1}));
    e->DbEnumRestart();
    EXPECT_EQ(Drain(e), (Objs{a, b, b1}));
    // The other cursor is still at the start, unmoved by e's two drains and its restart.
    EXPECT_EQ(other->DbEnumNext(), a);
    other->Release();   // the enumerator that was made first in the list
    a->Release();
    // The restart begins at b, since both the first-made enumerator and a are gone.
    e->DbEnumRestart();
    EXPECT_EQ(Drain(e), (Objs{b, b1}));
    e->Release();
    ExpectConsistent();
}

TEST_F(Enumeration, TheWholeTreeAndTheRootLists)
{
    Node* doc = new Node(pgp[hDocList]);
    Node* part = new Node(doc);
    Node* ctl = new Node(pgp[hCtlList], 0, 0x30001);
    // The whole-tree walk goes through the root lists in their order and hands out only their
    // contents.
    IDbEnumObj* e = DbMakeEnumObjAll();
    e->DbEnumNested();
    EXPECT_EQ(Drain(e), (Objs{ctl, doc, part}));   // "Controls" comes first
    e->Release();

    // The master list itself enumerates its lists' contents the same way.
    IDbEnumObj* top = ml->DbGetEnum();
    EXPECT_EQ(Drain(top), Objs{});   // lists are structure and are not entered
    top->Release();
    // An enumerator made without an owner answers null to every step, its restart does nothing,
    // and it answers null to an unknown message.
    IDbEnumObj* bad = DbMakeEnumObj(nullptr, nullptr);
    EXPECT_EQ(bad->DbEnumNext(), nullptr);
    bad->DbEnumRestart();
    EXPECT_EQ(bad->DbEnumNext(), nullptr);
    EXPECT_EQ(bad->Msg(0x7F01, nullptr), nullptr);
    bad->Release();
}

} // namespace
} // namespace treetest
