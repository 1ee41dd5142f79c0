// Recording one glyph's strokes for the stroke cache.
#include "fonts/CGlyphRecorder.h"

#include "basekit/core/ObjRef.h"
#include "geoproc/GeoShapes.h"

CGlyphRecorder::CGlyphRecorder(double xx, double xy, double yx, double yy, GlyphStrokeCache::Recording* out)
    : m_xx(xx), m_xy(xy), m_yx(yx), m_yy(yy), m_out(out)
{
}

// Only the four stroke messages are handled; any other message, such as a fill, is answered as
// ignored and adds nothing to the recording.
void* CGlyphRecorder::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GPLine2XY: return OnLine2XY(MPPTR);
    case MSG_GPLine2: return OnLine2(MPPTR);
    case MSG_GPPolyline2: return OnPolyline2(MPPTR);
    case MSG_GPArc2: return OnArc2(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CGlyphRecorder::OnLine2XY(MSGP)
{
    MPARMPTR(const MSGS_GPLineXY2*, l);
    if (l)
        AddLine(GPOINT2D{l->x1, l->y1}, GPOINT2D{l->x2, l->y2});
    return IM_RTN_NOTHING;
}

void* CGlyphRecorder::OnLine2(MSGP)
{
    MPARMPTR(const GLINE2D*, l);
    if (l)
        AddLine(l->p1, l->p2);
    return IM_RTN_NOTHING;
}

void* CGlyphRecorder::OnPolyline2(MSGP)
{
    MPARMPTR(const MSGS_GPPointList2*, m);
    if (m && m->points && m->count >= 2)
        AddRun(m->points, m->count);
    return IM_RTN_NOTHING;
}

void* CGlyphRecorder::OnArc2(MSGP)
{
    // The arcs flag is set before flattening, so a glyph holding any arc is marked even when
    // flattening answers fewer than two points and nothing is added.
    m_out->arcs = 1;
    ObjRef<IArray> pts(FlattenCurve(MSG_GCurveArc2, MPPTR));
    if (pts && pts->ArrayCount() >= 2)
        AddRun(static_cast<const GPOINT2D*>(pts->ArrayData()), pts->ArrayCount());
    return IM_RTN_NOTHING;
}

void CGlyphRecorder::AddLine(const GPOINT2D& a, const GPOINT2D& b)
{
    // A line continues the open run only when it starts exactly at the previous end; the runs
    // check keeps back() valid. For example, (0,0)-(1,0) then (1,0)-(1,1) give one run of three
    // points instead of two runs of two.
    if (m_lineOpen && a.x == m_last.x && a.y == m_last.y && !m_out->runs.empty()) {
        m_out->points.push_back(ToDevice(b));
        ++m_out->runs.back();
    } else {
        m_out->points.push_back(ToDevice(a));
        m_out->points.push_back(ToDevice(b));
        m_out->runs.push_back(2);
    }
    // m_last is kept in glyph units, before ToDevice, so the next comparison uses the exact
    // coordinates the font sent rather than mapped ones.
    m_last = b;
    m_lineOpen = true;
}

void CGlyphRecorder::AddRun(const GPOINT2D* pts, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        m_out->points.push_back(ToDevice(pts[i]));
    m_out->runs.push_back(n);
    // A point list or flattened arc closes the run: a following line starts a new run even when it
    // begins at this run's last point.
    m_lineOpen = false;
}
