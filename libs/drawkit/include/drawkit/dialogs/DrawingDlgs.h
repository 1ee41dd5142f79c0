#pragma once
// The pages and dialogs over a drawing's own settings: the view under the
// cursor and the arrowhead record as pages of the document's property
// sheet, the drawing aids with the current grid, and the 3-D view of the
// current canvas. A page is a child of the sheet, which owns it; a dialog's
// owner releases itself when its dialog ends, so a pointer a dialog maker
// answers is valid only until then.

#include <panekit.h>

#include "drawkit/core/Export.h"

class IDocFile;

// The "View Data" page: the fields of the view under the cursor (slot
// hCsrView), edited in place; the view is told of each change and held by
// the page for its life. Null when no view is under the cursor.
DRAWKIT_API IPSPage* MakeViewPSPage(IDocFile* doc, IPSheetCtl* sheet);
// The "Arrowhead Style" page: the length, height, style and thickness of
// the document's arrowhead record, each edit written into the record at
// once and the document told MSG_EntDataChanged with the record.
DRAWKIT_API IPSPage* MakeAStyPSPage(IDocFile* doc, IPSheetCtl* sheet);

// The "Drawing Tools" dialog on the current drawing: its drawing aids, its
// tracking mode and its current grid's settings. Null without a current
// drawing. The dialog ends by itself when its drawing is closed.
DRAWKIT_API IDialog* MakeDlgDwgTools();
// The "Zoom 3d view" dialog over whichever canvas is current at each
// action. At most one is open: a second call answers the open one.
DRAWKIT_API IDialog* MakeDlgZ3D();
