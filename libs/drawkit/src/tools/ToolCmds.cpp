/*
 * Registers TOOLTIP and OPENTOOLBAR, numbered in order, as immediate commands.
 */
#include "tools/ToolCmdStarts.h"

void RegisterToolCmds(IMObject* cmdMgr)
{
    static constexpr CmdRow kRows[] = {
        {1, u"TOOLTIP", &StartCmdTooltip, false},
        {2, u"OPENTOOLBAR", &StartCmdOpenToolbar, false},
    };
    static_assert(CmdRowsInOrder(kRows));
    RegisterCmdRows(cmdMgr, kRows, kCmdImmediate);
}
