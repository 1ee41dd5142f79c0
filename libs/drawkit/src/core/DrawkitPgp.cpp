// drawkit's own pointer to the global table, set while the library loads.
#include <basekit.h>

KV_DEFINE_PGP()
