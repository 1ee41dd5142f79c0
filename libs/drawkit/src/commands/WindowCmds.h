#pragma once
// Registers the window, document and menu commands (NEWDOC, OBJMENU,
// POPUP) and BROWSER with the command manager.

void RegisterWindowCmds();
