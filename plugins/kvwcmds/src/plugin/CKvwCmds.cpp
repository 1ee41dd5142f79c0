/*
 * Builds the plug-in object, then registers the command table with the command manager.
 */
#include "plugin/CKvwCmds.h"

#include "base/KvwCmdsText.h"
#include "plugin/CmdRegistry.h"

CKvwCmds::CKvwCmds(void* module) : CCmdPlugin(XPID_KVWCMDS, module, KvwCmdsLibrary())
{
    RegisterKvwCommands(GPObj<IMObject>(hCmdMgr), GPObj<ISystem>(hSystem));
}
