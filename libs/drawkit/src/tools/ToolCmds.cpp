#include "tools/ToolCmdStarts.h"

void RegisterToolCmds(ICmdMgr* mgr)
{
    mgr->CmdMgrRegisterImm(u"TOOLTIP", &StartCmdTooltip);
    mgr->CmdMgrRegisterImm(u"OPENTOOLBAR", &StartCmdOpenToolbar);
}
