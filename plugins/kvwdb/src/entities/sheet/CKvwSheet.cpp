#include "entities/sheet/CKvwSheet.h"

#include <algorithm>

#include "base/CommonFields.h"
#include "base/IdRoom.h"
#include "base/KvwText.h"

namespace {

constexpr uint32_t kTypeNameText = 213;
constexpr char16_t kCommonName[] = u"COMMON";
constexpr char16_t kMetaTag[] = u"sheet";

// Event attribute types a sheet passes clicks to.
constexpr uint32_t kDblClickEvent = 4;
constexpr uint32_t kRightClickEvent = 2;

// The popup kind of the objects that have no menu of their own.
constexpr uint32_t kPlainKindCode = 104;

void* SendTo(IMObject* o, uint32_t msg, void* parm = nullptr)
{
    return o ? o->Msg(msg, parm) : nullptr;
}

} // namespace

CKvwSheet::CKvwSheet(IMObject* doc, IMObject* parent) : CKvwEntity(doc, nullptr), m_name(MakeStr())
{
    SendTo(parent, MSG_DbAppend, this);
}

CKvwSheet::~CKvwSheet()
{
    if (m_name)
        m_name->Release();
    m_name = nullptr;
}

IMObject* MakeKvwSheet(IMObject* doc, IMObject* parent)
{
    return new CKvwSheet(doc, parent);
}

IMObject* MakeKvwCommonSheet(IMObject* doc, IMObject* parent)
{
    auto* sheet = new CKvwSheet(doc, parent);
    sheet->Msg(MSG_EntSetSheetName, const_cast<char16_t*>(kCommonName));
    sheet->MarkCommon();
    sheet->Msg(MSG_DbNeedSL, nullptr);
    return sheet;
}

void* CKvwSheet::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbDropRcv: return OnDropRcvOk(MPPTR);
    case MSG_DbAskIsSheet: return IM_RTN_TRUE;
    case MSG_DbAskSheetVis: return OnFlag(KVWSHEET_VISIBLE, true);
    case MSG_DbAskSheetPrint: return OnFlag(KVWSHEET_NOPRINT, false);
    case MSG_DbAskSheetLocked: return OnFlag(KVWSHEET_LOCKED, true);
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY | KVWREC_SHEET);
    case MSG_EntChgDraws: return OnEntChgDrawsThis(MPPTR);
    case MSG_EntDblClick: return OnClick(MSGID, kDblClickEvent, MPPTR);
    case MSG_EntRightClick: return OnClick(MSGID, kRightClickEvent, MPPTR);
    case MSG_EntHitTest: return OnHitTest(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_EntLeftClick: return OnLeftClick(MPPTR);
    case MSG_EntDraw:
    case MSG_EntDraw2:
    case MSG_EntDraw3:
    case MSG_EntDraw4: return OnDraw(MPPTR);
    case MSG_EntGetExtents: return OnGetExtents();
    case MSG_EntTypeName: return const_cast<char16_t*>(KvwText(kTypeNameText));
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_EntTransform: return OnTransform(MPPTR);
    case MSG_EntKindCode: return OnKindCode(MPPTR);
    case MSG_EntType: return MRTNVAL(KVWREC_SHEET);
    case MSG_EntSheetFlag7: return OnFlag(KVWSHEET_COMMON, true);
    case MSG_EntSheetHidden: return OnFlag(KVWSHEET_VISIBLE, false);
    case MSG_EntSheetLocked: return OnFlag(KVWSHEET_LOCKED, true);
    case MSG_EntSheetFlag4: return OnFlag(KVWSHEET_OVERLAY, true);
    case MSG_EntSheetPrint: return OnFlag(KVWSHEET_NOPRINT, false);
    case MSG_EntSheetFlag6: return OnFlag(KVWSHEET_PROTECTED, true);
    case MSG_EntSheetName: return const_cast<char16_t*>(m_name ? m_name->StrText() : u"");
    case MSG_EntSetSheetHidden: return OnSetFlag(KVWSHEET_VISIBLE, false, MPPTR);
    case MSG_EntSetSheetLocked: return OnSetFlag(KVWSHEET_LOCKED, true, MPPTR);
    case MSG_EntSetSheetFlag4: return OnSetFlag(KVWSHEET_OVERLAY, true, MPPTR);
    case MSG_EntSetSheetPrint: return OnSetFlag(KVWSHEET_NOPRINT, false, MPPTR);
    case MSG_EntSetSheetFlag6: return OnSetFlag(KVWSHEET_PROTECTED, true, MPPTR);
    case MSG_EntSetSheetName: return OnSetName(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

// 1 when the bit is as asked (set, or clear), else 0.
void* CKvwSheet::OnFlag(uint32_t bit, bool set)
{
    return MRTNVAL(((m_flags & bit) != 0) == set ? 1 : 0);
}

// The bit becomes the argument, or its opposite for the states stored
// inverted (visible for hidden, not printable for printable).
void* CKvwSheet::OnSetFlag(uint32_t bit, bool set, MSGP)
{
    if (MsgBool(MPPTR) == set)
        m_flags |= bit;
    else
        m_flags &= ~bit;
    return IM_RTN_NULL;
}

void* CKvwSheet::OnSetName(MSGP)
{
    MPARMPTR(const char16_t*, name);
    if (m_name)
        m_name->StrSet(name ? name : u"");
    return IM_RTN_NULL;
}

// The sheet answers for the child that was hit and remembers it, so that
// its clicks reach that child's events.
void* CKvwSheet::OnHitTest(MSGP)
{
    m_lastHit = 0;
    auto* hit = static_cast<IMObject*>(OnEntHitTestSL(MPPTR));
    if (!hit)
        return IM_RTN_NULL;
    m_lastHit = MsgU32(hit->Msg(MSG_DbId, nullptr));
    return this;
}

bool CKvwSheet::TryEvent(IMObject* obj, uint32_t eventType, void* parm)
{
    MSGS_DbFindEvent find{eventType, nullptr};
    auto* event = static_cast<IMObject*>(SendTo(obj, MSG_DbFindEvent, &find));
    return event && MsgBool(event->Msg(MSG_AtrPerform, parm));
}

// The sheet's own event first, then the event of the child hit last, then
// the base's handling; a factory object does nothing further.
void* CKvwSheet::OnClick(uint32_t msg, uint32_t eventType, MSGP)
{
    if (TryEvent(this, eventType, MPPTR))
        return IM_RTN_TRUE;
    if (MsgBool(Msg(MSG_EntIsFactory, nullptr)))
        return IM_RTN_NULL;
    if (m_lastHit != 0) {
        auto* child = static_cast<IMObject*>(SendTo(Doc(), MSG_IndexGet, MsgParm(m_lastHit)));
        if (child && TryEvent(child, eventType, MPPTR))
            return IM_RTN_TRUE;
    }
    return CKvwEntity::Msg(msg, MPPTR);
}

void* CKvwSheet::OnDataChanged(MSGP)
{
    m_ext.valid = 0;
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

void* CKvwSheet::OnLeftClick(MSGP)
{
    return MRTNVAL(CKvwEntity::Msg(MSG_EntLeftClick, MPPTR) ? 1 : 0);
}

void CKvwSheet::RefreshExtents()
{
    if (m_ext.valid && !MsgBool(Msg(MSG_DbIsExtInvalid, nullptr)))
        return;
    ObjRef<IGeoProc> ext(MakeGExtents());
    if (!ext)
        return;
    EnumSublistGeo(ext.Get());
    if (const auto* box = static_cast<const GEXT3REC*>(ext->Msg(MSG_GPGetExtents, nullptr)))
        m_ext = *box;
    Msg(MSG_DbSetExtInvalid, MsgParm(0));
}

// Nothing is drawn when the children's box lies wholly outside; an erased
// or selected sheet has its children drawn in its own colours.
void* CKvwSheet::OnDraw(MSGP)
{
    MPARMPTR(IGeoProc*, gp);
    if (!gp)
        return IM_RTN_NULL;
    RefreshExtents();
    if (MsgBool(gp->Msg(MSG_GPIsBoxOutside, &m_ext)))
        return IM_RTN_NULL;
    bool own = MsgBool(Msg(MSG_DbIsErased, nullptr)) || MsgBool(Msg(MSG_DbIsSelected, nullptr));
    if (own) {
        Msg(MSG_EntSetupGeo, gp);
        gp->Msg(MSG_GPLockColors, nullptr);
    }
    EnumSublistGeo(gp);
    if (own)
        gp->Msg(MSG_GPUnlockColors, nullptr);
    return IM_RTN_NULL;
}

void* CKvwSheet::OnGetExtents()
{
    return m_ext.valid ? &m_ext : IM_RTN_NULL;
}

void* CKvwSheet::OnListText(MSGP)
{
    MPARMPTR(IStr*, text);
    if (!text)
        return IM_RTN_NULL;
    Msg(MSG_EntListProps, text);
    ListSublistEnts(text);
    return IM_RTN_NULL;
}

// The copy is a bare sheet; only the child hit last comes along.
void* CKvwSheet::OnDuplicate(MSGP)
{
    MPARMPTR(const MSGS_EntDuplicate*, m);
    IMObject* parent = m && m->parent ? m->parent : static_cast<IMObject*>(Msg(MSG_DbParent, nullptr));
    // A copy beside the sheet numbers it and everything on it afresh.
    if (!(m && m->insert) && !KvwRoomForIds(Doc(), KvwTreeCount(this)))
        return IM_RTN_NULL;
    auto* copy = new CKvwSheet(Doc(), parent);
    MSGS_EntFinishCopy finish{static_cast<uint8_t>(m && m->insert), copy};
    Msg(MSG_EntFinishCopy, &finish);
    copy->m_lastHit = m_lastHit;
    return copy;
}

void* CKvwSheet::OnTransform(MSGP)
{
    MPARMPTR(TMATD*, m);
    if (m)
        TFormSublistEnts(m);
    m_ext.valid = 0;
    return IM_RTN_NULL;
}

// The popup kind asked without an object: the plain kind; with one, which
// object redraws after a change of it (the whole sheet).
void* CKvwSheet::OnKindCode(MSGP)
{
    if (!MPPTR)
        return MRTNVAL(kPlainKindCode);
    return OnEntChgDrawsThis(MPPTR);
}

// The flags word goes out under the key "font", which the document's new
// sheets do not set: they keep the flags of a new sheet.
void* CKvwSheet::OnEnumData(MSGP)
{
    MPARMPTR(MSGS_MDMEnumObjData*, m);
    if (!m || !m->metadata)
        return IM_RTN_NULL;
    auto* mdm = AsView<IMetadata>(m->metadata);
    EnumDataStart(m->parm, mdm, kMetaTag);
    MSGS_MDMDataItem name{m->parm, u"name", &m_name, MDT_STR, nullptr, nullptr, nullptr, 0};
    m->metadata->Msg(MSG_MDMDataItem, &name);
    MSGS_MDMDataItem flags{m->parm, u"font", &m_flags, MDT_UINT32, nullptr, nullptr, nullptr, 0};
    m->metadata->Msg(MSG_MDMDataItem, &flags);
    EnumDataEnd(m->parm, mdm);
    return IM_RTN_NULL;
}

// A record too short for its fields, or a name that does not end inside
// it, is rejected.
void* CKvwSheet::OnReadRec(MSGP)
{
    MPARMPTR(const MSGS_DocReadRec*, m);
    if (!m || !m->rec)
        return IM_RTN_TRUE;
    CBlockReader in(m->rec, ReadLE32(m->rec));
    uint32_t length = 0;
    if (!KvwReadCommonFields(this, in, m->version, &length))
        return IM_RTN_TRUE;
    uint32_t flags = in.Get32();
    if (!in.Ok() || !KvwReadRecStr(m_name, in, m->version))
        return IM_RTN_TRUE;
    m_flags = flags;
    if (m_flags & KVWSHEET_COMMON)
        SendTo(Doc(), MSG_DocSetCommonSheet, this);
    return IM_RTN_NULL;
}

void* CKvwSheet::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    if (SendTo(Doc(), MSG_DocGetCurSheetObj) == static_cast<IMObject*>(this))
        m_flags |= KVWSHEET_CURRENT;
    else
        m_flags &= ~KVWSHEET_CURRENT;
    CBlockWriter out(KvwRecordLength(this, m->version));
    KvwWriteCommonFields(this, out, m->version);
    out.Put32(m_flags);
    KvwWriteRecStr(m_name, out, m->version);
    return KvwPutRecord(out, m->cursor);
}

// An overlay has no place in the older files.
void* CKvwSheet::OnRecSize(MSGP)
{
    uint32_t version = MsgU32(MPPTR);
    if (version < KVW_V40 && (m_flags & KVWSHEET_OVERLAY))
        return MRTNVAL(-1);
    size_t text = version >= KVW_V40 ? CBlockWriter::TextBytes(m_name) : CBlockWriter::Text8Bytes(m_name);
    return MRTNVAL(static_cast<int32_t>(sizeof(uint32_t) + text));
}
