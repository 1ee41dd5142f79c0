#pragma once
// The installation manager (slot 19, hInstallInfoMgr): what identifies this
// installation and this run (the program's version and build date, its
// folders, the computer's name and address, the time zone and the command
// line), shown through the metadata manager. The window manager makes it.
// The Installation page shows its values in a field grid.

#include <cstdint>

#include <basekit.h>

#include "panekit/core/Export.h"

// Makes the manager and stores it in slot 19; null when memory runs out.
PANEKIT_API IMObject* MakeInstMgr();
