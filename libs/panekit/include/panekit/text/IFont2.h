#pragma once
// The text layout object: lays a UTF-16 text out on one layout-font face at
// one pixel size and angle, in paragraphs and lines with alignment and both
// directions, and draws it into a renderer, measures it or writes each
// character's box into a text index. Positions handed in and out are whole
// pixels, y growing downward; it keeps its last layout until the next one.
//
// Eight of its ids (28181-28186, 28201, 28202) are also UI-font ids
// (fonts/IFTFont.h): the two objects are never held one for the other.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"
#include "panekit/core/Export.h"
#include "panekit/render/IDraw.h"
#include "panekit/text/TextChar.h"
#include "panekit/typeface/IFontFace2.h"

class ITxIndex;

enum : uint32_t {
    MSG_TextSetFont = 28170,         // MSGS_TextSetFont*: the descent
    MSG_TextSetRect = 28171,         // RECT*
    MSG_TextGetPos = 28172,          // POINT* out or null: the pen's baseline
    MSG_TextMoveTo = 28173,          // POINT*: the first baseline, no vertical limit
    MSG_TextSetOrigin = 28174,       // origin and line start become the pen
    MSG_TextSetSelection = 28175,    // MSGS_TextSetSelection*
    MSG_TextSetColors = 28176,       // MSGS_TextSetColors*
    MSG_TextSetAlign = 28177,        // TextAlign
    MSG_TextSetDirection = 28178,    // BIDI_DIR_*
    MSG_TextDrawAt = 28179,          // MSGS_TextDrawAt*: lays out with wrapping and draws; 0
    MSG_TextMeasureAt = 28180,       // MSGS_TextDrawAt*: lays out with wrapping; the height
    MSG_TextLayout = 28181,          // MSGS_TextLayout*: 1, or 0 for an empty text
    MSG_TextDraw = 28182,            // draws the last layout; 0
    MSG_TextHeight = 28183,          // pixel size x number of lines
    MSG_TextIndex = 28184,           // ITxIndex*: 0
    MSG_TextSetPixelSize = 28185,    // MSGS_FaceSetPixelSize*: the descent
    MSG_TextFaceName = 28186,        // the face's description (shared buffer)
    MSG_TextExtent = 28201,          // MSGS_TextExtent*: 0
    MSG_TextDrawUnwrapped = 28202,   // MSGS_TextDrawAt*: 0
};

// Line alignment.
enum TextAlign : uint32_t {
    TEXT_ALIGN_AUTO = 0,     // left for a left-to-right paragraph, right for a right-to-left one
    TEXT_ALIGN_LEFT = 1,
    TEXT_ALIGN_RIGHT = 2,
    TEXT_ALIGN_CENTER = 3,
};

// The units of MSG_TextFaceName's shared buffer, its 0 included.
constexpr uint32_t kTextFaceNameUnits = 512;

struct MSGS_TextSetFont {
    uint32_t pixelSize;
    int32_t lineSpacing;     // extra pixels between lines
    uint32_t angle;          // tenths of a degree, 0-3599
    uint32_t reserved;
};

struct MSGS_TextSetSelection {
    uint8_t caretOn;
    int32_t start;           // [start, end); equal values place a caret
    int32_t end;
};

struct MSGS_TextSetColors {
    uint32_t text;
    uint32_t back;           // 0: no band behind the lines
    uint32_t selText;
    uint32_t selBack;
    uint32_t caret;
};

struct MSGS_TextDrawAt {
    IDraw* draw;
    const char16_t* text;
};

struct MSGS_TextLayout {
    IDraw* draw;
    const char16_t* text;
    uint8_t wrap;
};

struct MSGS_TextExtent {
    IDraw* draw;
    const char16_t* text;
    SIZE* extent;            // {widest line, pixel size x lines}
    SIZE* line;              // {widest line, pixel size}
};

class PANEKIT_API IFont2 : public IMObject {
public:
    int32_t TextSetFont(uint32_t pixelSize, int32_t lineSpacing, uint32_t angle, uint32_t reserved = 0)
    {
        MSGS_TextSetFont m{pixelSize, lineSpacing, angle, reserved};
        return MsgI32(Msg(MSG_TextSetFont, &m));
    }
    void TextSetRect(const RECT& r) { Msg(MSG_TextSetRect, const_cast<RECT*>(&r)); }
    void TextGetPos(POINT* out) { Msg(MSG_TextGetPos, out); }
    void TextMoveTo(int32_t x, int32_t y)
    {
        POINT p{x, y};
        Msg(MSG_TextMoveTo, &p);
    }
    void TextSetOrigin() { Msg(MSG_TextSetOrigin, nullptr); }
    void TextSetSelection(bool caretOn, int32_t start, int32_t end)
    {
        MSGS_TextSetSelection m{uint8_t(caretOn ? 1 : 0), start, end};
        Msg(MSG_TextSetSelection, &m);
    }
    void TextSetColors(const MSGS_TextSetColors& c) { Msg(MSG_TextSetColors, const_cast<MSGS_TextSetColors*>(&c)); }
    void TextSetAlign(uint32_t align) { Msg(MSG_TextSetAlign, MsgParm(align)); }
    void TextSetDirection(uint32_t direction) { Msg(MSG_TextSetDirection, MsgParm(direction)); }
    void TextDrawAt(IDraw* draw, const char16_t* text)
    {
        MSGS_TextDrawAt m{draw, text};
        Msg(MSG_TextDrawAt, &m);
    }
    uint32_t TextMeasureAt(IDraw* draw, const char16_t* text)
    {
        MSGS_TextDrawAt m{draw, text};
        return MsgU32(Msg(MSG_TextMeasureAt, &m));
    }
    bool TextLayout(IDraw* draw, const char16_t* text, bool wrap)
    {
        MSGS_TextLayout m{draw, text, uint8_t(wrap ? 1 : 0)};
        return MsgBool(Msg(MSG_TextLayout, &m));
    }
    void TextDraw() { Msg(MSG_TextDraw, nullptr); }
    uint32_t TextHeight() { return MsgU32(Msg(MSG_TextHeight, nullptr)); }
    void TextIndex(ITxIndex* index) { Msg(MSG_TextIndex, index); }
    int32_t TextSetPixelSize(uint32_t pixelSize, FACESIZEMETRICS* out)
    {
        MSGS_FaceSetPixelSize m{pixelSize, out};
        return MsgI32(Msg(MSG_TextSetPixelSize, &m));
    }
    const char16_t* TextFaceName() { return static_cast<const char16_t*>(Msg(MSG_TextFaceName, nullptr)); }
    void TextExtent(IDraw* draw, const char16_t* text, SIZE* extent, SIZE* line)
    {
        MSGS_TextExtent m{draw, text, extent, line};
        Msg(MSG_TextExtent, &m);
    }
    void TextDrawUnwrapped(IDraw* draw, const char16_t* text)
    {
        MSGS_TextDrawAt m{draw, text};
        Msg(MSG_TextDrawUnwrapped, &m);
    }
};

// A new layout object on the face, with one reference; it holds no reference
// on the face, which must outlive it. The face's MSG_FaceMakeFont answers this.
PANEKIT_API IFont2* MakeFont2(IFontFace2* face);
