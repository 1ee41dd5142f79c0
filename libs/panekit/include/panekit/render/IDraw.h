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
    // Not one of the system's own ids: this renderer's record of the pixels
    // it writes (bool: on or off). While the record is on and has followed
    // every change since the image last equalled its saved copy (a save or
    // a restore of all of it), MSG_DrawRestoreBits puts back only the pixels
    // written since, which leaves the same image as copying all of it back.
    // Pixels changed behind the renderer (through an address or the image's
    // own bits) are not in the record: a restore after them copies all.
    MSG_DrawRecordWrites = 0x894,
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

// A view of a renderer: each method sends one fixed id, so that callers
// never pack a record or cast by hand. Records whose fields a caller
// already holds together (masks, rotated images) are passed whole.
class KV_EXPORT IDraw : public IMObject {
public:
    // Colours and state.
    uint32_t DrawSetLineColor(uint32_t c) { return MsgU32(Msg(MSG_DrawSetLineColor, MsgParm(c))); }
    uint32_t DrawSetFillColor(uint32_t c) { return MsgU32(Msg(MSG_DrawSetFillColor, MsgParm(c))); }
    uint32_t DrawSetTextColor(uint32_t c) { return MsgU32(Msg(MSG_DrawSetTextColor, MsgParm(c))); }
    uint32_t DrawGetLineColor() { return MsgU32(Msg(MSG_DrawGetLineColor, nullptr)); }
    uint32_t DrawGetFillColor() { return MsgU32(Msg(MSG_DrawGetFillColor, nullptr)); }
    uint32_t DrawGetTextColor() { return MsgU32(Msg(MSG_DrawGetTextColor, nullptr)); }
    int32_t DrawSetLineWidth(int32_t w) { return MsgI32(Msg(MSG_DrawSetLineWidth, MsgParm(w))); }
    int32_t DrawGetLineWidth() { return MsgI32(Msg(MSG_DrawGetLineWidth, nullptr)); }
    void DrawSetBlendMode(uint32_t mode) { Msg(MSG_DrawSetBlendMode, MsgParm(mode)); }
    uint32_t DrawGetBlendMode() { return MsgU32(Msg(MSG_DrawGetBlendMode, nullptr)); }
    uint32_t DrawQueryBlendMode() { return MsgU32(Msg(MSG_DrawQueryBlendMode, nullptr)); }
    void DrawSetRecolor(bool on) { Msg(MSG_DrawSetRecolor, MsgParmBool(on)); }
    void DrawSetImageColors(uint32_t color1, uint32_t color2)
    {
        MSGS_DrawSetImageColors m{color1, color2};
        Msg(MSG_DrawSetImageColors, &m);
    }
    void DrawSetDashed(bool on) { Msg(MSG_DrawSetDashed, MsgParmBool(on)); }
    bool DrawIsDashed() { return MsgBool(Msg(MSG_DrawIsDashed, nullptr)); }
    void DrawSetLayered(bool on) { Msg(MSG_DrawSetLayered, MsgParmBool(on)); }
    bool DrawIsLayered() { return MsgBool(Msg(MSG_DrawIsLayered, nullptr)); }
    void DrawNoAntiAlias() { Msg(MSG_DrawNoAntiAlias, nullptr); }
    void DrawAllowAntiAlias() { Msg(MSG_DrawAllowAntiAlias, nullptr); }
    // Blending on (the default) or off: off, every source is stored as it is.
    void DrawSetBlending(bool on) { Msg(MSG_DrawSetBlending, MsgParmBool(on)); }
    bool DrawSetRevealSaved(bool on) { return MsgBool(Msg(MSG_DrawSetRevealSaved, MsgParmBool(on))); }
    void DrawNoOp() { Msg(MSG_DrawNoOp, nullptr); }

    // Pixels.
    void DrawPixel(int32_t x, int32_t y)
    {
        tagPOINT p{x, y};
        Msg(MSG_DrawPixel, &p);
    }
    uint32_t DrawGetPixel(int32_t x, int32_t y)
    {
        tagPOINT p{x, y};
        return MsgU32(Msg(MSG_DrawGetPixel, &p));
    }
    uint32_t* DrawPixelAddr(int32_t x, int32_t y)
    {
        tagPOINT p{x, y};
        return static_cast<uint32_t*>(Msg(MSG_DrawPixelAddr, &p));
    }
    void DrawFillRect(const RECT& r) { Msg(MSG_DrawFillRect, const_cast<RECT*>(&r)); }
    bool DrawRectOutside(const RECT& r) { return MsgBool(Msg(MSG_DrawRectOutside, const_cast<RECT*>(&r))); }
    void DrawErase() { Msg(MSG_DrawErase, nullptr); }
    void DrawMask(const MSGS_DrawMask& m) { Msg(MSG_DrawMask, const_cast<MSGS_DrawMask*>(&m)); }

    // Lines and outlines.
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        MSGS_DrawLine m{x1, y1, x2, y2};
        Msg(MSG_DrawLine, &m);
    }
    void DrawCrossHair(int32_t x, int32_t y)
    {
        tagPOINT p{x, y};
        Msg(MSG_DrawCrossHair, &p);
    }
    void DrawRect(const RECT& r) { Msg(MSG_DrawRect, const_cast<RECT*>(&r)); }
    void DrawRects(const RECT& outer, int32_t n)
    {
        MSGS_DrawRects m{&outer, n};
        Msg(MSG_DrawRects, &m);
    }
    void DrawFrame(int32_t style, const RECT& r)
    {
        MSGS_DrawFrame m{style, &r};
        Msg(MSG_DrawFrame, &m);
    }
    void DrawRect4Colors(const RECT& r, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
    {
        MSGS_DrawRect4Colors m{&r, left, top, right, bottom};
        Msg(MSG_DrawRect4Colors, &m);
    }
    void DrawPolyline(const tagPOINT* pts, int32_t n)
    {
        MSGS_DrawPolyline m{pts, n};
        Msg(MSG_DrawPolyline, &m);
    }
    void DrawPolyPolyline(const tagPOINT* pts, const int32_t* counts, int32_t rings)
    {
        MSGS_DrawPolyPolygon m{pts, counts, rings};
        Msg(MSG_DrawPolyPolyline, &m);
    }
    void DrawPolylineAA(const tagPOINT* pts, int32_t n, int32_t radius)
    {
        MSGS_DrawPolylineAA m{pts, n, radius};
        Msg(MSG_DrawPolylineAA, &m);
    }

    // Fills, gradients and polygons.
    void DrawGradient(int32_t kind, uint32_t color1, uint32_t color2, const RECT& r)
    {
        MSGS_DrawGradient m{kind, color1, color2, &r};
        Msg(MSG_DrawGradient, &m);
    }
    void DrawPatternRect(const RECT& r, const uint8_t* rows)
    {
        MSGS_DrawPatternRect m{&r, rows};
        Msg(MSG_DrawPatternRect, &m);
    }
    void DrawFillPolygon(const tagPOINT* pts, int32_t n)
    {
        MSGS_DrawPolyline m{pts, n};
        Msg(MSG_DrawFillPolygon, &m);
    }
    void DrawFillPolyPolygon(const tagPOINT* pts, const int32_t* counts, int32_t rings)
    {
        MSGS_DrawPolyPolygon m{pts, counts, rings};
        Msg(MSG_DrawFillPolyPolygon, &m);
    }
    void DrawFillTriangles(const tagPOINT* pts, int32_t n)
    {
        MSGS_DrawFillTriangles m{n, pts};
        Msg(MSG_DrawFillTriangles, &m);
    }
    // Closes each ring held in an array of points in place; counts follow.
    void DrawArrayPolylines(IMObject* points, int32_t* counts, int32_t rings)
    {
        MSGS_DrawArrayPolylines m{points, counts, rings};
        Msg(MSG_DrawArrayPolylines, &m);
    }

    // Circles, arcs, ellipses and rounded rectangles.
    void DrawCircle(int32_t cx, int32_t cy, int32_t r)
    {
        MSGS_DrawCircle m{cx, cy, r};
        Msg(MSG_DrawCircle, &m);
    }
    void DrawFillCircle(int32_t cx, int32_t cy, int32_t r)
    {
        MSGS_DrawCircle m{cx, cy, r};
        Msg(MSG_DrawFillCircle, &m);
    }
    void DrawCircleAA(int32_t cx, int32_t cy, int32_t r, int32_t w)
    {
        MSGS_DrawCircleAA m{cx, cy, r, w};
        Msg(MSG_DrawCircleAA, &m);
    }
    void DrawFillCircleAA(int32_t cx, int32_t cy, int32_t r)
    {
        MSGS_DrawCircle m{cx, cy, r};
        Msg(MSG_DrawFillCircleAA, &m);
    }
    void DrawArc(int32_t cx, int32_t cy, int32_t r, int32_t start, int32_t sweep)
    {
        MSGS_DrawArc m{cx, cy, r, start, sweep};
        Msg(MSG_DrawArc, &m);
    }
    void DrawFillPie(int32_t cx, int32_t cy, int32_t r, int32_t start, int32_t sweep)
    {
        MSGS_DrawArc m{cx, cy, r, start, sweep};
        Msg(MSG_DrawFillPie, &m);
    }
    void DrawArcAA(int32_t cx, int32_t cy, uint32_t r, double start, double end, int32_t w)
    {
        MSGS_DrawArcAA m{cx, cy, r, 0, start, end, w};
        Msg(MSG_DrawArcAA, &m);
    }
    void DrawEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry)
    {
        MSGS_DrawEllipse m{cx, cy, rx, ry};
        Msg(MSG_DrawEllipse, &m);
    }
    void DrawRoundRect(int32_t l, int32_t t, int32_t r, int32_t b, int32_t radius)
    {
        MSGS_DrawRoundRect m{l, t, r, b, radius};
        Msg(MSG_DrawRoundRect, &m);
    }
    void DrawFillRoundRect(int32_t l, int32_t t, int32_t r, int32_t b, int32_t radius)
    {
        MSGS_DrawRoundRect m{l, t, r, b, radius};
        Msg(MSG_DrawFillRoundRect, &m);
    }
    void DrawRoundRectAA(int32_t l, int32_t t, int32_t r, int32_t b, int32_t radius, int32_t w)
    {
        MSGS_DrawRoundRectAA m{l, t, r, b, radius, w};
        Msg(MSG_DrawRoundRectAA, &m);
    }
    void DrawFillRoundRectAA(int32_t l, int32_t t, int32_t r, int32_t b, int32_t radius, bool outline, int32_t w)
    {
        MSGS_DrawFillRoundRectAA m{l, t, r, b, radius, uint8_t(outline ? 1 : 0), w};
        Msg(MSG_DrawFillRoundRectAA, &m);
    }

    // Images and pixel-buffer operations.
    void DrawImage(IImage* image, int32_t x, int32_t y)
    {
        MSGS_DrawImage m{image, x, y};
        Msg(MSG_DrawImage, &m);
    }
    void DrawImageCentered(IImage* image, const RECT& r)
    {
        MSGS_DrawImageRect m{image, &r};
        Msg(MSG_DrawImageCentered, &m);
    }
    void DrawImageFit(IImage* image, const RECT& r)
    {
        MSGS_DrawImageRect m{image, &r};
        Msg(MSG_DrawImageFit, &m);
    }
    void DrawImageStretched(IImage* image, const RECT& r)
    {
        MSGS_DrawImageRect m{image, &r};
        Msg(MSG_DrawImageStretched, &m);
    }
    void DrawImageTiled(IImage* image, const RECT& r)
    {
        MSGS_DrawImageRect m{image, &r};
        Msg(MSG_DrawImageTiled, &m);
    }
    // dest null: the whole renderer; src null: the whole image.
    void DrawImageBlend(IImage* image, const RECT* dest, const RECT* src)
    {
        MSGS_DrawImageBlend m{image, dest, src};
        Msg(MSG_DrawImageBlend, &m);
    }
    void DrawImageRotated(const MSGS_DrawImageRotated& m)
    {
        Msg(MSG_DrawImageRotated, const_cast<MSGS_DrawImageRotated*>(&m));
    }
    void DrawImageTwoColor(IImage* image, const RECT& r, uint32_t color1, uint32_t color2)
    {
        MSGS_DrawImageTwoColor m{image, &r, color1, color2};
        Msg(MSG_DrawImageTwoColor, &m);
    }
    void DrawStockRound(const RECT& r, uint32_t color1, uint32_t color2, int32_t kind, int32_t index)
    {
        MSGS_DrawStockRound m{&r, color1, color2, kind, index};
        Msg(MSG_DrawStockRound, &m);
    }
    void DrawStockRoundMask(const RECT& r, int32_t kind, int32_t index)
    {
        MSGS_DrawStockRoundMask m{&r, kind, index};
        Msg(MSG_DrawStockRoundMask, &m);
    }
    void DrawStockRoundRestore(const RECT& r, int32_t kind, int32_t index)
    {
        MSGS_DrawStockRoundMask m{&r, kind, index};
        Msg(MSG_DrawStockRoundRestore, &m);
    }
    void DrawReplaceColor(uint32_t from, uint32_t to)
    {
        MSGS_DrawReplaceColor m{from, 0, to};
        Msg(MSG_DrawReplaceColor, &m);
    }
    void DrawSetAllColor(uint32_t c) { Msg(MSG_DrawSetAllColor, MsgParm(c)); }
    // A new renderer on a new image of this renderer's device, with one
    // reference; it owns its image.
    IDraw* DrawMakeCopy() { return static_cast<IDraw*>(static_cast<IMObject*>(Msg(MSG_DrawMakeCopy, nullptr))); }
    void DrawSaveBits() { Msg(MSG_DrawSaveBits, nullptr); }
    void DrawRestoreBits() { Msg(MSG_DrawRestoreBits, nullptr); }
    void DrawRecordWrites(bool on) { Msg(MSG_DrawRecordWrites, MsgParmBool(on)); }
    void DrawSaveRect(const RECT& r) { Msg(MSG_DrawSaveRect, const_cast<RECT*>(&r)); }
    void DrawRestoreRect(const RECT& r) { Msg(MSG_DrawRestoreRect, const_cast<RECT*>(&r)); }
    void DrawSaveRectMargin(const RECT& r) { Msg(MSG_DrawSaveRectMargin, const_cast<RECT*>(&r)); }
    void DrawRestoreRectMargin(const RECT& r) { Msg(MSG_DrawRestoreRectMargin, const_cast<RECT*>(&r)); }
    void DrawSwapSaved() { Msg(MSG_DrawSwapSaved, nullptr); }
    void DrawPresent(const RECT* r) { Msg(MSG_DrawPresent, const_cast<RECT*>(r)); }
    void DrawLockUpdate() { Msg(MSG_DrawLockUpdate, nullptr); }
    void DrawUnlockUpdate() { Msg(MSG_DrawUnlockUpdate, nullptr); }
    IImage* DrawGetImage() { return static_cast<IImage*>(Msg(MSG_DrawGetImage, nullptr)); }
    IMGBITS* DrawGetBits() { return static_cast<IMGBITS*>(Msg(MSG_DrawGetBits, nullptr)); }
    DEVICE* DrawGetDevice() { return static_cast<DEVICE*>(Msg(MSG_DrawGetDevice, nullptr)); }

    // Text.
    void DrawSetFont(const char16_t* face, int32_t height, int32_t angle, bool style1, bool style2)
    {
        MSGS_DrawSetFont m{face, height, angle, uint8_t(style1 ? 1 : 0), uint8_t(style2 ? 1 : 0)};
        Msg(MSG_DrawSetFont, &m);
    }
    IMObject* DrawGetFont() { return static_cast<IMObject*>(Msg(MSG_DrawGetFont, nullptr)); }
    void DrawText(int32_t x, int32_t y, const char16_t* text)
    {
        MSGS_DrawText m{x, y, text};
        Msg(MSG_DrawText, &m);
    }
    void DrawTextAnchored(int32_t x, int32_t y, int32_t anchor, const char16_t* text)
    {
        MSGS_DrawTextAnchored m{x, y, anchor, text};
        Msg(MSG_DrawTextAnchored, &m);
    }
    bool DrawTextSize(const char16_t* text, SIZE* out)
    {
        MSGS_DrawTextSize m{text, out};
        return MsgBool(Msg(MSG_DrawTextSize, &m));
    }
    int32_t DrawGetLineHeight() { return MsgI32(Msg(MSG_DrawGetLineHeight, nullptr)); }
    // The columns of the first count characters from x0 into out; the
    // font's answer (0 without a font).
    int32_t DrawTextPositions(const char16_t* text, int32_t count, int32_t x0, int32_t* out)
    {
        MSGS_DrawTextPositions m{text, count, x0, out};
        return MsgI32(Msg(MSG_DrawTextPositions, &m));
    }
    void DrawTextInRect(const RECT& r, const char16_t* text)
    {
        MSGS_DrawTextInRect m{&r, text};
        Msg(MSG_DrawTextInRect, &m);
    }
    // The height the text takes wrapped to the width.
    int32_t DrawTextWrapHeight(int32_t width, const char16_t* text)
    {
        MSGS_DrawTextWrapHeight m{width, text};
        return MsgI32(Msg(MSG_DrawTextWrapHeight, &m));
    }

    // The clip, forwarded to the renderer's clip region.
    void DrawClipReset(int32_t w, int32_t h)
    {
        MSGS_DrawClipReset m{w, h};
        Msg(MSG_DrawClipReset, &m);
    }
    bool DrawClipTestPoint(int32_t x, int32_t y)
    {
        tagPOINT p{x, y};
        return MsgBool(Msg(MSG_DrawClipTestPoint, &p));
    }
    void DrawClipPush() { Msg(MSG_DrawClipPush, nullptr); }
    void DrawClipPop() { Msg(MSG_DrawClipPop, nullptr); }
    void DrawClipRect(const RECT& r) { Msg(MSG_DrawClipRect, const_cast<RECT*>(&r)); }
    void DrawClipExcludeRect(const RECT& r) { Msg(MSG_DrawClipExcludeRect, const_cast<RECT*>(&r)); }
    void DrawClipPolygon(const tagPOINT* pts, int32_t n)
    {
        MSGS_DrawClipPolygon m{pts, n};
        Msg(MSG_DrawClipPolygon, &m);
    }
    void DrawClipExcludePolygon(const tagPOINT* pts, int32_t n)
    {
        MSGS_DrawClipPolygon m{pts, n};
        Msg(MSG_DrawClipExcludePolygon, &m);
    }
    void DrawClipPolyPolygon(const tagPOINT* pts, const uint32_t* counts, int32_t rings)
    {
        MSGS_DrawClipPolyPolygon m{pts, counts, rings};
        Msg(MSG_DrawClipPolyPolygon, &m);
    }
    void DrawClipExcludePolyPolygon(const tagPOINT* pts, const uint32_t* counts, int32_t rings)
    {
        MSGS_DrawClipPolyPolygon m{pts, counts, rings};
        Msg(MSG_DrawClipExcludePolyPolygon, &m);
    }
    const RECT* DrawClipGetBounds() { return static_cast<const RECT*>(Msg(MSG_DrawClipGetBounds, nullptr)); }
};

// A new renderer bound to image, with one reference; null without an image
// or when memory runs out. The image must outlive the renderer.
PANEKIT_API IDraw* MakeDraw(IImage* image);
