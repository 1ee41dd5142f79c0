#pragma once
// The entry of the view and pan commands in the command manager's registry
// of commands that run inside any command.

#include <drawkit.h>

// Registers the view and pan commands by name in the immediate registry.
void RegisterViewCmds(IMObject* cmdMgr);
