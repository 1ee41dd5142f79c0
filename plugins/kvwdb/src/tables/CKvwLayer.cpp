/*
 * Holds one layer's record and keeps the table's number index in step with it. The named
 * constructor takes the table's next number and a new id; the reading constructor leaves both
 * unset until ReadBody reads the number, records the id and registers the layer. SetFlags and
 * Flags convert between the record's bytes and a stored bit mask, and the body is written and read
 * in the same field order for each version. OnDelete takes the layer out of the current slot and
 * the index before releasing it.
 */
#include "tables/CKvwLayer.h"

#include "tables/CKvwTable.h"

namespace {

// Fixed values every new record starts with.
constexpr uint32_t kReserved1 = 0xFFFFFFFF;
constexpr uint32_t kReserved2 = 0xFF000000;
constexpr uint32_t kReserved4 = 1;

// The stored flag bits.
constexpr uint32_t kHiddenBit = 0x01;
constexpr uint32_t kLockedBit = 0x02;
constexpr uint32_t kProtectedBit = 0x08;
constexpr uint32_t kNoPrintBit = 0x10;

// The two layers every drawing has.
constexpr uint32_t kMergeNumber = 0;
constexpr uint32_t kStandardNumber = 1;

// Fixed part of the body: number, layer byte twice, flags.
constexpr uint32_t kFixedBody = 8;
// The oldest files: u16 number, u16 flags, two spare bytes.
constexpr uint32_t kOldestSpare = 2;

} // namespace

CKvwLayer::CKvwLayer(IMObject* doc, IMObject* table) : CKvwTableItem(doc, table, kKvwLayerSub)
{
    // The record's name points at the item's own name string.
    m_rec.name = Name();
    m_rec.text2 = MakeStr();
    m_rec.text3 = MakeStr();
    m_rec.reserved1 = kReserved1;
    m_rec.reserved2 = kReserved2;
    m_rec.reserved4 = kReserved4;
}

CKvwLayer::CKvwLayer(IMObject* doc, IMObject* table, const char16_t* name) : CKvwLayer(doc, table)
{
    SetName(name);
    m_rec.number = MsgU32(ToTable(MSG_EntNameNext));
    // Numbers 0 and 1 are "MERGE" and "STANDARD", which cannot be deleted.
    m_rec.permanent = m_rec.number == kMergeNumber || m_rec.number == kStandardNumber ? 1 : 0;
    // Registered under its number before the id is assigned.
    Register();
    AssignId();
    m_rec.id = ObjId();
}

CKvwLayer::~CKvwLayer()
{
    // Each text is released only if it was made.
    if (m_rec.text2)
        m_rec.text2->Release();
    if (m_rec.text3)
        m_rec.text3->Release();
}

void* CKvwLayer::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(u"Layer");
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    case MSG_LayerDelete: return OnDelete();
    case MSG_LayerIsHidden: return MRTNVAL(m_rec.hidden ? 1 : 0);
    case MSG_LayerLocked: return MRTNVAL(m_rec.locked ? 1 : 0);
    case MSG_LayerGetReserved1: return MRTNVAL(m_rec.reserved1);
    case MSG_LayerGetReserved2: return MRTNVAL(m_rec.reserved2);
    case MSG_LayerGetRec: return &m_rec;
    // Any nonzero parameter sets the used mark; zero clears it.
    case MSG_LayerSetUsed: m_rec.used = MsgBool(MPPTR) ? 1 : 0; return IM_RTN_NULL;
    case MSG_LayerGetNumber: return MRTNVAL(m_rec.number);
    case MSG_LayerGetName: return const_cast<char16_t*>(NameText());
    }
    return CKvwTableItem::Msg(MSGID, MPPTR);
}

void CKvwLayer::Register()
{
    MSGS_EntTableRegister reg{m_rec.number, this};
    // The table indexes this layer by m_rec.number; callers run this again after changing the
    // number.
    ToTable(MSG_EntTableRegister, &reg);
}

void CKvwLayer::TakeDefaultNumber(uint32_t number)
{
    m_rec.number = number;
    m_rec.permanent = 1;
    Register();
}

void CKvwLayer::CopyFrom(const LAYERREC& src)
{
    // Number, id, used mark and name stay the layer's own; a text is copied only when both records
    // have one.
    if (m_rec.text2 && src.text2)
        m_rec.text2->StrSet(src.text2->StrText());
    if (m_rec.text3 && src.text3)
        m_rec.text3->StrSet(src.text3->StrText());
    m_rec.layerByte = src.layerByte;
    m_rec.hidden = src.hidden;
    m_rec.hiddenLocked = src.hiddenLocked;
    m_rec.locked = src.locked;
    m_rec.noPrint = src.noPrint;
    m_rec.permanent = src.permanent;
}

void CKvwLayer::MakeShown()
{
    m_rec.hidden = 0;
    m_rec.hiddenLocked = 0;
    m_rec.locked = 0;
}

// A layer going away is first replaced as the current layer by "STANDARD"
// and leaves the table's number index, so that nothing points at it; the
// current layer is not refused here (the pages check that).
void* CKvwLayer::OnDelete()
{
    if (m_rec.permanent)
        return IM_RTN_NULL;
    if (MsgU32(ToTable(MSG_LayerGetCurId)) == ObjId())
        ToTable(MSG_LayerSetCur, ToTable(MSG_LayerGetStdId));
    if (auto* table = dynamic_cast<CKvwTable*>(Table()))
        table->Unregister(this);
    Release();
    return IM_RTN_TRUE;
}

void* CKvwLayer::OnDataChanged(MSGP)
{
    // The record's id is refreshed on every change before the base handles it.
    m_rec.id = ObjId();
    return CKvwTableItem::Msg(MSG_EntDataChanged, MPPTR);
}

void CKvwLayer::SetFlags(uint32_t bits)
{
    m_rec.hidden = (bits & kHiddenBit) ? 1 : 0;
    m_rec.locked = (bits & kLockedBit) ? 1 : 0;
    // Derived, never stored: bits 0x03 set hidden, locked and hiddenLocked.
    m_rec.hiddenLocked = m_rec.hidden && m_rec.locked ? 1 : 0;
    m_rec.permanent = (bits & kProtectedBit) ? 1 : 0;
    m_rec.noPrint = (bits & kNoPrintBit) ? 1 : 0;
}

uint32_t CKvwLayer::Flags() const
{
    // Example: a hidden, protected layer gives 0x01 | 0x08 = 0x09; hiddenLocked is not written.
    return (m_rec.hidden ? kHiddenBit : 0) | (m_rec.locked ? kLockedBit : 0) | (m_rec.permanent ? kProtectedBit : 0) |
        (m_rec.noPrint ? kNoPrintBit : 0);
}

uint32_t CKvwLayer::BodySize(uint32_t version)
{
    if (version >= KVW_V40)
        return kFixedBody + KvwRecStrSize(Name(), version) + KvwRecStrSize(m_rec.text2, version) +
            KvwRecStrSize(m_rec.text3, version);
    return kFixedBody + KvwRecStrSize(Name(), version);
}

// A number that does not fit 16 bits is written as its low bits; the table
// hands out numbers below 0x10000 only (see the layer table).
void CKvwLayer::WriteBody(CBlockWriter& out, uint32_t version)
{
    out.Put16(static_cast<uint16_t>(m_rec.number));
    out.Put8(static_cast<uint8_t>(m_rec.layerByte));
    // The layer byte is written twice; ReadBody keeps only the first copy.
    out.Put8(static_cast<uint8_t>(m_rec.layerByte));
    out.Put32(Flags());
    KvwWriteRecStr(Name(), out, version);
    if (version >= KVW_V40) {
        KvwWriteRecStr(m_rec.text2, out, version);
        KvwWriteRecStr(m_rec.text3, out, version);
    }
}

bool CKvwLayer::ReadBody(CBlockReader& in, uint32_t version)
{
    m_rec.number = in.Get16();
    if (version >= KVW_V25) {
        m_rec.layerByte = in.Get8();
        in.Get8();
        SetFlags(in.Get32());
    } else {
        // Oldest layout: 16-bit flags, two spare bytes and no layer byte, which becomes 0.
        SetFlags(in.Get16());
        in.Skip(kOldestSpare);
        m_rec.layerByte = 0;
    }
    // A failed read returns before the layer is registered.
    if (!in.Ok() || !KvwReadRecStr(Name(), in, version))
        return false;
    if (version >= KVW_V40 && (!KvwReadRecStr(m_rec.text2, in, version) || !KvwReadRecStr(m_rec.text3, in, version)))
        return false;
    // Id and registration follow only a complete read.
    m_rec.id = ObjId();
    Register();
    return true;
}
