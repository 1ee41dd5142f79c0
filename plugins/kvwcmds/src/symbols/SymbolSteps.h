#pragma once
// What the symbol commands share: the symbol picker a command opens and
// lets go of, the drawing a command looks names up in, and a definition's
// base point.

#include <drawkit.h>

namespace symbols {

// The drawing the user works in: the document manager's active one.
IMObject* ActiveDocument();
// Opens the picker over the drawing with the command as asker; null when
// it could not be opened.
IDialog* OpenPicker(IMObject* doc, IMObject* command);
// Detaches the command from its picker, when one is still open, and closes
// it; the pointer is cleared.
void ClosePicker(IDialog*& picker);
// The definition's base point, (0, 0, 0) when it answers none.
GPOINT3D BasePoint(IMObject* def);
// The definition's name, or null.
IStr* NameOf(IMObject* def);

} // namespace symbols
