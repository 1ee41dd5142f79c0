/*
 * Keeps a list of object ids on an entity and forwards a message to each listed object still found
 * in the owner's document. Ids come and go through messages, an id already present is not added
 * again, and the record stores a count word followed by one word per id. A send walks the list by
 * index and drops ids whose object is gone. If the list ends empty, the attribute removes itself
 * from the database, clears its parent and drops a reference. The two-argument maker reuses the
 * entity's existing list before it makes one.
 */
#include "attributes/CAtrNotify.h"

#include <unordered_set>
#include <vector>

namespace {

constexpr uint32_t kListHead = 1101;
constexpr uint32_t kListId = 1102;
// The id array grows by this many entries at a time.
constexpr uint32_t kIdGrow = 16;

IArray* MakeIdArray()
{
    return MakeArray(sizeof(uint32_t), kIdGrow, alignof(uint32_t));
}

} // namespace

// The id array is made before MadeUndoable runs, so the list is complete when it joins undo.
CAtrNotify::CAtrNotify(IMObject* owner) : CAttribute(owner, ATRKIND_NOTIFY), m_ids(MakeIdArray())
{
    MadeUndoable();
}

CAtrNotify::~CAtrNotify()
{
    if (m_ids)
        m_ids->Release();
}

void* CAtrNotify::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_AtrSetData: return OnAddId(MPPTR);
    case MSG_AtrGetData: return OnRemoveId(MPPTR);
    case MSG_AtrEventType: return OnSend(MPPTR);
    case MSG_EntAddLinked: return OnAddLinked(MPPTR);
    }
    return MSGFWDBASE(CAttribute, MSGID);
}

void* CAtrNotify::OnAddId(MSGP)
{
    // Duplicates are refused: adding 7 to [3, 7] leaves [3, 7]. This keeps each id unique, which
    // OnRemoveId relies on.
    const uint32_t id = MsgU32(MPPTR);
    const uint32_t* ids = Ids();
    for (uint32_t i = 0, n = Count(); i < n; ++i)
        if (ids[i] == id)
            return IM_RTN_NOTHING;
    if (m_ids)
        m_ids->ArrayAppend(&id, 1);
    return IM_RTN_NOTHING;
}

// Stops at the first match; since OnAddId keeps ids unique, that one match is the only one.
void* CAtrNotify::OnRemoveId(MSGP)
{
    const uint32_t id = MsgU32(MPPTR);
    const uint32_t* ids = Ids();
    for (uint32_t i = 0, n = Count(); i < n; ++i) {
        if (ids[i] == id) {
            m_ids->ArrayDelete(1, i);
            break;
        }
    }
    return IM_RTN_NOTHING;
}

IMObject* CAtrNotify::Lookup(uint32_t id)
{
    // Ids resolve through the document's index, so an id whose object has left the document gives
    // null.
    auto* doc = static_cast<IMObject*>(Msg(MSG_EntGetDoc, nullptr));
    return doc ? static_cast<IMObject*>(doc->Msg(MSG_IndexGet, MsgParm(id))) : nullptr;
}

void* CAtrNotify::OnSend(MSGP)
{
    MPARMPTR(const MSGS_AtrNotifySend*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // A listed object's answer may reach back here; the list stays alive
    // until the walk is over.
    AddRef();
    ObjRef<IMObject> hold(this);
    // By index, read afresh each step: a receiver may add or remove ids.
    for (uint32_t i = 0; i < Count();) {
        IMObject* target = Lookup(Ids()[i]);
        if (!target) {
            m_ids->ArrayDelete(1, i);   // the entry behind moves into place
            continue;
        }
        target->Msg(m->msg, m->parm);
        ++i;
    }
    // The m_parent test means a list that has already left its owner does not remove or release
    // itself a second time.
    if (Count() == 0 && m_parent) {
        // Nobody left to tell: the list leaves its owner and the owner's
        // reference goes with it.
        Msg(MSG_DbRemove, nullptr);
        m_parent = nullptr;
        Release();
    }
    return IM_RTN_NOTHING;
}

void* CAtrNotify::OnAddLinked(MSGP)
{
    MPARMPTR(ISelSet*, set);
    if (!set)
        return IM_RTN_NOTHING;
    // Ids with no object are skipped here but stay in the list; only a send prunes them.
    for (uint32_t i = 0; i < Count(); ++i)
        if (IMObject* o = Lookup(Ids()[i]))
            set->SSAdd(o);
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Record, listing, metadata, duplication.

uint32_t CAtrNotify::BodySize() const
{
    // One word for the count plus one per id; three ids give 4 × 4 = 16 bytes.
    return sizeof(uint32_t) * (1 + Count());
}

void CAtrNotify::WriteBody(uint8_t** cursor) const
{
    const uint32_t n = Count();
    AtrPutU32(cursor, n);
    const uint32_t* ids = Ids();
    for (uint32_t i = 0; i < n; ++i)
        AtrPutU32(cursor, ids[i]);
}

bool CAtrNotify::ReadBody(AtrReader& in)
{
    uint32_t n = 0;
    // The count must fit in what is left of the record. With 10 bytes left, 10 / 4 = 2 words, so a
    // count of 3 is refused before anything is read or cleared.
    if (!in.U32(&n) || in.Left() / sizeof(uint32_t) < n || !m_ids)
        return false;
    // A damaged list that names an id twice still holds it once (the first).
    std::vector<uint32_t> ids;
    ids.reserve(n);
    std::unordered_set<uint32_t> seen;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t id = 0;
        // The check above already ensured that n words are present, so each read stays inside the
        // record.
        in.U32(&id);
        if (seen.insert(id).second)
            ids.push_back(id);
    }
    // Clearing only after a good read means a refused record leaves the old list in place.
    m_ids->ArrayClear();
    if (!ids.empty())
        m_ids->ArrayAppend(ids.data(), static_cast<uint32_t>(ids.size()));
    return true;
}

void CAtrNotify::ListText(IStr* out)
{
    AppendListing(out, kListHead, u"i", static_cast<int32_t>(Count()));
    for (uint32_t i = 0; i < Count(); ++i)
        AppendListing(out, kListId, u"i", static_cast<int32_t>(Ids()[i]));
}

void CAtrNotify::EnumFields(MDPARM* parm, IMObject* mdm)
{
    uint32_t* ids = Ids();
    // Each id is reported as its own "object_id" field, pointing into the array's storage.
    for (uint32_t i = 0, n = Count(); i < n; ++i)
        ReportField(parm, mdm, u"object_id", &ids[i], MDT_ID, 1);
}

CAttribute* CAtrNotify::MakeEmpty(IMObject* owner) const
{
    return new CAtrNotify(owner);
}

void CAtrNotify::CopyFrom(const CAttribute& source)
{
    const auto& from = static_cast<const CAtrNotify&>(source);
    // A source without an array gives an empty one; if no array can be made, the old list stays.
    IArray* copy = from.m_ids ? from.m_ids->ArrayCopy() : MakeIdArray();
    if (!copy)
        return;
    if (m_ids)
        m_ids->Release();
    m_ids = copy;
}

// ---------------------------------------------------------------------------
// Makers.

IAttribute* MakeAtrNotify(IEntity* entity)
{
    return entity ? new CAtrNotify(entity) : nullptr;
}

IAttribute* MakeAtrNotify(IEntity* entity, IMObject* object)
{
    if (!entity)
        return nullptr;
    // One list per entity.
    IAttribute* list = entity->DbFindAtr(ATRKIND_NOTIFY, nullptr);
    if (!list)
        list = MakeAtrNotify(entity);
    // The object's database id goes in through AtrSetData; an id already listed is left as is.
    if (object)
        list->AtrSetData(MsgParm(MsgU32(object->Msg(MSG_DbId, nullptr))));
    return list;
}
