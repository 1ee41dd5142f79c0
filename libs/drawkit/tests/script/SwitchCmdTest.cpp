// SWITCH, OPENM, SWITCHPRIOR, RETURN, SCRIPT and LOADMAC typed through the
// command manager: what each sends to the document manager, the script
// manager and the macro manager, and the alerts when there is nothing to do.

#include "../cmd/CmdFixture.h"

#include <KvTestText.h>

#include <unistd.h>

#include <filesystem>

#include "drawkit/script/IMacroMgr.h"

namespace {

namespace fs = std::filesystem;

class SwitchCmds : public CmdFixture {
protected:
    void SetUp() override
    {
        CmdFixture::SetUp();
        // These cases talk to the switch commands themselves: without the
        // name request the command stays current and takes the answers the
        // request would hand it (a name, an empty answer, a dialog's).
        mgr->CmdMgrRegister(u"$REQTEXT", nullptr);
        m_dir = fs::temp_directory_path() / ("kvswitch" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        SetOldName("plan.kvdwg");
        // The switches clear the cursor slots first: the old document is
        // then the current one.
        docMgr.answers[MSG_DMgrGetCurDoc] = &m_old;
        // The records live only while they are sent: what they say is kept.
        docMgr.hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_DMgrSwitchTo) {
                const auto* m = static_cast<const MSGS_DMgrSwitchTo*>(parm);
                m_switchDoc = m->document;
                m_switchPath = m->path ? m->path : u"(none)";
            } else if (id == MSG_DlgFileResult) {
                const auto* m = static_cast<const MSGS_DlgFileResult*>(parm);
                m_openKind = m->type;
                m_openPath = m->path;
            }
            return false;
        };
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        CmdFixture::TearDown();
    }
    void SetOldName(const std::string& name)
    {
        m_oldName = KvWide((m_dir / name).string());
        m_old.answers[MSG_DocGetName] = m_oldName.data();
    }
    std::u16string In(const std::string& name) { return KvWide((m_dir / name).string()); }
    bool AtRest() { return pgp[hCurCmd] == pgp[hBaseCmd]; }

    MsgRecorder m_old;
    IMObject* m_switchDoc = nullptr;
    std::u16string m_switchPath;
    uint32_t m_openKind = 99;
    std::u16string m_openPath;
    std::u16string m_oldName;
    fs::path m_dir;
};

TEST_F(SwitchCmds, SwitchSavesTheOldDocumentAndSwitchesToTheName)
{
    Type(u"SWITCH");
    EXPECT_FALSE(AtRest());
    EXPECT_EQ(prompt.prompts.back(), u"File name [dialog]:");
    EXPECT_EQ(masterList.Count(MSG_DbMLMarkUndo), 1);
    Type(u"b.kvdwg");
    ASSERT_EQ(docMgr.Count(MSG_DMgrSwitchTo), 1);
    EXPECT_EQ(m_switchDoc, &m_old);
    EXPECT_EQ(m_switchPath, u"b.kvdwg");
    EXPECT_EQ(m_old.Count(MSG_DocSaveIfModified), 1);
    EXPECT_GE(prompt.Count(MSG_CmdMgrHidePrompt), 1);
    EXPECT_TRUE(AtRest());
}

TEST_F(SwitchCmds, TheOldDocumentIsTheCurrentOneThenTheLastLoaded)
{
    docMgr.answers.erase(MSG_DMgrGetCurDoc);
    MsgRecorder current, loaded;
    docMgr.answers[MSG_DMgrGetLastLoaded] = &loaded;
    Type(u"SWITCH");
    Type(u"b.kvdwg");
    ASSERT_EQ(docMgr.Count(MSG_DMgrSwitchTo), 1);
    EXPECT_EQ(m_switchDoc, &loaded);

    docMgr.answers[MSG_DMgrGetCurDoc] = &current;
    Type(u"SWITCH");
    Type(u"c.kvdwg");
    EXPECT_EQ(m_switchDoc, &current);
}

TEST_F(SwitchCmds, WithoutAnOldDocumentNothingIsSwitched)
{
    docMgr.answers.erase(MSG_DMgrGetCurDoc);
    Type(u"SWITCH");
    Type(u"b.kvdwg");
    EXPECT_EQ(docMgr.Count(MSG_DMgrSwitchTo), 0);
    EXPECT_EQ(AlertText(), u"SWITCH cannot find old document to switch out.");
    EXPECT_TRUE(AtRest());

    ClearAlert();
    Type(u"RETURN");
    EXPECT_EQ(docMgr.Count(MSG_DMgrSwitchTo), 0);
    EXPECT_EQ(AlertText(), u"SWITCH cannot find old document to switch out.");
    EXPECT_TRUE(AtRest());

    // An empty answer looks for the document to start the dialog at.
    ClearAlert();
    Type(u"SCRIPT");
    pgp[hCurCmd]->Msg(MSG_CmdBreak, nullptr);
    EXPECT_EQ(AlertText(), u"SWITCH cannot find old document to switch out.");
    EXPECT_TRUE(AtRest());
}

TEST_F(SwitchCmds, ReturnGoesBackThroughTheSwitchHistory)
{
    Type(u"RETURN");
    ASSERT_EQ(docMgr.Count(MSG_DMgrSwitchTo), 1);
    EXPECT_EQ(m_switchDoc, &m_old);
    EXPECT_EQ(m_switchPath, u"(none)");
    EXPECT_TRUE(AtRest()) << "done at once";
}

TEST_F(SwitchCmds, SwitchPriorOpensTheBackupOnlyWhenItExists)
{
    Type(u"SWITCHPRIOR");
    EXPECT_EQ(docMgr.Count(MSG_DMgrSwitchTo), 0);
    EXPECT_TRUE(AtRest());

    KvWriteBytes(m_dir / "plan.prior.kvdwg", "x");
    Type(u"SWITCHPRIOR");
    ASSERT_EQ(docMgr.Count(MSG_DMgrSwitchTo), 1);
    EXPECT_EQ(m_switchPath, In("plan.prior.kvdwg"));

    // A backup has no backup of its own.
    SetOldName("plan.PRIOR.kvdwg");
    Type(u"SWITCHPRIOR");
    EXPECT_EQ(docMgr.Count(MSG_DMgrSwitchTo), 1);
}

TEST_F(SwitchCmds, OpenMHandsTheNameOnAsTheOpenDialogsAnswer)
{
    Type(u"OPENM");
    Type(u"other.kvdwg");
    EXPECT_EQ(m_openKind, uint32_t(FDLG_OPEN));
    EXPECT_EQ(m_openPath, u"other.kvdwg");
    EXPECT_TRUE(AtRest());
}

TEST_F(SwitchCmds, ScriptRunsAnExistingFileOrSaysItIsMissing)
{
    Type(u"SCRIPT");
    EXPECT_EQ(prompt.prompts.back(), u"Script name [dialog]:");
    KvWriteBytes(m_dir / "a.scr", "ZOUT;");
    Type(In("a.scr"));
    EXPECT_EQ(scripts.Count(MSG_ScriptRunFile), 1);
    EXPECT_TRUE(AtRest());

    Type(u"SCRIPT");
    Type(In("none.scr"));
    EXPECT_EQ(scripts.Count(MSG_ScriptRunFile), 1);
    EXPECT_EQ(AlertTitle(), u"Script Not Found");
    EXPECT_EQ(AlertText(), In("none.scr"));
}

TEST_F(SwitchCmds, LoadMacSaysWhenTheFileDoesNotLoad)
{
    Type(u"LOADMAC");
    Type(u"x.mac");
    EXPECT_EQ(macros.Count(MSG_MacroLoadFile), 1);
    EXPECT_EQ(AlertTitle(), u"Macro Definitions Not Found");
    EXPECT_EQ(AlertText(), u"x.mac");

    ClearAlert();
    macros.answers[MSG_MacroLoadFile] = MsgParm(1);
    Type(u"LOADMAC");
    Type(u"y.mac");
    EXPECT_EQ(macros.Count(MSG_MacroLoadFile), 2);
    EXPECT_NE(AlertText(), u"y.mac");
    EXPECT_TRUE(AtRest());
}

TEST_F(SwitchCmds, AnEmptyAnswerOpensTheDialogAtTheOldDocumentsName)
{
    // The document under the cursor comes first.
    MsgRecorder under;
    pgp[hCsrDoc] = &under;
    // Without a window system the dialog cannot be made: the command ends
    // after looking for the old document.
    Type(u"SWITCH");
    const int popupsBefore = winMgr.Count(MSG_WinMgrCancelPopups);
    pgp[hCurCmd]->Msg(MSG_CmdBreak, nullptr);
    EXPECT_GT(winMgr.Count(MSG_WinMgrCancelPopups), popupsBefore);
    EXPECT_EQ(under.Count(MSG_DocSaveIfModified), 1);
    EXPECT_EQ(m_old.Count(MSG_DocSaveIfModified), 0);
    EXPECT_TRUE(AtRest());
}

TEST_F(SwitchCmds, AnAnswerOfTheDialogIsUsedAsTheTypedName)
{
    Type(u"SWITCH");
    char16_t path[kFileDlgPathMax] = u"from-dialog.kvdwg";
    MSGS_DlgFileResult r{FDLG_OPEN, path, nullptr};
    pgp[hCurCmd]->Msg(MSG_DlgFileResult, &r);
    EXPECT_EQ(m_switchPath, u"from-dialog.kvdwg");
    EXPECT_TRUE(AtRest());

    Type(u"SWITCH");
    pgp[hCurCmd]->Msg(MSG_DlgFileCancel, nullptr);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(docMgr.Count(MSG_DMgrSwitchTo), 1);
}

} // namespace

namespace {

// The real macro manager in place of the fixture's double.
class MacroCmds : public CmdFixture {
protected:
    void SetUp() override
    {
        CmdFixture::SetUp();
        pgp[hMacroMgr] = nullptr;
        ASSERT_NE(MakeMacroMgr(), nullptr);
        GPObj<IMacroMgr>(hMacroMgr)->MacroParse(u"MACRO ZZ\nZOUT;\nZOUT;\nENDM\nMACRO SWITCH\nZIN;\nENDM\n");
    }
    void TearDown() override
    {
        pgp[hMacroMgr]->Release();
        CmdFixture::TearDown();
    }
};

TEST_F(MacroCmds, ATypedMacroNameRunsItsBodyAsAScript)
{
    Type(u"zz");
    ASSERT_EQ(scripts.texts.size(), 1u);
    EXPECT_EQ(scripts.texts.back(), u"ZOUT;\nZOUT;\n");
    EXPECT_TRUE(pgp[hCurCmd] == pgp[hBaseCmd]);
}

TEST_F(MacroCmds, AMacroHidesTheCommandOfItsName)
{
    Type(u"SWITCH");
    ASSERT_EQ(scripts.texts.size(), 1u);
    EXPECT_EQ(scripts.texts.back(), u"ZIN;\n");
    EXPECT_TRUE(pgp[hCurCmd] == pgp[hBaseCmd]) << "no SWITCH command runs";
}

TEST_F(MacroCmds, TheScriptSwitchesOfTheMacroManagerAreDoneAtOnce)
{
    GPObj<IMacroMgr>(hMacroMgr)->MacroRegisterCmds();
    Type(u"ECOFF");
    EXPECT_EQ(prompt.off, true);
    EXPECT_EQ(mgr->Msg(MSG_CmdMgrIsPromptOn, nullptr), nullptr);
    Type(u"ECON");
    EXPECT_EQ(prompt.off, false);
    Type(u"RDOFF");
    Type(u"RDON");
    EXPECT_TRUE(pgp[hCurCmd] == pgp[hBaseCmd]);
}

} // namespace
