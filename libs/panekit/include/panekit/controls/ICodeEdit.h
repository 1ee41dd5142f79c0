#pragma once
// The source editors on the multi-line text interface: the code editor
// (keyword CODEEDIT) with a monospaced font, a gutter of display-line
// numbers, wrapping at spaces, mouse selection with automatic scrolling and
// the keys of a text field, and the rich-text edit (keyword RTEDIT), the same
// editor without gutter and automatic scrolling working on its owner's string.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/IMLTextCtl.h"
#include "panekit/core/Export.h"

// The timer that scrolls a code editor while a drag holds the pointer past
// its top or bottom edge, and its interval in milliseconds.
constexpr uint32_t kCodeEditScrollTimer = 10;
constexpr uint32_t kCodeEditScrollMs = 16;

// Lines a page of a quick print of the editors holds.
constexpr int32_t kCodeEditPrintLines = 56;

// A code editor with an empty text of its own, the last child of the parent,
// which owns it. Null without a parent or a location.
PANEKIT_API IMLTextCtl* MakeCodeEdit(IMObject* parent, uint32_t id, const CTRLLOC* loc);

// A rich-text edit on the owner's string (not copied, no reference added:
// the owner keeps it alive while the control uses it; its line ends become
// LF). Without a string the control shows nothing until MSG_MLTextSetText.
// Null without a parent or a location.
PANEKIT_API IMLTextCtl* MakeRTEdit(IMObject* parent, uint32_t id, const CTRLLOC* loc, IStr* text);
