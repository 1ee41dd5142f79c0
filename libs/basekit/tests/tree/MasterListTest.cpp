/*
 * Tests the master list: the fixed root lists under it, the undo counter, and the count of
 * selected objects. An undoable object records the op of its creation and of its erasure.
 * DbMLMarkUndo starts a new step, and undo and redo move the current op, which erases or revives
 * the objects whose ops lie above it and notifies them. Rollback, purge and the limit drop history
 * for good, and objects left over from it are destroyed or left erased. The selection tests follow
 * one flag through sets, clears, releases and sub-list messages.
 */
#include "TreeDoubles.h"

namespace treetest {
namespace {

class Undo : public TreeTest {
protected:
    // An Undoable drawing object under the "Documents" list.
    Node* MakeUndoable(int* gone = nullptr)
    {
        // The drawing kind with a gone pointer lets the tests count when such an object is
        // destroyed.
        Node* n = new Node(pgp[hDocList], 0, kDrawingKind, gone);
        n->DbSetUndoable(true);
        return n;
    }
};

TEST_F(Undo, TheMasterListAndItsRootLists)
{
    struct Root {
        size_t slot;
        const char16_t* name;
        uint32_t type;
    };
    // The table's order is the order of the master list's sub-lists, and the loop follows
    // DbNextMain through it. Two roots share type 0x2000A, so only the slot tells them apart.
    const Root roots[] = {
        {hCtlList, u"Controls", 0x20001},
        {hCmdList, u"Commands", 0x20005},
        {hDocList, u"Documents", 0x20006},
        {hImageList, u"Images", 0x20007},
        {hXPList, u"XP Plug-Ins", 0x20004},
        {hIntFontList, u"Integer Fonts", 0x2000A},
        {hIntFaceList, u"Integer Font Faces", 0x2000A},
        {hUIStyleList, u"UI Styles", 0x2000C},
    };
    EXPECT_EQ(static_cast<IMObject*>(ml), pgp[hDbMasterList]);
    // A second init answers the master list that already exists.
    EXPECT_EQ(DbInitMasterList(), ml);   // made once
    // The master list is its own parent and has nothing before it.
    EXPECT_EQ(ml->DbParent(), ml);
    EXPECT_EQ(ml->DbPrior(), nullptr);
    IDbObject* list = ml->DbFirstSL();
    for (const Root& r : roots) {
        SCOPED_TRACE(r.slot);
        ASSERT_EQ(static_cast<IMObject*>(list), pgp[r.slot]);
        auto* named = AsView<IDbList>(list);
        EXPECT_EQ(std::u16string(named->DbListName()), r.name);
        EXPECT_EQ(named->DbListType(), r.type);
        EXPECT_EQ(named->DbId(), r.type);
        EXPECT_EQ(named->DbParent(), ml);
        EXPECT_TRUE(named->DbSLEmpty());
        EXPECT_NE(named->DbSLEnd(), nullptr);
        list = list->DbNextMain();
    }
    // After the eight roots comes the end marker, and nothing follows it.
    EXPECT_EQ(list, ml->DbSLEnd());
    EXPECT_EQ(ml->DbSLEnd()->DbNext(), nullptr);

    // A list made without a parent goes under the master list.
    IDbList* extra = DbMakeList(nullptr, 0x20100, u"Extra");
    EXPECT_EQ(extra->DbParent(), ml);
    // The new list is added after the roots and becomes the last main sub-list.
    EXPECT_EQ(ml->DbLastMainSL(), extra);
    EXPECT_EQ(ml->Msg(0x7F01, nullptr), nullptr);
    EXPECT_EQ(ml->Msg(MSG_DbMLWalk, nullptr), nullptr);   // a check only
    EXPECT_EQ(ml->Msg(MSG_DbMLNotifyErased, nullptr), nullptr);
    ExpectConsistent();
}

TEST_F(Undo, NothingToUndoOrRedoAtTheStart)
{
    // The counter starts at 0, and undo or redo with no history leave it there.
    EXPECT_EQ(ml->DbMLOpNow(), 0u);
    ml->DbMLUndo();
    EXPECT_EQ(ml->DbMLOpNow(), 0u);
    ml->DbMLRedo();
    ml->DbMLRedoAll();
    EXPECT_EQ(ml->DbMLOpNow(), 0u);
}

TEST_F(Undo, UndoAndRedoACreation)
{
    // The mark raises the current op to 1, so the creation is recorded at 1.
    ml->DbMLMarkUndo();
    Node* n = MakeUndoable();
    EXPECT_EQ(n->CreateOp(), 1u);
    // The undo takes the op back to 0, below the creation, so the object is erased and told once.
    ml->DbMLUndo();
    EXPECT_EQ(ml->DbMLOpNow(), 0u);
    EXPECT_TRUE(n->DbIsErased());
    EXPECT_EQ(n->erasedNotices, 1);
    ml->DbMLRedo();
    EXPECT_EQ(ml->DbMLOpNow(), 1u);
    EXPECT_FALSE(n->DbIsErased());
    EXPECT_EQ(n->unerasedNotices, 1);
    ml->DbMLRedo();   // nothing above the redo top
    EXPECT_EQ(ml->DbMLOpNow(), 1u);
}

TEST_F(Undo, ANewStepAfterUndoDropsTheRedoHistory)
{
    ml->DbMLMarkUndo();
    MakeUndoable(&gone);
    ml->DbMLUndo();
    // A new step after the undo destroys the object whose creation was undone, and the step takes
    // op 1 again with nothing left to redo.
    ml->DbMLMarkUndo();
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(ml->DbMLOpNow(), 1u);
    ml->DbMLRedo();
    ml->DbMLRedoAll();
    EXPECT_EQ(ml->DbMLOpNow(), 1u);
    ExpectConsistent();
}

TEST_F(Undo, UndoneErasureIsRevivedForGoodByTheNextStep)
{
    Node* n = MakeUndoable();
    ml->DbMLMarkUndo();
    n->DbErase(true);
    EXPECT_EQ(n->EraseOp(), 1u);
    ml->DbMLUndo();
    EXPECT_FALSE(n->DbIsErased());
    ml->DbMLMarkUndo();
    // The step after the undo makes the revival permanent by setting the erase op to
    // kDbOpNotErased, so the two undos that follow cannot erase it again.
    EXPECT_EQ(n->EraseOp(), kDbOpNotErased);
    ml->DbMLUndo();
    ml->DbMLUndo();
    EXPECT_FALSE(n->DbIsErased());
}

TEST_F(Undo, RollbackDestroysTheStepForGood)
{
    Node* kept = MakeUndoable(&gone);
    ml->DbMLMarkUndo();
    ml->DbMLMarkUndo();
    MakeUndoable(&gone);
    Node* group = MakeUndoable(&gone);
    new Node(group, 0, kDrawingKind, &gone);
    kept->DbErase(true);
    // The two marks leave the op at 2. Rolling back step 2 destroys what it made (two objects and
    // a child, so gone is 3), cancels kept's erasure for good and returns to op 1 with no redo.
    ml->DbMLRollbackUndo();
    EXPECT_EQ(ml->DbMLOpNow(), 1u);
    EXPECT_EQ(gone, 3);
    EXPECT_FALSE(kept->DbIsErased());
    EXPECT_EQ(kept->EraseOp(), kDbOpNotErased);
    ml->DbMLRedo();
    EXPECT_EQ(ml->DbMLOpNow(), 1u);
    ml->DbMLUndo();
    EXPECT_EQ(ml->DbMLOpNow(), 0u);   // the step before is still there
    ExpectConsistent();
}

TEST_F(Undo, RedoAllAndFlip)
{
    Node* n[3];
    for (Node*& x : n) {
        ml->DbMLMarkUndo();
        // Each creation gets its own step, so the three objects have ops 1, 2 and 3.
        x = MakeUndoable();
    }
    ml->DbMLUndo();
    ml->DbMLUndo();
    ml->DbMLUndo();
    EXPECT_TRUE(n[0]->DbIsErased());
    ml->DbMLRedoAll();
    EXPECT_EQ(ml->DbMLOpNow(), 3u);
    EXPECT_FALSE(n[2]->DbIsErased());

    // Flip undoes after a redo-all, redoes after an undo, and undoes after a redo, even when that
    // redo did nothing.
    ml->DbMLFlip();   // undo
    EXPECT_EQ(ml->DbMLOpNow(), 2u);
    EXPECT_TRUE(n[2]->DbIsErased());
    ml->DbMLFlip();   // redo
    EXPECT_EQ(ml->DbMLOpNow(), 3u);
    EXPECT_FALSE(n[2]->DbIsErased());
    ml->DbMLRedo();
    ml->DbMLFlip();   // after a redo: undo again
    EXPECT_EQ(ml->DbMLOpNow(), 2u);
}

TEST_F(Undo, TheLimitStopsUndo)
{
    ml->DbMLMarkUndo();
    Node* n = MakeUndoable();
    // The limit raises the op to 2, and undo cannot go below it, so n, created at 1, stays
    // visible.
    ml->DbMLMarkLimit();
    EXPECT_EQ(ml->DbMLOpNow(), 2u);
    ml->DbMLUndo();
    EXPECT_EQ(ml->DbMLOpNow(), 2u);
    EXPECT_FALSE(n->DbIsErased());
}

TEST_F(Undo, PurgeDestroysWhatIsInvisible)
{
    Node* erased = MakeUndoable(&gone);
    ml->DbMLMarkUndo();
    erased->DbErase(true);
    ml->DbMLMarkUndo();
    MakeUndoable(&gone);
    ml->DbMLUndo();   // op 1: the second creation is invisible
    Node* alive = MakeUndoable(&gone);
    // The purge destroys the erased object and the creation that was undone, which makes gone 2.
    // It leaves the op at 2, with neither undo nor redo able to move it.
    ml->Msg(MSG_DbMLPurge, nullptr);
    EXPECT_EQ(gone, 2);
    EXPECT_FALSE(alive->DbIsErased());
    EXPECT_EQ(ml->DbMLOpNow(), 2u);
    ml->DbMLUndo();
    EXPECT_EQ(ml->DbMLOpNow(), 2u);
    ml->DbMLRedo();
    EXPECT_EQ(ml->DbMLOpNow(), 2u);
    ExpectConsistent();
}

TEST_F(Undo, EditedAndNonUndoableObjects)
{
    ml->DbMLMarkUndo();
    Node* edited = MakeUndoable();
    // The edited object is erased by the undo but gets no notice. The non-undoable plain object
    // stays erased through undo and redo and is never told.
    edited->DbSetEdited(true);
    Node* plain = new Node(pgp[hDocList]);
    plain->DbErase(true);
    ml->DbMLUndo();
    EXPECT_TRUE(edited->DbIsErased());
    EXPECT_EQ(edited->erasedNotices, 0);
    ml->DbMLRedo();
    ml->DbMLUndo();
    ml->DbMLRedo();
    EXPECT_TRUE(plain->DbIsErased());
    EXPECT_EQ(plain->erasedNotices + plain->unerasedNotices, 0);
}

TEST_F(Undo, EveryUndoableObjectIsToldEachTime)
{
    Node* old = MakeUndoable();
    ml->DbMLMarkUndo();
    MakeUndoable();
    ml->DbMLUndo();
    ml->DbMLRedo();
    // old is visible all the time, yet it gets a notice on every pass.
    EXPECT_EQ(old->unerasedNotices, 3);   // the step, the undo and the redo
}

TEST_F(Undo, AnObjectThatLeavesTheListWhenToldDoesNotStopTheWalk)
{
    ml->DbMLMarkUndo();
    Node* leaving = MakeUndoable();
    // This object leaves the list from inside its erased notice; the walk still reaches next.
    // Afterwards leaving is detached but alive, so the test releases it.
    leaving->removeOnErasedNotice = true;
    Node* next = MakeUndoable();
    ml->DbMLUndo();
    EXPECT_TRUE(next->DbIsErased());
    EXPECT_EQ(next->erasedNotices, 1);
    EXPECT_EQ(leaving->DbNext(), nullptr);
    ExpectConsistent();
    leaving->Release();
}

TEST_F(Undo, AnObjectStillHeldElsewhereIsReleasedOnceAndStaysGone)
{
    ml->DbMLMarkUndo();
    ml->DbMLMarkUndo();
    Node* held = MakeUndoable(&gone);
    held->AddRef();   // a selection set, say
    ml->DbMLUndo();
    ml->DbMLUndo();   // op 0; held was made at 2
    ml->DbMLMarkUndo();   // releases it once: it stays, erased
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(held->RefCount(), 1);
    EXPECT_TRUE(held->DbIsErased());
    ml->DbMLMarkUndo();   // op 2 again: neither released again nor revived
    ml->DbMLUndo();
    ml->DbMLRedo();
    ml->Msg(MSG_DbMLPurge, nullptr);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(held->RefCount(), 1);
    EXPECT_TRUE(held->DbIsErased());
    held->Release();   // the other owner lets go
    // The last reference goes, and only now is the object destroyed.
    EXPECT_EQ(gone, 1);
    ExpectConsistent();
}

TEST_F(Undo, TheCounterRunsPastSixteenBits)
{
    for (int i = 0; i < 0x10005; ++i)
        ml->DbMLMarkUndo();
    // The op is kept past 0xFFFF without wrapping, and so are the creation and erase ops.
    EXPECT_EQ(ml->DbMLOpNow(), 0x10005u);
    Node* n = MakeUndoable();
    EXPECT_EQ(n->CreateOp(), 0x10005u);
    EXPECT_FALSE(n->DbIsErased());
    ml->DbMLUndo();
    EXPECT_TRUE(n->DbIsErased());
    ml->DbMLRedo();
    EXPECT_FALSE(n->DbIsErased());
    n->DbErase(true);
    EXPECT_EQ(n->EraseOp(), 0x10005u);
}

// The master list knows whether any object is selected, whatever list the
// object is in and however its flag changes or it goes away, so that a walk
// clearing the flags can be left out when none is set.
TEST_F(Undo, TheMasterListKnowsWhetherAnyObjectIsSelected)
{
    EXPECT_FALSE(DbAnySelected());
    Node* parent = MakeParent();
    Node* a = new Node(parent, 2);
    Node* b = new Node(pgp[hCmdList], 3);
    int bGone = 0;
    // bGone counts c's destruction.
    Node* c = new Node(parent, 4, kDrawingKind, &bGone);
    struct Step {
        IDbObject* object;
        bool select;
        bool anyAfter;
    };
    const Step steps[] = {
        {a, true, true},   {a, true, true},    // set twice counts once
        {b, true, true},   {a, false, true},
        {b, false, false}, {b, false, false},  // cleared twice counts once
        {c, true, true},   {c, false, false},
    };
    for (const Step& st : steps) {
        st.object->DbSetSelected(st.select);
        EXPECT_EQ(DbAnySelected(), st.anyAfter);
    }
    // Selected and then released: the object takes its flag with it.
    c->DbSetSelected(true);
    c->Release();
    EXPECT_EQ(bGone, 1);
    EXPECT_FALSE(DbAnySelected());
    // The same through the sub-list message.
    parent->Msg(MSG_DbSetSelectedSL, MsgParmBool(true));
    EXPECT_TRUE(DbAnySelected());
    parent->Msg(MSG_DbSetSelectedSL, MsgParmBool(false));
    EXPECT_FALSE(DbAnySelected());
    b->Release();
    parent->Release();
}

TEST(SelectedCount, AnObjectSelectedBeforeTheMasterListLeavesItUnsure)
{
    // The test has no fixture, so no master list exists when it starts.
    ASSERT_EQ(pgp[hDbMasterList], nullptr);
    auto* early = new Node(nullptr, 1);
    early->DbSetSelected(true);
    EXPECT_TRUE(DbAnySelected());   // no master list: nothing is known
    IDbMasterList* ml = DbInitMasterList();
    early->DbSetSelected(false);
    // More clears than sets: the list cannot tell any more.
    EXPECT_TRUE(DbAnySelected());
    early->Release();
    ml->Release();
}

// A master list whose counter starts near its end.
class LateMasterList : public CDbMasterList {
public:
    // The constructor writes m_opNow directly, to start the counter near its end.
    explicit LateMasterList(DbOp now) { m_opNow = now; }
};

TEST(UndoCounter, NeverReachesTheNotErasedValue)
{
    ASSERT_EQ(pgp[hDbMasterList], nullptr);
    // One below kDbOpLast, so a single mark reaches kDbOpLast.
    auto* ml = new LateMasterList(kDbOpLast - 1);
    IDbMasterList* iml = ml;
    iml->DbMLMarkUndo();
    EXPECT_EQ(iml->DbMLOpNow(), kDbOpLast);
    auto* n = new Node(ml);
    n->DbSetUndoable(true);
    // At kDbOpLast, marks, limits, purges and rollbacks all leave the op where it is, so it never
    // reaches the not-erased value.
    for (int i = 0; i < 3; ++i) {
        iml->DbMLMarkUndo();
        iml->DbMLMarkLimit();
        iml->DbMLPurge();
        iml->DbMLRollbackUndo();
    }
    EXPECT_EQ(iml->DbMLOpNow(), kDbOpLast);
    EXPECT_EQ(n->CreateOp(), kDbOpLast);
    EXPECT_FALSE(n->DbIsErased());   // still visible: created <= now < not erased
    n->DbErase(true);
    EXPECT_EQ(n->EraseOp(), kDbOpLast);
    ml->Release();
    // Releasing the master list empties its slot.
    EXPECT_EQ(pgp[hDbMasterList], nullptr);
}

} // namespace
} // namespace treetest
