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

// The line-style table and its styles (the rest of class 0x3600).
enum : uint32_t {
    MSG_LStyleAdd = 13824,               // MSGS_LStyleAdd* -> the new style, 0 for another kind
    MSG_LStyleDelete = 13825,            // to a style: -> 2 when protected (kept), else 1 and released
    MSG_LStyleEnum = 13826,              // callback object, sent MSG_LStyleEnumItem with each style
    MSG_LStyleEnumItem = 13827,          // the style, to the callback
    MSG_LStyleGetCur = 13828,            // -> the current style object
    MSG_LStyleGetRec = 13831,            // to a style: -> LSTYLEREC0* or LSTYLEREC1*
    MSG_LStyleMarkUsed = 13832,          // recomputes every style's used mark
    MSG_LStyleSetUsed = 13833,           // to a style: bool
    MSG_LStyleSetScale = 13834,          // const double*
    MSG_LStyleGetScale = 13835,          // double* out
    MSG_LStyleGetKind = 13836,           // to a style: bit pattern its kind field, segment lengths 1
    MSG_LStyleFindByName = 13839,        // const char16_t* -> id, 0 when none
    MSG_LStyleGetName = 13840,           // to a style: -> const char16_t*
    MSG_LStyleGetNoOutlineId = 13842,    // -> the id of the style numbered 1
    MSG_LStyleFillList = 13844,          // MSGS_LStyleFillList*: the new-style popup
    MSG_LStyleCreated = 13845,           // to the popup's owner: the new style
    MSG_LStyleSelectDlg = 13846,         // MSGS_SelectDlg* -> the dialog
    MSG_LStyleSelected = 13847,          // the selection dialog's answer, to its owner
    MSG_LStyleShowName = 13850,          // to a style: bool, the sample shows the name
};

// What every drawing object asks of the line-style table.
enum : uint32_t {
    MSG_LStyleCheckId = 13837,       // u32 number -> id of that style, else of number 0
    MSG_LStyleGetIndex = 13838,      // to a style: its number
    MSG_LStyleGetSolidId = 13841,    // -> the id of "Solid"
    MSG_LStyleImport = 13843,        // style of another document -> id here
    MSG_LStyleIsDrawn = 13849,       // to a style: 0 when it draws as a solid line
};
// The tables' name for the same question: whether the style steps a line.
constexpr uint32_t MSG_LStyleIsDashed = MSG_LStyleIsDrawn;
