#pragma once
// The body the two renderer-painted lists (the plain list and the first tree
// list) paint alike around their own rows.

#include <cstdint>

#include "panekit/controls/IScrollBarCtl.h"
#include "panekit/render/IDraw.h"

// Fills the list in `fill`, paints the rows clipped to it, shows the bar when
// the rows do not fit (laying the list out again around it) or hides it and
// scrolls back to the top, draws the children and the frame, and updates.
template <class Rows>
void PaintListBody(CControl* list, IDraw* draw, const RECT& rect, uint32_t fill, int32_t frameStyle, IScrollBarCtl* bar,
                   bool barNeeded, int32_t* top, Rows rows)
{
    draw->DrawSetFillColor(fill);
    draw->DrawFillRect(rect);
    draw->DrawClipPush();
    draw->DrawClipRect(rect);
    rows();
    draw->DrawClipPop();
    if (bar) {
        if (!barNeeded) {
            *top = 0;
            bar->CtlShow(false);
        } else {
            bar->CtlShow(true);
            RECT area = rect;
            list->Msg(MSG_CtlResize, &area);
        }
    }
    list->DbSendImmediate(MSG_CtlDraw, nullptr);
    draw->DrawFrame(frameStyle, rect);
    list->Msg(MSG_CtlRefresh, nullptr);
}
