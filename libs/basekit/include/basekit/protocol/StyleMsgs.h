#pragma once
// What line styles and fill styles answer, and their tables in the drawing
// document (the current style, the fill record an entity keeps): the
// drawing engine, the entity base and the actions send them. Declared here
// only; the records are in drawkit/geoproc/IDirectStyle.h and
// drawkit/entity/IEntity.h.

#include <cstdint>

// Line styles.
enum : uint32_t {
    MSG_LStyleGetCurId = 13829,          // -> the current line-style id
    MSG_LStyleSetCur = 13830,            // line-style id
    MSG_LStyleApply = 13848,             // MSGS_LStyleApply* -> pen state of the step (1 draws)
    MSG_LStyleSetDirect = 13851,         // line-pattern record
};

// Fill styles.
enum : uint32_t {
    MSG_FStyleGetCur = 14084,            // -> the current style
    MSG_FStyleSetCur = 14086,            // id -> the style made current
    MSG_FStyleGetKind = 14090,           // -> kind (1 is the plain solid fill)
    MSG_FStyleGetSolidId = 14095,
    MSG_FStyleGetNoFillId = 14096,
    MSG_FStyleSetFillColor = 14097,      // colour of the current fill record
    MSG_FStyleFill = 14099,              // MSGS_FStyleFill*
    MSG_FStylePaint = 14100,             // MSGS_FStylePaint*
    MSG_FStyleUsesColor = 14101,         // -> nonzero when the style paints in the fill colour
    MSG_FStyleGetFillRec = 14102,        // the fill record of an entity that has one: -> MSGS_FStyleFillRec* or 0
    MSG_FStyleSetFillRec = 14103,        // MSGS_FStyleFillRec*
    MSG_FStyleSetDirect = 14108,         // fill-definition record
    MSG_FStyleSrcImage = 14310,          // MSGS_FStyleSrcName {wide name, ref} -> IImage*
    MSG_FStyleSrcSymbol = 14311,         // MSGS_FStyleSrcName {narrow name, ref} -> symbol object
    MSG_FStyleSrcDrawSymbol = 14312,     // MSGS_FStyleSrcDraw
};

// What every drawing object asks of the line- and fill-style tables.
enum : uint32_t {
    MSG_LStyleCheckId = 13837,       // u32 number -> id of that style, else of number 0
    MSG_LStyleGetIndex = 13838,      // to a style: its number
    MSG_LStyleGetSolidId = 13841,    // -> the id of "Solid"
    MSG_LStyleImport = 13843,        // style of another document -> id here
    MSG_LStyleIsDrawn = 13849,       // to a style: 0 when it draws as a solid line
    MSG_FStyleGetCurId = 14085,
    MSG_FStyleCheckId = 14091,       // u32 number -> id of that style, else the fallback
    MSG_FStyleGetIndex = 14092,      // to a style: its number
    MSG_FStyleImport = 14098,        // style of another document -> id here
};
