#pragma once
// The print manager (slot 15, hPrintMgr): the printers of the machine and the
// chosen one with its settings, the options the print dialog shows, and print
// jobs. A job hands the printing object one page image with its renderer per
// page; the finished pages reach the printer as one document.
//
// The protocol of a printing object (a document, the text editor):
//   MSG_PrintMgrReset; MSG_PrintMgrDefaultPrinter (without a dialog) or the
//   print dialog, which sends the asker MSG_PrintRun or MSG_PrintCancel;
//   MSG_PrintMgrStartDoc (0: no job, stop);
//   per page: MSG_PrintMgrStartPage, drawing into the page renderer,
//   MSG_PrintMgrEndPage;
//   MSG_PrintMgrEndDoc, always after a start that answered 1.
// A job never dispatches the program's messages: MSG_PrintMgrPump only
// answers the abort flag, so nothing can close the printing object under its
// own job. The page image and its renderer are the manager's own and live
// until MSG_PrintMgrEndDoc.
//
// With no printer at all the manager offers one entry that prints to a PDF
// file in %Documents named after the job's last part without its extension
// ("Plan.pdf", or "Plan (2).pdf" when that is taken: nothing is written
// over; a new account's missing folder is made first, for the user alone);
// a message on the command line (MSG_CmdMgrShowMsg) names the file written,
// or says why nothing was printed.

#include <cstdint>

#include <basekit.h>

#include "panekit/core/Export.h"
#include "panekit/render/Device.h"

class IDraw;

enum : uint32_t {
    MSG_PrintMgrReset = 27393,           // -> 1
    MSG_PrintMgrBindDialog = 27394,      // IMObject* dialog or null
    MSG_PrintMgrStartDoc = 27395,        // const char16_t* document name or null -> 1 started, 0 not
    MSG_PrintMgrStartPage = 27396,       // MSGS_PrintMgrStartPage*
    MSG_PrintMgrEndPage = 27397,
    MSG_PrintMgrEndDoc = 27398,
    MSG_PrintMgrAbort = 27399,
    MSG_PrintMgrPump = 27400,            // MSGS_PrintMgrPump* (not read) -> 1 go on, 0 aborted
    MSG_PrintRun = 27401,                // manager: IStr* text; a printing object: its document
    MSG_PrintCancel = 27402,             // to a printing object: its document
    MSG_PrintMgrColorMode = 27403,       // nonzero: print colours on; 0: put back
    MSG_PrintMgrDefaultPrinter = 27404,
    MSG_PrintMgrQuickPrint = 27405,      // MSGS_PrintMgrQuickPrint*
    MSG_PrintMgrGetDevice = 27406,       // -> const RECT* of the current page
    MSG_PrintMgrGetBackground = 27409,   // -> the "Print background" option
    MSG_PrintMgrGetGrid = 27410,         // -> the "Print grid" option
    // What a drawing asks the object it prints; an object that answers none
    // of them prints on one page.
    MSG_PrintDrawPage = 27412,           // IGeoProc* -> nonzero: it drew (or measured) its current page itself
    MSG_PrintSelectPage = 27413,         // u32 page number from 1: that page becomes current
    MSG_PrintMorePages = 27414,          // -> nonzero: another page follows
};

struct MSGS_PrintMgrStartPage {
    DEVICE* device;      // out: the page's device record (copied by sizeof)
    IDraw** draw;        // out: the page renderer, the manager's (no reference added)
};

struct MSGS_PrintMgrPump {
    void* dc;
    int32_t code;
};

struct MSGS_PrintMgrQuickPrint {
    IStr* text;
    const char16_t* face;      // null: the manager's own ("Courier New")
    int32_t linesPerPage;      // 0: the manager's own (56)
};

// The option fields the print dialog's buttons bind to.
enum : uint32_t {
    kPrintPortrait = 0,
    kPrintLandscape = 1,
};

// The dialog controls the manager finds by id when a dialog binds.
enum : uint32_t {
    kPrintIdProperties = 802,
    kPrintIdStatus = 803,
    kPrintIdType = 804,
    kPrintIdWhere = 805,
    kPrintIdComment = 806,
    kPrintIdAllBlack = 810,
    kPrintIdWhiteBlack = 811,
    kPrintIdPortrait = 812,
    kPrintIdLandscape = 813,
    kPrintIdImage = 814,
    kPrintIdBackground = 815,
    kPrintIdGrid = 816,
    kPrintIdPrinters = 820,
    kPrintIdCopies = 830,
};

// The defaults of the plain-text printer.
inline constexpr char16_t kPrintTextFace[] = u"Courier New";
constexpr int32_t kPrintTextLines = 56;
// The job name of a text printed without a name.
inline constexpr char16_t kPrintTextJobName[] = u"Orbk Text Output";

// A view of the print manager with the calls its users make.
class KV_EXPORT IPrintMgr : public IMObject {
public:
    bool Reset() { return Msg(MSG_PrintMgrReset, nullptr) != nullptr; }
    void BindDialog(IMObject* dlg) { Msg(MSG_PrintMgrBindDialog, dlg); }
    bool StartDoc(const char16_t* name) { return Msg(MSG_PrintMgrStartDoc, const_cast<char16_t*>(name)) != nullptr; }
    void StartPage(DEVICE* device, IDraw** draw)
    {
        MSGS_PrintMgrStartPage m{device, draw};
        Msg(MSG_PrintMgrStartPage, &m);
    }
    void EndPage() { Msg(MSG_PrintMgrEndPage, nullptr); }
    void EndDoc() { Msg(MSG_PrintMgrEndDoc, nullptr); }
    void Abort() { Msg(MSG_PrintMgrAbort, nullptr); }
    bool Pump()
    {
        MSGS_PrintMgrPump m{nullptr, 0};
        return Msg(MSG_PrintMgrPump, &m) != nullptr;
    }
    void ColorMode(bool on) { Msg(MSG_PrintMgrColorMode, MsgParmBool(on)); }
    void DefaultPrinter() { Msg(MSG_PrintMgrDefaultPrinter, nullptr); }
    void PrintText(IStr* text) { Msg(MSG_PrintRun, text); }
    const RECT* GetDevice() { return static_cast<const RECT*>(Msg(MSG_PrintMgrGetDevice, nullptr)); }
    bool GetBackground() { return Msg(MSG_PrintMgrGetBackground, nullptr) != nullptr; }
    bool GetGrid() { return Msg(MSG_PrintMgrGetGrid, nullptr) != nullptr; }
};

// Makes the process's print manager and stores it in slot 15 (the window
// manager's constructor calls it); the slot holds its one reference.
PANEKIT_API IPrintMgr* MakePrintMgr();

class IDialog;
// The print dialog a document opens with itself as asker: the dialogs'
// print dialog, which the manager then fills and serves.
PANEKIT_API IDialog* MakeDlgPrint(IMObject* asker, IMObject* document);
