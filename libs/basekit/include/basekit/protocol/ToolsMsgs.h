#pragma once
// What the tools manager (slot 41) answers: the window manager closes its
// popup, tool windows look their toolbar definitions up. Declared here only.

#include <cstdint>

enum : uint32_t {
    MSG_ToolsClosePopup = 3572,          // from the window manager
    MSG_ToolsFindDef = 3573,             // MSGS_ToolsFindDef* -> 1 found, 0 not
};
