#pragma once
// The linked-in packs registered so far (see KvRegisterPackRsc).

#include <cstdint>
#include <string>
#include <vector>

#include "basekit/packs/IPackMgr.h"

struct PackRscEntry {
    std::u16string name;
    const uint8_t* block;
    uint32_t size;
};

std::vector<PackRscEntry> LinkedPacks();
