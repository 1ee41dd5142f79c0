// A mark with nothing undone leaves out the walk when every Undoable object
// stands quietly, and walks as before as soon as one does not, something was
// undone, or a quiet object is hidden without an erasure.
#include "TreeDoubles.h"

namespace treetest {
namespace {

// An object whose answers to a step's notices restate what a standing
// object already is; it still counts the notices it gets.
class QuietNode : public Node {
public:
    explicit QuietNode(IMObject* parent, int* gone = nullptr) : Node(parent, 0, kDrawingKind, gone)
    {
        DbSetUndoable(true);
        StandQuietly();
    }
};

class QuietMark : public TreeTest {
protected:
    QuietNode* MakeQuiet(int* gone = nullptr) { return new QuietNode(pgp[hDocList], gone); }
    Node* MakeLoud()
    {
        Node* n = new Node(pgp[hDocList]);
        n->DbSetUndoable(true);
        return n;
    }
};

TEST_F(QuietMark, NothingUndoneTellsAQuietObjectNothing)
{
    QuietNode* q = MakeQuiet();
    ml->DbMLMarkUndo();
    ml->DbMLMarkUndo();
    EXPECT_EQ(q->unerasedNotices, 0);
    EXPECT_EQ(ml->DbMLOpNow(), 2u);
    ml->DbMLUndo();   // undo itself tells every Undoable object, as before
    EXPECT_EQ(q->unerasedNotices, 1);
}

// While any of these holds, a mark tells the quiet object too; once it no
// longer holds, the mark after the next leaves it alone again.
struct WalkCase {
    const char* what;
    void (*make)(IDbMasterList* ml, Node* quiet, IDbObject** other);
    void (*undo)(IDbMasterList* ml, Node* quiet, IDbObject* other);
};

const WalkCase kWalkCases[] = {
    {"an object that wants every notice",
     [](IDbMasterList*, Node*, IDbObject** other) {
         *other = new Node(pgp[hDocList]);
         (*other)->DbSetUndoable(true);
     },
     [](IDbMasterList*, Node*, IDbObject* other) { other->Release(); }},
    {"an object that wants every notice and stops being Undoable",
     [](IDbMasterList*, Node*, IDbObject** other) {
         *other = new Node(pgp[hDocList]);
         (*other)->DbSetUndoable(true);
     },
     [](IDbMasterList*, Node*, IDbObject* other) { other->DbSetUndoable(false); }},
    {"a quiet object hidden without an erasure",
     [](IDbMasterList*, Node* quiet, IDbObject**) { quiet->DbSetErased(true); },
     [](IDbMasterList*, Node*, IDbObject*) {}},
    {"a step undone",
     [](IDbMasterList* ml, Node*, IDbObject**) {
         ml->DbMLMarkUndo();
         auto* made = new Node(pgp[hDocList]);
         made->DbSetUndoable(true);
         ml->DbMLUndo();
     },
     [](IDbMasterList*, Node*, IDbObject*) {}},
};

TEST_F(QuietMark, AnyObjectThatNeedsTellingMakesTheMarkWalk)
{
    for (const WalkCase& c : kWalkCases) {
        SCOPED_TRACE(c.what);
        QuietNode* q = MakeQuiet();
        IDbObject* other = nullptr;
        c.make(ml, q, &other);
        const int before = q->unerasedNotices;
        ml->DbMLMarkUndo();
        EXPECT_EQ(q->unerasedNotices, before + 1);
        EXPECT_FALSE(q->DbIsErased());   // a hidden one is shown again
        c.undo(ml, q, other);
        ml->DbMLMarkUndo();
        const int after = q->unerasedNotices;
        ml->DbMLMarkUndo();
        EXPECT_EQ(q->unerasedNotices, after);
        q->Release();
        ExpectConsistent();
    }
}

// A step's new objects and erasures are what a mark after an undo deals
// with, quiet or not: the undone creation goes, the undone erasure stands.
TEST_F(QuietMark, AMarkAfterAnUndoStillSettlesTheUndoneStep)
{
    QuietNode* kept = MakeQuiet(&gone);
    ml->DbMLMarkUndo();
    MakeQuiet(&gone);
    kept->DbErase(true);
    ml->DbMLUndo();
    EXPECT_FALSE(kept->DbIsErased());
    ml->DbMLMarkUndo();
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(kept->EraseOp(), kDbOpNotErased);
    ml->DbMLRollbackUndo();
    ml->DbMLUndo();
    EXPECT_FALSE(kept->DbIsErased());
    ExpectConsistent();
}

} // namespace
} // namespace treetest
