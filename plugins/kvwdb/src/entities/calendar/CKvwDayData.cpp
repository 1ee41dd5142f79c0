#include "entities/calendar/CKvwDayData.h"

#include <limits>

#include "base/KvwText.h"
#include "entities/KvwEntityRecord.h"
#include "entities/calendar/KvwDates.h"

namespace {

constexpr uint32_t kObjectMenuKind = 107;
constexpr uint32_t kTypeNameText = 201;
// The record version byte and the two times.
constexpr uint32_t kBodySize = 17;

bool RunEvent(IMObject* obj, uint32_t event, void* pkt)
{
    MSGS_DbFindEvent find{event, nullptr};
    auto* found = static_cast<IDbObject*>(obj->Msg(MSG_DbFindEvent, &find));
    return found && MsgBool(found->Msg(MSG_AtrPerform, pkt));
}

} // namespace

CKvwDayData::CKvwDayData(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr), m_dateText(MakeStr())
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

CKvwDayData::~CKvwDayData()
{
    if (m_dateText)
        m_dateText->Release();
}

IMObject* MakeKvwDayData(IMObject* doc, IMObject* owner)
{
    return new CKvwDayData(doc, owner);
}

void* CKvwDayData::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(kKvwDayDataKind);
    case MSG_EntType: return MRTNVAL(kKvwDayDataType);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_DbDropRcv: return OnDropRcvOk(MPPTR);
    case MSG_EntChgDraws: return OnEntChgDrawsThis(MPPTR);
    case MSG_EntDblClick: return OnClick(MSGID, EVT_DBLCLICK, MPPTR);
    case MSG_EntRightClick: return OnClick(MSGID, EVT_RIGHTCLICK, MPPTR);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntDataChanged:
        m_ext.valid = 0;
        break;
    case MSG_EntLeftClick: return MsgParmBool(CKvwEntity::Msg(MSGID, MPPTR) != nullptr);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_ext.valid ? &m_ext : IM_RTN_NULL;
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntGetTimeSpan: return m_span;
    case MSG_EntSetTimeSpan: return OnSetTimeSpan(MPPTR);
    case MSG_EntTimeInSpan: return OnTimeInSpan(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize();
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

// The day data's own event first; a factory runs no child's; then the child
// hit last, while it is still one of the day's objects.
void* CKvwDayData::OnClick(uint32_t msg, uint32_t event, MSGP)
{
    if (RunEvent(this, event, MPPTR))
        return IM_RTN_TRUE;
    if (MsgBool(Msg(MSG_EntIsFactory, nullptr)))
        return IM_RTN_NULL;
    IMObject* doc = Document();
    auto* child = m_hitChild && doc ? static_cast<IMObject*>(doc->Msg(MSG_IndexGet, MsgParm(m_hitChild))) : nullptr;
    if (child && child->Msg(MSG_DbParent, nullptr) == static_cast<IMObject*>(this) && RunEvent(child, event, MPPTR))
        return IM_RTN_TRUE;
    return CKvwEntity::Msg(msg, MPPTR);
}

void* CKvwDayData::OnHitTest(MSGP)
{
    MPARMPTR(const MSGS_EntHitTest*, m);
    m_hitChild = 0;
    if (!m)
        return IM_RTN_NULL;
    auto* hit = static_cast<IMObject*>(OnEntHitTestSL(MPPTR));
    if (!hit || hit == m->exclude)
        return IM_RTN_NULL;
    m_hitChild = MsgU32(hit->Msg(MSG_DbId, nullptr));
    return static_cast<IMObject*>(this);
}

void CKvwDayData::MeasureChildren()
{
    ObjRef<IGeoProc> ext(MakeGExtents());
    if (!ext)
        return;
    EnumSublistGeo(ext.Get());
    const auto* box = static_cast<const GEXT3REC*>(ext->Msg(MSG_GPGetExtents, nullptr));
    m_ext = box ? *box : GEXT3REC{};
    Msg(MSG_DbSetExtInvalid, MsgParmBool(false));
}

// The children, in the erase or highlight colour while the day data is
// erased or selected; a pick of any of them reports the day data.
void* CKvwDayData::OnDraw(MSGP)
{
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    if (MsgBool(Msg(MSG_DbIsExtInvalid, nullptr)) || !m_ext.valid)
        MeasureChildren();
    if (MsgBool(gp->Msg(MSG_GPIsBoxOutside, &m_ext)))
        return IM_RTN_NULL;
    const bool marked = MsgBool(Msg(MSG_DbIsErased, nullptr)) || MsgBool(Msg(MSG_DbIsSelected, nullptr));
    if (marked) {
        SetupGeo(gp, FillSource::NoRecord);
        gp->Msg(MSG_GPPushNoDraw, nullptr);
    }
    if (ObjRef<IDbEnumObj> walk{DbGetEnum()}) {
        while (IDbObject* child = walk->DbEnumNext())
            child->Msg(MSG_EntDraw, gp);
    }
    if (marked)
        gp->Msg(MSG_GPPopNoDraw, nullptr);
    gp->Msg(MSG_GPSetPickEnt, static_cast<IMObject*>(this));
    return IM_RTN_NULL;
}

void* CKvwDayData::OnListText(MSGP)
{
    MPARMPTR(IStr*, out);
    if (!out)
        return IM_RTN_NULL;
    Msg(MSG_EntListProps, out);
    ListSublistEnts(out);
    return IM_RTN_NULL;
}

void* CKvwDayData::OnDuplicate(MSGP)
{
    CKvwDayData* copy = KvwNewDuplicate(this, MPPTR);
    if (!copy)
        return IM_RTN_NULL;
    copy->m_span[0] = m_span[0];
    copy->m_span[1] = m_span[1];
    copy->m_hitChild = m_hitChild;
    return static_cast<IEntity*>(copy);
}

void* CKvwDayData::OnTransform(MSGP)
{
    MPARMPTR(TMATD*, m);
    if (!m)
        return IM_RTN_NULL;
    TFormSublistEnts(m);
    m_ext.valid = 0;
    return IM_RTN_NULL;
}

void* CKvwDayData::OnSetTimeSpan(MSGP)
{
    MPARMPTR(const MSGS_EntSetTimeSpan*, m);
    if (!m || !m->start || !m->duration)
        return IM_RTN_NULL;
    m_span[0] = KvwMidnight(*m->start);
    const uint64_t most = std::numeric_limits<uint64_t>::max();
    m_span[1] = *m->duration > most - m_span[0] ? most : m_span[0] + *m->duration;
    return IM_RTN_NULL;
}

void* CKvwDayData::OnTimeInSpan(MSGP)
{
    MPARMPTR(const uint64_t*, t);
    return MsgParmBool(t && m_span[0] <= *t && *t < m_span[1]);
}

// "date" shows the day's start as text; it is made again at every report,
// so that nothing written into it outlives the next one.
void* CKvwDayData::OnEnumData(MSGP)
{
    if (m_dateText) {
        const auto start = static_cast<int64_t>(m_span[0]);
        if (KvwCanSplit(m_span[0])) {
            MSGS_SvcTimeText text{m_dateText, &start};
            MsgTo(pgp[hServices], MSG_SvcDateText, &text);
        } else {
            m_dateText->StrClear();
        }
    }
    return KvwEnumFields(this, MPPTR, u"Day data",
        {{u"starttime", &m_span[0], MDT_TIME}, {u"endtime", &m_span[1], MDT_TIME},
            {u"date", &m_dateText, MDT_STR, nullptr, nullptr, MDF_READONLY}});
}

void* CKvwDayData::OnReadRec(MSGP)
{
    return KvwReadRecord(this, MPPTR, [this](CBlockReader& in, uint32_t) {
        in.Get8();   // the body's version: one layout so far
        uint64_t span[2] = {};
        for (uint64_t& t : span) {
            const uint64_t lo = in.Get32();
            t = lo | uint64_t{in.Get32()} << 32;
        }
        if (!in.Ok())
            return false;
        m_span[0] = span[0];
        m_span[1] = span[1];
        m_ext.valid = 0;
        return true;
    });
}

void* CKvwDayData::OnWriteRec(MSGP)
{
    return KvwWriteRecord(this, MPPTR, [this](CBlockWriter& out) {
        out.Put8(0);
        for (uint64_t t : m_span) {
            out.Put32(static_cast<uint32_t>(t));
            out.Put32(static_cast<uint32_t>(t >> 32));
        }
    });
}

// A day with nothing on it is not stored.
void* CKvwDayData::OnRecSize()
{
    if (!MsgBool(Msg(MSG_DbAskHasContents, nullptr)))
        return MRTNVAL(-1);
    return MRTNVAL(kBodySize);
}
