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

IMObject** GetGPAdr()
{
    // basekit's own pgp already holds the table; answering writes nothing.
    return pgp;
}

void InitGPPtrs()
{
    for (size_t i = 0; i < kGPSlotCount; ++i)
        pgp[i] = nullptr;
}
