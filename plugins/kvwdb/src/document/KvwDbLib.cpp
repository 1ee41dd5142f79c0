/*
 * A function-local static holds the one record, made on first call.
 */
#include "document/KvwDbLib.h"

KvwDbLib& KvwLib()
{
    static KvwDbLib lib;
    return lib;
}
