// The document-aware selection set over tree entities that record what is
// done to them, a document and a document manager that count their calls,
// and a geometry processor with a real transform stack.

#include <drawkit.h>
#include <gtest/gtest.h>

#include <KvCoreFixture.h>

#include <memory>
#include <vector>

namespace {

struct SetEntLog {
    // Every double built with this log, including copies and replacements, writes into it from its
    // destructor, so the log must outlive all of them.
    std::vector<uint8_t> dupInserts;   // the insert byte of each duplicate asked
    int transforms = 0;
    int deaths = 0;
    std::vector<uint32_t> idsAtDeath;
};

// An entity of the tree: flags are the tree's own; duplicates, transforms
// and drawings are recorded.
class SetEntDouble : public IEntity {
public:
    SetEntDouble(IMObject* parent, uint32_t id, SetEntLog* log) : IEntity(parent, id), m_log(log) {}
    ~SetEntDouble() override
    {
        ++m_log->deaths;
        // DbId() is read at destruction, so a test can tell whether the id was cleared before the
        // object was let go.
        m_log->idsAtDeath.push_back(DbId());
    }

    // Only duplicate, transform and draw are handled here. Every other message, including the flag
    // queries and setters, reaches IEntity, so the tree's own flags are the ones tested.
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_EntDuplicate: return OnDuplicate(static_cast<MSGS_EntDuplicate*>(parm));
        case MSG_EntTransform:
            ++m_log->transforms;
            // Only the last matrix is kept. The tests read the x translation m[3][0] or the scale
            // m[0][0].
            transformed = *static_cast<TMATD*>(parm);
            return nullptr;
        case MSG_EntDraw: return OnDraw(static_cast<IGeoProc*>(parm));
        }
        return IEntity::Msg(id, parm);
    }
    // Sends the query with a null parm and turns the reply into a bool.
    bool Flag(uint32_t isMsg) { return MsgBool(Msg(isMsg, nullptr)); }

    bool makesCopies = true;
    SetEntDouble* copy = nullptr;   // the last duplicate, owned by the test
    TMATD transformed{};
    int draws = 0;
    bool fadedWhenDrawn = false;
    double drawnAtX = 0;            // the x translation on top of the stack

private:
    void* OnDuplicate(MSGS_EntDuplicate* m)
    {
        // The request is logged before makesCopies is checked, so a refused duplicate still
        // counts. In the copy test, three inserts are logged but only two copies are transformed.
        m_log->dupInserts.push_back(m->insert);
        if (!makesCopies)
            return nullptr;
        // The copy gets this entity's id plus 100 and no parent. Each call overwrites copy, and
        // TearDown deletes only the last one.
        copy = new SetEntDouble(nullptr, DbId() + 100, m_log);
        return static_cast<IEntity*>(copy);
    }
    void* OnDraw(IGeoProc* gp)
    {
        ++draws;
        // The fade flag is captured at draw time so it can be compared with the flag left after
        // the draw.
        fadedWhenDrawn = Flag(MSG_DbIsVisRef);
        // The top of the processor's stack: with a view of x 1 and a drag matrix of x 40, reading
        // 40 rather than 41 shows the matrix was replaced, not multiplied.
        auto* top = static_cast<TMATD*>(gp->GPGetTMStack()->Msg(MSG_TMTop, nullptr));
        drawnAtX = top->m[3][0];
        return nullptr;
    }
    SetEntLog* m_log;
};

class SetDocDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DocEraseCursor)
            eraseCursorParms.push_back(MsgU32(parm));
        else if (id == MSG_DocDrawEnt) {
            auto* d = static_cast<MSGS_DocDrawEnt*>(parm);
            drawn.push_back(d->entity);
            // Records whether each entity was temporary when drawn; previews expect true for every
            // replacement.
            drawnTemp.push_back(MsgBool(d->entity->Msg(MSG_DbIsTemp, nullptr)));
        }
        return nullptr;
    }
    std::vector<uint32_t> eraseCursorParms;
    std::vector<IMObject*> drawn;
    std::vector<bool> drawnTemp;
};

class SetDocMgrDouble : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        // Only redraw-all requests are counted; any other message is ignored.
        if (id == MSG_DMgrRedrawAll)
            ++redraws;
        return nullptr;
    }
    int redraws = 0;
};

class SetGeoProcDouble : public IGeoProc {
public:
    // The double owns a real transform stack and releases it in its destructor.
    SetGeoProcDouble() : m_tm(MakeTMStack()) {}
    ~SetGeoProcDouble() override { m_tm->Release(); }
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_GPGetTMStack)
            return m_tm;
        // The drawing test expects two change notices for one draw message.
        if (id == MSG_GPTMChanged)
            ++tmChanges;
        return nullptr;
    }
    TMATD* Top() { return static_cast<TMATD*>(m_tm->Msg(MSG_TMTop, nullptr)); }
    int tmChanges = 0;

private:
    ITMStack* m_tm;
};

// An editing command: for every member it builds one replacement, erased
// until shown, and hands the kept set its reference.
class KeptReceiverDouble : public IMObject {
public:
    explicit KeptReceiverDouble(SetEntLog* log) : m_log(log) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_SSCollectKept)
            return nullptr;
        auto* c = static_cast<MSGS_SSCollectKept*>(parm);
        // The death count is taken before this member's work, so a test can check that earlier
        // replacements were already released when a new collection began.
        deathsAtCollect.push_back(m_log->deaths);
        members.push_back(c->member);
        // Replacement ids start at 500 and rise with each one made, across every call on this
        // receiver.
        auto* r = new SetEntDouble(nullptr, 500 + static_cast<uint32_t>(made.size()), m_log);
        // Each replacement starts erased, so a commit that shows it must clear the flag.
        r->Msg(MSG_DbSetErased, MsgParmBool(true));
        made.push_back(r);
        c->kept->SSAdd(r);
        return nullptr;
    }
    std::vector<int> deathsAtCollect;
    std::vector<IMObject*> members;
    std::vector<SetEntDouble*> made;

private:
    SetEntLog* m_log;
};

class SelSetExTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // Puts the document-manager double into pgp at hDocMgr; TearDown empties the slot again.
        pgp[hDocMgr] = &docMgr;
        for (uint32_t i = 0; i < 3; ++i) {
            members.push_back(std::make_unique<SetEntDouble>(nullptr, i + 1, &log));
            // Children, with ids 11 to 13, have the members as parents, so the tests can see
            // whether a member's fade reaches its child.
            children.push_back(std::make_unique<SetEntDouble>(members.back().get(), i + 11, &log));
        }
    }
    void TearDown() override
    {
        // The set is released before any entity is destroyed, because it still refers to the
        // members.
        if (set)
            set->Release();
        for (auto& m : members)
            delete m->copy;
        // Children go before their parent members.
        children.clear();
        members.clear();
        pgp[hDocMgr] = nullptr;
        KvCoreFixture::TearDown();
    }
    // A set of all three members.
    void MakeSet()
    {
        ISelSet* plain = MakeSelSet(&doc);
        for (auto& m : members)
            plain->SSAdd(m.get());
        // The members sit in the wrapped set in order 0, 1, 2.
        set = MakeSelSetEx(&doc, plain);
        ASSERT_NE(set, nullptr);
    }
    bool Faded(int i) { return members[i]->Flag(MSG_DbIsVisRef); }
    bool ChildFaded(int i) { return children[i]->Flag(MSG_DbIsVisRef); }

    SetEntLog log;
    SetDocDouble doc;
    SetDocMgrDouble docMgr;
    std::vector<std::unique_ptr<SetEntDouble>> members;
    std::vector<std::unique_ptr<SetEntDouble>> children;
    ISelSetEx* set = nullptr;
};

TEST_F(SelSetExTest, ANullSetIsANewEmptySetOfTheDocument)
{
    // A null plain set yields a new empty set bound to the document.
    set = MakeSelSetEx(&doc, nullptr);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->SSCount(), 0u);
    EXPECT_EQ(set->SSGetDoc(), &doc);
    EXPECT_TRUE(set->SSAdd(members[0].get()));
    EXPECT_EQ(set->SSCount(), 1u);
    EXPECT_EQ(set->SSIndexOf(members[0].get()), 0);
    // Not a tree object, and deaf to other classes.
    EXPECT_EQ(set->Msg(MSG_DbId, nullptr), nullptr);
    EXPECT_EQ(set->Msg(MSG_EntGetDoc, nullptr), nullptr);
}

TEST_F(SelSetExTest, DragStartFadesUpToTheEmptySlotWhileMoveSkipsIt)
{
    MakeSet();
    for (auto& m : members)
        m->Msg(MSG_DbSetSelected, MsgParmBool(true));
    // Removing member 1 leaves a gap at index 1, which the later steps treat differently.
    ASSERT_TRUE(set->SSRemove(members[1].get()));

    // Drag start fades and deselects member 0 and its child, then stops at the gap, so member 2
    // keeps its selection and no fade. It also triggers one redraw.
    set->SSDragStart();
    EXPECT_TRUE(Faded(0));
    EXPECT_TRUE(ChildFaded(0));
    EXPECT_FALSE(members[0]->Flag(MSG_DbIsSelected));
    EXPECT_FALSE(Faded(2));                  // the walk ended at the empty slot
    EXPECT_TRUE(members[2]->Flag(MSG_DbIsSelected));
    EXPECT_EQ(docMgr.redraws, 1);

    TMATD m;
    TMIdentity(&m);
    TMTran(&m, 5, 0, 0);
    // The move skips the gap rather than stopping. Members 0 and 2 are each duplicated with insert
    // 1, the duplicates are moved by x 5, the fade is cleared again, and a second redraw follows.
    set->SSMoveAll(&m);
    ASSERT_EQ(doc.eraseCursorParms.size(), 1u);
    EXPECT_EQ(doc.eraseCursorParms[0], 0u);
    EXPECT_EQ(log.dupInserts, (std::vector<uint8_t>{1, 1}));
    ASSERT_NE(members[0]->copy, nullptr);
    ASSERT_NE(members[2]->copy, nullptr);
    EXPECT_EQ(members[1]->copy, nullptr);
    EXPECT_EQ(members[0]->copy->transformed.m[3][0], 5.0);
    EXPECT_EQ(members[2]->copy->transformed.m[3][0], 5.0);
    EXPECT_FALSE(Faded(0));
    EXPECT_FALSE(ChildFaded(0));
    EXPECT_EQ(docMgr.redraws, 2);
}

TEST_F(SelSetExTest, CopyDuplicatesAsNewObjectsAndSkipsAMemberWithoutCopy)
{
    MakeSet();
    // Member 1 refuses to copy, yet the copy goes on to member 2.
    members[1]->makesCopies = false;
    TMATD m;
    TMIdentity(&m);
    TMScale(&m, 2, 2, 2);
    // The copy asks every member for a duplicate with insert 0 and transforms only those it gets
    // back. It redraws once and erases the cursor once.
    set->SSCopyAll(&m);
    EXPECT_EQ(log.dupInserts, (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(log.transforms, 2);
    ASSERT_NE(members[2]->copy, nullptr);
    EXPECT_EQ(members[2]->copy->transformed.m[0][0], 2.0);
    EXPECT_EQ(docMgr.redraws, 1);
    EXPECT_EQ(doc.eraseCursorParms.size(), 1u);
}

TEST_F(SelSetExTest, DrawingUnderTheDragMatrixAndWhatItLeavesOfTheFlags)
{
    struct Case {
        const char* what;
        uint32_t msg;
        bool fadedBefore;
        bool fadedWhenDrawn;
        bool fadedAfter;
    };
    // A drag draw always draws members unfaded and leaves members and children faded. A transform
    // draw draws with the flags as found and leaves them unchanged.
    const Case cases[] = {
        {"drag draw of faded members", MSG_SSDragDraw, true, false, true},
        {"drag draw of plain members", MSG_SSDragDraw, false, false, true},
        {"transform draw of faded members", MSG_SSDrawXform, true, true, true},
        {"transform draw of plain members", MSG_SSDrawXform, false, false, false},
    };
    MakeSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& mem : members) {
            mem->Msg(MSG_DbSetVisRef, MsgParmBool(c.fadedBefore));
            mem->draws = 0;
        }
        SetGeoProcDouble gp;
        TMATD view;
        TMIdentity(&view);
        TMTran(&view, 1, 0, 0);
        gp.GPGetTMStack()->Msg(MSG_TMSet, &view);
        TMATD m;
        TMIdentity(&m);
        TMTran(&m, 40, 0, 0);
        MSGS_SSDrawXform r{&gp, &m};
        // Both messages take the same processor-and-matrix parameter.
        set->Msg(c.msg, &r);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(members[i]->draws, 1);
            EXPECT_EQ(members[i]->fadedWhenDrawn, c.fadedWhenDrawn);
            EXPECT_EQ(members[i]->drawnAtX, 40.0);   // replaced, not multiplied
            EXPECT_EQ(Faded(i), c.fadedAfter);
            EXPECT_EQ(ChildFaded(i), c.msg == MSG_SSDragDraw);
        }
        // The view's matrix of x 1 must be on top again afterwards.
        EXPECT_EQ(gp.tmChanges, 2);
        EXPECT_EQ(gp.Top()->m[3][0], 1.0);   // the view's matrix is back
        for (auto& child : children)
            child->Msg(MSG_DbSetVisRef, MsgParmBool(false));
    }
}

TEST_F(SelSetExTest, EndingTheDragDeselectingAndErasingEveryMember)
{
    MakeSet();
    // The members are reselected after drag start, so drag end must clear both the fade and the
    // selection of every member.
    set->SSDragStart();
    for (auto& m : members)
        m->Msg(MSG_DbSetSelected, MsgParmBool(true));
    set->SSDragEnd();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Faded(i));
        EXPECT_FALSE(ChildFaded(i));
        EXPECT_FALSE(members[i]->Flag(MSG_DbIsSelected));
    }
    for (auto& m : members)
        m->Msg(MSG_DbSetSelected, MsgParmBool(true));
    // Deselect and erase reach every member. Drag start, drag end, deselect and erase give four
    // redraws in total.
    set->SSDeselectAll();
    EXPECT_FALSE(members[2]->Flag(MSG_DbIsSelected));
    set->SSEraseAll();
    for (auto& m : members)
        EXPECT_TRUE(m->Flag(MSG_DbIsErased));
    EXPECT_EQ(docMgr.redraws, 4);
}

TEST_F(SelSetExTest, CopyStartAndAbortChangeNothing)
{
    MakeSet();
    // Copy start with a parm of 7 and abort both return null and leave members, flags and redraws
    // untouched.
    EXPECT_EQ(set->Msg(MSG_SSCopyStart, MsgParm(7)), nullptr);
    EXPECT_EQ(set->Msg(MSG_SSAbort, nullptr), nullptr);
    EXPECT_EQ(set->SSCount(), 3u);
    EXPECT_EQ(docMgr.redraws, 0);
    EXPECT_TRUE(log.dupInserts.empty());
    EXPECT_FALSE(Faded(0));
}

TEST_F(SelSetExTest, APreviewShowsTheReplacementsAndLetsThemGoBeforeTheNext)
{
    MakeSet();
    KeptReceiverDouble receiver(&log);
    // The receiver is called once per member, in order. Each replacement is drawn into the given
    // document as a temporary object and then released at once, with its id already 0.
    set->SSRestoreKept(&receiver, &doc);
    ASSERT_EQ(receiver.members.size(), 3u);
    EXPECT_EQ(receiver.members[1], members[1].get());
    ASSERT_EQ(doc.drawn.size(), 3u);
    EXPECT_EQ(doc.drawn[0], receiver.made[0]);
    EXPECT_EQ(doc.drawnTemp, (std::vector<bool>{true, true, true}));
    // Drawn, then let go at once, without their ids.
    EXPECT_EQ(log.deaths, 3);
    EXPECT_EQ(log.idsAtDeath, (std::vector<uint32_t>{0, 0, 0}));

    // The second preview starts from an empty kept set.
    set->SSRestoreKept(&receiver, nullptr);
    // The fourth collection began with three deaths, so the first preview's replacements were gone
    // before the second preview started.
    EXPECT_EQ(receiver.deathsAtCollect[3], 3);
    // With a null document nothing is drawn, but the replacements are still released.
    EXPECT_EQ(doc.drawn.size(), 3u);   // no document: nothing drawn
    EXPECT_EQ(log.deaths, 6);
}

TEST_F(SelSetExTest, ACommitErasesTheMembersAndKeepsTheReplacements)
{
    MakeSet();
    KeptReceiverDouble receiver(&log);
    // Committing with erase marks every member erased and clears the erased flag on each
    // replacement, and none is released.
    set->SSEraseKeep(&receiver, true);
    ASSERT_EQ(receiver.made.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(members[i]->Flag(MSG_DbIsErased));
        EXPECT_FALSE(receiver.made[i]->Flag(MSG_DbIsErased));
    }
    EXPECT_EQ(log.deaths, 0);

    // Without erasing, the members stay; the last commit's objects go when
    // the next collection starts.
    for (auto& m : members)
        m->Msg(MSG_DbSetErased, MsgParmBool(false));
    // Without erase the members stay as they are, but the first commit's three replacements die as
    // this collection starts.
    set->SSEraseKeep(&receiver, false);
    EXPECT_EQ(log.deaths, 3);
    EXPECT_FALSE(members[0]->Flag(MSG_DbIsErased));

    // Committed objects belong to the document: the set leaves them alive.
    set->Release();
    set = nullptr;
    EXPECT_EQ(log.deaths, 3);
    // Entries 0 to 2 are already destroyed, so only entries 3 to 5 are released here.
    for (size_t i = 3; i < receiver.made.size(); ++i)
        receiver.made[i]->Release();
    EXPECT_EQ(log.deaths, 6);
}

}  // namespace
