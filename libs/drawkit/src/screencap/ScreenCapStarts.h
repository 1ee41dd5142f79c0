#pragma once
// The screen-capture commands' start functions and their entry in the
// command manager's registry of commands that run inside any command.

#include <drawkit.h>

// Captures the screen and opens the capture popup (or has the open popup
// capture again: 1); 3 when no picture can be taken.
IMObject* StartCmdScreenCap();
// Captures the screen and asks for the part's width and height; 3 when no
// picture can be taken.
IMObject* StartCmdScreenCapWH();

void RegisterScreenCapCmds(IMObject* cmdMgr);
