#pragma once
// The divider bar: a thin bar the user drags to resize the control in front
// of it at the same level of its parent. Each step is offered to the bar's
// notify target, which may refuse it.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/controls/IPSheetCtl.h"   // DBOTYPE_PSPAGE, the kind the bar answers
#include "panekit/core/Export.h"

enum : uint32_t {
    MSG_CtlDividerDrag = 16730,     // MSGS_CtlDividerDrag*, to the notify target: nonzero accepts
};

// One drag step: dx for a vertical bar (taller than wide), dy for a
// horizontal one, the other 0.
struct MSGS_CtlDividerDrag {
    int32_t dx;
    int32_t dy;
    uint32_t id;
};

// Makes the bar as the last child of the parent (which owns it); null
// without a parent or a location.
PANEKIT_API IControl* MakeDividerBar(IMObject* parent, uint32_t id, const CTRLLOC* loc);
