#include "fills/CKvwFStyle.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <typeinfo>

#include "base/CommonFields.h"
#include "base/IdRoom.h"
#include "base/KvwTableEntry.h"

namespace {

// The record sub-codes of kinds 0 to 7.
constexpr uint16_t kKindSubs[FSTYLE_KINDS] = {138, 139, 140, 141, 142, 143, 144, 149};

// The fixed fields before the name: index, kind, data offset, flags.
constexpr uint32_t kFixedFields = 5;

// Below version 25: the group byte of hatch, bitmap and symbol styles is
// their kind less 2, and hollow, solid and brush share group 0 and are told
// apart by their numbers.
constexpr uint32_t kOldGroupKindBase = 2;
constexpr uint16_t kOldHollowNumber = 0;
constexpr uint16_t kOldSolidNumber = 1;
constexpr uint16_t kOldFirstBrushNumber = 2;
constexpr uint32_t kMaxDataOffset = 255;

constexpr char16_t kCaptionSeparator[] = u" : ";

} // namespace

uint16_t KvwFStyleSub(uint32_t kind)
{
    return kind < FSTYLE_KINDS ? kKindSubs[kind] : 0;
}

uint32_t KvwFStyleKindOfSub(uint32_t sub)
{
    auto it = std::find(std::begin(kKindSubs), std::end(kKindSubs), sub);
    return it == std::end(kKindSubs) ? FSTYLE_KINDS : static_cast<uint32_t>(it - std::begin(kKindSubs));
}

bool CKvwFStyle::HasForm(uint32_t version) const
{
    return version >= KVW_V25 || m_kind != FSTYLE_GRADIENT;
}

uint32_t CKvwFStyle::MaxNameUnits(uint32_t version)
{
    uint32_t head = version >= KVW_V40 ? 12 : 4;
    uint32_t room = kMaxDataOffset - head - kFixedFields;
    // UTF-16 from version 40, one byte a character below; both end with a 0.
    return version >= KVW_V40 ? room / 2 - 1 : room - 1;
}

CKvwFStyle::CKvwFStyle(IMObject* doc, IMObject* owner, uint32_t kind)
    : CKvwEntity(doc, nullptr, NoProps{}), m_kind(kind), m_head{0, 0, KvwFStyleSub(kind)}
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
}

CKvwFStyle::~CKvwFStyle()
{
    if (m_caption)
        m_caption->Release();
}

void* CKvwFStyle::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY);
    case MSG_DbIdText: return const_cast<char16_t*>(Name());
    case MSG_EntIsTableItem: return IM_RTN_TRUE;
    case MSG_EntType: return IM_RTN_NULL;
    case MSG_EntItemKind: return MRTNVAL(m_head.sub);
    case MSG_EntTypeName: return const_cast<char16_t*>(RscText(ClassText()));
    case MSG_EntItemName: return m_fields.name ? *m_fields.name : IM_RTN_NULL;
    case MSG_EntIsPickable: return IM_RTN_FALSE;
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_FStyleDelete: return OnDelete();
    case MSG_FStyleGetRec: return Record();
    case MSG_FStyleSetUsed: return OnSetUsed(MPPTR);
    case MSG_FStyleGetKind: return MRTNVAL(m_kind);
    case MSG_FStyleGetIndex: return MRTNVAL(Index());
    case MSG_FStyleGetName: return const_cast<char16_t*>(Name());
    case MSG_FStyleUsesColor: return MRTNVAL(m_kind == FSTYLE_HOLLOW ? 0 : 1);
    case MSG_GCtlSampleWidth: return IM_RTN_NULL;
    case MSG_GCtlSampleColor: return ToDoc(MSG_EntGetColor, MPPTR);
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

void* CKvwFStyle::ToDoc(uint32_t msg, void* parm) const
{
    IMObject* doc = Document();
    return doc ? doc->Msg(msg, parm) : IM_RTN_NULL;
}

const char16_t* CKvwFStyle::Name() const
{
    IStr* name = m_fields.name ? *m_fields.name : nullptr;
    return name ? name->StrText() : u"";
}

void CKvwFStyle::SetName(const char16_t* name)
{
    if (m_fields.name && *m_fields.name)
        (*m_fields.name)->StrSet(name ? name : u"");
    KvwTableNamesChanged(this);
}

// Dialogs edit a style's record, its name included, in place and then say so.
void* CKvwFStyle::OnDataChanged(MSGP)
{
    KvwTableNamesChanged(this);
    return CKvwEntity::Msg(MSG_EntDataChanged, MPPTR);
}

IMObject* CKvwFStyle::Table() const
{
    return static_cast<IMObject*>(const_cast<CKvwFStyle*>(this)->CDbObject::Msg(MSG_DbParent, nullptr));
}

// The fill-style table may give the entry another index than the one asked
// for, when a live style already holds it; any other parent's answer is no
// index.
void CKvwFStyle::Register(uint16_t index)
{
    *m_fields.index = index;
    IMObject* table = Table();
    if (!table)
        return;
    MSGS_EntTableRegister m{index, this};
    uint32_t taken = MsgU32(table->Msg(MSG_EntTableRegister, &m));
    if (MsgBool(table->Msg(MSG_FStyleIsTable, nullptr)))
        *m_fields.index = static_cast<uint16_t>(taken);
}

void CKvwFStyle::Name(IMObject* table, const char16_t* name, uint16_t flags)
{
    SetName(name);
    SetFlags(flags);
    // The id first: the table keeps its default styles by id.
    ToDoc(MSG_DocAssignId, this);
    *m_fields.ownId = MsgU32(Msg(MSG_DbId, nullptr));
    Register(static_cast<uint16_t>(table ? MsgU32(table->Msg(MSG_EntNameNext, nullptr)) : 0));
    Msg(MSG_EntDataChanged, nullptr);
}

void* CKvwFStyle::OnSetUsed(MSGP)
{
    uint16_t flags = Flags();
    SetFlags(MsgBool(MPPTR) ? flags | FSTYLEFLAG_USED : flags & ~FSTYLEFLAG_USED);
    return IM_RTN_NULL;
}

// The used marks are recomputed from the drawing first: a style that any
// live object fills with stays.
void* CKvwFStyle::OnDelete()
{
    if (Flags() & FSTYLEFLAG_PROTECTED)
        return MRTNVAL(FSTYLEDEL_PROTECTED);
    ToDoc(MSG_FStyleMarkUsed);
    if (Flags() & FSTYLEFLAG_USED)
        return MRTNVAL(FSTYLEDEL_INUSE);
    if (IMObject* table = Table())
        table->Msg(MSG_FStyleForget, this);
    Msg(MSG_DbRemove, nullptr);
    Release();
    return MRTNVAL(FSTYLEDEL_DONE);
}

// A copy is a style of its own: its own index and registration, so that it
// survives a save and a reopen beside the style it was copied from. A copy
// that takes the original's place (replace) keeps its index and slot.
void* CKvwFStyle::OnDuplicate(MSGP)
{
    MPARMPTR(const MSGS_EntDuplicate*, m);
    bool replace = m && m->insert;
    IMObject* parent = m && m->parent ? m->parent : Table();
    if (!replace && !KvwRoomForIds(Document(), 1))
        return IM_RTN_NULL;
    CKvwFStyle* copy = MakeSame(Document(), parent);
    MSGS_EntFinishCopy finish{static_cast<uint8_t>(replace ? 1 : 0), copy};
    Msg(MSG_EntFinishCopy, &finish);
    copy->SetName(Name());
    copy->SetFlags(Flags());
    // Each kind copies its fields into a copy it takes as its own class.
    assert(typeid(*copy) == typeid(*this) && "a copy is made as its original's own class");
    CopyDataTo(copy);
    *copy->m_fields.ownId = MsgU32(copy->Msg(MSG_DbId, nullptr));
    IMObject* table = copy->Table();
    if (replace)
        copy->Register(Index());
    else
        copy->Register(static_cast<uint16_t>(table ? MsgU32(table->Msg(MSG_EntNameNext, nullptr)) : Index()));
    return copy;
}

const char16_t* CKvwFStyle::SampleCaption(bool withClass)
{
    if (!withClass)
        return Name();
    if (!m_caption)
        m_caption = MakeStr();
    if (!m_caption)
        return Name();
    m_caption->StrSet(RscText(ClassText()));
    m_caption->StrAppend(kCaptionSeparator);
    m_caption->StrAppend(Name());
    return m_caption->StrText();
}

void* CKvwFStyle::OnFill(MSGP)
{
    MPARMPTR(const MSGS_FStyleFill*, m);
    if (!m || !m->engine || !m->corners)
        return IM_RTN_NULL;
    int32_t p0[2] = {};
    int32_t p1[2] = {};
    MSGS_GPConvert c0{&m->corners[0], p0};
    MSGS_GPConvert c1{&m->corners[1], p1};
    m->engine->Msg(MSG_GPWorldToDev2, &c0);
    m->engine->Msg(MSG_GPWorldToDev2, &c1);
    // The first corner is the top-left one.
    int32_t rect[4] = {p0[0], p0[1], p1[0], p1[1]};
    MSGS_FStylePaint paint{m->engine, rect};
    return Msg(MSG_FStylePaint, &paint);
}

// --- the record --------------------------------------------------------------

uint32_t CKvwFStyle::StyleSize(uint32_t version)
{
    IStr* name = m_fields.name ? *m_fields.name : nullptr;
    uint32_t units = std::min(name ? name->StrLength() : 0, MaxNameUnits(version));
    uint32_t nameBytes = version >= KVW_V40 ? 2 * (units + 1) : units + 1;
    uint32_t size = kFixedFields + nameBytes + DataSize(version);
    m_head.length = size + KvwPropsSize(this, version);
    return size;
}

bool CKvwFStyle::ReadStyle(CBlockReader& in, uint32_t version)
{
    const uint8_t* start = in.Pos();
    size_t startAt = in.Offset();
    if (!m_fields.name || !*m_fields.name || !KvwReadEntryHeader(this, in, &m_head, version))
        return false;
    m_head.type = 0;
    m_head.sub = KvwFStyleSub(m_kind);
    CBlockReader rec(start, m_head.length);
    rec.Skip(KvwPropsSize(this, version));
    uint16_t index = 0;
    uint32_t dataAt = 0;
    if (version >= KVW_V25) {
        index = rec.Get16();
        rec.Get8();
        dataAt = rec.Get8();
    } else {
        rec.Get8();
        dataAt = rec.Get8();
        index = rec.Get16();
    }
    uint16_t flags = rec.Get8();
    if (!rec.Ok() || !KvwReadRecStr(*m_fields.name, rec, version))
        return false;
    // The kind's data lies after the name and inside the record.
    if (dataAt < rec.Offset() || dataAt > m_head.length)
        return false;
    CBlockReader data(start + dataAt, m_head.length - dataAt);
    if (!ReadData(data, version) || !in.Seek(startAt + m_head.length))
        return false;
    SetFlags(flags);
    Register(IndexToRegister(index));
    *m_fields.ownId = MsgU32(Msg(MSG_DbId, nullptr));
    Msg(MSG_EntDataChanged, nullptr);
    return true;
}

// Versions 25 to 39 share one layout, and versions below 25 have their own,
// in which a style's number is also what tells hollow, solid and brush apart
// (0, 1, anything else). A name too long for the one-byte data offset is
// written cut to fit.
void CKvwFStyle::WriteStyle(CBlockWriter& out, uint32_t version)
{
    StyleSize(version);
    uint32_t head = KvwPropsSize(this, version);
    if (version >= KVW_V40)
        KvwWriteTableHeader(this, out, m_head, version);
    else
        out.Put32(m_head.length);
    IStr* name = m_fields.name ? *m_fields.name : nullptr;
    uint32_t units = std::min(name ? name->StrLength() : 0, MaxNameUnits(version));
    uint32_t nameBytes = version >= KVW_V40 ? 2 * (units + 1) : units + 1;
    const auto dataAt = static_cast<uint8_t>(head + kFixedFields + nameBytes);
    if (version < KVW_V25) {
        uint32_t old = OldKind();
        out.Put8(static_cast<uint8_t>(old <= FSTYLE_BRUSH ? 0 : old - kOldGroupKindBase));
        out.Put8(dataAt);
        out.Put16(OldNumber());
    } else {
        out.Put16(Index());
        out.Put8(static_cast<uint8_t>(m_kind));
        out.Put8(dataAt);
    }
    out.Put8(static_cast<uint8_t>(Flags()));
    ObjRef<IStr> cut(MakeStr());
    if (cut && name)
        cut->StrSetN(name->StrText(), units);
    KvwWriteRecStr(cut.Get(), out, version);
    WriteData(out, version);
}

// The number a style is written under below version 25: hollow and solid
// are 0 and 1 there, and a brush on either of those numbers would read back
// as one of them, so it keeps only a number of its own from 2 up.
uint16_t CKvwFStyle::OldNumber()
{
    switch (m_kind) {
    case FSTYLE_HOLLOW: return kOldHollowNumber;
    case FSTYLE_SOLID: return kOldSolidNumber;
    }
    return Index() > kOldSolidNumber ? Index() : kOldFirstBrushNumber;
}

void* CKvwFStyle::OnReadRec(MSGP)
{
    MPARMPTR(MSGS_DocReadRec*, m);
    if (!m || !m->rec)
        return IM_RTN_TRUE;
    CBlockReader in(m->rec, ReadLE32(m->rec));
    if (!ReadStyle(in, m->version))
        return IM_RTN_TRUE;
    if (m->end)
        *m->end = m->rec + in.Offset();
    return IM_RTN_NULL;
}

void* CKvwFStyle::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    CBlockWriter out(KvwRecordLength(this, m->version));
    WriteStyle(out, m->version);
    return KvwPutRecord(out, m->cursor);
}

void* CKvwFStyle::OnRecSize(MSGP)
{
    return MRTNVAL(StyleSize(MsgU32(MPPTR)));
}
