#pragma once
// The records of the drawing document's layer, grid and line-style tables:
// what their messages carry and the line-style records that the edit
// dialogs change in place (their field order is fixed). The ids are in
// basekit/protocol/LayerMsgs.h, GridMsgs.h and StyleMsgs.h; LAYERREC is in
// drawkit/entity/IEntity.h.

#include <cstdint>

#include <panekit.h>

#include "drawkit/geoproc/IGeoProc.h"

class IArray;
class IStr;

struct MSGS_LayerAdd {
    const char16_t* name;
    uint8_t flag;              // not used by the table
    uint32_t position;         // 0 first, p after the p-th layer, past the last: last
};

// Grid kinds.
enum : uint32_t {
    GRID_RECT = 0,
    GRID_CIRC = 1,
    GRID_ANGLE = 2,
    GRID_HEX = 3,
};

struct MSGS_GridAdd {
    uint32_t kind;
    const char16_t* name;
    uint32_t unused;
    uint32_t position;         // 0 first, p after the p-th grid, 0xFFFFFFFF last
};

struct MSGS_GridDraw {
    IGeoProc* gp;
    uint8_t dots;              // points at the crossings instead of lines
};

struct MSGS_GridSnapLength {
    double* value;
    uint32_t axis;
};

// Line-style flags.
enum : uint16_t {
    LSTYLE_DEFAULT = 0x01,
    LSTYLE_PROTECTED = 0x02,
    LSTYLE_USED = 0x80,
};

// Bit-pattern kinds, recomputed from the pattern.
enum : uint32_t {
    LSKIND_PATTERN = 0,
    LSKIND_SOLID = 3,
    LSKIND_NOOUTLINE = 4,
};

// A bit-pattern style's record (MSG_LStyleGetRec).
struct LSTYLEREC0 {
    IStr* name;
    uint16_t index;
    uint16_t flags;
    uint32_t kind;
    uint32_t repeats;          // 1 to 8
    uint32_t validBits;        // 1 to 32, from bit 31 down
    uint32_t pattern;          // 1 drawn, 0 left out; bit 31 first
    float scale;               // pattern length in device inches; 0: the table's
    uint32_t reserved1;
    uint32_t reserved2;
    uint32_t id;
};

// A segment-length style's record (MSG_LStyleGetRec).
struct LSTYLEREC1 {
    IStr* name;
    uint16_t index;
    uint16_t flags;
    uint16_t reserved0;
    float scale;               // factor on every length; 0 or less: the table's
    IArray* lengths;           // f32 drawing units: drawn, left out, ...
    uint32_t reserved1;
    float reserved2;
    uint32_t id;
};

// Line-style kinds of MSG_LStyleAdd.
enum : uint32_t {
    LSADD_PATTERN = 0,
    LSADD_SEGMENTS = 1,
};

struct MSGS_LStyleAdd {
    uint32_t kind;
    const char16_t* name;
    uint32_t flags;
};

struct MSGS_LStyleFillList {
    IMObject* owner;           // hears MSG_LStyleCreated
    MOUSEPKT* mouse;
};
