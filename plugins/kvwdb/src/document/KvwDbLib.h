#pragma once
// The drawing plug-in's library-wide values: the plug-in object, the
// plug-in number the plug-in manager gave the plug-in's id, the module
// handle of the library and the parts a document is read, written, started
// and shown with. Documents are their lowest readers, so the record is
// declared here; the plug-in object fills it once when it is made (and sets
// the text base of base/KvwText.h beside it).

#include <cstdint>

#include <basekit.h>

#include "document/KvwDocParts.h"

struct KvwDbLib {
    IMObject* db = nullptr;
    int32_t slot = -1;
    void* module = nullptr;
    // What documents call on to read, write, start and show themselves and
    // to make objects by kind.
    KvwDocParts parts = KvwBuiltParts();
};

// The one record of the loaded library.
KvwDbLib& KvwLib();
