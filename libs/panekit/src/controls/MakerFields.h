#pragma once
// What the keyword makers of the controls share: the parent on the stack
// top, and the template fields (the id and location most keywords start
// with among them).

#include <cstdint>
#include <string>

#include <basekit.h>

#include "panekit/controls/TplFields.h"

// The parent the stack top points at, or null.
inline IMObject* TopParent(IMObject** top)
{
    return top ? *top : nullptr;
}
