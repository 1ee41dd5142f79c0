#pragma once
// What the window manager (slot 3, hWinMgr, message class 0x3A) answers:
// input routing, capture, tracker and hot keys, windows and popups, and the
// clipboard, drops and shell services it is the one door to. Declared here
// only; the manager, its view IWinMgr and the records are in panekit/window,
// panekit/clipboard and panekit/shell.

#include <cstdint>

// The manager itself.
enum : uint32_t {
    MSG_WinMgrSaveScreenPng = 14857,      // {window or 0, word}
    MSG_WinMgrFrameVersion = 14866,       // MSGS_WinMgrFrameVersion*
    MSG_WinMgrPaintFrame = 14867,         // MSGS_WinMgrPaintFrame*
    MSG_WinMgrAllReady = 14874,
    MSG_WinMgrSetDragging = 14875,        // bool
    MSG_WinMgrCaptionButtonsLeft = 14876, // control
    MSG_WinMgrSwallowMouse = 14877,
    MSG_WinMgrCheckEsc = 14891,
    MSG_WinMgrIsShiftDown = 14898,
    MSG_WinMgrIsCtrlDown = 14899,
    MSG_WinMgrIsAltDown = 14900,
    MSG_WinMgrIsKeyDown = 14901,          // virtual key
    MSG_WinMgrAppActivate = 14904,        // bool
    MSG_WinMgrGetCursorPos = 14905,       // POINT* out
    MSG_WinMgrSetCursorPos = 14906,       // MSGS_WinMgrPoint*
    MSG_WinMgrGetPressWindow = 14907,
    MSG_WinMgrGetTopWindow = 14908,
    MSG_WinMgrSetClassName = 14909,       // wide text
    MSG_WinMgrGetClassName = 14910,
    MSG_WinMgrSetBusy = 14911,            // bool
    MSG_WinMgrAddHotKey = 14912,          // MSGS_WinMgrAddHotKey*
    MSG_WinMgrRemoveHotKeys = 14913,
    MSG_WinMgrOnHotKey = 14914,           // hot-key id
    MSG_WinMgrHotKeyAction = 14915,
    MSG_WinMgrPushModal = 14916,          // object, or 0 to pop
    MSG_WinMgrIsAppActive = 14917,
    MSG_WinMgrForgetControl = 14918,      // control
    MSG_WinMgrCloseGroup = 14928,         // pointer-sized key
    MSG_WinMgrCloseGroupAdd = 14929,      // MSGS_WinMgrCloseGroup*
    MSG_WinMgrCloseGroupRemove = 14930,   // MSGS_WinMgrCloseGroup*
    MSG_WinMgrCloseGroupAddWin = 14931,   // MSGS_WinMgrCloseGroup* with a control
    MSG_WinMgrCloseGroupRemoveWin = 14932,// MSGS_WinMgrCloseGroup* with a control
    MSG_WinMgrSysDlgNesting = 14933,      // bool
    MSG_WinMgrTopDocOrDialog = 14934,
    MSG_WinMgrSetTracker = 14938,         // object or 0 -> previous
    MSG_WinMgrGetCanvasHwnd = 14939,
    MSG_WinMgrSetPopup = 15049,           // control
    MSG_WinMgrCancelPopups = 15050,
    MSG_WinMgrGetPopup = 15051,
    MSG_WinMgrRaiseWindow = 15053,        // MSGS_WinMgrRaise*
    MSG_WinMgrHoverWindow = 15054,        // MSGS_WinMgrHover*
    MSG_WinMgrGetDocWindow = 15055,
    MSG_WinMgrWindowClosed = 15056,       // window
    MSG_WinMgrPaintCaptionButtons = 15057,// MSGS_WinMgrPaintCaptionButtons*
    MSG_WinMgrCaptionButtonMouse = 15058,
    MSG_WinMgrUpdateAll = 15059,
    MSG_WinMgrContextMenu = 15060,        // MSGS_WinMgrContextMenu*
    MSG_WinMgrPopupMenu = 15061,          // MSGS_WinMgrPopupMenu* -> the popup or 0
    MSG_WinMgrMouse = 15062,              // MOUSEPKT*
    MSG_WinMgrGetMousePkt = 15063,
    MSG_WinMgrGetMousePos = 15064,        // MSGS_WinMgrMousePos*
    MSG_WinMgrReplayMouse = 15065,        // MSGS_WinMgrReplay*
    MSG_WinMgrBlockMouse = 15066,         // bool
    MSG_WinMgrIsMouseBlocked = 15067,
    MSG_WinMgrCloseDropDowns = 15068,
    MSG_WinMgrEnableTooltips = 15069,     // bool
    MSG_WinMgrSetCursor = 15070,          // CURSORID
    MSG_WinMgrGetKeyTarget = 15071,
    MSG_WinMgrSetFocus = 15072,           // control or 0 -> previous focus
    MSG_WinMgrPopupShown = 15073,
    MSG_WinMgrPopupHidden = 15074,
    MSG_WinMgrGetCapture = 15075,
    MSG_WinMgrSetCapture = 15076,         // control or 0 -> previous holder
    MSG_WinMgrClientToScreen = 15077,     // MSGS_WinMgrMapPoint*
    MSG_WinMgrScreenToClient = 15078,     // MSGS_WinMgrMapPoint*
    MSG_WinMgrFitToMonitor = 15079,       // MSGS_WinMgrFit*
    MSG_WinMgrGetMonitorRect = 15080,     // RECT** out -> the number of monitors
    MSG_WinMgrSetUIFont = 15081,          // IDraw*
    MSG_WinMgrFrameHitTest = 15082,       // MSGS_WinMgrRectPoint*
    MSG_WinMgrInCaptionButtons = 15083,   // MSGS_WinMgrRectPoint* -> 0 outside, 1 close, 2 maximise, 3 minimise
    MSG_WinMgrHoverTimer = 15084,         // timer id
    MSG_WinMgrGetDownMousePkt = 15085,
    MSG_WinMgrMoveMouseTo = 15086,        // MSGS_WinMgrMapPoint*
    // A window tells the manager where it now stands in the stacking order
    // (MSGS_WinMgrStack*): the host has no order it could be asked for.
    MSG_WinMgrStackNotice = 15090,
    // A modal object going away takes itself off the modal stack wherever
    // it stands (the object): boxes close in any order, and a pop by 0
    // would take the newest entry instead of the one that closed.
    MSG_WinMgrRemoveModal = 15091,
    MSG_WinMgrActivateMain = 15098,       // window or 0
    MSG_WinMgrForeground = 15099,         // window
    // The resources' reload, which the internal-font manager answers too.
    MSG_WinMgrReloadResources = 14854,
    // Non-zero while an Esc waits (the script manager asks).
    MSG_WinMgrEscPending = 0x4000,
};

// The shell services: callers send them to the manager, which passes them on
// unchanged; every one answers 0 except MSG_WinMgrGetFileIcon.
enum : uint32_t {
    MSG_WinMgrMakeShortcut = 14848,            // MSGS_WinMgrMakeShortcut*
    MSG_WinMgrDesktopShortcut = 14849,         // MSGS_WinMgrNamedShortcut*
    MSG_WinMgrStartMenuShortcut = 14850,       // MSGS_WinMgrNamedShortcut*
    MSG_WinMgrRegisterFileType = 14852,        // MSGS_WinMgrFileType*
    MSG_WinMgrRegisterUninstall = 14853,       // MSGS_WinMgrUninstall*
    MSG_WinMgrShellOpen = 14855,               // wide path, path spec or web address
    MSG_WinMgrResolveShortcut = 14856,         // MSGS_WinMgrResolveShortcut*
    MSG_WinMgrGetFileIcon = 14858,             // wide path -> new IImage or 0
    MSG_WinMgrDeleteShortcut = 14860,          // MSGS_WinMgrNamedShortcut* (the file path first)
    MSG_WinMgrRemoveDesktopShortcut = 14861,   // MSGS_WinMgrNamedShortcut*
    MSG_WinMgrRemoveStartMenuShortcut = 14862, // MSGS_WinMgrNamedShortcut*
    MSG_WinMgrUnregisterFileType = 14864,      // MSGS_WinMgrFileType*
    MSG_WinMgrUnregisterUninstall = 14865,     // MSGS_WinMgrUninstall*
};

// The clipboard and drop ids.
enum : uint32_t {
    MSG_WinMgrDropGetData = 14868,        // MSGS_WinMgrDropGet* -> IArray of the bytes or 0
    MSG_WinMgrDropGetText = 14869,        // MSGS_WinMgrDropGet* -> IStr or 0
    MSG_WinMgrDropGetImage = 14870,       // data object -> IImage (a DIB) or 0
    MSG_WinMgrDropGetSourceURL = 14871,   // data object -> IStr or 0
    MSG_WinMgrDropGetImgSrc = 14872,      // data object -> IStr or 0
    MSG_WinMgrDropGetImgAlt = 14873,      // data object -> IStr or 0
    MSG_WinMgrCopyText = 14878,           // IStr
    MSG_WinMgrPasteText = 14879,          // -> IStr or 0
    MSG_WinMgrCopyFileName = 14880,       // IStr
    MSG_WinMgrPasteFileName = 14881,      // -> IStr or 0
    MSG_WinMgrClipGetData = 14882,        // slot -> IArray or 0
    MSG_WinMgrClipSetData = 14883,        // MSGS_WinMgrClipSetData*
    MSG_WinMgrPasteImage = 14884,         // -> IImage or 0
    MSG_WinMgrCopyImage = 14885,          // IImage
    MSG_WinMgrPasteURL = 14886,           // -> IStr or 0
    MSG_WinMgrCopyURL = 14887,            // IStr
    MSG_WinMgrClipRegisterFormat = 14888, // wide name -> slot, 0 when the table is full
    MSG_WinMgrClipHasFormat = 14889,      // slot -> 1 when the clipboard holds it
    MSG_WinMgrClipFormat = 14890,         // slot -> format word
    MSG_WinMgrClipChanged = 14895,        // another program took the clipboard
};
