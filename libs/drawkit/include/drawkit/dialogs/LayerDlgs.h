#pragma once
// The layer grid's two hosts: a non-modal dialog over the active drawing,
// and the "Layers" page of a drawing's property sheet. Both rename layers,
// make one current, hide, lock or keep it from printing, add, delete, nest
// and un-nest layers and act on all of them at once.

#include <panekit.h>

#include "drawkit/core/Export.h"

class IDocFile;

// The dialog over the document active when it opens; it releases itself
// when its dialog ends, and ends when that document is destroyed. Null when
// the framework's layout is missing or makes no dialog.
DRAWKIT_API IDialog* MakeDlgLayers();
// The page, a child of the sheet, which owns it. Null without a sheet.
DRAWKIT_API IPSPage* MakeLayersPSPage(IDocFile* doc, IPSheetCtl* sheet);
