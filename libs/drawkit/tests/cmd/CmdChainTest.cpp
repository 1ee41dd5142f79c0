// The command chain through the manager: normal, transparent and request
// commands, their results, UNDO and REDO, backups and aborts.

#include "CmdDoubles.h"
#include "CmdFixture.h"

namespace {

class CmdChain : public CmdFixture {
protected:
    void SetUp() override
    {
        CmdFixture::SetUp();
        RegisterTestCommands();
        // ZT is registered as an immediate command, so typing it starts a transparent command on
        // top of the running one.
        mgr->CmdMgrRegisterImm(u"ZT", &StartTestTransparent);
    }
    TestStarts& Starts() { return TestStarts::Get(); }
    // The log from the first entry that starts with `from` on.
    std::vector<std::string> LogFrom(const std::string& from)
    {
        auto& log = CmdLog();
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind(from, 0) == 0)
                return {log.begin() + long(i), log.end()};
        return {};
    }
};

TEST_F(CmdChain, TheBaseCommandIsCurrentAfterTheManagerIsMade)
{
    ASSERT_NE(pgp[hBaseCmd], nullptr);
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
    EXPECT_EQ(MsgU32(pgp[hBaseCmd]->Msg(MSG_CmdGetType, nullptr)), CMDTYPE_BASE);
    EXPECT_EQ(MsgU32(pgp[hBaseCmd]->Msg(MSG_DbOType, nullptr)), 0x10001u);
}

TEST_F(CmdChain, ARequestResultReachesItsParentAfterTheParentRestored)
{
    // StartTestLine itself runs $REQPT2, so one typed LINE2 leaves the request current with LINE2
    // as its parent.
    Type(u"LINE2");
    TestCmd* line = Starts().line;
    TestCmd* req = Starts().request;
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(pgp[hCurCmd], req);
    EXPECT_EQ(req->Msg(MSG_CmdGetParent, nullptr), line);

    GPOINT3D pt{3, 4, 5};
    CmdLog().clear();
    req->Deliver(MSG_CmdGPoint2, &pt);
    EXPECT_EQ(pgp[hCurCmd], line);
    // The request is destroyed first, then its parent is restored, and only then does the parent
    // get the point.
    EXPECT_EQ(CmdLog(), (std::vector<std::string>{"$REQPT2:end", "LINE2:restore", "LINE2:point"}));
    EXPECT_EQ(line->point.x, 3);
    EXPECT_EQ(line->point.z, 5);
    EXPECT_EQ(docMgr.Count(MSG_DMgrEraseCursors), 1);
}

TEST_F(CmdChain, AResultTheParentDoesNotTakeAbortsTheParent)
{
    Type(u"LINE2");
    // With takesPoints false, TestCmd forwards the point to CCmd, which ends the parent instead of
    // taking the value.
    Starts().line->takesPoints = false;
    GPOINT3D pt{};
    Starts().request->Deliver(MSG_CmdGPoint2, &pt);
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
    EXPECT_FALSE(LogFrom("LINE2:end").empty());
    EXPECT_EQ(subscribe.Count(MSG_NtfCmdEnded), 1);
}

TEST_F(CmdChain, ARequestEndedWithoutValueBreaksItsParent)
{
    Type(u"LINE2");
    CmdLog().clear();
    // Releasing the request with no result message set delivers no value.
    Starts().request->Release();
    // The parent meets a break, which aborts a command by default.
    EXPECT_EQ(CmdLog(), (std::vector<std::string>{"$REQPT2:end", "LINE2:restore", "LINE2:break", "LINE2:abort",
                                                  "LINE2:end"}));
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
}

TEST_F(CmdChain, ANewNormalCommandEndsTheRunningChainFromTheTop)
{
    Type(u"LINE2");
    CmdLog().clear();
    mgr->CmdMgrRunCmd(u"OTHER");   // as a menu item runs it
    const std::vector<std::string> ends = {"$REQPT2:end", "LINE2:restore", "LINE2:break", "LINE2:abort",
                                           "LINE2:end"};
    const auto log = CmdLog();
    ASSERT_GE(log.size(), ends.size());
    // Only the start of the log is compared: after the old chain has ended, OTHER's start adds its
    // own entries.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + long(ends.size())), ends);
    ASSERT_NE(pgp[hCurCmd], pgp[hBaseCmd]);
    EXPECT_EQ(static_cast<TestCmd*>(pgp[hCurCmd])->name, "OTHER");
    EXPECT_EQ(pgp[hCurCmd]->Msg(MSG_CmdGetParent, nullptr), pgp[hBaseCmd]);
}

TEST_F(CmdChain, ATransparentCommandGivesTheLastPointAndControlBack)
{
    Type(u"LINE2");
    Starts().request->Deliver(MSG_CmdBreak, nullptr);   // LINE2 aborts: start again without a request
    // With a null start function for $REQPT2, the next LINE2 starts no request and stays current
    // itself.
    mgr->CmdMgrRegister(u"$REQPT2", nullptr);
    prompt.last = GPOINT3D{1, 2, 3};
    Type(u"LINE2");
    TestCmd* line = Starts().line;
    ASSERT_EQ(pgp[hCurCmd], line);

    Type(u"zt");   // immediate names in any case
    TestCmd* zt = Starts().transparent;
    ASSERT_EQ(pgp[hCurCmd], zt);
    EXPECT_EQ(zt->Msg(MSG_CmdGetParent, nullptr), line);
    prompt.last = GPOINT3D{9, 9, 9};
    CmdLog().clear();
    subscribe.got.clear();
    zt->Release();
    EXPECT_EQ(pgp[hCurCmd], line);
    // The last point set while ZT ran, (9, 9, 9), is replaced by the (1, 2, 3) held when ZT
    // started.
    EXPECT_EQ(prompt.last.x, 1);
    EXPECT_EQ(prompt.last.z, 3);
    EXPECT_EQ(CmdLog(), (std::vector<std::string>{"ZT:end", "LINE2:restore"}));
    EXPECT_EQ(subscribe.Count(MSG_NtfTCmdEnded), 1);
    EXPECT_EQ(subscribe.Count(MSG_NtfCmdEnded), 0);
}

TEST_F(CmdChain, UndoTypedDuringARequestEndsTheChainWithoutUndoing)
{
    Type(u"LINE2");
    CmdLog().clear();
    Type(u"UNDO");
    // The request hands the undo to its parent in place of a result; the
    // parent does not take it and ends too.
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
    auto log = CmdLog();
    // Only the first four entries are compared; what follows the parent's undo is not fixed here.
    log.resize(4);
    EXPECT_EQ(log,
              (std::vector<std::string>{"$REQPT2:undo", "$REQPT2:end", "LINE2:restore", "LINE2:undo"}));
    EXPECT_EQ(masterList.Count(MSG_DbMLUndo), 0);
}

TEST_F(CmdChain, UndoAndRedoAtRestStepTheMasterList)
{
    Type(u"UNDO");
    Type(u"redo");
    // Typed names are matched in any case, so the lowercase redo runs too.
    EXPECT_EQ(masterList.Ids({MSG_DbMLUndo, MSG_DbMLRedo}), (std::vector<uint32_t>{MSG_DbMLUndo, MSG_DbMLRedo}));
    EXPECT_GE(docMgr.Count(MSG_DMgrRedrawAll), 2);
}

TEST_F(CmdChain, UndoSentToTheManagerAbortsEverythingThenUndoes)
{
    Type(u"LINE2");
    // The hook runs inside the undo itself, so it sees the chain as it stands at that moment.
    masterList.hook = [](uint32_t id, void*, void**) {
        // The chain is down to the base command before the step is undone.
        if (id == MSG_DbMLUndo) {
            EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
        }
        return false;
    };
    mgr->CmdMgrUndo();
    EXPECT_EQ(masterList.Count(MSG_DbMLUndo), 1);
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
}

TEST_F(CmdChain, ABackupDuringACommandWaitsForTheBaseCommand)
{
    Type(u"LINE2");
    // A tick during a command answers TRUE and postpones the backup; a second tick adds none.
    EXPECT_EQ(pgp[hCmdMgr]->Msg(MSG_DMgrAutoSaveTick, nullptr), IM_RTN_TRUE);
    pgp[hCmdMgr]->Msg(MSG_DMgrAutoSaveTick, nullptr);
    EXPECT_EQ(docMgr.Count(MSG_DMgrBackupAll), 0);
    mgr->CmdMgrAbortAll();
    // Both postponed ticks produce a single backup, which happens once the chain is down to the
    // base command.
    EXPECT_EQ(docMgr.Count(MSG_DMgrBackupAll), 1);
    pgp[hCmdMgr]->Msg(MSG_DMgrAutoSaveTick, nullptr);   // at rest: at once
    EXPECT_EQ(docMgr.Count(MSG_DMgrBackupAll), 2);
}

TEST_F(CmdChain, AbortAllStopsAtACommandThatRefusesToEnd)
{
    Type(u"LINE2");
    // TestCmd logs the abort but returns without forwarding it, so the request stays current.
    Starts().request->refusesAbort = true;
    mgr->CmdMgrAbortAll();   // must come back
    EXPECT_EQ(pgp[hCurCmd], Starts().request);
    pgp[hCmdMgr]->Msg(MSG_SysShutdown, nullptr);
    // Shutdown also stops at the refusing request instead of passing it.
    EXPECT_EQ(pgp[hCurCmd], Starts().request);
    Starts().request->refusesAbort = false;
    mgr->CmdMgrAbortAll();
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
}

TEST_F(CmdChain, ShutdownAbortsDownToTheBaseCommand)
{
    Type(u"LINE2");
    pgp[hCmdMgr]->Msg(MSG_SysShutdown, nullptr);
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
}

TEST_F(CmdChain, TheBackToBaseNoticeSwitchesThePromptOffAndForgetsTyping)
{
    Type(u"LINE2");
    Starts().request->Release();
    EXPECT_TRUE(prompt.off);
    // At rest, moving the mouse keeps the box off.
    MSGS_CmdMgrPromptAt at{nullptr, 40, 50};
    pgp[hCmdMgr]->Msg(MSG_CmdMgrPromptAt, &at);
    EXPECT_TRUE(prompt.off);
}

TEST_F(CmdChain, AWorkEntityIsReleasedWhenItsNormalCommandEnds)
{
    Type(u"LINE2");
    auto* work = new BoxEntity(doc.get(), {0, 0}, {1, 1});
    pgp[hCmdEnt] = work;
    // The extra reference is the test's own, so the count shows whether ending the chain dropped
    // the other one.
    work->AddRef();
    Starts().request->Release();   // the chain ends
    EXPECT_EQ(pgp[hCmdEnt], nullptr);
    // Ending the normal command emptied the slot and released one reference, leaving only the
    // test's.
    EXPECT_EQ(work->RefCount(), 1);
    work->Release();
}

}  // namespace
