/*
 * Tells which record types carry a sub-code and how many bytes a record's frame takes in each
 * version.
 */
#include "file/DrawingFormat.h"

bool KvwHasSubCode(uint32_t type)
{
    return type == kKvwTableRecType || type == kKvwCacheRecType || type == kKvwNamedIdxRecType ||
        type == KVWREC_ATTRIBUTE;
}

size_t KvwFrameBytes(uint32_t version, uint32_t type)
{
    size_t field = version >= kKvwNewHeaderVersion ? 2 : 1;
    // For a table record this gives 4 + 2·2 = 8 bytes from version 40, and 4 + 2 = 6 below it.
    return sizeof(uint32_t) + (KvwHasSubCode(type) ? 2 * field : field);
}
