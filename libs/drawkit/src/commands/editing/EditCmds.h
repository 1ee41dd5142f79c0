#pragma once
// Registers the editing commands of this library by name with the command
// manager.

#include <drawkit.h>

void RegisterEditCmds(IMObject* cmdMgr);
