#pragma once
// The software renderer: every pixel the system draws is written by an IDraw
// bound to a 32-bit image. All of its behaviour travels as messages of class
// 0x800; ids it does not answer itself go on to the bound image.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"
#include "basekit/images/IImage.h"
#include "panekit/core/Export.h"
#include "panekit/render/Device.h"
#include "panekit/render/IClipRgn.h"

constexpr uint32_t MSGC_DRAW = 0x800;

enum : uint32_t {
    MSG_DrawSetLineColor = 0x800,
    MSG_DrawSetFillColor = 0x801,
    MSG_DrawSetTextColor = 0x802,
    MSG_DrawGetLineColor = 0x803,
    MSG_DrawGetFillColor = 0x804,
    MSG_DrawGetTextColor = 0x805,
    MSG_DrawSetLineWidth = 0x806,
    MSG_DrawGetLineWidth = 0x807,
    MSG_DrawPixel = 0x808,              // POINT*
    MSG_DrawLine = 0x80A,               // MSGS_DrawLine*
    MSG_DrawFillRect = 0x80C,           // RECT*
    MSG_DrawRect = 0x80E,               // RECT*
    MSG_DrawFrame = 0x810,              // MSGS_DrawFrame*
    MSG_DrawText = 0x812,               // MSGS_DrawText*
    MSG_DrawTextSize = 0x813,           // MSGS_DrawTextSize*
    MSG_DrawGetLineHeight = 0x814,
    MSG_DrawSetFont = 0x815,            // MSGS_DrawSetFont*
    MSG_DrawTextPositions = 0x816,      // MSGS_DrawTextPositions*
    MSG_DrawGetPixel = 0x817,           // POINT*
    MSG_DrawRectOutside = 0x818,        // RECT*
    MSG_DrawGradient = 0x819,           // MSGS_DrawGradient*
    MSG_DrawArrayPolylines = 0x81A,     // MSGS_DrawArrayPolylines*
    MSG_DrawErase = 0x81B,
    MSG_DrawSetRevealSaved = 0x81C,     // bool
    MSG_DrawCrossHair = 0x81D,          // POINT*
    MSG_DrawRect4Colors = 0x81E,        // MSGS_DrawRect4Colors*
    MSG_DrawTextAnchored = 0x81F,       // MSGS_DrawTextAnchored*
    MSG_DrawGetFont = 0x820,
    MSG_DrawNoAntiAlias = 0x821,
    MSG_DrawAllowAntiAlias = 0x822,
    MSG_DrawPolyline = 0x828,           // MSGS_DrawPolyline*
    MSG_DrawFillPolygon = 0x829,        // MSGS_DrawPolyline*
    MSG_DrawCircle = 0x82A,             // MSGS_DrawCircle*
    MSG_DrawCircleAA = 0x82B,           // MSGS_DrawCircleAA*
    MSG_DrawFillCircle = 0x82C,         // MSGS_DrawCircle*
    MSG_DrawFillCircleAA = 0x82D,       // MSGS_DrawCircle*
    MSG_DrawArc = 0x82E,                // MSGS_DrawArc*
    MSG_DrawArcAA = 0x82F,              // MSGS_DrawArcAA*
    MSG_DrawFillPie = 0x830,            // MSGS_DrawArc*
    MSG_DrawRoundRect = 0x831,          // MSGS_DrawRoundRect*
    MSG_DrawRoundRectAA = 0x832,        // MSGS_DrawRoundRectAA*
    MSG_DrawFillRoundRect = 0x833,      // MSGS_DrawRoundRect*
    MSG_DrawFillRoundRectAA = 0x834,    // MSGS_DrawFillRoundRectAA*
    MSG_DrawEllipse = 0x835,            // MSGS_DrawEllipse*
    MSG_DrawNoOp = 0x836,
    MSG_DrawPolyPolyline = 0x838,       // MSGS_DrawPolyPolygon*
    MSG_DrawFillPolyPolygon = 0x839,    // MSGS_DrawPolyPolygon*
    MSG_DrawFillTriangles = 0x83A,      // MSGS_DrawFillTriangles*
    MSG_DrawMask = 0x83B,               // MSGS_DrawMask*
    MSG_DrawStockRound = 0x83C,         // MSGS_DrawStockRound*
    MSG_DrawPolylineAA = 0x83D,         // MSGS_DrawPolylineAA*
    MSG_DrawRects = 0x83E,              // MSGS_DrawRects*
    MSG_DrawStockRoundRestore = 0x83F,  // MSGS_DrawStockRoundMask*
    MSG_DrawSetBlendMode = 0x846,
    MSG_DrawGetBlendMode = 0x847,
    MSG_DrawSetRecolor = 0x848,
    MSG_DrawQueryBlendMode = 0x849,
    MSG_DrawSetDashed = 0x84A,
    MSG_DrawIsDashed = 0x84B,
    MSG_DrawSetLayered = 0x84C,
    MSG_DrawIsLayered = 0x84D,
    MSG_DrawGetDevice = 0x84E,
    MSG_DrawSwapSaved = 0x84F,
    MSG_DrawPatternRect = 0x864,        // MSGS_DrawPatternRect*
    MSG_DrawTextInRect = 0x86E,         // MSGS_DrawTextInRect*
    MSG_DrawTextWrapHeight = 0x86F,     // MSGS_DrawTextWrapHeight*
    MSG_DrawPixelAddr = 0x878,          // POINT*
    MSG_DrawSetImageColors = 0x879,     // MSGS_DrawSetImageColors*
    MSG_DrawImage = 0x87A,              // MSGS_DrawImage*
    MSG_DrawImageCentered = 0x87B,      // MSGS_DrawImageRect*
    MSG_DrawImageFit = 0x87C,           // MSGS_DrawImageRect*
    MSG_DrawImageBlend = 0x87D,         // MSGS_DrawImageBlend*
    MSG_DrawImageRotated = 0x87E,       // MSGS_DrawImageRotated*
    MSG_DrawImageStretched = 0x87F,     // MSGS_DrawImageRect*
    MSG_DrawImageTwoColor = 0x880,      // MSGS_DrawImageTwoColor*
    MSG_DrawImageTiled = 0x881,         // MSGS_DrawImageRect*
    MSG_DrawStockRoundMask = 0x882,     // MSGS_DrawStockRoundMask*
    MSG_DrawReplaceColor = 0x883,       // MSGS_DrawReplaceColor*
    MSG_DrawSetAllColor = 0x884,
    MSG_DrawMakeCopy = 0x885,
    MSG_DrawPresent = 0x887,            // RECT* or null
    MSG_DrawLockUpdate = 0x889,
    MSG_DrawUnlockUpdate = 0x88A,
    MSG_DrawGetImage = 0x88B,
    MSG_DrawGetBits = 0x88C,
    MSG_DrawSaveBits = 0x88D,
    MSG_DrawRestoreBits = 0x88E,
    MSG_DrawSaveRect = 0x88F,           // RECT*
    MSG_DrawRestoreRect = 0x890,        // RECT*
    MSG_DrawSaveRectMargin = 0x891,     // RECT*
    MSG_DrawRestoreRectMargin = 0x892,  // RECT*
    MSG_DrawSetBlending = 0x893,        // bool
};



struct SIZE { int32_t cx, cy; };

struct MSGS_DrawLine { int32_t x1, y1, x2, y2; };
struct MSGS_DrawFrame { int32_t style; const RECT* rect; };
struct MSGS_DrawText { int32_t x, y; const char16_t* text; };
struct MSGS_DrawTextSize { const char16_t* text; SIZE* out; };
struct MSGS_DrawSetFont {
    const char16_t* face;   // null: the session's default font
    int32_t height;
    int32_t angle;
    uint8_t style1;
    uint8_t style2;
};
struct MSGS_DrawTextPositions { const char16_t* text; int32_t count; int32_t x0; int32_t* out; };
struct MSGS_DrawGradient { int32_t kind; uint32_t color1; uint32_t color2; const RECT* rect; };
struct MSGS_DrawArrayPolylines { IMObject* points; int32_t* counts; int32_t n; };
struct MSGS_DrawRect4Colors { const RECT* rect; uint32_t left, top, right, bottom; };
struct MSGS_DrawTextAnchored { int32_t x, y; int32_t anchor; const char16_t* text; };
struct MSGS_DrawPolyline { const tagPOINT* pts; int32_t n; };
struct MSGS_DrawCircle { int32_t cx, cy, r; };
struct MSGS_DrawCircleAA { int32_t cx, cy, r, w; };
struct MSGS_DrawArc { int32_t cx, cy, r, start, sweep; };
struct MSGS_DrawArcAA {
    int32_t cx, cy;
    uint32_t r;
    int32_t unused;        // no effect
    double start, end;     // radians
    int32_t w;
};
struct MSGS_DrawRoundRect { int32_t l, t, r, b, radius; };
struct MSGS_DrawRoundRectAA { int32_t l, t, r, b, radius, w; };
struct MSGS_DrawFillRoundRectAA { int32_t l, t, r, b, radius; uint8_t outline; int32_t w; };
struct MSGS_DrawEllipse { int32_t cx, cy, rx, ry; };
struct MSGS_DrawPolyPolygon { const tagPOINT* pts; const int32_t* counts; int32_t n; };
struct MSGS_DrawFillTriangles { int32_t n; const tagPOINT* pts; };
// A polygon fill whose rings hold more points than this together draws
// nothing: its edge table does not grow past that.
constexpr int32_t kDrawMaxFillPoints = 1 << 20;
struct MSGS_DrawMask {
    int32_t x, y;
    int32_t rows, columns;
    int32_t pitch;             // bytes from one row's start to the next
    const uint8_t* coverage;   // top row first
};
struct MSGS_DrawStockRound { const RECT* rect; uint32_t color1, color2; int32_t kind, index; };
struct MSGS_DrawStockRoundMask { const RECT* rect; int32_t kind, index; };
struct MSGS_DrawPolylineAA {
    const tagPOINT* pts;
    int32_t n;
    int32_t radius;   // the anti-aliased pen's radius; 0 is a one-pixel pen
};
struct MSGS_DrawRects { const RECT* rects; int32_t n; };
struct MSGS_DrawPatternRect { const RECT* rect; const uint8_t* rows; };
struct MSGS_DrawTextInRect { const RECT* rect; const char16_t* text; };
struct MSGS_DrawTextWrapHeight { int32_t width; const char16_t* text; };
struct MSGS_DrawSetImageColors { uint32_t color1, color2; };
struct MSGS_DrawImage { IImage* image; int32_t x, y; };
struct MSGS_DrawImageRect { IImage* image; const RECT* rect; };
struct MSGS_DrawImageBlend { IImage* image; const RECT* dest; const RECT* src; };
struct MSGS_DrawImageRotated {
    IImage* image;
    int32_t cx, cy;     // where the image's centre falls
    int32_t w, h;       // the size the image is scaled to before turning
    const RECT* src;    // a part of the image, or null for all of it
    double angle;       // radians, counter-clockwise with y up
};
struct MSGS_DrawImageTwoColor { IImage* image; const RECT* rect; uint32_t color1, color2; };
struct MSGS_DrawReplaceColor { uint32_t from; uint32_t unused; uint32_t to; };

// A view of a renderer: each method sends one fixed id.
class KV_EXPORT IDraw : public IMObject {
public:
    uint32_t DrawSetLineColor(uint32_t c) { return MsgU32(Msg(MSG_DrawSetLineColor, MsgParm(c))); }
    uint32_t DrawSetFillColor(uint32_t c) { return MsgU32(Msg(MSG_DrawSetFillColor, MsgParm(c))); }
    uint32_t DrawSetTextColor(uint32_t c) { return MsgU32(Msg(MSG_DrawSetTextColor, MsgParm(c))); }
    uint32_t DrawGetLineColor() { return MsgU32(Msg(MSG_DrawGetLineColor, nullptr)); }
    uint32_t DrawGetFillColor() { return MsgU32(Msg(MSG_DrawGetFillColor, nullptr)); }
    uint32_t DrawGetTextColor() { return MsgU32(Msg(MSG_DrawGetTextColor, nullptr)); }
    void DrawPixel(int32_t x, int32_t y)
    {
        tagPOINT p{x, y};
        Msg(MSG_DrawPixel, &p);
    }
    void DrawFillRect(const RECT& r) { Msg(MSG_DrawFillRect, const_cast<RECT*>(&r)); }
    uint32_t DrawGetPixel(int32_t x, int32_t y)
    {
        tagPOINT p{x, y};
        return MsgU32(Msg(MSG_DrawGetPixel, &p));
    }
    void DrawSetBlendMode(uint32_t mode) { Msg(MSG_DrawSetBlendMode, MsgParm(mode)); }
    uint32_t DrawGetBlendMode() { return MsgU32(Msg(MSG_DrawGetBlendMode, nullptr)); }
    void DrawMask(const MSGS_DrawMask& m) { Msg(MSG_DrawMask, const_cast<MSGS_DrawMask*>(&m)); }
    IImage* DrawGetImage() { return static_cast<IImage*>(Msg(MSG_DrawGetImage, nullptr)); }
    IMGBITS* DrawGetBits() { return static_cast<IMGBITS*>(Msg(MSG_DrawGetBits, nullptr)); }
    DEVICE* DrawGetDevice() { return static_cast<DEVICE*>(Msg(MSG_DrawGetDevice, nullptr)); }
};

// A new renderer bound to image, with one reference; null without an image
// or when memory runs out. The image must outlive the renderer.
PANEKIT_API IDraw* MakeDraw(IImage* image);
