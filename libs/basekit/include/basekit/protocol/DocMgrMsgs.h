#pragma once
// What the document manager (slot 8, hDocMgr, message class 0x65) answers:
// opening, creating, switching, restoring, saving, printing and closing
// documents, the current document and canvas, document windows and the
// auto-save timer. Declared here only; the manager lives in panekit
// (panekit/docs/IDocMgr.h is its view and records).

#include <cstdint>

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
