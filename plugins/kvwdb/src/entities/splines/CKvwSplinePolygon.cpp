#include "entities/splines/CKvwSplinePolygon.h"

#include <type_traits>

namespace {

template <class Point>
constexpr bool kFlat = std::is_same_v<Point, GPOINT2D>;

template <class Point>
struct PolyMsgs;
template <>
struct PolyMsgs<GPOINT2D> {
    using List = MSGS_GPPointList2;
    static constexpr uint32_t kFill = MSG_GPFillPolygon2;
    static constexpr uint32_t kOutline = MSG_GPPolygon2;
};
template <>
struct PolyMsgs<GPOINT3D> {
    using List = MSGS_GPPointList3;
    static constexpr uint32_t kFill = MSG_GPFillPolygon3;
    static constexpr uint32_t kOutline = MSG_GPPolygon3;
};

template <class Point>
typename PolyMsgs<Point>::List ListOf(IArray* flat)
{
    return {flat->ArrayCount(), static_cast<Point*>(flat->ArrayData())};
}

} // namespace

template <class Point>
CKvwSplinePolygon<Point>::CKvwSplinePolygon(IMObject* doc, IMObject* owner, const KvwSplineClass& cls)
    : Base(doc, owner, cls)
{
    // The base took the properties before this object could answer for its
    // fill record; the polygon takes them again with the document's fill.
    Msg(MSG_EntSetProps, nullptr);
}

template <class Point>
void* CKvwSplinePolygon<Point>::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntCanRcvDrop: return IM_RTN_TRUE;
    case MSG_EntDataChanged: return OnDataChanged();
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_extents.Answer();
    case MSG_EntGetFillRec:
    case MSG_FStyleGetFillRec: return &m_fill;
    case MSG_FStyleSetFillRec: return OnSetFillRec(MPPTR);
    case MSG_EntGetInfo: return OnGetInfo(MPPTR);
    }
    if constexpr (kFlat<Point>) {
        switch (MSGID) {
        case MSG_EntCheckResize: return OnCheckResize(MPPTR);
        case MSG_EntPrepResize: return OnPrepResize(static_cast<GPOINT2D*>(MPPTR));
        }
    }
    return Base::Msg(MSGID, MPPTR);
}

// The flat polygon always draws at the default steps; the spatial one at
// its resolution.
template <class Point>
IArray* CKvwSplinePolygon<Point>::Outline() const
{
    return KvwFlattenSplinePolygon(this->m_rec, kFlat<Point> ? 0 : this->m_rec.res);
}

// Whatever changed, the box is forgotten; a kind or resolution set through
// the metadata manager is kept within its stored byte, so that the drawing
// and the file agree. The notice goes no further.
template <class Point>
void* CKvwSplinePolygon<Point>::OnDataChanged()
{
    m_extents.Clear();
    KvwSplineClamp(this->m_rec);
    return IM_RTN_NULL;
}

// The outline measured for the box, when the box is out of date, is the
// one drawn. A polygon of fewer than two nodes draws nothing and keeps no
// box.
template <class Point>
void* CKvwSplinePolygon<Point>::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    auto* engine = dynamic_cast<IGeoProc*>(gp);
    if constexpr (kFlat<Point>) {
        if (engine && this->SOWinDraw(engine))
            return IM_RTN_NULL;
    }
    ObjRef<IArray> flat;
    m_extents.Refresh(this, [&](IGeoProc* ext) {
        flat.Reset(Outline());
        if (!flat)
            return;
        auto list = ListOf<Point>(flat.Get());
        ext->Msg(PolyMsgs<Point>::kOutline, &list);
    });
    if constexpr (kFlat<Point>) {
        if (m_extents.Outside(gp))
            return IM_RTN_NULL;
    }
    this->SetupGeo(gp, CKvwEntity::FillSource::Ask);
    if (!flat)
        flat.Reset(Outline());
    if (!flat)
        return IM_RTN_NULL;
    auto list = ListOf<Point>(flat.Get());
    if (MsgBool(Msg(MSG_EntIsFilled, nullptr)) && !MsgBool(gp->Msg(MSG_GPNoFill, nullptr)))
        gp->Msg(PolyMsgs<Point>::kFill, &list);
    gp->Msg(PolyMsgs<Point>::kOutline, &list);
    if constexpr (kFlat<Point>) {
        if (engine && MsgBool(Msg(MSG_DbResizeFrame, nullptr))) {
            GEXT3 box = HandleBox();
            this->DrawHandlesXT(engine, false, &box);
        }
    }
    return IM_RTN_NULL;
}

template <class Point>
void* CKvwSplinePolygon<Point>::OnSetFillRec(MSGP)
{
    MPARMPTR(const MSGS_FStyleFillRec*, rec);
    if (rec)
        m_fill = *rec;
    return IM_RTN_NULL;
}

// The geometric queries know the record; what they do not answer goes to
// the base.
template <class Point>
void* CKvwSplinePolygon<Point>::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    if (m) {
        void* got = nullptr;
        if constexpr (kFlat<Point>)
            got = GetInfoSPoly2(&this->m_rec, static_cast<EGETINFO>(m->code), m->in, m->out);
        else
            got = GetInfoSPoly3(&this->m_rec, static_cast<EGETINFO>(m->code), m->in, m->out);
        if (got)
            return got;
    }
    return Base::Msg(MSG_EntGetInfo, MPPTR);
}

template <class Point>
GEXT3 CKvwSplinePolygon<Point>::HandleBox() const
{
    const GEXT3REC& box = m_extents.Box();
    return {box.lo, box.hi};
}

template <class Point>
void* CKvwSplinePolygon<Point>::OnCheckResize(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    GEXT3 box = HandleBox();
    return this->CheckResizeXT(pkt, &box);
}

// Every node is carried from the old handle box into the new one.
template <class Point>
void* CKvwSplinePolygon<Point>::OnPrepResize([[maybe_unused]] GPOINT2D* q)
{
    if constexpr (kFlat<Point>)
        return ResizeNodeList2(this, q, KvwSplineCount(this->m_rec), KvwSplineNodes(this->m_rec));
    return IM_RTN_NULL;
}

template class CKvwSplinePolygon<GPOINT2D>;
template class CKvwSplinePolygon<GPOINT3D>;
