/*
 * Decides whether a record kept as it was read may be written unchanged into a file of another
 * version, and whether two versions lay out common fields alike.
 */
#include "file/KeptRecords.h"

#include "base/CommonFields.h"

namespace {

constexpr uint32_t kLargestByteType = 255;

} // namespace

bool KvwKeptRecordFits(uint32_t storedVersion, uint32_t outVersion, uint32_t type)
{
    if (storedVersion < KVW_V25)
        return false;
    if (storedVersion < KVW_V40 && outVersion >= KVW_V40)
        return false;
    // A type above 255 is refused only when the output version is below 40; for example, type 256
    // is refused for version 39 but passes for version 40.
    return !(outVersion < KVW_V40 && type > kLargestByteType);
}

bool KvwSameCommonLayout(uint32_t storedVersion, uint32_t outVersion)
{
    if (storedVersion == outVersion)
        return true;
    auto seven = [](uint32_t v) { return v >= KVW_V25 && v < KVW_V40; };
    return seven(storedVersion) && seven(outVersion);
}
