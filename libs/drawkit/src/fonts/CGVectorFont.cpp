// Drawing a stroke font's text from its stroke cache.
#include "fonts/CGVectorFont.h"

#include "fonts/CGlyphRecorder.h"
#include "geoproc/CGDraw.h"

// Both width messages go to one measure, both draw messages go to OnDraw with a 3-D flag, and any
// other message goes to CGFont.
void* CGVectorFont::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FontTextWidth: return OnTextWidth(MPPTR);
    case MSG_FontTextWidth3: return OnTextWidth(MPPTR);
    case MSG_FontDraw2: return OnDraw(MPPTR, false);
    case MSG_FontDraw3: return OnDraw(MPPTR, true);
    case MSG_FontDrawRec: return OnDrawRec(MPPTR);
    }
    return MSGFWDBASE(CGFont, MSGID);
}

void* CGVectorFont::OnTextWidth(MSGP)
{
    MPARMPTR(const MSGS_FontMeasure*, m);
    if (m && m->width)
        *m->width = Measure(m->geom, m->text);
    return IM_RTN_NOTHING;
}

void* CGVectorFont::OnDrawRec(MSGP)
{
    MPARMPTR(const MSGS_FontDrawRec*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // A recorded draw is sent again as a plain 2-D draw of the same engine, geometry and text.
    MSGS_FontDraw draw{m->engine, m->geom, m->text};
    return Msg(MSG_FontDraw2, &draw);
}

// Returns false only when the processor is no CGDraw or gives no stroke fit; the caller then draws
// each character itself.
bool CGVectorFont::DrawCached(IGeoProc* gp, double scale, const char16_t* text, uint32_t n)
{
    auto* engine = dynamic_cast<CGDraw*>(gp);
    CGDraw::StrokeFit fit{};
    if (!engine || !engine->GlyphStrokeFit(&fit))
        return false;
    // Scale and the fit's four matrix terms key the cache, so changing either selects other
    // glyphs.
    m_strokes.Select(GlyphStrokeCache::Key{scale, fit.xx, fit.xy, fit.yx, fit.yy});
    double x = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t code = GlyphCode(text[i]);
        const GlyphStrokeCache::Glyph* g = m_strokes.Find(code);
        if (!g) {
            // A missing glyph is recorded once, at x 0, through the fit's matrix, and stored with
            // its advance.
            m_recording.Clear();
            CGlyphRecorder rec(fit.xx, fit.xy, fit.yx, fit.yy, &m_recording);
            const double advance = RunGlyph(code, &rec, 0.0);
            g = &m_strokes.Store(code, m_recording, advance);
        }
        // A glyph kept out of the cache, or one whose arcs the engine draws
        // as device arcs, goes the primitives' road.
        if (g->state != GlyphStrokeCache::GLYPH_STROKES || (g->arcs && fit.deviceArcs)) {
            // RunGlyph returns the new pen x, which carries the position on.
            x = RunGlyph(code, gp, x);
            continue;
        }
        // x moves the origin along the fit's first row: x 10, xx 2, xy 0 gives tx+20, ty.
        engine->DrawViewRuns(fit, fit.tx + x * fit.xx, fit.ty + x * fit.xy, m_strokes.Points(*g), m_strokes.Runs(*g),
                             g->runCount);
        x += g->advance;
    }
    return true;
}
