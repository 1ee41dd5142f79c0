/*
 * Holds what every grid kind shares. The message switch sends grid messages to handlers here or to
 * the kind's virtual hooks (DrawLines, Snap2, Snap3, Report, Derive), and passes the rest on to
 * CKvwTableItem. Each field change reaches OnDataChanged, which runs the kind's Derive. Records
 * are framed here as kind word, flags word, size byte and name, and the kind writes and reads what
 * follows. Files below version 25 use a shorter frame and the kind's oldest-field reader.
 */
#include "tables/CKvwGrid.h"

#include "tables/CKvwGridTbl.h"

namespace {

// Kind, flags and the size byte before the name.
constexpr uint32_t kFrameBytes = 9;
// The size byte counts the frame and the header as the oldest readers did.
constexpr uint32_t kSizeByteBase = 13;
// Below version 25 the reader skips 2 bytes before the name and 1 after it.
constexpr uint32_t kOldestSkipBefore = 2;
constexpr uint32_t kOldestSkipAfter = 1;

} // namespace

CKvwGrid::CKvwGrid(IMObject* doc, IMObject* table, uint32_t kind)
    : CKvwTableItem(doc, table, static_cast<uint16_t>(kKvwGridFirstSub + kind)), m_kind(kind)
{
    m_nameField = Name();
}

void CKvwGrid::Named(const char16_t* name)
{
    SetName(name);
    AssignId();
    // The change goes through the message switch with no field, so the automatic colours are not
    // cleared and Derive runs before the base class sees the change.
    Msg(MSG_EntDataChanged, nullptr);
}

void* CKvwGrid::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GridDelete: return OnDelete();
    case MSG_GridGetKind: return MRTNVAL(m_kind);
    case MSG_GridGetName: return const_cast<char16_t*>(NameText());
    case MSG_GridSetName: SetName(static_cast<const char16_t*>(MPPTR)); return IM_RTN_NULL;
    case MSG_GridDraw: return OnDraw(MPPTR);
    case MSG_GridSnap2: return Snap2(static_cast<GPOINT2D*>(MPPTR), false);
    case MSG_GridSnap3: return Snap3(static_cast<GPOINT3D*>(MPPTR), false);
    case MSG_GridSnapRel2: return Snap2(static_cast<GPOINT2D*>(MPPTR), true);
    case MSG_GridSnapRel3: return Snap3(static_cast<GPOINT3D*>(MPPTR), true);
    case MSG_GridSnapLength: return IM_RTN_NULL;
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_MDMEnumObjData: return OnEnumData(MPPTR);
    }
    return CKvwTableItem::Msg(MSGID, MPPTR);
}

void* CKvwGrid::AskDoc(uint32_t msg, void* parm)
{
    IMObject* doc = Document();
    return doc ? doc->Msg(msg, parm) : IM_RTN_NULL;
}

uint32_t CKvwGrid::Revision()
{
    return MsgU32(ToTable(MSG_GridGetRevision));
}

// The table chooses another current grid before this one goes, and every
// view that showed it gets that one (see the grid table).
void* CKvwGrid::OnDelete()
{
    // A protected grid answers true and stays. Any other grid first lets the table move the
    // current grid and views away, while it is still whole, and is then released.
    if (m_protected)
        return IM_RTN_TRUE;
    if (auto* table = dynamic_cast<CKvwGridTbl*>(Table()))
        table->Leaving(this);
    Release();
    return IM_RTN_NULL;
}

void* CKvwGrid::OnDataChanged(MSGP)
{
    // The parameter is the changed field's address, and the kind decides which addresses count as
    // colours.
    if (MPPTR && IsColorField(MPPTR))
        m_autocolor = 0;
    Derive();
    return CKvwTableItem::Msg(MSG_EntDataChanged, MPPTR);
}

// Every kind draws thin, solid and unfilled lines; only the rectangular
// grid goes on to draw any.
void* CKvwGrid::OnDraw(MSGP)
{
    MPARMPTR(const MSGS_GridDraw*, m);
    if (!m || !m->gp)
        return IM_RTN_NULL;
    // Lines are weight 1 when printing and 0 otherwise.
    m->gp->Msg(MSG_GPSetLineWeight, MsgParm(DocIsPrinting(Document()) ? 1 : 0));
    m->gp->Msg(MSG_GPSetLineStyle, nullptr);
    MSGS_GPSetFill none{nullptr, nullptr};
    m->gp->Msg(MSG_GPSetFill, &none);
    return DrawLines(m->gp, m->dots);
}

void CKvwGrid::ReportField(MSGS_MDMEnumObjData* m, const char16_t* key, void* data, uint32_t type)
{
    MSGS_MDMDataItem item{m->parm, key, data, type, nullptr, nullptr, nullptr, 0};
    m->metadata->Msg(MSG_MDMDataItem, &item);
}

void CKvwGrid::ReportName(MSGS_MDMEnumObjData* m)
{
    ReportField(m, u"name", &m_nameField, MDT_STR);
}

void* CKvwGrid::OnEnumData(MSGP)
{
    MPARMPTR(MSGS_MDMEnumObjData*, m);
    if (!m || !m->metadata)
        return IM_RTN_NULL;
    auto* mdm = AsView<IMetadata>(m->metadata);
    // The type name is asked through Msg, so each kind's override supplies it.
    EnumDataStart(m->parm, mdm, static_cast<const char16_t*>(Msg(MSG_EntTypeName, nullptr)));
    Report(m);
    EnumDataEnd(m->parm, mdm);
    return IM_RTN_NULL;
}

// --- records ---------------------------------------------------------------------

uint32_t CKvwGrid::BodySize(uint32_t version)
{
    // For example, a rectangular grid at version 40 with a 6-byte name gives 9 + 6 + 68 = 83.
    return kFrameBytes + KvwRecStrSize(Name(), version) + FieldsSize(version);
}

void CKvwGrid::WriteBody(CBlockWriter& out, uint32_t version)
{
    uint32_t nameBytes = KvwRecStrSize(Name(), version);
    out.Put32(m_kind);
    // A protected grid with automatic colours off writes 0x84, plus the kind's own bits.
    out.Put32((m_protected ? kKvwGridProtectedBit : 0) | (m_autocolor ? 0 : kKvwGridNoAutoColorBit) | KindFlags());
    out.Put8(static_cast<uint8_t>(kSizeByteBase + nameBytes));
    KvwWriteRecStr(Name(), out, version);
    WriteFields(out, version);
}

// Fields a version does not carry keep their defaults.
bool CKvwGrid::ReadBody(CBlockReader& in, uint32_t version)
{
    // The flags word is not read on this path, so the protected and automatic-colour settings keep
    // their defaults.
    if (version < KVW_V25) {
        in.Skip(kOldestSkipBefore);
        if (!KvwReadRecStr(Name(), in, version))
            return false;
        in.Skip(kOldestSkipAfter);
        // What the record holds is taken; the rest keeps its defaults.
        CBlockReader rest = in.Sub(in.Left());
        ReadOldestFields(rest);
        return true;
    }
    // The kind word and size byte are read and dropped, so the kind stays the one the constructor
    // set.
    in.Get32();
    uint32_t flags = in.Get32();
    in.Get8();
    if (!in.Ok() || !KvwReadRecStr(Name(), in, version))
        return false;
    // The flags are applied only after the name has read successfully.
    m_protected = (flags & kKvwGridProtectedBit) ? 1 : 0;
    m_autocolor = (flags & kKvwGridNoAutoColorBit) ? 0 : 1;
    SetKindFlags(flags);
    ReadFields(in, version);
    return in.Ok();
}
