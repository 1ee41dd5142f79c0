/*
 * A single function-local record per process; each text is looked up from its text base.
 */
#include "plugin/KvwCmdsLib.h"

KvwCmdsLib& KvwCmdsLibrary()
{
    static KvwCmdsLib lib;
    return lib;
}

const char16_t* KvwCmdsText(uint32_t n)
{
    return RscText(KvwCmdsLibrary().textBase + n);
}
