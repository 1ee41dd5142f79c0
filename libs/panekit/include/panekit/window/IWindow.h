#pragma once
// The top-level window: one host window, one back-buffer image of its client
// area with a renderer bound to it, and a tree of child controls drawing into
// that image. A window is a control (a child of the "Controls" root list), so
// the view sits on the control base: an object handed out as an IWindow is
// the window object itself. Every method sends one fixed id.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"
#include "panekit/render/Device.h"
#include "panekit/window/WinIds.h"

// The kinds of top-level window; they fix styles and stacking level.
enum WINTYPE : uint32_t {
    WT_DOCUMENT = 1,     // document window
    WT_NOACTIVATE = 2,   // non-activating popup
    WT_TOOLTIP = 3,
    WT_PROMPT = 4,       // command prompt box
    WT_POPUP = 5,        // menus, selectors
    WT_FLOATING = 6,     // floating window
    WT_DIALOG = 7,
};

// Stacking levels of the kinds that take part in raising and ordering.
constexpr int32_t kLevelDialog = 3;
constexpr int32_t kLevelDocument = 6;

// The frame colour a window starts with.
constexpr uint32_t kDefaultFrameColor = 0xFFBDF0FFu;

// One host window message, the parameter of MSG_WinWin32.
struct MSGS_WinWin32 {
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
};

struct MOUSEPKT;

struct MSGS_WinFrameMouse {
    MOUSEPKT* packet;
    int32_t margin;
};

struct MSGS_WinDrop {
    int32_t x;
    int32_t y;
    IMObject* data;
};

// The window's placement as MSG_WinRememberRect answers it: its screen
// rectangle and maximised state; valid is 1 once the window has one.
struct WINREMEMBERRECT {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    uint8_t maximized;
    uint8_t valid;
};

class PANEKIT_API IWindow : public CControl {
public:
    IWindow(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    void WinClose() { Msg(MSG_WinClose, nullptr); }
    void WinMove(int32_t x, int32_t y)
    {
        int32_t xy[2] = {x, y};
        Msg(MSG_WinMove, xy);
    }
    void WinRebuild() { Msg(MSG_WinRebuild, nullptr); }
    void WinMaximize(bool on) { Msg(MSG_WinMaximize, MsgParmBool(on)); }
    bool WinIsMaximized() { return MsgBool(Msg(MSG_WinIsMaximized, nullptr)); }
    void WinSetTranslucency(uint32_t mode) { Msg(MSG_WinSetTranslucency, MsgParm(mode)); }
    void WinSetTitle(const char16_t* text) { Msg(MSG_WinSetTitle, const_cast<char16_t*>(text)); }
    void WinShow() { Msg(MSG_WinShow, nullptr); }
    void WinHide() { Msg(MSG_WinHide, nullptr); }
    WINTYPE WinGetType() { return static_cast<WINTYPE>(MsgU32(Msg(MSG_WinGetType, nullptr))); }
    void WinSetMain() { Msg(MSG_WinSetMain, nullptr); }
    int32_t WinGetLevel() { return MsgI32(Msg(MSG_WinGetLevel, nullptr)); }
    void WinSetLevel(int32_t level) { Msg(MSG_WinSetLevel, MsgResult(level)); }
    bool WinIsClosing() { return MsgBool(Msg(MSG_WinIsClosing, nullptr)); }
    void WinGetOrigin(int32_t out[2]) { Msg(MSG_WinGetOrigin, out); }
    void WinGetRect(int32_t out[4]) { Msg(MSG_WinGetRect, out); }
    void WinLayout() { Msg(MSG_WinLayout, nullptr); }
    void WinPaintFrame() { Msg(MSG_WinPaintFrame, nullptr); }
    void WinUpdate() { Msg(MSG_WinUpdate, nullptr); }
    bool WinHasCaptionButtons() { return MsgBool(Msg(MSG_WinHasCaptionButtons, nullptr)); }
    void* WinGetHwnd() { return Msg(MSG_WinGetHwnd, nullptr); }
    DEVICE* WinGetDevice() { return static_cast<DEVICE*>(Msg(MSG_ImgGetDevice, nullptr)); }
};

// A new top-level window with one reference (held by the "Controls" list
// until the window closes), or null when no host window could be made.
PANEKIT_API IWindow* MakeWindow(WINTYPE kind, IControl* owner, int32_t x, int32_t y, int32_t width, int32_t height,
                                bool show, bool maximised);
// The same, always on top and letting the mouse through.
PANEKIT_API IWindow* MakeGelWindow(WINTYPE kind, IControl* owner, int32_t x, int32_t y, int32_t width,
                                   int32_t height, bool show, bool maximised);
