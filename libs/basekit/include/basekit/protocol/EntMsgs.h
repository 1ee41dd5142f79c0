#pragma once
// What drawing objects answer: behaviour (class 0xA00) and geometry (class
// 0xB00) messages. Declared here only, so that the window system, the
// dialogs and the metadata manager, which send some of them, need nothing of
// the drawing libraries; drawkit/entity/IEntity.h holds the records and the
// view IEntity.

#include <cstdint>

enum : uint32_t {
    // Behaviour (0xA00).
    MSG_EntSetProps = 2561,
    MSG_EntGetProps = 2562,          // -> uint32_t[5] property block
    // A drawing document answers the colour selector with its colour; the
    // colour dialogs send these and pass the command's colours on.
    MSG_EntGetColor = 2563,          // selector -> colour value (a drawing document)
    MSG_EntSetColor = 2564,          // MSGS_EntSetColor*
    MSG_EntPassColors = 2565,        // MSGS_EntPassColors*, to the current command
    MSG_EntPropsSize = 2566,         // version -> bytes of the stored property block
    MSG_EntWriteProps = 2567,        // MSGS_EntWriteProps*: the common record fields
    MSG_EntGetDoc = 2568,            // -> the document
    MSG_EntSetupGeo = 2569,          // IGeoProc*: set up for drawing -> 1
    MSG_EntListProps = 2570,         // IStr*: the common properties appended
    MSG_EntUneraseAll = 2571,        // the object and its direct children un-erased
    MSG_EntGetEntity = 2572,         // -> the object itself
    MSG_EntRedraw = 2573,
    MSG_EntIsPickable = 2574,
    MSG_EntGetId = 2575,
    MSG_EntIndexReplace = 2576,      // -> 1 when the id index took the object
    MSG_EntIndexAdd = 2577,          // -> 1 when the id index took the object
    MSG_EntChgDraws = 2580,          // IEntity** r
    // Asked of the parent of the object a command is building: non-zero
    // keeps that object's cursor out of the views that show no sheet. The
    // system gives this id no name of its own; the entity base answers 0.
    MSG_EntHoldsCursor = 2581,
    MSG_EntViewClosing = 2582,       // to the running command: the object a closing view showed
    MSG_EntCanRcvDrop = 2583,
    MSG_EntGetBackFill = 2584,
    MSG_EntSetBackFill = 2585,
    MSG_EntFinishCopy = 2586,        // MSGS_EntFinishCopy*: completes a duplicate
    // Asked of the parent of a changed object: 1 when the parent is a closed
    // container, whose children are redrawn only in the windows on it. The
    // entity base answers 0.
    MSG_EntIsClosedContainer = 2587,
    MSG_EntRedrawLinked = 2588,
    MSG_EntAddLinked = 2589,         // ISelSet*
    MSG_EntNotifyChgLinked = 2590,
    MSG_EntDblClick = 2591,          // MOUSEPKT*
    MSG_EntRightClick = 2592,        // MOUSEPKT*
    MSG_EntHitTest = 2593,           // MSGS_EntHitTest*
    MSG_EntHitTestSL = 2594,         // MSGS_EntHitTest*
    MSG_EntMakeRsc = 2596,           // IStr*
    // Answered by drawing entities after a field of theirs was written (the
    // metadata manager sends it): the parameter is the field's address.
    // Objects that are not entities answer 0.
    MSG_EntDataChanged = 2597,
    // Asked of an object's parent: the parent's box in resource coordinates
    // ({double x, y, w, h; int32_t* rect}, the four values preset to 0). No
    // class here answers it; an outside container may fill them.
    MSG_EntRscRect = 2598,
    MSG_EntNewDrop = 2599,
    MSG_EntIsTableItem = 2600,       // -> 1 for tables and their entries
    MSG_EntRemapToDoc = 2601,        // source document: moved in from it
    MSG_EntTxEdit = 2602,            // MSGS_EntTxEdit*
    MSG_EntCopySL = 2603,            // MSGS_EntCopySL*
    MSG_EntAskLayer = 2605,
    MSG_EntLeftClick = 2612,         // MOUSEPKT*
    MSG_EntFactoryMake = 2613,       // MSGS_EntFactoryMake* -> what a dragged factory makes, or 0
    MSG_EntFromMergeLayer = 2614,
    MSG_EntToMergeLayer = 2615,
    MSG_EntGetSheet = 2616,
    // Geometry (0xB00).
    MSG_EntDraw = 2817,              // IGeoProc*
    // Three more ways of drawing that a sheet answers as MSG_EntDraw.
    MSG_EntDraw2 = 2818,             // IGeoProc*
    MSG_EntDraw3 = 2819,             // IGeoProc*
    MSG_EntDraw4 = 2820,             // IGeoProc*
    MSG_EntGetExtents = 2821,        // -> the extents record, or 0 when none is valid
    // A proxy of another plug-in's entity type and the object that plug-in
    // made for it.
    MSG_EntXPSetImpl = 2822,         // const MSGS_EntXPSetImpl*
    MSG_EntXPGetImpl = 2823,         // -> the implementation, or 0
    MSG_EntTypeName = 2824,
    MSG_EntListText = 2825,          // IStr*
    MSG_EntDuplicate = 2826,         // MSGS_EntDuplicate*
    MSG_EntTransform = 2827,         // TMATD*
    MSG_EntXPGetId = 2828,           // -> the owning plug-in's XP id
    MSG_EntSetFactory = 2831,        // bool
    MSG_EntIsFactory = 2832,         // non-zero for a factory object (the popups ask a script target)
    MSG_EntKindCode = 2833,
    MSG_EntType = 2834,              // -> the record type code
    MSG_EntEditNewText = 2835,       // posted to an object just made: its text starts empty and is typed
    MSG_EntItemKind = 2836,          // -> a table item's kind (IBlock sub-code)
    // The object menu's number. The system gives this id no name of its own.
    MSG_EntGetObjMenu = 2837,
    MSG_EntIsFilled = 2839,          // -> 1 with a visible fill
    MSG_EntIsEntity = 2840,
    MSG_EntIdChanged = 2841,         // MSGS_EntIdChanged*, to the parent
    MSG_EntSnapPoints = 2842,        // MSGS_EntSnapPoints*: the defining points snapped in place
    MSG_EntSplitAt = 2843,           // double* t -> IEntity*[2] of the two parts, or 0
    MSG_EntGetTagValue = 2844,       // from the window manager
    MSG_EntPart = 2846,              // MSGS_EntPart* -> the new part
    MSG_EntHasColor3 = 2847,         // -> 1 when the entity keeps a third colour
    MSG_EntIsContainer = 2848,
    MSG_EntLineColor = 2850,
    MSG_EntFillColor = 2851,
    MSG_EntPenColor = 2852,
    MSG_EntFillStyleId = 2854,
    MSG_EntLayerId = 2855,
    MSG_EntSetPoint2 = 2862,         // MSGS_EntSetPoint2* -> 1 when the index names a point
    MSG_EntSetPoint3 = 2864,         // MSGS_EntSetValue* with a GPOINT3D -> 1 when taken
    // Text-bearing objects: the height and the bearing (MSG_EntSetRadius,
    // MSG_EntSetStart below), the text and the whole text style by index
    // (MSGS_EntSetValue with a wide text or a TXSTYLE*), and the object's
    // own text.
    MSG_EntSetText = 2882,           // MSGS_EntSetValue* with a wide text -> 1 when taken
    MSG_EntGetTextStr = 2884,        // 0 -> the object's IStr*
    MSG_EntSetTextRec = 2886,        // MSGS_EntSetValue* with a TXSTYLE* -> 1 when taken
    // The geometry setters of curves, closed shapes and node lists: the
    // index picks which radius, angle, number or list is meant; an index
    // the object does not know answers 0 and changes nothing.
    MSG_EntSetRadius = 2856,         // MSGS_EntSetValue* with a double -> 1 when taken
    MSG_EntSetSweep = 2858,          // MSGS_EntSetValue* with a double -> 1 when taken
    MSG_EntSetStart = 2860,          // MSGS_EntSetValue* with a double (an angle) -> 1 when taken
    MSG_EntSetInt = 2870,            // MSGS_EntSetInt* -> 1 when taken
    MSG_EntSetRadius2 = 2872,        // MSGS_EntSetValue* with a double (the second radius) -> 1 when taken
    MSG_EntSetNodes2 = 2874,         // MSGS_EntSetNodes*: a copy of the GPOINT2D list -> the new list, or 0
    MSG_EntGetNodes2 = 2875,         // 0 -> the IArray of GPOINT2D nodes
    MSG_EntSetNodes3 = 2876,         // MSGS_EntSetNodes*: a copy of the GPOINT3D list -> the new list, or 0
    MSG_EntGetNodes3 = 2877,         // 0 -> the IArray of GPOINT3D nodes
    MSG_EntSetQRot = 2880,           // MSGS_EntSetValue* with a QROT* -> 1 when taken
    // A closed shape's fill record {fill style id, fill colour, extra word};
    // the same record its MSG_FStyleGetFillRec answers.
    MSG_EntGetFillRec = 2838,        // -> MSGS_FStyleFillRec*, or 0 without one
    // An entity's geometry record by kind: the answer is the entity's own
    // record (GLINE2D*, GCIR2D*, GARC2D* or an IArray of GPOINT2D) or null.
    MSG_EntGetGeom = 2895,
    MSG_EntScale = 2896,             // MSGS_EntScale*
    // A calendar's questions to its day data: the day covered, as two
    // 100-ns times (the start at its midnight, the end one day later), set
    // from any time within the day and a length, and whether a time falls
    // within it. Any other object answers 0.
    MSG_EntGetTimeSpan = 2906,       // -> const uint64_t[2] {start, end}
    MSG_EntSetTimeSpan = 2907,       // MSGS_EntSetTimeSpan* -> 0
    MSG_EntTimeInSpan = 2908,        // const uint64_t* time -> 1 when start <= time < end
    MSG_EntCheckResize = 2918,       // MOUSEPKT* -> 1 when the press is on a resize handle
    MSG_EntPrepResize = 2919,        // GPOINT2D* the handle's new place
    MSG_EntGetInfo = 2920,           // MSGS_EntGetInfo*
    MSG_EntGetKeyPoint = 2921,
    MSG_EntGetLinkPt = 2922,         // MSGS_EntGetLinkPt*
    MSG_EntDynEdit = 2923,           // GPOINT3D*: the dynamic edit of the object starts there
    MSG_EntRightClickFirst = 2924,   // nonzero: offer the object a right click before its own menu
    MSG_EntTableRegister = 2926,     // MSGS_EntTableRegister*, to a table
    MSG_EntNameNext = 2927,
    MSG_EntItemName = 2928,          // -> a table entry's name IStr*
    // The drawing plug-in's own message to a table, not part of the published
    // protocol: an entry tells the table that holds it that its entries'
    // names may have changed (it was renamed, read, edited in place, or
    // joined or left the table). Anything else that hears it ignores it.
    MSG_EntTableNamesChanged = 2929,
    // Sheets: the queries answer 0 or 1, the setters take a bool.
    MSG_EntSheetFlag7 = 2936,        // -> 1 on the COMMON sheet
    MSG_EntSheetHidden = 2937,
    MSG_EntSheetLocked = 2938,
    MSG_EntSheetFlag4 = 2939,        // -> 1 on an overlay sheet
    MSG_EntSheetPrint = 2940,        // -> 1 when printable
    MSG_EntSheetFlag6 = 2941,        // -> 1 when protected against deletion
    MSG_EntSheetName = 2942,         // -> the sheet's name (wide text)
    MSG_EntSetSheetHidden = 2946,
    MSG_EntSetSheetLocked = 2947,
    MSG_EntSetSheetFlag4 = 2948,
    MSG_EntSetSheetPrint = 2949,
    MSG_EntSetSheetFlag6 = 2950,
    MSG_EntSetSheetName = 2951,      // const char16_t* name
};
