// The script manager's translation, table by table: what each script text
// hands on to the command manager (Enter shown as '@', Esc as '!'), in the
// ordinary and the raw reading, with pauses and labels.

#include <KvCoreFixture.h>
#include <KvTestText.h>

#include <string>

namespace {

class TranslationCmdDouble : public IMObject {
public:
    // Each character is appended as typed, with Enter as '@' and Esc as '!'. A restore counts one
    // pause and appends the prompt found in the pause-prompt slot, or "-" when that slot is empty.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_ScriptChar) {
            const auto c = static_cast<char16_t>(MsgU32(parm));
            typed += c == kScriptEnter ? u'@' : c == kScriptEsc ? u'!' : c;
        } else if (id == MSG_CmdMgrScriptRestore) {
            ++pauses;
            const auto* text = reinterpret_cast<const char16_t*>(pgp[hScriptPausePrompt]);
            prompts += text ? KvNarrow(text) : "-";
        }
        return nullptr;
    }
    std::u16string typed;
    int pauses = 0;
    std::string prompts;
};

class ScriptTranslation : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // The script manager's output is seen only after the queue is dispatched, which is why Run
        // and the tests call Play before reading typed.
        pgp[hMsgQueue] = MakeMsgQueue2(MQTYPE_OWNER);
        // The command slot points at the double before the script manager is made.
        pgp[hCmdMgr] = &m_cmd;
        pgp[hScriptMgr] = MakeScriptMgr();
    }
    void TearDown() override
    {
        pgp[hScriptMgr]->Release();
        pgp[hCmdMgr] = nullptr;
        KvCoreFixture::TearDown();
    }
    IScriptMgr* Scripts() { return GPObj<IScriptMgr>(hScriptMgr); }
    void Play() { GPObj<IMsgQueue>(hMsgQueue)->MQDispatch(); }
    std::string Run(const std::string& text, bool raw = false)
    {
        m_cmd.typed.clear();
        // Raw mode applies only to this run and is switched back off, so later cases read the
        // ordinary way.
        Scripts()->ScriptSetRaw(raw);
        Scripts()->ScriptRunText(KvWide(text).c_str());
        Play();
        Scripts()->ScriptSetRaw(false);
        return KvNarrow(m_cmd.typed.c_str());
    }

    TranslationCmdDouble m_cmd;
};

TEST_F(ScriptTranslation, EachCharacterIsHandedOnAsTheTableSays)
{
    const struct {
        const char* script;
        const char* typed;
    } cases[] = {
        {"ZOUT;ZOUT;", "ZOUT@ZOUT@"},
        {"ZOUT;\r\nZOUT;\n", "ZOUT@ZOUT@"},
        {"ZO\nUT;", "ZOUT@"},
        {"LINE|", "LINE!"},
        {"10/2;", "10"},
        {"10\\/2;", "10/2@"},
        {"\"10/2\";", "\"10/2\"@"},
        {"'a;b|c:d';", "'a;b|c:d'@"},
        {"\"a'b;c\";", "\"a'b@c\";"},            // one state for both quotes
        {"\"a\\\"b;\";", "\"a\"b;\"@"},          // the backslash inside quotes too
        {"A// comment ; | \nB;", "AB@"},
        {":LABEL\nX;", "X@"},
        {"X:rest\nY;", "XY@"},
        {"\\;\\|\\\\;", ";|\\@"},
        {"C\\", "C"},                            // a backslash at the end hands on nothing
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(c.script), c.typed);
    }
}

TEST_F(ScriptTranslation, TheRawReadingKeepsColonsSlashesAndBars)
{
    const struct {
        const char* script;
        const char* typed;
    } cases[] = {
        {"http://a.b/c|d;", "http://a.b/c|d@"},
        {"x\ny;", "xy@"},
        {"'a;b';", "'a;b'@"},
        {"a\\;b;", "a;b@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(c.script, true), c.typed);
    }
}

TEST_F(ScriptTranslation, PauseMarksAreTakenOutAndGiveTheirText)
{
    const struct {
        const char* script;
        const char* before;
        const char* prompt;
        const char* after;
    } cases[] = {
        {"A^D;B;", "A", "-", "B@"},
        {"A^DPick a point;B;", "A", "Pick a point", "B@"},
        {"A$(LIVE)B;", "A", "-", "B@"},
        {"A$(live)B;", "A", "-", "B@"},
        {"A$(LIVE=Corner)B;", "A", "Corner", "B@"},
        {"// x^D;\nB;", "", "-", "B@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        m_cmd.pauses = 0;
        m_cmd.prompts.clear();
        EXPECT_EQ(Run(c.script), c.before);
        EXPECT_EQ(m_cmd.pauses, 1);
        EXPECT_EQ(m_cmd.prompts, c.prompt);
        m_cmd.typed.clear();
        Scripts()->ScriptContinue();
        Play();
        EXPECT_EQ(KvNarrow(m_cmd.typed.c_str()), c.after);
        // Continuing clears the pause prompt slot.
        EXPECT_EQ(pgp[hScriptPausePrompt], nullptr);
    }
}

TEST_F(ScriptTranslation, EveryStepStartsOutsideQuotes)
{
    // The quote opened before the pause does not reach the next step: the
    // semicolon after it is Enter again.
    EXPECT_EQ(Run("\"A^D;B;"), "\"A");
    m_cmd.typed.clear();
    Scripts()->ScriptContinue();
    Play();
    EXPECT_EQ(KvNarrow(m_cmd.typed.c_str()), "B@");
}

TEST_F(ScriptTranslation, AnUnfinishedMarkReadsNothingBeyondTheText)
{
    // A mark with no end is handed on character for character, with no pause and no Enter.
    EXPECT_EQ(Run("A^Dnever ends"), "A^Dnever ends");
    EXPECT_EQ(Run("A$(LIVE=open"), "A$(LIVE=open");
    EXPECT_EQ(m_cmd.pauses, 0);
}

TEST_F(ScriptTranslation, LabelsAreSkippedAndFoundByGoto)
{
    m_cmd.typed.clear();
    Scripts()->ScriptRunText(KvWide("A;^D;B;\n:END\nC;").c_str());
    Play();
    EXPECT_EQ(KvNarrow(m_cmd.typed.c_str()), "A@");
    // Goto finds ":END" in a different case. typed is not cleared, so the output after continuing
    // is "A@C@".
    EXPECT_TRUE(Scripts()->ScriptGoto(u"end"));
    Scripts()->ScriptContinue();
    Play();
    EXPECT_EQ(KvNarrow(m_cmd.typed.c_str()), "A@C@");
    // Once the script has run out, there is no label left to jump to.
    EXPECT_FALSE(Scripts()->ScriptGoto(u"END"));   // nothing runs any more
}

TEST_F(ScriptTranslation, ATextEndingInACommentLeavesTheOuterScriptAlone)
{
    // The inner text ends inside a comment; the outer one goes on as it was.
    m_cmd.typed.clear();
    Scripts()->ScriptRunText(u"X;");
    Scripts()->ScriptRunText(u"A//no line end");
    Play();
    // The text started last runs first, so "A" comes before the outer "X@".
    EXPECT_EQ(KvNarrow(m_cmd.typed.c_str()), "AX@");
}

} // namespace
