#include "attributes/CAttribute.h"

#include "drawkit/entity/EntityServices.h"

// An attribute answers none of an undo step's notices.
CAttribute::CAttribute(IMObject* owner, uint32_t kind) : IAttribute(owner, 0)
{
    m_atrType = kind;
    StandQuietly();
}

void CAttribute::MadeUndoable()
{
    CDbObject::Msg(MSG_DbSetUndoable, IM_RTN_TRUE);
}

void* CAttribute::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ATTRIBUTE);
    case MSG_EntPropsSize: return MRTNVAL(0);
    case MSG_EntGetDoc: return OnEntGetDoc();
    case MSG_EntTypeName: return const_cast<char16_t*>(TypeName());
    case MSG_EntListText: return OnListText(MPPTR);
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumObjData(MPPTR);
    case MSG_AtrReadOld: return OnReadOld(MPPTR);
    case MSG_AtrKindName: return const_cast<char16_t*>(KindName());
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize();
    }
    return MSGFWDBASE(CDbObject, MSGID);
}

// ---------------------------------------------------------------------------
// Small answers.

void* CAttribute::OnEntGetDoc()
{
    return m_parent ? m_parent->Msg(MSG_EntGetDoc, nullptr) : nullptr;
}

void* CAttribute::OnListText(MSGP)
{
    MPARMPTR(IStr*, out);
    if (out)
        ListText(out);
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Duplication.

void* CAttribute::OnDuplicate(MSGP)
{
    MPARMPTR(const MSGS_EntDuplicate*, m);
    IMObject* parent = m && m->parent ? static_cast<IMObject*>(m->parent) : m_parent;
    if (!parent)
        return IM_RTN_NULL;
    CAttribute* copy = MakeEmpty(parent);
    if (!copy)
        return IM_RTN_NULL;
    // The source leaves the drawing as one undoable step with the copy's
    // arrival; the copy still takes its data.
    if (m && m->insert)
        Msg(MSG_DbErase, IM_RTN_TRUE);
    copy->CopyFrom(*this);
    return static_cast<IAttribute*>(copy);
}

// ---------------------------------------------------------------------------
// Metadata.

void* CAttribute::OnEnumObjData(MSGP)
{
    MPARMPTR(const MSGS_MDMEnumObjData*, m);
    if (!m || !m->parm || !m->metadata)
        return IM_RTN_NOTHING;
    // The heading's value is a fixed name that a write must never reach: it
    // states no capacity, so the manager refuses writes to it.
    const char16_t* self = HeadingNamesSelf() ? reinterpret_cast<const char16_t*>(static_cast<IMObject*>(this)) : nullptr;
    ReportField(m->parm, m->metadata, HeadingKey(), const_cast<char16_t*>(HeadingValue()), MDT_TEXT2, HeadingFlags(), self,
                nullptr, HeadingDisplay());
    ++m->parm->depth;
    EnumFields(m->parm, m->metadata);
    --m->parm->depth;
    return IM_RTN_NOTHING;
}

void CAttribute::ReportField(MDPARM* parm, IMObject* mdm, const char16_t* key, void* data, uint32_t type,
                             uint32_t flags, const char16_t* texts, const void* table, const char16_t* display)
{
    MSGS_MDMDataItem item{parm, key, data, type, texts, table, display, flags};
    mdm->Msg(MSG_MDMDataItem, &item);
}

// ---------------------------------------------------------------------------
// The stored record.

void* CAttribute::OnRecSize()
{
    return MRTNVAL(ATR_RECHEAD + BodySize());
}

void* CAttribute::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    uint8_t* c = m->cursor;
    AtrPutU32(&c, ATR_RECHEAD + BodySize());
    AtrPutU16(&c, KVWREC_ATTRIBUTE);
    AtrPutU16(&c, static_cast<uint16_t>(m_atrType));
    AtrPutU32(&c, m_id);
    WriteBody(&c);
    return c;
}

void* CAttribute::OnReadRec(MSGP)
{
    MPARMPTR(const MSGS_DocReadRec*, m);
    if (!m || !m->rec)
        return IM_RTN_TRUE;
    // The size word bounds everything after it.
    AtrReader sizeWord(m->rec, m->rec + sizeof(uint32_t));
    uint32_t size = 0;
    sizeWord.U32(&size);
    if (size < ATR_RECHEAD)
        return IM_RTN_TRUE;
    AtrReader in(m->rec + sizeof(uint32_t), m->rec + size);
    uint16_t type = 0;
    uint16_t kind = 0;
    uint32_t id = 0;
    in.U16(&type);
    in.U16(&kind);
    in.U32(&id);
    // A record of another kind would give this object a kind word its
    // messages do not answer to.
    if (type != KVWREC_ATTRIBUTE || kind != m_atrType)
        return IM_RTN_TRUE;
    m_id = id;
    return ReadBody(in) ? IM_RTN_NOTHING : IM_RTN_TRUE;
}

void* CAttribute::OnReadOld(MSGP)
{
    MPARMPTR(const MSGS_AtrReadOld*, m);
    if (!m || !m->cursor || !*m->cursor || !m->end || m->end < *m->cursor)
        return IM_RTN_TRUE;
    AtrReader in(*m->cursor, m->end);
    if (!ReadOldBody(in))
        return IM_RTN_TRUE;
    *m->cursor = in.Pos();
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Helpers.

const char16_t* CAttribute::ListFormat(uint32_t textId)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    return rsc ? rsc->RscText(textId) : nullptr;
}

void CAttribute::OpenEntityEditor()
{
    // The entity editor belongs to the editing dialogs; it describes any
    // object through the metadata manager, attributes included. Where it is
    // not available nothing opens.
    CmdMgrMake(kMakerDlgEntEdit, static_cast<IAttribute*>(this), nullptr);
}

bool CAttribute::SameText(const char16_t* a, const char16_t* b)
{
    IMObject* services = pgp ? pgp[hServices] : nullptr;
    if (!a || !b || !services)
        return false;
    MSGS_SvcWCmpI m{a, b};
    return MsgI32(services->Msg(MSG_SvcWCmpI, &m)) == 0;
}

const char16_t* CAttribute::TextOf(IStr* s)
{
    const char16_t* t = s ? s->StrText() : nullptr;
    return t ? t : u"";
}

void CAttribute::SetText(IStr* s, const char16_t* text)
{
    if (s)
        s->StrSet(text ? text : u"");
}

void CAttribute::TakeCopy(IStr** mine, IStr* given)
{
    IStr* copy = given ? given->StrClone() : MakeStr();
    if (!copy)
        return;
    if (*mine)
        (*mine)->Release();
    *mine = copy;
}
