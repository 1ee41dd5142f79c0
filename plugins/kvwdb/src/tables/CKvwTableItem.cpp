/*
 * Gives a named table entry its answers to the framework and frames its record, leaving the body
 * to the derived class. The constructor appends the item to its table. A rename, an in-place edit
 * and a successful read all reach KvwTableNamesChanged. Sizing must come before writing: OnRecSize
 * stores the body plus properties in m_length, which OnWriteRec puts in the version 40 item
 * header. Below version 40 only a u32 length comes before the body. KvwEmit then copies the
 * finished writer to the caller's cursor.
 */
#include "tables/CKvwTableItem.h"

#include "base/CommonFields.h"
#include "tables/CKvwTable.h"

#include <algorithm>

CKvwTableItem::CKvwTableItem(IMObject* doc, IMObject* table, uint16_t sub)
    : CKvwEntity(doc, nullptr, NoProps{}), m_name(MakeStr()), m_sub(sub)
{
    // A CKvwTable answers MSG_DbAppend by marking its name index for rebuilding, so the new
    // entry's name is found at the next look-up.
    if (table)
        table->Msg(MSG_DbAppend, this);
}

CKvwTableItem::~CKvwTableItem()
{
    if (m_name)
        m_name->Release();
}

void* CKvwTableItem::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY);
    // Always a text, empty when the item has no IStr, through NameText.
    case MSG_DbIdText: return const_cast<char16_t*>(NameText());
    case MSG_EntIsTableItem: return IM_RTN_TRUE;
    case MSG_EntType: return IM_RTN_NULL;
    case MSG_EntItemKind: return MRTNVAL(m_sub);
    case MSG_EntItemName: return m_name;
    case MSG_EntIsPickable: return IM_RTN_FALSE;
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_DbInsNext:
    case MSG_DbInsAfter:
    case MSG_DbInsBefore:
    case MSG_DbRemove: return KvwRelinkEntry<CKvwEntity>(this, MSGID, MPPTR);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

// Dialogs edit an entry's record, its name included, in place and then say so.
void* CKvwTableItem::OnDataChanged(MSGP)
{
    KvwTableNamesChanged(this);
    // The table is told first, then the base handles the message as usual.
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

const char16_t* CKvwTableItem::NameText() const
{
    return m_name ? m_name->StrText() : u"";
}

void CKvwTableItem::SetName(const char16_t* name)
{
    // A null name is stored as empty, and the table is told even when there is no IStr to set.
    if (m_name)
        m_name->StrSet(name ? name : u"");
    KvwTableNamesChanged(this);
}

void* CKvwTableItem::ToTable(uint32_t msg, void* parm)
{
    IMObject* t = Table();
    return t ? t->Msg(msg, parm) : IM_RTN_NULL;
}

void CKvwTableItem::AssignId()
{
    if (IMObject* doc = Document())
        doc->Msg(MSG_DocAssignId, static_cast<IMObject*>(this));
}

// The record is bounded by its own length word, which the file reader (or
// the table, for an entry inside its record) has checked against the bytes
// that hold it. Below version 40 the entry ends where its length says,
// whatever its fields consumed.
void* CKvwTableItem::OnReadRec(MSGP)
{
    MPARMPTR(const MSGS_DocReadRec*, m);
    // IM_RTN_TRUE means the record was not read and IM_RTN_NULL means it was; KvwInlineRead
    // releases an entry that answers anything but null.
    if (!m || !m->rec)
        return IM_RTN_TRUE;
    uint32_t len = ReadLE32(m->rec);
    CBlockReader in(m->rec, len);
    KVWITEMHDR head{};
    if (!KvwReadEntryHeader(this, in, &head, m->version))
        return IM_RTN_TRUE;
    // Both ReadBody's answer and the reader's state count, so a body that ran past the record's
    // length fails here.
    if (!ReadBody(in, m->version) || !in.Ok())
        return IM_RTN_TRUE;
    // The caller's next record starts where the length word says, not where the fields stopped.
    if (m->end)
        *m->end = m->rec + len;
    // Sent to itself so that OnDataChanged tells the table the name may be new.
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void* CKvwTableItem::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    CBlockWriter out(KvwRecordLength(this, m->version));
    if (m->version >= KVW_V40) {
        // m_length comes from the last OnRecSize, so writing before a size pass puts a stale
        // length in the header (0 for a new item).
        KVWITEMHDR head{m_length, 0, m_sub};
        KvwWriteTableHeader(this, out, head, m->version);
    } else {
        // Below version 40 the length word holds the body plus the properties, counted afresh here
        // rather than taken from m_length.
        out.Put32(BodySize(m->version) + KvwPropsSize(this, m->version));
    }
    WriteBody(out, m->version);
    return KvwEmit(out, m->cursor);
}

void* CKvwTableItem::OnRecSize(MSGP)
{
    uint32_t version = MsgU32(MPPTR);
    uint32_t body = BodySize(version);
    m_length = body + KvwPropsSize(this, version);
    // The answer is the body alone; EntryLength in the inline entries adds MSG_EntPropsSize to it.
    return MRTNVAL(body);
}

uint32_t KvwRecStrSize(IStr* text, uint32_t version)
{
    if (version >= KVW_V40)
        return static_cast<uint32_t>(CBlockWriter::TextBytes(text));
    return static_cast<uint32_t>(CBlockWriter::Text8Bytes(text));
}

uint8_t* KvwEmit(const CBlockWriter& out, uint8_t* cursor)
{
    // A writer that failed copies nothing and leaves the cursor where it was, so the caller sees
    // no bytes emitted.
    if (!out.Ok())
        return cursor;
    std::copy(out.Data(), out.Data() + out.Used(), cursor);
    return cursor + out.Used();
}
