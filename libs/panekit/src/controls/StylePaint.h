#pragma once
// How the controls that the style manager paints begin: the style manager
// and the renderer, the control's element begun and its background painted.

#include <basekit.h>

#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"

struct StylePaint {
    IUIStyleMgr* style = nullptr;
    IDraw* draw = nullptr;
};

// Begins the element and paints its background in the state. Both null,
// and nothing painted, when the control is not to be drawn (`drawable`
// false: hidden or not laid out) or the style manager or the renderer is
// missing.
inline StylePaint BeginStylePaint(IMObject* control, bool drawable, uint32_t element, uint32_t state)
{
    if (!drawable)
        return {};
    StylePaint p{GPObj<IUIStyleMgr>(hUIStyleMgr), static_cast<IDraw*>(control->Msg(MSG_CtlGetDraw, nullptr))};
    if (!p.style || !p.draw)
        return {};
    p.style->UIStyleBeginPaint(control, element);
    p.style->UIStylePaintBack(state);
    return p;
}
