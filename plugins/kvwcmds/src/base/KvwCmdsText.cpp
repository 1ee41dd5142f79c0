/*
 * Keeps the library record as a function-local static, made on first call.
 */
#include "base/KvwCmdsText.h"

CmdPluginLib& KvwCmdsLibrary()
{
    static CmdPluginLib lib;
    return lib;
}

const char16_t* KvwCmdsText(uint32_t n)
{
    return KvwCmdsLibrary().Text(n);
}
