/*
 * Holds the objects dropped on one calendar day as children, together with the half-open time span
 * the day covers. The calendar creates it, sets its span through MSG_EntSetTimeSpan and finds it
 * again with MSG_EntTimeInSpan. Drawing, hit tests, clicks, listing and transforms go to the
 * member helpers, which act on the children. Its cached extents are measured on draw and marked
 * stale by data changes, transforms and reads.
 */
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

} // namespace

// The base is built without an owner; the object then appends itself to the owner, which makes it
// a child of the calendar.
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

// A data change only clears the cached extents and then falls through to the base. A left click
// answers only whether the base gave a non-null result. MSG_EntGetTimeSpan hands out the
// two-element span array itself.
void* CKvwDayData::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_DAYDATA);
    case MSG_EntType: return MRTNVAL(KVWREC_DAYDATA);
    case MSG_EntKindCode: return MRTNVAL(kObjectMenuKind);
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_DbDropRcv: return OnDropRcvOk(MPPTR);
    case MSG_EntChgDraws: return OnEntChgDrawsThis(MPPTR);
    case MSG_EntDblClick: return OnMembersClick(MSGID, EVT_DBLCLICK, MPPTR, m_hitChild);
    case MSG_EntRightClick: return OnMembersClick(MSGID, EVT_RIGHTCLICK, MPPTR, m_hitChild);
    case MSG_EntHitTest: return OnMembersHitTest(MPPTR, &m_hitChild);
    case MSG_EntDataChanged:
        m_ext.valid = 0;
        break;
    case MSG_EntLeftClick: return MsgParmBool(CKvwEntity::Msg(MSGID, MPPTR) != nullptr);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return m_ext.valid ? &m_ext : IM_RTN_NULL;
    case MSG_EntListText: return OnListMembers(MPPTR);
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

// Measured again only when changed; a day wholly outside the view draws
// nothing.
void* CKvwDayData::OnDraw(MSGP)
{
    // The extents are measured again when the entity flags them invalid or the cache has been
    // cleared.
    auto* gp = static_cast<IMObject*>(MPPTR);
    if (!gp)
        return IM_RTN_NULL;
    if (MsgBool(Msg(MSG_DbIsExtInvalid, nullptr)) || !m_ext.valid)
        m_ext = MeasureMembers();
    if (!MsgBool(gp->Msg(MSG_GPIsBoxOutside, &m_ext)))
        DrawMembers(gp);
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
    // The start is rounded down to midnight with no zone applied, so any time within the day gives
    // the same span.
    m_span[0] = KvwMidnight(*m->start);
    const uint64_t most = std::numeric_limits<uint64_t>::max();
    // The end saturates instead of wrapping: a start within one duration of the top of the range
    // gets the maximum value as its end.
    m_span[1] = *m->duration > most - m_span[0] ? most : m_span[0] + *m->duration;
    return IM_RTN_NULL;
}

void* CKvwDayData::OnTimeInSpan(MSGP)
{
    MPARMPTR(const uint64_t*, t);
    // The start counts as inside and the end does not, so back-to-back days never both claim a
    // time.
    return MsgParmBool(t && m_span[0] <= *t && *t < m_span[1]);
}

// "date" shows the day's start as text; it is made again at every report,
// so that nothing written into it outlives the next one.
void* CKvwDayData::OnEnumData(MSGP)
{
    // When the services cannot split the start, the text is cleared and the field shows empty.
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
    // The times are read low word first into locals and kept only when the reader reports no
    // error; the version byte is skipped.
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
        // Version byte 0, then each time as low word and high word: 1 + 16 = 17 bytes, matching
        // kBodySize.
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
    // A size of -1 is answered while the entity reports no contents.
    if (!MsgBool(Msg(MSG_DbAskHasContents, nullptr)))
        return MRTNVAL(-1);
    return MRTNVAL(kBodySize);
}
