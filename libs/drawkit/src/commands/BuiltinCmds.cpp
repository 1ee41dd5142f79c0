// Where the command engine meets the commands: the engine's manager knows no
// command, and this file is the one place that names every family of this
// library's commands. The factory passes their registration to the manager
// it makes.

#include "commands/BuiltinCmds.h"

#include <drawkit.h>

#include "cmd/CCmdAlert.h"
#include "cmd/CCmdMgr.h"
#include "commands/properties/CCmdColor.h"
#include "commands/properties/CCmdLayer.h"
#include "commands/properties/CCmdLike.h"
#include "commands/reports/DbListCmds.h"
#include "commands/editing/EditCmds.h"
#include "commands/windows/WindowCmds.h"
#include "dialogs/DialogMakers.h"
#include "requests/RequestCmds.h"
#include "screencap/ScreenCapStarts.h"
#include "script/CCmdSwitch.h"
#include "tools/ToolCmdStarts.h"
#include "urlcmds/UrlCmdStarts.h"
#include "viewcmds/ViewCmdStarts.h"

void RegisterBuiltinCmds(ICmdMgr* mgr)
{
    // Commands of this library register here as they are built; the rest
    // of the table comes with the issues that build those commands.
    RegisterToolCmds(mgr);
    static constexpr CmdRow kAlert[] = {{1, u"ALERT", &StartCmdAlert, false}};
    RegisterCmdRows(mgr, kAlert, kCmdImmediate);
    RegisterViewCmds(mgr);
    RegisterScreenCapCmds(mgr);
    RegisterUrlCmds(mgr);
    RegisterSwitchCmds(mgr);
    RegisterRequestCmds(mgr);
    RegisterLayerCmds(mgr);
    RegisterColorCmds(mgr);
    RegisterLikeCmds(mgr);
    RegisterListCmds(mgr);
    RegisterWindowCmds(mgr);
    RegisterDialogMakers(mgr);
    RegisterEditCmds(mgr);
}

IMObject* MakeCmdMgr()
{
    new CCmdMgr(&RegisterBuiltinCmds);   // the constructor puts itself into slot 24
    return pgp[hCmdMgr];
}
