#pragma once
// What drawing objects ask of their attributes, their document, its layer
// table and the running command: the message ids and records the entity base
// class and the canvas send. The objects that answer them live elsewhere
// (attributes, the drawing document, the command engine).

#include <cstdint>

#include <panekit.h>

#include "drawkit/attributes/IAttribute.h"
#include "drawkit/core/Export.h"

// Actions of event attributes that the entity base class tells apart.
enum : uint32_t {
    ACT_OPENCONTAINER = 1,
    ACT_SHELLOPEN = 2,
    ACT_OPENDOC = 3,
    ACT_OPENURL = 4,
    ACT_MOVETOCONTAINER = 10,
};

// The drawing document (class 0x6700); the ids the document manager also
// sends (redraw, show a view, erase the cursor) are in panekit/docs/IDocMgr.h.
enum : uint32_t {
    MSG_DocSetModified = 26375,
    MSG_DocViewClosed = 26430,
    MSG_DocRefreshViews = 26450,
    MSG_DocDrawEnt = 26451,          // MSGS_DocDrawEnt*
    // MSG_DocGetPopupMenu (26460) comes with the window manager.
    // MSG_DocGetCircMenu (26461) comes with the window manager.
    MSG_DocPopupMenuQuery2 = 26462,
    MSG_DocEditEnt = 26468,          // MSGS_DocEditEnt*
    MSG_DocDrawCursor = 26533,       // MSGS_DocDrawCursor*
    MSG_DocIsLoading = 26620,
};

struct MSGS_DocDrawEnt {
    IMObject* entity;
    uint32_t mode;
};

// The running command's cursor, drawn in every view.
struct MSGS_DocDrawCursor {
    IMObject* command;
    GPOINT3D* point;                 // null: none
};

struct MSGS_DocEditEnt {
    uint32_t word;
    IMObject* entity;
};

// The layer table, reached through the document.
enum : uint32_t {
    MSG_LayerGetCurId = 13577,
    MSG_LayerGetMergeId = 13587,
};

// The running command (class 0xD00).
enum : uint32_t {
    MSG_CmdText = 3329,              // wide text
    MSG_CmdMouse = 3330,             // MOUSEPKT*
    MSG_CmdAllowRClick = 3338,
    MSG_CmdAllowTooltip = 3358,
    MSG_CmdEntOpHitTest = 3408,      // MSGS_CmdEntOpHitTest* -> entity or 0
    MSG_CmdEntTargetHitTest = 3409,  // the dragged entity -> target or 0
    MSG_CmdAdjustCsrPt = 3414,       // GPOINT3D* adjusted in place
};
