#pragma once
// What the tools manager (slot 41) answers: the window manager closes its
// popup, tool windows look their toolbar definitions up, a drawing's new
// window asks for the tool controls of its user-interface file. Declared
// here only.

#include <cstdint>

enum : uint32_t {
    MSG_ToolsLoadRsc = 3568,             // MSGS_ToolsLoadRsc*: a tool file's controls in a window
    MSG_ToolsUIDocChanged = 3570,        // new UIDOC text; nothing to do
    MSG_ToolsClosePopup = 3572,          // from the window manager
    MSG_ToolsFindDef = 3573,             // MSGS_ToolsFindDef* -> 1 found, 0 not
};

class IMObject;

struct MSGS_ToolsLoadRsc {           // 3568
    const char16_t* file;            // the user-interface file, as "kvdwg.ini"
    IMObject* window;
};
