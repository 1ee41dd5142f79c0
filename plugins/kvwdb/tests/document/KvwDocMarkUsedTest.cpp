// The used marks of symbol definitions across undo and redo: only the
// objects there at the current step mark the definition they refer to.
#include "../support/KvwDocFixture.h"

namespace {

// A reference to a definition: told to mark used, it marks its definition.
class MarkUsedRef : public KvwLine {
public:
    MarkUsedRef(IMObject* doc, IMObject* owner, IDbObject* def) : KvwLine(doc, owner), m_def(def)
    {
        DbSetUndoable(true);
    }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DocMarkUsed) {
            m_def->DbSetUsedFlag(true);
            return nullptr;
        }
        return KvwLine::Msg(id, parm);
    }

private:
    IDbObject* m_def;
};

class KvwDocMarkUsed : public KvwDocFixture {
protected:
    void SetUp() override
    {
        withUndo = true;
        KvwDocFixture::SetUp();
    }
    IDbObject* Def()
    {
        auto* def = new KvwLine(doc, doc->DocGetSymDefList());
        def->DbSetUndoable(true);
        return def;
    }
    bool Used(IDbObject* def) { return MsgBool(def->Msg(MSG_DbIsUsedFlag, nullptr)); }
};

TEST_F(KvwDocMarkUsed, OnlyObjectsThereAtTheCurrentStepMarkTheirDefinitions)
{
    ASSERT_NE(undo, nullptr);
    IDbObject* kept = Def();      // referred to by an object erased in step 2
    IDbObject* later = Def();     // referred to by an object made in step 2
    undo->DbMLMarkUndo();
    auto* first = new MarkUsedRef(doc, Entities(), kept);
    undo->DbMLMarkUndo();
    first->DbErase(true);
    new MarkUsedRef(doc, Entities(), later);
    ASSERT_EQ(undo->DbMLOpNow(), 2u);

    struct Step {
        const char* what;
        void (IDbMasterList::*move)();
        uint32_t op;
        bool keptUsed;
        bool laterUsed;
    };
    const Step steps[] = {
        {"step 2 as done", nullptr, 2, false, true},
        {"step 2 undone", &IDbMasterList::DbMLUndo, 1, true, false},
        {"step 1 undone too", &IDbMasterList::DbMLUndo, 0, false, false},
        {"step 1 redone", &IDbMasterList::DbMLRedo, 1, true, false},
        {"both redone", &IDbMasterList::DbMLRedoAll, 2, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.move)
            (undo->*s.move)();
        ASSERT_EQ(undo->DbMLOpNow(), s.op);
        // Marks left from the step before are cleared by the walk itself.
        kept->DbSetUsedFlag(!s.keptUsed);
        later->DbSetUsedFlag(!s.laterUsed);
        EXPECT_EQ(doc->Msg(MSG_DocMarkUsed, nullptr), nullptr);
        EXPECT_EQ(Used(kept), s.keptUsed);
        EXPECT_EQ(Used(later), s.laterUsed);
    }
}

// A definition that an undone step made is not there: its mark is left alone,
// and a reference inside it marks nothing.
TEST_F(KvwDocMarkUsed, ADefinitionOfAnUndoneStepIsPassedBy)
{
    ASSERT_NE(undo, nullptr);
    IDbObject* target = Def();
    undo->DbMLMarkUndo();
    IDbObject* made = Def();
    made->DbNeedSL();
    new MarkUsedRef(doc, made, target);
    undo->DbMLUndo();
    ASSERT_EQ(undo->DbMLOpNow(), 0u);
    made->DbSetUsedFlag(true);
    target->DbSetUsedFlag(true);
    doc->Msg(MSG_DocMarkUsed, nullptr);
    EXPECT_TRUE(Used(made));
    EXPECT_FALSE(Used(target));
    undo->DbMLRedo();
    doc->Msg(MSG_DocMarkUsed, nullptr);
    EXPECT_FALSE(Used(made));
    EXPECT_TRUE(Used(target));
}

} // namespace
