#pragma once
// What the drawing document's grid table answers (class 0x3400, reached
// through the document) and what one grid answers. The two snaps that the
// canvas asks of a view's overlay are in ViewMsgs.h. Declared here only;
// the records are in drawkit/docsvc/IGrid.h.

#include <cstdint>

// The grid table.
enum : uint32_t {
    MSG_GridAdd = 13312,                 // MSGS_GridAdd* -> the new grid, 0 for a kind above 3
    MSG_GridEnum = 13314,                // callback object, sent MSG_GridEnumItem with each grid
    MSG_GridEnumItem = 13315,            // the grid, to the callback
    MSG_GridGetCur = 13316,              // -> the current grid, 0 when none
    MSG_GridGetCurId = 13317,
    MSG_GridSetCur = 13318,              // grid id
    MSG_GridFindByName = 13320,          // const char16_t* -> id, 0 when none
    MSG_GridGetRevision = 13322,
};

// What one grid answers; the table passes the snaps on to its current grid.
enum : uint32_t {
    MSG_GridDelete = 13313,              // -> 1 when protected (kept), else 0 and the grid is released
    MSG_GridGetKind = 13319,             // -> 0 rectangular, 1 circular, 2 angular, 3 hexagonal
    MSG_GridGetName = 13321,             // -> const char16_t*
    MSG_GridSetName = 13323,             // const char16_t*
    MSG_GridDraw = 13352,                // MSGS_GridDraw*
    MSG_GridSnapRel2 = 13355,            // GPOINT2D* stepped by one snap step, then snapped
    MSG_GridSnapRel3 = 13356,            // GPOINT3D*
    MSG_GridSnapLength = 13357,          // MSGS_GridSnapLength*: answered 0, nothing changes
};
