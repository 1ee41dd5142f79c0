#pragma once
// The script manager (slot 6, hScriptMgr): plays text scripts as if they
// were typed. A script is translated into characters (";" becomes Enter,
// "|" Esc, comments and label lines disappear) and fed one by one to a
// target, normally the command manager. Scripts form a stack: a script
// pushed from inside another plays first. Playing runs in steps posted
// through the main queue, and pauses for the user at "^D;" or "$(LIVE)".
// The manager also keeps named script variables.

#include <cstdint>

#include "basekit/core/GPTable.h"
#include "basekit/core/IMObject.h"
#include "basekit/protocol/CmdMsgs.h"

class INameTree;
class IStr;

constexpr uint32_t MSGC_SCRIPT = 0x6100;

enum : uint32_t {
    MSG_ScriptRunText = 0x6101,
    MSG_ScriptRunFile = 0x6102,
    MSG_ScriptEndStmt = 0x6103,
    MSG_ScriptStep = 0x6104,
    MSG_ScriptIsRunning = 0x6105,
    MSG_ScriptCmdDone = 0x6106,      // sent by commands; not handled
    MSG_ScriptChar = 0x6107,         // one character, to the target
    MSG_ScriptSetTarget = 0x6108,
    MSG_ScriptStarted = 0x6109,      // to the command manager: a script was pushed
    MSG_ScriptLine = 0x610A,         // to the application: a collected line
    MSG_ScriptContinue = 0x610C,
    MSG_ScriptHold = 0x610D,
    MSG_ScriptPop = 0x610E,
    MSG_ScriptAbortAll = 0x610F,
    MSG_ScriptSetVar = 0x6110,
    MSG_ScriptGetVar = 0x6111,
    MSG_ScriptClearVars = 0x6112,
    MSG_ScriptExpandVars = 0x6113,
    MSG_ScriptVarTree = 0x6114,
    MSG_ScriptGoto = 0x6115,
    MSG_ScriptSetRaw = 0x6116,
};

// What the script manager asks of the window manager (slot 3), which
// answers it; what it tells the command manager (slot 24) is in
// basekit/protocol/CmdMsgs.h.
enum : uint32_t {
    MSG_WinMgrEscPending = 0x4000,       // non-zero while an Esc waits
};

// The characters a script turns into.
constexpr char16_t kScriptEnter = 13;
constexpr char16_t kScriptEsc = 27;
// The most scripts the stack holds at once; a further push is refused.
constexpr uint32_t kScriptStackMax = 62;

struct MSGS_ScriptSetVar {   // 0x6110
    const char16_t* name;
    const char16_t* value;
};

class KV_EXPORT IScriptMgr : public IMObject {
public:
    void ScriptRunText(const char16_t* text) { Msg(MSG_ScriptRunText, const_cast<char16_t*>(text)); }
    bool ScriptRunFile(const char16_t* path) { return MsgBool(Msg(MSG_ScriptRunFile, const_cast<char16_t*>(path))); }
    void ScriptEndStmt() { Msg(MSG_ScriptEndStmt, nullptr); }
    bool ScriptIsRunning() { return MsgBool(Msg(MSG_ScriptIsRunning, nullptr)); }
    void ScriptSetTarget(IMObject* target) { Msg(MSG_ScriptSetTarget, target); }
    void ScriptContinue() { Msg(MSG_ScriptContinue, nullptr); }
    void ScriptHold(bool on) { Msg(MSG_ScriptHold, MsgParmBool(on)); }
    void ScriptPop() { Msg(MSG_ScriptPop, nullptr); }
    void ScriptAbortAll() { Msg(MSG_ScriptAbortAll, nullptr); }
    bool ScriptSetVar(const char16_t* name, const char16_t* value)
    {
        MSGS_ScriptSetVar m{name, value};
        return MsgBool(Msg(MSG_ScriptSetVar, &m));
    }
    IStr* ScriptGetVar(const char16_t* name) { return static_cast<IStr*>(Msg(MSG_ScriptGetVar, const_cast<char16_t*>(name))); }
    void ScriptClearVars() { Msg(MSG_ScriptClearVars, nullptr); }
    const char16_t* ScriptExpandVars(const char16_t* text)
    {
        return static_cast<const char16_t*>(Msg(MSG_ScriptExpandVars, const_cast<char16_t*>(text)));
    }
    INameTree* ScriptVarTree() { return static_cast<INameTree*>(Msg(MSG_ScriptVarTree, nullptr)); }
    bool ScriptGoto(const char16_t* label) { return MsgBool(Msg(MSG_ScriptGoto, const_cast<char16_t*>(label))); }
    void ScriptSetRaw(bool on) { Msg(MSG_ScriptSetRaw, MsgParmBool(on)); }
};

// Makes the script manager; the start-up stores it in slot 6.
BASEKIT_API IScriptMgr* MakeScriptMgr();
