#pragma once
// The thumbnail strip: a dialog control that shows a scrollable grid of
// small pictures, one cell per item, each drawn by a drawing engine into
// its own cell. Items are objects that draw their own sample (fill styles,
// line styles, symbols answer the sample messages below) or, in entity
// mode, drawing objects that draw themselves. The control keeps pointers
// to its items, never references: the owner keeps them alive. Clicks are
// told to the owner (the notify target), which also decides the selection.

#include <cstdint>

#include <panekit.h>

#include "drawkit/core/Export.h"

// Messages of the picture controls (class 0x53).
enum : uint32_t {
    MSG_GCtlSetCellSize = 21248,     // MSGS_GCtlSetCellSize*
    MSG_GCtlSetGap = 21249,          // int pixels
    MSG_GCtlAddItem = 21250,         // the item
    MSG_GCtlSetSel = 21251,          // the item or null
    MSG_GCtlGetSel = 21252,          // -> the selected item
    MSG_GCtlEntityItems = 21253,     // items are drawing objects from now on
    MSG_GCtlClear = 21254,
    MSG_GCtlShowSel = 21255,         // scroll the selection into view at the next paint
    // To the owner.
    MSG_GCtlItemPicked = 21258,      // the item pressed with the left button
    MSG_GCtlChanged = 21259,         // passed on as received
    MSG_GCtlItemMenu = 21260,        // MSGS_GCtlItemMenu*: the right-pressed item and its press
    // The sample messages, answered by the items.
    MSG_GCtlSampleDraw = 21268,      // MSGS_GCtlSampleDraw*
    MSG_GCtlSampleName = 21269,      // -> const char16_t* name or 0
    MSG_GCtlSampleEdit = 21270,      // the editor's owner (may be 0): opens the item's own edit dialog
    MSG_GCtlSampleWidth = 21271,     // -> double* width or 0
    MSG_GCtlSampleColor = 21272,     // selector (4: the colour to clear with) -> colour
    MSG_GCtlSampleHeight = 21273,    // -> double* height or 0
};

constexpr uint32_t DBOTYPE_GTHUMBNAILS = 0x30025;

struct MSGS_GCtlSetCellSize {
    int32_t w;
    int32_t h;
};

// The right press on an item; the item comes first, so the record's address
// is also where the item is held.
struct MSGS_GCtlItemMenu {
    IMObject* item;
    const MOUSEPKT* pkt;   // the press, in the strip's window
};

struct MSGS_GCtlSampleDraw {
    IMObject* engine;   // the drawing engine bound to the cell
    int32_t* rect;      // the cell: left, top, right, bottom in device pixels
};

// The strip's view: every wrapper sends one fixed id.
class DRAWKIT_API IGThumbnails : public CControl {
public:
    using CControl::CControl;

    void GCtlSetCellSize(int32_t w, int32_t h)
    {
        MSGS_GCtlSetCellSize m{w, h};
        Msg(MSG_GCtlSetCellSize, &m);
    }
    void GCtlSetGap(int32_t gap) { Msg(MSG_GCtlSetGap, MsgResult(gap)); }
    void GCtlAddItem(IMObject* item) { Msg(MSG_GCtlAddItem, item); }
    void GCtlSetSel(IMObject* item) { Msg(MSG_GCtlSetSel, item); }
    IMObject* GCtlGetSel() { return static_cast<IMObject*>(Msg(MSG_GCtlGetSel, nullptr)); }
    void GCtlEntityItems() { Msg(MSG_GCtlEntityItems, nullptr); }
    void GCtlClear() { Msg(MSG_GCtlClear, nullptr); }
    void GCtlShowSel() { Msg(MSG_GCtlShowSel, nullptr); }
};

// A new strip, child of the parent, with that id and location; null without
// a parent or a location.
DRAWKIT_API IGThumbnails* MakeGThumbnails(IControl* parent, uint32_t id, const CTRLLOC* loc);
// The "GTHUMBNAILS" keyword's maker: reads the control id and the location.
DRAWKIT_API IMObject* MakeGThumbnails(const char16_t** cursor, IMObject** parentTop);
