#pragma once
// The object in a global slot, for code that may run before the table is
// set up or after it is torn down (entity and attribute reactions, the XML
// importer): no table answers null, as an empty slot does.

#include <basekit.h>

inline IMObject* SlotOrNull(size_t slot)
{
    return pgp ? pgp[slot] : nullptr;
}
