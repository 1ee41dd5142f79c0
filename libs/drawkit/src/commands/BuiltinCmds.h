#pragma once
// The commands, requests and late-bound makers this library brings, and the
// factory that makes the command manager with them.

class ICmdMgr;

// Registers them with mgr, in the order of the command engine's
// registration table.
void RegisterBuiltinCmds(ICmdMgr* mgr);
