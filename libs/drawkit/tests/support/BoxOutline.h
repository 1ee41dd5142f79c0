#pragma once
// The outline the test entities draw: the box from lo to hi as four lines,
// counter-clockwise from lo.

#include <drawkit.h>

inline void DrawBoxOutline(IGeoProc* gp, GPOINT2D lo, GPOINT2D hi)
{
    gp->GPLine2(lo.x, lo.y, hi.x, lo.y);
    gp->GPLine2(hi.x, lo.y, hi.x, hi.y);
    gp->GPLine2(hi.x, hi.y, lo.x, hi.y);
    gp->GPLine2(lo.x, hi.y, lo.x, lo.y);
}
