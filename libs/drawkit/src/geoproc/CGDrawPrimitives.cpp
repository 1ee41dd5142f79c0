// The drawing engine's primitives: which shapes go to the renderer as device
// shapes and which are flattened into point lists first, how line styles cut
// lines into dashes, how fill styles paint closed areas under a clip, what
// each primitive does inside a group, and text through the drawing fonts.
#include "geoproc/CGDraw.h"

#include "geoproc/DevicePixel.h"
#include "geoproc/GeoShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit/arrays/IArray.h"
#include "basekit/core/GPTable.h"
#include "basekit/core/ObjRef.h"
#include "basekit/geometry/GeomBasic.h"
#include "basekit/geometry/GeomXform.h"
#include "basekit/geometry/ITMStack.h"
#include "basekit/images/IImage.h"
#include "basekit/index/IIndex.h"
#include "basekit/strings/IStr.h"
#include "drawkit/geoproc/GeoServices.h"
#include "panekit/render/IDraw.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/text/IFont2.h"

namespace {

// Device shapes are used for radii below these; larger ones are flattened.
constexpr int32_t kMaxDeviceRadius = 600;
constexpr int32_t kMaxDeviceArcRadius = 2000;
// A dash walk ends once this much of the line is done.
constexpr double kDashEnd = 0.9999999;
// An element of a path's dash pattern is used up below this length.
constexpr double kDashUsedUp = 1e-8;
// Text below these pixel heights is drawn as its base line or not at all.
constexpr int32_t kMinTextPixels = 3;
constexpr int32_t kMinText3Pixels = 2;
constexpr double kTextAngleEps = 1e-7;
// Layout text is sized up from the line height to the face's pixel size.
constexpr double kLayoutSizeFactor = 1.4;
// A dash walk takes at most this many steps, or four per pixel of its
// length when that is more; a pattern finer than that shows as a solid line,
// and a drawing's pattern of vanishing dashes cannot stall the engine.
constexpr double kMinDashSteps = 1024.0;
constexpr double kDashStepsPerPixel = 4.0;
// The private character that marks fields inside layout text.
constexpr char16_t kFieldMark = 0xF200;
// Selection and caret colours of laid-out text.
constexpr uint32_t kSelText = 0xFFFFFFFF;
constexpr uint32_t kSelBack = 0xFFFF0000;
constexpr uint32_t kCaret = 0xFF0000FF;
// The rectangle the current-font text is laid out in, in text heights.
constexpr double kIdTextSpan = 10000.0;

} // namespace

// --- shared helpers -----------------------------------------------------------------

bool CGDraw::SessionAntiAlias()
{
    IMObject* sess = pgp[hSessionMgr];
    if (!sess)
        return false;
    auto* data = static_cast<SESSIONDATA*>(sess->Msg(MSG_SessGetData, nullptr));
    return data && data->antialiasing != 0;
}

uint32_t CGDraw::FillKind()
{
    return m_fillStyle ? MsgU32(m_fillStyle->Msg(MSG_FStyleGetKind, nullptr)) : kFStyleKindSolid;
}

// Sends a flattened list as a point-list primitive to this engine, so that
// styles, pens and groups apply to it as to any other list.
void CGDraw::SendPoints2(uint32_t id, IArray* pts)
{
    MSGS_GPPointList2 m{pts->ArrayCount(), static_cast<GPOINT2D*>(pts->ArrayData())};
    Msg(id, &m);
}

// One piece of a line: the wide anti-aliased stroke when a pen width is set,
// and the plain renderer line in every case. A solid line with a pen width
// is the stroke alone (OnLine2); a dash gets both on purpose. A dash is
// short, and the soft edges of its stroke can leave little of it at a small
// width or zoom: the one-pixel line drawn over it gives every dash a solid
// core, so the pattern still reads. Along a whole solid line there is no
// such loss, and the same core would only draw a hard seam down a wide line.
void CGDraw::DrawPiece(const GPOINT2D& a, const GPOINT2D& b)
{
    int32_t pa[2], pb[2];
    ToDevice2(a, pa);
    ToDevice2(b, pb);
    if (m_lineWeight) {
        tagPOINT two[2] = {{pa[0], pa[1]}, {pb[0], pb[1]}};
        m_draw->DrawPolylineAA(two, 2, int32_t(m_lineWeight));
    }
    m_draw->DrawLine(pa[0], pa[1], pb[0], pb[1]);
}

// A styled single line: the style steps t along it and a piece is drawn
// only when the pen is down, so that a pattern may end in a gap and a style
// that draws nothing ("No Outline" answers pen up for the whole line) leaves
// the line out.
double CGDraw::DashStepLimit(double worldLength)
{
    double pixels = worldLength / GPUnitsPerPixel();
    double limit = pixels * kDashStepsPerPixel;
    return limit > kMinDashSteps ? limit : kMinDashSteps;
}

void CGDraw::DashLine(const GPOINT2D& a, const GPOINT2D& b)
{
    double t = 0.0;
    double len = Dist2Pts(&a, &b);
    GPOINT2D s = a;
    MSGS_LStyleApply m{this, &t, &len};
    const double limit = DashStepLimit(len);
    double steps = 0.0;
    do {
        const double before = t;
        uint32_t pen = MsgU32(m_lineStyle->Msg(MSG_LStyleApply, &m));
        // A step that does not move, or one past the limit, ends the walk:
        // the rest of the line is one drawn piece, as on a path.
        if (!(t > before) || ++steps > limit) {
            t = 1.0;
            pen = 1;
        } else if (t >= kDashEnd) {
            t = 1.0;
        }
        GPOINT2D e{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        if (pen == 1)
            DrawPiece(s, e);
        s = e;
    } while (t < kDashEnd);
}

// A styled path: the pattern runs along the whole path without restarting
// at the vertices; each element is laid along the segments it spans.
void CGDraw::DashPath(uint32_t n, const GPOINT2D* pts)
{
    double len = LengthPath2(n, pts);
    double t = 0.0;
    double remaining = 0.0;
    uint32_t pen = 0;
    uint32_t k = 0;
    GPOINT2D p = pts[0];
    MSGS_LStyleApply m{this, &t, &len};
    const double limit = DashStepLimit(len);
    double steps = 0.0;
    while (k + 1 < n) {
        if (remaining <= kDashUsedUp) {
            if (t >= kDashEnd)
                break;
            const double before = t;
            pen = MsgU32(m_lineStyle->Msg(MSG_LStyleApply, &m));
            t = std::min(t, 1.0);
            if (!(t > before))
                break;
            // Past the limit the rest of the path is one element.
            if (++steps > limit) {
                t = 1.0;
                pen = 1;
            }
            remaining = (t - before) * len;
        }
        const GPOINT2D& q = pts[k + 1];
        double seg = Dist2Pts(&p, &q);
        if (remaining < seg) {
            double f = remaining / seg;
            GPOINT2D e{p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f};
            if (pen == 1)
                DrawPiece(p, e);
            p = e;
            remaining = 0.0;
        } else {
            if (pen == 1)
                DrawPiece(p, q);
            remaining -= seg;
            p = q;
            ++k;
        }
    }
}

// --- points and lines ---------------------------------------------------------------

void* CGDraw::OnPoint2(MSGP)
{
    MPARMPTR(GPOINT2D*, p);
    if (!Bound() || m_groupDepth > 0)
        return IM_RTN_NOTHING;
    int32_t px[2];
    ToDevice2(*p, px);
    m_draw->DrawPixel(px[0], px[1]);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnPoint3(MSGP)
{
    MPARMPTR(GPOINT3D*, p);
    if (!Bound() || m_groupDepth > 0)
        return IM_RTN_NOTHING;
    int32_t px[2];
    ToDevice(*p, px);
    m_draw->DrawPixel(px[0], px[1]);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnLine2(MSGP)
{
    MPARMPTR(GLINE2D*, line);
    if (m_groupDepth > 0) {
        m_fillClip->AddChain2(&line->p1, 2);
        return IM_RTN_NOTHING;
    }
    if (!Bound())
        return IM_RTN_NOTHING;
    if (m_lineStyle) {
        DashLine(line->p1, line->p2);
        return IM_RTN_NOTHING;
    }
    // A solid line is either the wide stroke or the thin renderer line,
    // never both: it is the dashes (DrawPiece) that keep the thin line under
    // the stroke, because each of them is short enough to fade.
    int32_t a[2], b[2];
    ToDevice2(line->p1, a);
    ToDevice2(line->p2, b);
    if (m_lineWeight) {
        tagPOINT two[2] = {{a[0], a[1]}, {b[0], b[1]}};
        m_draw->DrawPolylineAA(two, 2, int32_t(m_lineWeight));
    } else {
        m_draw->DrawLine(a[0], a[1], b[0], b[1]);
    }
    return IM_RTN_NOTHING;
}

void* CGDraw::OnLine3(MSGP)
{
    MPARMPTR(GLINE3D*, line);
    if (m_groupDepth > 0) {
        m_fillClip->AddChain3(&line->p1, 2);
        return IM_RTN_NOTHING;
    }
    if (!Bound())
        return IM_RTN_NOTHING;
    int32_t a[2], b[2];
    ToDevice(line->p1, a);
    ToDevice(line->p2, b);
    m_draw->DrawLine(a[0], a[1], b[0], b[1]);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnPolyline2(MSGP, bool closed)
{
    MPARMPTR(MSGS_GPPointList2*, pmsg);
    const uint32_t n = pmsg->count;
    const GPOINT2D* pts = pmsg->points;
    if (n < 2 || !pts)
        return IM_RTN_NOTHING;
    if (m_groupDepth > 0) {
        if (closed)
            m_fillClip->AddRing2(pts, n);
        else
            m_fillClip->AddChain2(pts, n);
        return IM_RTN_NOTHING;
    }
    if (!Bound())
        return IM_RTN_NOTHING;
    if (m_lineStyle) {
        DashPath(n, pts);
        return IM_RTN_NOTHING;
    }
    if (m_lineWeight && SessionAntiAlias()) {
        std::vector<tagPOINT> dev(n);
        for (uint32_t i = 0; i < n; ++i) {
            int32_t px[2];
            ToDevice2(pts[i], px);
            dev[i] = {px[0], px[1]};
        }
        m_draw->DrawPolylineAA(dev.data(), int32_t(std::min<uint32_t>(n, INT32_MAX)), int32_t(m_lineWeight));
        return IM_RTN_NOTHING;
    }
    int32_t a[2], b[2];
    ToDevice2(pts[0], a);
    for (uint32_t i = 1; i < n; ++i) {
        ToDevice2(pts[i], b);
        m_draw->DrawLine(a[0], a[1], b[0], b[1]);
        a[0] = b[0];
        a[1] = b[1];
    }
    return IM_RTN_NOTHING;
}

// 3-D point lists ignore line styles and pen widths; inside a group they
// are open chains, closed or not.
void* CGDraw::OnPolyline3(MSGP)
{
    MPARMPTR(MSGS_GPPointList3*, pmsg);
    const uint32_t n = pmsg->count;
    const GPOINT3D* pts = pmsg->points;
    if (n < 2 || !pts)
        return IM_RTN_NOTHING;
    if (m_groupDepth > 0) {
        m_fillClip->AddChain3(pts, n);
        return IM_RTN_NOTHING;
    }
    if (!Bound())
        return IM_RTN_NOTHING;
    int32_t a[2], b[2];
    ToDevice(pts[0], a);
    for (uint32_t i = 1; i < n; ++i) {
        ToDevice(pts[i], b);
        m_draw->DrawLine(a[0], a[1], b[0], b[1]);
        a[0] = b[0];
        a[1] = b[1];
    }
    return IM_RTN_NOTHING;
}

// --- filled areas -------------------------------------------------------------------

void CGDraw::SetFillBox(double box[4], const GPOINT3D& p, bool first)
{
    if (first) {
        box[0] = box[2] = p.x;
        box[1] = box[3] = p.y;
        return;
    }
    box[0] = std::min(box[0], p.x);
    box[1] = std::max(box[1], p.y);
    box[2] = std::max(box[2], p.x);
    box[3] = std::min(box[3], p.y);
}

// The device points are in the point buffer; the box is {left, top, right,
// bottom} in world units. A fill style other than the plain one paints the
// box under a clip to the polygon, with the model transform off because the
// box is already transformed.
void CGDraw::FillDevicePolygon(const GPOINT2D* box2, uint32_t n)
{
    const auto* dev = static_cast<const tagPOINT*>(m_points->ArrayData());
    const int32_t count = int32_t(std::min<uint32_t>(n, INT32_MAX));
    if (m_fillStyle && FillKind() != kFStyleKindSolid) {
        m_draw->DrawClipPush();
        m_draw->DrawClipPolygon(dev, count);
        GPOINT2D corners[2] = {box2[0], box2[1]};
        MSGS_FStyleFill m{this, corners};
        m_fillStyle->Msg(MSG_FStyleFill, &m);
        m_draw->DrawClipPop();
        return;
    }
    m_draw->DrawFillPolygon(dev, count);
}

void* CGDraw::OnFillPolygon2(MSGP)
{
    MPARMPTR(MSGS_GPPointList2*, pmsg);
    const uint32_t n = pmsg->count;
    if (!Bound() || m_fillColor == 0 || m_groupDepth > 0 || n == 0 || !pmsg->points)
        return IM_RTN_NOTHING;
    m_points->ArrayClear();
    if (!m_points->ArrayReserve(int32_t(std::min<uint32_t>(n, INT32_MAX))))
        return IM_RTN_NOTHING;
    double box[4];
    for (uint32_t i = 0; i < n; ++i) {
        int32_t px[2];
        ToDevice2(pmsg->points[i], px);
        tagPOINT pt{px[0], px[1]};
        m_points->ArrayAppend(&pt, 1);
        // The box is taken through the model transform even when conversions skip it.
        GPOINT3D w{pmsg->points[i].x, pmsg->points[i].y, 0.0};
        m_xform->Msg(MSG_TMXformP3, &w);
        SetFillBox(box, w, i == 0);
    }
    GPOINT2D corners[2] = {{box[0], box[1]}, {box[2], box[3]}};
    const uint8_t savedNoModel = m_noModelTransform;
    m_noModelTransform = 1;
    FillDevicePolygon(corners, n);
    m_noModelTransform = savedNoModel;
    return IM_RTN_NOTHING;
}

void* CGDraw::OnFillPolygon3(MSGP)
{
    MPARMPTR(MSGS_GPPointList3*, pmsg);
    const uint32_t n = pmsg->count;
    if (!Bound() || m_fillColor == 0 || m_groupDepth > 0 || n == 0 || !pmsg->points)
        return IM_RTN_NOTHING;
    m_points->ArrayClear();
    if (!m_points->ArrayReserve(int32_t(std::min<uint32_t>(n, INT32_MAX))))
        return IM_RTN_NOTHING;
    double box[4];
    for (uint32_t i = 0; i < n; ++i) {
        int32_t px[2];
        ToDevice(pmsg->points[i], px);
        tagPOINT pt{px[0], px[1]};
        m_points->ArrayAppend(&pt, 1);
        SetFillBox(box, pmsg->points[i], i == 0);
    }
    GPOINT2D corners[2] = {{box[0], box[1]}, {box[2], box[3]}};
    FillDevicePolygon(corners, n);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnFillTriangles2(MSGP)
{
    MPARMPTR(MSGS_GPTriangles2*, pmsg);
    if (!Bound() || !pmsg->points || pmsg->n == 0 || pmsg->n > uint32_t(INT32_MAX) / 3)
        return IM_RTN_NOTHING;
    const uint32_t total = pmsg->n * 3;
    m_points->ArrayClear();
    if (!m_points->ArrayReserve(int32_t(total)))
        return IM_RTN_NOTHING;
    for (uint32_t i = 0; i < total; ++i) {
        int32_t px[2];
        ToDevice2(pmsg->points[i], px);
        tagPOINT pt{px[0], px[1]};
        m_points->ArrayAppend(&pt, 1);
    }
    m_draw->DrawFillTriangles(static_cast<const tagPOINT*>(m_points->ArrayData()), int32_t(pmsg->n));
    return IM_RTN_NOTHING;
}

// --- rectangles ---------------------------------------------------------------------


void* CGDraw::OnRect2(MSGP)
{
    MPARMPTR(MSGS_GPRect2*, r);
    GPOINT2D pts[kRectPoints];
    RectOutline(*r, pts);
    MSGS_GPPointList2 m{kRectPoints, pts};
    return Msg(MSG_GPPolyline2, &m);
}

void* CGDraw::OnFillRect2(MSGP)
{
    MPARMPTR(MSGS_GPRect2*, r);
    if (m_fillColor == 0 || m_groupDepth > 0)
        return IM_RTN_NOTHING;
    GPOINT2D pts[kRectPoints];
    RectOutline(*r, pts);
    MSGS_GPPointList2 m{kRectPoints, pts};
    return Msg(MSG_GPFillPolygon2, &m);
}

void* CGDraw::OnRoundRect2(MSGP)
{
    MPARMPTR(MSGS_GPRoundRect2*, rr);
    if (m_lineColor == 0)
        return IM_RTN_NOTHING;
    const double x = rr->x, y = rr->y, w = rr->w, h = rr->h, r = rr->r;
    if (SessionAntiAlias()) {
        if (!Bound())
            return IM_RTN_NOTHING;
        int32_t lb[2], rt[2];
        ToDevice2(GPOINT2D{x, y - h}, lb);
        ToDevice2(GPOINT2D{x + w, y}, rt);
        double radius = r;
        int32_t rp = MsgI32(Msg(MSG_GPLengthToPixels, &radius));
        m_draw->DrawRoundRectAA(lb[0], rt[1], rt[0], lb[1], rp, int32_t(m_lineWeight));
        return IM_RTN_NOTHING;
    }
    // Four quarter arcs and four lines, each line one pixel longer so that
    // the corners close.
    const double quarter = kGeomHalfPi;
    GARC2D arcs[4] = {{{x + w - r, y - r}, r, 0.0, quarter},
                      {{x + r, y - r}, r, quarter, quarter},
                      {{x + r, y - h + r}, r, kGeomPi, quarter},
                      {{x + w - r, y - h + r}, r, 3 * quarter, quarter}};
    for (GARC2D& a : arcs)
        Msg(MSG_GPArc2, &a);
    double u = GPUnitsPerPixel();
    GLINE2D lines[4] = {{{x + r, y}, {x + w - r + u, y}},
                        {{x + r, y - h}, {x + w - r + u, y - h}},
                        {{x, y - r}, {x, y - h + r - u}},
                        {{x + w, y - r}, {x + w, y - h + r - u}}};
    for (GLINE2D& l : lines)
        Msg(MSG_GPLine2, &l);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnFillRoundRect2(MSGP)
{
    MPARMPTR(MSGS_GPRoundRect2*, rr);
    if (m_fillColor == 0)
        return IM_RTN_NOTHING;
    const double x = rr->x, y = rr->y, w = rr->w, h = rr->h, r = rr->r;
    if (m_flatView && PlainFill()) {
        if (!Bound())
            return IM_RTN_NOTHING;
        int32_t rp = TruncPixel(r / GPUnitsPerPixel());
        int32_t tl[2], br[2];
        ToDevice2(GPOINT2D{x, y}, tl);
        ToDevice2(GPOINT2D{x + w, y - h}, br);
        m_draw->DrawFillRoundRectAA(tl[0], tl[1], br[0], br[1], rp, false, 1);
        return IM_RTN_NOTHING;
    }
    // The corners as one closed ring of the fill clipper; only the fill is made.
    Msg(MSG_GPBeginGroup, nullptr);
    const double quarter = kGeomHalfPi;
    GARC2D arcs[4] = {{{x + w - r, y - r}, r, 0.0, quarter},
                      {{x + r, y - r}, r, quarter, quarter},
                      {{x + r, y - h + r}, r, kGeomPi, quarter},
                      {{x + w - r, y - h + r}, r, 3 * quarter, quarter}};
    std::vector<GPOINT2D> ring;
    for (GARC2D& a : arcs) {
        ObjRef<IArray> pts(FlattenCurve(MSG_GCurveArc2, &a));
        if (!pts)
            continue;
        const auto* p = static_cast<const GPOINT2D*>(pts->ArrayData());
        ring.insert(ring.end(), p, p + pts->ArrayCount());
    }
    if (!ring.empty()) {
        ring.push_back(ring.front());
        m_fillClip->AddRing2(ring.data(), uint32_t(ring.size()));
    }
    const uint32_t savedLine = m_lineColor;
    m_lineColor = 0;
    Msg(MSG_GPEndGroup, nullptr);
    m_lineColor = savedLine;
    return IM_RTN_NOTHING;
}

void* CGDraw::OnFrame2(MSGP)
{
    MPARMPTR(MSGS_GPFrame2*, f);
    if (!Bound())
        return IM_RTN_NOTHING;
    int32_t a[2], b[2];
    ToDevice2(GPOINT2D{f->x, f->y}, a);
    ToDevice2(GPOINT2D{f->x + f->w, f->y - f->h}, b);
    m_draw->DrawFrame(f->style, RECT{a[0], a[1], b[0], b[1]});
    return IM_RTN_NOTHING;
}

void* CGDraw::OnColorFrame2(MSGP)
{
    MPARMPTR(MSGS_GPColorFrame2*, f);
    if (!Bound())
        return IM_RTN_NOTHING;
    int32_t a[2], b[2];
    ToDevice2(GPOINT2D{f->x, f->y}, a);
    ToDevice2(GPOINT2D{f->x + f->w, f->y - f->h}, b);
    m_draw->DrawRect4Colors(RECT{a[0], a[1], b[0], b[1]}, f->color[0], f->color[1], f->color[2], f->color[3]);
    return IM_RTN_NOTHING;
}

// --- circles, arcs and ellipses -----------------------------------------------------

void* CGDraw::OnCircle2(MSGP)
{
    MPARMPTR(GCIR2D*, c);
    if (m_groupDepth == 0 && m_flatView && !m_lineStyle && Bound()) {
        double radius = c->radius;
        int32_t rp = MsgI32(Msg(MSG_GPLengthToPixels, &radius));
        if (rp < kMaxDeviceRadius) {
            int32_t px[2];
            ToDevice2(c->center, px);
            if (m_lineWeight)
                m_draw->DrawCircleAA(px[0], px[1], rp, int32_t(m_lineWeight));
            else if (SessionAntiAlias())
                m_draw->DrawCircleAA(px[0], px[1], rp, 0);
            else
                m_draw->DrawCircle(px[0], px[1], rp);
            return IM_RTN_NOTHING;
        }
    }
    ObjRef<IArray> pts(FlattenCurve(MSG_GCurveCircle2, c));
    if (!pts)
        return IM_RTN_NOTHING;
    SendPoints2(m_groupDepth > 0 ? MSG_GPPolygon2 : MSG_GPPolyline2, pts.Get());
    return IM_RTN_NOTHING;
}

void* CGDraw::OnFillCircle2(MSGP)
{
    MPARMPTR(GCIR2D*, c);
    if (m_fillColor == 0 || m_groupDepth > 0 || !Bound())
        return IM_RTN_NOTHING;
    if (m_flatView && PlainFill()) {
        double radius = c->radius;
        int32_t rp = MsgI32(Msg(MSG_GPLengthToPixels, &radius));
        if (rp < kMaxDeviceRadius) {
            int32_t px[2];
            ToDevice2(c->center, px);
            m_draw->DrawFillCircleAA(px[0], px[1], rp);
            return IM_RTN_NOTHING;
        }
    }
    ObjRef<IArray> pts(FlattenCurve(MSG_GCurveCircle2, c));
    if (pts)
        SendPoints2(MSG_GPFillPolygon2, pts.Get());
    return IM_RTN_NOTHING;
}

void* CGDraw::OnArc2(MSGP)
{
    MPARMPTR(GARC2D*, a);
    if (m_groupDepth == 0 && m_flatView && !m_lineStyle && Bound() && SessionAntiAlias()) {
        double radius = a->radius;
        int32_t rp = MsgI32(Msg(MSG_GPLengthToPixels, &radius));
        if (rp < kMaxDeviceArcRadius) {
            int32_t px[2];
            ToDevice2(a->center, px);
            m_draw->DrawArcAA(px[0], px[1], uint32_t(std::max(rp, 0)), ANorm(a->start), ANorm(a->start + a->sweep),
                              int32_t(m_lineWeight));
            return IM_RTN_NOTHING;
        }
    }
    ObjRef<IArray> pts(FlattenCurve(MSG_GCurveArc2, a));
    if (pts)
        SendPoints2(MSG_GPPolyline2, pts.Get());
    return IM_RTN_NOTHING;
}

void* CGDraw::OnEllipse2(MSGP)
{
    MPARMPTR(GELIP2D*, e);
    if (m_groupDepth == 0 && m_flatView && e->rotation == 0.0 && Bound()) {
        double radius = e->radius, minor = e->radius * e->ratio;
        int32_t rx = MsgI32(Msg(MSG_GPLengthToPixels, &radius));
        int32_t ry = MsgI32(Msg(MSG_GPLengthToPixels, &minor));
        if (rx < kMaxDeviceRadius && ry < kMaxDeviceRadius) {
            int32_t px[2];
            ToDevice2(e->center, px);
            m_draw->DrawEllipse(px[0], px[1], rx, ry);
            return IM_RTN_NOTHING;
        }
    }
    ObjRef<IArray> pts(FlattenCurve(MSG_GCurveEllipse2, e));
    if (pts)
        SendPoints2(m_groupDepth > 0 ? MSG_GPPolygon2 : MSG_GPPolyline2, pts.Get());
    return IM_RTN_NOTHING;
}

void* CGDraw::OnFillEllipse2(MSGP)
{
    if (m_fillColor == 0 || m_groupDepth > 0)
        return IM_RTN_NOTHING;
    ObjRef<IArray> pts(FlattenCurve(MSG_GCurveEllipse2, MPPTR));
    if (pts)
        SendPoints2(MSG_GPFillPolygon2, pts.Get());
    return IM_RTN_NOTHING;
}

void* CGDraw::OnEllArc2(MSGP)
{
    ObjRef<IArray> pts(FlattenCurve(MSG_GCurveEllArc2, MPPTR));
    if (pts)
        SendPoints2(MSG_GPPolyline2, pts.Get());
    return IM_RTN_NOTHING;
}

// 3-D curves are always flattened: closed ones become rings inside a group.
void* CGDraw::OnCurve3(MSGP, uint32_t curveId, bool closed)
{
    ObjRef<IArray> pts(FlattenCurve(curveId, MPPTR));
    if (!pts)
        return IM_RTN_NOTHING;
    auto* p = static_cast<GPOINT3D*>(pts->ArrayData());
    uint32_t n = pts->ArrayCount();
    if (m_groupDepth > 0) {
        if (closed && n >= 2)
            m_fillClip->AddRing3(p, n);
        else if (n >= 2)
            m_fillClip->AddChain3(p, n);
        return IM_RTN_NOTHING;
    }
    MSGS_GPPointList3 m{n, p};
    Msg(MSG_GPPolyline3, &m);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnFillCurve3(MSGP, uint32_t curveId)
{
    if (m_fillColor == 0 || m_groupDepth > 0)
        return IM_RTN_NOTHING;
    ObjRef<IArray> pts(FlattenCurve(curveId, MPPTR));
    if (!pts)
        return IM_RTN_NOTHING;
    MSGS_GPPointList3 m{pts->ArrayCount(), static_cast<GPOINT3D*>(pts->ArrayData())};
    Msg(MSG_GPFillPolygon3, &m);
    return IM_RTN_NOTHING;
}

// --- images -------------------------------------------------------------------------

void* CGDraw::OnImage2(MSGP)
{
    MPARMPTR(MSGS_GPImage2*, pmsg);
    if (!Bound() || !pmsg->image)
        return IM_RTN_NOTHING;
    int32_t a[2], b[2];
    ToDevice2(pmsg->a, a);
    ToDevice2(pmsg->b, b);
    RECT r{std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[0], b[0]), std::max(a[1], b[1])};
    m_draw->DrawImageBlend(pmsg->image, &r, nullptr);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnImageAt2(MSGP)
{
    MPARMPTR(MSGS_GPImageAt2*, pmsg);
    if (!Bound() || !pmsg->image)
        return IM_RTN_NOTHING;
    int32_t at[2];
    ToDevice2(*pmsg->at, at);
    m_draw->DrawImage(pmsg->image, at[0], at[1]);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnImageRot2(MSGP)
{
    MPARMPTR(MSGS_GPImageRot2*, pmsg);
    if (!Bound() || !pmsg->image)
        return IM_RTN_NOTHING;
    int32_t at[2];
    ToDevice2(GPOINT2D{pmsg->x, pmsg->y}, at);
    // The size is measured without the model transform.
    m_tmStack->Msg(MSG_TMPush, nullptr);
    m_tmStack->Msg(MSG_TMIdentity, nullptr);
    int32_t a[2], b[2];
    ToDevice2(GPOINT2D{pmsg->x, pmsg->y}, a);
    ToDevice2(GPOINT2D{pmsg->x + pmsg->w, pmsg->y + pmsg->h}, b);
    m_tmStack->Msg(MSG_TMPop, nullptr);
    MSGS_DrawImageRotated m{pmsg->image, at[0], at[1], ClampPixel(int64_t(b[0]) - a[0]),
                            ClampPixel(int64_t(a[1]) - b[1]), nullptr, pmsg->angle};
    m_draw->DrawImageRotated(m);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnImageRec2(MSGP)
{
    MPARMPTR(MSGS_GPImageRec2*, pmsg);
    if (!Bound() || !pmsg->image)
        return IM_RTN_NOTHING;
    IMGBITS* bits = pmsg->image->ImgGetBits();
    if (!bits)
        return IM_RTN_NOTHING;
    // A negative scale n means 1/n; negated in 64 bits so that the most
    // negative value has a positive counterpart.
    const int64_t scale = pmsg->scale;
    const double s = scale < 0 ? 1.0 / double(-scale) : double(scale);
    const int64_t w = int64_t(std::min(double(bits->width) * s, double(INT32_MAX)));
    const int64_t h = int64_t(std::min(double(bits->height) * s, double(INT32_MAX)));
    if (w <= 0 || h <= 0)
        return IM_RTN_NOTHING;
    int32_t at[2];
    ToDevice2(GPOINT2D{pmsg->x, pmsg->y}, at);
    const int64_t left = at[0] - w / 2, top = at[1] - h / 2;
    RECT r{ClampPixel(left), ClampPixel(top), ClampPixel(left + w - 1), ClampPixel(top + h - 1)};
    m_draw->DrawImageBlend(pmsg->image, &r, nullptr);
    return IM_RTN_NOTHING;
}

// --- strokes in device units -------------------------------------------------------

bool CGDraw::GlyphStrokeFit(StrokeFit* out)
{
    if (!Bound() || m_groupDepth > 0 || m_lineStyle || m_lineWeight)
        return false;
    const DeviceFit f = Fit();
    if (!f.affine)
        return false;
    // The model transform's images of the x and y unit vectors and of the
    // origin; the identity when no transform applies.
    GPOINT3D ex{1, 0, 0}, ey{0, 1, 0}, o{0, 0, 0};
    if (ModelTransforms()) {
        const auto* top = static_cast<const TMATD*>(m_xform->Msg(MSG_TMTop, nullptr));
        if (!top || top->m[2][3] != 0.0)
            return false;
        const auto& a = top->m;
        ex = {a[0][0], a[0][1], a[0][2]};
        ey = {a[1][0], a[1][1], a[1][2]};
        o = {a[3][0], a[3][1], a[3][2]};
    }
    StrokeFit s{};
    s.fit = f;
    s.xx = ex.x * f.ax + ex.y * f.bx + ex.z * f.cx;
    s.xy = ex.x * f.ay + ex.y * f.by + ex.z * f.cy;
    s.yx = ey.x * f.ax + ey.y * f.bx + ey.z * f.cx;
    s.yy = ey.x * f.ay + ey.y * f.by + ey.z * f.cy;
    ViewXY(f, o, s.tx, s.ty);
    for (double v : {s.xx, s.xy, s.yx, s.yy, s.tx, s.ty, f.viewW, f.viewH})
        if (!std::isfinite(v))
            return false;
    s.deviceArcs = m_flatView && SessionAntiAlias();
    *out = s;
    return true;
}

void CGDraw::DrawViewRuns(const StrokeFit& fit, double ox, double oy, const GPOINT2D* pts, const uint32_t* runs,
                          uint32_t nRuns)
{
    if (!Bound())
        return;
    const DeviceFit& f = fit.fit;
    for (uint32_t r = 0; r < nRuns; ++r) {
        const uint32_t n = runs[r];
        tagPOINT a = FitPixel(f, ox + pts[0].x, oy + pts[0].y);
        for (uint32_t i = 1; i < n; ++i) {
            const tagPOINT b = FitPixel(f, ox + pts[i].x, oy + pts[i].y);
            m_draw->DrawLine(a.x, a.y, b.x, b.y);
            a = b;
        }
        pts += n;
    }
}

// --- text ---------------------------------------------------------------------------

int32_t CGDraw::TextPixels(double height)
{
    return TruncPixel(m_devH * height / m_viewH);
}

void* CGDraw::OnText2(MSGP)
{
    MPARMPTR(MSGS_GPText2*, pmsg);
    if (!pmsg->text || !pmsg->text[0] || !pmsg->font || !pmsg->geom)
        return IM_RTN_NOTHING;
    GTEXTGEOM* geom = pmsg->geom;
    const int32_t hp = TextPixels(geom->height);
    if (hp < kMinTextPixels) {
        // Too small to read: the base line of the cached box, or nothing.
        if (!geom->box.valid)
            return IM_RTN_NOTHING;
        GPOINT2D start{geom->box.lo.x, geom->box.lo.y};
        GPOINT2D end{geom->box.hi.x, geom->box.lo.y};
        if (geom->angle > kTextAngleEps)
            PConv2(&start, geom->angle, Dist2Pts(&start, &end), &end);
        MSGS_GPLineXY2 line{start.x, start.y, end.x, end.y};
        Msg(MSG_GPLine2XY, &line);
        return IM_RTN_NOTHING;
    }
    if (Msg(MSG_GPIsBoxOutside, &geom->box))
        return IM_RTN_NOTHING;
    if (pmsg->fillBox) {
        double width = 0.0;
        MSGS_FontMeasure measure{this, geom, pmsg->text, &width};
        pmsg->font->Msg(MSG_FontTextWidth, &measure);
        GPOINT2D box[5] = {};
        MSGS_FontBox outer{geom, width, box};
        pmsg->font->Msg(MSG_FontOuterBox2, &outer);
        const uint32_t savedLine = m_lineColor;
        m_lineColor = m_fillColor;
        MSGS_GPPointList2 fill{5, box};
        Msg(MSG_GPFillPolygon2, &fill);
        m_lineColor = savedLine;
    }
    auto* textObj = static_cast<IMObject*>(pmsg->font->Msg(MSG_FontGetTTFont, nullptr));
    if (textObj) {
        MSGS_TextSetColors colors{m_textColor, 0, 0, 0, 0};
        textObj->Msg(MSG_TextSetColors, &colors);
        MSGS_TextSetFont size{uint32_t(hp), 0, 0, 0};
        textObj->Msg(MSG_TextSetFont, &size);
        textObj->Msg(MSG_TextSetAlign, MsgParm(1));
    }
    MSGS_FontDraw draw{this, geom, pmsg->text};
    pmsg->font->Msg(MSG_FontDraw2, &draw);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnText3(MSGP)
{
    MPARMPTR(MSGS_GPText3*, pmsg);
    if (!pmsg->text || !pmsg->text[0] || !pmsg->font || !pmsg->geom)
        return IM_RTN_NOTHING;
    GTEXTGEOM* geom = pmsg->geom;
    if (TextPixels(geom->height) < kMinText3Pixels) {
        double width = 0.0;
        MSGS_FontMeasure measure{this, geom, pmsg->text, &width};
        pmsg->font->Msg(MSG_FontTextWidth3, &measure);
        GLINE3D base{};
        MSGS_FontBox box{geom, width, &base};
        pmsg->font->Msg(MSG_FontBaseline3, &box);
        Msg(MSG_GPLine3Pts, &base);
        return IM_RTN_NOTHING;
    }
    MSGS_FontDraw draw{this, geom, pmsg->text};
    pmsg->font->Msg(MSG_FontDraw3, &draw);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnTextRec2(MSGP)
{
    MPARMPTR(MSGS_GPTextRec2*, pmsg);
    if (!pmsg->text || !pmsg->text[0] || !pmsg->font)
        return IM_RTN_NOTHING;
    MSGS_FontDrawRec m{this, pmsg->geom, pmsg->a, pmsg->b, pmsg->text};
    pmsg->font->Msg(MSG_FontDrawRec, &m);
    return IM_RTN_NOTHING;
}

namespace {

// Sets the layout object's size from the text's pixel height and lays the
// rectangle out between the pixels of the two corners; the half descent the
// size answers goes onto the top and the bottom.
void LayoutRect(IMObject* textObj, int32_t hp, const int32_t a[2], const int32_t b[2])
{
    MSGS_TextSetFont size{uint32_t(TruncPixel(hp * kLayoutSizeFactor)), 0, 0, 0};
    int32_t half = MsgI32(textObj->Msg(MSG_TextSetFont, &size)) / 2;
    RECT r{a[0], ClampPixel(int64_t(a[1]) + half), b[0], ClampPixel(int64_t(b[1]) + half)};
    textObj->Msg(MSG_TextSetRect, &r);
}

} // namespace

void* CGDraw::OnFontText2(MSGP)
{
    MPARMPTR(MSGS_GPFontText2*, pmsg);
    if (!Bound() || !pmsg->text || !pmsg->font || pmsg->text->StrLength() == 0)
        return IM_RTN_FALSE;
    auto* textObj = static_cast<IMObject*>(pmsg->font->Msg(MSG_FontGetTTFont, nullptr));
    if (!textObj)
        return IM_RTN_FALSE;
    pmsg->text->StrRemoveChar(kFieldMark);
    const int32_t hp = TextPixels(pmsg->height);
    if (hp < kMinTextPixels)
        return IM_RTN_FALSE;
    int32_t a[2], b[2];
    ToDevice2(GPOINT2D{pmsg->rect[0], pmsg->rect[1]}, a);
    ToDevice2(GPOINT2D{pmsg->rect[2], pmsg->rect[3]}, b);
    LayoutRect(textObj, hp, a, b);
    const uint32_t mode = pmsg->layoutMode;
    textObj->Msg(MSG_TextSetAlign, MsgParm(mode));
    textObj->Msg(MSG_TextSetDirection, MsgParm(mode == 1 || mode == 2 ? mode : 0));
    MSGS_TextSetColors colors{m_textColor, 0, kSelText, kSelBack, kCaret};
    textObj->Msg(MSG_TextSetColors, &colors);
    MSGS_TextSetSelection sel{0, 0, 0};
    if (pmsg->selStart && pmsg->selEnd)
        sel = {1, int32_t(*pmsg->selStart), int32_t(*pmsg->selEnd)};
    textObj->Msg(MSG_TextSetSelection, &sel);
    MSGS_TextDrawAt draw{m_draw, pmsg->text->StrText()};
    textObj->Msg(MSG_TextDrawAt, &draw);
    if (pmsg->index)
        textObj->Msg(MSG_TextIndex, pmsg->index);
    return IM_RTN_TRUE;
}

void* CGDraw::OnFontTextExt2(MSGP)
{
    MPARMPTR(MSGS_GPFontTextExt2*, pmsg);
    if (pmsg->extentOut)
        *pmsg->extentOut = pmsg->height;
    if (!Bound() || !pmsg->text || !pmsg->text[0] || !pmsg->font)
        return IM_RTN_FALSE;
    auto* textObj = static_cast<IMObject*>(pmsg->font->Msg(MSG_FontGetTTFont, nullptr));
    const int32_t hp = TextPixels(pmsg->height);
    if (!textObj || hp < kMinTextPixels)
        return IM_RTN_FALSE;
    int32_t a[2], b[2];
    ToDevice2(GPOINT2D{pmsg->rect[0], pmsg->rect[1]}, a);
    ToDevice2(GPOINT2D{pmsg->rect[2], pmsg->rect[3]}, b);
    LayoutRect(textObj, hp, a, b);
    MSGS_TextDrawAt measure{m_draw, pmsg->text};
    uint32_t extent = MsgU32(textObj->Msg(MSG_TextMeasureAt, &measure));
    if (pmsg->extentOut && *pmsg->extentOut != 0.0)
        *pmsg->extentOut = double(extent) * m_viewH / m_devH;
    return IM_RTN_TRUE;
}

void* CGDraw::OnFontIdText2(MSGP)
{
    MPARMPTR(MSGS_GPFontIdText2*, pmsg);
    IMObject* doc = pgp[hCurDoc];
    if (!doc || !pmsg->text)
        return IM_RTN_NOTHING;
    uint32_t id = MsgU32(doc->Msg(MSG_FontGetCurId, nullptr));
    MSGS_IndexSend send{id, MSG_FontGetGFont, nullptr};
    auto* font = static_cast<IMObject*>(doc->Msg(MSG_IndexSend, &send));
    ObjRef<IStr> text(MakeStr(pmsg->text));
    if (!font || !text)
        return IM_RTN_NOTHING;
    const double h = pmsg->height;
    double rect[4] = {pmsg->x, pmsg->y, pmsg->x + kIdTextSpan * h, pmsg->y - kIdTextSpan * h};
    MSGS_GPFontText2 m{font, h, text.Get(), rect, 0, nullptr, nullptr, nullptr, 1};
    Msg(MSG_GPFontText2, &m);
    return IM_RTN_NOTHING;
}
