/*
 * Hands out the one set of library-wide values, made on first use.
 */
#include "plugin/WirehubLib.h"

WirehubLib& WirehubLibrary()
{
    static WirehubLib lib;
    return lib;
}
