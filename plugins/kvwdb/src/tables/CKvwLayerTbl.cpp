#include "tables/CKvwLayerTbl.h"

#include <cassert>

#include "base/CommonFields.h"
#include "tables/CKvwLayer.h"
#include "tables/CKvwTableItem.h"
#include "tables/InlineEntries.h"

namespace {

constexpr uint32_t kMergeNumber = 0;
constexpr uint32_t kStandardNumber = 1;
constexpr uint32_t kFirstFreeNumber = 256;

// The body after the item header: reserved byte, next number, current.
constexpr uint32_t kBody = 5;
// Below version 40 also the offset of the current layer's record.
constexpr uint32_t kOldBody = 9;
// The position of "STANDARD" when a file lacks it: after "MERGE".
constexpr uint32_t kStandardPosition = 1;

constexpr uint16_t kNoCurrent = 0;

bool IsLayer(IMObject* o)
{
    return o && MsgU32(o->Msg(MSG_EntItemKind, nullptr)) == kKvwLayerSub && MsgBool(o->Msg(MSG_EntIsTableItem, nullptr));
}

} // namespace

CKvwLayerTbl::CKvwLayerTbl(IMObject* doc, IMObject* owner, bool defaults) : CKvwTable(doc, owner, kKvwLayerTblSub)
{
    if (!defaults)
        return;
    ToDoc(MSG_DocAssignId, static_cast<IMObject*>(this));
    auto* merge = new CKvwLayer(doc, this, u"MERGE");
    auto* standard = new CKvwLayer(doc, this, u"STANDARD");
    OnRegister(kMergeNumber, merge);
    OnRegister(kStandardNumber, standard);
    SetCounter(kFirstFreeNumber);
    SetCur(standard->ObjId());
}

void* CKvwLayerTbl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(u"Layer Table");
    case MSG_LayerAdd: return OnAdd(MPPTR);
    case MSG_LayerEnum: return OnEnum(MPPTR);
    case MSG_LayerGetCur: return CurEntry();
    case MSG_LayerGetCurId: return MRTNVAL(CurId());
    case MSG_LayerSetCur: return OnSetCur(MPPTR);
    case MSG_LayerMarkUsed: return OnMarkUsed();
    case MSG_LayerCheckId: return MRTNVAL(CheckId(MsgU32(MPPTR), kStandardNumber));
    case MSG_LayerFindByName: return MRTNVAL(FindByName(static_cast<const char16_t*>(MPPTR)));
    case MSG_LayerGetStdId: return MRTNVAL(IdOf(kStandardNumber));
    case MSG_LayerGetMergeId: return MRTNVAL(IdOf(kMergeNumber));
    case MSG_LayerImport: return OnImport(MPPTR);
    case MSG_LayerSelectDlg: return OpenSelectDlg(static_cast<const MSGS_SelectDlg*>(MPPTR), &MakeDlgLayerSelect);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    case MSG_DocPostLoad: return OnPostLoad(MPPTR);
    }
    return CKvwTable::Msg(MSGID, MPPTR);
}

uint32_t CKvwLayerTbl::IdOf(uint32_t number) const
{
    IMObject* layer = Registered(number);
    return layer ? MsgU32(layer->Msg(MSG_DbId, nullptr)) : 0;
}

// The new layer goes after the p-th layer: position 0 first, a position
// past the last layer leaves it last. The notice names the current layer.
void* CKvwLayerTbl::OnAdd(MSGP)
{
    MPARMPTR(const MSGS_LayerAdd*, m);
    if (!m || !m->name)
        return IM_RTN_NULL;
    auto* layer = new CKvwLayer(Document(), this, m->name);
    if (m->position == 0) {
        auto* first = static_cast<IMObject*>(Msg(MSG_DbFirstSL, nullptr));
        if (first && first != layer)
            layer->Msg(MSG_DbInsBefore, first);
    } else {
        PlaceAfter(layer, m->position);
    }
    ToDoc(MSG_LayerChanged, MsgParm(CurId()));
    return layer;
}

void* CKvwLayerTbl::OnEnum(MSGP)
{
    MPARMPTR(IMObject*, callback);
    if (!callback)
        return IM_RTN_NULL;
    ForEachEntry([callback](IMObject* entry) {
        if (IsLayer(entry))
            callback->Msg(MSG_LayerEnumItem, entry->Msg(MSG_LayerGetRec, nullptr));
    });
    return IM_RTN_NULL;
}

// Only a layer can be current: another object's id changes nothing, so no
// other object's flags are touched.
bool CKvwLayerTbl::SetCur(uint32_t id)
{
    IMObject* layer = EntryById(id);
    if (!IsLayer(layer))
        return false;
    SetCurId(id);
    assert(dynamic_cast<CKvwLayer*>(layer) && "only this table's layers answer the layer kind");
    static_cast<CKvwLayer*>(layer)->MakeShown();
    ToDoc(MSG_LayerChanged, MsgParm(id));
    return true;
}

void* CKvwLayerTbl::OnSetCur(MSGP)
{
    SetCur(MsgU32(MPPTR));
    return IM_RTN_NULL;
}

// Each object marks the layer its property block names; an id that names
// no layer is passed over.
void* CKvwLayerTbl::OnMarkUsed()
{
    MarkUsedByProp(MSG_LayerSetUsed, ENTPROP_LAYER, IsLayer);
    return IM_RTN_NULL;
}

void* CKvwLayerTbl::OnImport(MSGP)
{
    MPARMPTR(IMObject*, source);
    if (!source)
        return IM_RTN_NULL;
    auto* rec = static_cast<const LAYERREC*>(source->Msg(MSG_LayerGetRec, nullptr));
    if (!rec)
        return IM_RTN_NULL;
    uint32_t id = Import(source, [this, rec](IMObject*, const char16_t* name) -> IMObject* {
        auto* layer = new CKvwLayer(Document(), this, name);
        layer->CopyFrom(*rec);
        layer->Rec().used = 1;
        return layer;
    });
    return MRTNVAL(id);
}

// --- records ---------------------------------------------------------------------

void* CKvwLayerTbl::OnReadRec(MSGP)
{
    return KvwReadInlineTableRec(*this, static_cast<const MSGS_DocReadRec*>(MPPTR),
                                 [this](CBlockReader& in, uint32_t version) { return ReadBody(in, version); });
}

bool CKvwLayerTbl::ReadBody(CBlockReader& in, uint32_t version)
{
    if (version >= KVW_V25) {
        m_reserved = in.Get8();
        SetCounter(in.Get16());
        uint16_t cur = in.Get16();
        if (version >= KVW_V40) {
            SetCurId(cur);
            return in.Ok();
        }
        m_curNumber = cur;
        m_curOffset = in.Get32();
    } else {
        m_reserved = static_cast<uint8_t>(in.Get16());
        SetCounter(in.Get16());
        // No current layer is stored: "STANDARD" becomes current.
        m_curNumber = kStandardNumber;
    }
    if (!in.Ok())
        return false;
    IMObject* doc = Document();
    KvwInlineRead(
        in, version, [doc, this](const uint8_t*, uint32_t) -> IMObject* { return new CKvwLayer(doc, this); },
        [](IMObject*, size_t) {});
    return true;
}

void* CKvwLayerTbl::OnRecSize(MSGP)
{
    return MRTNVAL(KvwInlineRecordSize(*this, MsgU32(MPPTR), kBody, kOldBody, &m_curOffset));
}

// A current id or a next number that does not fit the 16-bit field is
// written as 0 and the largest number: the reader then falls back to
// "STANDARD" rather than to whichever layer the low bits name.
void* CKvwLayerTbl::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    CBlockWriter out(KvwRecordLength(this, m->version));
    KvwWriteTableHeader(this, out, Head(), m->version);
    out.Put8(m_reserved);
    out.Put16(static_cast<uint16_t>(Counter() > UINT16_MAX ? UINT16_MAX : Counter()));
    if (m->version >= KVW_V40) {
        out.Put16(CurId() > UINT16_MAX ? kNoCurrent : static_cast<uint16_t>(CurId()));
    } else {
        IMObject* cur = CurEntry();
        out.Put16(static_cast<uint16_t>(cur ? MsgU32(cur->Msg(MSG_LayerGetNumber, nullptr)) : kStandardNumber));
        out.Put32(m_curOffset);
        KvwInlineWrite(*this, out, m->version);
    }
    SetEntriesInline(m->version < KVW_V40);
    return KvwEmit(out, m->cursor);
}

void CKvwLayerTbl::Gain(const char16_t* name, uint32_t number)
{
    MSGS_LayerAdd add{name, 1, number == kMergeNumber ? 0 : kStandardPosition};
    // The layer is saved under its number: the oldest files name layers by
    // number, and a drawing read back must find its "MERGE" and "STANDARD"
    // rather than gain them again.
    if (auto* layer = static_cast<IMObject*>(Msg(MSG_LayerAdd, &add))) {
        Unregister(layer);
        assert(dynamic_cast<CKvwLayer*>(layer) && "the table adds its own layers");
        static_cast<CKvwLayer*>(layer)->TakeDefaultNumber(number);
    }
}

// The stored current layer is made current again; a drawing without
// "MERGE" or "STANDARD" gains them, and "STANDARD" is current when the
// stored one is no layer.
void* CKvwLayerTbl::OnPostLoad(MSGP)
{
    uint32_t version = MsgU32(MPPTR);
    if (version < KVW_V40)
        SetCurId(CheckId(m_curNumber, kStandardNumber));
    bool current = SetCur(CurId());
    if (!Registered(kMergeNumber))
        Gain(u"MERGE", kMergeNumber);
    if (!Registered(kStandardNumber))
        Gain(u"STANDARD", kStandardNumber);
    if (!current)
        SetCur(IdOf(kStandardNumber));
    return IM_RTN_NULL;
}
