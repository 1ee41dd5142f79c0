#pragma once
// What the drawing engine asks of its neighbours: drawing fonts, a drawing
// document and its tables. The objects themselves come with the fonts and
// with the drawing database; the engine only sends these ids.

#include <cstdint>

#include "basekit/protocol/DocMsgs.h"
#include "drawkit/geoproc/IGeoProc.h"

enum : uint32_t {
    // To a drawing font.
    MSG_FontBaseline2 = 27190,       // MSGS_FontBox with GPOINT2D[2] out
    MSG_FontBaseline3 = 27191,       // MSGS_FontBox with GPOINT3D[2] out
    MSG_FontBox2 = 27192,            // MSGS_FontBox with GPOINT2D[5] out: the closed outline
    MSG_FontBox3 = 27193,            // MSGS_FontBox with GPOINT3D[5] out
    MSG_FontOuterBox2 = 27194,       // MSGS_FontBox with GPOINT2D[5] out
    MSG_FontGetTTFont = 27207,       // -> the window system's text object, or 0
    MSG_FontTextWidth = 27216,       // MSGS_FontMeasure*
    MSG_FontTextWidth3 = 27217,      // MSGS_FontMeasure*
    MSG_FontDraw2 = 27218,           // MSGS_FontDraw*
    MSG_FontDraw3 = 27219,           // MSGS_FontDraw*
    MSG_FontDrawRec = 27220,         // MSGS_FontDrawRec*
    // To the current document's font table, through MSG_IndexSend.
    MSG_FontGetCurId = 14341,        // -> the current font id
    MSG_FontGetGFont = 14356,        // -> the entry's drawing font
};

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
