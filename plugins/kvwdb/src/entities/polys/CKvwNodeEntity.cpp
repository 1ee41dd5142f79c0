#include "entities/polys/CKvwNodeEntity.h"

#include <type_traits>

#include "base/KvwText.h"

namespace {

// A node list as every class makes it: grown 128 nodes at a time.
constexpr uint32_t kNodeGrow = 128;
constexpr uint32_t kNodeAlign = 8;

// The oldest files keep flat lists in the body of the curve record: the
// smoothing kind, the segment resolution and two float parameters before
// the count, the flags and a reserved byte after it, then float nodes.
constexpr size_t kOldCountAt = 10;
constexpr size_t kOldAfterCount = 2;

} // namespace

GPOINT2D KvwNodeDim<GPOINT2D>::Read(CBlockReader& in)
{
    GPOINT2D p{};
    p.x = in.GetF64();
    p.y = in.GetF64();
    return p;
}

void KvwNodeDim<GPOINT2D>::Write(CBlockWriter& out, const GPOINT2D& p)
{
    out.PutF64(p.x);
    out.PutF64(p.y);
}

GPOINT3D KvwNodeDim<GPOINT3D>::Read(CBlockReader& in)
{
    GPOINT3D p{};
    p.x = in.GetF64();
    p.y = in.GetF64();
    p.z = in.GetF64();
    return p;
}

void KvwNodeDim<GPOINT3D>::Write(CBlockWriter& out, const GPOINT3D& p)
{
    out.PutF64(p.x);
    out.PutF64(p.y);
    out.PutF64(p.z);
}

template <class Point>
CKvwNodeEntity<Point>::CKvwNodeEntity(IMObject* doc, IMObject* owner, const KvwNodeClass& cls)
    : CKvwEntity(doc, nullptr), m_class(cls), m_nodes(MakeArray(sizeof(Point), kNodeGrow, kNodeAlign))
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
    // The base took the properties before this object could answer for its
    // fill record; a ring takes them again with its fill.
    if (m_class.closed)
        Msg(MSG_EntSetProps, nullptr);
}

template <class Point>
CKvwNodeEntity<Point>::~CKvwNodeEntity()
{
    if (m_nodes)
        m_nodes->Release();
}

template <class Point>
void* CKvwNodeEntity<Point>::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY | m_class.type);
    case MSG_EntType: return MRTNVAL(m_class.type);
    case MSG_EntKindCode: return MRTNVAL(m_class.menuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(m_class.nameText));
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSnapPoints: return OnSnapPoints(MPPTR);
    case MSG_EntGetInfo: return OnGetInfo(MPPTR);
    case MSG_EntGetKeyPoint: return OnGetKeyPoint(MPPTR);
    case MSG_EntRightClick: return OnDfltRightClick(MPPTR);
    case MSG_EntGetFillRec:
    case MSG_FStyleGetFillRec: return Fill();
    case MSG_FStyleSetFillRec: return OnSetFillRec(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize();
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

template <class Point>
IArray* CKvwNodeEntity<Point>::NodeList() const
{
    return m_nodes && m_nodes->ArrayElemSize() == sizeof(Point) ? m_nodes : nullptr;
}

template <class Point>
uint32_t CKvwNodeEntity<Point>::NodeCount() const
{
    IArray* list = NodeList();
    return list ? list->ArrayCount() : 0;
}

template <class Point>
Point* CKvwNodeEntity<Point>::Nodes() const
{
    IArray* list = NodeList();
    return list && list->ArrayCount() ? static_cast<Point*>(list->ArrayData()) : nullptr;
}

template <class Point>
void CKvwNodeEntity<Point>::TakeList(IArray* list)
{
    if (list == m_nodes)
        return;
    if (m_nodes)
        m_nodes->Release();
    m_nodes = list;
}

template <class Point>
void* CKvwNodeEntity<Point>::Fill()
{
    return m_class.closed ? &m_fill : IM_RTN_NULL;
}

template <class Point>
void* CKvwNodeEntity<Point>::OnSetFillRec(MSGP)
{
    MPARMPTR(const MSGS_FStyleFillRec*, rec);
    if (m_class.closed && rec)
        m_fill = *rec;
    return IM_RTN_NULL;
}

// The common properties, then one line per node (a ring's closing node
// too), then a line feed. The listing grows with the list.
template <class Point>
void* CKvwNodeEntity<Point>::OnListText(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NULL;
    Msg(MSG_EntListProps, out);
    const char16_t* format = KvwText(m_class.listText);
    const Point* p = Nodes();
    for (uint32_t i = 0, n = NodeCount(); format && i < n; ++i)
        StrFormat(out, Dim::kListTypes, format, static_cast<int32_t>(i), &p[i]);
    out->StrAppendLF();
    return IM_RTN_NULL;
}

template <class Point>
void* CKvwNodeEntity<Point>::OnTransform(MSGP)
{
    MPARMPTR(const TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    Point* p = Nodes();
    for (uint32_t i = 0, n = NodeCount(); i < n; ++i)
        Dim::TForm(m, &p[i]);
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

// The grid moves each node in place; the object is told its data changed
// whatever the flags.
template <class Point>
void* CKvwNodeEntity<Point>::OnSnapPoints(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    if (m && m->collector && (m->flags & 1) != 0) {
        Point* p = Nodes();
        for (uint32_t i = 0, n = NodeCount(); i < n; ++i)
            m->collector->Msg(Dim::kSnap, &p[i]);
    }
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

// Measured along the list; a ring's closing node makes its last segment
// run back to the first node.
template <class Point>
void* CKvwNodeEntity<Point>::OnGetInfo(MSGP)
{
    MPARMPTR(MSGS_EntGetInfo*, m);
    if (m && Dim::Info(NodeList(), m_class.closed, static_cast<EGETINFO>(m->code), m->in, m->out))
        return IM_RTN_TRUE;
    return CKvwEntity::Msg(MSG_EntGetInfo, MPPTR);
}

// Key point n is node n.
template <class Point>
void* CKvwNodeEntity<Point>::OnGetKeyPoint(MSGP)
{
    MPARMPTR(const MSGS_EntGetLinkPt*, m);
    const uint32_t which = m ? static_cast<uint32_t>(m->index) : 0;
    if (!m || which >= NodeCount())
        return IM_RTN_FALSE;
    const GPOINT3D pt = Dim::Point3(Nodes()[which]);
    return KvwAnswerKeyPoint(MPPTR, &pt);
}

template <class Point>
bool CKvwNodeEntity<Point>::SetNode(int32_t index, const Point& p)
{
    const int64_t n = NodeCount();
    int64_t at = index;
    if (m_class.closed && at == 0)
        at = n - 1;
    if (at < 0 || at >= n)
        return false;
    Point* nodes = Nodes();
    nodes[at] = p;
    if (m_class.closed && at + 1 == n)
        nodes[0] = p;
    return true;
}

// The object keeps a copy; a list of other nodes is refused.
template <class Point>
void* CKvwNodeEntity<Point>::OnSetNodes(MSGP)
{
    MPARMPTR(const MSGS_EntSetNodes*, m);
    if (!m || m->index != 0 || !m->nodes || m->nodes->ArrayElemSize() != sizeof(Point))
        return IM_RTN_NULL;
    IArray* copy = m->nodes->ArrayCopy();
    if (!copy)
        return IM_RTN_NULL;
    TakeList(copy);
    return copy;
}

template <class Point>
void* CKvwNodeEntity<Point>::OnGetNodes(MSGP)
{
    return MPPTR ? IM_RTN_NULL : NodeList();
}

template <class Point>
void* CKvwNodeEntity<Point>::OnEnumData(MSGP)
{
    return KvwEnumFields(this, MPPTR, m_class.tag, {{Dim::kKey, &m_nodes, Dim::kListType}});
}

// The count is a signed 16-bit number: a negative one, or nodes that run
// past the record, refuse the record. The oldest files keep 2-D lists as
// floats, a ring without its closing node, which is added here.
template <class Point>
IArray* CKvwNodeEntity<Point>::ReadNodes(CBlockReader& in, uint32_t version) const
{
    const bool old = std::is_same_v<Point, GPOINT2D> && version < KVW_V25;
    if (old)
        in.Skip(kOldCountAt);
    const auto n = static_cast<int16_t>(in.Get16());
    if (old)
        in.Skip(kOldAfterCount);
    const size_t nodeBytes = old ? 2 * sizeof(float) : sizeof(Point);
    if (!in.Ok() || n < 0 || in.Left() / nodeBytes < static_cast<size_t>(n))
        return nullptr;
    ObjRef<IArray> list(MakeArray(sizeof(Point), kNodeGrow, kNodeAlign));
    const uint32_t closing = old && m_class.closed && n > 0 ? 1 : 0;
    if (!list || !list->ArrayAddCount(n + static_cast<int32_t>(closing)))
        return nullptr;
    auto* p = static_cast<Point*>(list->ArrayData());
    for (int16_t i = 0; i < n; ++i) {
        if constexpr (std::is_same_v<Point, GPOINT2D>) {
            if (old) {
                p[i].x = in.GetF32();
                p[i].y = in.GetF32();
                continue;
            }
        }
        p[i] = Dim::Read(in);
    }
    if (closing)
        p[n] = p[0];
    return in.Ok() ? list.Detach() : nullptr;
}

template <class Point>
void* CKvwNodeEntity<Point>::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t version) {
        IArray* list = ReadNodes(in, version);
        if (list)
            TakeList(list);
        return list != nullptr;
    });
}

template <class Point>
void* CKvwNodeEntity<Point>::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    // A list the count cannot hold is not written: the writer asked the
    // size first and refused the object.
    if (NodeCount() > kKvwMaxNodes)
        return m ? m->cursor : IM_RTN_NULL;
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) {
        const uint32_t n = NodeCount();
        const Point* p = Nodes();
        out.Put16(static_cast<uint16_t>(n));
        for (uint32_t i = 0; i < n; ++i)
            Dim::Write(out, p[i]);
    });
}

template <class Point>
void* CKvwNodeEntity<Point>::OnRecSize()
{
    const uint32_t n = NodeCount();
    if (n > kKvwMaxNodes)
        return MRTNVAL(kKvwRecCannotStore);
    return MRTNVAL(sizeof(uint16_t) + sizeof(Point) * n);
}

template class CKvwNodeEntity<GPOINT2D>;
template class CKvwNodeEntity<GPOINT3D>;
