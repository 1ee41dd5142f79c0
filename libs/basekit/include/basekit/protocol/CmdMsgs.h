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
    // Late binding: makers of services later parts of the system supply,
    // registered and asked for by name (drawkit/entity/EntityServices.h).
    MSG_CmdMgrAddMaker = 0x3C30,         // const MSGS_CmdMgrAddMaker* -> 0
    MSG_CmdMgrMake = 0x3C31,             // const MSGS_CmdMgrMake* -> what the maker made, or 0
    // Asked by a command while it handles an entered line (MSG_CmdText or
    // the MSG_CmdBreak of an empty one): 1 typed by the user, 2 played by a
    // script (pasted text and web pages too), 0 otherwise.
    MSG_CmdMgrLineSource = 0x3C32,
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
    // A dynamic editing command is given the object it edits and the
    // point where the edit starts (MSGS_CmdDynEditSetEnt*).
    MSG_CmdDynEditSetEnt = 0xD5E,
    // -> CDbEntity::ResizeRec* of the resize drag the command runs, or 0:
    // the resize state belongs to the command that drives the drag.
    MSG_CmdResizeDrag = 0xD70,
};

// The rest of what the running command answers (class 0xD00).
enum : uint32_t {
    MSG_CmdRestore = 3331,           // show the prompt again; the parameter is the caller's
    MSG_CmdAbort = 3332,
    MSG_CmdBreak = 3333,             // an empty Enter, or a request's "no value"
    MSG_CmdIsRepeatable = 3334,
    MSG_CmdKey = 3336,               // key code -> nonzero when the command took it
    MSG_CmdIsBase = 3337,
    MSG_CmdGetWorkEnt = 3339,
    MSG_CmdDocClosed = 3341,         // the closing document
    MSG_CmdRestoreMouse = 3343,
    MSG_CmdIsRequest = 3344,
    MSG_CmdUpdCursor = 3345,         // cursor id, 0 the default
    MSG_CmdBackToBase = 3346,        // to the manager: the base command is current again
    MSG_CmdDocRunName = 3347,        // to a document: a typed name -> start status or 0
    MSG_CmdUndo = 3348,
    MSG_CmdRedo = 3349,
    MSG_CmdHasBasePt = 3350,
    MSG_CmdSetBasePt = 3351,
    MSG_CmdClearCanvasRefs = 3352,
    MSG_CmdGetType = 3353,           // -> CMDTYPE
    MSG_CmdFlushBackup = 3354,
    MSG_CmdReqColorInit = 3355,      // MSGS_EntSetColor*: the colour request's start value and kind
    MSG_CmdReqStyleInit = 3356,      // a table request's start id
    MSG_CmdReqSheetInit = 3357,      // the sheet request's start sheet
    MSG_CmdSetRepeat = 3359,         // to the base command: bool
    MSG_CmdGetPickPrompt = 3360,     // to a selection request's parent: text id of its pick prompt, or 0
    // Results a request sends its parent (3368-3389); the ones below 3382
    // abort a command that does not take them.
    MSG_CmdGPoint2 = 3368,
    MSG_CmdGPoint3 = 3369,           // GPOINT3D*
    MSG_CmdGWin2 = 3370,             // GWIN2*
    MSG_CmdGWin3 = 3371,             // GWIN3*
    MSG_CmdEnt = 3372,               // the picked entity
    MSG_CmdSelected = 3373,          // the number selected
    MSG_CmdSelSet = 3374,            // ISelSet*: its only reference
    MSG_CmdInt = 3375,               // the integer itself
    MSG_CmdDbl = 3376,               // double*
    MSG_CmdDist = 3377,              // double*
    MSG_CmdBrng = 3378,              // double*, radians
    MSG_CmdAWid = 3379,              // double*, degrees
    MSG_CmdColor = 3380,             // the colour
    MSG_CmdLinkId = 3381,
    MSG_CmdModResult = 3382,         // MSGS_CmdModResult*: a point modifier's point
    MSG_CmdModNone = 3383,           // a point modifier ended without a point
    MSG_CmdLayer = 3384,             // the layer id
    MSG_CmdLStyle = 3385,            // the line-style id
    MSG_CmdFStyle = 3386,            // the fill-style id
    MSG_CmdLastResult = 3389,
    MSG_CmdSheet = MSG_CmdLastResult,  // the sheet
    // The reference-point modifier's end: no point, the last point moved.
    MSG_CmdModRefSet = 3328,
    MSG_CmdDocInvalid = 3398,        // MSGS_CmdDocInvalid* -> 0 accepted, 1 refused
    MSG_CmdDocInvalidEx = 3399,      // the same without an alert
    MSG_CmdError = 3400,             // error text: alert, then abort
    MSG_CmdSelActiveObj = 3410,      // IEntity* or 0
    MSG_CmdClearActiveObj = 3411,
    MSG_CmdRedrawEdit = 3412,        // IEntity*
    MSG_CmdMouseToPt3 = 3413,        // MSGS_CmdMouseToPt3*
    MSG_CmdModDrawCsr = 3415,        // MSGS_CmdModDrawCsr*, to the cursor tracker
    MSG_CmdGetParent = 3418,
    MSG_CmdSetNotify = 3419,         // IMObject* -> the previous one
    MSG_CmdGetNotify = 3420,
    MSG_CmdLineChanged = 3423,       // the command line's text
    MSG_CmdSpaceIsEnter = 3424,
};

// The rest of what the command manager answers (class 0x3C00), the
// prompt-box messages it passes on included.
enum : uint32_t {
    MSG_CmdMgrRunCmd = 15360,        // name -> start status or the command
    MSG_CmdMgrGetName = 15361,
    MSG_CmdMgrGetPriorName = 15362,
    MSG_CmdMgrRegisterImm = 15364,   // MSGS_CmdMgrRegister*
    MSG_CmdMgrAbortAll = 15365,
    MSG_CmdMgrRunImmediate = 15366,  // text -> 1 when something ran
    MSG_CmdMgrScan = 15368,          // MSGS_CmdMgrScan*, answered by the scanner (slot 50)
    MSG_CmdMgrUpdate = 15380,
    MSG_CmdMgrPrompt = 15382,        // text
    MSG_CmdMgrEcho = 15383,          // text
    MSG_CmdMgrAlert = 15385,         // record whose first word is the text
    MSG_CmdMgrShowMsg = 15386,       // MSGS_CmdMgrShowMsg*
    MSG_CmdMgrClearMsg = 15387,
    MSG_CmdMgrShowProgress = 15388,
    MSG_CmdMgrShowPrompt = 15390,
    MSG_CmdMgrShowPt2 = 15392,
    MSG_CmdMgrShowPt3 = 15393,
    MSG_CmdMgrGetLastPt = 15394,     // -> GPOINT3D*
    MSG_CmdMgrSetLastPt = 15395,     // const GPOINT3D*
    MSG_CmdMgrMovePrompt = 15398,
    MSG_CmdMgrClearMsgHide = 15399,
    MSG_CmdMgrClearLine = 15400,
    MSG_CmdMgrKeepPrompt = 15401,
    MSG_CmdMgrGetLine = 15402,       // -> the command line's text
};

// A message in the prompt box (MSG_CmdMgrShowMsg): it stays until it is
// cleared. Sent from below the command engine too (the print manager says
// where a printed file went).
struct MSGS_CmdMgrShowMsg {
    const char16_t* text;
    uint8_t clearEcho;   // 1: the echoed line goes
};

// The macro manager (slot 60).
enum : uint32_t {
    MSG_MacroRegisterCmds = 29187,
    MSG_MacroRun = 29188,            // name -> 1 when a macro ran
    MSG_MacroLoadDefault = 29189,
};

// The tools manager (slot 41).
enum : uint32_t {
    MSG_ToolsOpen = 3569,            // toolbar name
    MSG_ToolsRemove = 3571,          // the object of a tool window
};

// The web-browser service calls the command manager back with a page address.
enum : uint32_t {
    MSG_WebRunCmd = 34250,           // writable URL buffer -> 1 when a command ran
};
