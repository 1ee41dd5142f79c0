#pragma once
// What the view commands export: their start functions (a start function
// answers the command it made, or a CMDSTART_ status when it acted at once),
// and bringing a window to the front of the program's windows after a view
// change, which the entity base uses when it has fitted a view to an object
// for its own script text.

#include <basekit.h>

#include "drawkit/core/Export.h"

class IWindow;

// Raises window to the front of its level through the window manager
// (slot 3 when winMgr is null); nothing without a window or a manager.
DRAWKIT_API void WinMgrBringToFront(IWindow* window, IMObject* winMgr = nullptr);

// Asks for a point and centres the current view on it; the command.
DRAWKIT_API IMObject* StartCmdZCen();
// Asks for a window and fits the current view to it; the command.
DRAWKIT_API IMObject* StartCmdZWin();
// Fits the current view to what it shows; 1, or 2 without an engine or extents.
DRAWKIT_API IMObject* StartCmdZExt();
// Doubles or halves the size of the current view about its centre; 1, or 2
// without an engine.
DRAWKIT_API IMObject* StartCmdZOut();
DRAWKIT_API IMObject* StartCmdZIn();
// Asks for a press on an object and fits the current view to it; the command.
DRAWKIT_API IMObject* StartCmdZObj();
// Fits the current view to the object last under the cursor at once (1, or
// 2 without an engine); without one, as ZOBJ.
DRAWKIT_API IMObject* StartCmdZObjOvr();
// The document manager lays out the standard views of the current view; 1.
DRAWKIT_API IMObject* StartCmdZStd();
// Pans, zooms and turns the view under the mouse; the command.
DRAWKIT_API IMObject* StartCmdDynPan();
// Drags a picture of the view and pans it on release; the command.
DRAWKIT_API IMObject* StartCmdRTPan();

