// The command "TEST" as the application registers it: run by name or typed
// on the command line, it is done at once and the base command stays
// current.

#include <string>

#include "../update/ShellFixture.h"
#include "app/TestCommand.h"
#include "drawkit/cmd/ICmdMgr.h"

class TestCommand : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // MakeCmdMgr fills the hCmdMgr slot, which the next line reads back as the manager the
        // tests drive.
        MakeCmdMgr();
        mgr = GPObj<ICmdMgr>(hCmdMgr);
        ASSERT_NE(mgr, nullptr);
        // The command is registered under kTestCommand, so the tests below reach it by name, by
        // typing and through the script manager.
        mgr->CmdMgrRegister(kTestCommand, &StartCmdTest);
    }
    void TearDown() override
    {
        if (IMObject* m = pgp[hCmdMgr])
            m->Release();
        // The slot is cleared before the release, so it never holds a released base command.
        if (IMObject* base = pgp[hBaseCmd]) {
            pgp[hBaseCmd] = nullptr;
            base->Release();
        }
        ShellFixture::TearDown();
    }
    ICmdMgr* mgr = nullptr;
};

TEST_F(TestCommand, RunByNameItIsDoneAtOnce)
{
    // CMDSTART_DONE comes back as a pointer, and it means the command finished as it started; the
    // base command is current again.
    EXPECT_EQ(mgr->CmdMgrRunCmd(u"TEST"), reinterpret_cast<void*>(CMDSTART_DONE));
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
}

TEST_F(TestCommand, TypedOnTheCommandLineItLeavesTheBaseCommandCurrent)
{
    ASSERT_NE(pgp[hBaseCmd], nullptr);
    // Both spellings run in one fixture, so the first must leave the line empty for the second.
    // Upper and lower case both reach the command.
    for (const char16_t* typed : {u"TEST", u"test"}) {
        for (const char16_t* c = typed; *c; ++c)
            mgr->CmdMgrKey(*c);
        mgr->CmdMgrKey(KEY_ENTER);
        // The checks come after Deliver(), so the work queued by the Enter key has been handled.
        Deliver();
        EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
        EXPECT_EQ(std::u16string(mgr->CmdMgrGetPriorName()), typed);
        EXPECT_EQ(std::u16string(mgr->CmdMgrGetLine()), u"");
    }
}

TEST_F(TestCommand, AsAMenuEntryRunsItThroughTheScriptManagerItIsDoneAtOnce)
{
    // This is the text a menu entry gives. The ';' ends the command, and it runs through the
    // script manager rather than the keyboard.
    std::u16string text = u"TEST;";
    pgp[hScriptMgr]->Msg(MSG_ScriptRunText, text.data());
    Deliver();
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
    EXPECT_EQ(std::u16string(mgr->CmdMgrGetPriorName()), u"TEST");
    EXPECT_EQ(std::u16string(mgr->CmdMgrGetLine()), u"");
}
