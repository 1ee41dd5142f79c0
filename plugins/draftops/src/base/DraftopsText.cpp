/*
 * Holds the plug-in's one library record and reads its numbered texts.
 */
#include "base/DraftopsText.h"

CmdPluginLib& DraftopsLibrary()
{
    static CmdPluginLib lib;
    return lib;
}

const char16_t* DraftopsText(uint32_t n)
{
    return DraftopsLibrary().Text(n);
}
