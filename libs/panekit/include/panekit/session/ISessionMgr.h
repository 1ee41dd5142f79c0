#pragma once
// The session manager (global slot hSessionMgr) keeps the per-user settings
// of the user interface.

#include <cstdint>

enum : uint32_t {
    MSG_SessGetDfltFont = 0x1506,    // none -> const char16_t* file name of the default UI font
    MSG_SessSyncDfltFont = 0x1507,   // none -> 0: looks the default font up in the font list again
};
