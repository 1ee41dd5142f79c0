// The selection requests through the command manager: clicks, windows,
// Shift, Ctrl+A, Ctrl+C, '#', typed coordinates, locked layers, the two
// endings (a set or a count), Esc, and the script held while picking.

#include <gtest/gtest.h>

#include "RequestFixture.h"
#include "TestEntities.h"

namespace {

class SelectionRequests : public RequestFixture {
protected:
    void SetUp() override
    {
        RequestFixture::SetUp();
        docMgr.answers[MSG_DMgrGetCurDoc] = doc.get();
        // Two lines crossing at (10, 10), one apart, one on a locked layer.
        a = AddLine({0, 10}, {20, 10}, 1);
        b = AddLine({10, 0}, {10, 20}, 2);
        c = AddLine({40, 30}, {60, 30}, 3);
        lockedLine = AddLine({70, 5}, {90, 5}, 4);
        lockedLine->locked = true;
        c->colors[0] = 0xFF00FF00;
    }
    LineEntity* AddLine(GPOINT2D p, GPOINT2D q, uint32_t id)
    {
        auto* line = new LineEntity(doc.get(), p, q, id);
        doc->Msg(MSG_DbAppend, line);
        return line;
    }
    int SelectedCount()
    {
        int n = 0;
        for (LineEntity* l : {a, b, c, lockedLine})
            n += MsgBool(l->Msg(MSG_DbIsSelected, nullptr)) ? 1 : 0;
        return n;
    }
    void ClickAt(double x, double y) { Click(PixelX(x), PixelY(y)); }
    // The set the parent was handed: its size, then let go as a parent does.
    uint32_t TakeSet(const ReqOutcome& o)
    {
        auto* set = reinterpret_cast<ISelSet*>(o.word);
        if (!set)
            return 0;
        const uint32_t n = MsgU32(set->Msg(MSG_SSCount, nullptr));
        set->Release();
        return n;
    }
    LineEntity* a = nullptr;
    LineEntity* b = nullptr;
    LineEntity* c = nullptr;
    LineEntity* lockedLine = nullptr;
};

TEST_F(SelectionRequests, ClicksGatherEveryObjectUnderTheBox)
{
    Ask(u"$REQPICKM");
    EXPECT_EQ(prompt.prompts.back(), u"Pick entities (0 selected): ");
    ClickAt(10, 10);   // where two lines cross
    EXPECT_EQ(SelectedCount(), 2);
    EXPECT_EQ(prompt.prompts.back(), u"Pick entities (2 selected): ");
    ClickAt(50, 30);
    EXPECT_EQ(prompt.prompts.back(), u"Pick entities (3 selected): ");
    mgr->CmdMgrKey(13);
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdSelected);
    EXPECT_EQ(Outcomes()[0].word, 3u);
    EXPECT_EQ(SelectedCount(), 3) << "a mark request leaves them selected";
}

TEST_F(SelectionRequests, ShiftRemovesAndNeverAdds)
{
    Ask(u"$REQPICKM");
    ClickAt(10, 10);
    winMgr.answers[MSG_WinMgrIsShiftDown] = IM_RTN_TRUE;
    ClickAt(20, 10);   // only a
    EXPECT_FALSE(MsgBool(a->Msg(MSG_DbIsSelected, nullptr)));
    EXPECT_EQ(prompt.prompts.back(), u"Pick entities (1 selected): ");
    ClickAt(50, 30);   // c is not selected: a Shift click does not add it
    EXPECT_FALSE(MsgBool(c->Msg(MSG_DbIsSelected, nullptr)));
    winMgr.answers.erase(MSG_WinMgrIsShiftDown);
}

TEST_F(SelectionRequests, AWindowFromEmptySpace)
{
    const struct {
        const char* what;
        bool drag;           // drag and release, else click twice
        GPOINT2D from, to;
        int selected;
    } cases[] = {
        {"dragged over more than 4 pixels", true, {35, 35}, {65, 25}, 1},
        {"closed by a second click", false, {35, 40}, {95, 0}, 1},   // c; the locked line is skipped
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Outcomes().clear();
        Ask(u"$REQPICKSS");
        ClickAt(k.from.x, k.from.y);
        EXPECT_EQ(prompt.prompts.back(), u"Pick in window (0 selected): ");
        if (k.drag) {
            Mouse(MC_LDRAG, PixelX(k.to.x), PixelY(k.to.y));
            Mouse(MC_LUP, PixelX(k.to.x), PixelY(k.to.y));
        } else {
            // A release where it was pressed keeps the window open.
            Mouse(MC_LUP, PixelX(k.from.x) + 2, PixelY(k.from.y));
            EXPECT_EQ(prompt.prompts.back(), u"Pick in window (0 selected): ");
            ClickAt(k.to.x, k.to.y);
        }
        EXPECT_EQ(SelectedCount(), k.selected);
        mgr->CmdMgrKey(13);
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, MSG_CmdSelSet);
        EXPECT_EQ(TakeSet(Outcomes()[0]), uint32_t(k.selected));
        EXPECT_EQ(SelectedCount(), 0) << "the set clears the flags";
        mgr->CmdMgrAbortAll();
    }
}

TEST_F(SelectionRequests, LockedLayersAreSkippedByTheEditableVariants)
{
    const struct {
        const char16_t* request;
        uint32_t msg;
        uint32_t count;
    } cases[] = {
        {u"$REQPICKSS", MSG_CmdSelSet, 3},
        {u"$REQPICKSSRO", MSG_CmdSelSet, 4},
        {u"$REQPICKM", MSG_CmdSelected, 3},
        {u"$REQPICKMRO", MSG_CmdSelected, 4},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(Ascii(k.request));
        Outcomes().clear();
        Ask(k.request);
        mgr->CmdMgrKey(1);   // Ctrl+A
        mgr->CmdMgrKey(13);
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, k.msg);
        if (k.msg == MSG_CmdSelSet) {
            EXPECT_EQ(TakeSet(Outcomes()[0]), k.count);
        } else {
            EXPECT_EQ(Outcomes()[0].word, k.count);
        }
        for (LineEntity* l : {a, b, c, lockedLine})
            l->Msg(MSG_DbSetSelected, MsgParm(0));
        mgr->CmdMgrAbortAll();
    }
}

TEST_F(SelectionRequests, TypedCoordinatesPickAndEnterFinishes)
{
    Ask(u"$REQPICKSS");
    Type(u"50,30");
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdSelSet);
    EXPECT_EQ(TakeSet(Outcomes()[0]), 1u);

    // Three numbers are no point: the request ends without a set.
    mgr->CmdMgrAbortAll();
    Outcomes().clear();
    Ask(u"$REQPICKSS");
    Type(u"50,30,1");
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdBreak);
}

TEST_F(SelectionRequests, ByColourAndByObjectId)
{
    Ask(u"$REQPICKM");
    mgr->CmdMgrKey(3);   // Ctrl+C runs the colour request
    EXPECT_EQ(prompt.prompts.back(), u"Pick by color (0 selected): ");
    Type(u"XFF00FF00");
    EXPECT_TRUE(MsgBool(c->Msg(MSG_DbIsSelected, nullptr)));
    EXPECT_EQ(SelectedCount(), 1);
    mgr->CmdMgrKey('#');
    EXPECT_EQ(prompt.prompts.back(), u"Pick Object Id (1 selected):");
    Type(u"2");
    EXPECT_TRUE(MsgBool(b->Msg(MSG_DbIsSelected, nullptr)));
    mgr->CmdMgrKey(13);
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].word, 2u);
}

TEST_F(SelectionRequests, EscClearsEverySelectionAndAborts)
{
    b->Msg(MSG_DbSetSelected, MsgParm(1));   // selected before the request
    Ask(u"$REQPICKSS");
    ClickAt(50, 30);
    mgr->CmdMgrKey(27);
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdAbort);
    EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(SelectionRequests, NothingGatheredEndsWithoutASet)
{
    // Selected before the request and not gathered by it: no set is handed
    // on, and none is left behind (the leak check of the run sees it).
    a->Msg(MSG_DbSetSelected, MsgParm(1));
    Ask(u"$REQPICKSS");
    mgr->CmdMgrKey(13);
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdBreak);
    EXPECT_EQ(Outcomes()[0].word, 0u);
}

TEST_F(SelectionRequests, TheRightButtonOverAnotherDocumentEndsWithACount)
{
    MsgRecorder other;
    Ask(u"$REQPICKSS");
    ClickAt(50, 30);
    pgp[hCsrDoc] = &other;
    Mouse(MC_RDOWN, 10, 10);
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdSelected);
    pgp[hCsrDoc] = doc.get();
}

TEST_F(SelectionRequests, TheParentMayNameThePickPrompt)
{
    AskLog::Get().request = u"$REQPICKM";
    // The fixture's asking command answers no prompt of its own: 404.
    Ask(u"$REQPICKM");
    EXPECT_EQ(prompt.prompts.back(), u"Pick entities (0 selected): ");
    // Text typed is offered to the immediate commands only.
    Type(u"REDRAW");
    EXPECT_EQ(docMgr.Count(MSG_DMgrRedrawAll), 1);
    EXPECT_TRUE(Outcomes().empty());
}

TEST_F(SelectionRequests, TheScriptIsHeldWhilePicking)
{
    Ask(u"$REQPICKM");
    ASSERT_GE(scripts.Count(MSG_ScriptHold), 1);
    EXPECT_TRUE(MsgBool(scripts.LastParm(MSG_ScriptHold)));
    mgr->CmdMgrKey(27);
    EXPECT_FALSE(MsgBool(scripts.LastParm(MSG_ScriptHold)));
    // Released before the script is told to go on.
    std::vector<uint32_t> order = scripts.Ids({MSG_ScriptHold, MSG_ScriptContinue});
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[order.size() - 2], MSG_ScriptHold);
    EXPECT_EQ(order.back(), MSG_ScriptContinue);
}

}  // namespace
