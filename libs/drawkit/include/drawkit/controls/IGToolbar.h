#pragma once
// The tool window control: shows a toolbar, a drawing object defined by
// name in a drawing document whose parts are buttons drawn like any other
// geometry. The control draws a copy of the definition with its own drawing
// engine and behaves towards the command engine like a small canvas: mouse
// events fill the cursor slots and go to the command manager, so that a
// click on a part runs that part's object actions.

#include <cstdint>

#include <panekit.h>

#include "basekit/protocol/CmdMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "drawkit/core/Export.h"
#include "drawkit/geoproc/IGeoProc.h"

constexpr uint32_t DBOTYPE_GTOOLBAR = 0x30028;

// What the control asks of the tools manager (slot 41).
enum : uint32_t {
    MSG_ToolsFindDef = 3573,         // MSGS_ToolsFindDef* -> 1 found, 0 not
};

// What a toolbar definition is known by: filled by MSG_ToolsFindDef.
struct TOOLBARDEF {
    IMObject* def;             // the definition object
    IMObject* attribute;       // its toolbar attribute
    int32_t winWidth;          // the tool window's size, keeping the object's aspect
    int32_t winHeight;
    uint8_t heightBelowWidth;
    uint8_t suppressed;        // the current document asks for no toolbars
    uint8_t inCurrentDoc;      // found in the current document
    uint32_t reserved;         // 0
};

struct MSGS_ToolsFindDef {
    const char16_t* name;
    TOOLBARDEF* out;
};

// The request to draw the running command's cursor (MSG_DocDrawCursor) is
// among the drawing document's ids.
#include "drawkit/entity/EntityServices.h"

// What the running command is asked to draw its cursor with (MSG_CmdDrawCsr).
struct MSGS_CmdDrawCsr {
    IMObject* view;            // null from a tool window
    IGeoProc* engine;
    GPOINT3D* point;
};

// The "GTOOLBAR" keyword's maker: reads the control id, the side (OUTSIDE,
// LEFT, TOP, RIGHT, BOTTOM) and the toolbar's name; null when a field does
// not parse.
DRAWKIT_API IMObject* MakeGToolbar(const char16_t** cursor, IMObject** parentTop);
