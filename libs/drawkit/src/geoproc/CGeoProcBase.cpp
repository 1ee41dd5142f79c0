/*
 * Answers the messages that every geometry processor handles alike, and turns composite primitives
 * into simpler ones. Msg is virtual, so whatever this code sends back through Msg reaches the
 * derived processor's own handlers first. Ids that neither class answers come back as
 * IM_RTN_IGNORED. The constructor either takes over the given transform stack or releases it at
 * once.
 */
#include "geoproc/CGeoProcBase.h"

#include <cassert>
#include <new>

#include "basekit/arrays/IArray.h"
#include "basekit/core/ObjRef.h"
#include "geoproc/GeoShapes.h"

CGeoProcBase::CGeoProcBase(ITMStack* ownStack)
{
    if (!ownStack)
        return;
    // If this allocation fails, ownStack is released so the reference handed in is not leaked;
    // m_tmStack and m_xform then both stay null, as for a processor that uses its view's stack.
    m_tmStack = new (std::nothrow) CTMLevelStack(ownStack);
    if (m_tmStack)
        m_xform = ownStack;
    else
        ownStack->Release();
}

CGeoProcBase::~CGeoProcBase()
{
    // Only the level-stack wrapper is released here; m_xform is not released in this destructor.
    if (m_tmStack)
        m_tmStack->Release();
}

void* CGeoProcBase::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GPSetEntity: return OnSetEntity(MPPTR);
    case MSG_GPGetEntity: return OnGetEntity();
    case MSG_GPGetTMStack: return OnGetTMStack();
    case MSG_ViewSetSheet: return OnSetSheet(MPPTR);
    case MSG_ViewGetSheet: return OnGetSheet();
    case MSG_ViewSetClearMode: return OnSetClearMode(MPPTR);
    case MSG_ViewGetClearMode: return OnGetClearMode();
    case MSG_GPLine2XY: return OnLine2XY(MPPTR);
    case MSG_GPLine3Pts: return OnLine3Pts(MPPTR);
    case MSG_GPCircle2: return OnCurve2(MPPTR, MSG_GCurveCircle2);
    case MSG_GPArc2: return OnCurve2(MPPTR, MSG_GCurveArc2);
    case MSG_GPEllipse2: return OnCurve2(MPPTR, MSG_GCurveEllipse2);
    case MSG_GPEllArc2: return OnCurve2(MPPTR, MSG_GCurveEllArc2);
    case MSG_GPCircle3: return OnCurve3(MPPTR, MSG_GCurveCircle3);
    case MSG_GPFillCircle3: return OnCurve3(MPPTR, MSG_GCurveCircle3);
    case MSG_GPArc3: return OnCurve3(MPPTR, MSG_GCurveArc3);
    case MSG_GPEllipse3: return OnCurve3(MPPTR, MSG_GCurveEllipse3);
    case MSG_GPFillEllipse3: return OnCurve3(MPPTR, MSG_GCurveEllipse3);
    case MSG_GPEllArc3: return OnCurve3(MPPTR, MSG_GCurveEllArc3);
    case MSG_GPBox3: return OnBox3(MPPTR);
    }
    // An unknown id is reported as ignored, not as an error, so the caller can tell that no
    // processor answered it.
    return IM_RTN_IGNORED;
}

void* CGeoProcBase::OnSetEntity(MSGP)
{
    m_entity = static_cast<IMObject*>(MPPTR);
    return IM_RTN_NOTHING;
}

void* CGeoProcBase::OnGetEntity()
{
    return m_entity;
}

void* CGeoProcBase::OnGetTMStack()
{
    return m_tmStack;
}

void* CGeoProcBase::OnSetSheet(MSGP)
{
    m_sheet = MsgU32(MPPTR);
    return IM_RTN_NOTHING;
}

void* CGeoProcBase::OnGetSheet()
{
    return MsgParm(m_sheet);
}

void* CGeoProcBase::OnSetClearMode(MSGP)
{
    m_clearMode = MsgU32(MPPTR);
    return IM_RTN_NOTHING;
}

void* CGeoProcBase::OnGetClearMode()
{
    return MsgParm(m_clearMode);
}

// The four coordinates of a line given by value are the two points of a line
// record, in the same order.
void* CGeoProcBase::OnLine2XY(MSGP)
{
    static_assert(sizeof(MSGS_GPLineXY2) == sizeof(GLINE2D));
    MPARMPTR(const MSGS_GPLineXY2*, l);
    if (!l)
        return IM_RTN_NOTHING;
    GLINE2D line{{l->x1, l->y1}, {l->x2, l->y2}};
    // This goes through the virtual Msg, so a derived processor such as the pick processor tests
    // the line with its own handler.
    return Msg(MSG_GPLine2, &line);
}

void* CGeoProcBase::OnLine3Pts(MSGP)
{
    return Msg(MSG_GPLine3, MPPTR);
}

// A curve counts by its polyline, as the shared generator flattens it.
void* CGeoProcBase::OnCurve2(MSGP, uint32_t curveId)
{
    // Lets a processor that already has its answer, such as a pick that has hit, skip flattening
    // the curve.
    if (SkipCurves())
        return IM_RTN_NOTHING;
    ObjRef<IArray> pts(FlattenCurve(curveId, MPPTR));
    if (!pts)
        return IM_RTN_NOTHING;
    // The list points into the array's data, which pts holds; the list must not be used after pts
    // is released at return.
    MSGS_GPPointList2 m{pts->ArrayCount(), static_cast<GPOINT2D*>(pts->ArrayData())};
    Msg(MSG_GPPolyline2, &m);
    return IM_RTN_NOTHING;
}

void* CGeoProcBase::OnCurve3(MSGP, uint32_t curveId)
{
    if (SkipCurves())
        return IM_RTN_NOTHING;
    ObjRef<IArray> pts(FlattenCurve(curveId, MPPTR));
    if (!pts)
        return IM_RTN_NOTHING;
    MSGS_GPPointList3 m{pts->ArrayCount(), static_cast<GPOINT3D*>(pts->ArrayData())};
    Msg(MSG_GPPolyline3, &m);
    return IM_RTN_NOTHING;
}

// The six faces of the box from the origin to the corner, each a closed
// five-point list.
void* CGeoProcBase::OnBox3(MSGP)
{
    MPARMPTR(const GPOINT3D*, c);
    if (!c)
        return IM_RTN_NOTHING;
    GPOINT3D faces[kBoxFaces][kRectPoints];
    BoxFaces(*c, faces);
    for (auto& face : faces) {
        MSGS_GPPointList3 m{kRectPoints, face};
        // Each face is sent separately as a closed polygon, so a processor that stops after a hit
        // still receives all six messages.
        Msg(MSG_GPPolygon3, &m);
    }
    return IM_RTN_NOTHING;
}
