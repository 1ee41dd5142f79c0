#pragma once
// Message ids of the top-level window (class 0x09), apart from its view so
// that the window image can name the few it sends and answers.

#include <cstdint>

constexpr uint32_t MSGC_WIN = 0x900;

enum : uint32_t {
    MSG_WinWin32 = 2304,               // MSGS_WinWin32*: one host window message
    MSG_WinClose = 2305,
    MSG_WinMove = 2306,                // MSGS_WinMove*
    MSG_WinRebuild = 2307,
    MSG_WinMaximize = 2308,            // bool
    MSG_WinIsMaximized = 2309,
    MSG_WinSetTranslucency = 2310,     // mode 0-3: 2 is translucent
    MSG_WinPlaceAfter = 2311,          // host window or 0
    MSG_WinRememberRect = 2316,
    MSG_WinSetTitle = 2317,            // wide text
    MSG_WinSetFrameColor = 2318,
    MSG_WinShow = 2319,
    MSG_WinHide = 2320,
    MSG_WinSetMenuBar = 2321,
    MSG_WinGetMenuBar = 2322,
    MSG_WinGetType = 2323,
    MSG_WinSetMain = 2324,
    MSG_WinSetLevel = 2325,
    MSG_WinGetLevel = 2326,
    MSG_WinPlaceBehind = 2327,         // window or null
    MSG_WinLaidOut = 2328,             // sent to the current command
    MSG_WinSetAnimation = 2329,
    MSG_WinDrawFrame = 2330,           // sent to the host window before presenting
    MSG_WinCheckEsc = 2332,
    MSG_WinEnableDrop = 2334,
    MSG_WinDrop = 2335,                // MSGS_WinDrop*
    MSG_WinSetFocus = 2336,
    MSG_WinMinimize = 2337,
    MSG_WinIsMinimized = 2338,
    MSG_WinIsClosing = 2339,
    MSG_WinGetOrigin = 2340,           // int32_t[2] out
    MSG_WinHasSysFrame = 2341,
    MSG_WinHasCaptionButtons = 2342,
    MSG_WinAnimateClose = 2344,        // listener
    MSG_WinAniClosed = 2345,
    MSG_WinAllReady = 2346,
    MSG_WinIsLayered = 2347,
    MSG_WinEnableFrameDrag = 2348,
    MSG_WinGetRect = 2350,             // int32_t[4] out {x, y, width, height}
    MSG_WinLayout = 2354,
    MSG_WinPaintFrame = 2355,
    MSG_WinMakeBackground = 2356,
    MSG_WinUpdate = 2357,
    MSG_WinGetCaptionInset = 2364,
    MSG_WinGetCaptionWidth = 2365,
    MSG_WinSetCaptionInset = 2366,
    MSG_WinSetCaptionWidth = 2367,
    MSG_WinFrameMouse = 2368,          // MSGS_WinFrameMouse*
    MSG_WinFrameTakesMouse = 2369,
    MSG_WinGetHwnd = 2374,
    MSG_WinAniDone = 16140,
};
