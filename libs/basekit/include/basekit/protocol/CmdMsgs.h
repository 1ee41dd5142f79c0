#pragma once
// What the command manager (slot 24) and the running command answer. The
// ids are declared here only; any library that sends them includes this
// header (the command engine itself lives in the drawing libraries).

#include <cstdint>

// The command manager.
enum : uint32_t {
    // What the window manager tells it.
    MSG_CmdMgrRightPress = 14859,
    MSG_CmdMgrRegister = 15363,
    MSG_CmdMgrScreenCap = 15367,
    MSG_CmdMgrFocus = 15381,
    MSG_CmdMgrHidePrompt = 15391,
    // Where the canvas wants the prompt shown.
    MSG_CmdMgrPromptAt = 15389,          // MSGS_CmdMgrPromptAt*
    // The prompt box, turned on and off by the ask box.
    MSG_CmdMgrPromptOn = 15396,
    MSG_CmdMgrPromptOff = 15397,
    MSG_CmdMgrIsPromptOn = 15403,        // -> non-zero when the prompt box is on
    // What the script manager tells it.
    MSG_CmdMgrScriptRestore = 0x400A,    // a script paused for input
    MSG_CmdMgrScriptStopped = 0x400B,    // an Esc dropped every script
};

// The typed-value scanner (slot 50): sent to the command manager, which
// passes it on unchanged.
enum : uint32_t {
    MSG_CmdMgrScan = 15368,              // MSGS_CmdMgrScan* -> number of values read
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

// The prompt box (slot 40): sent to the command manager, which passes them
// on to the box. MSG_CmdMgrPromptAt, MSG_CmdMgrHidePrompt and the on and off
// switches are above.
enum : uint32_t {
    MSG_CmdMgrPrompt = 15382,            // const char16_t* text
    MSG_CmdMgrEcho = 15383,              // const char16_t* text
    MSG_CmdMgrShowMsg = 15386,           // MSGS_CmdMgrShowMsg*
    MSG_CmdMgrClearMsg = 15387,          // -> 1 when a message was cleared
    MSG_CmdMgrShowProgress = 15388,      // MSGS_CmdMgrShowProgress*
    MSG_CmdMgrShowPrompt = 15390,
    MSG_CmdMgrShowPt2 = 15392,           // MSGS_CmdMgrShowPt2*
    MSG_CmdMgrShowPt3 = 15393,           // MSGS_CmdMgrShowPt3*
    MSG_CmdMgrGetLastPt = 15394,         // -> GPOINT3D*
    MSG_CmdMgrSetLastPt = 15395,         // const GPOINT3D*
    MSG_CmdMgrMovePrompt = 15398,        // MSGS_CmdMgrPromptAt* -> 1 when moved
    MSG_CmdMgrClearMsgHide = 15399,      // -> 1 when a message was cleared
    MSG_CmdMgrClearLine = 15400,
    MSG_CmdMgrKeepPrompt = 15401,
};

struct GPOINT2D;
struct GPOINT3D;
class IMObject;

struct MSGS_CmdMgrShowMsg {
    const char16_t* text;
    uint8_t clearEcho;       // non-zero: the typed line goes too
};

// No sender exists: the count stands for both the done and the total share,
// so the bar is full.
struct MSGS_CmdMgrShowProgress {
    int32_t count;
};

struct MSGS_CmdMgrShowPt2 {
    IMObject* doc;
    const GPOINT2D* pt;
};

struct MSGS_CmdMgrShowPt3 {
    IMObject* doc;
    const GPOINT3D* pt;
};

// The macro manager (slot 60, class 0x7200).
enum : uint32_t {
    MSGC_MACRO = 0x7200,
    MSG_MacroParse = 29185,              // const char16_t* text -> 1 read whole, 0 stopped early
    MSG_MacroLoadFile = 29186,           // const char16_t* path -> 1 when the file was read
    MSG_MacroRegisterCmds = 29187,
    MSG_MacroRun = 29188,                // const char16_t* name -> 1 when a macro ran
    MSG_MacroLoadDefault = 29189,        // -> 1 when "%RscPath/default.mac" was loaded
    MSG_MacroSetErr = 29190,             // bool
    MSG_MacroGetErr = 29191,             // -> the script error flag
};

// The running command (class 0xD00).
enum : uint32_t {
    MSG_CmdText = 3329,                  // wide text
    MSG_CmdMouse = 3330,                 // MOUSEPKT*
    MSG_CmdRestore = 3331,               // take over again: show the prompt
    MSG_CmdDrawCsr = 3335,               // MSGS_CmdDrawCsr*: draw the cursor with this
    MSG_CmdAllowRClick = 3338,
    MSG_CmdSetColor = 3340,              // MSGS_EntSetColor*, from the colour tool dialog
    MSG_CmdRestoreCsr = 3342,            // from the window manager
    MSG_CmdAllowTooltip = 3358,
    MSG_CmdEntOpHitTest = 3408,          // MSGS_CmdEntOpHitTest* -> entity or 0
    MSG_CmdEntTargetHitTest = 3409,      // the dragged entity -> target or 0
    MSG_CmdAdjustCsrPt = 3414,           // GPOINT3D* adjusted in place
    // A point request hands each mouse event to its notify object with this
    // id (MSGS_DTNotifyMouse*).
    MSG_CmdNotifyMouse = 0xD5D,
};
