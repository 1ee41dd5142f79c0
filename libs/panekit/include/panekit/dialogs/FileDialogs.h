#pragma once
// The file and folder dialogs. The user picks a file name for opening,
// creating, saving, renaming or switching documents in the framework's own
// dialog; the "system" form is the same dialog with the system dialog's
// protocol around it. Either posts exactly one outcome to the object that
// asked, through the main message queue: the chosen path, or a cancel.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/DlgMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "panekit/core/Export.h"
#include "panekit/dialogs/StdBoxes.h"

// The kind of file dialog: it selects the title and the button caption.
enum FDLGTYPE : uint32_t {
    FDLG_OPEN = 0,
    FDLG_NEW = 1,
    FDLG_SAVEAS = 2,
    FDLG_RENAME = 3,
    FDLG_SWITCH = 4,
};

// The caller's path buffer holds this many units, terminator included. A
// chosen path that does not fit is refused (the dialog stays open): a cut
// path would name another file.
constexpr uint32_t kFileDlgPathMax = 260;

// The outcome the asker receives; the queue copies the record itself, the
// path stays the caller's buffer, which must live until the delivery.
struct MSGS_DlgFileResult {
    uint32_t type;          // FDLGTYPE
    char16_t* path;         // the caller's path buffer
    IMObject* document;     // the current document when the dialog was made, or null
};

// The filter list: pairs of zero-terminated strings (a description, then
// ";"-separated wildcard patterns), ended by an empty string. Each
// description begins with two markers: a digit, the item's level in the
// type list, and '-' (the item starts expanded) or '+'.
//
// The framework's dialog: answers its owner (which lives until the dialog
// ends and then releases itself), or null when the layout is missing. The
// path buffer (kFileDlgPathMax units) gives the start path and receives the
// chosen one; an empty one starts at the default path. The filter index
// (0-based, may be null) selects the starting type and receives the chosen
// one. A document, when given, is asked for the extension of typed names
// that have none.
PANEKIT_API IDialog* MakeDlgFileName(IMObject* asker, const char16_t* filters, char16_t* path,
                                     const char16_t* defaultPath, FDLGTYPE type, int32_t* filterIndex,
                                     IMObject* document);

// The system dialog's calling convention over the framework's dialog: the
// path buffer starts empty, the type whose pattern matches the default
// path's extension is preselected, the command manager's prompt box is off
// while it is open, and the click that closes it does not reach the window
// beneath. True when the dialog opened; the outcome arrives as the posted
// result, as for the framework's dialog. With made given, it receives the
// dialog's owner (not counted), so that an asker that may end first can
// detach itself.
PANEKIT_API bool MakeDlgFileNameSys(IMObject* asker, const char16_t* filters, char16_t* path,
                                    const char16_t* defaultPath, FDLGTYPE type, int32_t* filterIndex,
                                    IMObject* document, IDialog** made = nullptr);

// A folder picker (the folder path and the folder list) that answers when
// it closes: true with the chosen folder in result (kFileDlgPathMax units),
// false with an empty result when it was cancelled or nothing fits.
PANEKIT_API bool MakeDlgFolderPathSys(const char16_t* title, char16_t* result);
