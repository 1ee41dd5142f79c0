#include "tables/CKvwHdr.h"

#include <algorithm>
#include <iterator>

#include "base/CommonFields.h"
#include "base/OldColors.h"

namespace {

constexpr char16_t kTypeName[] = u"Header IBlock";

// The palette colour a new drawing's background starts from.
constexpr uint32_t kDefaultBkRef = 194;

constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kPaletteRefMark = 0x01000000;

// Colours a record of format level below 6 does not hold.
constexpr uint32_t kOldColor2 = 0xFFF0E0E0;
constexpr uint32_t kOldColor6 = 0xAFFF00FF;

// Format levels: below 5 the colours are of the old form, below 6 three of
// them are missing; the level written with old-form colours.
constexpr uint8_t kOldColorLevel = 5;
constexpr uint8_t kCurrentLevel = 6;
constexpr uint8_t kOldColorOutLevel = 4;

// The counter a file whose ids are not kept continues from.
constexpr uint32_t kOldFileNextId = 999;

// Drawing-tool flag bits.
constexpr uint32_t kGridBit = 0;
constexpr uint32_t kSnapBit = 1;
constexpr uint32_t kToolBit2 = 2;
constexpr uint32_t kOrthoBit = 3;
constexpr uint32_t kAttachBit = 4;
constexpr uint32_t kDepthBit = 6;
constexpr uint32_t kHideOthersBit = 7;
// In the oldest records the hide-other-sheets switch is bit 2 of a word.
constexpr uint32_t kOldHideOthersBit = 2;

// Tracking modes by stored code, and stored codes by mode.
constexpr uint32_t kModeOfCode[] = {1, 2, 3, 4, 0};
constexpr uint8_t kCodeOfMode[] = {4, 0, 1, 2, 3};
constexpr uint32_t kNoTracking = 0;

// Colour selectors.
enum : int32_t {
    kSelLine = 0,
    kSelFill = 1,
    kSelColor2 = 2,
    kSelColor3 = 3,
    kSelBack = 4,
    kSelLineAndFill = 5,
    kSelColor6 = 6,
};

// The arrowhead a length of 0 is reset to.
constexpr float kArrowLength = 0.18f;
constexpr float kArrowWidth = 0.08f;

// Offsets of the fields the oldest header body holds, from the body's start.
constexpr size_t kOldFlagsAt = 2;
constexpr size_t kOldLineColorAt = 6;
constexpr size_t kOldBkColorAt = 16;
constexpr size_t kOldByte5At = 46;
constexpr size_t kOldByte1At = 47;
constexpr size_t kOldValueAt = 48;
constexpr size_t kOldBytes234At = 52;
constexpr size_t kOldTrackAt = 56;

bool Bit(uint32_t word, uint32_t bit)
{
    return ((word >> bit) & 1u) != 0;
}

void* SendTo(IMObject* o, uint32_t msg, void* parm = nullptr)
{
    return o ? o->Msg(msg, parm) : nullptr;
}

// The session's choice of writing colours in the old form (on without a
// session).
uint32_t SessionOldColorOutput()
{
    const SESSIONDATA* s = KvSession();
    return s ? static_cast<uint32_t>(s->reserved2) : 1;
}

} // namespace

CKvwHdr::CKvwHdr(IMObject* doc)
    : CKvwEntity(doc, nullptr, NoProps{}),
      m_screenStyle(ItemStyleFromStored(8, 0.64f, 0x9000)),
      m_printStyle(ItemStyleFromStored(32, 0.97f, 0x2000))
{
    IMObject* pal = pgp[hPaletteMgr];
    m_f.bkColor = pal ? MsgU32(pal->Msg(MSG_PalResolve, MsgParm(kDefaultBkRef))) : kDefaultBkRef;
    if (!doc)
        return;
    MSGS_IndexSet entry{0, this};
    doc->Msg(MSG_IndexAdd, &entry);
    MSGS_DocSetIBlock slot{IBLOCK_HEADER, this};
    doc->Msg(MSG_DocSetIBlock, &slot);
    SendTo(static_cast<IMObject*>(doc->Msg(MSG_DocGetIBlockList, nullptr)), MSG_DbAppend, this);
}

IMObject* MakeKvwHdr(IMObject* doc)
{
    return new CKvwHdr(doc);
}

void* CKvwHdr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY);
    case MSG_EntIsTableItem: return IM_RTN_TRUE;
    case MSG_EntTypeName: return const_cast<char16_t*>(kTypeName);
    case MSG_EntType:
    case MSG_EntItemKind: return IM_RTN_NULL;
    case MSG_DocAssignId: return OnAssignId(MPPTR);
    case MSG_DocRaiseNextId: return OnRaiseNextId(MPPTR);
    case MSG_DocGetIdBase: return MRTNVAL(m_idBase);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize();
    case MSG_DocSetBkColor: return OnSetBkColor(MPPTR);
    case MSG_DocGetBkColor: return MRTNVAL(m_f.bkColor | kOpaque);
    case MSG_DocGetArrowSize: return OnGetArrowSize();
    case MSG_DocGetLineColor:
    case MSG_DocGetLineColor2: return MRTNVAL(m_f.lineColor);
    case MSG_DocGetFillColor: return MRTNVAL(m_f.fillColor);
    case MSG_DocGetTrackMode: return OnGetTrackMode();
    case MSG_DocSetTrackMode: return OnSetTrackMode(MPPTR);
    case MSG_DocGetItemStyle: return OnGetItemStyle();
    case MSG_DocGetGridOn: return OnToolFlag(kGridBit);
    case MSG_DocGetSnapOn: return OnToolFlag(kSnapBit);
    case MSG_DocGetToolFlag2: return OnToolFlag(kToolBit2);
    case MSG_DocGetOrthoLock: return OnToolFlag(kOrthoBit);
    case MSG_DocGetAttachOn: return OnToolFlag(kAttachBit);
    case MSG_DocGetDepthOn: return OnToolFlag(kDepthBit);
    case MSG_DocGetHideOtherSheets: return OnToolFlag(kHideOthersBit);
    case MSG_DocSetGridOn: return OnSetToolFlag(kGridBit, MPPTR);
    case MSG_DocSetSnapOn: return OnSetToolFlag(kSnapBit, MPPTR);
    case MSG_DocSetToolFlag2: return OnSetToolFlag(kToolBit2, MPPTR);
    case MSG_DocSetOrthoLock: return OnSetToolFlag(kOrthoBit, MPPTR);
    case MSG_DocSetAttachOn: return OnSetToolFlag(kAttachBit, MPPTR);
    case MSG_DocSetDepthOn: return OnSetToolFlag(kDepthBit, MPPTR);
    case MSG_DocSetHideOtherSheets: return OnSetToolFlag(kHideOthersBit, MPPTR);
    case MSG_DocGetCurSheetObj: return OnGetCurSheetObj();
    case MSG_DocSetCurSheet: return OnSetCurSheet(MPPTR);
    case MSG_DocReadColor: return OnReadColor(MPPTR);
    case MSG_DocWriteColor: return OnWriteColor(MPPTR);
    case MSG_DocGetCurProps: return OnGetCurProps(MPPTR);
    case MSG_EntGetColor: return OnGetColor(MPPTR);
    case MSG_EntSetColor: return OnSetColor(MPPTR);
    case MSG_EntGetBackFill: return MRTNVAL(m_f.backFill);
    case MSG_EntSetBackFill: return OnSetBackFill(MPPTR);
    case MSG_DrawGetLineWidth: return MRTNVAL(m_f.lineWeight);
    case MSG_DrawSetLineWidth: return OnSetLineWidth(MPPTR);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

// The next free id: ids the index already holds (read from a file, or
// registered by hand) are passed over, and none beyond the index's slots is
// given out.
void* CKvwHdr::OnAssignId(MSGP)
{
    MPARMPTR(IMObject*, obj);
    IMObject* doc = Doc();
    if (!obj || !doc)
        return IM_RTN_NULL;
    while (m_f.nextId + 1 < kIndexMaxSlots) {
        uint32_t id = ++m_f.nextId;
        MSGS_IndexSet entry{id, obj};
        if (!MsgBool(doc->Msg(MSG_IndexAdd, &entry)))
            continue;
        obj->Msg(MSG_DbSetId, MsgParm(id));
        return MRTNVAL(id);
    }
    return IM_RTN_NULL;
}

void* CKvwHdr::OnRaiseNextId(MSGP)
{
    m_f.nextId = std::max(m_f.nextId, MsgU32(MPPTR));
    return MRTNVAL(m_f.nextId);
}

// A record too short for its version leaves every field as it was.
void* CKvwHdr::OnReadRec(MSGP)
{
    MPARMPTR(const MSGS_DocReadRec*, m);
    m_idBase = m_f.nextId;
    if (!m || !m->rec)
        return IM_RTN_NULL;
    CBlockReader in(m->rec, ReadLE32(m->rec));
    KVWITEMHDR head{};
    if (!KvwReadTableHeader(this, in, &head, m->version))
        return IM_RTN_NULL;
    uint32_t props = KvwPropsSize(this, m->version);
    Stored f = m_f;
    bool ok = m->version >= KVW_V25 ? ReadCurrent(in, &f, m->version) : ReadOldest(in, &f);
    if (!ok)
        return IM_RTN_NULL;
    m_head = {head.length, 0, 0};
    m_recSize = head.length > props ? head.length - props : 0;
    TakeColors(&f, m->version);
    m_f = f;
    OnSetBkColor(MsgParm(m_f.bkColor));
    return IM_RTN_NULL;
}

bool CKvwHdr::ReadCurrent(CBlockReader& in, Stored* f, uint32_t version)
{
    f->level = in.Get8();
    f->writerVersion = in.Get8();
    f->lineColor = in.Get32();
    f->bkColor = in.Get32();
    f->color3 = in.Get32();
    f->color2 = in.Get32();
    f->color6 = in.Get32();
    for (uint32_t& w : f->words)
        w = in.Get32();
    f->toolFlags = in.Get32();
    uint32_t storedNext = in.Get32();
    f->value1 = in.GetF64();
    for (uint8_t& b : f->bytes5)
        b = in.Get8();
    f->fillColor = in.Get32();
    f->value2 = in.GetF32();
    for (uint8_t& b : f->bytes2)
        b = in.Get8();
    f->trackCode = in.Get8();
    for (uint8_t& b : f->bytes21)
        b = in.Get8();
    for (float& v : f->values13)
        v = in.GetF32();
    f->arrow.length = in.GetF32();
    f->arrow.width = in.GetF32();
    f->arrow.shape = in.Get8();
    f->arrow.thickness = in.Get8();
    f->value3 = in.GetF32();
    f->backFill = in.Get32();
    f->lineWeight = in.Get32();
    f->curSheet = in.Get32();
    if (!in.Ok())
        return false;
    TakeNextId(f, storedNext, version);
    return true;
}

// The oldest body holds a few fields at fixed places; the rest keep their
// values.
bool CKvwHdr::ReadOldest(CBlockReader& in, Stored* f)
{
    size_t body = in.Offset();
    f->level = in.Get8();
    f->writerVersion = in.Get8();
    in.Seek(body + kOldFlagsAt);
    bool hideOthers = Bit(in.Get16(), kOldHideOthersBit);
    in.Seek(body + kOldLineColorAt);
    uint32_t line = in.Get16() | kPaletteRefMark;
    in.Seek(body + kOldBkColorAt);
    uint32_t back = in.Get16() | kPaletteRefMark;
    in.Seek(body + kOldByte5At);
    uint8_t byte5 = in.Get8();
    in.Seek(body + kOldByte1At);
    uint8_t byte1 = in.Get8();
    in.Seek(body + kOldValueAt);
    float value = in.GetF32();
    in.Seek(body + kOldBytes234At);
    uint8_t bytes234[3] = {in.Get8(), in.Get8(), in.Get8()};
    in.Seek(body + kOldTrackAt);
    uint8_t track = in.Get8();
    if (!in.Ok())
        return false;
    f->toolFlags = hideOthers ? f->toolFlags | (1u << kHideOthersBit) : f->toolFlags & ~(1u << kHideOthersBit);
    f->lineColor = line;
    f->fillColor = line;
    f->bkColor = back;
    f->bytes5[4] = byte5;
    f->bytes5[0] = byte1;
    f->value1 = value;
    std::copy(std::begin(bytes234), std::end(bytes234), f->bytes5 + 1);
    f->trackCode = track;
    return true;
}

// The stored counter continues from the one reached before the record, at
// most the allowance of stored ids past it; a counter the id index could
// never hold is not taken, and a file whose ids are not kept numbers its
// objects from 1000.
void CKvwHdr::TakeNextId(Stored* f, uint32_t stored, uint32_t)
{
    if (MsgBool(SendTo(Doc(), MSG_DocIsOldFile))) {
        f->nextId = kOldFileNextId;
        return;
    }
    // A counter far past the ids reached would leave every later object
    // an id at the index's ceiling, then none: it is kept within the same
    // allowance as the ids stored in records, which raise it as they are read.
    uint64_t next = uint64_t{stored} + m_idBase;
    if (next >= kIndexMaxSlots)
        next = m_idBase;
    // While the file is read, ids below the claim are the file's own.
    SendTo(Doc(), MSG_DocIdClaim, MsgParm(static_cast<uint32_t>(next)));
    f->nextId = static_cast<uint32_t>(std::min(next, uint64_t{m_idBase} + kKvwMaxIdLeap));
}

void CKvwHdr::TakeColors(Stored* f, uint32_t version)
{
    m_oldColors = f->level < kOldColorLevel ? 1 : 0;
    f->lineColor = ReadColor(f->lineColor);
    f->bkColor = ReadColor(f->bkColor);
    f->fillColor = version >= KVW_V25 && version < KVW_V40 ? f->lineColor : ReadColor(f->fillColor);
    if (f->level < kCurrentLevel) {
        f->color3 = f->lineColor;
        f->color2 = kOldColor2;
        f->color6 = kOldColor6;
    } else {
        f->color3 = ReadColor(f->color3);
        f->color2 = ReadColor(f->color2);
        f->color6 = ReadColor(f->color6);
    }
    f->level = kCurrentLevel;
}

uint32_t CKvwHdr::BodyBytes() const
{
    return std::max(m_recSize, kKvwHdrFieldBytes);
}

void* CKvwHdr::OnRecSize()
{
    return MRTNVAL(BodyBytes());
}

void* CKvwHdr::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    m_oldColorOut = SessionOldColorOutput();
    CBlockWriter out(KvwRecordLength(this, m->version));
    KvwWriteTableHeader(this, out, KVWITEMHDR{0, 0, 0}, m->version);
    WriteBody(out, m->version);
    return KvwPutRecord(out, m->cursor);
}

void CKvwHdr::WriteBody(CBlockWriter& out, uint32_t version)
{
    size_t start = out.Used();
    bool oldForm = m_oldColorOut != 0 && version < KVW_V40;
    out.Put8(oldForm ? kOldColorOutLevel : m_f.level);
    out.Put8(static_cast<uint8_t>(version));
    out.Put32(StoredColor(m_f.lineColor, version));
    out.Put32(StoredColor(m_f.bkColor, version));
    out.Put32(StoredColor(m_f.color3, version));
    out.Put32(StoredColor(m_f.color2, version));
    out.Put32(StoredColor(m_f.color6, version));
    for (uint32_t w : m_f.words)
        out.Put32(w);
    out.Put32(m_f.toolFlags);
    out.Put32(m_f.nextId);
    out.PutF64(m_f.value1);
    out.PutBytes(m_f.bytes5, sizeof(m_f.bytes5));
    out.Put32(StoredColor(m_f.fillColor, version));
    out.PutF32(m_f.value2);
    out.PutBytes(m_f.bytes2, sizeof(m_f.bytes2));
    out.Put8(m_f.trackCode);
    out.PutBytes(m_f.bytes21, sizeof(m_f.bytes21));
    for (float v : m_f.values13)
        out.PutF32(v);
    out.PutF32(m_f.arrow.length);
    out.PutF32(m_f.arrow.width);
    out.Put8(m_f.arrow.shape);
    out.Put8(m_f.arrow.thickness);
    out.PutF32(m_f.value3);
    out.Put32(m_f.backFill);
    out.Put32(m_f.lineWeight);
    out.Put32(m_f.curSheet);
    // The reserved run and whatever the record held beyond the fields.
    size_t written = out.Used() - start;
    size_t zeros = BodyBytes() > written ? BodyBytes() - written : 0;
    if (uint8_t* z = out.Reserve(zeros))
        std::fill(z, z + zeros, 0);
}

uint32_t CKvwHdr::ReadColor(uint32_t stored) const
{
    return m_oldColors ? KvwReadOldColor(stored) : stored;
}

uint32_t CKvwHdr::StoredColor(uint32_t color, uint32_t version) const
{
    return m_oldColorOut != 0 && version < KVW_V40 ? KvwWriteOldColor(color) : color;
}

void* CKvwHdr::OnSetBkColor(MSGP)
{
    uint32_t color = MsgU32(MPPTR);
    IMObject* pal = pgp[hPaletteMgr];
    m_f.bkColor = pal ? MsgU32(pal->Msg(MSG_PalResolve, MsgParm(color))) : color;
    return IM_RTN_NULL;
}

void* CKvwHdr::OnGetArrowSize()
{
    if (m_f.arrow.length == 0.0f)
        m_f.arrow = KVWARROWSIZE{kArrowLength, kArrowWidth, 0, 0};
    return &m_f.arrow;
}

// A stored code outside the table names no mode: no tracking.
void* CKvwHdr::OnGetTrackMode()
{
    return MRTNVAL(m_f.trackCode < std::size(kModeOfCode) ? kModeOfCode[m_f.trackCode] : kNoTracking);
}

void* CKvwHdr::OnSetTrackMode(MSGP)
{
    uint32_t mode = MsgU32(MPPTR);
    if (mode < std::size(kCodeOfMode))
        m_f.trackCode = kCodeOfMode[mode];
    return IM_RTN_NULL;
}

void* CKvwHdr::OnGetItemStyle()
{
    return DocIsPrinting(Doc()) ? &m_printStyle : &m_screenStyle;
}

void* CKvwHdr::OnToolFlag(uint32_t bit)
{
    return MRTNVAL(Bit(m_f.toolFlags, bit) ? 1 : 0);
}

void* CKvwHdr::OnSetToolFlag(uint32_t bit, MSGP)
{
    if (MsgBool(MPPTR))
        m_f.toolFlags |= 1u << bit;
    else
        m_f.toolFlags &= ~(1u << bit);
    return IM_RTN_NULL;
}

void* CKvwHdr::OnGetCurSheetObj()
{
    if (m_f.curSheet == 0)
        return IM_RTN_NULL;
    return SendTo(Doc(), MSG_IndexGet, MsgParm(m_f.curSheet));
}

void* CKvwHdr::OnSetCurSheet(MSGP)
{
    MPARMPTR(IMObject*, sheet);
    m_f.curSheet = 0;
    if (!sheet || MsgU32(sheet->Msg(MSG_DbOType, nullptr)) != OBJKIND_SHEET)
        return IM_RTN_NULL;
    m_f.curSheet = MsgU32(sheet->Msg(MSG_DbId, nullptr));
    sheet->Msg(MSG_EntSetSheetHidden, MsgParm(0));
    sheet->Msg(MSG_EntSetSheetLocked, MsgParm(0));
    if (Bit(m_f.toolFlags, kHideOthersBit))
        HideOtherSheets(sheet);
    return IM_RTN_NULL;
}

// Overlays and the COMMON sheet stay as they are.
void CKvwHdr::HideOtherSheets(IMObject* current)
{
    auto* entities = static_cast<IMObject*>(SendTo(Doc(), MSG_DocGetEntList));
    ObjRef<IMObject> walk(static_cast<IMObject*>(SendTo(entities, MSG_DbGetEnum)));
    if (!walk)
        return;
    walk->Msg(MSG_DbEnumOnlySheets, nullptr);
    while (auto* s = static_cast<IMObject*>(walk->Msg(MSG_DbEnumNext, nullptr))) {
        if (s == current || MsgBool(s->Msg(MSG_EntSheetFlag4, nullptr)) || MsgBool(s->Msg(MSG_EntSheetFlag7, nullptr)))
            continue;
        s->Msg(MSG_EntSetSheetHidden, MsgParm(1));
    }
}

void* CKvwHdr::OnReadColor(MSGP)
{
    MPARMPTR(uint32_t*, color);
    if (color)
        *color = ReadColor(*color);
    return MRTNVAL(m_oldColors);
}

// The common fields of the older versions store their colours through
// this: the old form while the session asks for it.
void* CKvwHdr::OnWriteColor(MSGP)
{
    MPARMPTR(uint32_t*, color);
    if (color && SessionOldColorOutput() != 0)
        *color = KvwWriteOldColor(*color);
    return IM_RTN_NULL;
}

void* CKvwHdr::OnGetCurProps(MSGP)
{
    MPARMPTR(uint32_t*, props);
    if (!props)
        return IM_RTN_NULL;
    props[ENTPROP_WEIGHT] = m_f.lineWeight;
    props[ENTPROP_COLOR] = m_f.lineColor;
    props[ENTPROP_LSTYLE] = MsgU32(SendTo(Doc(), MSG_LStyleGetCurId));
    props[ENTPROP_LAYER] = MsgU32(SendTo(Doc(), MSG_LayerGetCurId));
    props[ENTPROP_FLAGS] = 0;
    return IM_RTN_NULL;
}

void* CKvwHdr::OnGetColor(MSGP)
{
    switch (MsgI32(MPPTR)) {
    case kSelLine: return MRTNVAL(m_f.lineColor);
    case kSelFill: return MRTNVAL(m_f.fillColor);
    case kSelColor2: return MRTNVAL(m_f.color2);
    case kSelColor3: return MRTNVAL(m_f.color3);
    case kSelBack: return MRTNVAL(m_f.bkColor | kOpaque);
    case kSelColor6: return MRTNVAL(m_f.color6);
    }
    return IM_RTN_NULL;
}

void* CKvwHdr::OnSetColor(MSGP)
{
    MPARMPTR(const MSGS_EntSetColor*, m);
    if (!m)
        return IM_RTN_NULL;
    switch (m->selector) {
    case kSelLine: m_f.lineColor = m->color; break;
    case kSelFill: SetFillColor(m->color); break;
    case kSelColor3: m_f.color3 = m->color; break;
    case kSelBack:
        OnSetBkColor(MsgParm(m->color));
        SendTo(Doc(), MSG_DocRedraw);
        break;
    case kSelLineAndFill:
        m_f.lineColor = m->color;
        m_f.fillColor = m->color;
        break;
    case kSelColor6: m_f.color6 = m->color; break;
    }
    return IM_RTN_NULL;
}

// No colour means no fill; a colour given while the current fill style
// fills with nothing makes the solid style current.
void CKvwHdr::SetFillColor(uint32_t color)
{
    IMObject* doc = Doc();
    if (color == 0) {
        SendTo(doc, MSG_FStyleSetCur, SendTo(doc, MSG_FStyleGetNoFillId));
    } else {
        auto* style = static_cast<IMObject*>(SendTo(doc, MSG_FStyleGetCur));
        if (style && MsgU32(style->Msg(MSG_FStyleGetKind, nullptr)) == 0)
            SendTo(doc, MSG_FStyleSetCur, SendTo(doc, MSG_FStyleGetSolidId));
    }
    m_f.fillColor = color;
    SendTo(doc, MSG_FStyleSetFillColor, MsgParm(color));
}

void* CKvwHdr::OnSetLineWidth(MSGP)
{
    m_f.lineWeight = MsgU32(MPPTR);
    return IM_RTN_NULL;
}

void* CKvwHdr::OnSetBackFill(MSGP)
{
    m_f.backFill = MsgU32(MPPTR);
    return IM_RTN_NULL;
}
