#pragma once
// Registers the window, document and menu commands (METADATA, MOVEWIN,
// MOVEOBJWIN, NEWDOC, OBJMENU, POPUP), BROWSER and EMAILDOC with the command
// manager.

#include <drawkit.h>

void RegisterWindowCmds(IMObject* cmdMgr);
