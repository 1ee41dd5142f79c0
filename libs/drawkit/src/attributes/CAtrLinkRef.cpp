/*
 * Keeps a link from the owner entity to a point on another entity of the same document. The link
 * names the target by id, gives a query type with an input point, and keeps the point last found.
 * Msg answers generic attribute messages: data and point requests return the link or its point
 * only when their parameter equals m_useid. Perform makes the target notify the owner of changes,
 * and a data-change notice asks the target to refresh the stored point.
 */
#include "attributes/CAtrLinkRef.h"

namespace {

constexpr uint32_t kListLinkRef = 1103;
constexpr uint32_t kRefTypeDisplay = 815;
// The stored body: useid, refid, reftype and two points.
constexpr uint32_t kLinkBody = 3 * sizeof(uint32_t) + 6 * sizeof(double);

// The reference types offered by name. Every value has a name of its own, so
// that a value looked up by its name comes back as itself (files store the
// number; an export and import through names must not turn end-point links
// into mid-point ones).
constexpr char16_t kRefTypeNames[] = u"Pt_at_t\0Org_Pt\0Mid_Pt\0End_Pt\0Cen_Pt\0Length\0Link_Pt\0";
// -1 ends the list; RefTypeName walks the names in step with these values.
constexpr int32_t kRefTypeValues[] = {0, 12, 13, 14, 15, 16, 18, -1};

} // namespace

CAtrLinkRef::CAtrLinkRef(IMObject* owner) : CAttribute(owner, ATRKIND_LINKREF)
{
    MadeUndoable();
}

void* CAtrLinkRef::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_AtrSetData: return OnSetData(MPPTR);
    case MSG_AtrGetData: return OnGetLink(MPPTR);
    case MSG_AtrEventType: return OnGetPoint(MPPTR);
    case MSG_AtrPerform: return OnRegister();
    case MSG_AtrNotifyDataChanged: return OnResolve();
    }
    return MSGFWDBASE(CAttribute, MSGID);
}

const char16_t* CAtrLinkRef::RefTypeName(uint32_t reftype)
{
    const char16_t* name = kRefTypeNames;
    for (const int32_t* v = kRefTypeValues; *v >= 0; ++v) {
        // For example, 14 is the fourth value, so three names are skipped and "End_Pt" is
        // answered.
        if (static_cast<uint32_t>(*v) == reftype)
            return name;
        while (*name)
            ++name;
        ++name;
    }
    return u"";
}

void* CAtrLinkRef::OnSetData(MSGP)
{
    MPARMPTR(const MSGS_AtrLinkSet*, m);
    // A null request or link leaves the attribute unchanged; otherwise the link is copied by
    // value.
    if (!m || !m->link)
        return IM_RTN_NOTHING;
    m_link = *m->link;
    m_useid = m->useid;
    return IM_RTN_NOTHING;
}

void* CAtrLinkRef::OnGetLink(MSGP)
{
    // A parameter other than m_useid answers null, so one owner can keep several links apart by
    // their use ids.
    return MsgU32(MPPTR) == m_useid ? &m_link : nullptr;
}

void* CAtrLinkRef::OnGetPoint(MSGP)
{
    return MsgU32(MPPTR) == m_useid ? &m_link.refpt : nullptr;
}

IMObject* CAtrLinkRef::Referenced()
{
    // A refid of 0 means no target, so the document index is never asked.
    if (m_link.refid == 0)
        return nullptr;
    auto* doc = static_cast<IMObject*>(Msg(MSG_EntGetDoc, nullptr));
    return doc ? static_cast<IMObject*>(doc->Msg(MSG_IndexGet, MsgParm(m_link.refid))) : nullptr;
}

void* CAtrLinkRef::OnRegister()
{
    // The referenced entity tells the owner when it changes.
    auto* target = dynamic_cast<IEntity*>(Referenced());
    // Nothing is registered when the target is gone or is not an entity.
    if (target && m_parent)
        MakeAtrNotify(target, m_parent);
    return IM_RTN_NOTHING;
}

void* CAtrLinkRef::OnResolve()
{
    if (IMObject* target = Referenced()) {
        // Passes the query type with pointers to linkref and refpt, so the target can write the
        // point it finds straight into m_link.
        MSGS_EntGetInfo q{m_link.reftype, &m_link.linkref, &m_link.refpt};
        target->Msg(MSG_EntGetInfo, &q);
    }
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Record, listing, metadata, duplication.

uint32_t CAtrLinkRef::BodySize() const
{
    // 60 bytes: three 32-bit words and two points of three doubles, in the order WriteBody puts
    // them.
    return kLinkBody;
}

void CAtrLinkRef::WriteBody(uint8_t** cursor) const
{
    AtrPutU32(cursor, m_useid);
    AtrPutU32(cursor, m_link.refid);
    AtrPutU32(cursor, m_link.reftype);
    AtrPutPoint(cursor, m_link.linkref);
    AtrPutPoint(cursor, m_link.refpt);
}

bool CAtrLinkRef::ReadBody(AtrReader& in)
{
    // Into a copy first: a body cut short leaves the link as it was.
    uint32_t useid = 0;
    LINKID link{};
    if (!(in.U32(&useid) && in.U32(&link.refid) && in.U32(&link.reftype) && in.Point(&link.linkref) &&
          in.Point(&link.refpt)))
        return false;
    m_useid = useid;
    m_link = link;
    return true;
}

void CAtrLinkRef::ListText(IStr* out)
{
    // "iiszz": use id and refid as integers, the type's name, then the two points.
    AppendListing(out, kListLinkRef, u"iiszz", static_cast<int32_t>(m_useid), static_cast<int32_t>(m_link.refid),
                  RefTypeName(m_link.reftype), &m_link.linkref, &m_link.refpt);
}

void CAtrLinkRef::EnumFields(MDPARM* parm, IMObject* mdm)
{
    ReportField(parm, mdm, u"useid", &m_useid, MDT_UINT32, 0);
    ReportField(parm, mdm, u"refid", &m_link.refid, MDT_ID, 1);
    ReportField(parm, mdm, u"reftype", &m_link.reftype, MDT_ENUM, 0, kRefTypeNames, kRefTypeValues,
                ListFormat(kRefTypeDisplay));
    ReportField(parm, mdm, u"linkref", &m_link.linkref, MDT_PT3, 0);
    ReportField(parm, mdm, u"refpt", &m_link.refpt, MDT_PT3, 0);
}

CAttribute* CAtrLinkRef::MakeEmpty(IMObject* owner) const
{
    return new CAtrLinkRef(owner);
}

void CAtrLinkRef::CopyFrom(const CAttribute& source)
{
    const auto& from = static_cast<const CAtrLinkRef&>(source);
    m_useid = from.m_useid;
    // Unlike an event's reference number, the whole link, refid included, goes to the copy, so it
    // follows the same target.
    m_link = from.m_link;
}

// ---------------------------------------------------------------------------
// Makers.

IAttribute* MakeAtrLinkRef(IEntity* entity)
{
    return entity ? new CAtrLinkRef(entity) : nullptr;
}

IAttribute* MakeAtrLinkRef(IEntity* entity, const LINKID* link, unsigned useid)
{
    IAttribute* atr = MakeAtrLinkRef(entity);
    if (atr) {
        MSGS_AtrLinkSet m{link, useid};
        // A null link is ignored by OnSetData, leaving an empty link with useid 0.
        atr->AtrSetData(&m);
    }
    return atr;
}
