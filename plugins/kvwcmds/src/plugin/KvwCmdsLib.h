#pragma once
// The drawing-commands plug-in's library-wide values, set once while the
// library loads and kept for the life of the process: the module handle, the
// plug-in object, the plug-in number the plug-in manager gave id 4101 and the
// text base of the plug-in's own resource script (that number shifted left
// by 16 bits). The commands read only the text base.

#include <cstdint>

#include <basekit.h>

struct KvwCmdsLib {
    void* module = nullptr;
    IMObject* plugin = nullptr;
    int32_t slot = -1;
    uint32_t textBase = 0;
};

// The one record of the loaded library.
KvwCmdsLib& KvwCmdsLibrary();

// The plug-in's own text n (its text base plus n).
const char16_t* KvwCmdsText(uint32_t n);
