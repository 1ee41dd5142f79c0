#pragma once
// The style sample: a dialog control that shows one fill style, line style
// or symbol, drawn by the object itself through a drawing engine of the
// control's own. The style editors hand it the style being edited so that
// every change shows at once. The object shown answers the sample messages
// of the thumbnail strip's items.

#include <cstdint>

#include <panekit.h>

#include "drawkit/core/Export.h"

// The sample messages are the thumbnail strip's, and its header names them.
#include "drawkit/controls/IGThumbnails.h"

enum : uint32_t {
    MSG_GCtlSetSample = 21288,     // the object to show (not held) -> 0; the caller repaints
};

constexpr uint32_t DBOTYPE_GSAMPLE = 0x30026;

class DRAWKIT_API ICtlGSample : public CControl {
public:
    using CControl::CControl;

    void GCtlSetSample(IMObject* sample) { Msg(MSG_GCtlSetSample, sample); }
};

// The "GSAMPLE" keyword's maker: reads the control id and the location from
// the line and makes the control under the parent; a line that does not
// parse makes nothing and answers null.
DRAWKIT_API IMObject* MakeCtlGSample(const char16_t** cursor, IMObject** parentTop);
