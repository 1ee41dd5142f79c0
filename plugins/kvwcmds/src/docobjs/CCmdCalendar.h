#pragma once
// CALENDAR: a calendar from two corners in either order; the same calendar
// whichever way the box was dragged.

#include <cstdint>

#include "docobjs/CDocBoxCmd.h"
#include "basekit/protocol/ObjKinds.h"

class CCmdCalendar final : public CDocBoxCmd<GPOINT2D> {
public:
    CCmdCalendar();
};

IMObject* StartCmdCalendar();
