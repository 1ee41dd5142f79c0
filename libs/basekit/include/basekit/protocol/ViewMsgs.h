#pragma once
// What a document's views answer (class 0x6800), and the snap of a view's
// overlay grid: the canvas, the document manager and the geometry
// processors send them. Declared here only; the views live with the drawing
// document.

#include <cstdint>

enum : uint32_t {
    // What the canvas asks of the view it shows.
    MSG_ViewRedraw = 26625,              // bool full
    MSG_ViewGetGDraw = 26626,            // -> IGeoProc*
    MSG_ViewGetRecord = 26627,           // -> GVIEW* the view's own record
    MSG_ViewClose = 26629,
    MSG_ViewGetExtents = 26630,          // GEXT3* out -> non-zero when found
    // The 3-D view dialog's switches: each takes a bool.
    MSG_ViewSetPerspective = 26632,
    MSG_ViewSetRendered = 26633,
    MSG_ViewSetPendingZoom = 26634,      // u32 zoom kind applied at the next redraw
    MSG_ViewSetWireframe = 26635,
    MSG_ViewSetOverlay = 26636,          // the grid drawn over the content, or null
    MSG_ViewGetOverlay = 26637,          // -> the overlay (grid) object
    // What the document manager sends.
    MSG_ViewGetCanvas = 26628,           // -> the canvas control that shows the view
    MSG_ViewGetDoc = 26638,              // -> the view's document
    MSG_ViewZoom = 26645,                // const MSGS_ViewZoom* -> 0
    // What the geometry processors answer for their view as well.
    MSG_ViewSetSheet = 26639,
    MSG_ViewGetSheet = 26640,
    MSG_ViewSetClearMode = 26641,
    MSG_ViewGetClearMode = 26642,
    // Image and print output: the content drawn into another processor.
    MSG_ViewDrawTo = 26643,              // IGeoProc*
    MSG_ViewSetRecord = 26644,           // const GVIEW*: copied into the view
};

// What a view asks of the rendering provider (global slot 35) when its
// rendered switch is on.
enum : uint32_t {
    MSG_GEngMakeGeoProc = 10754,         // the canvas -> IGeoProc* with one reference, or null
};

// What the canvas asks of the view's overlay (the snap grid); the grid
// table's own ids, among them the current grid a new view's overlay is,
// are in GridMsgs.h.
enum : uint32_t {
    MSG_GridSnap2 = 13353,               // GPOINT2D* snapped in place
    MSG_GridSnap3 = 13354,               // GPOINT3D* snapped in place
};
