#pragma once
// Registers the requests by name with the command manager.

void RegisterRequestCmds();
