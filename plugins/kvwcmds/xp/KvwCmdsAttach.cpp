// The library attach of the drawing-commands plug-in: when the start-up
// script loads kvwcmds.xp, the plug-in object is made, and the command
// names registered, before the loader returns. The host looks nothing up in
// the library; a failure is logged and leaves no command registered.

#include <drawkit.h>

#include "plugin/CKvwCmds.h"

KV_CMD_PLUGIN_ATTACH(CKvwCmds, u"kvwcmds:", u"the drawing-commands plug-in object could not be made")
