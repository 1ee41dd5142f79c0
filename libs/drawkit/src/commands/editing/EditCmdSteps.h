#pragma once
// Steps the editing commands share: the document of the current canvas,
// the prompt of a framework text, the undo step and the refresh the user's
// EDITREDRAW setting chooses.

#include <drawkit.h>

namespace editcmd {

// The current canvas, or null when no drawing window is open.
IMObject* CurrentCanvas();
// Focus, the framework text rscId as the prompt, update.
void Prompt(uint32_t rscId);
void MarkUndo();
void RollbackUndo();
// Whether the user asked for full redraws after edits (EDITREDRAW).
bool EditRedrawOn();
// All views of doc redrawn (EDITREDRAW on) or refreshed.
void RefreshAfterEdit(IMObject* doc);

}  // namespace editcmd
