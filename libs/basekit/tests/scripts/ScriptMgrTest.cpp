// The script manager, played against a small command-manager double: the
// translation, pauses, nested scripts, Esc, labels and variables.

#include <KvCoreFixture.h>
#include <KvTestText.h>

#include <cstdlib>
#include <string>

namespace {

// Stands in for the command manager: collects what the scripts type.
class CmdMgrDouble : public IMObject {
public:
    // Each character the scripts send is recorded, with Enter written as '@' and Esc as '!', so a
    // whole run reads as one plain string.
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_ScriptChar: {
            const auto c = static_cast<char16_t>(MsgU32(parm));
            typed += c == kScriptEnter ? u'@' : c == kScriptEsc ? u'!' : c;
            // Typing nestOn pushes the nested script from inside character delivery, while the
            // outer script is still playing.
            if (c == nestOn && nested)
                GPObj<IScriptMgr>(hScriptMgr)->ScriptRunText(nested);
            break;
        }
        case MSG_ScriptStarted: ++started; break;
        case MSG_CmdMgrScriptRestore:
            // Each restore notice takes a copy of the pause prompt, which is empty when the prompt
            // handle is null.
            ++restores;
            prompt = pgp[hScriptPausePrompt] ? KvNarrow(reinterpret_cast<const char16_t*>(pgp[hScriptPausePrompt])) : "";
            break;
        case MSG_CmdMgrScriptStopped: ++stops; break;
        }
        return nullptr;
    }
    std::u16string typed;
    int started = 0, restores = 0, stops = 0;
    std::string prompt;
    char16_t nestOn = 0;
    const char16_t* nested = nullptr;
};

class WinMgrDouble : public IMObject {
public:
    // MSG_WinMgrEscPending is answered with escPending, and every other message with false.
    void* Msg(uint32_t id, void*) override { return MRTNVAL(id == MSG_WinMgrEscPending && escPending); }
    bool escPending = false;
};

class AppDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_ScriptLine)
            lines.push_back(KvNarrow(static_cast<const char16_t*>(parm)));
        return nullptr;
    }
    std::vector<std::string> lines;
};

class ScriptTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // The script manager's work goes through this queue, so nothing is typed until Play
        // dispatches it.
        pgp[hMsgQueue] = MakeMsgQueue2(MQTYPE_OWNER);
        pgp[hCmdMgr] = &m_cmd;
        pgp[hWinMgr] = &m_win;
        m_mgr = MakeScriptMgr();
        pgp[hScriptMgr] = m_mgr;
    }
    void TearDown() override
    {
        // Releasing the manager must clear both its own handle and the pause prompt. The doubles
        // are fixture members, so their handles are cleared before the base fixture tears down.
        m_mgr->Release();
        EXPECT_EQ(pgp[hScriptMgr], nullptr);
        EXPECT_EQ(pgp[hScriptPausePrompt], nullptr);
        pgp[hCmdMgr] = nullptr;
        pgp[hWinMgr] = nullptr;
        pgp[hApplication] = nullptr;
        KvCoreFixture::TearDown();   // the system object frees the main queue
    }
    void Play() { GPObj<IMsgQueue>(hMsgQueue)->MQDispatch(); }
    std::string Typed() { return KvNarrow(m_cmd.typed.c_str()); }
    std::string Run(const char16_t* script)
    {
        // The record is cleared, the script is started and the queue is dispatched, so the result
        // is everything the command double got from that one script.
        m_cmd.typed.clear();
        m_mgr->ScriptRunText(script);
        Play();
        return Typed();
    }

    CmdMgrDouble m_cmd;
    WinMgrDouble m_win;
    IScriptMgr* m_mgr = nullptr;
};

} // namespace

TEST_F(ScriptTest, ScriptsAreTypedWithTheirTranslation)
{
    // A ';' outside quotes becomes Enter and a '|' becomes Esc. A line starting with '/' or ':' is
    // dropped, "//" ends a line's text, and a backslash keeps the next character as it is. A line
    // break inside a script becomes a space, as "C D" shows.
    struct Case { const char16_t* script; const char* typed; } cases[] = {
        {u"LINE2;0,0;1,1;;", "LINE2@0,0@1,1@@"},
        {u"/ this is a comment\nA", "A"},
        {u"TEXT \"a;b\";", "TEXT \"a;b\"@"},
        {u"'x/y'|", "'x/y'!"},
        {u"\\;\\|;", ";|@"},
        {u":label\r\nB;", "B@"},
        {u"C // trailing\r\nD", "C D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.script), c.typed) << c.typed;
    // Each of the seven runs sent one start notice, while the empty and null scripts send none.
    EXPECT_EQ(m_cmd.started, 7);
    EXPECT_FALSE(m_mgr->ScriptIsRunning());
    m_mgr->ScriptRunText(u"");
    m_mgr->ScriptRunText(nullptr);
    EXPECT_EQ(m_cmd.started, 7);
}

TEST_F(ScriptTest, RawTranslationKeepsCommentsAndBars)
{
    m_mgr->ScriptSetRaw(true);
    // In raw mode '/', ':' and '|' are typed as they are and the line break disappears, while a
    // ';' outside quotes still becomes Enter.
    EXPECT_EQ(Run(u"a/b:c|\r\n\";\";"), "a/b:c|\";\"@");
}

TEST_F(ScriptTest, PausesWaitForContinueUnlessHeld)
{
    // "^D" pauses the script after "A;"; the command manager gets one restore notice with an empty
    // prompt, and the script is still running.
    EXPECT_EQ(Run(u"A;^D;B;"), "A@");
    EXPECT_TRUE(m_mgr->ScriptIsRunning());
    EXPECT_EQ(m_cmd.restores, 1);
    EXPECT_EQ(m_cmd.prompt, "");
    m_mgr->ScriptEndStmt();          // while paused: Enter to the target
    EXPECT_EQ(Typed(), "A@@");
    // While the script is held, ScriptContinue has no effect; once the hold is released, the rest
    // of the script, "B;", plays.
    m_mgr->ScriptHold(true);
    m_mgr->ScriptContinue();
    Play();
    EXPECT_EQ(Typed(), "A@@");
    m_mgr->ScriptHold(false);
    m_mgr->ScriptContinue();
    Play();
    EXPECT_EQ(Typed(), "A@@B@");

    // The text after "^D" up to ';' becomes the prompt. "$(live=Say it)" pauses with "Say it", and
    // "$(LIVE)" pauses again with no prompt, so the name matches in any case.
    EXPECT_EQ(Run(u"^DPick a point;X$(live=Say it)Y$(LIVE)Z"), "");
    EXPECT_EQ(m_cmd.prompt, "Pick a point");
    m_mgr->ScriptContinue();
    Play();
    EXPECT_EQ(Typed(), "X");
    EXPECT_EQ(m_cmd.prompt, "Say it");
    m_mgr->ScriptContinue();
    Play();
    EXPECT_EQ(m_cmd.prompt, "");
    EXPECT_EQ(pgp[hScriptPausePrompt], nullptr);
    m_mgr->ScriptContinue();
    Play();
    EXPECT_EQ(Typed(), "XYZ");
}

TEST_F(ScriptTest, AScriptPushedInsideAnotherPlaysFirst)
{
    m_cmd.nestOn = u'x';
    m_cmd.nested = u"in;";
    // The nested "in;" plays as soon as 'x' is typed, before the outer script's ';' that follows
    // it, which gives "axin@@b@".
    EXPECT_EQ(Run(u"ax;b;"), "axin@@b@");
    // The last character of the outer script: the outer is gone first.
    EXPECT_EQ(Run(u"ax"), "axin@");
}

TEST_F(ScriptTest, EscDropsEveryScriptAndTellsTheCommandManager)
{
    m_win.escPending = true;
    // With Esc pending, nothing is typed, the script ends and the command manager gets one stopped
    // notice.
    EXPECT_EQ(Run(u"A;B;"), "");
    EXPECT_FALSE(m_mgr->ScriptIsRunning());
    EXPECT_EQ(m_cmd.stops, 1);
}

TEST_F(ScriptTest, PopAndAbortDropScripts)
{
    m_mgr->ScriptRunText(u"outer;");
    m_mgr->ScriptRunText(u"inner;");
    // ScriptPop drops the script pushed last before it types anything.
    m_mgr->ScriptPop();
    Play();
    EXPECT_EQ(Typed(), "outer@");
    m_mgr->ScriptRunText(u"one");
    m_mgr->ScriptRunText(u"two");
    // ScriptAbortAll ends both scripts at once, with no dispatch needed.
    m_mgr->ScriptAbortAll();
    EXPECT_FALSE(m_mgr->ScriptIsRunning());
}

TEST_F(ScriptTest, GotoMovesToTheLabelLine)
{
    m_mgr->ScriptRunText(u"A;\n:Skip\nB;\r\n:END\r\nC;");
    // Labels must match the whole name, in any case, so "SKI" fails and "end" finds ":END"; play
    // resumes on the line after the label.
    EXPECT_FALSE(m_mgr->ScriptGoto(u"missing"));
    EXPECT_FALSE(m_mgr->ScriptGoto(u"SKI"));
    EXPECT_TRUE(m_mgr->ScriptGoto(u"end"));
    Play();
    EXPECT_EQ(Typed(), "C@");
    EXPECT_FALSE(m_mgr->ScriptGoto(u"end"));   // no current script
}

TEST_F(ScriptTest, VariablesAndTheirReferences)
{
    // The first set, of "WIDTH", returns false and the second, of "width", returns true; lookups
    // and references ignore case.
    EXPECT_FALSE(m_mgr->ScriptSetVar(u"WIDTH", u"12"));
    EXPECT_TRUE(m_mgr->ScriptSetVar(u"width", u"14"));
    EXPECT_EQ(KvNarrow(m_mgr->ScriptGetVar(u"Width")->StrText()), "14");
    EXPECT_EQ(KvNarrow(m_mgr->ScriptExpandVars(u"$(WIDTH)")), "14");
    // Only a value that is exactly "$(NAME)" expands; extra text on either side, or an unknown
    // name, gives null.
    EXPECT_EQ(m_mgr->ScriptExpandVars(u"a$(WIDTH)"), nullptr);
    EXPECT_EQ(m_mgr->ScriptExpandVars(u"$(WIDTH)b"), nullptr);
    EXPECT_EQ(m_mgr->ScriptExpandVars(u"$(NONE)"), nullptr);
    m_mgr->ScriptSetVar(u"LIVE", u"x");
    // LIVE is stored, as NameCount shows, but it does not expand.
    EXPECT_EQ(m_mgr->ScriptExpandVars(u"$(live)"), nullptr);
    EXPECT_EQ(m_mgr->ScriptVarTree()->NameCount(), 2u);
    m_mgr->ScriptClearVars();
    EXPECT_EQ(m_mgr->ScriptGetVar(u"WIDTH"), nullptr);
}

TEST_F(ScriptTest, WithoutACommandManagerLinesGoToTheApplication)
{
    AppDouble app;
    pgp[hApplication] = &app;
    // With no command manager, each statement goes to the application as one line without its ';'.
    pgp[hCmdMgr] = nullptr;
    m_mgr->ScriptRunText(u"first line;second;");
    Play();
    EXPECT_EQ(app.lines, (std::vector<std::string>{"first line", "second"}));

    // With a target of its own choosing, the target gets the characters.
    CmdMgrDouble other;
    // A set target gets the characters in place of the application; it is reset to null afterward
    // so the manager keeps no pointer to the local double.
    m_mgr->ScriptSetTarget(&other);
    m_mgr->ScriptRunText(u"z;");
    Play();
    EXPECT_EQ(KvNarrow(other.typed.c_str()), "z@");
    m_mgr->ScriptSetTarget(nullptr);
}

TEST_F(ScriptTest, ScriptFilesAndEndStatements)
{
    const std::string file = std::string(std::getenv("HOME")) + "/run.scr";
    KvWriteBytes(file, "ZOOM;E\r\n");
    EXPECT_TRUE(m_mgr->ScriptRunFile(KvWide(file).c_str()));
    Play();
    // The file's trailing CRLF adds nothing after "E".
    EXPECT_EQ(Typed(), "ZOOM@E");
    EXPECT_FALSE(m_mgr->ScriptRunFile(u"%AppData/none.scr"));
    m_mgr->ScriptEndStmt();          // not paused: a script of ";"
    Play();
    EXPECT_EQ(Typed(), "ZOOM@E@");
    // The manager answers MSG_ScriptCmdDone with null.
    EXPECT_EQ(m_mgr->Msg(MSG_ScriptCmdDone, nullptr), nullptr);
}
