#pragma once
// Strings and arrays lean on the services object for comparisons, path and
// file work. These send one message to it; before the services object
// exists every call answers 0.

#include <cstdint>

#include "basekit/core/GPTable.h"

inline void* SvcCall(uint32_t id, void* parm)
{
    IMObject* svc = pgp ? pgp[hServices] : nullptr;
    return svc ? svc->Msg(id, parm) : nullptr;
}

