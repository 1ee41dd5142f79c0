/*
 * Handles the group as messages over its own sub-list: drawing, extents, transforms, snap points
 * and listing all walk the members. A hit test stores the member found in m_hitChild, and the
 * double- and right-click handlers are then handed that id. m_box holds the members' measured box;
 * it is remeasured at every extents request and marked invalid on data changes and transforms. The
 * record is the common fields alone.
 */
#include "entities/symbols/CKvwGroup.h"

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr uint32_t kObjectMenuKind = 104;
constexpr uint32_t kTypeNameText = 149;

} // namespace

// The base is built without an owner; the group appends itself to the owner's list only when one
// is given.
CKvwGroup::CKvwGroup(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

IMObject* MakeKvwGroup(IMObject* doc, IMObject* owner)
{
    return new CKvwGroup(doc, owner);
}

void* CKvwGroup::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_GROUP);
    case MSG_EntType: return MRTNVAL(KVWREC_GROUP);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_DbDropRcv: return OnDropRcvSWO(MPPTR);
    case MSG_EntChgDraws: return OnEntChgDrawsThis(MPPTR);
    // m_hitChild is whatever the last hit test stored.
    case MSG_EntDblClick: return OnMembersClick(MSGID, EVT_DBLCLICK, MPPTR, m_hitChild);
    case MSG_EntRightClick: return OnMembersClick(MSGID, EVT_RIGHTCLICK, MPPTR, m_hitChild);
    // The hit test writes the id of the member found into m_hitChild.
    case MSG_EntHitTest: return OnMembersHitTest(MPPTR, &m_hitChild);
    case MSG_EntDataChanged:
        // The box is marked invalid, then the notice still goes on to the base.
        m_box.valid = 0;
        break;
    // The base's answer is cut down to true or null.
    case MSG_EntLeftClick: return CKvwEntity::Msg(MSGID, MPPTR) ? IM_RTN_TRUE : IM_RTN_NULL;
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return OnGetExtents();
    case MSG_EntListText: return OnListMembers(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSnapPoints: return OnSnapPoints(MPPTR);
    case MSG_MDMEnumObjData: return KvwEnumFields(this, MPPTR, u"group", {});
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return IM_RTN_NULL;
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

void* CKvwGroup::OnDraw(MSGP)
{
    if (auto* gp = static_cast<IMObject*>(MPPTR))
        DrawMembers(gp);
    return IM_RTN_NULL;
}

// Measured from the members at every request.
void* CKvwGroup::OnGetExtents()
{
    m_box = MeasureMembers();
    // Kept in m_box so the returned pointer outlives the call; null when the members give no valid
    // box.
    return m_box.valid ? &m_box : nullptr;
}

void* CKvwGroup::OnDuplicate(MSGP)
{
    CKvwGroup* copy = KvwNewDuplicate(this, MPPTR);
    // The copy remembers the same member as hit.
    copy->m_hitChild = m_hitChild;
    return static_cast<IEntity*>(copy);
}

void* CKvwGroup::OnTransform(MSGP)
{
    MPARMPTR(TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    TFormSublistEnts(m);
    // Moved members make the measured box stale.
    m_box.valid = 0;
    return IM_RTN_NULL;
}

void* CKvwGroup::OnSnapPoints(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    if (m) {
        if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
            while (IDbObject* child = walk->DbEnumNext()) {
                // Each member gets its own copy of the request, so no member sees what another
                // changed in it.
                MSGS_EntSnapPoints each = *m;
                child->Msg(MSG_EntSnapPoints, &each);
            }
        }
    }
    // The group sends itself a data change, which marks its box invalid.
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

// The common fields alone, in every version.
void* CKvwGroup::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [](CBlockReader&, uint32_t) { return true; });
}

void* CKvwGroup::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [](CBlockWriter&) {});
}
