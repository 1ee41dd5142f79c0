#pragma once
// What the two stroke fonts (.FNT and .SHX) share beyond the font base: the
// stroke cache. A text drawn into the drawing engine, in a state where plain
// lines go straight to the renderer, takes each glyph's strokes from the
// font's cache in the view's units, recording a glyph the first time it is met
// in a strike; anywhere else the font draws its glyphs as primitives.

#include <cstdint>

#include "fonts/CGFont.h"
#include "fonts/GlyphStrokeCache.h"

class CGVectorFont : public CGFont {
public:
    CGVectorFont(ILList* list, const char16_t* name) : CGFont(list, name) {}

    // Measuring and drawing text, flat, in space or from a record.
    void* Msg(MSGDISPATCH) override;

    const GlyphStrokeCache& StrokeCache() const { return m_strokes; }

protected:
    // The glyph a text's character is drawn with (below 256).
    virtual uint32_t GlyphCode(uint32_t c) const = 0;
    // Draws the glyph of code with its origin at (x, 0) of the placement
    // into a processor; answers the x where the next glyph starts.
    virtual double RunGlyph(uint32_t code, IGeoProc* into, double x) = 0;
    // The text's width at the geometry's height; 0 for a font that did not
    // load.
    virtual double Measure(const GTEXTGEOM* geom, const char16_t* text) const = 0;
    // MSG_FontDraw2 and MSG_FontDraw3: the text placed by its geometry.
    virtual void* OnDraw(MSGP, bool threeD) = 0;

    // Draws n characters of text, placed already, from the stroke cache.
    // scale: placement units per font unit. False, with nothing drawn, when
    // the processor cannot take cached strokes.
    bool DrawCached(IGeoProc* gp, double scale, const char16_t* text, uint32_t n);

private:
    void* OnTextWidth(MSGP);
    // A record's text is drawn flat.
    void* OnDrawRec(MSGP);

    GlyphStrokeCache m_strokes;
    GlyphStrokeCache::Recording m_recording;
};
