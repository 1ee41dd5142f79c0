#pragma once
// A layout-font face: one TrueType file opened by the font type manager and
// registered with the layout-font manager, which gives it its face id. It
// measures and renders single glyphs at any pixel size and angle through the
// process-wide glyph cache and blends their coverage into a renderer.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "panekit/core/Export.h"
#include "panekit/typeface/IGlyphCache.h"

class IDraw;

enum : uint32_t {
    MSG_FaceGetFileName = 28330,    // the file name text
    MSG_FaceGetId = 28331,          // the face id
    MSG_FaceMakeFont = 28332,       // a new text layout object on this face
    MSG_FaceMeasureGlyph = 28333,   // GLYPHKEY*: the cached GLYPHMETRICS, or null
    MSG_FaceRenderGlyph = 28334,    // GLYPHMETRICS*: the GLYPHBITMAP, or null
    MSG_FaceReleaseBitmap = 28335,  // GLYPHBITMAP*: 0
    MSG_FaceDrawGlyph = 28336,      // MSGS_FaceDrawGlyph*: 0
    MSG_FaceSetPixelSize = 28337,   // MSGS_FaceSetPixelSize*: the descent
    MSG_FaceGetName = 28338,        // the alias text, or null
    MSG_FaceSetName = 28339,        // alias text: 0
};

struct MSGS_FaceDrawGlyph {
    IDraw* draw;
    const GLYPHBITMAP* bitmap;
    int32_t x;
    int32_t y;
};

// The six words MSG_FaceSetPixelSize writes: pixels per em, then the rest in
// whole pixels (the floor of the engine's 26.6 values).
struct FACESIZEMETRICS {
    uint32_t xPpem;
    uint32_t yPpem;
    int32_t ascender;
    int32_t descender;
    int32_t lineHeight;
    int32_t maxAdvance;
};

struct MSGS_FaceSetPixelSize {
    uint32_t pixelSize;
    FACESIZEMETRICS* out;           // or null
};

class KV_EXPORT IFontFace2 : public IMObject {
public:
    const char16_t* FaceGetFileName() { return static_cast<const char16_t*>(Msg(MSG_FaceGetFileName, nullptr)); }
    uint16_t FaceGetId() { return static_cast<uint16_t>(MsgU32(Msg(MSG_FaceGetId, nullptr))); }
    IMObject* FaceMakeFont() { return static_cast<IMObject*>(Msg(MSG_FaceMakeFont, nullptr)); }
    GLYPHMETRICS* FaceMeasureGlyph(const GLYPHKEY* key)
    {
        return static_cast<GLYPHMETRICS*>(Msg(MSG_FaceMeasureGlyph, const_cast<GLYPHKEY*>(key)));
    }
    GLYPHBITMAP* FaceRenderGlyph(const GLYPHMETRICS* metrics)
    {
        return static_cast<GLYPHBITMAP*>(Msg(MSG_FaceRenderGlyph, const_cast<GLYPHMETRICS*>(metrics)));
    }
    void FaceReleaseBitmap(GLYPHBITMAP* bitmap) { Msg(MSG_FaceReleaseBitmap, bitmap); }
    void FaceDrawGlyph(IDraw* draw, const GLYPHBITMAP* bitmap, int32_t x, int32_t y)
    {
        MSGS_FaceDrawGlyph m{draw, bitmap, x, y};
        Msg(MSG_FaceDrawGlyph, &m);
    }
    int32_t FaceSetPixelSize(uint32_t pixelSize, FACESIZEMETRICS* out)
    {
        MSGS_FaceSetPixelSize m{pixelSize, out};
        return MsgI32(Msg(MSG_FaceSetPixelSize, &m));
    }
    const char16_t* FaceGetName() { return static_cast<const char16_t*>(Msg(MSG_FaceGetName, nullptr)); }
    void FaceSetName(const char16_t* alias) { Msg(MSG_FaceSetName, const_cast<char16_t*>(alias)); }
};
