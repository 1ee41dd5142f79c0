#pragma once
// The network plug-in's library-wide values, set once while the library
// loads: the module handle, the plug-in object, the plug-in number the
// plug-in manager gave id 4109 and its text base (that number shifted left
// by 16 bits; the plug-in has no texts of its own).

#include <cstdint>

#include <basekit.h>

struct WirehubLib {
    void* module = nullptr;
    IMObject* plugin = nullptr;
    int32_t slot = -1;
    uint32_t textBase = 0;
};

WirehubLib& WirehubLibrary();
