/*
 * Base of the spline and Bézier objects in 2-D and 3-D: it owns the curve record with its node
 * list and answers identity, listing, transform, metadata and file messages from the class
 * description. Splines alone also take the setters of kind, resolution, parameters and nodes. Each
 * setter and each transform goes through SetterChanged or ForgetBox, so that a subclass which
 * keeps a box forgets it.
 */
#include "entities/splines/CKvwSplineEntity.h"

#include <type_traits>

#include "base/KvwText.h"
#include "entities/polys/CKvwNodeEntity.h"

namespace {

constexpr uint32_t kCubicKind = 1;
constexpr char16_t kCubicName[] = u"Cubic B-Spline";
constexpr char16_t kParabolicName[] = u"Parabolic B-Spline";
// The stored count of a Bézier curve is unsigned.
constexpr uint32_t kBezierMaxNodes = 65535;

// Chooses at compile time between the 2-D and 3-D message numbers and parameter shapes.
template <class Point>
constexpr bool kFlat = std::is_same_v<Point, GPOINT2D>;

} // namespace

template <class Point>
CKvwSplineEntity<Point>::CKvwSplineEntity(IMObject* doc, IMObject* owner, const KvwSplineClass& cls)
    : CKvwEntity(doc, nullptr), m_class(cls)
{
    // The record owns this list, and the destructor releases it; the object joins the owner's list
    // only when an owner is given.
    m_rec.nodes = KvwMakeNodeList<Point>();
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

template <class Point>
CKvwSplineEntity<Point>::~CKvwSplineEntity()
{
    if (m_rec.nodes)
        m_rec.nodes->Release();
}

template <class Point>
void* CKvwSplineEntity<Point>::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY | m_class.type);
    case MSG_EntType: return MRTNVAL(m_class.type);
    case MSG_EntKindCode: return MRTNVAL(m_class.menuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(m_class.nameText));
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize();
    }
    // A Bézier curve stops here: its kind, resolution, parameters, key points and nodes are not
    // handled by this class, so those messages go straight to the entity base.
    if (m_class.bezier)
        return CKvwEntity::Msg(MSGID, MPPTR);
    switch (MSGID) {
    // A spline has no key points.
    case MSG_EntGetKeyPoint: return IM_RTN_FALSE;
    case MSG_EntSetInt: return OnSetInt(MPPTR);
    case MSG_EntSetRadius2: return OnSetParam(MPPTR);
    // These labels are constant expressions picked by the point type, so one switch serves both
    // instantiations.
    case kFlat<Point> ? MSG_EntSetPoint2 : MSG_EntSetPoint3: return OnSetPoint(MPPTR);
    case kFlat<Point> ? MSG_EntSetNodes2 : MSG_EntSetNodes3: return OnSetNodes(MPPTR);
    case kFlat<Point> ? MSG_EntGetNodes2 : MSG_EntGetNodes3: return OnGetNodes(MPPTR);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

template <class Point>
uint32_t CKvwSplineEntity<Point>::MaxNodes() const
{
    // A Bézier record's count is capped at 65535; other curves use the shared node limit.
    return m_class.bezier ? kBezierMaxNodes : kKvwMaxNodes;
}

template <class Point>
void CKvwSplineEntity<Point>::SetterChanged()
{
    // A flat curve also marks its extents invalid; every curve then drops any box it keeps.
    if constexpr (kFlat<Point>)
        Msg(MSG_DbSetExtInvalid, MsgParmBool(true));
    ForgetBox();
}

// The common properties, the curve's line, one line per node, a line feed.
template <class Point>
void* CKvwSplineEntity<Point>::OnListText(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NULL;
    Msg(MSG_EntListProps, out);
    // The resolution goes out as a signed integer for the format's i field.
    const auto res = static_cast<int32_t>(m_rec.res);
    if (const char16_t* line = KvwText(m_class.listText)) {
        // A Bézier line has no kind name; a spline names Cubic for kind 1 and Parabolic for any
        // other kind, so kind 2 lists as Parabolic B-Spline.
        if (m_class.bezier)
            StrFormat(out, u"+vvi", line, m_rec.start, m_rec.end, res);
        else
            StrFormat(out, u"+svvi", line, m_rec.kind == kCubicKind ? kCubicName : kParabolicName, m_rec.start,
                m_rec.end, res);
    }
    const char16_t* node = KvwText(m_class.nodeText);
    const Point* p = KvwSplineNodes(m_rec);
    // Without a node text no node lines are written, but the closing line feed still is.
    for (uint32_t i = 0, n = KvwSplineCount(m_rec); node && i < n; ++i) {
        // Bare nodes list only the point; the others put the node's index before it.
        if (m_class.bareNodes)
            StrFormat(out, KvwNodeDim<Point>::kBareListTypes, node, &p[i]);
        else
            StrFormat(out, KvwNodeDim<Point>::kListTypes, node, static_cast<int32_t>(i), &p[i]);
    }
    out->StrAppendLF();
    return IM_RTN_NULL;
}

template <class Point>
void* CKvwSplineEntity<Point>::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    Point* p = KvwSplineNodes(m_rec);
    for (uint32_t i = 0, n = KvwSplineCount(m_rec); i < n; ++i)
        KvwNodeDim<Point>::TForm(m, &p[i]);
    // Every node has moved, so a kept box no longer fits.
    ForgetBox();
    return IM_RTN_NULL;
}

// Index 0 the kind, 1 the resolution, each kept within its stored byte.
template <class Point>
void* CKvwSplineEntity<Point>::OnSetInt(MSGP)
{
    MPARMPTR(const MSGS_EntSetInt*, m);
    if (!m || (m->index != 0 && m->index != 1))
        return IM_RTN_FALSE;
    // A negative value becomes 0, so -3 sets 0; the clamp then brings a large value within its
    // stored byte.
    const uint32_t v = m->value < 0 ? 0 : static_cast<uint32_t>(m->value);
    (m->index == 0 ? m_rec.kind : m_rec.res) = v;
    KvwSplineClamp(m_rec);
    SetterChanged();
    return IM_RTN_TRUE;
}

// Index 0 the start parameter, 1 the end.
template <class Point>
void* CKvwSplineEntity<Point>::OnSetParam(MSGP)
{
    MPARMPTR(const MSGS_EntSetValue*, m);
    if (!m || (m->index != 0 && m->index != 1))
        return IM_RTN_FALSE;
    (m->index == 0 ? m_rec.start : m_rec.end) = m->d;
    SetterChanged();
    return IM_RTN_TRUE;
}

// The box is out of date before the index is looked at.
template <class Point>
void* CKvwSplineEntity<Point>::OnSetPoint(MSGP)
{
    SetterChanged();
    Point p{};
    int32_t index = -1;
    // A 2-D point arrives in MSGS_EntSetPoint2, a 3-D one in the pt3 field of MSGS_EntSetValue; a
    // null parameter leaves the index at -1, which is refused.
    if constexpr (kFlat<Point>) {
        MPARMPTR(const MSGS_EntSetPoint2*, m);
        if (m) {
            index = m->index;
            p = m->pt;
        }
    } else {
        MPARMPTR(const MSGS_EntSetValue*, m);
        if (m) {
            index = m->index;
            p = m->pt3;
        }
    }
    // Only an existing node is replaced and the list never grows: with 5 nodes, index 5 is
    // refused.
    if (index < 0 || static_cast<uint32_t>(index) >= KvwSplineCount(m_rec))
        return IM_RTN_FALSE;
    KvwSplineNodes(m_rec)[index] = p;
    return IM_RTN_TRUE;
}

// The object keeps a copy; a list of other nodes is refused.
template <class Point>
void* CKvwSplineEntity<Point>::OnSetNodes(MSGP)
{
    MPARMPTR(const MSGS_EntSetNodes*, m);
    if (!m || m->index != 0)
        return IM_RTN_NULL;
    // Any request for index 0 forgets the box, even one then refused for its element size.
    SetterChanged();
    // The element size must match the point type, so a 3-D list is refused by a 2-D object.
    if (!m->nodes || m->nodes->ArrayElemSize() != sizeof(Point))
        return IM_RTN_NULL;
    IArray* copy = m->nodes->ArrayCopy();
    if (!copy)
        return IM_RTN_NULL;
    // The old list is released only once the copy exists, so a failed copy leaves the nodes as
    // they were.
    if (m_rec.nodes)
        m_rec.nodes->Release();
    m_rec.nodes = copy;
    return copy;
}

template <class Point>
void* CKvwSplineEntity<Point>::OnGetNodes(MSGP)
{
    // Only a null parameter gets the node list; any other argument gets null.
    return MPPTR ? IM_RTN_NULL : KvwSplineList(m_rec);
}

template <class Point>
void* CKvwSplineEntity<Point>::OnEnumData(MSGP)
{
    // The fields point into the record itself, so values set through the metadata manager land in
    // it directly.
    return KvwEnumFields(this, MPPTR, m_class.tag,
        {{u"smtype", &m_rec.kind, MDT_UINT32}, {u"segres", &m_rec.res, MDT_UINT32},
            {u"startparm", &m_rec.start, MDT_DOUBLE}, {u"endparm", &m_rec.end, MDT_DOUBLE},
            {KvwNodeDim<Point>::kKey, &m_rec.nodes, KvwNodeDim<Point>::kListType}});
}

template <class Point>
void* CKvwSplineEntity<Point>::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        // The reader calls back with the block and file version, and the Bézier flag goes to the
        // spline reader with them.
        return KvwReadSpline(in, version, m_class.bezier, m_rec);
    });
}

template <class Point>
void* CKvwSplineEntity<Point>::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    // A list the count cannot hold is not written: the writer asked the
    // size first and refused the object.
    if (KvwSplineCount(m_rec) > MaxNodes())
        return m ? m->cursor : IM_RTN_NULL;
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) { KvwWriteSpline(out, m_rec); });
}

template <class Point>
void* CKvwSplineEntity<Point>::OnRecSize()
{
    // The size uses the same limit as the write, so both agree on which lists are too long.
    return MRTNVAL(KvwSplineSize(m_rec, MaxNodes()));
}

// Both point types are instantiated here, because the member definitions live only in this file.
template class CKvwSplineEntity<GPOINT2D>;
template class CKvwSplineEntity<GPOINT3D>;
