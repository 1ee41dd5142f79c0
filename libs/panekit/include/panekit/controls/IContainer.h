#pragma once
// Containers: controls that only hold other controls and paint a
// background behind them.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

enum : uint32_t {
    MSG_CtlSetBackImage = 16709,    // IImage* or 0: tiled behind the children
    MSG_CtlUseStyledBack = 16717,   // u32: the style manager paints the background
};

// Colour 4 of a plain container that selects the gradient background.
constexpr uint32_t kContainerGradientMark = 0x02010101u;

// A container that fills its parent's whole child area.
PANEKIT_API IControl* MakeContainer(IMObject* parent, uint32_t id);
// A container placed by its location and painted by the style manager.
PANEKIT_API IControl* MakeContainerEx(IMObject* parent, uint32_t id, const CTRLLOC* loc);
