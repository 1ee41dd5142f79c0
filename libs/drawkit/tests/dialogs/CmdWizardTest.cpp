// The command wizard's source for the shapes of command it is meant for
// (no states; two named states in a chain; two requests giving the same
// result; prompts from the resources and typed; a right click accepted; no
// class name), and the wizard itself: its grid, a popup choice, the right
// click toggled, the file written privately on the button's press and a
// write that is refused.

#include "../../../panekit/tests/window/WinFixture.h"

#include <drawkit.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../../src/dialogs/CCmdWizardSource.h"

namespace {

using States = CCmdWizardSource::States;

constexpr uint32_t kReqPt2 = 1;
constexpr uint32_t kReqPick1 = 5;
constexpr uint32_t kReqPick1Ro = 6;

bool Has(const std::u16string& text, const std::u16string& part)
{
    return text.find(part) != std::u16string::npos;
}

size_t CountOf(const std::u16string& text, const std::u16string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The text of one generated function, from its head to the first line that
// is a lone "}".
std::u16string Function(const std::u16string& text, const std::u16string& head)
{
    const size_t at = text.find(head);
    if (at == std::u16string::npos)
        return {};
    const size_t end = text.find(u"\r\n}\r\n", at);
    return text.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at);
}

} // namespace

// The wizard on the headless display: states are set as a user sets them
// (popups, the right-click cell, typed names and prompts), and the source is
// read from the file the button's press writes.
class CmdWizardDlgTest : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        dlg = MakeDlgCmdWizard();
        ASSERT_NE(dlg, nullptr);
        grid = AsView<IDataGridCtl>(Child(600));
        ASSERT_NE(grid, nullptr);
        char16_t out[kSvcMaxPath] = {};
        MSGS_SvcExpandPath m{out, u"%Documents/cmdwizardtemp.txt"};
        pgp[hServices]->Msg(MSG_SvcExpandPath, &m);
        path = out;
        ASSERT_FALSE(path.empty());
        // The user's documents folder, which a new home may lack.
        const std::string file = FilePath();
        mkdir(file.substr(0, file.rfind('/')).c_str(), 0700);
        std::remove(file.c_str());
    }
    void TearDown() override
    {
        dlg->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
        std::remove(FilePath().c_str());
        WinFixture::TearDown();
    }
    IMObject* Child(uint32_t id) { return static_cast<IMObject*>(dlg->DlgGetCtl()->Msg(MSG_DbFindChildId, MsgParm(id))); }
    std::u16string Cell(uint32_t row, uint32_t col)
    {
        const char16_t* t = grid->GridGetCellText(row, col);
        return t ? t : u"";
    }
    void Choose(uint32_t state, uint32_t col, uint32_t entry)
    {
        MSGS_GridNotify click{grid, state + 1, col};
        dlg->Msg(MSG_GridCellChanged, &click);
        MSGS_CtlSelectorNotify chosen{int32_t(entry + 1), reinterpret_cast<void*>(uintptr_t(col)),
                                      reinterpret_cast<void*>(uintptr_t(state + 1)), 999};
        dlg->Msg(MSG_CtlSelectorNotify, &chosen);
    }
    void Press()
    {
        MSGS_BtnNotify release{604, nullptr, 0};
        dlg->Msg(MSG_BtnNotify, &release);   // the release does nothing
        MSGS_BtnNotify press{604, nullptr, 1};
        dlg->Msg(MSG_BtnNotify, &press);
    }
    // The states as a user enters them, and the source the press writes.
    std::u16string Make(const States& states, const char16_t* name = u"CCmdTest")
    {
        Child(601)->Msg(MSG_EditSetText, const_cast<char16_t*>(name));
        Child(602)->Msg(MSG_EditSetText, const_cast<char16_t*>(u"Draws a test"));
        for (uint32_t s = 0; s < CCmdWizardSource::kStates; ++s) {
            const CCmdWizardSource::State& st = states[s];
            grid->GridSetCellText(s + 1, 1, st.name.c_str());
            grid->GridSetCellText(s + 1, 4, st.prompt.c_str());
            Choose(s, 2, st.request);
            Choose(s, 3, st.cursor);
            if ((Cell(s + 1, 5) == u"yes") != st.rightClick) {
                MSGS_GridNotify click{grid, s + 1, 5};
                dlg->Msg(MSG_GridCellChanged, &click);
            }
        }
        Press();
        return ReadFile();
    }
    std::u16string ReadFile()
    {
        std::ifstream in(FilePath(), std::ios::binary);
        std::stringstream got;
        got << in.rdbuf();
        const std::string bytes = got.str();
        return std::u16string(bytes.begin(), bytes.end());
    }
    std::string FilePath() const { return std::string(path.begin(), path.end()); }

    IDialog* dlg = nullptr;
    IDataGridCtl* grid = nullptr;
    std::u16string path;
};

TEST_F(CmdWizardDlgTest, NoStatesGiveAClassThatOnlyStartsAndAborts)
{
    const std::u16string text = Make(States{});
    EXPECT_FALSE(Has(text, u"#define"));
    EXPECT_TRUE(Has(text, u"\tstate = 0;\r\n\tDoRequest();\r\n"));
    EXPECT_FALSE(Has(text, u"\tcase STATE_"));
    EXPECT_FALSE(Has(text, u"//\tReceive "));   // no receivers
    EXPECT_TRUE(Has(text, u"\tcase MSG_CmdBreak: return OnAbort();\r\n\tcase MSG_CmdRestore: return OnCmdRestore();"));
    EXPECT_TRUE(Has(text, u"\tvirtual void* Msg(MSGDISPATCH);\r\n\tvoid* OnCmdRestore(void);\r\n"));
    EXPECT_TRUE(Has(text, u"IMObject* StartCmdTest(void)\r\n"));
    EXPECT_TRUE(Has(text, u"//\tCCmdTest - Draws a test\r\n"));
    EXPECT_TRUE(Has(text, u"#include \"drawkit.h\"\r\n"));
    // The abort section follows the prompts directly, and the text ends
    // with a rule and one empty line.
    EXPECT_TRUE(Has(text, u"\treturn IM_RTN_NOTHING;\r\n}\r\n\r\n//\t====="));
    const std::u16string rule = u"//\t" + std::u16string(78, u'=') + u"\r\n\r\n";
    ASSERT_GE(text.size(), rule.size());
    EXPECT_EQ(text.substr(text.size() - rule.size()), rule);
    EXPECT_EQ(text.find(u'%'), std::u16string::npos);
}

// The two shapes of command worked through in full: the whole text is
// compared with a checked-in copy. The chain's copy is also compiled into
// this program and run through the command manager (CmdWizardRunTest.cpp).
TEST_F(CmdWizardDlgTest, WholeTextsMatchTheirGoldenCopies)
{
    States chain{};
    chain[0] = {u"FIRST", kReqPt2, 0, false, u""};
    chain[1] = {u"SECOND", kReqPick1, 0, false, u""};
    const struct {
        const char* golden;
        States states;
    } cases[] = {
        {"WizardNoStatesGolden.txt", States{}},
        {"WizardChainGolden.cpp", chain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        std::ifstream in(std::string(KV_DIALOGS_TEST_DIR) + "/" + c.golden, std::ios::binary);
        ASSERT_TRUE(in.good());
        std::stringstream golden;
        golden << in.rdbuf();
        const std::string bytes = golden.str();
        const std::u16string text = Make(c.states);
        EXPECT_EQ(text, std::u16string(bytes.begin(), bytes.end()));
    }
}

TEST_F(CmdWizardDlgTest, TwoNamedStatesChainTheirRequests)
{
    States states{};
    states[0] = {u"FIRST", kReqPt2, 0, false, u""};
    states[1] = {u"SECOND", kReqPick1, 0, false, u""};
    const std::u16string text = Make(states);
    EXPECT_TRUE(Has(text, u"//\tOur states\r\n#define STATE_FIRST\t\t0\r\n#define STATE_SECOND\t\t1\r\n\r\n"));
    EXPECT_TRUE(Has(text, u"\tvoid* OnCmdGPoint2(MSGP);\r\n\tvoid* OnCmdEnt(MSGP);\r\n"));
    EXPECT_TRUE(Has(text, u"\tcase MSG_CmdGPoint2: return OnCmdGPoint2(MPPTR);\r\n"));
    EXPECT_TRUE(Has(text, u"\tstate = STATE_FIRST;\r\n\tDoRequest();"));
    EXPECT_TRUE(Has(text, u"\tcase STATE_FIRST:\r\n\t\tCmdMgrRunCmd(u\"$REQPT2\");\r\n\t\tbreak;\r\n"));
    // A request with an empty prompt still has its prompt case.
    EXPECT_TRUE(Has(text, u"\tcase STATE_SECOND:\r\n\t\tCmdMgrPrompt(u\"\");\r\n"));

    const std::u16string point = Function(text, u"void* CCmdTest::OnCmdGPoint2(MSGP)\r\n");
    EXPECT_TRUE(Has(text, u"//\tReceive GPoint2 data\r\n"));
    EXPECT_TRUE(Has(point, u"\r\n{\r\n\tMPARMPTR(GPOINT2D*,pPt);\r\n\r\n\tswitch(state)"));
    EXPECT_TRUE(Has(point, u"\tcase STATE_FIRST:\r\n\r\n\t\t//\tDo stuff\r\n\r\n\t\tstate = STATE_SECOND;\r\n"
                           u"\t\tDoRequest();\r\n\t\tbreak;\r\n\r\n\tdefault:"));
    const std::u16string ent = Function(text, u"void* CCmdTest::OnCmdEnt(MSGP)\r\n");
    EXPECT_TRUE(Has(ent, u"\tcase STATE_SECOND:\r\n\r\n\t\t//\tDo stuff\r\n\r\n\t\t//\tEnd the command\r\n"
                         u"\t\tRelease();\r\n\t\tbreak;\r\n"));
    EXPECT_FALSE(Has(ent, u"STATE_FIRST"));
}

TEST_F(CmdWizardDlgTest, RequestsOfOneResultShareOneReceiver)
{
    States states{};
    states[0].request = kReqPick1;
    states[3].request = kReqPick1Ro;
    const std::u16string text = Make(states);
    EXPECT_EQ(CountOf(text, u"void* CCmdTest::OnCmdEnt(MSGP)"), 1u);
    const std::u16string ent = Function(text, u"void* CCmdTest::OnCmdEnt(MSGP)\r\n");
    EXPECT_TRUE(Has(ent, u"\tcase 0:"));
    EXPECT_TRUE(Has(ent, u"\tcase 3:"));
}

TEST_F(CmdWizardDlgTest, PromptsComeFromTheResourcesOrAsTypedText)
{
    States states{};
    states[0].prompt = u"RSC_PICK_POINT";
    states[2] = {u"LAST", 0, 4, false, u"Pick a point"};
    const std::u16string text = Make(states);
    EXPECT_TRUE(Has(text, u"\tcase 0:\r\n\t\tCmdMgrPrompt(RscText(RSC_PICK_POINT));\r\n"));
    // A state with a prompt and no request still has its prompt and its
    // define line, and draws its cursor.
    EXPECT_TRUE(Has(text, u"\tcase STATE_LAST:\r\n\t\tCmdMgrPrompt(u\"Pick a point\");\r\n"));
    EXPECT_TRUE(Has(text, u"#define STATE_LAST\t\t2\r\n"));
    EXPECT_TRUE(Has(text, u"\tcase STATE_LAST:\r\n"
                          u"\t\t{ MSGS_GPLineCsr line{ppt3 /* change this */, ppt3}; hGDraw->Msg(MSG_GPLineCsr, &line); }\r\n"));
    EXPECT_FALSE(Has(text, u"CmdMgrRunCmd"));
}

TEST_F(CmdWizardDlgTest, ARightClickStateGetsTheBreakReceiver)
{
    States states{};
    states[0] = {u"", kReqPt2, 0, true, u""};
    const std::u16string text = Make(states);
    EXPECT_TRUE(Has(text, u"\tvoid* OnCmdGPoint2(MSGP);\r\n\tvoid* OnCmdBreak(void);\r\n\tvoid* OnCmdRestore(void);"));
    EXPECT_TRUE(Has(text, u"\tcase MSG_CmdBreak: return OnCmdBreak();\r\n"));
    const std::u16string brk = Function(text, u"void* CCmdTest::OnCmdBreak(void)\r\n");
    EXPECT_TRUE(Has(brk, u"\tcase 0:\r\n\r\n\t\t//\tDo stuff\r\n\r\n\t\t//\tEnd the command\r\n"));
    EXPECT_TRUE(Has(brk, u"\tdefault:\r\n\t\treturn OnAbort();\r\n"));
    EXPECT_TRUE(Has(text, u"//\tReceive break - Use MSG_CmdBreak as accept default or call OnAbort\r\n"));
}

TEST_F(CmdWizardDlgTest, AnEmptyClassNameIsLeftOut)
{
    const std::u16string text = Make(States{}, u"");
    EXPECT_TRUE(Has(text, u"IMObject* Start(void)\r\n"));
    EXPECT_TRUE(Has(text, u"class  : public CCmd\r\n"));
}

TEST_F(CmdWizardDlgTest, TheGridOffersFifteenStatesAndTakesTheirChoices)
{
    ASSERT_EQ(grid->GridGetRowCount(), 16u);
    EXPECT_EQ(Cell(0, 5), u"Allow right click");
    EXPECT_EQ(Cell(15, 0), u"14");
    EXPECT_EQ(Cell(1, 2), u"-");
    EXPECT_EQ(Cell(1, 5), u"no");
    MSGS_GridNotify rightClick{grid, 1, 5};
    dlg->Msg(MSG_GridCellChanged, &rightClick);
    EXPECT_EQ(Cell(1, 5), u"yes");
    // A request chosen in its popup (entry 2 is "$REQPT2").
    MSGS_GridNotify request{grid, 1, 2};
    dlg->Msg(MSG_GridCellChanged, &request);
    MSGS_CtlSelectorNotify chosen{2, reinterpret_cast<void*>(uintptr_t(2)), reinterpret_cast<void*>(uintptr_t(1)), 999};
    dlg->Msg(MSG_CtlSelectorNotify, &chosen);
    EXPECT_EQ(Cell(1, 2), u"$REQPT2");
    grid->GridSetCellText(1, 1, u"FIRST");
    Press();
    const std::u16string text = ReadFile();
    EXPECT_TRUE(Has(text, u"#define STATE_FIRST\t\t0\r\n"));
    EXPECT_TRUE(Has(text, u"\tcase MSG_CmdBreak: return OnCmdBreak();"));
    EXPECT_TRUE(Has(text, u"class CCmdTest : public CCmd"));
    EXPECT_TRUE(Has(text, u"//\tCCmdTest - (What is this class doing?)"));
}

TEST_F(CmdWizardDlgTest, ThePressWritesAPrivateFileAndARefusedWriteLeavesNone)
{
    const std::string file = FilePath();
    Press();
    const std::u16string first = ReadFile();
    EXPECT_TRUE(Has(first, u"class CCmdTest : public CCmd\r\n"));
    struct stat st{};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A second press replaces the file with the grid as it is now.
    grid->GridSetCellText(1, 1, u"AGAIN");
    Press();
    EXPECT_TRUE(Has(ReadFile(), u"#define STATE_AGAIN\t\t0\r\n"));
    std::remove(file.c_str());

    // A folder in the file's place cannot be replaced: nothing is written.
    ASSERT_EQ(mkdir(file.c_str(), 0700), 0);
    Press();
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    rmdir(file.c_str());
}
