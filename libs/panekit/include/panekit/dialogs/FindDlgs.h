#pragma once
// The find and replace dialogs: they collect the text to look for (and the
// text to put in its place) and report once, when they end, to the object
// that asked, then hand the keyboard focus back to the control that had it
// when they opened. They take the ask box's setup message and button codes.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/DlgMsgs.h"
#include "panekit/core/Export.h"
#include "panekit/dialogs/StdBoxes.h"

// What ended the dialog.
enum : uint32_t {
    DLGFIND_CLOSED = 0,           // closed otherwise
    DLGFIND_BUTTON120 = 1,        // "Find" or "Replace"
    DLGFIND_BUTTON130 = 2,        // "Find All" or "Replace All"
    DLGFIND_ENTERFIND = 3,        // Enter in the find field
    DLGFIND_ENTERREPLACE = 4,     // Enter in the replacement field
};

// The replace dialog's setup item for its replacement field; items 0 to 2
// are the ask box's (DLGASKITEM_*).
enum : uint32_t {
    DLGFINDITEM_REPLACE = 4,
};

// The reports; the texts are valid during the call only.
struct MSGS_DlgFindText {
    uint32_t code;                // DLGFIND_*
    const char16_t* find;
    void* data;                   // the caller's data, untouched
};

struct MSGS_DlgReplaceText {
    uint32_t code;                // DLGFIND_*
    const char16_t* find;
    const char16_t* replace;
    void* data;
};

// Each answers its owner (valid until the dialog ends; the caller never
// releases it), or null when the layout is missing. A null or empty title
// keeps the layout's.
PANEKIT_API IDialog* MakeDlgFind(IMObject* asker, void* data, const char16_t* title);
PANEKIT_API IDialog* MakeDlgReplace(IMObject* asker, void* data, const char16_t* title);
