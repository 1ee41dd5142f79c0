#include "base/CommonFields.h"

#include <algorithm>

namespace {

// Sizes of the common part by layout.
constexpr uint32_t kFilledSize = 42;        // version 40 and later, with a fill record
constexpr uint32_t kPlainSize = 30;         // version 40 and later, without one
constexpr uint32_t kOldSize = 32;           // versions 25 to 39
constexpr uint32_t kV24Size = 28;
constexpr uint32_t kPreV24Size = 24;
constexpr uint32_t kItemHeaderSize = 12;    // version 40 and later, and below 25
constexpr uint32_t kOldTableHeaderSize = 6; // versions 25 to 39
constexpr uint32_t kOldEntryHeaderSize = 4; // below 40: the length word alone
// The object id in the common fields: versions 25 to 39, and 41 to 46
// (each later step puts fields before it).
constexpr size_t kOldIdAt = 28;
constexpr size_t kCurrentIdAt = 18;

// Versions 40 to 42 keep 18 bytes of the fill-style table after its header.
constexpr uint16_t kFStyleTableSub = 5;
constexpr uint32_t kOldFStyleTableSkip = 18;
constexpr uint32_t kV42 = 42;

// The old fill chain and the old attribute list: items that begin with
// their size word and a tag.
constexpr uint32_t kChainItemHead = 8;
constexpr uint32_t kFillTag = 0x100;
constexpr uint32_t kOldAttrBit = 1;

// Line weights below version 40 are stored as weight × 26 in one byte.
constexpr uint32_t kWeightScale = 26;
constexpr uint32_t kMaxWeightCode = 255;

// Line-style numbers of version 24 and older: one more than today's, and 22
// was the solid line, today's 0.
constexpr uint32_t kOldSolidNumber = 22;

constexpr uint32_t kPaletteRefMark = 0x01000000;


IMObject* DocOf(IEntity* obj)
{
    return static_cast<IMObject*>(obj->Msg(MSG_EntGetDoc, nullptr));
}

void* Ask(IMObject* doc, uint32_t msg, void* parm = nullptr)
{
    return doc ? doc->Msg(msg, parm) : nullptr;
}

uint32_t CheckId(IMObject* doc, uint32_t msg, uint32_t number)
{
    return MsgU32(Ask(doc, msg, MsgParm(number)));
}

uint32_t IndexSendU32(IMObject* doc, uint32_t id, uint32_t msg)
{
    MSGS_IndexSend m{id, msg, nullptr};
    return MsgU32(Ask(doc, MSG_IndexSend, &m));
}

MSGS_FStyleFillRec* FillOf(IEntity* obj)
{
    return static_cast<MSGS_FStyleFillRec*>(obj->Msg(MSG_FStyleGetFillRec, nullptr));
}

bool IsTableItem(IEntity* obj)
{
    return MsgBool(obj->Msg(MSG_EntIsTableItem, nullptr));
}

uint32_t ReadColor(IMObject* doc, uint32_t stored)
{
    Ask(doc, MSG_DocReadColor, &stored);
    return stored;
}

uint32_t WriteColor(IMObject* doc, uint32_t color)
{
    Ask(doc, MSG_DocWriteColor, &color);
    return color;
}

uint32_t WeightFromCode(uint32_t code)
{
    return code == 0 ? 0 : std::max<uint32_t>(1, (code + kWeightScale / 2) / kWeightScale);
}

// A weight that does not fit the byte is stored as the largest code, which
// reads back as the weight it stands for.
uint8_t CodeFromWeight(uint32_t weight)
{
    return static_cast<uint8_t>(std::min<uint64_t>(uint64_t{weight} * kWeightScale, kMaxWeightCode));
}

// Whether a stored id, moved up by the id base, lies close enough to the
// ids the document has reached to be taken as it stands.
bool PlausibleId(IMObject* doc, uint64_t id)
{
    if (id == 0)
        return false;   // no id stored: nothing to ask the document
    uint64_t counter = MsgU32(doc->Msg(MSG_DocRaiseNextId, MsgParm(0)));
    // Leap by leap a chain of ids would still climb to the index's last
    // slot: no id lies past those a file of its size can hold. Below that,
    // the counter the header claims vouches for the ids it covers.
    const uint64_t ceiling = MsgU32(doc->Msg(MSG_DocIdCeiling, nullptr));
    const uint64_t claim = MsgU32(doc->Msg(MSG_DocIdClaim, nullptr));
    return (id <= counter + kKvwMaxIdLeap || id < claim) && (ceiling == 0 || id <= ceiling);
}

// Enters the object read into the id index under its stored id, or gives it
// a fresh one: when the id is 0, when the file's ids are not kept, when the
// id lies implausibly far past the document's counter, and when the index
// refuses the id (taken, or past its slots). Only accepted ids raise the
// document's counter. The ids of records from version 40 are always kept,
// so only an older record asks the document whether its file drops them.
void Register(IEntity* obj, uint32_t stored, uint32_t version, bool tableItem)
{
    IMObject* doc = DocOf(obj);
    if (!doc)
        return;
    if (version < KVW_V40 && (tableItem || MsgBool(doc->Msg(MSG_DocIsOldFile, nullptr))))
        stored = 0;
    uint64_t id = stored == 0 ? 0 : uint64_t{stored} + MsgU32(Ask(doc, MSG_DocGetIdBase));
    if (PlausibleId(doc, id) && id <= UINT32_MAX) {
        obj->Msg(MSG_DbSetId, MsgParm(id));
        MSGS_IndexSet m{static_cast<uint32_t>(id), obj};
        if (MsgBool(doc->Msg(MSG_IndexAdd, &m))) {
            doc->Msg(MSG_DocRaiseNextId, MsgParm(id));
            return;
        }
        obj->Msg(MSG_DbSetId, MsgParm(0));
    }
    doc->Msg(MSG_DocAssignId, obj);
}

// Reads items {u32 size, u32 tag, data} up to a size word of 0; each item
// must hold at least its own head and lie inside the record.
template <class Item>
bool ReadItems(CBlockReader& in, Item item)
{
    for (;;) {
        uint32_t size = in.Get32();
        if (!in.Ok())
            return false;
        if (size == 0)
            return true;
        if (size < kChainItemHead)
            return false;
        CBlockReader body = in.Sub(size - sizeof(uint32_t));
        if (!body.Ok())
            return false;
        uint32_t tag = body.Get32();
        if (!item(tag, body))
            return false;
    }
}

bool ReadOldFillChain(IEntity* obj, IMObject* doc, CBlockReader& in)
{
    MSGS_FStyleFillRec* fill = FillOf(obj);
    return ReadItems(in, [&](uint32_t tag, CBlockReader& body) {
        if (tag != kFillTag)
            return true;
        uint16_t number = body.Get16();
        uint32_t color = body.Get32();
        if (!body.Ok())
            return false;
        if (fill)
            *fill = {CheckId(doc, MSG_FStyleCheckId, number), color, 0};
        return true;
    });
}

// Each attribute reads its own data inside its item; a kind the registry
// does not know is skipped.
bool ReadOldAttributes(IEntity* obj, CBlockReader& in)
{
    return ReadItems(in, [&](uint32_t kind, CBlockReader& body) {
        IMObject* registry = pgp[hAtrMgr];
        MSGS_AtrMgrMake make{kind, obj};
        auto* atr = registry ? static_cast<IMObject*>(registry->Msg(MSG_AtrMgrMake, &make)) : nullptr;
        if (!atr)
            return true;
        const uint8_t* cursor = body.Pos();
        MSGS_AtrReadOld m{&cursor, body.Pos() + body.Left()};
        return atr->Msg(MSG_AtrReadOld, &m) == nullptr;
    });
}

bool ReadCurrent(IEntity* obj, IMObject* doc, CBlockReader& in, uint32_t version)
{
    uint32_t* props = obj->EntGetProps();
    in.Get16();   // the record type, known to the class
    uint32_t color = in.Get32();
    uint32_t oldFillColor = version == KVW_V40 ? in.Get32() : 0;
    uint32_t lstyle = version >= KVW_V47 ? in.Get32() : props[ENTPROP_LSTYLE];
    uint32_t weight = version >= KVW_V48 ? in.Get32() : props[ENTPROP_WEIGHT];
    uint32_t layer = in.Get32();
    uint32_t extra = in.Get32();
    uint32_t id = in.Get32();
    MSGS_FStyleFillRec* fill = FillOf(obj);
    MSGS_FStyleFillRec stored{};
    if (version >= KVW_V44 && fill) {
        stored.styleId = in.Get32();
        stored.color = in.Get32();
        stored.third = in.Get32();
    }
    if (!in.Ok())
        return false;
    props[ENTPROP_COLOR] = color;
    props[ENTPROP_LSTYLE] = lstyle;
    props[ENTPROP_WEIGHT] = weight;
    props[ENTPROP_LAYER] = layer;
    if (version >= KVW_V44) {
        if (fill)
            *fill = stored;
    } else if (extra & kOldAttrBit) {
        extra &= ~kOldAttrBit;
        if (!ReadOldFillChain(obj, doc, in))
            return false;
    } else if (fill) {
        *fill = version == KVW_V40 ? MSGS_FStyleFillRec{CheckId(doc, MSG_FStyleCheckId, 1), oldFillColor, 0}
                                   : MSGS_FStyleFillRec{CheckId(doc, MSG_FStyleCheckId, 0), 0, 0};
    }
    props[ENTPROP_FLAGS] = extra;
    if (version >= KVW_V45 && version <= KVW_V48 && !ReadOldAttributes(obj, in))
        return false;
    Register(obj, id, version, false);
    return true;
}

// The fill and table numbers of records below version 40.
void ApplyOldNumbers(IEntity* obj, IMObject* doc, uint32_t fillColor, uint32_t fillNumber, float noFill)
{
    MSGS_FStyleFillRec* fill = FillOf(obj);
    if (!fill)
        return;
    if (fillNumber == 0)
        fill->color = 0;
    else
        *fill = {CheckId(doc, MSG_FStyleCheckId, fillNumber), fillColor, 0};
    if (noFill != 0.0f) {
        fill->styleId = CheckId(doc, MSG_FStyleCheckId, 0);
        fill->color = 0;
    }
}

bool ReadOld(IEntity* obj, IMObject* doc, CBlockReader& in, uint32_t version)
{
    in.Get8();   // the record type
    uint32_t code = in.Get8();
    uint32_t color = in.Get32();
    uint32_t fillColor = in.Get32();
    uint32_t fillNumber = in.Get16();
    uint32_t lstyleNumber = in.Get16();
    in.Get16();   // the fill record's third word, not kept
    uint32_t layerNumber = in.Get16();
    float noFill = in.GetF32();
    in.Get16();
    uint32_t id = in.Get32();
    if (!in.Ok())
        return false;
    uint32_t* props = obj->EntGetProps();
    props[ENTPROP_WEIGHT] = WeightFromCode(code);
    props[ENTPROP_COLOR] = ReadColor(doc, color);
    ApplyOldNumbers(obj, doc, ReadColor(doc, fillColor), fillNumber, noFill);
    props[ENTPROP_LSTYLE] = CheckId(doc, MSG_LStyleCheckId, lstyleNumber);
    props[ENTPROP_LAYER] = CheckId(doc, MSG_LayerCheckId, layerNumber);
    Register(obj, id, version, false);
    return true;
}

uint32_t OldLineStyleNumber(uint32_t stored)
{
    if (stored == 0)
        return 0;
    return stored + 1 == kOldSolidNumber ? 0 : stored + 1;
}

// Version 24 and older: one-byte palette indexes; the layer number, taken
// as it stands, would name an unrelated object, so it is checked as in the
// later versions.
bool ReadOldest(IEntity* obj, IMObject* doc, CBlockReader& in, uint32_t version)
{
    bool v24 = version == KVW_V24;
    in.Get8();   // the record type
    in.Get8();
    if (v24)
        in.Get8();
    uint32_t color = in.Get8();
    uint32_t fillColor = v24 ? in.Get8() : color;
    uint32_t code = v24 ? in.Get8() : 0;
    in.Skip(v24 ? 2 : 1);
    uint32_t layerNumber = in.Get16();
    uint32_t lstyleNumber = in.Get16();
    in.Get16();
    uint32_t fillNumber = in.Get16();
    float noFill = in.GetF32();
    uint32_t id = in.Get32();
    if (!in.Ok())
        return false;
    uint32_t* props = obj->EntGetProps();
    props[ENTPROP_WEIGHT] = WeightFromCode(code);
    props[ENTPROP_COLOR] = ReadColor(doc, color | kPaletteRefMark);
    ApplyOldNumbers(obj, doc, ReadColor(doc, fillColor | kPaletteRefMark), fillNumber, noFill);
    props[ENTPROP_LSTYLE] = CheckId(doc, MSG_LStyleCheckId, OldLineStyleNumber(lstyleNumber));
    props[ENTPROP_LAYER] = CheckId(doc, MSG_LayerCheckId, layerNumber);
    Register(obj, id, version, false);
    return true;
}

// The bytes the common fields of a drawing object take in that version.
uint32_t CommonBytes(uint32_t version, bool filled)
{
    if (version < KVW_V25)
        return version == KVW_V24 ? kV24Size : kPreV24Size;
    if (version < KVW_V40)
        return kOldSize;
    uint32_t n = kPlainSize - 2 * sizeof(uint32_t);   // without line style and weight
    if (version == KVW_V40)
        n += sizeof(uint32_t);
    if (version >= KVW_V47)
        n += sizeof(uint32_t);
    if (version >= KVW_V48)
        n += sizeof(uint32_t);
    if (version >= KVW_V44 && filled)
        n += kFilledSize - kPlainSize;
    return n;
}

uint16_t NumberOf(IMObject* doc, uint32_t id, uint32_t msg)
{
    return static_cast<uint16_t>(id ? IndexSendU32(doc, id, msg) : 0);
}

void WriteOld(IEntity* obj, IMObject* doc, CBlockWriter& out, uint32_t version, uint32_t length)
{
    const uint32_t* props = obj->EntGetProps();
    MSGS_FStyleFillRec* fill = FillOf(obj);
    uint32_t color = WriteColor(doc, props[ENTPROP_COLOR]);
    uint32_t fillColor = fill ? WriteColor(doc, fill->color) : color;
    uint16_t fillNumber = fill ? NumberOf(doc, fill->styleId, MSG_FStyleGetIndex) : 0;
    uint16_t lstyleNumber = NumberOf(doc, props[ENTPROP_LSTYLE], MSG_LStyleGetIndex);
    uint16_t layerNumber = NumberOf(doc, props[ENTPROP_LAYER], MSG_LayerGetNumber);
    uint32_t type = MsgU32(obj->Msg(MSG_EntType, nullptr));
    out.Put32(length);
    out.Put8(static_cast<uint8_t>(type));
    if (version >= KVW_V25) {
        out.Put8(CodeFromWeight(props[ENTPROP_WEIGHT]));
        out.Put32(color);
        out.Put32(fillColor);
        out.Put16(fillNumber);
        out.Put16(lstyleNumber);
        out.Put16(static_cast<uint16_t>(fill ? fill->third : 0));
        out.Put16(layerNumber);
        out.PutF32(0.0f);
        out.Put16(0);
    } else {
        // The layout the oldest readers take: one-byte colour indexes and
        // line-style numbers one higher.
        bool v24 = version == KVW_V24;
        out.Put8(0);
        if (v24)
            out.Put8(0);
        out.Put8(static_cast<uint8_t>(color));
        if (v24) {
            out.Put8(static_cast<uint8_t>(fillColor));
            out.Put8(CodeFromWeight(props[ENTPROP_WEIGHT]));
        }
        for (int i = v24 ? 2 : 1; i > 0; --i)
            out.Put8(0);
        out.Put16(layerNumber);
        out.Put16(lstyleNumber == 0 ? 0 : static_cast<uint16_t>(lstyleNumber - 1));
        out.Put16(0);
        out.Put16(fillNumber);
        out.PutF32(0.0f);
    }
    out.Put32(MsgU32(obj->Msg(MSG_DbId, nullptr)));
}

} // namespace

uint32_t KvwRecordLength(IEntity* obj, uint32_t version)
{
    int32_t own = MsgI32(obj->Msg(MSG_DocRecSize, MsgParm(version)));
    return static_cast<uint32_t>(std::max(own, 0)) + KvwPropsSize(obj, version);
}

uint8_t* KvwPutRecord(const CBlockWriter& out, uint8_t* cursor)
{
    if (!out.Ok() || !cursor)
        return cursor;
    std::copy(out.Data(), out.Data() + out.Used(), cursor);
    return cursor + out.Used();
}

size_t KvwCommonIdAt(uint32_t version)
{
    if (version < KVW_V40)
        return kOldIdAt;
    size_t at = kCurrentIdAt;
    at += version == KVW_V40 ? sizeof(uint32_t) : 0;
    at += version >= KVW_V47 ? sizeof(uint32_t) : 0;
    at += version >= KVW_V48 ? sizeof(uint32_t) : 0;
    return at;
}

uint32_t KvwPropsSize(IEntity* obj, uint32_t version)
{
    if (IsTableItem(obj)) {
        bool entry = MsgU32(obj->Msg(MSG_EntItemKind, nullptr)) >= kKvwFirstEntryKind;
        if (version >= KVW_V40)
            return kItemHeaderSize;
        if (entry)
            return kOldEntryHeaderSize;
        return version >= KVW_V25 ? kOldTableHeaderSize : kItemHeaderSize;
    }
    if (version >= KVW_V40)
        return FillOf(obj) ? kFilledSize : kPlainSize;
    if (version >= KVW_V25)
        return kOldSize;
    return version == KVW_V24 ? kV24Size : kPreV24Size;
}

bool KvwReadCommonFields(IEntity* obj, CBlockReader& in, uint32_t version, uint32_t* length)
{
    if (!obj)
        return false;
    // Everything is read inside the record that the length word bounds.
    const uint8_t* start = in.Pos();
    size_t available = in.Left();
    uint32_t len = in.Get32();
    if (!in.Ok() || len > available || len < CommonBytes(version, FillOf(obj) != nullptr))
        return false;
    if (length)
        *length = len;
    CBlockReader rec(start, len);
    rec.Skip(sizeof(uint32_t));
    IMObject* doc = DocOf(obj);
    bool ok = version >= KVW_V40 ? ReadCurrent(obj, doc, rec, version)
        : version >= KVW_V25     ? ReadOld(obj, doc, rec, version)
                                 : ReadOldest(obj, doc, rec, version);
    in.Skip(rec.Offset() - sizeof(uint32_t));
    return ok;
}

void KvwWriteCommonFields(IEntity* obj, CBlockWriter& out, uint32_t version)
{
    if (!obj)
        return;
    IMObject* doc = DocOf(obj);
    uint32_t length = KvwRecordLength(obj, version);
    if (version < KVW_V40) {
        WriteOld(obj, doc, out, version, length);
        return;
    }
    const uint32_t* props = obj->EntGetProps();
    out.Put32(length);
    out.Put16(static_cast<uint16_t>(MsgU32(obj->Msg(MSG_EntType, nullptr))));
    out.Put32(props[ENTPROP_COLOR]);
    out.Put32(props[ENTPROP_LSTYLE]);
    out.Put32(props[ENTPROP_WEIGHT]);
    out.Put32(props[ENTPROP_LAYER]);
    out.Put32(props[ENTPROP_FLAGS]);
    out.Put32(MsgU32(obj->Msg(MSG_DbId, nullptr)));
    if (MSGS_FStyleFillRec* fill = FillOf(obj)) {
        out.Put32(fill->styleId);
        out.Put32(fill->color);
        out.Put32(fill->third);
    }
}

bool KvwReadTableHeader(IEntity* obj, CBlockReader& in, KVWITEMHDR* hdr, uint32_t version)
{
    if (!obj)
        return false;
    size_t available = in.Left();
    uint32_t len = in.Get32();
    uint16_t type = 0;
    uint16_t sub = 0;
    uint32_t id = 0;
    uint32_t size = kItemHeaderSize;
    if (version >= KVW_V40) {
        type = in.Get16();
        sub = in.Get16();
        id = in.Get32();
    } else {
        type = in.Get8();
        sub = in.Get8();
        if (version >= KVW_V25)
            size = kOldTableHeaderSize;
        else
            in.Skip(kItemHeaderSize - kOldTableHeaderSize);
    }
    if (!in.Ok() || len < size || len > available)
        return false;
    if (version >= KVW_V40 && version <= kV42 && sub == kFStyleTableSub &&
        (len < size + kOldFStyleTableSkip || !in.Skip(kOldFStyleTableSkip)))
        return false;
    if (hdr)
        *hdr = {len, type, sub};
    if (sub != 0)
        Register(obj, id, version, true);
    return true;
}

bool KvwReadEntryHeader(IEntity* obj, CBlockReader& in, KVWITEMHDR* hdr, uint32_t version)
{
    if (version >= KVW_V40)
        return KvwReadTableHeader(obj, in, hdr, version);
    if (!obj)
        return false;
    size_t available = in.Left();
    uint32_t len = in.Get32();
    if (!in.Ok() || len < kOldEntryHeaderSize || len > available)
        return false;
    if (IMObject* doc = DocOf(obj))
        doc->Msg(MSG_DocAssignId, obj);
    if (hdr)
        *hdr = {len, static_cast<uint16_t>(MsgU32(obj->Msg(MSG_EntType, nullptr))),
            static_cast<uint16_t>(MsgU32(obj->Msg(MSG_EntItemKind, nullptr)))};
    return true;
}

void KvwWriteTableHeader(IEntity* obj, CBlockWriter& out, const KVWITEMHDR& hdr, uint32_t version)
{
    if (!obj)
        return;
    out.Put32(KvwRecordLength(obj, version));
    if (version >= KVW_V40) {
        out.Put16(hdr.type);
        out.Put16(hdr.sub);
        out.Put32(MsgU32(obj->Msg(MSG_DbId, nullptr)));
        return;
    }
    out.Put8(static_cast<uint8_t>(hdr.type));
    out.Put8(static_cast<uint8_t>(hdr.sub));
    if (version < KVW_V25) {
        for (uint32_t i = kOldTableHeaderSize; i < kItemHeaderSize; ++i)
            out.Put8(0);
    }
}

bool KvwReadRecStr(IStr* out, CBlockReader& in, uint32_t version)
{
    return version >= KVW_V40 ? in.Text16(out) : in.Text8(out);
}

void KvwWriteRecStr(IStr* text, CBlockWriter& out, uint32_t version)
{
    if (version >= KVW_V40)
        out.PutText(text);
    else
        out.PutText8(text);
}
