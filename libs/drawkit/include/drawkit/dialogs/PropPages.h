#pragma once
// The pages of a drawing's property sheet that show the document's current
// settings and its grids, and the pages that carry no content yet. A page is
// a child of the sheet, which owns it; each maker adds its page to the sheet
// and answers null when the page cannot be made.

#include <panekit.h>

#include "drawkit/core/Export.h"

class IDocFile;

// "Properties": the current colours, line weight, background fill, layer,
// line style, fill style and font in a grid of tags and values, typed or
// chosen from the colour and table selection dialogs.
DRAWKIT_API IPSPage* MakeColorsPSPage(IDocFile* doc, IPSheetCtl* sheet);
// "Grids": the document's grids with their kinds and ids, the current one
// marked; grids are renamed, made current, added, deleted and edited here.
DRAWKIT_API IPSPage* MakeGridsPSPage(IDocFile* doc, IPSheetCtl* sheet);
// Pages with a title and nothing on them: "Dimension styles", "Window
// tools" and "Text styles".
DRAWKIT_API IPSPage* MakeDStylesPSPage(IDocFile* doc, IPSheetCtl* sheet);
DRAWKIT_API IPSPage* MakeToolsPSPage(IDocFile* doc, IPSheetCtl* sheet);
DRAWKIT_API IPSPage* MakeTStylesPSPage(IDocFile* doc, IPSheetCtl* sheet);
