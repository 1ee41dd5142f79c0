#pragma once
// The canvas: the control that shows one drawing document through one of its
// views and where the mouse enters the drawing world. On every mouse event
// it fills the cursor slots of the global pointer table with its document,
// view and converted world points and hands the event on to the command
// manager (or its notify target).

#include <cstdint>

#include <panekit.h>

#include "basekit/protocol/CmdMsgs.h"
#include "drawkit/core/Export.h"
#include "drawkit/geoproc/IGeoProc.h"

enum : uint32_t {
    MSG_CanvasDeviceChanged = 16898,  // to the view: MSGS_CanvasDeviceChanged*
    MSG_CanvasSetView = 16899,        // the view
    MSG_CanvasGetView = 16900,        // -> the view
    MSG_CanvasCloseWindow = 16901,
    MSG_CanvasGetGDraw = 16902,       // -> the view's drawing engine or 0
};

// What the canvas asks of the view it shows and of that view's overlay.
enum : uint32_t {
    MSG_ViewRedraw = 26625,           // bool full
    MSG_ViewGetGDraw = 26626,         // -> IGeoProc*
    MSG_ViewClose = 26629,
    MSG_ViewGetExtents = 26630,       // GEXT3* out -> non-zero when found
    MSG_ViewGetOverlay = 26637,       // -> the overlay (grid) object
    MSG_GridSnap2 = 13353,            // GPOINT2D* snapped in place
    MSG_GridSnap3 = 13354,            // GPOINT3D* snapped in place
};

// The slot that names the window of the last converted mouse event.
constexpr size_t hCsrWindow = 113;

struct MSGS_CanvasDeviceChanged {
    IDraw* draw;
    RECT* rect;
};

struct MSGS_CmdMgrPromptAt {
    IMObject* control;
    int32_t x;
    int32_t y;
};

// The canvas view; every canvas is a control, so the view derives from the
// control's implementation.
class DRAWKIT_API ICanvas : public CControl {
public:
    using CControl::CControl;

    void CanvasSetView(IMObject* view) { Msg(MSG_CanvasSetView, view); }
    IMObject* CanvasGetView() { return static_cast<IMObject*>(Msg(MSG_CanvasGetView, nullptr)); }
    IGeoProc* CanvasGetGDraw() { return static_cast<IGeoProc*>(Msg(MSG_CanvasGetGDraw, nullptr)); }
    void CanvasCloseWindow() { Msg(MSG_CanvasCloseWindow, nullptr); }
};

// A new canvas, child of the parent, with that control id; null without a
// parent.
DRAWKIT_API ICanvas* MakeCanvas(IControl* parent, uint32_t id);
// The "CANVAS" keyword's maker: reads the control id from the line.
DRAWKIT_API IMObject* MakeCanvasCtl(const char16_t** cursor, IMObject** parentTop);
