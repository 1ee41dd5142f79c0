#pragma once
// What every view command works on: a canvas, the view it shows and that
// view's drawing engine; and the two steps they share, fitting a view to an
// object and finishing a change of the view.

#include <drawkit.h>

namespace viewcmds {

struct ViewTarget {
    IMObject* canvas = nullptr;
    IMObject* view = nullptr;
    IGeoProc* engine = nullptr;   // null when the view has none
};

// The canvas's view and engine; empty fields where they are missing.
ViewTarget TargetOf(IMObject* canvas);
// The same for the document manager's current canvas.
ViewTarget CurrentTarget();

// The box entity draws into an extents processor; false when it draws nothing.
bool EntityBox(IMObject* entity, GEXT3* box);

// The canvas's window comes to the front and the canvas draws again.
void FinishViewChange(IMObject* canvas);

// Fits the target's view to what entity draws and finishes the change;
// false without an engine or a box.
bool FitToEntity(const ViewTarget& target, IMObject* entity);

}  // namespace viewcmds
