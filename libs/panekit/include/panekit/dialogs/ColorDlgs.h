#pragma once
// The colour dialogs: the colour tool dialog, one window that stays open
// and sets the line, fill, text or background colour of the current
// command and document; the colour selection dialog, which asks for one
// colour and reports it once to the object that asked; and the palette
// editor, which changes the entries of a drawing document's colour table in
// place. Each answers its owner object, which releases itself when its
// dialog ends: the pointer a Make function answers is valid only until then.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/CmdMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/EntMsgs.h"
#include "panekit/core/Export.h"
#include "panekit/dialogs/StdBoxes.h"

class IDocFile;

enum : uint32_t {
    MSG_DlgColorDone = 17156,      // MSGS_DlgColorDone*, to the current command
    MSG_DlgColorSetKind = 17252,   // selector: the tool dialog shows that colour
    MSG_DlgColorResult = 17272,    // MSGS_DlgColorResult*, to the selection dialog's asker
};

// What a colour means in the document and command messages. 2, 5 and 6 are
// further colours the tool dialog carries without offering them.
enum : int32_t {
    COLORSEL_LINE = 0,
    COLORSEL_FILL = 1,
    COLORSEL_TEXT = 3,         // the colour specific to the object's kind
    COLORSEL_BACKGROUND = 4,   // the document's current colour
};
constexpr uint32_t kColorSelectors = 7;

struct MSGS_EntSetColor {
    uint32_t color;
    int32_t selector;
};

struct MSGS_EntPassColors {
    IMObject* owner;    // receives MSG_EntSetColor for the command's colours
    uint32_t id;        // the tool dialog's id, 700
};

struct MSGS_DlgColorDone {
    uint32_t id;        // the control that ended the dialog, 0 when it was closed
    IMObject* owner;
};

// The selection dialog's report, valid during the call only.
struct MSGS_DlgColorResult {
    uint32_t* color;    // the chosen colour, or null when none was chosen
    uint32_t value;
    void* data;         // the caller's data, untouched
};

// The open tool dialog, or a new one; null when its layout is missing.
PANEKIT_API IDialog* MakeDlgColor();
// The open tool dialog or null.
PANEKIT_API IDialog* DlgGetCurColorDlg();
// Asks for one colour, starting from the given one; the document is not used.
PANEKIT_API IDialog* MakeDlgColorSelect(IDocFile* doc, IMObject* asker, uint32_t color, void* data);
// The open palette editor, or a new one; null when its layout is missing.
PANEKIT_API IDialog* MakeDlgEditPalColor();
