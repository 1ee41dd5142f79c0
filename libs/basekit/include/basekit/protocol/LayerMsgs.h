#pragma once
// What the drawing document's layer table answers, reached through the
// document. Declared here only.

#include <cstdint>

enum : uint32_t {
    MSG_LayerGetCurId = 13577,
    MSG_LayerSetCur = 13578,             // layer id
    MSG_LayerGetMergeId = 13587,
};
