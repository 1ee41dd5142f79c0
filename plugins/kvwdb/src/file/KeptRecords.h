#pragma once
// When a record kept as it was read can go into a file of another version.

#include <cstdint>

// False when the kept bytes would mean something else there: records of the
// oldest files (whose codes name other classes later), records of files
// before the 16-byte header going into one with it, and types that need two
// bytes going into a file with one-byte types.
bool KvwKeptRecordFits(uint32_t storedVersion, uint32_t outVersion, uint32_t type);

// True when records of the two versions lay their common fields out alike:
// the same version, or two of 25 to 39.
bool KvwSameCommonLayout(uint32_t storedVersion, uint32_t outVersion);
