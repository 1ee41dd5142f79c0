/*
 * Implements the group entity, whose members are the objects in its sublist. Drawing, extents,
 * list text, transforms and snapping walk those members. Clicks run the group's own event first,
 * then the event of the member found by the last hit test, whose id OnHitTest keeps in m_hitChild.
 * m_box holds the extents measured on request and is marked invalid when the data changes or a
 * transform runs. Its record is the common fields only, with no body.
 */
#include "entities/CKvwGroup.h"

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"

namespace {

// The group's object type is the entity bit combined with the group type by OR.
constexpr uint32_t kGroupObjType = kKvwEntityObjType | kKvwGroupType;
constexpr uint32_t kObjectMenuKind = 104;
constexpr uint32_t kTypeNameText = 149;

} // namespace

// As for the other entities, the owner appends the object itself rather than the base doing so.
CKvwGroup::CKvwGroup(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

// Makes a group in the document, appended to owner when one is given.
IMObject* MakeKvwGroup(IMObject* doc, IMObject* owner)
{
    return new CKvwGroup(doc, owner);
}

void* CKvwGroup::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(kGroupObjType);
    case MSG_EntType: return MRTNVAL(kKvwGroupType);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_DbDropRcv: return OnDropRcvSWO(MPPTR);
    case MSG_EntChgDraws: return OnEntChgDrawsThis(MPPTR);
    case MSG_EntDblClick: return OnClick(MSGID, EVT_DBLCLICK, MPPTR);
    case MSG_EntRightClick: return OnClick(MSGID, EVT_RIGHTCLICK, MPPTR);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntDataChanged:
        // After marking the box invalid, break falls through to CKvwEntity::Msg, so the base still
        // hears of the change.
        m_box.valid = 0;
        break;
    // The base's answer is reduced to true or null.
    case MSG_EntLeftClick: return CKvwEntity::Msg(MSGID, MPPTR) ? IM_RTN_TRUE : IM_RTN_NULL;
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return OnGetExtents();
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntSnapPoints: return OnSnapPoints(MPPTR);
    case MSG_MDMEnumObjData: return KvwEnumFields(this, MPPTR, u"group", {});
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    // A null size: no bytes follow the common fields.
    case MSG_DocRecSize: return IM_RTN_NULL;
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

bool CKvwGroup::RunEvent(IMObject* obj, uint32_t event, void* pkt)
{
    // Finds the object's handler for the event; true only when one is found and MSG_AtrPerform
    // answers true.
    MSGS_DbFindEvent find{event, nullptr};
    auto* found = static_cast<IDbObject*>(obj->Msg(MSG_DbFindEvent, &find));
    return found && MsgBool(found->Msg(MSG_AtrPerform, pkt));
}

// The group's own event first; a factory group runs no member's; then the
// member hit last, while it is still one of the group's members.
void* CKvwGroup::OnClick(uint32_t msg, uint32_t event, MSGP)
{
    if (RunEvent(this, event, MPPTR))
        return IM_RTN_TRUE;
    if (MsgBool(Msg(MSG_EntIsFactory, nullptr)))
        return IM_RTN_NULL;
    IMObject* doc = Document();
    // m_hitChild is the id kept by the last OnHitTest, 0 for none; the document's index turns it
    // back into an object.
    auto* child = m_hitChild && doc ? static_cast<IMObject*>(doc->Msg(MSG_IndexGet, MsgParm(m_hitChild))) : nullptr;
    // The parent check skips a member that has left the group since the hit test.
    if (child && child->Msg(MSG_DbParent, nullptr) == static_cast<IMObject*>(this) && RunEvent(child, event, MPPTR))
        return IM_RTN_TRUE;
    // With no event run, the base gets the original click message.
    return CKvwEntity::Msg(msg, MPPTR);
}

// The member drawn last wins; a hit on the excluded object is none.
void* CKvwGroup::OnHitTest(MSGP)
{
    MPARMPTR(const MSGS_EntHitTest*, m);
    // Reset before any early return, so a failed test leaves no stale member for OnClick to run.
    m_hitChild = 0;
    if (!m)
        return IM_RTN_NULL;
    auto* hit = static_cast<IMObject*>(OnEntHitTestSL(MPPTR));
    if (!hit || hit == m->exclude)
        return IM_RTN_NULL;
    // The member's id is kept, but the group itself is answered as the hit.
    m_hitChild = MsgU32(hit->Msg(MSG_DbId, nullptr));
    return static_cast<IMObject*>(this);
}

// A selected or erased group locks the processor's colours in its own
// highlight or background colour while its members draw.
void* CKvwGroup::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    const bool marked = MsgBool(Msg(MSG_DbIsErased, nullptr)) || MsgBool(Msg(MSG_DbIsSelected, nullptr));
    if (marked) {
        // Push and pop run under the same flag, so the processor is restored once the members have
        // drawn.
        SetupGeo(gp, FillSource::NoRecord);
        gp->Msg(MSG_GPPushNoDraw, nullptr);
    }
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext())
            child->Msg(MSG_EntDraw, gp);
    }
    if (marked)
        gp->Msg(MSG_GPPopNoDraw, nullptr);
    // Sent after every member has drawn, naming the group as the pick entity.
    gp->Msg(MSG_GPSetPickEnt, static_cast<IMObject*>(this));
    return IM_RTN_NULL;
}

// Measured from the members at every request.
void* CKvwGroup::OnGetExtents()
{
    // A fresh extents collector each request; when none can be made, null is answered and m_box is
    // left as it was.
    ObjRef<IGeoProc> ext(MakeGExtents());
    if (!ext)
        return IM_RTN_NULL;
    EnumSublistGeo(ext.Get());
    const auto* box = static_cast<const GEXT3REC*>(ext->Msg(MSG_GPGetExtents, nullptr));
    // No box from the collector gives a zeroed record whose valid is 0, so null is answered below.
    m_box = box ? *box : GEXT3REC{};
    // The argument false tells the base the extents are no longer invalid.
    Msg(MSG_DbSetExtInvalid, MsgParmBool(false));
    return m_box.valid ? &m_box : nullptr;
}

void* CKvwGroup::OnListText(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NULL;
    // The group's own properties come first, then each member's text.
    Msg(MSG_EntListProps, out);
    ListSublistEnts(out);
    return IM_RTN_NULL;
}

void* CKvwGroup::OnDuplicate(MSGP)
{
    CKvwGroup* copy = KvwNewDuplicate(this, MPPTR);
    // Only the id of the last hit member is copied here; this handler duplicates no member.
    copy->m_hitChild = m_hitChild;
    return static_cast<IEntity*>(copy);
}

void* CKvwGroup::OnTransform(MSGP)
{
    MPARMPTR(TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    // Every member is transformed; the box is marked invalid so the next request measures again.
    TFormSublistEnts(m);
    m_box.valid = 0;
    return IM_RTN_NULL;
}

void* CKvwGroup::OnSnapPoints(MSGP)
{
    MPARMPTR(const MSGS_EntSnapPoints*, m);
    if (m) {
        if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
            while (IDbObject* child = walk->DbEnumNext()) {
                // Each member gets its own copy of the request, so changes one member makes to it
                // cannot reach the next.
                MSGS_EntSnapPoints each = *m;
                child->Msg(MSG_EntSnapPoints, &each);
            }
        }
    }
    // Sent even with a null parameter, and it marks m_box invalid through Msg.
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

// The common fields alone, in every version.
void* CKvwGroup::OnReadRec(MSGP)
{
    // The body reads nothing and always succeeds.
    return KvwReadRecord(this, MPPTR, [](CBlockReader&, uint32_t) { return true; });
}

void* CKvwGroup::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [](CBlockWriter&) {});
}
