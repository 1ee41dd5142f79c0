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

#include "basekit/protocol/DocMgrMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/ViewMsgs.h"
#include "panekit/core/Export.h"

class IWindow;

constexpr uint32_t MSGC_DOCMGR = 0x6500;
// The manager's ids are in basekit/protocol/DocMgrMsgs.h, those it sends to
// documents in basekit/protocol/DocMsgs.h.

// The auto-save timer's id with the timer manager.
constexpr uint32_t kDMgrAutoSaveTimer = 5;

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
// Answered with the dialog made (not counted), or 0.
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
