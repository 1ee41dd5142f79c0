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

// Every field of the object (or of the attribute) in an editable grid, each
// change written at once; the asker (may be null) hears MSG_DlgInit with
// the dialog control once the grid is filled, MSG_DlgEditRedraw after every
// change and MSG_DlgEnd at the end. Opening it marks the object's document
// modified.
DRAWKIT_API IDialog* MakeDlgEntEdit(IEntity* object, IMObject* asker);
// The object's short field list on a smaller window.
DRAWKIT_API IDialog* MakeDlgEntQuickEdit(IEntity* object, IMObject* asker);
// Only the fields of the object's attributes, each with its deletion row.
DRAWKIT_API IDialog* MakeDlgAtrEdit(IEntity* object, IMObject* asker);
// The full editor on the caller's layout text, which must hold a data grid
// with id 600.
DRAWKIT_API IDialog* MakeDlgEntEditEx(const char16_t* layout, IEntity* object, IMObject* asker);

// The command wizard: the states of a new command in a grid, and the source
// of its class written to "%Documents/cmdwizardtemp.txt" and opened.
DRAWKIT_API IDialog* MakeDlgCmdWizard();
