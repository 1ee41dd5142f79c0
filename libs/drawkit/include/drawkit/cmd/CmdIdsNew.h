#pragma once
// Command and command-manager ids that no lower header names yet, with the
// records they carry. The ids the canvas, the window manager, the ask box
// and the entities already send (MSG_CmdText, MSG_CmdMouse, MSG_CmdDrawCsr,
// MSG_CmdMgrPromptAt, MSG_CmdMgrFocus, MSG_CmdMgrRightPress ...) keep their
// homes and values; this block joins them in the command protocol header.

#include <cstdint>

#include <panekit.h>

#include "drawkit/controls/ICanvas.h"
#include "drawkit/controls/IGToolbar.h"
#include "drawkit/entity/EntityServices.h"
#include "drawkit/entity/IDynTrak.h"
#include "drawkit/entity/IEntity.h"

// ---- The running command (class 0xD00) -------------------------------------
enum : uint32_t {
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
    MSG_CmdSetRepeat = 3359,         // to the base command: bool
    // Results a request sends its parent (3368-3389); the ones below 3382
    // abort a command that does not take them.
    MSG_CmdGPoint2 = 3368,
    MSG_CmdLinkId = 3381,
    MSG_CmdLastResult = 3389,
    MSG_CmdDocInvalid = 3398,        // MSGS_CmdDocInvalid* -> 0 accepted, 1 refused
    MSG_CmdDocInvalidEx = 3399,      // the same without an alert
    MSG_CmdError = 3400,             // error text: alert, then abort
    MSG_CmdSelActiveObj = 3410,      // IEntity* or 0
    MSG_CmdClearActiveObj = 3411,
    MSG_CmdRedrawEdit = 3412,        // IEntity*
    MSG_CmdMouseToPt3 = 3413,        // MSGS_CmdMouseToPt3*
    MSG_CmdGetParent = 3418,
    MSG_CmdSetNotify = 3419,         // IMObject* -> the previous one
    MSG_CmdGetNotify = 3420,
    MSG_CmdLineChanged = 3423,       // the command line's text
    MSG_CmdSpaceIsEnter = 3424,
};

// ---- The command manager (slot 24, class 0x3C00) ----------------------------
enum : uint32_t {
    MSG_CmdMgrRunCmd = 15360,        // name -> start status or the command
    MSG_CmdMgrGetName = 15361,
    MSG_CmdMgrGetPriorName = 15362,
    MSG_CmdMgrRegisterImm = 15364,   // MSGS_CmdMgrRegister*
    MSG_CmdMgrAbortAll = 15365,
    MSG_CmdMgrRunImmediate = 15366,  // text -> 1 when something ran
    MSG_CmdMgrUpdate = 15380,
    MSG_CmdMgrAlert = 15385,         // record whose first word is the text
    MSG_CmdMgrGetLine = 15402,       // -> the command line's text
};

// ---- Services the manager talks to ------------------------------------------
// The macro manager (slot 60) and the prompt box (slot 40): their ids are in
// basekit/protocol/CmdMsgs.h.

// The tools manager (slot 41).
enum : uint32_t {
    MSG_ToolsOpen = 3569,            // toolbar name
    MSG_ToolsRemove = 3571,          // the object of a tool window
};

// The web-browser service calls the manager back with a page address.
enum : uint32_t {
    MSG_WebRunCmd = 34250,           // writable URL buffer -> 1 when a command ran
};

// Document messages the commands send.
enum : uint32_t {
    MSG_DocAllowsActiveObj = 26376,
    MSG_DocGetCurSheet = 26389,
    MSG_DocHasEntKind = 26398,       // object kind -> nonzero when the document takes it
    MSG_DocAssignId = 26400,         // IMObject*: the next object id
    MSG_DocDesktopShortcut = 26441,
    MSG_DocGetEntEnum = 26448,       // 0 -> an enumerator of its entities, or 0
    MSG_DocProperties = 26469,       // page name or 0
};

// ---- Records ------------------------------------------------------------------
// The kind of a command, fixed when it is made.
enum CMDTYPE : uint32_t {
    CMDTYPE_BASE = 0,
    CMDTYPE_NORMAL = 1,
    CMDTYPE_TRANSPARENT = 2,
    CMDTYPE_REQUEST4 = 4,            // behaves exactly as a request
    CMDTYPE_REQUEST = 8,
};

// What a start function answers below a command object.
enum : uintptr_t {
    CMDSTART_NOTFOUND = 0,
    CMDSTART_DONE = 1,
    CMDSTART_INVALIDDOC = 2,
    CMDSTART_UNSUPPORTED = 3,
    CMDSTART_MACRO = 4,
};

// A command's start function: the command it made (already current) or a
// CMDSTART_* status.
using CmdStartFn = IMObject* (*)();

struct MSGS_CmdMgrRegister {
    const char16_t* name;
    CmdStartFn start;
};

struct MSGS_CmdDocInvalid {
    IMObject* container;
    uint32_t kind;                   // 0x60000 | record type code
    const char16_t* errText;         // null: refuse silently
};

// MSG_CmdSetColor and MSG_CtlSetColor carry the colour record the entities
// take (MSGS_EntSetColor {colour, kind}).
using MSGS_CmdSetColor = MSGS_EntSetColor;

struct MSGS_CmdMouseToPt3 {
    MOUSEPKT* pkt;
    GPOINT3D* out;
};

struct MSGS_CmdMgrAlert {
    const char16_t* text;
};

// ---- Framework texts of the command engine ------------------------------------
enum : uint32_t {
    kRscCmdPrompt = 400,             // "Command [%1]: "
    kRscCmdUnknown = 401,            // "Unknown command: "
    kRscCmdInvalidDoc = 402,         // "Command not valid for current document: "
    kRscPickObject = 441,            // "Pick object:"
    kRscAlertTitlePrompt = 453,
    kRscAlertTextPrompt = 454,
    kRscCmdUnsupported = 506,        // "Command unsupported "
    kRscCmdFailTitle = 2000,         // "Unable to complete command:"
    kRscCannotCreateEnt = 2001,
    kRscMustPickEnt = 2003,
    kRscRunPastedTitle = 2010,       // the ask box before pasted or page text runs
    kRscRunPastedText = 2011,
    kRscRunPageText = 2012,
};
