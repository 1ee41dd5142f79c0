#pragma once
// The base of every table of a drawing document (grids, layers, line
// styles, fill styles, fonts, colour definitions): a drawing object of
// record type 0 that sits in the "IBlocks" list and in the document's
// IBlock slot of its sub-code, and keeps its entries as its sub-list.
//
// What the tables share lives here, and the derived table only names its
// own message ids and record layouts:
// - the item-header copy {length, record type 0, sub-code} and the answers
//   every table gives the framework (table item, record type 0, its item
//   kind, object kind 0x60000);
// - the number index: entry number -> entry (256 slots, grow step 256),
//   MSG_EntTableRegister stores an entry under its number (OnRegister may be
//   replaced by a table with rules of its own), Registered() reads a slot,
//   Unregister() empties every slot that holds an entry going away;
// - the next-number counter: MSG_EntNameNext answers it and counts on;
// - the current entry, kept as its id; the object is looked up in the
//   document's id index whenever it is asked, so that an entry that went
//   away is never answered;
// - Enum (every entry not erased, in list order, to a callback), FindByName
//   (case-insensitive, the first entry in list order, through an index of
//   the names that entries keep right by telling their table whenever they
//   join, leave, move, are read or are renamed), CheckId (the number
//   index, with or without a fallback number), MarkUsed (clear every mark,
//   then walk every drawing object of the document), Import (an entry of
//   the same name, else a copy made by the table);
// - entry placement after the n-th entry, and the Temp mark on the end of
//   the sub-list that keeps the file writer from writing the entries a
//   second time when the table writes them inside its own record.
//
// Tables are made with the document and an owner list; the table enters
// itself into its IBlock slot as it is made and leaves it when it goes.

#include <cstdint>
#include <functional>

#include "base/CKvwEntity.h"
#include "base/CommonFields.h"
#include "base/KvwTableEntry.h"
#include "tables/CKvwNameIndex.h"

class IIndex;

// No fallback number for CheckId.
constexpr uint32_t kKvwNoFallback = UINT32_MAX;

class CKvwTable : public CKvwEntity {
public:
    // Enters the table into IBlock slot `sub` of the document and appends it
    // to `owner` (the document's "IBlocks" list) when one is given.
    CKvwTable(IMObject* doc, IMObject* owner, uint16_t sub);
    ~CKvwTable() override;
    CKvwTable(const CKvwTable&) = delete;
    CKvwTable& operator=(const CKvwTable&) = delete;

    void* Msg(MSGDISPATCH) override;

    // The entry registered under a number, or null.
    IMObject* Registered(uint32_t number) const;
    // Empties every slot of the number index that holds the entry.
    void Unregister(IMObject* entry);
    uint32_t Counter() const { return m_counter; }
    void SetCounter(uint32_t n) { m_counter = n; }
    // Raises the counter past every number in use, so that entries added
    // later never take the number of one read: `numberAfter` gives the
    // number after an entry's own (0 for an object that is none of the
    // table's entries).
    void CountPastEntries(const std::function<uint32_t(IMObject*)>& numberAfter);

    // The current entry: its id and the object the id index holds for it.
    uint32_t CurId() const { return m_curId; }
    void SetCurId(uint32_t id) { m_curId = id; }
    IMObject* CurEntry() const { return EntryById(m_curId); }
    IMObject* EntryById(uint32_t id) const;

    // Every entry of the sub-list that is not erased, in list order.
    void ForEachEntry(const std::function<void(IMObject*)>& fn) const;
    // Sends `itemMsg` with every entry to the callback; 0.
    void* Enum(IMObject* callback, uint32_t itemMsg) const;
    // The id of the first entry whose name equals `name` ignoring case, or 0.
    uint32_t FindByName(const char16_t* name) const;
    // The names of the entries may have changed: the name index is built
    // again at the next look-up.
    void NamesChanged() { m_names.Invalidate(); }
    // The id of the entry under `number`, else under `fallback`, else 0.
    uint32_t CheckId(uint32_t number, uint32_t fallback) const;
    // Clears every entry's mark with `setUsedMsg` false, then has `mark`
    // look at every drawing object of the document that is not erased,
    // nested sub-lists included (tables and their entries are not drawing
    // objects and are not visited).
    void MarkUsed(uint32_t setUsedMsg, const std::function<void(IMObject*)>& mark) const;
    // The same walk for tables whose entries objects name by id: `idOf`
    // reads the id one object uses (0 for none) and `mark` marks the entry
    // of an id. Each id reaches `mark` once per walk at most, as long as the
    // ids met are few; an id met again is only read, not marked again.
    template <class IdOf, class Mark>
    void MarkUsedIds(uint32_t setUsedMsg, IdOf idOf, Mark mark) const;
    // The same walk for tables whose entries objects name in their property
    // block: the id in slot `prop` is marked when `isEntry` takes the
    // object of that id for an entry of this table (an id of anything else
    // is passed over).
    template <class IsEntry>
    void MarkUsedByProp(uint32_t setUsedMsg, uint32_t prop, IsEntry isEntry) const;
    // The id of this table's entry named like `source` (an entry of another
    // document, whose name IStr the source answers to MSG_EntItemName); when
    // there is none, `copy` makes one here and its id is the answer.
    uint32_t Import(IMObject* source, const std::function<IMObject*(IMObject*, const char16_t*)>& copy) const;
    // Moves `entry` right after the n-th object after the table, stepping
    // through the document's flat list; when the walk meets the end of the
    // table's sub-list the entry stays where it is. n = 0 leaves it.
    void PlaceAfter(IMObject* entry, uint32_t n);
    // Marks (or clears) the end of the sub-list Temp: the file writer then
    // does not write the entries as records of their own.
    void SetEntriesInline(bool inlineEntries);

    KVWITEMHDR& Head() { return m_head; }

    // Opens the table's selection dialog on the document for the asker of a
    // MSGS_SelectDlg record; the dialog, or null.
    using SelectDlgMaker = IDialog* (*)(IDocFile*, IMObject*, unsigned int, void*);
    void* OpenSelectDlg(const MSGS_SelectDlg* req, SelectDlgMaker maker) const;

    // Reads the item header of the table's record into the header copy and
    // gives the record's body: a cursor bounded by the record, after the
    // header and what the version keeps after it. False for a record whose
    // header cannot be read.
    bool ReadHead(const MSGS_DocReadRec* m, CBlockReader* body);

protected:
    // Registration: the entry under its number; the answer is the number
    // the entry is registered under. Tables with rules of their own replace it.
    virtual uint32_t OnRegister(uint32_t number, IMObject* entry);

    void* ToDoc(uint32_t msg, void* parm = nullptr) const;

private:
    // Every entry's mark cleared with `setUsedMsg` false.
    void ClearMarks(uint32_t setUsedMsg) const;
    // A walk over every object of the document that is not erased, nested
    // sub-lists included, or null.
    IDbEnumObj* WholeDocumentWalk() const;
    void* OnTableRegister(MSGP);
    void* OnListChange(MSGDISPATCH);
    void RebuildNames() const;
    // The first live entry of the index named `name`; `stale` is set when
    // the index names an entry that left the table or carries another name.
    uint32_t FindIndexed(const char16_t* name, bool* stale) const;

    KVWITEMHDR m_head{};
    IIndex* m_numbers = nullptr;
    uint32_t m_counter = 0;
    uint32_t m_curId = 0;
    mutable CKvwNameIndex m_names;
};

// The ids a used-marks walk has marked, kept in a small direct-mapped set:
// drawings use few layers and styles, and objects in a row mostly share
// them, so almost every object is settled by one comparison. An id pushed
// out by another is marked again when met, which changes nothing.
class KvwMarkedIds {
public:
    bool Has(uint32_t id) const { return m_slots[id % kSlots] == id; }
    void Add(uint32_t id) { m_slots[id % kSlots] = id; }

private:
    static constexpr uint32_t kSlots = 256;
    uint32_t m_slots[kSlots] = {};   // 0: empty, and no entry has id 0
};

template <class IdOf, class Mark>
void CKvwTable::MarkUsedIds(uint32_t setUsedMsg, IdOf idOf, Mark mark) const
{
    ClearMarks(setUsedMsg);
    ObjRef<IDbEnumObj> e(WholeDocumentWalk());
    if (!e)
        return;
    KvwMarkedIds marked;
    while (IDbObject* o = e->DbEnumNext()) {
        uint32_t id = idOf(o);
        if (id == 0 || marked.Has(id))
            continue;
        // Tables and their entries are not drawing objects. They are asked
        // only here, for an id not marked yet: whatever they answer, an id
        // already marked stays so.
        if (o->Msg(MSG_EntIsTableItem, nullptr))
            continue;
        marked.Add(id);
        mark(id);
    }
}

template <class IsEntry>
void CKvwTable::MarkUsedByProp(uint32_t setUsedMsg, uint32_t prop, IsEntry isEntry) const
{
    MarkUsedIds(
        setUsedMsg,
        [prop](IMObject* o) {
            auto* props = static_cast<const uint32_t*>(o->Msg(MSG_EntGetProps, nullptr));
            return props ? props[prop] : 0u;
        },
        [this, setUsedMsg, isEntry](uint32_t id) {
            IMObject* entry = EntryById(id);
            if (isEntry(entry))
                entry->Msg(setUsedMsg, MsgParm(1));
        });
}

// A table of a new drawing, with its default entries, appended to `owner`.
template <class Table>
IMObject* KvwMakeNewTable(IMObject* doc, IMObject* owner)
{
    auto* table = new Table(doc, owner);
    table->MakeDefaults();
    return table;
}

// The same in the document's "IBlocks" list; null without a document.
template <class Table>
IMObject* KvwMakeDefaultTable(IMObject* doc)
{
    return doc ? KvwMakeNewTable<Table>(doc, static_cast<IMObject*>(doc->Msg(MSG_DocGetIBlockList, nullptr)))
               : nullptr;
}
