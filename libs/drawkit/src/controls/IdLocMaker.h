#pragma once
// The keyword maker of a drawing control whose layout line holds only its
// id and location: the parent is the stack top, and the cursor moves past
// the line only when it reads.

#include <new>

#include <basekit.h>

#include "panekit/controls/TplFields.h"

template <class Control>
IMObject* MakeFromIdLoc(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = parentTop ? *parentTop : nullptr;
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    if (!parent || !c || !TplIdLoc(&c, &id, &loc))
        return nullptr;
    *cursor = c;
    return new (std::nothrow) Control(parent, id, loc);
}
