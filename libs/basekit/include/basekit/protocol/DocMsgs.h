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
    MSG_DocSave = 26379,                 // -> 1 when the file now holds the drawing, else 0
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
    // The number of the document's circular menu, which the canvas and the
    // window manager ask for the context menu.
    MSG_DocGetCircMenu = 26461,
    // The popup's report of the chosen entry has two names: the drawing
    // document's (first) and the window system's, which sends the same
    // message to the same document.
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
    // The same message as a tool palette answers it: 0 unfolds the palette's
    // body and answers the address of its header height (the 8 bytes the
    // tool window keeps), any other value folds the body.
    MSG_DocPaletteCollapse = MSG_DocToolbarState,
    MSG_DocGetArrowSize = 26473,         // -> the default arrowhead {f32 length, f32 width, u8[2]}
    MSG_DocGetLineColor = 26475,         // -> the document's current line colour
    MSG_DocGetFillColor = 26476,         // -> the document's current fill colour
    MSG_DocGetLineColor2 = 26477,        // -> the current line colour, as 26475
    MSG_DocGetPixelScale = 26500,        // -> line-weight factor
    MSG_DocGetTrackMode = 26501,         // -> 0 none, 1 absolute, 2 relative, 3 polar, 4 spherical
    MSG_DocSetTrackMode = 26502,         // u32 tracking mode (as MSG_DocGetTrackMode answers it) -> 0
    MSG_DocGetItemStyle = 26503,         // -> ITEMSTYLE*: the shadow settings in use
    // The drawing-tool switches: each getter answers 0 or 1, each setter
    // takes a bool and answers 0.
    MSG_DocGetGridOn = 26508,
    MSG_DocGetSnapOn = 26509,
    MSG_DocGetToolFlag2 = 26510,
    MSG_DocGetOrthoLock = 26511,
    MSG_DocGetAttachOn = 26512,
    MSG_DocGetDepthOn = 26513,
    // Whether making a sheet current hides the other sheets.
    MSG_DocGetHideOtherSheets = 26514,
    MSG_DocSetGridOn = 26518,
    MSG_DocSetSnapOn = 26519,
    MSG_DocSetToolFlag2 = 26520,
    MSG_DocSetOrthoLock = 26521,
    MSG_DocSetAttachOn = 26522,
    MSG_DocSetDepthOn = 26523,
    MSG_DocSetHideOtherSheets = 26524,
    MSG_DocDrawCursor = 26533,           // MSGS_DocDrawCursor*
    // 1 when the user allowed the drawing's outside events to run, else 0.
    MSG_DocEventsAllowed = 26592,
    // {u32 allowed}: 1 allows its outside events to run until it closes, 0
    // withdraws that. Answers 0.
    MSG_DocAllowEvents = 26593,
    MSG_DocIsLoading = 26620,
    // A redraw placed every copy of symbols and fill patterns one pass may
    // and drew the rest simplified: the document tells the user, once while
    // the drawing is open. -> 0
    MSG_DocTellSimplified = 26615,
    // While a file is read: -> the highest id a record of it may keep (the
    // ids a record area of its size can hold), 0 when no file is read.
    MSG_DocIdCeiling = 26616,
    // While a file is read: u32 counter, which its header claims, when not
    // 0 -> the claimed counter (0 when none), which vouches for the ids below
    // it: the tables come first in a file but took their ids last.
    MSG_DocIdClaim = 26617,
};

// Stored records of drawing objects, sent to each object by the drawing
// file's reader and writer (class 0x6700).
enum : uint32_t {
    MSG_DocReadRec = 26408,              // MSGS_DocReadRec* -> 0 read, else damaged
    // To a loaded plug-in, for a proxy of its entity type read from a file.
    MSG_DocMakeXPObject = 26410,         // const MSGS_DocMakeXPObject*
    MSG_DocWriteRec = 26411,             // MSGS_DocWriteRec* -> the byte after the record
    MSG_DocRecSize = 26412,              // version -> size of the whole record
    // Sent by a document to its object cache after it has read a file.
    MSG_DocPostLoad = 0x672D,
};

// The drawing document's own ids, and those of its table slots and current
// properties (class 0x13), which it or its header answers.
enum : uint32_t {
    MSG_DocSetIBlock = 4884,           // const MSGS_DocSetIBlock* -> the previous table
    MSG_DocGetIBlock = 4885,           // slot -> the table in it
    MSG_DocReadColor = 4886,           // uint32_t* colour, converted in place
    MSG_DocWriteColor = 4887,          // uint32_t* colour, converted in place
    MSG_DocGetCurProps = 4888,         // uint32_t[5] property block out
    MSG_DocReplaceRec = 4889,          // to a kept record of type 221 -> its replacement (none answers)
    MSG_DocGetIdBase = 5121,           // -> the id base added to stored ids (0 on a plain open)

    MSG_DocGetDb = 26370,              // -> the plug-in object
    MSG_DocGetWorkPath = 26373,
    MSG_DocAllowsActiveObj = 26376,    // -> 1
    MSG_DocInitNewHidden = 26384,      // const char16_t* name
    MSG_DocGetEntList = 26388,         // -> the "Entities" list
    MSG_DocGetCurSheet = 26389,
    MSG_DocGetSymDefList = 26390,      // -> the "Symbol Definitions" list
    MSG_DocGetIBlockList = 26391,      // -> the "IBlocks" list
    MSG_DocHasEntKind = 26398,
    MSG_DocMakeEnt = 26399,            // MSGS_DocMakeEnt* -> new object in its owner, not read
    MSG_DocAssignId = 26400,           // object: next id, entered into the id index
    MSG_DocRaiseNextId = 26401,        // u32: the next-id counter raised to at least it
    MSG_DocAddCopy = 26418,
    MSG_DocGetXPId = 26419,            // -> 4096
    MSG_DocIsXPId = 26420,             // u32 -> 1 when it is 4096
    MSG_DocCloseViaMgr = 26429,
    MSG_DocIsPrinting = 26440,         // -> the printing flag
    MSG_DocDesktopShortcut = 26441,
    MSG_DocNewView = 26442,
    MSG_DocPasteObj = 26443,
    MSG_DocGetEntEnum = 26448,         // 0: over "Entities", else over the lists -> IDbEnumObj*
    MSG_DocDrawArrowHead = 26452,
    MSG_DocDeselectAll = 26455,
    MSG_DocEnumViews = 26456,
    MSG_DocEnumViewsItem = 26457,        // to the callback: MSGS_DocEnumViewsItem*
    MSG_DocProperties = 26469,
    MSG_DocSetBkColor = 26471,
    MSG_DocDeleteSymDef = 26481,
    // What every object of the document hears after a symbol definition was
    // deleted (parameter: the definition): references drop the one they hold.
    MSG_DocSymDefDeleted = 26482,
    // What every object of the document hears when its font table was made
    // after its objects were read (a file without one): no font id stored
    // in the file names an entry of it, and objects that show text take the
    // current font.
    MSG_DocFontTableMade = 26485,
    MSG_DocFindSymDef = 26483,
    MSG_DocMarkUsed = 26484,
    MSG_DocFindTag = 26488,
    MSG_DocFindTagItem = 26489,          // to the callback: the object
    MSG_DocFindToolbar = 26490,
    MSG_DocSubstCurSheet = 26492,
    MSG_DocSetReadOnly = 26504,
    MSG_DocGetReadOnly = 26505,
    MSG_DocOpenViewWindow = 26529,     // to the plug-in object: MSGS_DocOpenViewWindow*
    MSG_DocForEachView = 26531,
    MSG_DocEnumSheets = 26539,
    MSG_DocEnumSheetsItem = 26540,       // to the callback: the sheet
    MSG_DocGetCurSheetObj = 26541,
    MSG_DocSetCurSheet = 26542,
    MSG_DocNewSheet = 26543,
    MSG_DocFindSheet = 26544,
    MSG_DocSetCommonSheet = 26545,
    MSG_DocSheetSelected = 26546,        // the sheet selector's answer to its owner: MSGS_SheetSelResult*
    MSG_DocSafeSave = 26618,             // MSGS_DocSafeSave*: the handler owns the name and the image
    MSG_DocReadOnlyAlert = 26619,

    // Other receivers' ids that a drawing document answers.
    MSG_DlgEditRedraw = 17282,
};

// The drawing plug-in's own query of its document, not part of the published
// protocol: the readers of its stored records ask it whether the file being
// read keeps its stored ids. A version-6 or version-7 file may say that it
// does not; its objects then take fresh ids and its header numbers them
// from 1000. No other receiver answers it.
enum : uint32_t {
    MSG_DocIsOldFile = 26622,          // -> 1 while a file that drops its stored ids is read, else 0
};
