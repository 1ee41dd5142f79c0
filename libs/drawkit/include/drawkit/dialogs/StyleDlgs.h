#pragma once
// The pages of a drawing's property sheet that list its styles, and the
// editors a fill style opens on itself. A page is a child of the sheet,
// which owns it; an editor's owner object releases itself when its dialog
// ends, so a pointer a maker answers is valid only until then. An editor
// holds its style for its whole life and tells its owner (may be null)
// MSG_GCtlChanged with the style when it ends; closing the window manager's
// close group keyed by the owner's address closes every editor it opened.

#include <panekit.h>

#include "drawkit/core/Export.h"

class IDocFile;
class IFStyleIB;
class ILStyleIB;

// The "Fill Styles" page: the document's fill styles as samples; a click
// makes one current, the right button offers copy, edit and delete, and a
// button adds a style of any kind. Null when the page cannot be made.
DRAWKIT_API IPSPage* MakeFStylesPSPage(IDocFile* doc, IPSheetCtl* sheet);
// The "Line Styles" page: the same for the document's line styles, their
// samples wide and low.
DRAWKIT_API IPSPage* MakeLStylesPSPage(IDocFile* doc, IPSheetCtl* sheet);
// The "Fonts" page: the document's fonts with their ids, the current one
// highlighted and chosen from a menu on a name, and a combo of the font
// manager's files that adds one the table does not have yet.
DRAWKIT_API IPSPage* MakeFontsPSPage(IDocFile* doc, IPSheetCtl* sheet);

// The editors of the brush and the ACAD hatch kinds: the name, a live
// sample, and for a brush its 8 by 8 pattern with "Restore". Null when the
// framework's layout is missing or makes no dialog, and for a style of
// another kind (the record would be read as the wrong layout).
DRAWKIT_API IDialog* MakeDlgFSEditBrush(IMObject* owner, IFStyleIB* style);
DRAWKIT_API IDialog* MakeDlgFSEditAHatch(IMObject* owner, IFStyleIB* style);
// The hatch editor: the families of lines one at a time, their settings and
// dash segments, with the sets stepped through, added and deleted.
DRAWKIT_API IDialog* MakeDlgFSEditHatch(IMObject* owner, IFStyleIB* style);
// The gradient editor: direction, colour type and transfer function picked
// from lists, the two colours and the second style id typed.
DRAWKIT_API IDialog* MakeDlgFSEditGradient(IMObject* owner, IFStyleIB* style);

// The line-style editors, one per kind: the name and a live sample of the
// line alone, and for a bit pattern its 32 bits and numbers with "Restore",
// for segment lengths the lengths as text with "Update" and "Undo". Null
// for a style of the other kind and when the layout makes no dialog.
DRAWKIT_API IDialog* MakeDlgLSEditBitPattern(IMObject* owner, ILStyleIB* style);
DRAWKIT_API IDialog* MakeDlgLSEditSegLen(IMObject* owner, ILStyleIB* style);
