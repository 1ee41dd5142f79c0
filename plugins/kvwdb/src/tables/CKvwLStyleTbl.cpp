/*
 * Keeps a drawing's line styles as the table's children, builds the two default styles, tracks
 * which style is current and holds a table-wide scale, answering the line-style messages through
 * Msg. Styles are made by MakeStyle in one of two stored kinds: through Add for requests, imports
 * and the new-style popup, and through MakeDefault for "Solid" and "No Outline". Records go
 * through a size pass, OnWriteRec and OnReadRec. Below version 40 the styles are written inside
 * the table record and the current style is kept as an index, which OnPostLoad turns back into an
 * id once every entry is read. OnPostLoad also puts back a missing default and falls back to
 * "Solid" as current.
 */
#include "tables/CKvwLStyleTbl.h"

#include <cassert>
#include <cmath>

#include "base/CommonFields.h"
#include "tables/CKvwLStyle0.h"
#include "tables/CKvwLStyle1.h"
#include "tables/InlineEntries.h"

namespace {

// Registry numbers of the two defaults; a new table's counter is set to kFirstFreeNumber, past
// both of them.
constexpr uint32_t kSolidNumber = 0;
constexpr uint32_t kNoOutlineNumber = 1;
constexpr uint32_t kFirstFreeNumber = 2;
constexpr uint32_t kSolidPattern = 0xFFFFFFFF;
constexpr uint16_t kDefaultFlags = LSTYLE_DEFAULT | LSTYLE_PROTECTED;

// Stored byte, next index, current id, scale; below 40 also the offset.
constexpr uint32_t kBody = 9;
// kBody plus the 32-bit offset of the current style: 1 stored byte + 2 + 2 + a 4-byte scale gives
// 9, and the offset makes 13.
constexpr uint32_t kOldBody = 13;
// Bytes skipped after the counter in records older than version 25, which store neither a current
// style nor a scale.
constexpr uint32_t kOldestSkip = 2;
// Where an entry keeps its stored kind.
constexpr uint32_t kKindAt = 6;
// Written in place of a current id too wide for 16 bits; SetCur turns 0 into "Solid" after the
// read.
constexpr uint16_t kNoCurrent = 0;

// The new-style popup: its id, its list memory and the choices.
constexpr uint32_t kPopupId = 999;
// 0x1000 bytes hold 2048 char16_t units, the most OnFillList copies.
constexpr size_t kListBytes = 0x1000;
// Popup indices in the order OnFillList writes the pattern, continue and segments texts.
constexpr int32_t kChoosePattern = 1;
constexpr int32_t kChooseContinue = 2;
constexpr int32_t kChooseSegments = 3;
constexpr uint32_t kTextContinue = 467;
constexpr uint32_t kTextNewStyle = 480;
constexpr uint32_t kTextPattern = 540;
constexpr uint32_t kTextSegments = 541;

bool IsStyle(IMObject* o)
{
    // A null object gives false before any message is sent.
    if (!o || !MsgBool(o->Msg(MSG_EntIsTableItem, nullptr)))
        return false;
    uint32_t sub = MsgU32(o->Msg(MSG_EntItemKind, nullptr));
    return sub == kKvwLStyle0Sub || sub == kKvwLStyle1Sub;
}

} // namespace

CKvwLStyleTbl::CKvwLStyleTbl(IMObject* doc, IMObject* owner, bool defaults) : CKvwTable(doc, owner, kKvwLStyleTblSub)
{
    // A table being read stops here; its styles, counter and current style come from the record
    // and OnPostLoad.
    if (!defaults)
        return;
    ToDoc(MSG_DocAssignId, static_cast<IMObject*>(this));
    MakeDefault(u"Solid", kSolidPattern, kSolidNumber);
    MakeDefault(u"No Outline", 0, kNoOutlineNumber);
    // Set only after both fixed numbers are taken, so the counter stands at 2.
    SetCounter(kFirstFreeNumber);
    // Goes through SetCur, which accepts the id only if it names a line style.
    SetCur(IdOf(kSolidNumber));
}

void CKvwLStyleTbl::MakeDefault(const char16_t* name, uint32_t pattern, uint32_t number)
{
    // The default keeps its own number whatever the counter stands at (a
    // table read from a file gains it after its styles), so that it is
    // written and read again under that number.
    CKvwLStyle* made = MakeStyle(kKvwLStyleStoredPattern);
    assert(dynamic_cast<CKvwLStyle0*>(made) && "a stored pattern is made as the pattern style");
    auto* style = static_cast<CKvwLStyle0*>(made);
    style->Rec().pattern = pattern;
    // Named with an explicit number and the default and protected flags, whatever the counter
    // holds.
    style->Named(name, kDefaultFlags, number);
}

void* CKvwLStyleTbl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(u"Line Style Table");
    case MSG_LStyleAdd: return OnAdd(MPPTR);
    case MSG_LStyleEnum: return Enum(static_cast<IMObject*>(MPPTR), MSG_LStyleEnumItem);
    case MSG_LStyleGetCur: return CurEntry();
    case MSG_LStyleGetCurId: return MRTNVAL(CurId());
    case MSG_LStyleSetCur: return OnSetCur(MPPTR);
    case MSG_LStyleMarkUsed: return OnMarkUsed();
    case MSG_LStyleSetScale: return OnSetScale(MPPTR);
    case MSG_LStyleGetScale: return OnGetScale(MPPTR);
    case MSG_LStyleCheckId: return MRTNVAL(CheckId(MsgU32(MPPTR), kSolidNumber));
    case MSG_LStyleFindByName: return MRTNVAL(FindByName(static_cast<const char16_t*>(MPPTR)));
    case MSG_LStyleGetSolidId: return MRTNVAL(IdOf(kSolidNumber));
    case MSG_LStyleGetNoOutlineId: return MRTNVAL(IdOf(kNoOutlineNumber));
    case MSG_LStyleImport: return OnImport(MPPTR);
    case MSG_LStyleSelectDlg: return OpenSelectDlg(static_cast<const MSGS_SelectDlg*>(MPPTR), &MakeDlgLStyleSelect2);
    case MSG_LStyleFillList: return OnFillList(MPPTR);
    case MSG_CtlSelectorNotify: return OnSelectorNotify(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    case MSG_DocPostLoad: return OnPostLoad(MPPTR);
    }
    // Every message not listed here is left to the base table.
    return CKvwTable::Msg(MSGID, MPPTR);
}

CKvwLStyle* CKvwLStyleTbl::MakeStyle(uint32_t kind)
{
    switch (kind) {
    case kKvwLStyleStoredPattern: return new CKvwLStyle0(Document(), this);
    case kKvwLStyleStoredSegments: return new CKvwLStyle1(Document(), this);
    }
    // Any kind other than the two stored kinds gives null, which Add and the inline reader pass
    // on.
    return nullptr;
}

uint32_t CKvwLStyleTbl::IdOf(uint32_t number) const
{
    IMObject* style = Registered(number);
    // 0 when nothing is registered under the number, as in a read table before OnPostLoad puts
    // back its defaults.
    return style ? MsgU32(style->Msg(MSG_DbId, nullptr)) : 0;
}

CKvwLStyle* CKvwLStyleTbl::Add(uint32_t kind, const char16_t* name, uint16_t flags)
{
    CKvwLStyle* style = MakeStyle(kind);
    // An unknown kind yields null with no name set.
    if (style)
        style->Named(name, flags);
    return style;
}

void* CKvwLStyleTbl::OnAdd(MSGP)
{
    MPARMPTR(const MSGS_LStyleAdd*, m);
    if (!m)
        return IM_RTN_NULL;
    return Add(m->kind, m->name, static_cast<uint16_t>(m->flags));
}

// Only a line style can be current (0 names "Solid"): another object's id
// changes nothing.
bool CKvwLStyleTbl::SetCur(uint32_t id)
{
    // Example: SetCur(0) looks up the id registered under number 0 and goes on with that.
    if (id == 0)
        id = IdOf(kSolidNumber);
    // When the check fails the current id stays as it was.
    if (!IsStyle(EntryById(id)))
        return false;
    SetCurId(id);
    return true;
}

void* CKvwLStyleTbl::OnSetCur(MSGP)
{
    SetCur(MsgU32(MPPTR));
    return IM_RTN_NULL;
}

// Each object marks the style its property block names, as the layers are
// marked; the walk sends the objects nothing, so the table never meets its
// own marking again.
void* CKvwLStyleTbl::OnMarkUsed()
{
    MarkUsedByProp(MSG_LStyleSetUsed, ENTPROP_LSTYLE, IsStyle);
    return IM_RTN_NULL;
}

void* CKvwLStyleTbl::OnSetScale(MSGP)
{
    MPARMPTR(const double*, v);
    // Held as a float, so the double sent in loses precision; OnGetScale widens it again.
    if (v)
        m_scale = static_cast<float>(*v);
    return IM_RTN_NULL;
}

void* CKvwLStyleTbl::OnGetScale(MSGP)
{
    MPARMPTR(double*, out);
    if (out)
        *out = m_scale;
    return IM_RTN_NULL;
}

void* CKvwLStyleTbl::OnImport(MSGP)
{
    MPARMPTR(IMObject*, source);
    auto* src = dynamic_cast<CKvwLStyle*>(source);
    // A source that is no line style imports nothing.
    if (!src)
        return IM_RTN_NULL;
    uint32_t id = Import(source, [this, src](IMObject*, const char16_t* name) -> IMObject* {
        // Kind 1 from the source gives the segment style; every other answer gives the pattern
        // style.
        uint32_t kind = MsgU32(src->Msg(MSG_LStyleGetKind, nullptr)) == 1 ? kKvwLStyleStoredSegments : kKvwLStyleStoredPattern;
        CKvwLStyle* copy = Add(kind, name, 0);
        if (!copy)
            return nullptr;
        // The whole record but this table's own index.
        uint16_t index = copy->Index();
        // The copy's id copy is saved with its index, since CopyRecord replaces the whole record
        // with the source's.
        uint32_t idCopy = copy->IdCopy();
        copy->CopyRecord(*src);
        copy->Index() = index;
        copy->IdCopy() = idCopy;
        // Sent after both fields are restored, so the style is told its final values.
        copy->Msg(MSG_EntDataChanged, nullptr);
        return copy;
    });
    return MRTNVAL(id);
}

// The list is three texts, each ended by a 0 unit, and an empty one.
void* CKvwLStyleTbl::OnFillList(MSGP)
{
    MPARMPTR(const MSGS_LStyleFillList*, m);
    // The popup is placed at the mouse over its control, so both must be present.
    if (!m || !m->mouse || !m->mouse->control)
        return IM_RTN_NULL;
    // Freed here if the popup cannot be made; otherwise OnSelectorNotify frees it as value2.
    auto* list = static_cast<char16_t*>(SysAlloc(kListBytes));
    if (!list)
        return IM_RTN_NULL;
    std::u16string texts;
    // Example: three texts of 10 units each give 3 × 11 + 1 = 34 units.
    for (uint32_t id : {kTextPattern, kTextContinue, kTextSegments}) {
        texts += RscText(id);
        texts += u'\0';
    }
    texts += u'\0';
    // At most 2048 units are copied, so a longer text block is cut.
    size_t units = std::min(texts.size(), kListBytes / sizeof(char16_t));
    std::copy(texts.begin(), texts.begin() + units, list);
    // The last unit of the buffer is 0 whatever was copied.
    list[kListBytes / sizeof(char16_t) - 1] = 0;
    auto* owner = AsView<IControl>(m->mouse->control);
    // The list is passed again as the last argument.
    IControl* popup = MakePopupSelR(kPopupId, this, owner, m->mouse->x, m->mouse->y, list, m->owner, list);
    if (!popup) {
        SysFree(list);
        return IM_RTN_NULL;
    }
    popup->Msg(MSG_CtlSelSetText, const_cast<char16_t*>(RscText(kTextContinue)));
    popup->Msg(MSG_CtlUpdate, nullptr);
    return popup;
}

void* CKvwLStyleTbl::OnSelectorNotify(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, m);
    if (!m || m->id != kPopupId)
        return IM_RTN_NULL;
    auto* owner = static_cast<IMObject*>(m->value1);
    CKvwLStyle* style = nullptr;
    if (m->index == kChoosePattern)
        style = Add(kKvwLStyleStoredPattern, RscText(kTextNewStyle), 0);
    else if (m->index == kChooseSegments)
        style = Add(kKvwLStyleStoredSegments, RscText(kTextNewStyle), 0);
    // The owner is told for every index except continue; an index other than pattern or segments
    // sends null.
    if (owner && m->index != kChooseContinue)
        owner->Msg(MSG_LStyleCreated, static_cast<IMObject*>(style));
    // Freed whether or not a style was added.
    if (m->value2)
        SysFree(m->value2);
    return IM_RTN_NULL;
}

// --- records ---------------------------------------------------------------------

void* CKvwLStyleTbl::OnReadRec(MSGP)
{
    return KvwReadInlineTableRec(*this, static_cast<const MSGS_DocReadRec*>(MPPTR),
                                 [this](CBlockReader& in, uint32_t version) { return ReadBody(in, version); });
}

// A scale read that is not a positive number becomes 1.0.
bool CKvwLStyleTbl::ReadBody(CBlockReader& in, uint32_t version)
{
    // From version 25: byte, 16-bit counter, 16-bit current, below 40 a 32-bit offset, then the
    // float scale.
    if (version >= KVW_V25) {
        m_stored = in.Get8();
        SetCounter(in.Get16());
        uint16_t cur = in.Get16();
        if (version < KVW_V40) {
            // Below version 40 the current style is an index, resolved to an id in OnPostLoad.
            m_curIndex = cur;
            m_curOffset = in.Get32();
        } else {
            SetCurId(cur);
        }
        m_scale = in.GetF32();
    } else {
        // Oldest layout: 16-bit stored value, counter and two skipped bytes; "Solid" current,
        // scale 1.
        m_stored = in.Get16();
        SetCounter(in.Get16());
        in.Skip(kOldestSkip);
        m_curIndex = kSolidNumber;
        m_scale = 1.0f;
    }
    // A short or failed read stops before any entry is made.
    if (!in.Ok())
        return false;
    // NaN fails the comparison, so NaN, -2.0 and infinity all become 1.0.
    if (!(m_scale > 0.0f) || !std::isfinite(m_scale))
        m_scale = 1.0f;
    // From version 40 the styles are records of their own, not inline.
    if (version >= KVW_V40)
        return true;
    const bool oldest = version < KVW_V25;
    KvwInlineRead(
        in, version,
        [this, oldest](const uint8_t* entry, uint32_t length) -> IMObject* {
            // In the oldest files every inline entry becomes a segment style.
            if (oldest)
                return MakeStyle(kKvwLStyleStoredSegments);
            // An entry of 6 bytes or fewer has no kind byte and gives null.
            return length > kKindAt ? MakeStyle(entry[kKindAt]) : nullptr;
        },
        [](IMObject*, size_t) {});
    return true;
}

void* CKvwLStyleTbl::OnRecSize(MSGP)
{
    // Passes the address of m_curOffset, so OnWriteRec writes below version 40 what this pass left
    // there.
    return MRTNVAL(KvwInlineRecordSize(*this, MsgU32(MPPTR), kBody, kOldBody, &m_curOffset));
}

// A current id that does not fit the 16-bit field is written as 0, which
// reads back as "Solid".
void* CKvwLStyleTbl::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    CBlockWriter out(KvwRecordLength(this, m->version));
    KvwWriteTableHeader(this, out, Head(), m->version);
    out.Put8(static_cast<uint8_t>(m_stored));
    // Clamped, not cut: a counter of 70000 is written as 65535.
    out.Put16(static_cast<uint16_t>(Counter() > UINT16_MAX ? UINT16_MAX : Counter()));
    if (m->version >= KVW_V40) {
        // Example: a current id of 70000 is written as 0 and reads back as "Solid".
        out.Put16(CurId() > UINT16_MAX ? kNoCurrent : static_cast<uint16_t>(CurId()));
        out.PutF32(m_scale);
    } else {
        IMObject* cur = CurEntry();
        // Below version 40 the current style is written by index, or 0 when there is none.
        out.Put16(static_cast<uint16_t>(cur ? MsgU32(cur->Msg(MSG_LStyleGetIndex, nullptr)) : kSolidNumber));
        out.Put32(m_curOffset);
        out.PutF32(m_scale);
        KvwInlineWrite(*this, out, m->version);
    }
    // Records for the reader whether the styles were written inside this record.
    SetEntriesInline(m->version < KVW_V40);
    return KvwEmit(out, m->cursor);
}

// The stored current style again; a table without index 0 or 1 gains
// "Solid" or "No Outline", and "Solid" is current when the stored one is
// no line style.
void* CKvwLStyleTbl::OnPostLoad(MSGP)
{
    uint32_t version = MsgU32(MPPTR);
    if (version < KVW_V40)
        SetCurId(CheckId(m_curIndex, kSolidNumber));
    if (!Registered(kSolidNumber))
        MakeDefault(u"Solid", kSolidPattern, kSolidNumber);
    if (!Registered(kNoOutlineNumber))
        MakeDefault(u"No Outline", 0, kNoOutlineNumber);
    if (!SetCur(CurId()))
        SetCur(IdOf(kSolidNumber));
    return IM_RTN_NULL;
}
