#pragma once
// The document manager (slot 8, hDocMgr, message class 0x65): the one object
// through which documents are opened, created, switched, restored, saved,
// printed and closed. It knows no document format: plug-ins register a
// handler object per file extension, and the manager picks the handler by a
// path's extension and asks it for a document. It also keeps the current
// document and canvas (slots 153 and 150), places and makes document
// windows, runs the file-name dialogs with filters built from the registered
// types, keeps the auto-save timer, counts the open documents (closing the
// last one ends the program) and reads and writes document sets.
// IDocMgr is a view; every method sends one fixed id.

#include <cstddef>
#include <cstdint>

#include <basekit.h>

#include "panekit/core/Export.h"

class IWindow;

constexpr uint32_t MSGC_DOCMGR = 0x6500;

// Messages of the document manager.
enum : uint32_t {
    MSG_DMgrRegisterDocType = 25857,     // const MSGS_DMgrRegisterDocType* -> 0
    MSG_DMgrIniLoadDoc = 25858,          // IStr* document-set text -> 1 done, 0 failed
    MSG_DMgrWriteDocSet = 25859,         // IStr* output: the open documents appended -> 0
    MSG_DMgrNew = 25866,                 // const char16_t* initial name or 0: the New dialog
    MSG_DMgrTypeNew = 25867,             // to a type handler: const MSGS_DMgrTypeNew* -> document or 0
    MSG_DMgrNewNamed = 25868,            // const MSGS_DMgrNewNamed* -> 0
    MSG_DMgrMakeHiddenDoc = 25869,       // const char16_t* path -> the handler's document or 0
    MSG_DMgrOpen = 25870,                // const char16_t* initial name or 0: the Open dialog
    MSG_DMgrTypeOpen = 25871,            // to a type handler: const MSGS_DMgrTypeOpen* -> document or 0
    MSG_DMgrLoadDoc = 25872,             // const MSGS_DMgrLoadDoc* -> document or 0 (the load road)
    MSG_DMgrLoadNamedDoc = 25873,        // const MSGS_DMgrLoadNamedDoc* -> document or 0
    MSG_DMgrLoadDataDoc = 25874,         // const char16_t* path -> the handler's document or 0
    MSG_DMgrLoadDocCopy = 25875,         // const MSGS_DMgrLoadDoc*: copied, then as MSG_DMgrLoadDoc
    MSG_DMgrSwitchDoc = 25876,           // const char16_t* initial name or 0: the Switch dialog
    MSG_DMgrSwitchTo = 25877,            // const MSGS_DMgrSwitchTo* -> new document or 0
    MSG_DMgrRestore = 25878,             // reopens the current document from its ".prior" backup
    MSG_DMgrSave = 25879,                // the current document saves
    MSG_DMgrSaveAs = 25880,              // const char16_t* initial name or 0: the Save As dialog
    MSG_DMgrPrint = 25881,               // the current document prints
    MSG_DMgrPrintWith = 25882,           // one word, handed on twice in MSGS_DocPrintWith
    MSG_DMgrClose = 25883,               // IMObject* document or 0 (the current one)
    MSG_DMgrDocClosed = 25884,           // IMObject* document: sent by a document going away
    MSG_DMgrShowView = 25896,            // const MSGS_DocShowView*: to the current document
    MSG_DMgrDefaultWinRect = 25897,      // WINPLACE* out -> the window suppression flag
    MSG_DMgrFitWinRect = 25898,          // WINPLACE* in/out -> 0
    MSG_DMgrGetWinRect = 25899,          // const MSGS_DMgrGetWinRect* -> 0
    MSG_DMgrMakeDocWindow = 25900,       // const MSGS_DMgrMakeDocWindow* -> IWindow* or 0
    MSG_DMgrStdViews = 25901,            // IMObject* view: three more views around its window
    MSG_DMgrMakeWindowAtMouse = 25902,   // const MSGS_DMgrMakeWindowAtMouse* -> IWindow* or 0
    MSG_DMgrCountViewedDocs = 25906,     // -> open documents with at least one view
    MSG_DMgrFindDoc = 25907,             // const char16_t* path -> document or 0 (exact path)
    MSG_DMgrGetActiveDoc = 25908,        // -> hLastDoc when set, else the current document
    MSG_DMgrGetLastLoaded = 25909,       // -> the last loaded document or 0
    MSG_DMgrSetCurDoc = 25916,           // IMObject* document or 0 (pick one) -> 0
    MSG_DMgrGetCurDoc = 25917,           // -> slot 153
    MSG_DMgrSetCurCanvas = 25918,        // canvas -> 0
    MSG_DMgrGetCurCanvas = 25919,        // -> slot 150
    MSG_DMgrFindCanvas = 25920,          // control: its window's canvas becomes current
    MSG_DMgrWindowActive = 25921,        // control: its window became active
    MSG_DMgrRedrawAll = 25926,           // every open document redraws
    MSG_DMgrEraseCursors = 25927,        // bool refresh: command cursors out of all views
    MSG_DMgrSetAutoSave = 25936,         // (re)starts the auto-save timer (timer 5)
    MSG_DMgrAutoSaveTick = 25937,        // the auto-save timer fired -> 1
    MSG_DMgrBackupAll = 25938,           // every open document saves when modified -> 1
    MSG_DMgrFileNameDlg = 26056,         // const MSGS_DMgrFileNameDlg* -> 0
};

// The auto-save timer's id with the timer manager.
constexpr uint32_t kDMgrAutoSaveTimer = 5;

// Messages the document manager sends to documents, and what a document
// type's handler answers besides MSG_DMgrTypeNew, MSG_DMgrTypeOpen,
// MSG_DMgrMakeHiddenDoc and MSG_DMgrLoadDataDoc. MSG_DocGetName (26372),
// MSG_DocQueryClose (26428) and the menu messages are declared with the
// dialogs and the window manager that use them as well.
enum : uint32_t {
    MSG_DocIsDoc = 26369,                // -> 1 for a document
    MSG_DocGetDefaultTemplate = 26374,   // -> the template path (wide text)
    MSG_DocSetName = 26378,              // const char16_t* name -> 0
    MSG_DocSave = 26379,                 // -> 0
    MSG_DocSaveAs = 26380,               // const char16_t* name -> 0
    MSG_DocOpen = 26381,                 // what a handler sends its new document to read a file
    MSG_DocInitNew = 26382,              // what a handler sends its new, empty document
    MSG_DocNewFromTemplate = 26383,      // const MSGS_DocNewFromTemplate* -> document or 0 (handler)
    MSG_DocLoad = 26385,                 // what a handler sends a data document to read a file
    MSG_DocSaveIfModified = 26386,       // -> 0
    MSG_DocGetViewList = 26392,          // -> the "Views" list (a tree list of views)
    MSG_DocIsClosing = 26431,            // -> the closing flag
    MSG_DocPrint = 26438,                // -> 0
    MSG_DocPrintWith = 26439,            // const MSGS_DocPrintWith* -> 0
    MSG_DocRedraw = 26449,               // -> 0 (also answered by the manager: to the current document)
    MSG_DocShowView = 26528,             // const MSGS_DocShowView* -> 0
    MSG_DocGetViewCount = 26532,         // -> the view count
    MSG_DocEraseCursor = 26534,          // bool refresh -> 0
    MSG_DocRestoreView = 26535,          // IStr* at the document's view lines -> 1, 0 on a bad line
    MSG_DocSaveViews = 26536,            // IStr*: one "VIEW " line per view appended -> 1
    MSG_DocRelease = 26621,              // posted after MSG_DMgrDocClosed: gives up one reference
};

// Messages of views that the document manager sends.
enum : uint32_t {
    MSG_ViewGetCanvas = 26628,           // -> the canvas control that shows the view
    MSG_ViewGetDoc = 26638,              // -> the view's document
    MSG_ViewZoom = 26645,                // const MSGS_ViewZoom* -> 0
};

// Flags of a document type.
enum : uint32_t {
    DTF_NOSAVEAS = 1,   // not offered by Save As
    DTF_NOOPEN = 2,     // not offered by Open and Switch
    DTF_NONEW = 4,      // not offered by New
    DTF_NEWOK = 8,      // offered by New; New offers only types that have it
};

// Standard view kinds of MSG_DMgrStdViews.
enum : uint32_t {
    DVK_STDRIGHT = 7,   // the view right of the first
    DVK_STDBELOW = 5,   // the view below the first
    DVK_STDDIAG = 4,    // the view right of and below the first
};

// A window placement in screen pixels; a null WINPLACE* means none.
struct WINPLACE {
    uint32_t reserved;   // always 0
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    uint32_t flags;      // bit 0: the window is made maximised
};

// A document type. Neither the strings nor the handler are copied or
// referenced: the registrant keeps them alive for the life of the process.
// Registration appends, so lookups by extension (case-insensitive) use the
// first registration of an extension; the dialogs list every one.
struct MSGS_DMgrRegisterDocType {
    IMObject* handler;            // makes the documents of this type
    const char16_t* extension;    // with the dot, as ".kvdwg"
    const char16_t* category;     // plural noun of the filter headers, as "drawings"; may be null
    const char16_t* application;  // application name of the filter headers; may be null
    const char16_t* description;  // the type's own filter label
    uint32_t flags;               // DTF_ bits
};

struct MSGS_DMgrNewNamed {        // 25868
    const char16_t* name;
    uint8_t open;
};

struct MSGS_DMgrLoadDoc {         // 25872, 25875
    const char16_t* path;
    WINPLACE* placement;          // or null
    uint8_t open;                 // 1: read an existing file
};

struct MSGS_DMgrLoadNamedDoc {    // 25873
    const char16_t* templatePath;
    const char16_t* name;
    WINPLACE* placement;          // or null
    uint8_t open;
};

// What a type handler gets.
struct MSGS_DMgrTypeNew {         // 25867
    const char16_t* path;         // expanded
    WINPLACE* placement;          // or null
};

struct MSGS_DMgrTypeOpen {        // 25871
    const char16_t* path;         // expanded
    WINPLACE* placement;          // or null
    uint8_t newCommand;           // the manager's new-command flag
};

struct MSGS_DocNewFromTemplate {  // 26383
    const char16_t* templatePath;
    const char16_t* name;
    WINPLACE* placement;          // or null
};

struct MSGS_DMgrSwitchTo {        // 25877
    IMObject* document;           // the document replaced, or null
    const char16_t* path;         // the target, or null: back in the switch history
};

struct MSGS_DMgrGetWinRect {      // 25899
    IMObject* control;
    WINPLACE* out;
};

struct MSGS_DMgrMakeDocWindow {   // 25900
    WINPLACE* placement;          // or null: the default placement
    IMObject* document;
};

struct MSGS_DMgrMakeWindowAtMouse {  // 25902
    IMObject* document;
    int32_t width;
    int32_t height;
};

// The file-name request: the seven words the file dialogs take, in order.
struct MSGS_DMgrFileNameDlg {     // 26056
    IMObject* owner;              // gets MSG_DlgFileResult or MSG_DlgFileCancel
    const char16_t* filter;       // null: built from the type table
    char16_t* nameBuffer;         // receives the chosen name (kFileDlgPathMax units)
    const char16_t* initialPath;
    uint32_t kind;                // FDLGTYPE
    int32_t* filterIndex;
    IMObject* document;           // handed back in the result
};

struct MSGS_DocShowView {         // 26528 and 25896
    WINPLACE* placement;          // or null
    uintptr_t kind;               // view kind or sheet id
    IMObject* sheet;              // or null
};

struct MSGS_DocPrintWith {        // 26439
    uintptr_t object;
    uintptr_t owner;
};

struct MSGS_ViewZoom {            // 26645
    int32_t kind;
    uint8_t a;
    uint8_t b;
};

class PANEKIT_API IDocMgr : public IMObject {
public:
    void DMgrRegisterDocType(const MSGS_DMgrRegisterDocType* t)
    {
        Msg(MSG_DMgrRegisterDocType, const_cast<MSGS_DMgrRegisterDocType*>(t));
    }
    IMObject* DMgrLoadDoc(const char16_t* path, WINPLACE* placement, bool open)
    {
        MSGS_DMgrLoadDoc m{path, placement, uint8_t(open ? 1 : 0)};
        return static_cast<IMObject*>(Msg(MSG_DMgrLoadDoc, &m));
    }
    IMObject* DMgrGetCurDoc() { return static_cast<IMObject*>(Msg(MSG_DMgrGetCurDoc, nullptr)); }
    IMObject* DMgrGetCurCanvas() { return static_cast<IMObject*>(Msg(MSG_DMgrGetCurCanvas, nullptr)); }
    bool DMgrIniLoadDoc(IMObject* docSetText) { return MsgBool(Msg(MSG_DMgrIniLoadDoc, docSetText)); }
    void DMgrWriteDocSet(IMObject* out) { Msg(MSG_DMgrWriteDocSet, out); }
};

// Makes the document manager into slot 8; the window manager's constructor
// calls it after the session manager. The slot holds the one reference.
PANEKIT_API IDocMgr* MakeDocMgr();

// The document manager of this process, or null.
inline IDocMgr* KvDocMgr()
{
    return GPObj<IDocMgr>(hDocMgr);
}

// The current canvas (slot 150), asked of the document manager.
inline IMObject* DMgrGetCurCanvas()
{
    IDocMgr* docs = KvDocMgr();
    return docs ? docs->DMgrGetCurCanvas() : nullptr;
}
