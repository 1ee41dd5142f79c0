#pragma once
// The drawing plug-in's library-wide values, set once by the plug-in object
// when it is made: the object itself, the plug-in number the plug-in manager
// gave the plug-in's id, the text base of the plug-in's own resource script
// (that number shifted left by 16 bits), the module handle of the library
// and the parts a document is read, written, started and shown with.

#include <cstdint>

#include <basekit.h>

#include "document/KvwDocParts.h"

struct KvwDbLib {
    IMObject* db = nullptr;
    int32_t slot = -1;
    uint32_t textBase = 0;
    void* module = nullptr;
    // What documents call on to read, write, start and show themselves and
    // to make objects by kind.
    KvwDocParts parts = KvwBuiltParts();
};

// The one record of the loaded library.
KvwDbLib& KvwLib();

// The plug-in's own text n (its text base plus n).
const char16_t* KvwText(uint32_t n);
