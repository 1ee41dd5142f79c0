/*
 * The process-wide NetLimits, built on first call, shared by all.
 */
#include "net/NetLimits.h"

NetLimits& Limits()
{
    static NetLimits limits;
    return limits;
}
