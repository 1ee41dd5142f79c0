/*
 * The plug-in object, which registers all its commands once it is built.
 */
#include "plugin/CDraftops.h"

#include "base/DraftopsText.h"
#include "plugin/DraftopsRegistry.h"

CDraftops::CDraftops(void* module) : CCmdPlugin(XPID_DRAFTOPS, module, DraftopsLibrary())
{
    RegisterDraftopsCommands(GPObj<IMObject>(hCmdMgr));
}
