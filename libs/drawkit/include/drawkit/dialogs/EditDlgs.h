#pragma once
// The windows that show or edit one drawing object's fields. Their owners
// release themselves when their dialogs end, so a pointer a maker answers is
// valid only until then; a maker answers null when the framework's layout is
// missing.

#include <panekit.h>

#include "drawkit/core/Export.h"

class IEntity;

// Every field the object and its attributes report, with the source line
// that sets a clicked one; nothing is reported back.
DRAWKIT_API IDialog* MakeDlgMetadata(IEntity* object);
