// URLPART with a network-service double: the fetched file is loaded as a
// part through the document manager, and its objects are copied into the
// current drawing at every point given, moved there by the tracker's
// matrix, one undo step each, gathered into a group when the tracker says
// so; a failed fetch alerts and a file that does not load ends quietly.

#include "UrlFixture.h"

#include <memory>

namespace {

using urlfix::UrlOpen;

// A copy the drawing made of a part's object: keeps the matrix it was moved
// by and the group it went into.
class PartCopy : public MsgRecorder {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_EntTransform) {
            GPOINT3D p{0, 0, 0};
            TFormP3(static_cast<const TMATD*>(parm), &p);
            movedTo.push_back(p);
        }
        return MsgRecorder::Msg(id, parm);
    }
    IMObject* source = nullptr;
    IMObject* group = nullptr;
    std::vector<GPOINT3D> movedTo;   // where each transform took the origin
};

class UrlPart : public UrlOpen {
protected:
    void SetUp() override
    {
        UrlOpen::SetUp();
        m_grouping = SetGroupParts(false);
        part = std::make_unique<FixtureDocument>();
        boxes = {part->AddBox({0, 0}, {10, 10}), part->AddBox({20, 0}, {30, 10})};
        // The part's objects are its children, as a drawing's entity list holds them.
        part->hook = [this](uint32_t id, void*, void** r) {
            if (id != MSG_DocGetEntList)
                return false;
            *r = part.get();
            return true;
        };
        auto opened = docMgr.hook;
        docMgr.hook = [this, opened](uint32_t id, void* parm, void** r) {
            if (id != MSG_DMgrLoadDataDoc)
                return opened(id, parm, r);
            loadedParts.emplace_back(static_cast<const char16_t*>(parm));
            if (partLoads) {
                part->AddRef();   // the caller owns what it is handed
                *r = part.get();
            }
            return true;
        };
        doc->hook = [this](uint32_t id, void* parm, void** r) {
            if (id == MSG_DocAddCopy) {
                const auto* add = static_cast<const MSGS_DocAddCopy*>(parm);
                auto copy = std::make_unique<PartCopy>();
                copy->source = add->entity;
                copy->group = add->parent;
                *r = copy.get();
                copies.push_back(std::move(copy));
                return true;
            }
            if (id == MSG_DocMakeEnt) {
                madeKinds.push_back(static_cast<const MSGS_DocMakeEnt*>(parm)->kind);
                groups.push_back(std::make_unique<MsgRecorder>());
                *r = groups.back().get();
                return true;
            }
            return false;
        };
    }
    void TearDown() override
    {
        SetGroupParts(m_grouping);
        mgr->CmdMgrAbortAll();   // a command still placing holds the part
        doc->hook = nullptr;
        copies.clear();
        groups.clear();
        part.reset();   // before the core it was made in goes
        UrlOpen::TearDown();
    }
    // The setting is the trackers' own, shared by all of them; the one
    // before is answered.
    static bool SetGroupParts(bool on)
    {
        IDynTrak* t = MakeDynTrak(nullptr);
        const bool was = t->DTGroupParts();
        t->DTSetGroupParts(on);
        t->Release();
        return was;
    }
    void FetchPart()
    {
        Type(u"URLPART");
        EXPECT_EQ(LastPrompt(), u"URL: ");
        Type(u"http://example.com/parts/bolt.kvdwg");
        net.Reply("part bytes");
    }
    std::u16string LastPrompt() { return prompt.prompts.empty() ? u"" : prompt.prompts.back(); }
    int Marks() { return masterList.Count(MSG_DbMLMarkUndo); }

    std::unique_ptr<FixtureDocument> part;
    std::vector<BoxEntity*> boxes;
    bool partLoads = true;
    std::vector<std::u16string> loadedParts;
    std::vector<std::unique_ptr<PartCopy>> copies;
    std::vector<std::unique_ptr<MsgRecorder>> groups;
    std::vector<uint32_t> madeKinds;
    bool m_grouping = false;
};

TEST_F(UrlPart, ThePartIsInsertedAtEveryPointGivenUntilEsc)
{
    FetchPart();
    ASSERT_EQ(loadedParts.size(), 1u);
    EXPECT_EQ(fs::path(loadedParts[0]), cache / "bolt.kvdwg");
    EXPECT_EQ(Read(cache / "bolt.kvdwg"), "part bytes");
    EXPECT_EQ(LastPrompt(), u"Insert part at (INS = options):");
    ASSERT_FALSE(AtRest());

    const struct {
        const char16_t* typed;
        GPOINT3D at;
    } points[] = {{u"10,5", {10, 5, 0}}, {u"-4,7", {-4, 7, 0}}, {u"10,5", {10, 5, 0}}};
    size_t done = 0;
    for (const auto& p : points) {
        const int marks = Marks();
        Type(p.typed);
        done += 2;
        ASSERT_EQ(copies.size(), done) << "every object of the part, once per point";
        EXPECT_EQ(Marks(), marks + 1) << "each insertion is its own undo step";
        for (size_t i = done - 2; i < done; ++i) {
            ASSERT_EQ(copies[i]->movedTo.size(), 1u);
            EXPECT_NEAR(copies[i]->movedTo[0].x, p.at.x, 1e-9);
            EXPECT_NEAR(copies[i]->movedTo[0].y, p.at.y, 1e-9);
            EXPECT_EQ(copies[i]->group, nullptr);
        }
        EXPECT_EQ(copies[done - 2]->source, boxes[0]);
        EXPECT_EQ(copies[done - 1]->source, boxes[1]);
        EXPECT_FALSE(AtRest()) << "it asks for the next point";
    }
    EXPECT_EQ(loadedParts.size(), 1u) << "the part is fetched and loaded once";
    Type(u"\x1b", false);
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(groups.empty());
}

TEST_F(UrlPart, WithGroupingOnEachInsertionMakesOneGroupHoldingItsCopies)
{
    SetGroupParts(true);
    FetchPart();
    Type(u"1,1");
    Type(u"2,2");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(madeKinds, (std::vector<uint32_t>{0x6000A, 0x6000A}));
    ASSERT_EQ(copies.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(copies[i]->group, groups[i / 2].get());
    for (const auto& g : groups) {
        EXPECT_EQ(g->LastParm(MSG_DbSetTemp), MsgParm(0u)) << "the group is kept";
        EXPECT_EQ(g->Count(MSG_EntDataChanged), 1);
    }
    EXPECT_EQ(doc->idsAssigned, 2);
    Type(u"");
    EXPECT_TRUE(AtRest()) << "an empty Enter ends it";
}

TEST_F(UrlPart, AFailedFetchAlertsAndAFileThatDoesNotLoadEndsQuietly)
{
    Type(u"URLPART");
    Type(u"http://example.com/parts/none.kvdwg");
    net.Reply("", 404);
    EXPECT_EQ(AlertTitle(), u"Unable to fetch file from URL");
    EXPECT_EQ(AlertText(), u"Not Found\r\n    http://example.com/parts/none.kvdwg");
    EXPECT_TRUE(loadedParts.empty());
    EXPECT_TRUE(AtRest());

    ClearAlert();
    partLoads = false;
    FetchPart();
    EXPECT_EQ(loadedParts.size(), 1u);
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(copies.empty());
    EXPECT_EQ(AlertText(), u"") << "no message for a part that does not load";
}

TEST_F(UrlPart, WithoutADocumentOrANetworkServiceItDoesNotStart)
{
    canvas.answers[MSG_CtlGetDoc] = nullptr;
    Type(u"URLPART");
    EXPECT_EQ(AlertText(), u"Command not valid for current document: ");
    EXPECT_TRUE(AtRest());
    canvas.answers[MSG_CtlGetDoc] = doc.get();
    pgp[hWirehub] = nullptr;
    Type(u"URLPART");
    EXPECT_EQ(AlertText(), u"Command unsupported ");
    EXPECT_TRUE(AtRest());
}

}  // namespace

namespace {

// While a point is awaited the part is drawn where the tracker's matrix
// puts it, and the engine is left as it was.
TEST_F(UrlPart, ThePartIsDrawnUnderTheCursorWhereTheTrackerPutsIt)
{
    FetchPart();
    auto* cmd = static_cast<IMObject*>(pgp[hCurCmd]->Msg(MSG_CmdGetParent, nullptr));
    ASSERT_NE(cmd, nullptr);
    TMATD moved;
    TMIdentity(&moved);
    moved.m[3][0] = 100;   // the matrix's move
    moved.m[3][1] = -5;
    cmd->Msg(MSG_DTMatrixChanged, &moved);
    ObjRef<IGeoProc> extents(MakeGExtents());
    GPOINT3D cursor{100, -5, 0};
    MSGS_CmdDrawCsr draw{nullptr, extents.Get(), &cursor};
    cmd->Msg(MSG_CmdDrawCsr, &draw);
    const auto* rec = static_cast<const GEXT3REC*>(extents->Msg(MSG_GPGetExtents, nullptr));
    ASSERT_TRUE(rec && rec->valid);
    EXPECT_NEAR(rec->lo.x, 100, 1e-9);
    EXPECT_NEAR(rec->lo.y, -5, 1e-9);
    EXPECT_NEAR(rec->hi.x, 130, 1e-9);
    EXPECT_NEAR(rec->hi.y, 5, 1e-9);
    TMATD after{};
    extents->GPGetTMStack()->Msg(MSG_TMGet, &after);
    EXPECT_EQ(after.m[3][0], 0.0) << "the level pushed is dropped";
    EXPECT_TRUE(copies.empty()) << "drawing inserts nothing";
}

}  // namespace
