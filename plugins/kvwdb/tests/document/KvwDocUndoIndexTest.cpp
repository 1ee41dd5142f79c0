// Undo steps and the drawing's id index: a mark with nothing undone no
// longer tells the standing objects that they stand (they would only put
// themselves back in their own slots), so every step must leave each
// standing object in its own slot by itself.
#include <DrawGen.h>

#include <vector>

#include "../support/KvwDocFixture.h"

namespace {

class KvwDocUndoIndex : public KvwDocFixture {
protected:
    void SetUp() override
    {
        // The base SetUp reads this flag to build the document with an undo list, so it must be
        // set first.
        withUndo = true;
        KvwDocFixture::SetUp();
    }
    IMObject* MakeLine()
    {
        // The entity kind combines the high part with the line type. The document makes the
        // object, and the id is assigned only if it was made.
        MSGS_DocMakeEnt make{0x60000 | kvdrawgen::kLine2Type, nullptr};
        auto* line = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
        if (line)
            doc->Msg(MSG_DocAssignId, line);
        return line;
    }
    // The standing object that holds the id, or null.
    IMObject* Standing(uint32_t id)
    {
        auto* list = static_cast<IDbObject*>(Entities());
        for (IDbObject* o = list->DbNext(); o && o != list->DbSLEnd(); o = o->DbNext())
            if (!o->DbIsErased() && o->DbId() == id)
                return o;
        return nullptr;
    }
};

enum class Move { Mark, Undo, Redo, Rollback, Replace, Make };

TEST_F(KvwDocUndoIndex, EveryStepLeavesEachStandingObjectInItsOwnSlot)
{
    ASSERT_NE(undo, nullptr);
    std::vector<uint32_t> ids;
    // Each of the three lines is made in its own undo step, so later undo moves remove one object
    // at a time.
    for (int i = 0; i < 3; ++i) {
        undo->DbMLMarkUndo();
        IMObject* line = MakeLine();
        ASSERT_NE(line, nullptr);
        ids.push_back(MsgU32(line->Msg(MSG_DbId, nullptr)));
    }
    struct Step {
        const char* what;
        Move move;
        // This is an index into ids, used only by Replace steps.
        size_t which;   // the line replaced
    };
    const Step steps[] = {
        {"an edit replaces the second line", Move::Replace, 1},
        {"the edit undone", Move::Undo, 0},
        {"a new step drops it", Move::Mark, 0},
        {"a fourth line made", Move::Make, 0},
        {"its step undone", Move::Undo, 0},
        {"a new step drops it", Move::Mark, 0},
        {"the third line replaced", Move::Replace, 2},
        {"undone", Move::Undo, 0},
        {"redone", Move::Redo, 0},
        {"a new step keeps it", Move::Mark, 0},
        {"the third line replaced again", Move::Replace, 2},
        {"the edit rolled back", Move::Rollback, 0},
        {"a new step", Move::Mark, 0},
        {"another", Move::Mark, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        switch (s.move) {
        // A mark with nothing undone drops the steps that could have been redone. From that point
        // those objects must stay out of the index by themselves.
        case Move::Mark: undo->DbMLMarkUndo(); break;
        case Move::Undo: undo->DbMLUndo(); break;
        case Move::Redo: undo->DbMLRedo(); break;
        case Move::Rollback: undo->DbMLRollbackUndo(); break;
        case Move::Replace: {
            undo->DbMLMarkUndo();
            IMObject* line = Standing(ids[s.which]);
            ASSERT_NE(line, nullptr);
            // The duplicate is expected to take the line's place under the same id. The later
            // Standing lookups for that id must still find one object.
            MSGS_EntDuplicate dup{1, nullptr};
            ASSERT_NE(line->Msg(MSG_EntDuplicate, &dup), nullptr);
            break;
        }
        case Move::Make: {
            undo->DbMLMarkUndo();
            IMObject* line = MakeLine();
            ASSERT_NE(line, nullptr);
            // The fourth line's id joins the list, so every later step also checks that it leaves
            // the index once its step is undone and dropped.
            ids.push_back(MsgU32(line->Msg(MSG_DbId, nullptr)));
            break;
        }
        }
        // After each step the index must give exactly the standing object for every id, and null
        // where nothing stands, for example the fourth line once its step is gone.
        for (uint32_t id : ids) {
            IMObject* standing = Standing(id);
            EXPECT_EQ(Lookup(id), standing) << "id " << id;
        }
    }
}

} // namespace
