#pragma once
// What line styles answer, and their table in the drawing document: the
// drawing engine, the entity base and the actions send them. Declared here
// only; the records are in drawkit/geoproc/IDirectStyle.h. The fill styles
// have their own header.

#include <cstdint>

#include "basekit/protocol/FStyleMsgs.h"

// Line styles.
enum : uint32_t {
    MSG_LStyleGetCurId = 13829,          // -> the current line-style id
    MSG_LStyleSetCur = 13830,            // line-style id
    MSG_LStyleApply = 13848,             // MSGS_LStyleApply* -> pen state of the step (1 draws)
    MSG_LStyleSetDirect = 13851,         // line-pattern record
};

// What every drawing object asks of the line-style table.
enum : uint32_t {
    MSG_LStyleCheckId = 13837,       // u32 number -> id of that style, else of number 0
    MSG_LStyleGetIndex = 13838,      // to a style: its number
    MSG_LStyleGetSolidId = 13841,    // -> the id of "Solid"
    MSG_LStyleImport = 13843,        // style of another document -> id here
    MSG_LStyleIsDrawn = 13849,       // to a style: 0 when it draws as a solid line
};
