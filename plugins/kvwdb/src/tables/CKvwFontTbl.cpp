#include "tables/CKvwFontTbl.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "base/CommonFields.h"
#include "tables/CKvwFont.h"

namespace {

constexpr char16_t kFontTableName[] = u"Font Table";
constexpr const char16_t* kDefaultFonts[] = {u"Arial", u"smooth.fnt", u"simplex.shx"};
constexpr char16_t kArial[] = u"Arial";

// Fields after the header: stored byte, counter, current id (from 40);
// stored byte, counter, current number, offset (below 40).
constexpr uint32_t kNewFields = 5;
constexpr uint32_t kOldFields = 9;
constexpr uint32_t kV23Fields = 6;      // below 25: count, stored word, counter
constexpr uint32_t kClosingWord = 4;
constexpr uint32_t kOldEntryHead = 4;

// Below version 23 the table holds no stored byte or counter of its own.
constexpr uint32_t kV23 = 23;
constexpr uint8_t kPreV23Stored = 1;

constexpr uint32_t kLow16 = 0xFFFF;

CKvwFont* AsFont(IMObject* o)
{
    if (!o || MsgU32(o->Msg(MSG_EntItemKind, nullptr)) != kKvwFontEntrySub ||
        (MsgU32(o->Msg(MSG_DbOType, nullptr)) & OBJKIND_CLASSMASK) != OBJKIND_ENTITY)
        return nullptr;
    assert(dynamic_cast<CKvwFont*>(o) && "only this table's fonts answer the font entry kind");
    return static_cast<CKvwFont*>(o);
}

} // namespace

CKvwFontTbl::CKvwFontTbl(IMObject* doc, IMObject* owner) : CKvwTable(doc, owner, IBLOCK_FONTS) {}

// The defaults take the numbers 0, 1 and 2; the counter then goes on from
// 3, so that a font added later never takes a default's number.
void CKvwFontTbl::MakeDefaults()
{
    ToDoc(MSG_DocAssignId, this);
    CKvwFont* first = nullptr;
    for (const char16_t* name : kDefaultFonts) {
        CKvwFont* font = CKvwFont::MakeNamed(Document(), this, name, FONTFLAG_PROTECTED);
        if (!first)
            first = font;
    }
    OnRegister(0, first);
    SetCurId(MsgU32(first->Msg(MSG_DbId, nullptr)));
}

void* CKvwFontTbl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(kFontTableName);
    case MSG_FontAdd: return OnAdd(MPPTR);
    case MSG_FontEnum: return Enum(static_cast<IMObject*>(MPPTR), MSG_FontEnumItem);
    case MSG_FontGetCur: return CurEntry();
    case MSG_FontGetCurId: return MRTNVAL(CurId());
    case MSG_FontSetCur: return OnSetCur(MPPTR);
    case MSG_FontMarkUsed: return OnMarkUsed();
    case MSG_FontIdFromNumber: return MRTNVAL(CheckId(MsgU32(MPPTR) & kLow16, kKvwNoFallback));
    case MSG_FontFindByName: return MRTNVAL(FindByName(static_cast<const char16_t*>(MPPTR)));
    case MSG_FontImport: return OnImport(MPPTR);
    case MSG_FontSelectDlg: return OnSelectDlg(MPPTR);
    case MSG_DocReadRec: return OnReadRec(MPPTR);
    case MSG_DocWriteRec: return OnWriteRec(MPPTR);
    case MSG_DocRecSize: return OnRecSize(MPPTR);
    case MSG_DocPostLoad: return OnPostLoad(MPPTR);
    }
    return CKvwTable::Msg(MSGID, MPPTR);
}

void* CKvwFontTbl::OnAdd(MSGP)
{
    MPARMPTR(const MSGS_FontAdd*, m);
    if (!m)
        return IM_RTN_NULL;
    CKvwFont* font = CKvwFont::MakeNamed(Document(), this, m->name, m->protect ? uint32_t{FONTFLAG_PROTECTED} : 0u);
    PlaceAfter(font, m->position);
    return font;
}

// The current id is taken as given; the entry is whatever the id index
// holds for it, null when nothing.
void* CKvwFontTbl::OnSetCur(MSGP)
{
    SetCurId(MsgU32(MPPTR));
    return IM_RTN_NULL;
}

// Text objects answer MSG_FontMarkUsed by marking the fonts they use.
void* CKvwFontTbl::OnMarkUsed()
{
    MarkUsed(MSG_FontSetUsed, [](IMObject* o) { o->Msg(MSG_FontMarkUsed, nullptr); });
    return IM_RTN_NULL;
}

void* CKvwFontTbl::OnImport(MSGP)
{
    MPARMPTR(IMObject*, source);
    auto* rec = source ? static_cast<const FONTENTRYREC*>(source->Msg(MSG_FontGetRec, nullptr)) : nullptr;
    uint32_t flags = rec ? rec->flags & ~FONTFLAG_USED : 0;
    return MRTNVAL(Import(source, [this, flags](IMObject*, const char16_t* name) -> IMObject* {
        return CKvwFont::MakeNamed(Document(), this, name, flags);
    }));
}

void* CKvwFontTbl::OnSelectDlg(MSGP)
{
    return OpenSelectDlg(static_cast<const MSGS_SelectDlg*>(MPPTR), &MakeDlgFontSelect);
}

bool CKvwFontTbl::IsOwnFont(IMObject* entry) const
{
    return AsFont(entry) && entry->Msg(MSG_DbParent, nullptr) == this;
}

// --- the record --------------------------------------------------------------

uint32_t CKvwFontTbl::HeadSize(uint32_t version)
{
    return KvwPropsSize(this, version);
}

// Entries inside the table record: each read by a new entry of the table;
// a record that is not a whole entry ends the list, keeping those before.
bool CKvwFontTbl::ReadNested(CBlockReader& in, uint32_t version, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        if (version >= kV23) {
            CBlockReader peek(in.Pos(), in.Left());
            if (peek.Get32() == 0 || !peek.Ok())
                return true;
        }
        auto* font = new CKvwFont(Document(), this);
        if (!font->ReadEntry(in, version)) {
            Unregister(font);
            font->Msg(MSG_DbRemove, nullptr);
            font->Release();
            return false;
        }
    }
    return true;
}

bool CKvwFontTbl::ReadOld(CBlockReader& in, uint32_t version)
{
    if (version >= KVW_V25) {
        m_stored = in.Get8();
        SetCounter(in.Get16());
        m_curStored = in.Get16();
        in.Get32();
        return in.Ok() && ReadNested(in, version, UINT32_MAX);
    }
    uint32_t count = in.Get16();
    m_stored = kPreV23Stored;
    SetCounter(0);
    if (version >= kV23) {
        m_stored = static_cast<uint8_t>(in.Get16());
        SetCounter(in.Get16());
    }
    return in.Ok() && ReadNested(in, version, count);
}

void* CKvwFontTbl::OnReadRec(MSGP)
{
    MPARMPTR(const MSGS_DocReadRec*, m);
    CBlockReader in(nullptr, 0);
    if (!ReadHead(m, &in))
        return IM_RTN_TRUE;
    if (m->version >= KVW_V40) {
        m_stored = in.Get8();
        SetCounter(in.Get16());
        m_curStored = in.Get16();
        return in.Ok() ? IM_RTN_NULL : IM_RTN_TRUE;
    }
    // Entries read before a damaged one stay.
    ReadOld(in, m->version);
    return IM_RTN_NULL;
}

// Sizing below version 40 notes where the current font's record will lie.
void* CKvwFontTbl::OnRecSize(MSGP)
{
    uint32_t version = MsgU32(MPPTR);
    if (version >= KVW_V40)
        return MRTNVAL(kNewFields);
    if (version < KVW_V25)
        return MRTNVAL(OldestSize(version));
    uint32_t size = kOldFields;
    m_curOffset = 0;
    IMObject* cur = CurEntry();
    ForEachEntry([&](IMObject* o) {
        CKvwFont* font = AsFont(o);
        if (!font)
            return;
        if (o == cur)
            m_curOffset = HeadSize(version) + size;
        size += font->EntrySize(version) + kOldEntryHead;
    });
    return MRTNVAL(size + kClosingWord);
}

// Below version 25: the count of entries, the stored word and the counter,
// then the entries in their own layout; the current font is not kept.
uint32_t CKvwFontTbl::OldestSize(uint32_t version)
{
    uint32_t size = kV23Fields;
    ForEachEntry([&size, version](IMObject* o) {
        if (CKvwFont* font = AsFont(o))
            size += font->EntrySize(version) + kOldEntryHead;
    });
    return size;
}

void CKvwFontTbl::WriteOldest(CBlockWriter& out, uint32_t version)
{
    uint32_t count = 0;
    ForEachEntry([&count](IMObject* o) { count += AsFont(o) ? 1 : 0; });
    out.Put16(static_cast<uint16_t>(count));
    out.Put16(m_stored);
    out.Put16(static_cast<uint16_t>(Counter()));
    ForEachEntry([&out, version](IMObject* o) {
        if (CKvwFont* font = AsFont(o))
            font->WriteEntry(out, version);
    });
}

void* CKvwFontTbl::OnWriteRec(MSGP)
{
    MPARMPTR(const MSGS_DocWriteRec*, m);
    if (!m || !m->cursor)
        return IM_RTN_NULL;
    uint32_t version = m->version;
    OnRecSize(MsgParm(version));
    CBlockWriter out(KvwRecordLength(this, m->version));
    KvwWriteTableHeader(this, out, Head(), version);
    if (version < KVW_V25) {
        SetEntriesInline(true);
        WriteOldest(out, version);
        return KvwPutRecord(out, m->cursor);
    }
    out.Put8(m_stored);
    out.Put16(static_cast<uint16_t>(Counter()));
    SetEntriesInline(version < KVW_V40);
    if (version >= KVW_V40) {
        out.Put16(static_cast<uint16_t>(CurId()));
    } else {
        IMObject* cur = CurEntry();
        out.Put16(static_cast<uint16_t>(cur ? MsgU32(cur->Msg(MSG_FontGetNumber, nullptr)) : 0));
        out.Put32(m_curOffset);
        ForEachEntry([&out, version](IMObject* o) {
            if (CKvwFont* font = AsFont(o))
                font->WriteEntry(out, version);
        });
        out.Put32(0);
    }
    return KvwPutRecord(out, m->cursor);
}

// The stored current font: from version 40 the low 16 bits of its id, below
// 40 its number. A value that names no font of this table gives "Arial".
uint32_t CKvwFontTbl::CurrentAfterLoad(uint32_t version) const
{
    uint32_t id = 0;
    if (version >= KVW_V40) {
        if (IsOwnFont(EntryById(m_curStored)))
            return m_curStored;
        ForEachEntry([&id, this](IMObject* o) {
            uint32_t entryId = MsgU32(o->Msg(MSG_DbId, nullptr));
            if (id == 0 && AsFont(o) && (entryId & kLow16) == m_curStored)
                id = entryId;
        });
    } else {
        id = CheckId(m_curStored, kKvwNoFallback);
    }
    if (id == 0)
        id = FindByName(kArial);
    return id;
}

void* CKvwFontTbl::OnPostLoad(MSGP)
{
    uint32_t version = MsgU32(MPPTR);
    SetCurId(CurrentAfterLoad(version));
    CountPastEntries([](IMObject* o) {
        CKvwFont* font = AsFont(o);
        return font ? font->Rec().number + 1 : 0u;
    });
    return CKvwTable::Msg(MSG_DocPostLoad, MPPTR);
}

IMObject* MakeKvwFontTbl(IMObject* doc)
{
    return new CKvwFontTbl(doc, nullptr);
}

IMObject* MakeNewKvwFontTbl(IMObject* doc, IMObject* owner)
{
    return KvwMakeNewTable<CKvwFontTbl>(doc, owner);
}

IMObject* MakeKvwFontEntry(IMObject* doc)
{
    return new CKvwFont(doc, nullptr);
}

IMObject* MakeDefaultKvwFontTbl(IMObject* doc)
{
    return KvwMakeDefaultTable<CKvwFontTbl>(doc);
}
