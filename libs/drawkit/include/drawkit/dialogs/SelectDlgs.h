#pragma once
// The choosers of a drawing document's entries: layers, line styles, fill
// styles and fonts by name or by sample, sheets by name, and symbols by
// picture. Each is a small non-modal dialog that answers the object that
// asked exactly once: with the choice, or with the empty answer when it ends
// without one. An asker that goes away, or opens another chooser, first
// tells the open one MSG_CtlChildDlgDone; that one then ends and answers
// nothing. The owner objects release themselves when their dialogs end, so
// a pointer a maker answers is valid only until then; a maker answers null
// when the framework's layout is missing.

#include <cstdint>

#include <panekit.h>

#include "basekit/protocol/DlgMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/TableMsgs.h"
#include "drawkit/core/Export.h"

class IDocFile;
class IEntity;

// The sheet selector's answer (MSG_DocSheetSelected): {0, 0, data} when it
// ended without a choice. Valid during the call only.
struct MSGS_SheetSelResult {
    const char16_t* name;
    IMObject* sheet;        // the sheet the document finds by that name, or 0
    void* data;
};

// The symbol picker's answer (MSG_DlgPickSymResult): {0, 0} when it ended
// without a choice. Valid during the call only.
struct MSGS_DlgPickSymResult {
    IMObject* symbol;
    const char16_t* name;   // the symbol's "symname" field, or 0
};

// Entries by name, with the entry of that id marked; answer MSGS_SelResult
// as MSG_LayerSelected, MSG_LStyleSelected, MSG_FStyleSelected or
// MSG_FontSelected.
DRAWKIT_API IDialog* MakeDlgLayerSelect(IDocFile* doc, IMObject* asker, unsigned int curId, void* data);
DRAWKIT_API IDialog* MakeDlgLStyleSelect(IDocFile* doc, IMObject* asker, unsigned int curId, void* data);
DRAWKIT_API IDialog* MakeDlgFStyleSelect(IDocFile* doc, IMObject* asker, unsigned int curId, void* data);
DRAWKIT_API IDialog* MakeDlgFontSelect(IDocFile* doc, IMObject* asker, unsigned int curId, void* data);
// Styles by their samples. The line styles show the document's current
// style chosen whatever id is given; the fill styles the one of that id.
DRAWKIT_API IDialog* MakeDlgLStyleSelect2(IDocFile* doc, IMObject* asker, unsigned int curId, void* data);
DRAWKIT_API IDialog* MakeDlgFStyleSelect2(IDocFile* doc, IMObject* asker, unsigned int curId, void* data);
// Sheets by name, the given one (may be null) marked; answers the owner
// MSG_DocSheetSelected.
DRAWKIT_API IDialog* MakeDlgSheetSelect(IDocFile* doc, IMObject* owner, IEntity* sheet, void* data);
// The document's symbol definitions as pictures; answers the asker (may be
// null, or set later with MSG_DlgPickSymSetAsker) MSG_DlgPickSymResult. Only
// one picker is open at a time: a new one closes the one before, and the
// command prompt stays off while one is open.
DRAWKIT_API IDialog* MakeDlgPickSym(IDocFile* doc, IMObject* asker);
