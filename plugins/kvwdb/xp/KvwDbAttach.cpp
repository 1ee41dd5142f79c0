// The library attach of the drawing plug-in: when the start-up script loads
// kvwdb.xp, the plug-in object is made before the loader returns. The loader
// is told of success whatever happens here; a failure is logged and leaves
// no types registered.

#include <basekit.h>

#include <new>

#include "plugin/CKvwDb.h"

KV_DEFINE_PGP()

namespace {

void OnPluginLoad(void* module)
{
    if (!pgp)
        return;
    // Without the plug-in list the object would belong to nothing.
    if (!pgp[hXPList] || !new (std::nothrow) CKvwDb(module))
        KvLogStr(u"kvwdb:", u"the drawing plug-in object could not be made");
}

struct Attach {
    Attach()
    {
        static int anchor;
        OnPluginLoad(&anchor);
    }
} attach;

} // namespace
