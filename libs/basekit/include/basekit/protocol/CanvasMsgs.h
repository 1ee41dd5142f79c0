#pragma once
// What the canvas answers: the control that shows one drawing document
// through one of its views. Declared here only; the canvas and its view
// ICanvas are in drawkit/controls.

#include <cstdint>

enum : uint32_t {
    MSG_CanvasDeviceChanged = 16898,     // to the view: MSGS_CanvasDeviceChanged*
    MSG_CanvasSetView = 16899,           // the view
    MSG_CanvasGetView = 16900,           // -> the view
    MSG_CanvasCloseWindow = 16901,
    MSG_CanvasGetGDraw = 16902,          // -> the view's drawing engine or 0
};
