#pragma once
// What the drawing document's layer table answers, reached through the
// document. Declared here only.

#include <cstdint>

enum : uint32_t {
    MSG_LayerGetCurId = 13577,
    MSG_LayerSetCur = 13578,             // layer id
    MSG_LayerGetMergeId = 13587,
};

// What every drawing object asks of the layer table and its layers.
enum : uint32_t {
    MSG_LayerLocked = 13571,         // to a layer: its locked flag
    MSG_LayerGetRec = 13579,         // to a layer: -> LAYERREC*
    MSG_LayerCheckId = 13582,        // u32 number -> id of that layer, else of number 1
    MSG_LayerGetNumber = 13583,      // to a layer: its 16-bit number
    MSG_LayerImport = 13589,         // layer of another document -> id here
};
