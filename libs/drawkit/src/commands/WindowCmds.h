#pragma once
// Registers the window, document and menu commands (NEWDOC, OBJMENU,
// POPUP) with the command manager.

void RegisterWindowCmds();
