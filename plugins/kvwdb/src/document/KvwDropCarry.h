#pragma once
// What the drawing document does with data dropped on one of its canvases
// and with data the editing commands paste: the object the drop plan
// chooses is made by its row of the maker table, placed at the cursor
// point, numbered, told it was dropped and drawn, in one undo step.

#include <string_view>

#include <drawkit.h>

#include "document/KvwDropMakers.h"

// A drop: true once it was taken (an object made, or a mail message, which
// makes nothing); false, with nothing changed, when there is no data or the
// maker it needs is missing.
bool KvwCarryDrop(IMObject* doc, const MSGS_WinDrop* drop, const KvwDropMakers& makers);

// A paste of kind 0 (a text), 1 (an image) or 2 (a link address): the new
// object, not drawn, or null. The data is handed over whatever the answer.
IMObject* KvwCarryPaste(IMObject* doc, const MSGS_DocPasteObj* paste, const KvwDropMakers& makers);

// A browser's bookmark folder: with two links or more a folder shape of
// 1.0 by 0.7 centred on `centre` holds them; the links stand 0.6 apart
// below `at`. The folder, else the last link, else null.
IMObject* KvwImportBookmarks(IMObject* doc, std::u16string_view html, const GPOINT3D& at, const GPOINT2D& centre,
                             const KvwDropMakers& makers);
