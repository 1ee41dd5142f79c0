#pragma once
// The tooltip: a small window of text near the pointer. At most one is
// current (slot 14, hCurTooltip); it closes itself after the session's show
// time, and the window manager hides it on mouse activity.

#include <cstdint>

#include "panekit/controls/IControl.h"
#include "panekit/core/Export.h"

enum : uint32_t {
    MSG_CtlPinTooltip = 16666,   // a hide request is ignored until the show time ends
};

enum : uint32_t {
    DBOTYPE_TOOLTIP = 0x30022,
};

// The object id of every tooltip.
constexpr uint32_t kTooltipId = 999;
// The timer that ends a tooltip's show time; cancelling popups removes it.
constexpr uint32_t kTooltipShowTimer = 2;

// Opens a tooltip with the text at (x, y) of the owner's window, replacing
// the one that shows. The tooltip belongs to its own window: the answer
// carries no reference for the caller. Null for a null owner or text, or
// when no window could be made.
PANEKIT_API IControl* MakeTooltip(IControl* owner, int32_t x, int32_t y, const char16_t* text);
