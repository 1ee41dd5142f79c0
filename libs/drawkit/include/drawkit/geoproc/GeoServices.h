#pragma once
// What the drawing engine asks of its neighbours: drawing fonts, a drawing
// document and its tables. The objects themselves come with the fonts and
// with the drawing database; the engine only sends these ids.

#include <cstdint>

#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/GFontMsgs.h"
#include "drawkit/geoproc/IGeoProc.h"

// A document's shadow settings, as it keeps them for the screen and for
// printing. A drawing stores them as {u32 depth; f32 fade; u16 word}: the
// word, little-endian, puts its low byte in hardShadow and its high byte in
// shadowAlpha, so a stored 0x9000 is a soft shadow of alpha 0x90.
struct ITEMSTYLE {
    uint32_t shadowDepth;    // pixels: hard offset, or the number of soft layers
    float shadowFade;        // each further soft layer's alpha is multiplied by it
    uint8_t hardShadow;      // nonzero: hard offset shadow; 0: soft layers
    uint8_t shadowAlpha;     // alpha of the shadow's black
    uint16_t unused;
};

inline ITEMSTYLE ItemStyleFromStored(uint32_t depth, float fade, uint16_t word)
{
    return ITEMSTYLE{depth, fade, uint8_t(word & 0xFF), uint8_t(word >> 8), 0};
}

struct MSGS_FontMeasure {
    IGeoProc* engine;
    GTEXTGEOM* geom;
    const char16_t* text;
    double* width;
};

struct MSGS_FontBox {
    GTEXTGEOM* geom;
    double width;
    void* out;         // GPOINT2D or GPOINT3D array
};

struct MSGS_FontDraw {
    IGeoProc* engine;
    GTEXTGEOM* geom;
    const char16_t* text;
};

struct MSGS_FontDrawRec {
    IGeoProc* engine;
    GTEXTGEOM* geom;
    double a;
    double b;
    const char16_t* text;
};
