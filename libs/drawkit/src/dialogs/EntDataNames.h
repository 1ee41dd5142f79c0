#pragma once
// The system's names of the metadata type codes, as a developer writes them
// in source ("ENTDATA_DIST"); "*Unknown*" for a code that has none.

#include <cstdint>

const char16_t* EntDataName(uint32_t type);
