#pragma once
// Registers the requests by name with the command manager.

#include <drawkit.h>

void RegisterRequestCmds(IMObject* cmdMgr);
