#include "entities/polys/CKvwPath2.h"

#include <algorithm>

#include "base/IdRoom.h"

namespace {

const KvwNodeClass kPath2Class{KVWREC_PATH2, 111, 115, 116, u"path2", false};

// The two parts of the last split: a split answers a pointer to them, and
// the caller reads them at once (only the user-interface thread splits).
IEntity* s_splitPair[2] = {};

GPOINT2D Flat(const GPOINT3D& p)
{
    return {p.x, p.y};
}

} // namespace

CKvwPath2::CKvwPath2(IMObject* doc, IMObject* owner) : CKvwNodeEntity2(doc, owner, kPath2Class) {}

IMObject* MakeKvwPath2(IMObject* doc, IMObject* owner)
{
    return new CKvwPath2(doc, owner);
}

void* CKvwPath2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntSplitAt: return OnSplitAt(MPPTR);
    case MSG_EntPart: return OnPart(MPPTR);
    }
    return CKvwNodeEntity2::Msg(MSGID, MPPTR);
}

// The copy starts with the box of the path it copies.
void* CKvwPath2::OnDuplicate(MSGP)
{
    auto* copy = static_cast<CKvwPath2*>(static_cast<IEntity*>(DuplicateWithNodes(this, MPPTR)));
    if (!copy)
        return IM_RTN_NULL;
    copy->m_extents.CopyFrom(m_extents);
    return static_cast<IEntity*>(copy);
}

CKvwPath2* CKvwPath2::Copy()
{
    MSGS_EntDuplicate dup{0, nullptr};
    return static_cast<CKvwPath2*>(static_cast<IEntity*>(OnDuplicate(&dup)));
}

// A t that is not a number lies in no range and has no point.
bool CKvwPath2::PointAt(double t, GPOINT3D* at, uint32_t* segment)
{
    IArray* list = NodeList();
    return NodeCount() >= 2 && GetInfoNList2(list, false, EGI_PT_AT_T, &t, at) &&
        GetInfoNList2(list, false, EGI_SEGMENT, at, segment);
}

// Only inside the path (both ends excluded) and on a path of two nodes or
// more; the path itself is not changed, the caller replaces it.
void* CKvwPath2::OnSplitAt(MSGP)
{
    MPARMPTR(const double*, tp);
    if (!tp || !(*tp > 0.0 && *tp < 1.0))
        return IM_RTN_NULL;
    GPOINT3D at{};
    uint32_t s = 0;
    if (!PointAt(*tp, &at, &s))
        return IM_RTN_NULL;
    const GPOINT2D cut = Flat(at);
    const uint32_t n = NodeCount();
    // Both halves or neither: the drawing must have ids for two copies.
    if (!KvwRoomForIds(Document(), 2))
        return IM_RTN_NULL;
    CKvwPath2* first = Copy();
    CKvwPath2* second = Copy();
    if (!first || !second)
        return IM_RTN_NULL;
    // The first keeps the nodes up to the segment and ends at the cut.
    IArray* a = first->NodeList();
    IArray* b = second->NodeList();
    if (!a || !b)
        return IM_RTN_NULL;
    if (n > s + 1)
        a->ArrayDelete(n - s - 1, s + 1);
    a->ArrayAppend(&cut, 1);
    // The second starts at the cut with the nodes after the segment.
    b->ArrayDelete(s + 1, 0);
    b->ArrayInsert(&cut, 1, 0);
    first->Msg(MSG_EntDataChanged, nullptr);
    second->Msg(MSG_EntDataChanged, nullptr);
    s_splitPair[0] = first;
    s_splitPair[1] = second;
    return s_splitPair;
}

// The part from t1 to t2 (t1 before t2). Both points are asked first: a
// part that cannot be had leaves no copy behind.
void* CKvwPath2::OnPart(MSGP)
{
    MPARMPTR(const MSGS_EntPart*, m);
    GPOINT3D p1{}, p2{};
    uint32_t s1 = 0, s2 = 0;
    if (!m || !PointAt(m->t1, &p1, &s1) || !PointAt(m->t2, &p2, &s2))
        return IM_RTN_NULL;
    const uint32_t last = NodeCount() - 2;
    s2 = std::min(s2, last);
    // Parameters given the wrong way round keep the one segment of the later.
    s1 = std::min(s1, s2);
    CKvwPath2* part = Copy();
    if (!part)
        return IM_RTN_NULL;
    IArray* list = part->NodeList();
    if (!list)
        return IM_RTN_NULL;
    list->ArrayDelete(last - s2, s2 + 2);
    *static_cast<GPOINT2D*>(list->ArrayAt(s2 + 1)) = Flat(p2);
    list->ArrayDelete(s1, 0);
    *static_cast<GPOINT2D*>(list->ArrayAt(0)) = Flat(p1);
    part->Msg(MSG_EntDataChanged, nullptr);
    return static_cast<IEntity*>(part);
}
