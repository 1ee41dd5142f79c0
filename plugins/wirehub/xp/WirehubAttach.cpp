// The library attach of the network plug-in: when the start-up script
// loads wirehub.xp, the plug-in object is made and the network service put
// into slot 43 before the loader returns. The attach starts no thread: the
// first request starts its own worker. A failure is logged and leaves the
// slot empty, and every caller then does without the network.

#include <basekit.h>

#include <new>

#include "plugin/CWirehubXP.h"

KV_DEFINE_PGP()

namespace {

void OnPluginLoad(void* module)
{
    if (!pgp)
        return;
    if (!pgp[hXPList] || !new (std::nothrow) CWirehubXP(module))
        KvLogStr(u"wirehub:", u"the network plug-in object could not be made");
}

struct Attach {
    Attach()
    {
        static int anchor;
        OnPluginLoad(&anchor);
    }
} attach;

}  // namespace

// The same work for a host that links the library instead of loading it.
extern "C" __attribute__((visibility("default"))) void InitWirehub()
{
    static int anchor;
    (void)anchor;
    if (pgp && !pgp[hWirehub])
        OnPluginLoad(nullptr);
}
