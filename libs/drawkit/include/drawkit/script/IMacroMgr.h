#pragma once
// The macro manager (slot 60, hMacroMgr): named pieces of script text read
// from macro files (".mac"). A typed command name is offered here before the
// command registry, so a macro hides a command of the same name. It also
// keeps the script error flag that the variable and flow commands share.
//
// Macro file: outside a block, blank lines and "//" lines are skipped and a
// line "MACRO name" opens a block; any other line ends the reading. Inside a
// block "ENDM" closes it and stores the body, "//" lines are dropped and
// every other line (an empty one too) joins the body followed by LF.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "drawkit/core/Export.h"
#include "basekit/protocol/CmdScriptMsgs.h"

class KV_EXPORT IMacroMgr : public IMObject {
public:
    // 1 when the whole text was read, 0 when a stray line stopped it.
    bool MacroParse(const char16_t* text) { return MsgBool(Msg(MSG_MacroParse, const_cast<char16_t*>(text))); }
    // 1 when the file exists and was read, whatever the parse found.
    bool MacroLoadFile(const char16_t* path) { return MsgBool(Msg(MSG_MacroLoadFile, const_cast<char16_t*>(path))); }
    void MacroRegisterCmds() { Msg(MSG_MacroRegisterCmds, nullptr); }
    bool MacroRun(const char16_t* name) { return MsgBool(Msg(MSG_MacroRun, const_cast<char16_t*>(name))); }
    bool MacroLoadDefault() { return MsgBool(Msg(MSG_MacroLoadDefault, nullptr)); }
    void MacroSetErr(bool on) { Msg(MSG_MacroSetErr, MsgParmBool(on)); }
    bool MacroGetErr() { return MsgBool(Msg(MSG_MacroGetErr, nullptr)); }
};

// Makes the macro manager and stores it in slot 60; null when it cannot be
// made or the slot holds one already, which stays.
DRAWKIT_API IMacroMgr* MakeMacroMgr();

// The macro file the command manager loads at start.
constexpr char16_t kDefaultMacroFile[] = u"%RscPath/default.mac";
