#pragma once
// The processor a vector font draws one glyph into when its strokes go into
// the stroke cache: lines, point lists and arcs (flattened as the drawing
// engine flattens them when it does not draw device arcs) become runs of
// points taken through the linear part of the map to the view, so that
// adding a glyph's origin in the view gives the point the engine fits. A line
// that starts where the run before it ended continues that run: the engine
// converts both ends of every line, and the shared end gives the same pixel.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "drawkit/geoproc/IGeoProc.h"
#include "fonts/GlyphStrokeCache.h"

class CGlyphRecorder : public IGeoProc {
public:
    // The linear part of the map: view x = x·xx + y·yx, y = x·xy + y·yy.
    CGlyphRecorder(double xx, double xy, double yx, double yy, GlyphStrokeCache::Recording* out);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnLine2XY(MSGP);
    void* OnLine2(MSGP);
    void* OnPolyline2(MSGP);
    void* OnArc2(MSGP);

    void AddLine(const GPOINT2D& a, const GPOINT2D& b);
    void AddRun(const GPOINT2D* pts, uint32_t n);
    GPOINT2D ToDevice(const GPOINT2D& p) const { return GPOINT2D{p.x * m_xx + p.y * m_yx, p.x * m_xy + p.y * m_yy}; }

    double m_xx, m_xy, m_yx, m_yy;
    GlyphStrokeCache::Recording* m_out;
    GPOINT2D m_last{};          // where the last run ended, before the fit
    bool m_lineOpen = false;    // the last run is a line run that may go on
};
