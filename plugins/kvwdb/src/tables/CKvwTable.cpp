#include "tables/CKvwTable.h"

#include <algorithm>

namespace {

constexpr uint32_t kNumberSlots = 256;
constexpr uint32_t kNumberGrow = 256;

// The document's lists other than the drawing objects'.
constexpr uint32_t kWholeDocument = 1;

bool Flag(IMObject* o, uint32_t msg)
{
    return MsgBool(o->Msg(msg, nullptr));
}

const char16_t* NameOf(IMObject* entry)
{
    auto* name = static_cast<IStr*>(entry->Msg(MSG_EntItemName, nullptr));
    return name ? name->StrText() : nullptr;
}

} // namespace

CKvwTable::CKvwTable(IMObject* doc, IMObject* owner, uint16_t sub)
    : CKvwEntity(doc, nullptr, NoProps{}), m_head{0, 0, sub}, m_numbers(MakeIndex(kNumberSlots, kNumberGrow))
{
    if (owner)
        owner->Msg(MSG_DbAppend, this);
    MSGS_DocSetIBlock slot{sub, this};
    ToDoc(MSG_DocSetIBlock, &slot);
}

// The slot is left only while it still names this table: another table of
// the same sub-code may have taken it since.
CKvwTable::~CKvwTable()
{
    if (m_numbers)
        m_numbers->Release();
    if (IMObject* doc = Document(); doc && doc->Msg(MSG_DocGetIBlock, MsgParm(m_head.sub)) == this) {
        MSGS_DocSetIBlock slot{m_head.sub, nullptr};
        doc->Msg(MSG_DocSetIBlock, &slot);
    }
}

void* CKvwTable::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(OBJKIND_ENTITY);
    case MSG_EntIsTableItem: return IM_RTN_TRUE;
    case MSG_EntType: return IM_RTN_NULL;
    case MSG_EntItemKind: return MRTNVAL(m_head.sub);
    case MSG_EntIsPickable: return IM_RTN_FALSE;
    case MSG_EntNameNext: return MRTNVAL(m_counter++);
    case MSG_EntTableRegister: return OnTableRegister(MPPTR);
    case MSG_EntTableNamesChanged: NamesChanged(); return IM_RTN_NOTHING;
    case MSG_DbAppend:
    case MSG_DbAppendSL:
    case MSG_DbDelSL: return OnListChange(MSGID, MPPTR);
    }
    return CKvwEntity::Msg(MSGID, MPPTR);
}

void* CKvwTable::OnListChange(MSGDISPATCH)
{
    NamesChanged();
    return CKvwEntity::Msg(MSGID, MPPTR);
}

void* CKvwTable::ToDoc(uint32_t msg, void* parm) const
{
    IMObject* doc = Document();
    return doc ? doc->Msg(msg, parm) : IM_RTN_NULL;
}

void* CKvwTable::OnTableRegister(MSGP)
{
    MPARMPTR(const MSGS_EntTableRegister*, m);
    return m && m->entry ? MRTNVAL(OnRegister(m->number, m->entry)) : IM_RTN_NULL;
}

uint32_t CKvwTable::OnRegister(uint32_t number, IMObject* entry)
{
    if (m_numbers && entry)
        m_numbers->IndexSet(number, entry);
    return number;
}

IMObject* CKvwTable::Registered(uint32_t number) const
{
    return m_numbers ? static_cast<IMObject*>(m_numbers->IndexGet(number)) : nullptr;
}

void CKvwTable::Unregister(IMObject* entry)
{
    if (!m_numbers || !entry)
        return;
    // An entry may sit under several numbers (a default registered twice).
    for (;;) {
        uint32_t slot = m_numbers->IndexFind(entry);
        if (m_numbers->IndexGet(slot) != entry)
            return;
        m_numbers->IndexSet(slot, nullptr);
    }
}

IMObject* CKvwTable::EntryById(uint32_t id) const
{
    return id ? static_cast<IMObject*>(ToDoc(MSG_IndexGet, MsgParm(id))) : nullptr;
}

void CKvwTable::CountPastEntries(const std::function<uint32_t(IMObject*)>& numberAfter)
{
    uint32_t next = m_counter;
    ForEachEntry([&](IMObject* o) { next = std::max(next, numberAfter(o)); });
    m_counter = next;
}

void CKvwTable::ForEachEntry(const std::function<void(IMObject*)>& fn) const
{
    // The enumerator skips erased entries and survives the removal of the
    // entry it just handed out.
    ObjRef<IDbEnumObj> e(static_cast<IDbEnumObj*>(const_cast<CKvwTable*>(this)->Msg(MSG_DbGetEnum, nullptr)));
    if (!e)
        return;
    while (IDbObject* o = e->DbEnumNext())
        fn(o);
}

void* CKvwTable::Enum(IMObject* callback, uint32_t itemMsg) const
{
    if (!callback)
        return IM_RTN_NULL;
    ForEachEntry([callback, itemMsg](IMObject* entry) { callback->Msg(itemMsg, entry); });
    return IM_RTN_NULL;
}

void* CKvwTable::OpenSelectDlg(const MSGS_SelectDlg* req, SelectDlgMaker maker) const
{
    auto* doc = dynamic_cast<IDocFile*>(Document());
    if (!req || !doc)
        return IM_RTN_NULL;
    return maker(doc, req->owner, req->curId, req->data);
}

// Every entry of the sub-list, erased ones too: an entry brought back by an
// undo is found again without the index being told.
void CKvwTable::RebuildNames() const
{
    m_names.Restart();
    auto* self = const_cast<CKvwTable*>(this);
    auto* end = static_cast<IMObject*>(self->Msg(MSG_DbSLEnd, nullptr));
    for (auto* e = static_cast<IMObject*>(self->Msg(MSG_DbFirstSL, nullptr)); e && e != end;
         e = static_cast<IMObject*>(e->Msg(MSG_DbNextMain, nullptr)))
        m_names.Add(NameOf(e), MsgU32(e->Msg(MSG_DbId, nullptr)));
    m_names.SetValid();
}

uint32_t CKvwTable::FindIndexed(const char16_t* name, bool* stale) const
{
    if (!m_names.Valid())
        RebuildNames();
    const std::vector<uint32_t>* ids = m_names.Find(name);
    if (!ids)
        return 0;
    for (uint32_t id : *ids) {
        IMObject* entry = EntryById(id);
        if (!entry || static_cast<IMObject*>(entry->Msg(MSG_DbParent, nullptr)) != this ||
            !m_names.SameAsFound(NameOf(entry))) {
            *stale = true;
            return 0;
        }
        if (!Flag(entry, MSG_DbIsErased))
            return id;
    }
    return 0;
}

// An index that names an entry gone elsewhere or renamed without a word to
// the table (a record edited in place) is built again once.
uint32_t CKvwTable::FindByName(const char16_t* name) const
{
    if (!name)
        return 0;
    bool stale = false;
    uint32_t id = FindIndexed(name, &stale);
    if (!stale)
        return id;
    m_names.Invalidate();
    return FindIndexed(name, &stale);
}

uint32_t CKvwTable::CheckId(uint32_t number, uint32_t fallback) const
{
    IMObject* entry = Registered(number);
    if (!entry && fallback != kKvwNoFallback)
        entry = Registered(fallback);
    return entry ? MsgU32(entry->Msg(MSG_DbId, nullptr)) : 0;
}

void CKvwTable::ClearMarks(uint32_t setUsedMsg) const
{
    ForEachEntry([setUsedMsg](IMObject* entry) { entry->Msg(setUsedMsg, MsgParm(0)); });
}

// The walk hands out no erased object: it need not be asked again.
IDbEnumObj* CKvwTable::WholeDocumentWalk() const
{
    auto* e = static_cast<IDbEnumObj*>(ToDoc(MSG_DocGetEntEnum, MsgParm(kWholeDocument)));
    if (e)
        e->DbEnumNested();
    return e;
}

void CKvwTable::MarkUsed(uint32_t setUsedMsg, const std::function<void(IMObject*)>& mark) const
{
    ClearMarks(setUsedMsg);
    ObjRef<IDbEnumObj> e(WholeDocumentWalk());
    if (!e)
        return;
    while (IDbObject* o = e->DbEnumNext())
        if (!Flag(o, MSG_EntIsTableItem))
            mark(o);
}

uint32_t CKvwTable::Import(IMObject* source, const std::function<IMObject*(IMObject*, const char16_t*)>& copy) const
{
    const char16_t* name = source ? NameOf(source) : nullptr;
    if (!name)
        return 0;
    if (uint32_t id = FindByName(name))
        return id;
    IMObject* made = copy(source, name);
    return made ? MsgU32(made->Msg(MSG_DbId, nullptr)) : 0;
}

void CKvwTable::PlaceAfter(IMObject* entry, uint32_t n)
{
    if (!entry || n == 0)
        return;
    auto* end = static_cast<IMObject*>(Msg(MSG_DbSLEnd, nullptr));
    IMObject* at = this;
    for (uint32_t i = 0; i < n; ++i) {
        at = static_cast<IMObject*>(at->Msg(MSG_DbNext, nullptr));
        if (!at || at == end)
            return;
    }
    if (at == entry)
        return;
    // The entry leaves its place and links in right behind the one reached.
    entry->Msg(MSG_DbInsNext, at);
    NamesChanged();
}

bool CKvwTable::ReadHead(const MSGS_DocReadRec* m, CBlockReader* body)
{
    if (!m || !m->rec || !body)
        return false;
    CBlockReader head(m->rec, ReadLE32(m->rec));
    uint16_t sub = m_head.sub;
    if (!KvwReadTableHeader(this, head, &m_head, m->version))
        return false;
    // The class is the table: it keeps its own type and sub-code whatever
    // the record says, and so its sizes.
    m_head.type = 0;
    m_head.sub = sub;
    *body = CBlockReader(m->rec, m_head.length);
    return body->Seek(head.Offset());
}

void CKvwTable::SetEntriesInline(bool inlineEntries)
{
    if (auto* end = static_cast<IMObject*>(Msg(MSG_DbSLEnd, nullptr)))
        end->Msg(MSG_DbSetTemp, MsgParmBool(inlineEntries));
}
