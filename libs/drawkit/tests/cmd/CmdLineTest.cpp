// Typed lines through the manager: the order in which a name at rest is
// resolved, repeat, keys, accelerators, the right button, paste and web
// page commands.

#include "CmdDoubles.h"
#include "CmdFixture.h"

namespace {

class CmdLine : public CmdFixture {
protected:
    void SetUp() override
    {
        CmdFixture::SetUp();
        RegisterTestCommands();
    }
    std::vector<std::string>& Ran() { return TestStarts::Get().ran; }
    std::u16string Line() { return mgr->CmdMgrGetLine(); }
};

TEST_F(CmdLine, ANameAtRestIsResolvedInItsOrder)
{
    // Each name is known to the places the case lists; the first place in
    // the order (document, immediate keyword, immediate registry, base
    // keyword, macro, command registry) takes it.
    doc->ownNames[u"DOCFOO"] = CMDSTART_DONE;
    pgp[hCurDoc] = doc.get();
    mgr->CmdMgrRegister(u"DOCFOO", &StartCmdFoo);
    mgr->CmdMgrRegisterImm(u"IMMFOO", &StartImmFoo);
    mgr->CmdMgrRegister(u"IMMFOO", &StartCmdFoo);
    mgr->CmdMgrRegister(u"MACFOO", &StartCmdFoo);
    macros.names.insert(u"MACFOO");
    mgr->CmdMgrRegister(u"CMDFOO", &StartCmdFoo);
    mgr->CmdMgrRegisterImm(u"REDRAW", &StartImmFoo);   // a keyword wins over the registry
    mgr->CmdMgrRegister(u"SAVE", &StartCmdFoo);        // so does a base keyword

    const struct Case {
        const char16_t* typed;
        std::vector<std::string> ran;
        uint32_t docMgrMsg;   // what the document manager must have got, or 0
    } cases[] = {
        {u"DOCFOO", {}, 0},
        {u"immfoo", {"imm"}, 0},
        {u"MACFOO", {}, 0},
        {u"CmdFoo", {"cmd"}, 0},
        {u"redraw", {}, MSG_DMgrRedrawAll},
        {u"SAVE", {}, MSG_DMgrSave},
    };
    for (const Case& c : cases) {
        Ran().clear();
        docMgr.got.clear();
        Type(c.typed);
        EXPECT_EQ(Ran(), c.ran) << Ascii(c.typed);
        if (c.docMgrMsg) {
            EXPECT_EQ(docMgr.Count(c.docMgrMsg), 1) << Ascii(c.typed);
        }
        EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]) << Ascii(c.typed);
    }
    EXPECT_EQ(macros.ran.back(), u"CmdFoo");   // the macros are asked before the registry
}

TEST_F(CmdLine, AnUnknownNameAlertsStopsScriptsAndIsNotRepeated)
{
    Type(u"NOSUCH");
    EXPECT_EQ(AlertTitle(), u"Unable to complete command:");
    EXPECT_EQ(AlertText(), u"Unknown command: NOSUCH");
    EXPECT_EQ(scripts.Count(MSG_ScriptAbortAll), 1);
    EXPECT_EQ(std::u16string(mgr->CmdMgrGetName()), u"");
    // An empty Enter now only hides the prompt box.
    prompt.got.clear();
    Type(u"");
    EXPECT_TRUE(Ran().empty());
    EXPECT_EQ(prompt.Count(MSG_CmdMgrHidePrompt), 1);
}

TEST_F(CmdLine, APointModifiersWordAtRestSaysWhenItWorks)
{
    // The snap entries of the menus type these words; with no point asked
    // they have nothing to act on.
    for (const char16_t* word : {u"EPTS", u"cen", u"MID2"}) {
        ClearAlert();
        Type(word);
        EXPECT_EQ(AlertText(), u"Works only while a point is asked: " + std::u16string(word));
        EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
    }
    EXPECT_EQ(scripts.Count(MSG_ScriptAbortAll), 3) << "the entry's script goes no further";
}

TEST_F(CmdLine, StartStatusesShowTheirTexts)
{
    mgr->CmdMgrRegister(u"BADDOC", &StartInvalidDoc);
    mgr->CmdMgrRegister(u"NOTHERE", &StartUnsupported);
    Type(u"BADDOC");
    EXPECT_EQ(AlertText(), u"Command not valid for current document: ");
    Type(u"NOTHERE");
    EXPECT_EQ(AlertText(), u"Command unsupported ");
}

TEST_F(CmdLine, AnEmptyEnterRepeatsTheLastCommandAndThePromptNamesIt)
{
    Type(u"line2");
    TestStarts::Get().request->Release();   // the chain ends
    prompt.prompts.clear();
    Type(u"");
    EXPECT_EQ(Ran(), (std::vector<std::string>{"LINE2", "$REQPT2", "LINE2", "$REQPT2"}));
    TestStarts::Get().request->Release();
    ASSERT_FALSE(prompt.prompts.empty());
    EXPECT_EQ(prompt.prompts.back(), u"Command [line2]: ");
}

TEST_F(CmdLine, ACommandThatIsNotRepeatableIsNotRepeated)
{
    mgr->CmdMgrRegister(u"OTHER", &StartTestOther);
    Type(u"OTHER");
    pgp[hCurCmd]->Release();
    Ran().clear();
    Type(u"");
    EXPECT_TRUE(Ran().empty());
}

TEST_F(CmdLine, KeysGoToAFocusedControlOrTheCommandBeforeTheLine)
{
    MsgRecorder focused;
    focused.answers[MSG_CtlKey] = IM_RTN_TRUE;
    winMgr.answers[MSG_WinMgrGetKeyTarget] = &focused;
    EXPECT_EQ(pgp[hCmdMgr]->Msg(MSG_CtlKey, MsgParm(u'A')), IM_RTN_TRUE);
    EXPECT_EQ(Line(), u"");
    winMgr.answers.erase(MSG_WinMgrGetKeyTarget);

    Type(u"LINE2");
    TestStarts::Get().request->takesKey = u'X';
    Type(u"XY", false);
    EXPECT_EQ(Line(), u"Y");
}

TEST_F(CmdLine, OnlyCharactersAndBackspaceAreTyped)
{
    const struct Case {
        std::vector<uint32_t> keys;
        const char16_t* line;
    } cases[] = {
        {{u'a', u'b', 8}, u"a"},
        {{u'a', KEY_F1, KEY_UP, 3}, u"a"},   // function, named and control keys are dropped
        {{u'a', 26}, u"a"},                  // Ctrl+Z on a typed line types nothing
        {{8}, u""},                          // Backspace on an empty line
        {{u'a', u' ', u'b'}, u"a b"},        // Space is typed where it is no Enter
    };
    // A request that takes Space as a character.
    Type(u"LINE2");
    for (const Case& c : cases) {
        mgr->CmdMgrClearLine();
        for (uint32_t k : c.keys)
            mgr->CmdMgrKey(k);
        EXPECT_EQ(Line(), c.line);
    }
    EXPECT_EQ(masterList.Count(MSG_DbMLUndo), 0);
}

TEST_F(CmdLine, SpaceEntersTheLineWhereTheCommandSaysSo)
{
    Type(u"LINE2");
    TestStarts::Get().request->spaceIsEnter = true;
    CmdLog().clear();
    Type(u"1,2 ", false);
    EXPECT_EQ(CmdLog(), (std::vector<std::string>{"$REQPT2:text:1,2"}));
    EXPECT_EQ(Line(), u"");
}

TEST_F(CmdLine, EscClearsTheLineAndAbortsTheCommand)
{
    Type(u"LINE2");
    Type(u"12", false);
    mgr->CmdMgrKey(27);
    EXPECT_EQ(Line(), u"");
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
}

TEST_F(CmdLine, AcceleratorsOnAnEmptyLineEnterTheirKeywords)
{
    mgr->CmdMgrKey(26);   // Ctrl+Z: UNDO
    mgr->CmdMgrKey(25);   // Ctrl+Y: REDO
    mgr->CmdMgrKey(16);   // Ctrl+P: PRINT
    EXPECT_EQ(masterList.Ids({MSG_DbMLUndo, MSG_DbMLRedo}), (std::vector<uint32_t>{MSG_DbMLUndo, MSG_DbMLRedo}));
    EXPECT_EQ(docMgr.Count(MSG_DMgrPrint), 1);
    EXPECT_EQ(Line(), u"");
}

TEST_F(CmdLine, TheDocumentsMenuAcceleratorsComeFirst)
{
    pgp[hCsrDoc] = doc.get();
    MsgRecorder csrDoc;
    csrDoc.answers[MSG_DocGetMenuSet] = MsgParm(5);
    pgp[hCsrDoc] = &csrDoc;
    menuMgr.hook = [](uint32_t id, void* parm, void** r) {
        if (id != MSG_MenuMgrAccelerator)
            return false;
        auto* a = static_cast<MSGS_MenuMgrAccelerator*>(parm);
        *r = MsgParmBool(a->set == 5 && a->key == 26);
        return true;
    };
    mgr->CmdMgrKey(26);
    EXPECT_EQ(menuMgr.Count(MSG_MenuMgrAccelerator), 1);
    EXPECT_EQ(masterList.Count(MSG_DbMLUndo), 0);
    mgr->CmdMgrKey(19);   // not in the menu: SAVE
    EXPECT_EQ(docMgr.Count(MSG_DMgrSave), 1);
}

TEST_F(CmdLine, ScriptCharactersAreNeverTakenByTheMenusAccelerators)
{
    // The drawing's menu has "R" for RECT, as a menu item "Rectangle<tab>R"
    // gives it; taking it runs "RECT;" as a script, as the menu manager does.
    MsgRecorder csrDoc;
    csrDoc.answers[MSG_DocGetMenuSet] = MsgParm(5);
    pgp[hCsrDoc] = &csrDoc;
    menuMgr.hook = [this](uint32_t id, void* parm, void** r) {
        if (id != MSG_MenuMgrAccelerator)
            return false;
        const bool taken = static_cast<MSGS_MenuMgrAccelerator*>(parm)->key == u'R';
        if (taken)
            scripts.Msg(MSG_ScriptRunText, const_cast<char16_t*>(u"RECT;"));
        *r = MsgParmBool(taken);
        return true;
    };
    mgr->CmdMgrRegister(u"RECT", &StartCmdFoo);
    mgr->CmdMgrRegister(u"REDOX", &StartImmFoo);

    // The script manager types the menu's command, or any script line that
    // begins with the letter: every letter reaches the line.
    const struct Case {
        const char16_t* script;
        std::vector<std::string> ran;
    } cases[] = {
        {u"RECT", {"cmd"}},
        {u"REDOX", {"imm"}},
    };
    for (const Case& c : cases) {
        Ran().clear();
        scripts.texts.clear();
        for (const char16_t* k = c.script; *k; ++k)
            mgr->Msg(MSG_ScriptChar, MsgParm(*k));
        mgr->Msg(MSG_ScriptChar, MsgParm(13));
        EXPECT_EQ(Ran(), c.ran) << Ascii(c.script);
        EXPECT_TRUE(scripts.texts.empty()) << Ascii(c.script);
    }
    EXPECT_EQ(menuMgr.Count(MSG_MenuMgrAccelerator), 0);

    // The user's own R on an empty line is still the menu's accelerator.
    mgr->CmdMgrKey(u'R');
    EXPECT_EQ(menuMgr.Count(MSG_MenuMgrAccelerator), 1);
    EXPECT_EQ(scripts.texts.size(), 1u);
    EXPECT_EQ(Line(), u"");
}

TEST_F(CmdLine, TheRightButtonEntersATypedLine)
{
    EXPECT_FALSE(mgr->CmdMgrRightPress());
    Type(u"LINE2", false);
    EXPECT_TRUE(mgr->CmdMgrRightPress());
    EXPECT_EQ(Ran(), (std::vector<std::string>{"LINE2", "$REQPT2"}));
}

TEST_F(CmdLine, PastedTextRunsAsAScriptOnlyWithoutHiddenLineEnds)
{
    const char16_t* pasted = nullptr;
    winMgr.hook = [&pasted](uint32_t id, void*, void** r) {
        if (id != MSG_WinMgrPasteText)
            return false;
        *r = pasted ? MakeStr(pasted) : nullptr;
        return true;
    };
    const struct Case {
        const char16_t* text;
        bool runsAtOnce;
    } cases[] = {
        {u"ZEXT", true},
        {u"12,5", true},
        {u"\"a;b|c\"", true},          // quoted: typed as characters
        {u"a\\;b", true},              // escaped
        {u"LINE2;0,0;5,5;;", false},   // enters lines: asked first
        {u"ERASE|", false},
        {u"'x';QUIT;", false},
    };
    for (const Case& c : cases) {
        scripts.texts.clear();
        pasted = c.text;
        mgr->CmdMgrKey(22);
        // No ask box can open here, so a text that needs a yes never runs.
        EXPECT_EQ(scripts.texts.size(), c.runsAtOnce ? 1u : 0u) << Ascii(c.text);
    }
    pasted = nullptr;
    prompt.got.clear();
    mgr->CmdMgrKey(22);   // an empty clipboard changes nothing but the box
    EXPECT_EQ(prompt.Count(MSG_CtlDraw), 1);
}

TEST_F(CmdLine, AYesForNoWaitingTextRunsNothing)
{
    int other = 0;
    MSGS_DlgAskResult yes{DLGASK_BUTTON130, nullptr, &other};
    pgp[hCmdMgr]->Msg(MSG_DlgAskResult, &yes);
    MSGS_DlgAskResult none{DLGASK_BUTTON130, nullptr, nullptr};
    pgp[hCmdMgr]->Msg(MSG_DlgAskResult, &none);
    EXPECT_TRUE(scripts.texts.empty());
}

TEST_F(CmdLine, APageCommandRunsOnlyFromAPageAddressWithTheCommandMark)
{
    std::u16string noMark = u"file:///tmp/page.html";
    EXPECT_FALSE(mgr->CmdMgrWebRunCmd(noMark.data()));
    EXPECT_EQ(noMark, u"file:///tmp/page.html");

    std::u16string outside = u"file:///tmp/page.html?cmd=ZEXT";
    EXPECT_TRUE(mgr->CmdMgrWebRunCmd(outside.data()));
    EXPECT_EQ(std::u16string(outside.c_str()), u"file:///tmp/page.html");   // cut at the '?'
    // A page outside the program's own pages needs a yes, and none can be given here.
    EXPECT_TRUE(scripts.texts.empty());
}

TEST_F(CmdLine, TheAlertCommandAsksForATitleAndAText)
{
    mgr->CmdMgrRegister(u"$REQTEXT", &StartTextRequest);
    Type(u"ALERT");
    ASSERT_NE(pgp[hCurCmd], pgp[hBaseCmd]);
    EXPECT_EQ(prompt.prompts.back(), u"Alert dialog title:");
    Type(u"Heads up");
    EXPECT_EQ(prompt.prompts.back(), u"Alert dialog text:");
    Type(u"The disk is full");
    EXPECT_EQ(AlertTitle(), u"Heads up");
    EXPECT_EQ(AlertText(), u"The disk is full");
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
}

TEST_F(CmdLine, ScriptCharactersAreTypedLikeKeys)
{
    for (char16_t c : std::u16string(u"LINE2\r"))
        pgp[hCmdMgr]->Msg(MSG_ScriptChar, MsgParm(c == u'\r' ? 13u : uint32_t(c)));
    EXPECT_EQ(Ran(), (std::vector<std::string>{"LINE2", "$REQPT2"}));
    pgp[hCmdMgr]->Msg(MSG_ScriptChar, MsgParm(u'7'));
    pgp[hCmdMgr]->Msg(MSG_ScriptStarted, nullptr);
    EXPECT_EQ(Line(), u"");
}

TEST_F(CmdLine, TheManagerPassesPromptMessagesToTheBox)
{
    GPOINT3D pt{4, 5, 6};
    mgr->CmdMgrSetLastPt(&pt);
    EXPECT_EQ(mgr->CmdMgrGetLastPt()->y, 5);
    mgr->CmdMgrEcho(u"abc");
    EXPECT_EQ(prompt.echoes.back(), u"abc");
    // Off: focus and show requests are ignored, and the state is answered.
    EXPECT_TRUE(mgr->CmdMgrIsPromptOn());
    mgr->CmdMgrPromptOff();
    EXPECT_FALSE(mgr->CmdMgrIsPromptOn());
    winMgr.got.clear();
    prompt.got.clear();
    mgr->CmdMgrFocus();
    mgr->CmdMgrShowPrompt();
    EXPECT_EQ(winMgr.Count(MSG_WinMgrSetFocus), 0);
    EXPECT_EQ(prompt.Count(MSG_CmdMgrShowPrompt), 0);
    mgr->CmdMgrPromptOn();
    mgr->CmdMgrFocus();
    EXPECT_EQ(winMgr.Count(MSG_WinMgrSetFocus), 1);
}

TEST_F(CmdLine, AMessageShowsTheBoxHiddenAtRestUnlessThePromptIsSwitchedOff)
{
    // At rest the box is off until a key is typed.
    mgr->Msg(MSG_CmdBackToBase, nullptr);
    ASSERT_TRUE(prompt.off);
    MSGS_CmdMgrShowMsg msg{u"Printed to /d/plan.pdf", 1};
    mgr->Msg(MSG_CmdMgrShowMsg, &msg);
    EXPECT_FALSE(prompt.off);
    EXPECT_EQ(prompt.Count(MSG_CmdMgrShowMsg), 1);
    // Switched off by the user it stays off.
    mgr->CmdMgrPromptOff();
    prompt.got.clear();
    mgr->Msg(MSG_CmdMgrShowMsg, &msg);
    EXPECT_TRUE(prompt.off);
    EXPECT_EQ(prompt.Count(MSG_CmdMgrShowMsg), 1);
    EXPECT_EQ(prompt.Count(MSG_CmdMgrPromptOn), 0);
}

TEST_F(CmdLine, ThePromptFollowsTheCursorDuringACommandOnly)
{
    Type(u"LINE2");
    prompt.got.clear();
    mgr->CmdMgrPromptAt(nullptr, 112, 223);
    auto* at = static_cast<MSGS_CmdMgrPromptAt*>(prompt.LastParm(MSG_CmdMgrPromptAt));
    ASSERT_NE(at, nullptr);
    EXPECT_FALSE(prompt.off);
    mgr->CmdMgrAbortAll();
    mgr->CmdMgrPromptAt(nullptr, 10, 10);
    EXPECT_TRUE(prompt.off);
}

}  // namespace
