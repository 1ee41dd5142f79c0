#pragma once
// Command-engine ids that have no home among the shared protocol headers
// yet: the scanner, the macro manager and the prompt box. They move to the
// command protocol header once it exists; nothing else declares them.

#include <cstdint>

#include "basekit/core/IMObject.h"

// To the command manager; passed on unchanged to the scanner (slot 50).
enum : uint32_t {
    MSG_CmdMgrScan = 15368,          // MSGS_CmdMgrScan* -> number of values read
};

// Prompt-box messages: sent to the command manager, which passes them on to
// the box in slot 40.
enum : uint32_t {
    MSG_CmdMgrPrompt = 15382,        // const char16_t* text
    MSG_CmdMgrEcho = 15383,          // const char16_t* text
    MSG_CmdMgrShowMsg = 15386,       // MSGS_CmdMgrShowMsg*
    MSG_CmdMgrClearMsg = 15387,      // -> 1 when a message was cleared
    MSG_CmdMgrShowProgress = 15388,  // MSGS_CmdMgrShowProgress*
    MSG_CmdMgrShowPrompt = 15390,
    MSG_CmdMgrShowPt2 = 15392,       // MSGS_CmdMgrShowPt2*
    MSG_CmdMgrShowPt3 = 15393,       // MSGS_CmdMgrShowPt3*
    MSG_CmdMgrGetLastPt = 15394,     // -> GPOINT3D*
    MSG_CmdMgrSetLastPt = 15395,     // const GPOINT3D*
    MSG_CmdMgrMovePrompt = 15398,    // MSGS_CmdMgrPromptAt* -> 1 when moved
    MSG_CmdMgrClearMsgHide = 15399,  // -> 1 when a message was cleared
    MSG_CmdMgrClearLine = 15400,
    MSG_CmdMgrKeepPrompt = 15401,
};

// Macro manager (slot 60, hMacroMgr).
enum : uint32_t {
    MSGC_MACRO = 0x7200,
    MSG_MacroParse = 29185,          // const char16_t* text -> 1 read whole, 0 stopped early
    MSG_MacroLoadFile = 29186,       // const char16_t* path -> 1 when the file was read
    MSG_MacroRegisterCmds = 29187,
    MSG_MacroRun = 29188,            // const char16_t* name -> 1 when a macro ran
    MSG_MacroLoadDefault = 29189,    // -> 1 when "%RscPath/default.mac" was loaded
    MSG_MacroSetErr = 29190,         // bool
    MSG_MacroGetErr = 29191,         // -> the script error flag
};

// What a request has the scanner read: `*ppText` is scanned (the caller's
// pointer does not move); kind 4 stores one 32-bit integer at `out`, every
// other kind doubles, at most maxCount of them. The character that ended the
// scan goes to *stopChar when it is given.
struct MSGS_CmdMgrScan {
    const char16_t** ppText;
    int32_t kind;
    void* out;
    int32_t maxCount;
    char16_t* stopChar;
};

constexpr int32_t kScanKindInt = 4;
