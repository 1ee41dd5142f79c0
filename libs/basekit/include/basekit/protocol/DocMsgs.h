#pragma once
// What documents answer (message class 0x67): the messages the document
// manager sends to every document and to a document type's handler, and
// what the drawing document, the UI document and their views' controls are
// asked by the window system, the dialogs, the canvas, the drawing objects
// and the drawing file's reader and writer. The ids are declared here only;
// the documents themselves live in the libraries above.

#include <cstdint>

// What the document manager sends to documents, and what a document type's
// handler answers besides MSG_DMgrTypeNew, MSG_DMgrTypeOpen,
// MSG_DMgrMakeHiddenDoc and MSG_DMgrLoadDataDoc.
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

// What the window manager, the popups and the dialogs ask of a document
// (through the control that shows it).
enum : uint32_t {
    MSG_DocGetDefaultExt = 26371,        // -> the document's extension with its ".", or null
    MSG_DocGetName = 26372,              // -> wide text (a drawing document)
    MSG_DocQueryClose = 26428,
    MSG_DocGetMenuSet = 26459,
    MSG_DocGetPopupMenu = 26460,
    // The context-menu request and the popup's report of the chosen entry
    // each have two names: the drawing document's (first) and the window
    // system's, which sends the same message to the same document.
    MSG_DocPopupMenuQuery1 = 26461,
    MSG_DocGetCtxMenu = MSG_DocPopupMenuQuery1,
    MSG_DocPopupMenuQuery2 = 26462,
    MSG_DocMenuChosen = MSG_DocPopupMenuQuery2,  // menu or item number, to the owner
};

// What the start-up tells the UI document (slot 93): saving it shows an
// alert first (parameter 1).
enum : uint32_t {
    MSG_DocSetSaveAlert = 26387,
};

// The drawing document (class 0x6700): what its drawing objects, canvases,
// tool windows and commands ask of it.
enum : uint32_t {
    MSG_DocSetModified = 26375,          // it counts itself modified
    MSG_DocGetNoSaveList = 26394,        // -> the list of objects never written
    MSG_DocViewClosed = 26430,
    MSG_DocRefreshViews = 26450,
    MSG_DocDrawEnt = 26451,              // MSGS_DocDrawEnt*
    MSG_DocEditEnt = 26468,              // MSGS_DocEditEnt*
    MSG_DocGetBkColor = 26472,           // -> the background colour
    // The shown toolbar object: with 0 it answers its 8 state bytes; with 1
    // and then 0 around its drawing it switches its drawing mode on and off.
    MSG_DocToolbarState = 26474,
    MSG_DocGetLineColor = 26475,         // -> the document's current line colour
    MSG_DocGetPixelScale = 26500,        // -> line-weight factor
    MSG_DocGetItemStyle = 26503,         // -> ITEMSTYLE*: the shadow settings in use
    MSG_DocDrawCursor = 26533,           // MSGS_DocDrawCursor*
    // 1 when the user allowed the drawing's outside events to run, else 0.
    MSG_DocEventsAllowed = 26592,
    // {u32 allowed}: 1 allows its outside events to run until it closes, 0
    // withdraws that. Answers 0.
    MSG_DocAllowEvents = 26593,
    MSG_DocIsLoading = 26620,
};

// Stored records of drawing objects, sent to each object by the drawing
// file's reader and writer (class 0x6700).
enum : uint32_t {
    MSG_DocReadRec = 26408,              // MSGS_DocReadRec* -> 0 read, else damaged
    MSG_DocWriteRec = 26411,             // MSGS_DocWriteRec* -> the byte after the record
    MSG_DocRecSize = 26412,              // version -> size of the whole record
    // Sent by a document to its object cache after it has read a file.
    MSG_DocPostLoad = 0x672D,
};

// What the commands ask of a drawing document (class 0x6700).
enum : uint32_t {
    MSG_DocAllowsActiveObj = 26376,
    MSG_DocGetCurSheet = 26389,
    MSG_DocHasEntKind = 26398,       // object kind -> nonzero when the document takes it
    MSG_DocAssignId = 26400,         // IMObject*: the next object id
    MSG_DocDesktopShortcut = 26441,
    MSG_DocGetEntEnum = 26448,       // 0 -> an enumerator of its entities, or 0
    MSG_DocProperties = 26469,       // page name or 0
};
