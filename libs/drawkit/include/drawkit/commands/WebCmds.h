#pragma once
// BROWSER's start function, which other deliverables register under their
// own names: it asks for a web address (the last one offered in brackets)
// and opens it with the user's own browser through the window manager's
// safe open. Status 2 without a drawing in the current canvas.

#include <basekit.h>

#include "drawkit/core/Export.h"

DRAWKIT_API IMObject* StartCmdBrowser();
