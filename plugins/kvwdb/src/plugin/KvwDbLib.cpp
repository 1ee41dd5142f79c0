/*
 * Keeps the single library record in a function-local static made on first use.
 */
#include "plugin/KvwDbLib.h"

KvwDbLib& KvwLib()
{
    static KvwDbLib lib;
    return lib;
}

const char16_t* KvwText(uint32_t n)
{
    return RscText(KvwLib().textBase + n);
}
