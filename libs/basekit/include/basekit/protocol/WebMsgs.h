#pragma once
// The web-browser service (slot 45), an outside component no deliverable
// provides, and the browser windows it opens. The service calls the command
// manager back with MSG_WebRunCmd (CmdMsgs.h).

#include <cstdint>

enum : uint32_t {
    MSG_WebOpen = 34050,             // MSGS_WebOpen* -> the new browser window
    MSG_WebSetCmdMgr = 34128,        // to a browser window: the command manager its pages call back
};

// MSG_WebOpen: a browser window at a screen place, on an address.
struct MSGS_WebOpen {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    const char16_t* url;
    uint8_t show;
};
