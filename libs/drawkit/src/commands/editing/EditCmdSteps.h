#pragma once
// Steps the editing commands share beyond their rung (CEditCmd): the
// document of the current canvas and the refresh the user's EDITREDRAW
// setting chooses.

#include <drawkit.h>

namespace editcmd {

// The current canvas, or null when no drawing window is open.
IMObject* CurrentCanvas();
// Whether the user asked for full redraws after edits (EDITREDRAW).
bool EditRedrawOn();
// All views of doc redrawn (EDITREDRAW on) or refreshed.
void RefreshAfterEdit(IMObject* doc);

}  // namespace editcmd
