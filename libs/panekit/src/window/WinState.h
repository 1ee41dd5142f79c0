#pragma once
// What the window system keeps once per process: the loop's last message
// time and in-dispatch flag, the window being created and the one destroyed
// last, the window that last had the mouse, the first paint of the process
// and the last window placement. Main thread only.

#include <atomic>
#include <cstdint>

#include <basekit.h>

class CWindowM;

struct WinState {
    uint32_t lastMsgTime = 0;
    std::atomic<bool> inDispatch{false};   // also read by threads that post
    CWindowM* creating = nullptr;
    CWindowM* lastDestroyed = nullptr;
    CWindowM* lastMouseWin = nullptr;
    bool firstPaintPending = true;
    uint32_t nextControlId = 1;
    RECT lastPlacement{};
    bool lastPlacementMaximised = false;
};

WinState& TheWinState();
