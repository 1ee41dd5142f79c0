#include "tables/CKvwLStyle.h"

#include <cmath>

#include "base/IdRoom.h"
#include "tables/CKvwTable.h"

namespace {

// Index, kind, flags and the size byte before the name.
constexpr uint32_t kFrameBytes = 5;
constexpr uint32_t kSizeByteBase = 9;
constexpr uint32_t kDeleteRefused = 2;

// The sample: a line 3 long at a fifth of the height 0.2, or at half of it
// without the name, and the name below it.
constexpr double kSampleWidth = 3.0;
constexpr double kSampleHeight = 0.2;
constexpr double kNamedLineAt = 0.2;
constexpr double kPlainLineAt = 0.5;
constexpr double kNameHeight = 0.12;
constexpr double kNameX = 0.05;
constexpr double kNameY = 0.22;

} // namespace

CKvwLStyle::CKvwLStyle(IMObject* doc, IMObject* table, uint16_t sub) : CKvwTableItem(doc, table, sub) {}

void CKvwLStyle::Named(const char16_t* name, uint16_t flags)
{
    Named(name, flags, MsgU32(ToTable(MSG_EntNameNext)));
}

void CKvwLStyle::Named(const char16_t* name, uint16_t flags, uint32_t index)
{
    SetName(name);
    Flags() = flags;
    Index() = static_cast<uint16_t>(index);
    Register();
    AssignId();
    IdCopy() = ObjId();
    m_showName = 1;
    Msg(MSG_EntDataChanged, nullptr);
}

// A copy of the same kind under the given parent (else this style's table)
// with the whole record and its own name and lengths. A copy that stays
// beside its original takes the table's next index and registers under it:
// two styles on one number would, once saved and read again, leave the
// objects of one of them drawn in the other's style. A copy that replaces
// the original takes its place under the same number.
void* CKvwLStyle::OnDuplicate(MSGP)
{
    MPARMPTR(const MSGS_EntDuplicate*, m);
    const bool replace = m && m->insert;
    IMObject* parent = m && m->parent ? m->parent : Table();
    if (!replace && !KvwRoomForIds(Document(), 1))
        return IM_RTN_NULL;
    CKvwLStyle* copy = MakeSame(Document(), parent);
    MSGS_EntFinishCopy finish{static_cast<uint8_t>(replace ? 1 : 0), copy};
    Msg(MSG_EntFinishCopy, &finish);
    copy->CopyRecord(*this);
    copy->SetName(NameText());
    copy->m_showName = m_showName;
    if (!replace && copy->Table())
        copy->Index() = static_cast<uint16_t>(MsgU32(copy->ToTable(MSG_EntNameNext)));
    copy->Register();
    copy->IdCopy() = copy->ObjId();
    copy->Msg(MSG_EntDataChanged, nullptr);
    return copy;
}

void CKvwLStyle::Register()
{
    MSGS_EntTableRegister reg{Index(), this};
    ToTable(MSG_EntTableRegister, &reg);
}

void* CKvwLStyle::Msg(MSGDISPATCH)
{
    static const double kWidth = kSampleWidth;
    static const double kHeight = kSampleHeight;
    switch (MSGID) {
    case MSG_EntDuplicate: return OnDuplicate(MPPTR);
    case MSG_LStyleDelete: return OnDelete();
    case MSG_LStyleGetRec: return Record();
    case MSG_LStyleSetUsed:
        Flags() = static_cast<uint16_t>(MsgBool(MPPTR) ? (Flags() | LSTYLE_USED) : (Flags() & ~LSTYLE_USED));
        return IM_RTN_NULL;
    case MSG_LStyleSetScale: return OnSetScale(MPPTR);
    case MSG_LStyleGetScale: return OnGetScale(MPPTR);
    case MSG_LStyleGetIndex: return MRTNVAL(Index());
    case MSG_LStyleGetName: return const_cast<char16_t*>(NameText());
    case MSG_LStyleApply: return Apply(static_cast<MSGS_LStyleApply*>(MPPTR));
    case MSG_LStyleIsDrawn: return MRTNVAL(Dashed());
    case MSG_LStyleShowName: m_showName = MsgBool(MPPTR) ? 1 : 0; return IM_RTN_NULL;
    case MSG_GCtlSampleDraw: return OnSampleDraw(MPPTR);
    case MSG_GCtlSampleName: return const_cast<char16_t*>(NameText());
    case MSG_GCtlSampleWidth: return const_cast<double*>(&kWidth);
    case MSG_GCtlSampleHeight: return const_cast<double*>(&kHeight);
    case MSG_GCtlSampleColor: return OnSampleColor(MPPTR);
    }
    return CKvwTableItem::Msg(MSGID, MPPTR);
}

double CKvwLStyle::TableScale()
{
    double s = 1.0;
    IMObject* table = Table();
    if (table)
        table->Msg(MSG_LStyleGetScale, &s);
    return s;
}

double CKvwLStyle::PixelUnits(IGeoProc* gp)
{
    return gp ? gp->GPUnitsPerPixel() : 0.0;
}

// A style going away is first replaced as the current style by "Solid"
// and leaves the table's index, so that nothing points at it.
void* CKvwLStyle::OnDelete()
{
    if (Flags() & LSTYLE_PROTECTED)
        return MRTNVAL(kDeleteRefused);
    if (MsgU32(ToTable(MSG_LStyleGetCurId)) == ObjId())
        ToTable(MSG_LStyleSetCur, ToTable(MSG_LStyleGetSolidId));
    if (auto* table = dynamic_cast<CKvwTable*>(Table()))
        table->Unregister(this);
    Release();
    return IM_RTN_TRUE;
}

void* CKvwLStyle::OnSetScale(MSGP)
{
    MPARMPTR(const double*, v);
    if (v)
        SetOwnScale(static_cast<float>(*v));
    Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NULL;
}

void* CKvwLStyle::OnGetScale(MSGP)
{
    MPARMPTR(double*, out);
    if (out)
        *out = OwnScale() != 0.0f ? OwnScale() : TableScale();
    return IM_RTN_NULL;
}

void* CKvwLStyle::OnSampleColor(MSGP)
{
    IMObject* doc = Document();
    return doc ? doc->Msg(MSG_EntGetColor, MPPTR) : IM_RTN_NULL;
}

void* CKvwLStyle::OnSampleDraw(MSGP)
{
    MPARMPTR(const MSGS_GCtlSampleDraw*, m);
    if (!m || !m->engine)
        return IM_RTN_NULL;
    IMObject* gp = m->engine;
    IMObject* doc = Document();
    void* color = doc ? doc->Msg(MSG_EntGetColor, MsgParm(0)) : IM_RTN_NULL;
    gp->Msg(MSG_GPSetLineWeight, MsgParm(0));
    gp->Msg(MSG_GPSetLineColor, color);
    gp->Msg(MSG_GPSetTextColor, color);
    gp->Msg(MSG_GPSetLineStyle, this);
    double y = kSampleHeight * (m_showName ? kNamedLineAt : kPlainLineAt);
    MSGS_GPLineXY2 line{0.0, y, kSampleWidth, y};
    gp->Msg(MSG_GPLine2XY, &line);
    gp->Msg(MSG_GPSetLineStyle, nullptr);
    if (m_showName) {
        MSGS_GPFontIdText2 text{kNameHeight, kNameX, kNameY, NameText()};
        gp->Msg(MSG_GPFontIdText2, &text);
    }
    return IM_RTN_NULL;
}

// --- records ---------------------------------------------------------------------

uint32_t CKvwLStyle::BodySize(uint32_t version)
{
    return kFrameBytes + KvwRecStrSize(Name(), version) + TailSize(version);
}

void CKvwLStyle::WriteBody(CBlockWriter& out, uint32_t version)
{
    out.Put16(Index());
    out.Put8(MsgU32(Msg(MSG_EntItemKind, nullptr)) == kKvwLStyle0Sub ? kKvwLStyleStoredPattern : kKvwLStyleStoredSegments);
    out.Put8(static_cast<uint8_t>(Flags()));
    out.Put8(static_cast<uint8_t>(kSizeByteBase + KvwRecStrSize(Name(), version)));
    KvwWriteRecStr(Name(), out, version);
    WriteTail(out, version);
}

bool CKvwLStyle::ReadBody(CBlockReader& in, uint32_t version)
{
    if (version < KVW_V25)
        return ReadTail(in, version);
    Index() = in.Get16();
    in.Get8();
    Flags() = in.Get8();
    in.Get8();
    if (!in.Ok() || !KvwReadRecStr(Name(), in, version) || !ReadTail(in, version))
        return false;
    IdCopy() = ObjId();
    Register();
    return true;
}
