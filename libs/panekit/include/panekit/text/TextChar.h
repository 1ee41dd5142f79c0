#pragma once
// The records of laid-out text: one per character and one per line. The
// bidirectional algorithm writes the level, class and flags of the character
// records; text layout fills the rest.

#include <cstdint>

#include "panekit/fonts/GlyphKey.h"

// TEXTCHAR flags.
enum : uint32_t {
    TCF_INVISIBLE = 1,   // invisible format character: not measured, drawn or advanced over
    TCF_WHITE = 2,       // white space
    TCF_PARASEP = 4,     // paragraph separator
};

struct TEXTCHAR {
    GLYPHKEY key;        // the character is key.ch
    uint8_t level;       // embedding level
    uint8_t cls;         // bidirectional class (BiDiClass)
    uint16_t unused1;
    uint32_t flags;      // TCF_*
    uint32_t index;      // logical index: position once CR before LF is dropped
    uint32_t unused2;
};
static_assert(sizeof(TEXTCHAR) == 24);

struct TEXTLINE {
    uint32_t first;      // first position in the visual-order array
    uint32_t count;      // number of positions
    uint32_t align;      // TextAlign
};
static_assert(sizeof(TEXTLINE) == 12);
