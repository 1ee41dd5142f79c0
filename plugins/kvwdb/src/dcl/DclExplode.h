#pragma once
// The decompressor of compressed drawing data (the implode format with
// fixed codes). It pulls compressed bytes through an input callback and
// pushes the expanded bytes through an output callback in blocks of up to
// 4096 bytes; it holds no state between calls.
#include <cstddef>
#include <cstdint>

// Stores where the next input bytes are and answers how many there are; 0
// means no more input. The bytes stay valid until the next call.
using DclInputFn = size_t (*)(void* ctx, const uint8_t** bytes);
// Takes count expanded bytes; answers 0 when it took them, anything else on
// failure.
using DclOutputFn = int (*)(void* ctx, const uint8_t* bytes, size_t count);

// The results of DclExplode.
enum : int {
    kDclOk = 0,             // the end code was reached and all output delivered
    kDclOutputFailed = 1,   // the output callback refused a block
    kDclInputEnded = 2,     // the input ran out before the end code
    kDclBadMode = -1,       // the first header byte (literal mode) is above 1
    kDclBadDictionary = -2, // the second header byte is not 4, 5 or 6
    kDclBadDistance = -3,   // a back reference reaches before the first output byte
};

// Decodes one compressed stream. Whatever the result, the output decoded
// before it stopped has been delivered (but for a failed output block).
int DclExplode(DclInputFn in, void* inCtx, DclOutputFn out, void* outCtx);
