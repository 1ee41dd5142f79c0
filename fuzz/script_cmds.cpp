// Script text over arbitrary bytes, played through the command manager as
// the program plays it: the text becomes typed characters, names run the
// registered commands and requests (variables, jumps, switches, macros),
// and the commands end. The first byte chooses 8-bit text (odd) or UTF-16
// (even). Services the engine only talks to answer nothing; a script that
// loops is stopped after a fixed number of characters. Every run ends with
// the base command current.
#include "FuzzCore.h"

#include <drawkit.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "drawkit/script/IMacroMgr.h"

namespace {

// Enough characters for any script a run can hold several times over.
constexpr uint32_t kMaxChars = 1 << 16;

// An object that hears and answers nothing, taken as the view it stands for.
template <class View>
class Silent : public View {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
};

// The prompt box: it only keeps the last point.
class PromptStandIn : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CmdMgrGetLastPt)
            return &m_last;
        if (id == MSG_CmdMgrSetLastPt && parm)
            m_last = *static_cast<const GPOINT3D*>(parm);
        return nullptr;
    }

private:
    GPOINT3D m_last{};
};

// Hands the script's characters to the command manager until a script has
// typed too many, then stops every script.
class CharLimit : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_ScriptChar && ++count > kMaxChars) {
            if (auto* scripts = GPObj<IScriptMgr>(hScriptMgr))
                scripts->ScriptAbortAll();
            return nullptr;
        }
        return pgp[hCmdMgr] ? pgp[hCmdMgr]->Msg(id, parm) : nullptr;
    }
    uint32_t count = 0;
};

// The command engine's texts, so that prompts and alerts have their words.
void LoadCommandTexts()
{
    IRscMgr* rsc = MakeRscMgr();
    FuzzCheck(rsc != nullptr);
    std::ifstream in(KV_FUZZ_RSC_FILE);
    FuzzCheck(in.good());
    std::string line, texts = "XPID 0\n";
    while (std::getline(in, line))
        if (line.size() > 1 && line[0] == '*' && line[1] >= '0' && line[1] <= '9')
            texts += line + "\n";
    texts += "END\n";
    FuzzCheck(rsc->RscLoadMem(texts.c_str()));
}

struct ScriptCore {
    ScriptCore()
    {
        // Reports the commands write go to a scratch home, not the user's.
        const std::string home = FuzzScratchFolder("kvfuzz-scripts");
        setenv("HOME", home.c_str(), 1);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            setenv(v, (home + "/" + v).c_str(), 1);
        FuzzCoreObjects();
        LoadCommandTexts();
        pgp[hMsgQueue] = MakeMsgQueue2(MQTYPE_OWNER);
        pgp[hScriptMgr] = MakeScriptMgr();
        pgp[hGCurve] = MakeGCurve();
        pgp[hAtrMgr] = MakeAtrMgr();
        MakeCMakeMgr();
        pgp[hXPMgr] = &plugins;   // present: the program is not going down
        pgp[hWinMgr] = &windows;
        pgp[hDocMgr] = &documents;
        pgp[hMenuMgr] = &menus;
        pgp[hDbMasterList] = &masterList;
        pgp[hSubscribe] = &notices;
        pgp[hCmdRcvr] = &prompt;
        FuzzCheck(MakeCmdMgr() != nullptr);
        GPObj<IScriptMgr>(hScriptMgr)->ScriptSetTarget(&limit);
    }
    Silent<IMObject> plugins, documents, menus, masterList, notices;
    Silent<IWinMgr> windows;
    PromptStandIn prompt;
    CharLimit limit;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScriptCore core;
    if (size < 1)
        return 0;
    std::u16string text;
    if (data[0] & 1) {
        text.assign(data + 1, data + size);
    } else {
        text.assign((size - 1) / 2, u'\0');
        std::memcpy(text.data(), data + 1, text.size() * 2);
    }
    text = text.c_str();
    core.limit.count = 0;
    auto* scripts = GPObj<IScriptMgr>(hScriptMgr);
    scripts->ScriptRunText(text.c_str());
    GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    // What is left is dropped, so nothing carries over to the next input.
    scripts->ScriptAbortAll();
    auto* cmds = GPObj<ICmdMgr>(hCmdMgr);
    cmds->CmdMgrAbortAll();
    cmds->CmdMgrClearLine();
    scripts->ScriptClearVars();
    GPObj<IMsgQueue>(hMsgQueue)->MQClear();
    FuzzCheck(pgp[hCurCmd] == pgp[hBaseCmd]);
    return 0;
}
