// The library attach of the CAD editing plug-in: when the start-up script
// loads draftops.xp, the plug-in object is made, and the command names
// registered, before the loader returns. The host looks nothing up in the
// library; a failure is logged and leaves no command registered, and the
// library stays loaded. Nothing here starts a thread.

#include <basekit.h>

#include <new>

#include "plugin/CDraftops.h"

KV_DEFINE_PGP()

namespace {

void OnPluginLoad(void* module)
{
    if (!pgp)
        return;
    // Without the plug-in list the object would belong to nothing.
    if (!pgp[hXPList] || !new (std::nothrow) CDraftops(module))
        KvLogStr(u"draftops:", u"the CAD editing plug-in object could not be made");
}

struct Attach {
    Attach()
    {
        static int anchor;
        OnPluginLoad(&anchor);
    }
} attach;

}  // namespace
