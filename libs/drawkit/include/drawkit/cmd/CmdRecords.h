#pragma once
// The records, kinds and start statuses of the command engine, and the
// framework texts it shows. The ids live in the command protocol header.

#include <cstdint>

#include <panekit.h>

#include "drawkit/controls/ICanvas.h"
#include "drawkit/controls/IGToolbar.h"
#include "drawkit/entity/IEntity.h"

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
    kRscCmdPointWordOnly = 413,      // "Works only while a point is asked: "
    kRscNoAddress = 433,             // "No web address given: nothing was opened"
    kRscZCenPrompt = 406,            // "New view center: "
    kRscZWinPrompt = 407,            // "Window corner: "
    kRscDynPanPrompt = 412,
    kRscPickObject = 441,            // "Pick object:"
    kRscRTPanPrompt = 444,           // "Left button down to drag view"
    kRscAlertTitlePrompt = 453,
    kRscAlertTextPrompt = 454,
    kRscTooltipText = 455,           // "Tooltip text:"
    kRscCmdUnsupported = 506,        // "Command unsupported "
    kRscToolbarName = 508,           // "Toolbar Name:"
    kRscCapCentre = 509,             // "Image center [Send to Clipboard]:"
    kRscCapEdge = 510,               // "Image edge [SHIFT = move]:"
    kRscCapWidth = 511,              // "Width in pixels [%1w %2h]:"
    kRscCapHeight = 512,             // "Height in pixels:"
    kRscUrlPrompt = 515,             // "URL: "
    kRscCmdFailTitle = 2000,         // "Unable to complete command:"
    kRscCannotCreateEnt = 2001,
    kRscMustPickEnt = 2003,
    kRscNoToolbar = 2006,            // "Unable to find toolbar object: %1"
    kRscRTPanPlain = 2007,           // the view is panned without a pan image
    kRscRunPastedTitle = 2010,       // the ask box before pasted or page text runs
    kRscRunPastedText = 2011,
    kRscRunPageText = 2012,
};
