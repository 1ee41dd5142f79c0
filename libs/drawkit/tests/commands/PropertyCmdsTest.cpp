// The colour commands and LIKE/KEEP, typed while another command waits:
// the colour each sets, the request's start colour, and what the entity
// being built and the drawing take from a picked entity.

#include <gtest/gtest.h>

#include <vector>

#include "ScriptCmdFixture.h"

namespace {

// An entity that keeps what it is given: properties, a fill, and whether
// it has a fill of its own to give.
class PropLine : public LineEntity {
public:
    using LineEntity::LineEntity;
    // Copies ENTPROP_COUNT values from the pointer it is sent into setProps and counts each fill
    // it is given. It hands out `fill` only while hasFill is set and answers null otherwise. Every
    // other message goes to LineEntity.
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_EntSetProps: {
            const auto* p = static_cast<const uint32_t*>(MPPTR);
            setProps.assign(p, p + ENTPROP_COUNT);
            return nullptr;
        }
        case MSG_FStyleSetFillRec: ++fillsTaken; return nullptr;
        case MSG_FStyleGetFillRec: return hasFill ? fill : nullptr;
        case MSG_EntGetDoc: return m_doc;
        }
        return LineEntity::Msg(MSGID, MPPTR);
    }
    // Null unless a test sets it; only `work` does, so that MSG_EntGetDoc on it answers the
    // fixture document.
    IMObject* m_doc = nullptr;
    bool hasFill = false;
    uint32_t fill[3] = {7, 0xFF00FF, 0};
    std::vector<uint32_t> setProps;
    int fillsTaken = 0;
};

class PropertyCmds : public ScriptCmdFixture {
protected:
    void SetUp() override
    {
        ScriptCmdFixture::SetUp();
        // A horizontal line through (10, 10) with five known properties copied into its own
        // property block; it is the entity the clicks at (10, 10) pick.
        picked = new PropLine(doc.get(), {0, 10}, {20, 10}, 4);
        const uint32_t props[ENTPROP_COUNT] = {3, 0xFF0000FF, 12, 101, 9};
        std::copy(props, props + ENTPROP_COUNT, picked->EntGetProps());
        doc->Msg(MSG_DbAppend, picked);
        // The entity a waiting command is building, out of the way of clicks.
        work = new PropLine(doc.get(), {200, 200}, {201, 201}, 50);
        work->m_doc = doc.get();
        // Pointing hCurDoc at `current` makes the drawing-level effects of KEEP land on `current`,
        // where the tests can read them.
        pgp[hCurDoc] = &current;
    }
    // hCmdEnt is cleared and every command aborted before `work` is released. `picked` belongs to
    // the document and is not released here.
    void TearDown() override
    {
        pgp[hCmdEnt] = nullptr;
        mgr->CmdMgrAbortAll();
        work->Release();
        ScriptCmdFixture::TearDown();
    }
    // A command waiting for a point, building `work`.
    void StartBuilding()
    {
        // Leaves a $REQPT2 point request waiting, with `work` published as the entity being built.
        Ask(u"$REQPT2");
        pgp[hCmdEnt] = work;
    }
    PropLine* picked = nullptr;
    PropLine* work = nullptr;
    PropLine current{nullptr, {0, 0}, {0, 0}, 0};   // the current drawing, as LIKE sees it
};

// selector indexes doc->colors for each command. Zeroing the slot first shows that the 12 read
// back was set by this command.
TEST_F(PropertyCmds, EachColourCommandSetsItsColourOfTheDrawing)
{
    const struct {
        const char16_t* cmd;
        int32_t selector;
    } cases[] = {
        {u"LCOLOR", 0}, {u"FCOLOR", 1}, {u"TCOLOR", 3}, {u"BKGND", 4}, {u"COLOR", 5}, {u"MCOLOR", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.cmd));
        doc->colors[c.selector] = 0;
        Type(c.cmd);
        EXPECT_EQ(prompt.prompts.back(), u"Color [dialog]:");
        Type(u"12");
        EXPECT_EQ(doc->colors[c.selector], 12u);
        EXPECT_TRUE(AtRest());
    }
}

// LCOLOR typed inside the waiting point request sets 0xFF00 from "XFF00" and restores the request.
// "5,5" then answers it with MSG_CmdGPoint2.
TEST_F(PropertyCmds, AColourTypedInsideAWaitingCommandReturnsToIt)
{
    Ask(u"$REQPT2");
    const int restores = AskLog::Get().restores;
    Type(u"LCOLOR");
    Type(u"XFF00");
    EXPECT_EQ(doc->colors[0], 0xFF00u);
    EXPECT_GT(AskLog::Get().restores, restores);
    EXPECT_FALSE(AtRest()) << "the point request waits again";
    Type(u"5,5");
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, uint32_t(MSG_CmdGPoint2));
}

// LIKE gives the picked properties to `work` only, while KEEP also gives them to `current`. A fill
// passes on only when the picked entity has one. Each case resets the records first and aborts at
// the end, so that the next case starts fresh.
TEST_F(PropertyCmds, LikeAndKeepHandOnThePickedEntitysProperties)
{
    const struct {
        const char16_t* cmd;
        bool hasFill;
        bool keep;
    } cases[] = {
        {u"LIKE", false, false},
        {u"LIKE", true, false},
        {u"KEEP", false, true},
        {u"KEEP", true, true},
    };
    const std::vector<uint32_t> props = {3, 0xFF0000FF, 12, 101, 9};
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.cmd) + (c.hasFill ? " with fill" : " without fill"));
        picked->hasFill = c.hasFill;
        work->setProps.clear();
        work->fillsTaken = 0;
        current.setProps.clear();
        current.fillsTaken = 0;
        StartBuilding();
        const int redraws = doc->Count(MSG_DocRedraw);
        Type(c.cmd);
        EXPECT_EQ(prompt.prompts.back(), u"Pick object:");
        ClickAt(10, 10);
        EXPECT_EQ(work->setProps, props);
        EXPECT_EQ(work->fillsTaken, c.hasFill ? 1 : 0);
        EXPECT_EQ(doc->Count(MSG_DocRedraw), redraws + 1);
        EXPECT_EQ(current.setProps, c.keep ? props : std::vector<uint32_t>{});
        EXPECT_EQ(current.fillsTaken, c.keep && c.hasFill ? 1 : 0);
        EXPECT_FALSE(AtRest()) << "the building command waits again";
        pgp[hCmdEnt] = nullptr;
        mgr->CmdMgrAbortAll();
    }
}

TEST_F(PropertyCmds, LikeWithoutAnEntitySaysSo)
{
    StartBuilding();
    Type(u"LIKE");
    ClickAt(40, 45);   // nothing there
    // If the click alone raised no alert, an empty entry is typed so that the alert can appear.
    if (AlertText().empty())
        Type(u"");
    EXPECT_EQ(AlertTitle(), u"Unable to complete command:");
    EXPECT_EQ(AlertText(), u"You must pick an entity for this command");
    EXPECT_TRUE(work->setProps.empty());
}

// With no hCmdEnt set, LIKE changes neither `work` nor `current` and ends at rest.
TEST_F(PropertyCmds, LikeWithNothingBeingBuiltChangesNothing)
{
    Type(u"LIKE");
    ClickAt(10, 10);
    EXPECT_TRUE(work->setProps.empty());
    EXPECT_TRUE(current.setProps.empty());
    EXPECT_TRUE(AtRest());
}

}  // namespace
