#include "tables/CKvwFont.h"

#include <algorithm>

#include "base/CommonFields.h"
#include "tables/CKvwTable.h"

namespace {

// The fixed fields of the entry record after its header.
constexpr uint32_t kEntryFixed = 12;    // number, kind, flags, two zero words
constexpr uint32_t kZeroWords = 2;

// Versions 23 and 24: the name in a field of its own width, the flags after it.
constexpr uint32_t kV23 = 23;
constexpr size_t kV23NameField = 32;
constexpr uint32_t kV23Fixed = 2 + 2 + kV23NameField + 1;   // number, kind, name field, flags

// Below version 23: a fixed record without a length word.
constexpr size_t kOldestRecord = 80;
constexpr size_t kOldestNameAt = 48;

constexpr char16_t kFontExtensions[] = u".fnt\0.shx\0";
constexpr uint32_t kVectorExtension = 1;
constexpr uint32_t kShapeExtension = 2;

constexpr char16_t kFontTypeName[] = u"Font";

uint32_t KindOf(const char16_t* name)
{
    IMObject* svc = KvServices();
    if (!svc || !name)
        return FONTKIND_TRUETYPE;
    auto* ext = static_cast<const char16_t*>(svc->Msg(MSG_SvcFileExt, const_cast<char16_t*>(name)));
    MSGS_SvcFindStr find{kFontExtensions, ext ? ext : u""};
    switch (MsgU32(svc->Msg(MSG_SvcFindStr, &find))) {
    case kVectorExtension: return FONTKIND_VECTOR;
    case kShapeExtension: return FONTKIND_SHAPE;
    }
    return FONTKIND_TRUETYPE;
}

// A text of 8-bit characters that ends with its 0 inside the field.
bool TextInField(IStr* out, const uint8_t* field, size_t size)
{
    const uint8_t* end = std::find(field, field + size, uint8_t{0});
    if (end == field + size)
        return false;
    CBlockReader text(field, static_cast<size_t>(end - field) + 1);
    return text.Text8(out);
}

} // namespace

CKvwFont::CKvwFont(IMObject* doc, IMObject* table) : CKvwEntity(doc, nullptr, NoProps{})
{
    m_rec.name = MakeStr();
    m_rec.kind = FONTKIND_TRUETYPE;
    if (table)
        table->Msg(MSG_DbAppend, this);
}

CKvwFont::~CKvwFont()
{
    DropFont();
    if (m_rec.name)
        m_rec.name->Release();
}

CKvwFont* CKvwFont::MakeNamed(IMObject* doc, IMObject* table, const char16_t* name, uint32_t flags)
{
    auto* font = new CKvwFont(doc, table);
    if (font->m_rec.name)
        font->m_rec.name->StrSet(name ? name : u"");
    font->m_rec.flags = flags;
    font->m_rec.number = table ? MsgU32(table->Msg(MSG_EntNameNext, nullptr)) : 0;
    font->Register();
    if (doc)
        doc->Msg(MSG_DocAssignId, font);
    font->m_rec.id = MsgU32(font->Msg(MSG_DbId, nullptr));
    font->Msg(MSG_EntDataChanged, nullptr);
    return font;
}

void* CKvwFont::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY);
    case MSG_DbIdText: return m_rec.name ? const_cast<char16_t*>(m_rec.name->StrText()) : IM_RTN_NULL;
    case MSG_EntIsTableItem: return IM_RTN_TRUE;
    case MSG_EntType: return IM_RTN_NULL;
    case MSG_EntItemKind: return MRTNVAL(kKvwFontEntrySub);
    case MSG_EntTypeName: return const_cast<char16_t*>(kFontTypeName);
    case MSG_EntItemName: return m_rec.name;
    case MSG_EntIsPickable: return IM_RTN_FALSE;
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_FontDelete: return OnDelete();
    case MSG_FontGetRec: return &m_rec;
    case MSG_FontSetUsed: return OnSetUsed(MPPTR);
    case MSG_FontGetNumber: return MRTNVAL(m_rec.number);
    case MSG_FontGetName: return m_rec.name ? const_cast<char16_t*>(m_rec.name->StrText()) : IM_RTN_NULL;
    case MSG_FontGetGFont: return OnGetGFont();
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    case MSG_DbInsNext:
    case MSG_DbInsAfter:
    case MSG_DbInsBefore:
    case MSG_DbRemove: return KvwRelinkEntry<CKvwEntity>(this, MSGID, MPPTR);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

IMObject* CKvwFont::Table() const
{
    return static_cast<IMObject*>(const_cast<CKvwFont*>(this)->CDbObject::Msg(MSG_DbParent, nullptr));
}

void CKvwFont::Register()
{
    if (IMObject* table = Table()) {
        MSGS_EntTableRegister m{m_rec.number, this};
        table->Msg(MSG_EntTableRegister, &m);
    }
}

void CKvwFont::DropFont()
{
    if (m_rec.font)
        m_rec.font->Release();
    m_rec.font = nullptr;
}

// A protected entry stays; any other leaves its table and the document.
void* CKvwFont::OnDelete()
{
    if (m_rec.flags & FONTFLAG_PROTECTED)
        return MRTNVAL(1);
    if (auto* table = dynamic_cast<CKvwTable*>(Table()))
        table->Unregister(this);
    Msg(MSG_DbRemove, nullptr);
    Release();
    return IM_RTN_NULL;
}

void* CKvwFont::OnSetUsed(MSGP)
{
    if (MsgBool(MPPTR))
        m_rec.flags |= FONTFLAG_USED;
    else
        m_rec.flags &= ~FONTFLAG_USED;
    return IM_RTN_NULL;
}

// The manager hands the font with a reference for the entry, which keeps
// it until the name changes or the entry goes.
void* CKvwFont::OnGetGFont()
{
    if (m_rec.font)
        return m_rec.font;
    IMObject* mgr = pgp[hFontMgr];
    if (mgr && m_rec.name)
        m_rec.font = static_cast<IMObject*>(mgr->Msg(MSG_FontMgrLoad, const_cast<char16_t*>(m_rec.name->StrText())));
    return m_rec.font;
}

void* CKvwFont::OnDataChanged(MSGP)
{
    m_rec.kind = KindOf(m_rec.name ? m_rec.name->StrText() : nullptr);
    DropFont();
    KvwTableNamesChanged(this);
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

// --- the record --------------------------------------------------------------

bool CKvwFont::ReadOldest(CBlockReader& in)
{
    const uint8_t* rec = in.Bytes(kOldestRecord);
    if (!rec)
        return false;
    if (IMObject* doc = Document())
        doc->Msg(MSG_DocAssignId, this);
    m_head = {static_cast<uint32_t>(kOldestRecord), 0, kKvwFontEntrySub};
    CBlockReader fields(rec, kOldestRecord);
    m_rec.number = fields.Get16();
    m_rec.kind = FONTKIND_TRUETYPE;
    m_rec.flags = 0;
    return TextInField(m_rec.name, rec + kOldestNameAt, kOldestRecord - kOldestNameAt);
}

bool CKvwFont::ReadV23(CBlockReader& in, uint32_t version)
{
    const uint8_t* start = in.Pos();
    size_t startAt = in.Offset();
    if (!KvwReadEntryHeader(this, in, &m_head, version))
        return false;
    CBlockReader rec(start, m_head.length);
    rec.Skip(sizeof(uint32_t));
    m_rec.number = rec.Get16();
    rec.Get16();
    const uint8_t* field = rec.Bytes(kV23NameField);
    m_rec.flags = rec.Get8();
    if (!rec.Ok() || !field || !TextInField(m_rec.name, field, kV23NameField))
        return false;
    return in.Seek(startAt + m_head.length);
}

bool CKvwFont::ReadEntry(CBlockReader& in, uint32_t version)
{
    if (!m_rec.name)
        return false;
    bool ok = false;
    if (version < kV23) {
        ok = ReadOldest(in);
    } else if (version < KVW_V25) {
        ok = ReadV23(in, version);
    } else {
        const uint8_t* start = in.Pos();
        size_t startAt = in.Offset();
        if (!KvwReadEntryHeader(this, in, &m_head, version))
            return false;
        // Everything is read inside the record the length word bounds.
        CBlockReader rec(start, m_head.length);
        rec.Skip(KvwPropsSize(this, version));
        m_rec.number = rec.Get16();
        rec.Get8();
        m_rec.flags = rec.Get8();
        rec.Skip(kZeroWords * sizeof(uint32_t));
        ok = rec.Ok() && KvwReadRecStr(m_rec.name, rec, version) && in.Seek(startAt + m_head.length);
    }
    if (!ok)
        return false;
    m_head.type = 0;
    m_head.sub = kKvwFontEntrySub;
    m_rec.id = MsgU32(Msg(MSG_DbId, nullptr));
    Register();
    Msg(MSG_EntDataChanged, nullptr);
    return true;
}

uint32_t CKvwFont::EntrySize(uint32_t version)
{
    if (version < KVW_V25) {
        m_head.length = kV23Fixed + KvwPropsSize(this, version);
        return kV23Fixed;
    }
    uint32_t length = m_rec.name ? m_rec.name->StrLength() : 0;
    uint32_t name = version >= KVW_V40 ? 2 * length + 2 : length + 1;
    uint32_t size = kEntryFixed + name;
    m_head.length = size + KvwPropsSize(this, version);
    return size;
}

// Versions 23 and 24 are written in the layout they are read in, so that a
// file saved at 24 opens again: the name cut to what its field holds with
// its 0, the rest of the field zero.
void CKvwFont::WriteV23(CBlockWriter& out)
{
    out.Put32(m_head.length);
    out.Put16(static_cast<uint16_t>(m_rec.number));
    out.Put16(static_cast<uint16_t>(m_rec.kind));
    uint8_t field[kV23NameField] = {};
    uint32_t units = m_rec.name ? std::min<uint32_t>(m_rec.name->StrLength(), kV23NameField - 1) : 0;
    const char16_t* text = m_rec.name ? m_rec.name->StrText() : nullptr;
    for (uint32_t i = 0; i < units; ++i)
        field[i] = text[i] <= 0xFF ? static_cast<uint8_t>(text[i]) : uint8_t{'?'};
    out.PutBytes(field, kV23NameField);
    out.Put8(static_cast<uint8_t>(m_rec.flags));
}

// Below version 40 the record is the length word and the fields; from 40 the
// item header. Versions 25 to 39 share one layout; 23 and 24 keep their own,
// which older versions get too (their fixed records are never written).
void CKvwFont::WriteEntry(CBlockWriter& out, uint32_t version)
{
    EntrySize(version);
    if (version < KVW_V25) {
        WriteV23(out);
        return;
    }
    if (version >= KVW_V40)
        KvwWriteTableHeader(this, out, m_head, version);
    else
        out.Put32(m_head.length);
    out.Put16(static_cast<uint16_t>(m_rec.number));
    out.Put8(static_cast<uint8_t>(m_rec.kind));
    out.Put8(static_cast<uint8_t>(m_rec.flags));
    for (uint32_t i = 0; i < kZeroWords; ++i)
        out.Put32(0);
    KvwWriteRecStr(m_rec.name, out, version);
}

void* CKvwFont::OnReadRec(MSGP)
{
    MPARMPTR(MSGS_DocReadRec*, m);
    if (!m || !m->rec)
        return IM_RTN_TRUE;
    // The length word bounds the record; the oldest records have their own
    // fixed size.
    CBlockReader in(m->rec, m->version < kV23 ? kOldestRecord : ReadLE32(m->rec));
    if (!ReadEntry(in, m->version))
        return IM_RTN_TRUE;
    if (m->end)
        *m->end = m->rec + in.Offset();
    KvwTableNamesChanged(this);
    return IM_RTN_NULL;
}

void* CKvwFont::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    CBlockWriter out(KvwRecordLength(this, m->version));
    WriteEntry(out, m->version);
    return KvwPutRecord(out, m->cursor);
}

void* CKvwFont::OnRecSize(MSGP)
{
    return MRTNVAL(EntrySize(MsgU32(MPPTR)));
}
