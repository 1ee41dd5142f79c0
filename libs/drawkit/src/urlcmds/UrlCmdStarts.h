#pragma once
// The URL commands' start function and their entry in the command registry.

#include <drawkit.h>

// Asks for a URL and opens what it fetches as a document; 2 without a
// document behind the current canvas, 3 without the network service.
IMObject* StartCmdURLOpen();

void RegisterUrlCmds(ICmdMgr* mgr);
