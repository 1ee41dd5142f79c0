#pragma once
// What the keyword makers of the controls share: the parent on the stack
// top and the id and location fields that most keywords start with.

#include <cstdint>
#include <string>

#include <basekit.h>

#include "panekit/controls/TplFields.h"

// The parent the stack top points at, or null.
inline IMObject* TopParent(IMObject** top)
{
    return top ? *top : nullptr;
}

// "id, location".
inline bool TplIdLoc(const char16_t** cursor, uint32_t* id, CTRLLOC* loc)
{
    int32_t value = 0;
    if (!TplInt(cursor, &value) || !TplLoc(cursor, loc))
        return false;
    *id = uint32_t(value);
    return true;
}
