#pragma once
// The command manager as the program makes it, with doubles for what it
// talks to: the window, document and menu managers, the script manager,
// the master list, the subscription object, the prompt box and the macro
// manager. The framework's own texts of the command engine are loaded into
// a real resource manager, so alerts can be read back from the standard
// blocks the alert box fills.

#include <KvCoreFixture.h>
#include <drawkit.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/FixtureDocument.h"
#include "CmdDoubles.h"
#include "../support/MsgRecorder.h"
#include "../support/SessionDouble.h"

// The prompt box: keeps the last point and whether it is switched off.
class PromptDouble : public MsgRecorder {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_CmdMgrGetLastPt: return &last;
        case MSG_CmdMgrSetLastPt: last = *static_cast<GPOINT3D*>(parm); break;
        case MSG_CmdMgrPromptOn: off = false; break;
        case MSG_CmdMgrPromptOff: off = true; break;
        case MSG_CmdMgrPrompt: prompts.emplace_back(static_cast<const char16_t*>(parm)); break;
        case MSG_CmdMgrEcho: echoes.emplace_back(static_cast<const char16_t*>(parm)); break;
        }
        return MsgRecorder::Msg(id, parm);
    }
    GPOINT3D last{};
    bool off = false;
    std::vector<std::u16string> prompts;
    std::vector<std::u16string> echoes;
};

// The macro manager: the names it knows run.
class MacroDouble : public MsgRecorder {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MacroRun) {
            const std::u16string name(static_cast<const char16_t*>(parm));
            ran.push_back(name);
            return MsgParmBool(names.count(name) != 0);
        }
        return MsgRecorder::Msg(id, parm);
    }
    std::set<std::u16string> names;
    std::vector<std::u16string> ran;
};

// The script manager: keeps copies of the texts it is asked to run.
class ScriptDouble : public MsgRecorder {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_ScriptRunText)
            texts.emplace_back(static_cast<const char16_t*>(parm));
        return MsgRecorder::Msg(id, parm);
    }
    std::vector<std::u16string> texts;
};

class CmdFixture : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        LoadCommandTexts();
        pgp[hGCurve] = MakeGCurve();
        doc = std::make_unique<FixtureDocument>();
        pgp[hAtrMgr] = MakeAtrMgr();
        pgp[hXPMgr] = &xpMgr;   // present: the program is not shutting down
        pgp[hWinMgr] = &winMgr;
        pgp[hDocMgr] = &docMgr;
        pgp[hMenuMgr] = &menuMgr;
        pgp[hScriptMgr] = &scripts;
        pgp[hDbMasterList] = &masterList;
        pgp[hSubscribe] = &subscribe;
        pgp[hSessionMgr] = &session;
        ASSERT_NE(MakeCMakeMgr(), nullptr);   // the canvas keywords go into the real maker
        // The doubles of the macro manager and the prompt box are in their
        // slots before the manager is made, which then leaves them there;
        // they are taken back out before the manager goes.
        pgp[hMacroMgr] = &macros;
        pgp[hCmdRcvr] = &prompt;
        docMgr.answers[MSG_DMgrGetCurCanvas] = &canvas;
        canvas.answers[MSG_CtlGetDoc] = doc.get();
        MakeCmdMgr();
        ASSERT_NE(pgp[hCmdMgr], nullptr);
        mgr = GPObj<ICmdMgr>(hCmdMgr);
    }
    void TearDown() override
    {
        // Commands still running end first, the manager after them; the
        // base command is never released by the program, the test lets it go.
        if (mgr)
            mgr->CmdMgrAbortAll();
        for (size_t s : {hCmdRcvr, hMacroMgr})
            pgp[s] = nullptr;
        if (pgp[hCmdMgr])
            pgp[hCmdMgr]->Release();
        IMObject* base = pgp[hBaseCmd];
        pgp[hXPMgr] = nullptr;
        if (base)
            base->Release();
        for (size_t s : {hWinMgr, hDocMgr, hMenuMgr, hScriptMgr, hDbMasterList, hSubscribe, hSessionMgr,
                         hCurCmd, hBaseCmd, hCurDoc, hCsrDoc, hOverGDraw, hCsrSheet, pCsrPt2, hActiveObj,
                         hActiveObjDoc, hHitEnt})
            pgp[s] = nullptr;
        doc.reset();
        if (pgp[hMakeMgr])
            pgp[hMakeMgr]->Release();
        pgp[hMakeMgr] = nullptr;
        if (pgp[hGCurve])
            pgp[hGCurve]->Release();
        pgp[hGCurve] = nullptr;
        if (pgp[hAtrMgr])
            pgp[hAtrMgr]->Release();
        pgp[hAtrMgr] = nullptr;
        if (pgp[hRscMgr])
            pgp[hRscMgr]->Release();
        pgp[hRscMgr] = nullptr;
        KvCoreFixture::TearDown();
    }

    // The text lines of the framework script, without its layouts (no
    // window system runs here, so the boxes stop at their texts).
    static void LoadCommandTexts()
    {
        IRscMgr* rsc = MakeRscMgr();
        ASSERT_NE(rsc, nullptr);
        const char* src = std::getenv("KV_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        std::ifstream in(std::string(src) + "/rsc/panekit.rsc");
        ASSERT_TRUE(in.good());
        std::string line, texts = "XPID 0\n";
        while (std::getline(in, line))
            if (line.size() > 1 && line[0] == '*' && line[1] >= '0' && line[1] <= '9')
                texts += line + "\n";
        texts += "END\n";
        ASSERT_TRUE(rsc->RscLoadMem(texts.c_str()));
    }

    // The test commands: LINE2 asking for a point, the point request, and
    // OTHER; the log and the start records start empty.
    void RegisterTestCommands()
    {
        CmdLog().clear();
        TestStarts::Get().Reset();
        mgr->CmdMgrRegister(u"LINE2", &StartTestLine);
        mgr->CmdMgrRegister(u"$REQPT2", &StartTestPointRequest);
        mgr->CmdMgrRegister(u"OTHER", &StartTestOther);
    }
    // Types a line and Enter, as the user would.
    void Type(const std::u16string& text, bool enter = true)
    {
        for (char16_t c : text)
            mgr->CmdMgrKey(c);
        if (enter)
            mgr->CmdMgrKey(13);
    }
    // What the last alert box showed: its title and text.
    std::u16string AlertTitle() { return RscText(kRscStdBlock1); }
    std::u16string AlertText() { return RscText(kRscStdBlock2); }
    void ClearAlert()
    {
        if (char16_t* t = const_cast<char16_t*>(RscText(kRscStdBlock2)); t && t != RscText(kRscStdBlock1))
            t[0] = 0;
    }

    ICmdMgr* mgr = nullptr;
    MsgRecorder xpMgr, docMgr, menuMgr, masterList, subscribe, canvas;
    WinMgrRecorder winMgr;
    ScriptDouble scripts;
    PromptDouble prompt;
    MacroDouble macros;
    SessionDouble session;
    std::unique_ptr<FixtureDocument> doc;
};
