#include "geoproc/CGExtents.h"

#include <new>

#include "basekit/arrays/IArray.h"
#include "basekit/core/GPTable.h"
#include "basekit/core/ObjRef.h"
#include "basekit/geometry/IGCurve.h"
#include "basekit/geometry/ITMStack.h"
#include "drawkit/geoproc/GeoServices.h"
#include "geoproc/GeoShapes.h"

namespace {

// A font reports a text's outline as a closed ring of five points; the fifth
// repeats the first.
constexpr uint32_t kTextOutlinePoints = 5;
constexpr uint32_t kTextCorners = 4;

} // namespace

IGeoProc* MakeGExtents()
{
    auto* ext = new (std::nothrow) CGExtents();
    if (ext && !ext->IsUsable()) {
        ext->Release();
        return nullptr;
    }
    return ext;
}

CGExtents::CGExtents() : m_tmStack(MakeTMStack()) {}

CGExtents::~CGExtents()
{
    if (m_tmStack)
        m_tmStack->Release();
}

void* CGExtents::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GPGetExtents: return OnGetExtents();
    case MSG_GPResetExtents: return OnResetExtents();
    case MSG_GPIsExtents: return IM_RTN_TRUE;
    case MSG_GPSetEntity: return OnSetEntity(MPPTR);
    case MSG_GPGetEntity: return OnGetEntity();
    case MSG_GPGetTMStack: return OnGetTMStack();
    case MSG_ViewSetSheet: return OnSetSheet(MPPTR);
    case MSG_ViewGetSheet: return OnGetSheet();
    case MSG_ViewSetClearMode: return OnSetClearMode(MPPTR);
    case MSG_ViewGetClearMode: return OnGetClearMode();
    case MSG_GPRect2: return OnRect2(MPPTR);
    case MSG_GPFillRect2: return OnRect2(MPPTR);
    case MSG_GPRoundRect2: return OnRect2(MPPTR);
    case MSG_GPFillRoundRect2: return OnRect2(MPPTR);
    case MSG_GPPoint2: return OnPoint2(MPPTR);
    case MSG_GPLine2: return OnLine2(MPPTR);
    case MSG_GPLine2XY: return OnLine2(MPPTR);
    case MSG_GPPolyline2: return OnPointList2(MPPTR);
    case MSG_GPPolygon2: return OnPointList2(MPPTR);
    case MSG_GPFillPolygon2: return OnPointList2(MPPTR);
    case MSG_GPCircle2: return OnCurve2(MPPTR, MSG_GCurveCircle2);
    case MSG_GPFillCircle2: return OnCurve2(MPPTR, MSG_GCurveCircle2);
    case MSG_GPArc2: return OnCurve2(MPPTR, MSG_GCurveArc2);
    case MSG_GPEllipse2: return OnCurve2(MPPTR, MSG_GCurveEllipse2);
    case MSG_GPFillEllipse2: return OnCurve2(MPPTR, MSG_GCurveEllipse2);
    case MSG_GPEllArc2: return OnCurve2(MPPTR, MSG_GCurveEllArc2);
    case MSG_GPText2: return OnText2(MPPTR);
    case MSG_GPPoint3: return OnPoint3(MPPTR);
    case MSG_GPLine3: return OnLine3(MPPTR);
    case MSG_GPLine3Pts: return OnLine3(MPPTR);
    case MSG_GPPolyline3: return OnPointList3(MPPTR);
    case MSG_GPPolygon3: return OnPointList3(MPPTR);
    case MSG_GPFillPolygon3: return OnPointList3(MPPTR);
    case MSG_GPCircle3: return OnCurve3(MPPTR, MSG_GCurveCircle3);
    case MSG_GPFillCircle3: return OnCurve3(MPPTR, MSG_GCurveCircle3);
    case MSG_GPArc3: return OnCurve3(MPPTR, MSG_GCurveArc3);
    case MSG_GPEllipse3: return OnCurve3(MPPTR, MSG_GCurveEllipse3);
    case MSG_GPFillEllipse3: return OnCurve3(MPPTR, MSG_GCurveEllipse3);
    case MSG_GPEllArc3: return OnCurve3(MPPTR, MSG_GCurveEllArc3);
    case MSG_GPText3: return OnText3(MPPTR);
    case MSG_GPAddPoint3: return OnPoint3(MPPTR);
    case MSG_GPBox3: return OnBox3(MPPTR);
    case MSG_GPImage2: return OnImage2(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// The record stays the processor's; callers copy it before they release it.
void* CGExtents::OnGetExtents()
{
    return &m_box;
}

// The corners keep their values but count for nothing until the next point.
void* CGExtents::OnResetExtents()
{
    m_box.valid = 0;
    return IM_RTN_NOTHING;
}

void* CGExtents::OnSetEntity(MSGP)
{
    m_entity = static_cast<IMObject*>(MPPTR);
    return IM_RTN_NOTHING;
}

void* CGExtents::OnGetEntity()
{
    return m_entity;
}

void* CGExtents::OnGetTMStack()
{
    return m_tmStack;
}

void* CGExtents::OnSetSheet(MSGP)
{
    m_sheet = MsgU32(MPPTR);
    return IM_RTN_NOTHING;
}

void* CGExtents::OnGetSheet()
{
    return MsgParm(m_sheet);
}

void* CGExtents::OnSetClearMode(MSGP)
{
    m_clearMode = MsgU32(MPPTR);
    return IM_RTN_NOTHING;
}

void* CGExtents::OnGetClearMode()
{
    return MsgParm(m_clearMode);
}

// Strict comparisons: a coordinate on a bound changes nothing, and a NaN
// fails every comparison, so only a first point can bring one in. The z
// bounds are left alone by flat points.
void CGExtents::Add2(GPOINT2D p)
{
    m_tmStack->Msg(MSG_TMXformP2, &p);
    if (!m_box.valid) {
        m_box.lo = GPOINT3D{p.x, p.y, 0.0};
        m_box.hi = m_box.lo;
        m_box.valid = 1;
        return;
    }
    if (p.x < m_box.lo.x)
        m_box.lo.x = p.x;
    if (p.y < m_box.lo.y)
        m_box.lo.y = p.y;
    if (p.x > m_box.hi.x)
        m_box.hi.x = p.x;
    if (p.y > m_box.hi.y)
        m_box.hi.y = p.y;
}

void CGExtents::Add3(GPOINT3D p)
{
    m_tmStack->Msg(MSG_TMXformP3, &p);
    if (!m_box.valid) {
        m_box.lo = p;
        m_box.hi = p;
        m_box.valid = 1;
        return;
    }
    if (p.x < m_box.lo.x)
        m_box.lo.x = p.x;
    if (p.y < m_box.lo.y)
        m_box.lo.y = p.y;
    if (p.z < m_box.lo.z)
        m_box.lo.z = p.z;
    if (p.x > m_box.hi.x)
        m_box.hi.x = p.x;
    if (p.y > m_box.hi.y)
        m_box.hi.y = p.y;
    if (p.z > m_box.hi.z)
        m_box.hi.z = p.z;
}

void* CGExtents::OnRect2(MSGP)
{
    MPARMPTR(const MSGS_GPRect2*, pmsg);
    if (!pmsg)
        return IM_RTN_NOTHING;
    Add2(GPOINT2D{pmsg->x, pmsg->y});
    Add2(GPOINT2D{pmsg->x + pmsg->w, pmsg->y - pmsg->h});
    return IM_RTN_NOTHING;
}

void* CGExtents::OnPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, p);
    if (p)
        Add2(*p);
    return IM_RTN_NOTHING;
}

// Both line records are two flat points one after the other.
void* CGExtents::OnLine2(MSGP)
{
    MPARMPTR(const GLINE2D*, l);
    if (!l)
        return IM_RTN_NOTHING;
    Add2(l->p1);
    Add2(l->p2);
    return IM_RTN_NOTHING;
}

void* CGExtents::OnPointList2(MSGP)
{
    MPARMPTR(const MSGS_GPPointList2*, pmsg);
    if (!pmsg || !pmsg->points)
        return IM_RTN_NOTHING;
    for (uint32_t i = 0; i < pmsg->count; ++i)
        Add2(pmsg->points[i]);
    return IM_RTN_NOTHING;
}

// A curve counts by its polyline, so an arc's box may lie a little inside
// the true arc; the list goes through this processor's own polyline.
void* CGExtents::OnCurve2(MSGP, uint32_t curveId)
{
    ObjRef<IArray> pts(FlattenCurve(curveId, MPPTR));
    if (!pts)
        return IM_RTN_NOTHING;
    MSGS_GPPointList2 m{pts->ArrayCount(), static_cast<GPOINT2D*>(pts->ArrayData())};
    Msg(MSG_GPPolyline2, &m);
    return IM_RTN_NOTHING;
}

void* CGExtents::OnCurve3(MSGP, uint32_t curveId)
{
    ObjRef<IArray> pts(FlattenCurve(curveId, MPPTR));
    if (!pts)
        return IM_RTN_NOTHING;
    MSGS_GPPointList3 m{pts->ArrayCount(), static_cast<GPOINT3D*>(pts->ArrayData())};
    Msg(MSG_GPPolyline3, &m);
    return IM_RTN_NOTHING;
}

// The text counts by the four corners of the outline its own font reports
// for its measured width; without a font or a geometry nothing is added.
void* CGExtents::OnText2(MSGP)
{
    MPARMPTR(const MSGS_GPText2*, pmsg);
    if (!pmsg || !pmsg->font || !pmsg->geom)
        return IM_RTN_NOTHING;
    double width = 0.0;
    MSGS_FontMeasure measure{this, pmsg->geom, pmsg->text, &width};
    pmsg->font->Msg(MSG_FontTextWidth, &measure);
    GPOINT2D outline[kTextOutlinePoints] = {};
    MSGS_FontBox box{pmsg->geom, width, outline};
    pmsg->font->Msg(MSG_FontBox2, &box);
    for (uint32_t i = 0; i < kTextCorners; ++i)
        Add2(outline[i]);
    return IM_RTN_NOTHING;
}

void* CGExtents::OnText3(MSGP)
{
    MPARMPTR(const MSGS_GPText3*, pmsg);
    if (!pmsg || !pmsg->font || !pmsg->geom)
        return IM_RTN_NOTHING;
    double width = 0.0;
    MSGS_FontMeasure measure{this, pmsg->geom, pmsg->text, &width};
    pmsg->font->Msg(MSG_FontTextWidth3, &measure);
    GPOINT3D outline[kTextOutlinePoints] = {};
    MSGS_FontBox box{pmsg->geom, width, outline};
    pmsg->font->Msg(MSG_FontBox3, &box);
    for (uint32_t i = 0; i < kTextCorners; ++i)
        Add3(outline[i]);
    return IM_RTN_NOTHING;
}

// A null point ends a ring of the point buffer and adds nothing.
void* CGExtents::OnPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, p);
    if (p)
        Add3(*p);
    return IM_RTN_NOTHING;
}

void* CGExtents::OnLine3(MSGP)
{
    MPARMPTR(const GLINE3D*, l);
    if (!l)
        return IM_RTN_NOTHING;
    Add3(l->p1);
    Add3(l->p2);
    return IM_RTN_NOTHING;
}

void* CGExtents::OnPointList3(MSGP)
{
    MPARMPTR(const MSGS_GPPointList3*, pmsg);
    if (!pmsg || !pmsg->points)
        return IM_RTN_NOTHING;
    for (uint32_t i = 0; i < pmsg->count; ++i)
        Add3(pmsg->points[i]);
    return IM_RTN_NOTHING;
}

// The box spans the origin and the given corner.
void* CGExtents::OnBox3(MSGP)
{
    MPARMPTR(const GPOINT3D*, p);
    if (!p)
        return IM_RTN_NOTHING;
    Add3(GPOINT3D{0.0, 0.0, 0.0});
    Add3(*p);
    return IM_RTN_NOTHING;
}

void* CGExtents::OnImage2(MSGP)
{
    MPARMPTR(const MSGS_GPImage2*, pmsg);
    if (!pmsg)
        return IM_RTN_NOTHING;
    Add2(pmsg->a);
    Add2(pmsg->b);
    return IM_RTN_NOTHING;
}
