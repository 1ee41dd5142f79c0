#pragma once
// The toolbar and tooltip commands' start functions and their entry in the
// command manager's registry of commands that run inside any command.

#include <drawkit.h>

// Asks for a toolbar name and opens its tool window; the command.
IMObject* StartCmdOpenToolbar();
// Asks for a text and shows it in a pinned tooltip at the mouse; the command.
IMObject* StartCmdTooltip();

void RegisterToolCmds(IMObject* cmdMgr);
