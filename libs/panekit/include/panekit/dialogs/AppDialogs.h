#pragma once
// The dialogs that serve the application's menus and documents: document
// properties (a property sheet the drawing plug-in fills), preferences (six
// session settings edited in place), print, text edit (a drawing object's
// text edited live) and about. Their owners release themselves when their
// dialog ends; preferences, print and about exist at most once each, and a
// second Make returns the open one.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/DlgMsgs.h"
#include "panekit/controls/IDlgCtl.h"
#include "panekit/core/Export.h"
#include "panekit/dialogs/StdBoxes.h"

struct MSGS_DlgTextEditInit {   // 17165
    IMObject* object;            // or null
    IStr* text;                  // the caller's string, edited in place
};

// Layout text ids of these dialogs in the framework resource script.
enum : uint32_t {
    kLayoutTextEdit = 105,
    kLayoutAbout = 111,
    kLayoutOptions = 112,
    kLayoutPrint = 114,
    kLayoutDocProps = 118,
};

// The properties of a document, opening on the page of that title (null:
// the page shown last).
PANEKIT_API IDialog* MakeDlgDocProps(IMObject* document, const char16_t* startPage);
PANEKIT_API IDialog* MakeDlgOptions();
// The print dialog for a document; the asker hears MSG_PrintRun or
// MSG_PrintCancel with the document.
PANEKIT_API IDialog* MakeDlgPrint2(IMObject* asker, IMObject* document);
PANEKIT_API IDialog* MakeDlgAbout();
// The text edit dialog: the text is edited in place and the object hears
// the message with the text after every change. Answers the dialog control
// (callers send it MSG_DlgTextEditInit), or null when the layout is missing.
PANEKIT_API IDlgCtl* MakeDlgTextEdit(IStr* text, IMObject* object, uint32_t msg);
PANEKIT_API IDlgCtl* MakeDlgTextEdit(IStr* text, IMObject* object, uint32_t msg, const char16_t* title);
