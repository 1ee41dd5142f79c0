// The drawing engine's drop shadows. A hard shadow is the shape itself,
// filled in translucent black one offset lower right, drawn by shifting the
// model transform; a soft shadow is a stack of device layers, each one pixel
// further down and right and fainter than the last. Both take their depth,
// fade and alpha from the document's shadow settings, and both fill in the
// fill document's "Solid" style, or in the plain colour without one.
#include "geoproc/CGDraw.h"

#include <algorithm>

#include "basekit/arrays/IArray.h"
#include "basekit/core/GPTable.h"
#include "basekit/core/ObjRef.h"
#include "basekit/geometry/ITMStack.h"
#include "basekit/index/IIndex.h"
#include "geoproc/DevicePixel.h"
#include "geoproc/GeoShapes.h"
#include "panekit/render/IDraw.h"

namespace {

// A hard shadow keeps its full depth on shapes at least this many depths
// across; a smaller shape gets this fraction of its size instead, and none
// when that is under the minimum.
constexpr double kShadowShapeDepths = 8.0;
constexpr double kShadowShapeFraction = 0.125;
constexpr double kMinShadowPixels = 1.1;
// A polygon's soft shadow starts fainter than the settings' alpha.
constexpr double kPolygonAlphaFactor = 0.4;
// Soft layers stop below this alpha.
constexpr uint32_t kMinLayerAlpha = 2;
constexpr int kAlphaShift = 24;

// Black with the given alpha.
uint32_t ShadowColor(uint32_t alpha)
{
    return alpha << kAlphaShift;
}

// The fade as stored may be anything a file held: above 1 the layers would
// grow darker and never stop, so it is kept to 0..1 (NaN counts as 0). The
// alpha then starts as a byte and only falls, which bounds the layers to 255.
float LayerFade(float fade)
{
    if (!(fade > 0.0f))
        return 0.0f;
    return std::min(fade, 1.0f);
}

// The next layer's alpha: the fade applied and truncated, one less when the
// fade left it as it was, so that every layer is fainter than the last.
uint32_t NextAlpha(uint32_t alpha, float fade)
{
    const auto next = static_cast<uint32_t>(static_cast<float>(alpha) * fade);
    return next == alpha ? alpha - 1 : next;
}

int32_t Shifted(int32_t v, int32_t by)
{
    return ClampPixel(int64_t(v) + by);
}

} // namespace

// --- settings and state -------------------------------------------------------------

// Without a document there are no settings, and so no shadow.
const ITEMSTYLE* CGDraw::ItemStyle()
{
    return m_doc ? static_cast<const ITEMSTYLE*>(m_doc->Msg(MSG_DocGetItemStyle, nullptr)) : nullptr;
}

IMObject* CGDraw::SolidFillStyle()
{
    if (!m_fillDoc)
        return nullptr;
    const uint32_t id = MsgU32(m_fillDoc->Msg(MSG_FStyleGetSolidId, nullptr));
    return static_cast<IMObject*>(m_fillDoc->Msg(MSG_IndexGet, MsgParm(id)));
}

// Shadow colours go to the renderer directly: the colour lock protects an
// entity's colours from its children, not from the engine's own shadows.
CGDraw::ShadowSave CGDraw::EnterShadowColours(uint32_t color)
{
    ShadowSave saved{m_lineColor, m_fillColor, m_fillStyle};
    m_lineColor = color;
    SetShadowFill(color);
    if (m_draw)
        m_draw->Msg(MSG_DrawSetLineColor, MsgParm(color));
    m_fillStyle = SolidFillStyle();
    return saved;
}

void CGDraw::LeaveShadowColours(const ShadowSave& saved)
{
    m_lineColor = saved.line;
    m_fillColor = saved.fill;
    m_fillStyle = saved.fillStyle;
    if (m_draw) {
        m_draw->Msg(MSG_DrawSetFillColor, MsgParm(saved.fill));
        m_draw->Msg(MSG_DrawSetLineColor, MsgParm(saved.line));
    }
}

void CGDraw::SetShadowFill(uint32_t color)
{
    m_fillColor = color;
    if (m_draw)
        m_draw->Msg(MSG_DrawSetFillColor, MsgParm(color));
}

// --- hard shadows -------------------------------------------------------------------

// The shadow's offset is the settings' depth, cut to an eighth of a shape
// too small for it; a shape whose eighth is under 1.1 pixels casts none. A
// shadow already open is not opened again, as its saved colours would be lost.
void* CGDraw::OnBeginShadow(MSGP)
{
    MPARMPTR(const GEXT3*, box);
    const ITEMSTYLE* style = ItemStyle();
    if (!style || m_shadowOpen)
        return IM_RTN_FALSE;
    const double pixel = m_viewW / m_devW;
    double depth = style->shadowDepth * pixel;
    if (box) {
        const double across = std::min(box->hi.x - box->lo.x, box->hi.y - box->lo.y);
        if (!(kShadowShapeDepths * depth <= across)) {
            depth = across * kShadowShapeFraction;
            if (!(depth >= kMinShadowPixels * pixel))
                return IM_RTN_FALSE;
        }
    }
    // A full transform stack refuses the level; the shadow then is not drawn
    // rather than shifting the caller's own level.
    if (!m_tmStack->Msg(MSG_TMPush, nullptr))
        return IM_RTN_FALSE;
    m_shadowSaved = EnterShadowColours(ShadowColor(style->shadowAlpha));
    m_shadowOpen = 1;
    double shift[3] = {depth, -depth, 0.0};
    m_tmStack->Msg(MSG_TMPreTranslate, shift);
    Msg(MSG_GPTMChanged, nullptr);
    return IM_RTN_TRUE;
}

// An end without its begin changes nothing.
void* CGDraw::OnEndShadow()
{
    if (!m_shadowOpen)
        return IM_RTN_FALSE;
    m_shadowOpen = 0;
    LeaveShadowColours(m_shadowSaved);
    m_tmStack->Msg(MSG_TMPop, nullptr);
    Msg(MSG_GPTMChanged, nullptr);
    return IM_RTN_TRUE;
}

// The filled shape inside a hard shadow sized by the box; nothing when the
// shape is too small for a shadow.
void CGDraw::HardShadow(const GEXT3* box, uint32_t fillId, void* shape)
{
    if (!Msg(MSG_GPBeginShadow, const_cast<GEXT3*>(box)))
        return;
    Msg(fillId, shape);
    Msg(MSG_GPEndShadow, nullptr);
}

// --- soft shadows -------------------------------------------------------------------

// Layer i (from 1) is drawn shifted i pixels right and down, in black of the
// current alpha, until the depth's layers are drawn or the alpha is spent.
template <class Layer>
void CGDraw::SoftShadow(const ITEMSTYLE& style, uint32_t firstAlpha, Layer drawLayer)
{
    const ShadowSave saved = EnterShadowColours(ShadowColor(style.shadowAlpha));
    const float fade = LayerFade(style.shadowFade);
    uint32_t alpha = firstAlpha;
    for (uint32_t i = 1; i <= style.shadowDepth && alpha >= kMinLayerAlpha; ++i) {
        SetShadowFill(ShadowColor(alpha));
        drawLayer(int32_t(i));
        alpha = NextAlpha(alpha, fade);
    }
    LeaveShadowColours(saved);
}

// --- the shadow primitives ----------------------------------------------------------

void* CGDraw::OnShadowRect2(MSGP)
{
    MPARMPTR(MSGS_GPRect2*, r);
    const ITEMSTYLE* style = ItemStyle();
    if (!r || !style)
        return IM_RTN_NOTHING;
    if (style->hardShadow) {
        GEXT3 box{{0, 0, 0}, {r->w, r->h, 0}};
        HardShadow(&box, MSG_GPFillRect2, r);
        return IM_RTN_NOTHING;
    }
    GPOINT2D corners[kRectPoints];
    RectOutline(*r, corners);
    MSGS_GPShadowPolygon2 polygon{kRectPoints, corners, nullptr};
    Msg(MSG_GPShadowPolygon2, &polygon);
    return IM_RTN_NOTHING;
}

void* CGDraw::OnShadowRoundRect2(MSGP)
{
    MPARMPTR(MSGS_GPRoundRect2*, rr);
    const ITEMSTYLE* style = ItemStyle();
    if (!rr || !style)
        return IM_RTN_NOTHING;
    if (style->hardShadow) {
        GEXT3 box{{0, 0, 0}, {rr->w, rr->h, 0}};
        HardShadow(&box, MSG_GPFillRoundRect2, rr);
        return IM_RTN_NOTHING;
    }
    if (!Bound())
        return IM_RTN_NOTHING;
    int32_t tl[2], br[2];
    ToDevice2(GPOINT2D{rr->x, rr->y}, tl);
    ToDevice2(GPOINT2D{rr->x + rr->w, rr->y - rr->h}, br);
    const int32_t rp = TruncPixel(rr->r / GPUnitsPerPixel());
    SoftShadow(*style, style->shadowAlpha, [&](int32_t i) {
        m_draw->DrawFillRoundRectAA(Shifted(tl[0], i), Shifted(tl[1], i), Shifted(br[0], i), Shifted(br[1], i), rp,
                                    false, 1);
    });
    return IM_RTN_NOTHING;
}

void* CGDraw::OnShadowCircle2(MSGP)
{
    MPARMPTR(GCIR2D*, c);
    const ITEMSTYLE* style = ItemStyle();
    if (!c || !style)
        return IM_RTN_NOTHING;
    if (style->hardShadow) {
        const double r = c->radius;
        GEXT3 box{{c->center.x - r, c->center.y - r, 0}, {c->center.x + r, c->center.y + r, 0}};
        HardShadow(&box, MSG_GPFillCircle2, c);
        return IM_RTN_NOTHING;
    }
    if (!Bound())
        return IM_RTN_NOTHING;
    int32_t px[2];
    ToDevice2(c->center, px);
    double radius = c->radius;
    const int32_t rp = MsgI32(Msg(MSG_GPLengthToPixels, &radius));
    SoftShadow(*style, style->shadowAlpha,
               [&](int32_t i) { m_draw->DrawFillCircleAA(Shifted(px[0], i), Shifted(px[1], i), rp); });
    return IM_RTN_NOTHING;
}

// The size test of a hard shadow sees the ellipse as the circle of its
// major radius; the soft shadow is the flattened outline's.
void* CGDraw::OnShadowEllipse2(MSGP)
{
    MPARMPTR(GELIP2D*, e);
    const ITEMSTYLE* style = ItemStyle();
    if (!e || !style)
        return IM_RTN_NOTHING;
    if (style->hardShadow) {
        const double r = e->radius;
        GEXT3 box{{e->center.x - r, e->center.y - r, 0}, {e->center.x + r, e->center.y + r, 0}};
        HardShadow(&box, MSG_GPFillEllipse2, e);
        return IM_RTN_NOTHING;
    }
    ObjRef<IArray> pts(FlattenCurve(MSG_GCurveEllipse2, e));
    if (!pts)
        return IM_RTN_NOTHING;
    MSGS_GPShadowPolygon2 polygon{pts->ArrayCount(), static_cast<GPOINT2D*>(pts->ArrayData()), nullptr};
    Msg(MSG_GPShadowPolygon2, &polygon);
    return IM_RTN_NOTHING;
}

// Each point is first moved by the pen width (right and down in world
// units) and taken to its pixel; every layer then moves the whole device
// polygon one more pixel right and down.
void* CGDraw::OnShadowPolygon2(MSGP)
{
    MPARMPTR(MSGS_GPShadowPolygon2*, pmsg);
    const ITEMSTYLE* style = ItemStyle();
    if (!pmsg || !pmsg->points || pmsg->count == 0 || !style)
        return IM_RTN_NOTHING;
    if (style->hardShadow) {
        MSGS_GPPointList2 fill{pmsg->count, pmsg->points};
        HardShadow(pmsg->box, MSG_GPFillPolygon2, &fill);
        return IM_RTN_NOTHING;
    }
    if (!Bound())
        return IM_RTN_NOTHING;
    const int32_t n = int32_t(std::min<uint32_t>(pmsg->count, INT32_MAX));
    m_points->ArrayClear();
    if (!m_points->ArrayReserve(n))
        return IM_RTN_NOTHING;
    const double pen = m_lineWeight;
    for (int32_t k = 0; k < n; ++k) {
        int32_t px[2];
        ToDevice2(GPOINT2D{pmsg->points[k].x + pen, pmsg->points[k].y - pen}, px);
        tagPOINT pt{px[0], px[1]};
        m_points->ArrayAppend(&pt, 1);
    }
    auto* dev = static_cast<tagPOINT*>(m_points->ArrayData());
    const auto firstAlpha = static_cast<uint32_t>(style->shadowAlpha * kPolygonAlphaFactor);
    SoftShadow(*style, firstAlpha, [&](int32_t) {
        for (int32_t k = 0; k < n; ++k)
            dev[k] = {Shifted(dev[k].x, 1), Shifted(dev[k].y, 1)};
        m_draw->DrawFillPolygon(dev, n);
    });
    return IM_RTN_NOTHING;
}
