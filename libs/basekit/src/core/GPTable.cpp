#include "basekit/core/GPTable.h"

namespace {
IMObject* g_gpTable[kGPSlotCount];
}

// Points at the table from the moment basekit is loaded: the address is a
// constant, so the loader fills it in before any code of any deliverable
// runs, and nothing writes it again: no thread can ever see it change. The
// timer thread and the queue's worker read the main queue's and the window
// manager's slots through it while plug-ins load and ask for the table on the
// main thread.
constinit IMObject** pgp = g_gpTable;

// Both answer the table by its own address, never through `pgp`: a program
// may define a `pgp` of its own with default visibility, and the loader
// would then bind every exported use of the name, basekit's included, to
// that definition.
IMObject** GetGPAdr()
{
    return g_gpTable;
}

void InitGPPtrs()
{
    for (size_t i = 0; i < kGPSlotCount; ++i)
        g_gpTable[i] = nullptr;
}
