#pragma once
// The colour control (message class 0x4E): the 256 colours of one colour
// table as a grid of 16 by 16 bevelled cells. A left click tells the notify
// target the cell as a palette colour reference in the palette's current
// page, and may end the surrounding dialog.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

constexpr uint32_t MSGC_COLORCTL = 0x4E00;

enum : uint32_t {
    MSG_ColorCtlChanged = 19969,    // colour reference (no record), to the notify target
    MSG_ColorCtlSetTable = 19970,   // uint32_t* table of 256 colours -> the previous one; no redraw
};

constexpr uint32_t DBOTYPE_COLORCTL = 0x3000B;

// The grid: 16 rows of 16 cells, entry 16 x row + column.
constexpr uint32_t kColorGridSide = 16;

class PANEKIT_API IColorCtl : public CControl {
public:
    IColorCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    uint32_t* ColorCtlSetTable(uint32_t* table) { return static_cast<uint32_t*>(Msg(MSG_ColorCtlSetTable, table)); }
};

// Makes the control as the last child of the parent (which owns it) showing
// the table (not owned; null: the palette's current page), and sets whether
// a click ends the dialog; null without a parent or a location.
PANEKIT_API IColorCtl* MakeColorCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, uint32_t* table,
                                    bool endDialog);
