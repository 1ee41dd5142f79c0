#include "basekit/core/GPTable.h"

namespace {
IMObject* g_gpTable[kGPSlotCount];
}

IMObject** pgp = nullptr;

IMObject** GetGPAdr()
{
    pgp = g_gpTable;
    return g_gpTable;
}

void InitGPPtrs()
{
    for (size_t i = 0; i < kGPSlotCount; ++i)
        pgp[i] = nullptr;
}
