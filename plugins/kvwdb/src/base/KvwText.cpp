/*
 * Numbers plug-in texts by adding one shared base to each resource number.
 */
#include "base/KvwText.h"

#include <basekit.h>

uint32_t& KvwTextBase()
{
    static uint32_t base = 0;
    return base;
}

const char16_t* KvwText(uint32_t n)
{
    return RscText(KvwTextBase() + n);
}
