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

// The running command (class 0xD00).
enum : uint32_t {
    MSG_CmdText = 3329,                  // wide text
    MSG_CmdMouse = 3330,                 // MOUSEPKT*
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
