#pragma once
// What the drawing document's layer table answers, reached through the
// document, and what one layer answers (sent to the layer through the
// document's id index). Declared here only; the records are in
// drawkit/entity/IEntity.h.

#include <cstdint>

// The layer table.
enum : uint32_t {
    MSG_LayerAdd = 13568,                // MSGS_LayerAdd* -> the new layer
    MSG_LayerEnum = 13574,               // callback object, sent MSG_LayerEnumItem with each LAYERREC*
    MSG_LayerEnumItem = 13575,           // LAYERREC*, to the callback
    MSG_LayerGetCur = 13576,             // -> the current layer object
    MSG_LayerGetCurId = 13577,
    MSG_LayerSetCur = 13578,             // layer id
    MSG_LayerMarkUsed = 13580,           // recomputes every layer's used mark
    MSG_LayerFindByName = 13584,         // const char16_t* -> id, 0 when none
    MSG_LayerGetStdId = 13586,           // -> the id of the layer numbered 1
    MSG_LayerGetMergeId = 13587,
    MSG_LayerChanged = 13588,            // to the document: layer id
    MSG_LayerSelectDlg = 13590,          // MSGS_SelectDlg* -> the dialog
    MSG_LayerSelected = 13591,           // the selection dialog's answer, to its owner
};

// What one layer answers.
enum : uint32_t {
    MSG_LayerDelete = 13569,             // -> 0 when protected, else 1 and the layer is released
    MSG_LayerIsHidden = 13570,
    MSG_LayerGetReserved1 = 13572,
    MSG_LayerGetReserved2 = 13573,
    MSG_LayerSetUsed = 13581,            // bool
    MSG_LayerGetName = 13585,            // -> const char16_t*
};

// What every drawing object asks of the layer table and its layers.
enum : uint32_t {
    MSG_LayerLocked = 13571,         // to a layer: its locked flag
    MSG_LayerGetRec = 13579,         // to a layer: -> LAYERREC*
    MSG_LayerCheckId = 13582,        // u32 number -> id of that layer, else of number 1
    MSG_LayerGetNumber = 13583,      // to a layer: its 16-bit number
    MSG_LayerImport = 13589,         // layer of another document -> id here
};
// The dialogs ask the same question under the name that says what it answers.
constexpr uint32_t MSG_LayerIsLocked = MSG_LayerLocked;
