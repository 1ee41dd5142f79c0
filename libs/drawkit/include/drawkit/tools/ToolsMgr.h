#pragma once
// The tools manager (slot 41): floating tool windows that show toolbar
// definitions drawn in a drawing, the look-up and sizing of those
// definitions, and the tool files that place controls in a document window.

#include <basekit.h>

#include "drawkit/core/Export.h"

// Makes the manager into slot 41 and answers the slot (null when it could
// not be made).
DRAWKIT_API IMObject* MakeToolsMgr();
