#pragma once
// DBLIST and ENTLIST: a dump of the object tree of the drawing under the
// mouse (DBLIST the whole document, ENTLIST its entity list), one object a
// line, indented by one "| " per open sub-list, written to a report file
// and shown. Both act at once.

#include <drawkit.h>

IMObject* StartCmdDbList();
IMObject* StartCmdEntList();

// Registers LIST, COUNT, DBLIST, ENTLIST and COUNTA in the command
// manager's immediate registry.
void RegisterListCmds(IMObject* cmdMgr);
