/*
 * Holds the test programs' single expansion of the KV_DEFINE_PGP macro.
 */
#include <basekit.h>

KV_DEFINE_PGP()
