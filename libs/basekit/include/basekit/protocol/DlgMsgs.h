#pragma once
// What dialogs and their askers answer (message class 0x43): the dialog
// control's own protocol, which every control base takes part in (end,
// redraw), and the messages of the system's dialogs and of the objects that
// asked for them. Declared here only; the dialog control, the dialogs and
// their records are in panekit/controls and panekit/dialogs.

#include <cstdint>

// The dialog control and its owner.
enum : uint32_t {
    MSG_DlgInit = 17153,                 // the dialog control: start
    MSG_DlgEnd = 17154,                  // result word
    MSG_DlgModal = 17157,                // to the owner before MSG_DlgInit when modal
    MSG_DlgGetPos = 17158,               // tagPOINT* out: the window's left and top
    MSG_DlgGetCtl = 17160,               // answered by owners: their dialog control
    MSG_DlgSetTitle = 17162,             // wide text
    MSG_DlgSetSubtitle = 17163,          // wide text
    MSG_DlgRedraw = 17167,
    MSG_DlgClose = 17168,                // to an owner: end its dialog now
};

// The standard boxes.
enum : uint32_t {
    MSG_DlgAddStatusLine = 17169,   // IStr*: the status box copies it
    MSG_DlgAskResult = 17263,       // MSGS_DlgAskResult*, to the asker
    MSG_DlgAskSetup = 17264,        // MSGS_DlgAskSetup*
    MSG_DlgStatusClosed = 17265,    // 0, to the status box's asker
};

// The file dialogs.
enum : uint32_t {
    MSG_DlgSetAsker = 17171,     // IMObject* or 0 -> the previous asker
    MSG_DlgFileResult = 17253,   // MSGS_DlgFileResult*, posted to the asker
    MSG_DlgFileCancel = 17254,   // the FDLGTYPE itself, posted to the asker
};

// The colour dialogs.
enum : uint32_t {
    MSG_DlgColorDone = 17156,      // MSGS_DlgColorDone*, to the current command
    MSG_DlgColorSetKind = 17252,   // selector: the tool dialog shows that colour
    MSG_DlgColorResult = 17272,    // MSGS_DlgColorResult*, to the selection dialog's asker
};

// The symbol picker.
enum : uint32_t {
    MSG_DlgPickSymSetAsker = 17155,   // IMObject* or 0: the object told the choice
    MSG_DlgPickSymResult = 17262,     // MSGS_DlgPickSymResult*, to the asker
};

// The find and replace dialogs.
enum : uint32_t {
    MSG_DlgFindText = 17266,      // MSGS_DlgFindText*, to the asker
    MSG_DlgReplaceText = 17267,   // MSGS_DlgReplaceText*, to the asker
};

// The program's own dialogs (print, text edit, properties).
enum : uint32_t {
    MSG_DlgPrintUpdate = 17159,    // none: the print dialog shows its document and printer again
    MSG_DlgPrintSetDoc = 17161,    // IMObject* document: the print dialog's new document
    MSG_DlgTextEditInit = 17165,   // MSGS_DlgTextEditInit*: the text edit dialog's new object and text
    MSG_DlgTextEdited = 17170,     // from the text edit dialog to its object: the text changed
    MSG_DlgPropsClosed = 17166,    // 0, to the command manager: the properties dialog went
    MSG_DlgGetPSheet = 17255,      // none: the properties dialog's sheet control
};
