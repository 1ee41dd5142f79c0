// The variable and flow commands run by scripts and typed: what each
// stores, the script error flag, the jumps, and the variable listing.

#include <gtest/gtest.h>

#include <KvTestText.h>

#include "ScriptCmdFixture.h"

namespace {

using ScriptVars = ScriptCmdFixture;

// A number request that answers NaN to any text, as no typed number can:
// it ends as the real one does, letting the script go on.
class NanRequest : public CCmd {
public:
    NanRequest() : CCmd(CMDTYPE_REQUEST) {}
    // The destructor sends MSG_ScriptContinue to the script manager, so releasing the request
    // after it answers (below) lets the played script carry on.
    ~NanRequest() override { pgp[hScriptMgr]->Msg(MSG_ScriptContinue, nullptr); }
    void* Msg(MSGDISPATCH) override
    {
        // Database-object messages go to CDbObject and command messages go to CCmd; anything else
        // gets null.
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        // The text itself is never read: any answer sets the result kind to a double and points
        // the result at the shared NaN, then releases the request, whose destructor resumes the
        // script.
        if (MSGID == MSG_CmdText) {
            nResultMsg = MSG_CmdDbl;
            pResult = &s_nan;
            Release();
            return nullptr;
        }
        // Reporting itself as a request gives it the same standing as the real number request.
        if (MSGID == MSG_CmdIsRequest)
            return MsgParmBool(true);
        if ((MSGID & MSGC_MASK) == MSGC_CMD)
            return MSGFWDBASE(CCmd, MSGID);
        return nullptr;
    }
    static double s_nan;
};
// std::nan("") gives a quiet NaN, which compares false against zero in every direction.
double NanRequest::s_nan = std::nan("");

// Registered under $REQDBL further down, so a branch reading its number gets this request in place
// of the real one.
IMObject* StartNanRequest() { return new NanRequest(); }

TEST_F(ScriptVars, EachCommandStoresItsValueAsText)
{
    const struct {
        const char16_t* script;
        const char16_t* name;
        const char16_t* want;
    } cases[] = {
        {u"GW;A;hello;", u"A", u"hello"},
        {u"GL;A;two words;", u"A", u"two words"},   // the blank stays
        {u"GV;V;2.5;", u"V", u"2.5"},
        {u"GN;N;-3;", u"N", u"-3"},
        {u"GP;P;10,20;", u"P", u"10,20"},
        {u"GDIST;D;7.5;", u"D", u"7.5"},
        {u"GBRNG;B;90;", u"B", u"90\u00B0"},
        {u"GAWID;W;45;", u"W", u"45\u00B0"},
    };
    // Each command must store the value's text under the name, end without leaving anything
    // running, and keep the error flag clear. The bearing and width commands add a degree sign, so
    // "GBRNG;B;90;" stores "90°".
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.script));
        Play(c.script);
        EXPECT_EQ(Var(c.name), c.want);
        EXPECT_TRUE(AtRest());
        EXPECT_FALSE(ErrorFlag());
    }
}

TEST_F(ScriptVars, SettingANameAgainReplacesItsText)
{
    // GW;a replaces what GL stored under A, so names match whatever their case.
    Play(u"GL;A;first line;GW;a;second;");
    EXPECT_EQ(Var(u"A"), u"second");
}

TEST_F(ScriptVars, TheNamePromptThenTheKindsPrompt)
{
    // Typed, not played, so each prompt can be checked as it appears: first the name, then the
    // value.
    Type(u"GV");
    EXPECT_EQ(prompt.prompts.back(), u"Variable Name:");
    Type(u"X");
    EXPECT_EQ(prompt.prompts.back(), u"Value:");
    Type(u"4");
    EXPECT_EQ(Var(u"X"), u"4");
}

TEST_F(ScriptVars, AnEmptyValueSetsTheErrorFlagButAnEmptyNameDoesNot)
{
    const struct {
        const char16_t* script;
        bool error;
    } cases[] = {
        {u"GV;;", false},        // no name: the command just ends
        {u"GV;A;;", true},
        {u"GP;A;;", true},
        {u"GN;A;;", true},
        {u"GW;A;;", false},      // an empty text is no failure
        {u"GL;A;;", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.script));
        // The flag is set to the opposite of the expected result before each run, so the check
        // after it shows the command wrote the flag. For example, GV;A;; starts with the flag
        // false and must leave it true.
        m_macros->MacroSetErr(!c.error);
        Play(c.script);
        EXPECT_EQ(ErrorFlag(), c.error);
        // No case stores anything: an empty name ends the command early, and an empty value is
        // never stored.
        EXPECT_EQ(Var(u"A"), u"(unset)");
        EXPECT_TRUE(AtRest());
    }
}

TEST_F(ScriptVars, IfErrJumpsAfterAFailedValue)
{
    // The empty GV value sets the flag, so IFERR jumps over GW;R. Its label "failed" finds
    // ":FAILED", so labels match whatever their case.
    Play(u"GV;A;;IFERR;failed;GW;R;passed;\n:FAILED\nGW;S;jumped;");
    EXPECT_EQ(Var(u"R"), u"(unset)");
    EXPECT_EQ(Var(u"S"), u"jumped");

    // With a good value the flag stays clear, IFERR falls through to GW;R, and the script goes on
    // past the label line to GW;T.
    Play(u"GV;A;1;IFERR;failed;GW;R;passed;\n:failed\nGW;T;jumped;");
    EXPECT_EQ(Var(u"R"), u"passed");
    EXPECT_EQ(Var(u"T"), u"jumped");   // the label line is passed over
}

TEST_F(ScriptVars, BranchesCompareTheirNumberWithZero)
{
    const struct {
        const char16_t* cmd;
        const char16_t* number;
        bool jumps;
    } cases[] = {
        {u"IFZ", u"0", true},    {u"IFP", u"0", false},   {u"IFN", u"0", false},
        {u"IFP", u"2", true},    {u"IFN", u"-2", true},   {u"IFZ", u"2", false},
        {u"IFZ", u"NaN", false}, {u"IFP", u"NaN", false}, {u"IFN", u"NaN", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.cmd) + " " + Ascii(c.number));
        // Clearing between cases keeps an R left by one case from passing for "fell" in the next.
        Scripts()->ScriptClearVars();
        // The NaN cases swap in the NaN request. NaN is neither zero, above zero nor below zero,
        // so none of IFZ, IFP or IFN jumps.
        if (std::u16string(c.number) == u"NaN")
            mgr->CmdMgrRegister(u"$REQDBL", &StartNanRequest);
        // For IFZ with 0 the script reads "IFZ;0;there;GW;R;fell;\n:there\nGW;J;jumped;". A jump
        // leaves R unset, and J is set either way because the label is ahead of it.
        const std::u16string script =
            std::u16string(c.cmd) + u";" + c.number + u";there;GW;R;fell;\n:there\nGW;J;jumped;";
        Play(script.c_str());
        EXPECT_EQ(Var(u"R"), c.jumps ? u"(unset)" : u"fell");
        EXPECT_EQ(Var(u"J"), u"jumped");
        EXPECT_TRUE(AtRest());
    }
}

TEST_F(ScriptVars, GotoJumpsAndAMissingLabelLeavesTheScriptWhereItWas)
{
    Play(u"GOTO;end;GW;R;skipped;\n:end\nGW;E;here;");
    EXPECT_EQ(Var(u"R"), u"(unset)");
    EXPECT_EQ(Var(u"E"), u"here");

    // With no matching label the script goes on with the next command, so R takes "next".
    Play(u"GOTO;nowhere;GW;R;next;");
    EXPECT_EQ(Var(u"R"), u"next");
    EXPECT_TRUE(AtRest());

    // A label that is itself a variable.
    Scripts()->ScriptSetVar(u"WHERE", u"two");
    // $(WHERE) expands to "two" before the jump, so the script passes over the ":one" block.
    Play(u"GOTO;$(WHERE);\n:one\nGW;O;one;\n:two\nGW;T;two;");
    EXPECT_EQ(Var(u"O"), u"(unset)");
    EXPECT_EQ(Var(u"T"), u"two");
}

TEST_F(ScriptVars, GotoPromptsForTheLabelTheBranchesDoNot)
{
    Type(u"GOTO");
    EXPECT_EQ(prompt.prompts.back(), u"Label: ");
    // An empty label ends the command, and ending it asks the window manager to cancel its popups
    // at least once.
    Type(u"");
    EXPECT_TRUE(AtRest()) << "an empty label ends it";
    EXPECT_GE(winMgr.Count(MSG_WinMgrCancelPopups), 1);
}

TEST_F(ScriptVars, GssetStoresTheIdsAndLetsTheEntitiesGo)
{
    LineEntity* l4 = AddLine({0, 10}, {20, 10}, 4);
    LineEntity* l9 = AddLine({0, 30}, {20, 30}, 9);
    LineEntity* l11 = AddLine({40, 30}, {60, 30}, 11);
    Type(u"GSSET");
    Type(u"S");
    // Only the first 15 characters are compared, because the rest of the prompt follows "(".
    EXPECT_EQ(prompt.prompts.back().substr(0, 15), u"Pick entities (");
    ClickAt(10, 10);
    ClickAt(10, 30);
    ClickAt(50, 30);
    // The redraw count is taken just before the closing empty answer, so only the redraw caused by
    // ending the command is counted.
    const int redraws = doc->Count(MSG_DocRedraw);
    Type(u"");
    // The ids are stored in pick order, each as "#" plus the id and a closing semicolon.
    EXPECT_EQ(Var(u"S"), u"#4;#9;#11;");
    for (LineEntity* l : {l4, l9, l11})
        EXPECT_FALSE(MsgBool(l->Msg(MSG_DbIsSelected, nullptr)));
    EXPECT_EQ(doc->Count(MSG_DocRedraw), redraws + 1);
    EXPECT_TRUE(AtRest());
}

TEST_F(ScriptVars, GeStoresThePickPointNotTheEntity)
{
    AddLine({0, 10}, {20, 10}, 4);
    Type(u"GE");
    Type(u"E");
    ClickAt(7, 10);
    // The stored text is the pick point in "x,y" form, not the id of the line that was hit.
    EXPECT_EQ(Var(u"E"), u"7,10");
    EXPECT_FALSE(ErrorFlag());

    // A pick on nothing is an error, as an empty answer is.
    Type(u"GE");
    Type(u"E2");
    ClickAt(40, 45);
    // If the empty pick leaves the command waiting, an empty answer ends it. Either way nothing is
    // stored and the flag is set.
    if (!AtRest())
        Type(u"");
    EXPECT_EQ(Var(u"E2"), u"(unset)");
    EXPECT_TRUE(ErrorFlag());
}

TEST_F(ScriptVars, ClearVarsRemovesEveryVariable)
{
    Play(u"GW;A;1;GW;B;2;CLEARVARS;");
    EXPECT_EQ(Var(u"A"), u"(unset)");
    EXPECT_EQ(Var(u"B"), u"(unset)");
    EXPECT_TRUE(AtRest());
}

TEST_F(ScriptVars, ListVarsWritesAPrivateReportAndOpensIt)
{
    std::u16string opened;
    // The hook catches the request to load a document, keeps the path it asks for, and answers
    // with the fixture's document so the command sees a successful open.
    docMgr.hook = [&](uint32_t id, void* parm, void** r) {
        if (id != MSG_DMgrLoadDoc)
            return false;
        opened = static_cast<const MSGS_DMgrLoadDoc*>(parm)->path;
        *r = doc.get();
        return true;
    };
    Play(u"LISTVARS;");
    // With no variables the report is a single newline. Mode 0600 gives read and write to the
    // owner only.
    EXPECT_EQ(ReportBytes("listvars.txt"), "\n");
    EXPECT_EQ(ReportMode("listvars.txt"), 0600u);
    EXPECT_EQ(opened, KvWide((m_documents / "listvars.txt").string()));

    Play(u"GW;W;hello;GV;D;12.5;LISTVARS;");
    const std::string text = ReportBytes("listvars.txt");
    EXPECT_NE(text.find("W = hello\n"), std::string::npos);
    EXPECT_NE(text.find("D = 12.5\n"), std::string::npos);
    // The two lines can come in either order. Matching the size of both lines plus a final newline
    // shows nothing else was written.
    EXPECT_EQ(text.size(), std::string("W = hello\nD = 12.5\n\n").size());
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(ScriptVars, ListVarsReplacesALinkAtItsNameInsteadOfWritingThroughIt)
{
    const auto target = m_documents.parent_path() / "elsewhere.txt";
    { std::ofstream(target) << "keep"; }
    std::filesystem::remove(m_documents / "listvars.txt");
    // The report's name is made a symbolic link to a file outside the documents folder.
    std::filesystem::create_symlink(target, m_documents / "listvars.txt");
    docMgr.answers[MSG_DMgrLoadDoc] = doc.get();
    Play(u"LISTVARS;");
    std::ifstream in(target);
    std::string kept;
    in >> kept;
    // The linked file still holds "keep", and a plain report file now stands at the name in place
    // of the link.
    EXPECT_EQ(kept, "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(m_documents / "listvars.txt"));
    EXPECT_EQ(ReportBytes("listvars.txt"), "\n");
}

TEST_F(ScriptVars, AReportThatCannotBeWrittenIsNotShown)
{
    std::filesystem::remove_all(m_documents);
    { std::ofstream(m_documents) << "a file where the folder should be"; }
    Play(u"LISTVARS;");
    EXPECT_EQ(docMgr.Count(MSG_DMgrLoadDoc), 0);
    EXPECT_EQ(AlertTitle(), u"The report could not be written:");
    EXPECT_TRUE(AtRest());
    std::filesystem::remove(m_documents);
}

TEST_F(ScriptVars, PromptBoxSwitchesAndTheRedrawWordsAreCommands)
{
    Play(u"ECOFF;");
    EXPECT_TRUE(prompt.off);
    // RDOFF and RDON are accepted as commands but leave the prompt box as ECOFF left it.
    Play(u"RDOFF;RDON;");
    EXPECT_TRUE(prompt.off);
    Play(u"ECON;");
    EXPECT_FALSE(prompt.off);
    EXPECT_TRUE(AtRest());
}

}  // namespace
