// The library attach of the CAD editing plug-in: when the start-up script
// loads draftops.xp, the plug-in object is made, and the command names
// registered, before the loader returns. The host looks nothing up in the
// library; a failure is logged and leaves no command registered, and the
// library stays loaded. Nothing here starts a thread.

#include <drawkit.h>

#include "plugin/CDraftops.h"

KV_CMD_PLUGIN_ATTACH(CDraftops, u"draftops:", u"the CAD editing plug-in object could not be made")
