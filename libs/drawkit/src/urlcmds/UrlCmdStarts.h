#pragma once
// The URL commands' start function and their entry in the command registry.

#include <drawkit.h>

// Asks for a URL and opens what it fetches as a document; 2 without a
// document behind the current canvas, 3 without the network service.
IMObject* StartCmdURLOpen();
// Asks for a URL, loads what it fetches as a part and inserts the part's
// objects at every point given; 2 and 3 as URLOPEN.
IMObject* StartCmdURLPart();

void RegisterUrlCmds(IMObject* cmdMgr);
