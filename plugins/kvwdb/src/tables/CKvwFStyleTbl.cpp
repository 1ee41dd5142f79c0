#include "tables/CKvwFStyleTbl.h"

#include <algorithm>
#include <iterator>

#include "base/CommonFields.h"
#include "fills/CKvwFStyle.h"
#include "fills/FStyleMakers.h"

namespace {

constexpr char16_t kFStyleTableName[] = u"Fill Style Table";
constexpr char16_t kNoFillName[] = u"No Fill";
constexpr char16_t kSolidName[] = u"Solid";
constexpr uint16_t kDefaultFlags = FSTYLEFLAG_DEFAULT | FSTYLEFLAG_PROTECTED;

constexpr uint32_t kFirstNumber = 256;
constexpr uint32_t kNoFillNumber = 0;
constexpr uint32_t kSolidNumber = 1;
constexpr uint32_t kLow16 = 0xFFFF;

// Fields after the header: format, counter and current id (from 43);
// 18 kept bytes, format and counter (40 to 42); format, counter, current
// number and offset, then the styles and a closing word (below 40).
constexpr uint32_t kV43 = 43;
constexpr uint32_t kOldSkipped = 18;
constexpr uint32_t kNewFields = 7;
constexpr uint32_t kV40Fields = kOldSkipped + 3;
constexpr uint32_t kOldFields = 9;
constexpr uint32_t kOldestFields = 4;   // below 25: format word, counter
constexpr uint32_t kClosingWord = 4;
constexpr uint32_t kOldEntryHead = 4;
// Old groups: 0 pattern (index 0 hollow, 1 solid, else brush), 1 hatch,
// 2 bitmap, 3 symbol.
constexpr uint32_t kLastOldGroup = 3;
constexpr uint32_t kOldGroupKindBase = 2;

// The new-style popup: its selector id, its rows' texts in order, and the
// row that makes nothing.
constexpr uint32_t kNewKindSelector = 999;
constexpr uint32_t kNewKindTexts[] = {
    FSTYLETEXT_HOLLOW, FSTYLETEXT_SOLID, FSTYLETEXT_BRUSH, FSTYLETEXT_HATCH, FSTYLETEXT_CONTINUE,
    FSTYLETEXT_BITMAP, FSTYLETEXT_SYMBOL, FSTYLETEXT_ACADHATCH, FSTYLETEXT_GRADIENT,
};
constexpr int32_t kContinueRow = 5;

CKvwFStyle* AsStyle(IMObject* o)
{
    return dynamic_cast<CKvwFStyle*>(o);
}

uint32_t IdOf(IMObject* o)
{
    return o ? MsgU32(o->Msg(MSG_DbId, nullptr)) : 0;
}

// The kind of a nested record of the versions before 25.
uint32_t OldKind(uint32_t group, uint32_t index)
{
    if (group != 0)
        return group + kOldGroupKindBase;
    return index == 0 ? FSTYLE_HOLLOW : index == 1 ? FSTYLE_SOLID : FSTYLE_BRUSH;
}

} // namespace

CKvwFStyleTbl::CKvwFStyleTbl(IMObject* doc, IMObject* owner) : CKvwTable(doc, owner, IBLOCK_FSTYLES)
{
    SetCounter(kFirstNumber);
}

CKvwFStyleTbl* CKvwFStyleTbl::From(IMObject* o)
{
    return dynamic_cast<CKvwFStyleTbl*>(o);
}

void CKvwFStyleTbl::MakeDefaults()
{
    ToDoc(MSG_DocAssignId, this);
    IMObject* noFill = Add(FSTYLE_HOLLOW, kNoFillName, kDefaultFlags);
    IMObject* solid = Add(FSTYLE_SOLID, kSolidName, kDefaultFlags);
    OnRegister(kNoFillNumber, noFill);
    OnRegister(kSolidNumber, solid);
    SetCurId(m_noFillId);
    ToDoc(MSG_EntSetBackFill, MsgParm(m_noFillId));
}

void* CKvwFStyleTbl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(kFStyleTableName);
    case MSG_FStyleAdd: return OnAdd(MPPTR);
    case MSG_FStyleEnum: return Enum(static_cast<IMObject*>(MPPTR), MSG_FStyleEnumItem);
    case MSG_FStyleGetCur: return CurEntry();
    case MSG_FStyleGetCurId: return MRTNVAL(CurId());
    case MSG_FStyleSetCur: return OnSetCur(MPPTR);
    case MSG_FStyleMarkUsed: return OnMarkUsed();
    case MSG_FStyleCheckId: return OnCheckId(MPPTR);
    case MSG_FStyleFindByName: return MRTNVAL(FindByName(static_cast<const char16_t*>(MPPTR)));
    case MSG_FStyleGetSolidId: return MRTNVAL(m_solidId);
    case MSG_FStyleGetNoFillId: return MRTNVAL(m_noFillId);
    case MSG_FStyleSetFillColor: m_fill.color = MsgU32(MPPTR); return IM_RTN_NULL;
    case MSG_FStyleImport: return OnImport(MPPTR);
    case MSG_FStyleGetFillRec: return OnGetFillRec();
    case MSG_FStyleSetFillRec: return OnSetFillRec(MPPTR);
    case MSG_FStyleNewKindMenu: return OnNewKindMenu(MPPTR);
    case MSG_CtlSelectorNotify: return OnSelectorNotify(MPPTR);
    case MSG_FStyleSelectDlg: return OnSelectDlg(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    case MSG_DocPostLoad: return OnPostLoad(MPPTR);
    case MSG_FStyleIsTable: return IM_RTN_TRUE;
    case MSG_FStyleForget: Forget(static_cast<IMObject*>(MPPTR)); return IM_RTN_NOTHING;
    case MSG_FStyleSymbolDepth: return &m_symbolFillDepth;
    }
    return CKvwTable::Msg(MSGID, MPPTR);
}

bool CKvwFStyleTbl::IsOwnStyle(IMObject* o) const
{
    return AsStyle(o) && o->Msg(MSG_DbParent, nullptr) == this;
}

IMObject* CKvwFStyleTbl::Add(uint32_t kind, const char16_t* name, uint16_t flags)
{
    return MakeNamedKvwFStyleOfKind(kind, Document(), this, name, flags, nullptr);
}

void* CKvwFStyleTbl::OnAdd(MSGP)
{
    MPARMPTR(const MSGS_FStyleAdd*, m);
    if (!m || m->kind >= FSTYLE_KINDS)
        return IM_RTN_NULL;
    return Add(m->kind, m->name, static_cast<uint16_t>(m->flags));
}

// An id that names no style of this table changes nothing.
void* CKvwFStyleTbl::OnSetCur(MSGP)
{
    IMObject* style = EntryById(MsgU32(MPPTR));
    if (!IsOwnStyle(style))
        return IM_RTN_NULL;
    SetCurId(IdOf(style));
    return style;
}

// Each object marks the style its fill record names, through the id index:
// an id that names no fill style hears a message it does not answer.
void* CKvwFStyleTbl::OnMarkUsed()
{
    MarkUsedIds(
        MSG_FStyleSetUsed,
        [](IMObject* o) {
            auto* fill = static_cast<const MSGS_FStyleFillRec*>(o->Msg(MSG_FStyleGetFillRec, nullptr));
            return fill ? fill->styleId : 0u;
        },
        [this](uint32_t id) {
            MSGS_IndexSend m{id, MSG_FStyleSetUsed, MsgParm(1)};
            ToDoc(MSG_IndexSend, &m);
        });
    return IM_RTN_NULL;
}

// Registration: a kind-1 style becomes "Solid", a kind-0 style "No Fill";
// slots 0 and 1 hold only those two kinds, the slots from 2 only the
// others. A live style keeps its slot: a newcomer takes the next free
// number.
uint32_t CKvwFStyleTbl::OnRegister(uint32_t number, IMObject* entry)
{
    if (!entry)
        return number;
    uint32_t kind = MsgU32(entry->Msg(MSG_FStyleGetKind, nullptr));
    if (kind == FSTYLE_SOLID)
        m_solidId = IdOf(entry);
    else if (kind == FSTYLE_HOLLOW)
        m_noFillId = IdOf(entry);
    bool plain = kind == FSTYLE_HOLLOW || kind == FSTYLE_SOLID;
    bool low = number == kNoFillNumber || number == kSolidNumber;
    if (plain != low)
        return number;
    auto taken = [this, entry](uint32_t n) {
        IMObject* holder = Registered(n);
        return holder && holder != entry && !MsgBool(holder->Msg(MSG_DbIsErased, nullptr));
    };
    if (taken(number)) {
        if (low)
            return number;
        do
            number = MsgU32(Msg(MSG_EntNameNext, nullptr)) & kLow16;
        while (taken(number) || number < 2);
    }
    return CKvwTable::OnRegister(number, entry);
}

uint32_t CKvwFStyleTbl::CheckNumber(uint32_t number) const
{
    if (IMObject* style = Registered(number))
        return IdOf(style);
    auto indexOf = [this](uint32_t id) {
        IMObject* style = EntryById(id);
        return style ? MsgU32(style->Msg(MSG_FStyleGetIndex, nullptr)) : UINT32_MAX;
    };
    if (number == kNoFillNumber || number == indexOf(m_noFillId))
        return m_noFillId;
    if (number == kSolidNumber || number == indexOf(m_solidId))
        return m_solidId;
    if (IMObject* style = Registered(kNoFillNumber))
        return IdOf(style);
    return m_noFillId;
}

void* CKvwFStyleTbl::OnCheckId(MSGP)
{
    return MRTNVAL(CheckNumber(MsgU32(MPPTR) & kLow16));
}

void* CKvwFStyleTbl::OnImport(MSGP)
{
    MPARMPTR(IMObject*, source);
    return MRTNVAL(Import(source, [this](IMObject* src, const char16_t* name) -> IMObject* {
        uint32_t kind = MsgU32(src->Msg(MSG_FStyleGetKind, nullptr));
        return MakeNamedKvwFStyleOfKind(kind, Document(), this, name, 0, src);
    }));
}

void* CKvwFStyleTbl::OnGetFillRec()
{
    m_fill.styleId = CurId();
    m_fill.color = MsgU32(ToDoc(MSG_EntGetColor, MsgParm(COLORSEL_FILL)));
    return &m_fill;
}

// The current style object stays; new objects take the id of the record.
void* CKvwFStyleTbl::OnSetFillRec(MSGP)
{
    MPARMPTR(const MSGS_FStyleFillRec*, rec);
    if (!rec)
        return IM_RTN_NULL;
    m_fill = *rec;
    MSGS_EntSetColor color{rec->color, COLORSEL_FILL};
    ToDoc(MSG_EntSetColor, &color);
    SetCurId(rec->styleId);
    return IM_RTN_NULL;
}

// The popup keeps its list until it answers; each open popup has its own.
void* CKvwFStyleTbl::OnNewKindMenu(MSGP)
{
    MPARMPTR(const MSGS_FStyleNewKindMenu*, m);
    if (!m || !m->pkt)
        return IM_RTN_NULL;
    auto list = std::make_unique<std::u16string>();
    for (uint32_t text : kNewKindTexts) {
        list->append(RscText(text));
        list->push_back(u'\0');
    }
    list->push_back(u'\0');
    auto* parent = dynamic_cast<IControl*>(m->pkt->control);
    IControl* popup = MakePopupSelR(kNewKindSelector, this, parent, m->pkt->x, m->pkt->y, list->data(), m->asker,
        list.get());
    if (!popup)
        return IM_RTN_NULL;
    m_popupLists.push_back(std::move(list));
    popup->Msg(MSG_CtlSelSetText, const_cast<char16_t*>(RscText(FSTYLETEXT_CONTINUE)));
    popup->Msg(MSG_CtlUpdate, nullptr);
    return IM_RTN_NULL;
}

void* CKvwFStyleTbl::OnSelectorNotify(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, n);
    if (!n || n->id != kNewKindSelector)
        return CKvwTable::Msg(MSG_CtlSelectorNotify, MPPTR);
    int32_t row = n->index;
    auto* asker = static_cast<IMObject*>(n->value1);
    IMObject* made = nullptr;
    if (row >= 1 && row < kContinueRow)
        made = Add(static_cast<uint32_t>(row - 1), RscText(FSTYLETEXT_NEWSTYLE), 0);
    else if (row > kContinueRow && row <= static_cast<int32_t>(std::size(kNewKindTexts)))
        made = Add(static_cast<uint32_t>(row - 2), RscText(FSTYLETEXT_NEWSTYLE), 0);
    if (row != kContinueRow && asker)
        asker->Msg(MSG_FStyleNewMade, made);
    std::erase_if(m_popupLists, [n](const std::unique_ptr<std::u16string>& l) { return l.get() == n->value2; });
    return IM_RTN_NULL;
}

// The styles are shown by their samples.
void* CKvwFStyleTbl::OnSelectDlg(MSGP)
{
    return OpenSelectDlg(static_cast<const MSGS_SelectDlg*>(MPPTR), &MakeDlgFStyleSelect2);
}

void CKvwFStyleTbl::Forget(IMObject* style)
{
    Unregister(style);
    uint32_t id = IdOf(style);
    if (id == 0)
        return;
    if (id == m_solidId)
        m_solidId = 0;
    if (id == m_noFillId)
        m_noFillId = 0;
    if (id == CurId())
        SetCurId(m_noFillId);
}

// --- the record --------------------------------------------------------------

// Styles inside the table record, up to a closing word, a kind this
// version does not have, or a record that is not a whole style; those read
// before stay. Kinds not made here are skipped by their length.
void CKvwFStyleTbl::ReadNested(CBlockReader& in, uint32_t version)
{
    for (;;) {
        CBlockReader peek(in.Pos(), in.Left());
        uint32_t length = peek.Get32();
        uint32_t kind = 0;
        if (version >= KVW_V25) {
            peek.Get16();
            kind = peek.Get8();
            if (kind >= FSTYLE_KINDS)
                return;
        } else {
            uint32_t group = peek.Get8();
            peek.Get8();
            uint32_t index = peek.Get16();
            if (group > kLastOldGroup)
                return;
            kind = OldKind(group, index);
        }
        if (!peek.Ok() || length == 0 || length > in.Left())
            return;
        CKvwFStyle* style = MakeKvwFStyleOfKind(kind, Document(), this);
        if (!style) {
            in.Skip(length);
            continue;
        }
        if (!style->ReadStyle(in, version)) {
            Forget(style);
            style->Msg(MSG_DbRemove, nullptr);
            style->Release();
            return;
        }
    }
}

void* CKvwFStyleTbl::OnReadRec(MSGP)
{
    MPARMPTR(const MSGS_DocReadRec*, m);
    // The header reader steps over what versions 40 to 42 keep after it.
    CBlockReader in(nullptr, 0);
    if (!ReadHead(m, &in))
        return IM_RTN_TRUE;
    uint32_t version = m->version;
    if (version >= KVW_V40) {
        m_format = in.Get8();
        SetCounter(in.Get16());
        SetCurId(version >= kV43 ? in.Get32() : 0);
        return in.Ok() ? IM_RTN_NULL : IM_RTN_TRUE;
    }
    if (version >= KVW_V25) {
        m_format = in.Get8();
        SetCounter(in.Get16());
        m_curStored = in.Get16();
        in.Get32();
    } else {
        m_format = static_cast<uint8_t>(in.Get16());
        SetCounter(in.Get16());
        m_curStored = kNoFillNumber;
    }
    if (in.Ok())
        ReadNested(in, version);
    return IM_RTN_NULL;
}

// Sizing below version 40 notes where the current style's record will lie.
void* CKvwFStyleTbl::OnRecSize(MSGP)
{
    uint32_t version = MsgU32(MPPTR);
    if (version >= kV43)
        return MRTNVAL(kNewFields);
    if (version >= KVW_V40)
        return MRTNVAL(kV40Fields);
    uint32_t size = version < KVW_V25 ? kOldestFields : kOldFields;
    m_curOffset = 0;
    IMObject* cur = CurEntry();
    uint32_t head = KvwPropsSize(this, version);
    ForEachEntry([&](IMObject* o) {
        CKvwFStyle* style = AsStyle(o);
        if (!style || !style->HasForm(version))
            return;
        if (o == cur)
            m_curOffset = head + size;
        size += style->StyleSize(version) + kOldEntryHead;
    });
    return MRTNVAL(size + kClosingWord);
}

// Every style in list order inside the table record, then the closing word.
// A style whose kind the version cannot hold is left out: written, it would
// stop the reader there and lose the styles after it.
void CKvwFStyleTbl::WriteNested(CBlockWriter& out, uint32_t version)
{
    ForEachEntry([&out, version](IMObject* o) {
        CKvwFStyle* style = AsStyle(o);
        if (style && style->HasForm(version))
            style->WriteStyle(out, version);
    });
    out.Put32(0);
}

void* CKvwFStyleTbl::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    uint32_t version = m->version;
    OnRecSize(MsgParm(version));
    CBlockWriter out(KvwRecordLength(this, m->version));
    KvwWriteTableHeader(this, out, Head(), version);
    SetEntriesInline(version < KVW_V40);
    if (version >= KVW_V40) {
        if (version < kV43)
            for (uint32_t i = 0; i < kOldSkipped; ++i)
                out.Put8(0);
        out.Put8(m_format);
        out.Put16(static_cast<uint16_t>(Counter()));
        if (version >= kV43)
            out.Put32(CurId());
    } else if (version < KVW_V25) {
        // The current style is not kept below 25: "No Fill" is current when read.
        out.Put16(m_format);
        out.Put16(static_cast<uint16_t>(Counter()));
        WriteNested(out, version);
    } else {
        out.Put8(m_format);
        out.Put16(static_cast<uint16_t>(Counter()));
        IMObject* cur = CurEntry();
        out.Put16(static_cast<uint16_t>(cur ? MsgU32(cur->Msg(MSG_FStyleGetIndex, nullptr)) : 0));
        out.Put32(m_curOffset);
        WriteNested(out, version);
    }
    return KvwPutRecord(out, m->cursor);
}

// A table without "No Fill" or "Solid" after a load gains them; numbers 0
// and 1 name them when no style holds those.
void CKvwFStyleTbl::EnsureDefaults()
{
    IMObject* noFill = EntryById(m_noFillId);
    if (!IsOwnStyle(noFill))
        noFill = Add(FSTYLE_HOLLOW, kNoFillName, kDefaultFlags);
    IMObject* solid = EntryById(m_solidId);
    if (!IsOwnStyle(solid))
        solid = Add(FSTYLE_SOLID, kSolidName, kDefaultFlags);
    if (!Registered(kNoFillNumber))
        OnRegister(kNoFillNumber, noFill);
    if (!Registered(kSolidNumber))
        OnRegister(kSolidNumber, solid);
}

void* CKvwFStyleTbl::OnPostLoad(MSGP)
{
    uint32_t version = MsgU32(MPPTR);
    CountPastEntries([](IMObject* o) {
        CKvwFStyle* style = AsStyle(o);
        return style ? style->Index() + 1u : 0u;
    });
    EnsureDefaults();
    if (version < KVW_V40)
        SetCurId(CheckNumber(m_curStored));
    if (!IsOwnStyle(EntryById(CurId())))
        SetCurId(m_noFillId);
    return CKvwTable::Msg(MSG_DocPostLoad, MPPTR);
}

IMObject* MakeKvwFStyleTbl(IMObject* doc)
{
    return new CKvwFStyleTbl(doc, nullptr);
}

IMObject* MakeNewKvwFStyleTbl(IMObject* doc, IMObject* owner)
{
    return KvwMakeNewTable<CKvwFStyleTbl>(doc, owner);
}

IMObject* MakeDefaultKvwFStyleTbl(IMObject* doc)
{
    return KvwMakeDefaultTable<CKvwFStyleTbl>(doc);
}
