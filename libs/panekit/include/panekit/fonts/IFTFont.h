#pragma once
// The UI font object: a pen in 26.6 fixed point that measures and draws
// left-to-right text glyph by glyph through its face, with an optional
// rotation, hard line breaks, word wrap in a rectangle, tab stops, a
// selection highlight and a caret. Made by the internal-font manager
// (MSG_IntFontGetFont); a node of "Integer Fonts".
//
// Eight of its ids (28181-28186, 28201, 28202) are also text-layout ids
// (text/IFont2.h): a UI font and a text layout are never held one for the
// other, so each number reaches one kind only.

#include <cstdint>

#include <basekit.h>

#include "panekit/render/IDraw.h"

enum : uint32_t {
    MSG_FontGetFaceName = 28181,     // none -> IStr* (borrowed)
    MSG_FontSetSize = 28182,         // MSGS_FontSetSize* -> 1, 0 below size 2
    MSG_FontMoveTo = 28183,          // MSGS_FontPoint*
    MSG_FontGetPos = 28184,          // MSGS_FontPoint* out -> 0
    MSG_FontGetAscent = 28185,       // none -> S
    MSG_FontGetDescent = 28186,      // none -> D
    MSG_FontTextSize = 28187,        // MSGS_FontTextSize* -> 1, 0 when no valid size
    MSG_FontDrawText = 28188,        // MSGS_FontDrawText* -> 0
    MSG_FontCharPositions = 28189,   // MSGS_FontCharPositions* -> S + D (S for null text)
    MSG_FontGlyphAdvances = 28190,   // MSGS_FontGlyphAdvances* -> S + D
    MSG_FontDrawTextInRect = 28191,  // MSGS_FontDrawTextInRect* -> where the text stopped, or null
    MSG_FontWrapLayout = 28192,      // MSGS_FontWrapLayout* -> height used
    MSG_FontDrawChar = 28193,        // MSGS_FontDrawChar* -> 0
    MSG_FontCharWidth = 28195,       // character -> advance in pixels
    MSG_FontDrawCharAt = 28196,      // MSGS_FontDrawCharAt* -> 0
    MSG_FontRunWidth = 28200,        // MSGS_FontRunWidth* -> pixels
    MSG_FontFitChars = 28201,        // MSGS_FontFitChars* -> width in pixels
    MSG_FontDrawEdit = 28202,        // MSGS_FontDrawEdit* -> 0
};

// The marker character: no width, never drawn by the width, fit and edit
// messages.
constexpr char16_t kFontMarkerChar = 0xF200;

struct MSGS_FontSetSize { int32_t size; int32_t below; uint32_t angle; uint32_t style; };
struct MSGS_FontPoint { int32_t x, y; };
struct MSGS_FontTextSize { const char16_t* text; SIZE* out; };
struct MSGS_FontDrawText { IDraw* draw; const char16_t* text; };
struct MSGS_FontCharPositions { const char16_t* text; uint32_t maxCount; int32_t x0; int32_t* out; };
// Each record starts with three u16: the character, then the advance x and
// y written back (pixels, y upward).
struct MSGS_FontGlyphAdvances { void* records; uint32_t stride; uint32_t count; };
struct MSGS_FontDrawTextInRect { IDraw* draw; const RECT* rect; const char16_t* text; };
struct MSGS_FontWrapLayout { IDraw* draw; int32_t width; const char16_t* text; };
struct MSGS_FontDrawChar { IDraw* draw; uint16_t character; };
struct MSGS_FontDrawCharAt { IDraw* draw; uint16_t character; int32_t x, y; };
struct MSGS_FontRunWidth { const char16_t* text; uint32_t count; };
struct MSGS_FontFitChars { const char16_t* text; uint32_t count; int32_t maxWidth; int32_t* outCount; };
// One character box of edit drawing, appended to the boxes array.
struct FONTCHARBOX { int32_t x0, y0, x1, y1; };
struct MSGS_FontDrawEdit {
    IDraw* draw;
    const char16_t* text;
    uint32_t count;
    tagPOINT* pos;                  // in: top-left of the line; out: the pen
    const char16_t* selStart;
    const char16_t* selEnd;
    IArray* boxes;                  // FONTCHARBOX records, or null
};
