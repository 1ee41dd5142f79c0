/*
 * Registers a recording grid maker under the DATAGRID keyword, builds the document properties
 * dialog over a recording document and fetches its property sheet, so tests drive the pages
 * through the sheet and then inspect the doubles. The pages reach the document only by messages:
 * PropsDoc logs every message id before answering, keeps what setters write so getters read it
 * back, and owns the ChooserDouble objects handed out for table chooser requests. A grid entry
 * deletes itself by calling back into the document through its Table pointer. Setting the current
 * grid notifies only subscribers registered for MSG_GridSetCur. TearDown ends the dialog and
 * drains the queue before releasing the document, so posts made by the ending run while the
 * document still exists.
 */
#pragma once
// The settings pages of a drawing's property sheet on the headless display,
// in the sheet of the document properties dialog as the drawing plug-in
// builds it. The document double keeps the header's colours, line weight
// and background fill, the tables' current ids, a grid table with kinds, the
// choosers its tables open and the subscriptions made with it; the page
// grid double keeps every cell's text and flags (a real grid's flags cannot
// be read back).

#include "SelectFixture.h"

#include <map>
#include <memory>
#include <utility>

#include "panekit/dialogs/AppDialogs.h"
#include "panekit/dialogs/ColorDlgs.h"

// A grid of cells that keeps each cell's text and flags.
class CellGrid : public IDataGridCtl {
public:
    struct Cell {
        std::u16string text;
        std::set<uint32_t> flags;   // the set-flag messages that are on
    };
    // Records itself in s_last so a test can reach the grid a dialog template just built without
    // walking the window tree.
    CellGrid(IMObject* parent, uint32_t id, const CTRLLOC& loc) : IDataGridCtl(parent, id)
    {
        m_loc = loc;
        s_last = this;
    }
    // Clears s_last only while it still points here, so destroying an older grid does not hide a
    // newer one.
    ~CellGrid() override
    {
        if (s_last == this)
            s_last = nullptr;
    }

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        // Only the column count grows here; rows inserted later get cols cells, and existing rows
        // are widened on demand by At.
        case MSG_GridInsertCols: cols += static_cast<MSGS_GridRange*>(parm)->count; return nullptr;
        case MSG_GridInsertRows: return OnInsertRows(static_cast<MSGS_GridRange*>(parm));
        case MSG_GridGetRowCount: return MsgParm(uint32_t(rows.size()));
        case MSG_GridSetColWidth: {
            auto* m = static_cast<MSGS_GridColWidth*>(parm);
            widths[m->col] = m->width;
            return nullptr;
        }
        case MSG_GridSetCellText: {
            auto* m = static_cast<MSGS_GridCellText*>(parm);
            // A null text is stored as an empty string, so later reads never return null.
            At(m->row, m->col).text = m->text ? m->text : u"";
            return nullptr;
        }
        case MSG_GridGetCellText: {
            auto* m = static_cast<MSGS_GridCell*>(parm);
            // Points into the stored string, which stays valid until that cell's text changes or
            // its row goes; a row out of range reads the scratch cell's empty text.
            return const_cast<char16_t*>(At(m->row, m->col).text.c_str());
        }
        case MSG_GridSetReadOnly:
        case MSG_GridSetShaded:
        case MSG_GridSetClickable:
        case MSG_GridSetCellBit800:
        case MSG_GridSetCellBit1000:
        // Each of these six messages is its own flag: its id sits in the cell's set while on and
        // is erased when off, so Has can ask about any of them.
        case MSG_GridSetCellBit2000: {
            auto* m = static_cast<MSGS_GridCellFlag*>(parm);
            if (m->on)
                At(m->row, m->col).flags.insert(id);
            else
                At(m->row, m->col).flags.erase(id);
            return nullptr;
        }
        // Drops all rows and columns and counts the reset, so a test can see that a page rebuilt
        // its grid.
        case MSG_GridReset:
            rows.clear();
            cols = 0;
            ++resets;
            return nullptr;
        case MSG_GridSetCellUInt: {
            auto* m = static_cast<MSGS_GridCellUInt*>(parm);
            // ASCII digits widen one-to-one into char16_t, so a value of 42 becomes u"42".
            const std::string digits = std::to_string(m->value);
            At(m->row, m->col).text = std::u16string(digits.begin(), digits.end());
            return nullptr;
        }
        case MSG_CtlChanged: ++changed; return nullptr;
        }
        return IDataGridCtl::Msg(id, parm);
    }
    std::u16string Text(uint32_t row, uint32_t col) { return At(row, col).text; }
    bool Has(uint32_t row, uint32_t col, uint32_t flag) { return At(row, col).flags.count(flag) != 0; }
    IMObject* NotifyTarget() const { return m_notify; }

    // Reads the control's id and location from the template at *cursor and advances the cursor
    // only on success; with no parent or an unreadable template it returns null and leaves the
    // cursor where it was.
    static IMObject* Make(const char16_t** cursor, IMObject** parentTop)
    {
        uint32_t id = 0;
        CTRLLOC loc{};
        const char16_t* c = *cursor;
        if (!parentTop || !*parentTop || !TplIdLoc(&c, &id, &loc))
            return nullptr;
        *cursor = c;
        return new CellGrid(*parentTop, id, loc);
    }

    static CellGrid* s_last;   // the grid made last, while it lives
    std::vector<std::vector<Cell>> rows;
    uint32_t cols = 0;
    std::map<uint32_t, int32_t> widths;
    int changed = 0;
    int resets = 0;

private:
    // A row that does not exist maps to a static scratch cell that is emptied on each call, so
    // writes there are lost and reads give empty text and no flags; a column past a row's end
    // widens that row, so column 3 of a one-cell row resizes it to four.
    Cell& At(uint32_t row, uint32_t col)
    {
        static Cell none;
        if (row >= rows.size())
            return none = Cell{};
        if (col >= rows[row].size())
            rows[row].resize(col + 1);
        return rows[row][col];
    }
    void* OnInsertRows(MSGS_GridRange* r)
    {
        // A position past the end appends: with 2 rows, an insert at 7 goes in at 2 and 2 is
        // answered as the first new row.
        const size_t at = r->at > rows.size() ? rows.size() : r->at;
        rows.insert(rows.begin() + ptrdiff_t(at), r->count, std::vector<Cell>(cols));
        return MsgParm(uint32_t(at));
    }
};
inline CellGrid* CellGrid::s_last = nullptr;

// A table's selection dialog as the page sees it: it heard the request and
// may be told its asker is gone.
class ChooserDouble : public IMObject {
public:
    // Keeps its own copy of the request, so the asker and caller data stay readable after the
    // page's message struct is gone.
    explicit ChooserDouble(uint32_t msg, const MSGS_SelectDlg& ask) : msg(msg), ask(ask) {}
    void* Msg(uint32_t id, void*) override
    {
        // MSG_CtlChildDlgDone tells the chooser its asker is gone; every other message is ignored
        // with a null result.
        if (id == MSG_CtlChildDlgDone)
            ++done;
        return nullptr;
    }
    // The answer the dialog gives its asker, once.
    void Answer(uint32_t answerMsg, const char16_t* name, uint32_t id)
    {
        // The result carries back the caller data from the saved request, and goes to the owner
        // named there.
        MSGS_SelResult r{name, id, ask.data};
        ask.owner->Msg(answerMsg, &r);
    }
    uint32_t msg;
    MSGS_SelectDlg ask;
    int done = 0;
};

// A grid of the grid table: its kind, name and id.
class GridEntry : public CDbEntity {
public:
    // Makes its own name string, released in the destructor.
    GridEntry(uint32_t kind, const char16_t* name, uint32_t id)
        : CDbEntity(nullptr, nullptr), kind(kind), name(MakeStr(name)), id(id)
    {
    }
    ~GridEntry() override { name->Release(); }
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbId: return MsgParm(id);
        case MSG_EntItemName: return name;
        case MSG_GridGetKind: return MsgParm(kind);
        // Renames in place, so anyone holding the name string sees the change.
        case MSG_GridSetName: name->StrSet(static_cast<const char16_t*>(MPPTR)); return nullptr;
        // Deletion goes through the owning table; an entry attached to no table answers null.
        case MSG_GridDelete: return table ? table->Delete(this) : nullptr;
        }
        return CDbEntity::Msg(MSGID, MPPTR);
    }
    // Lets an entry ask its owner to remove it without knowing the owner's type.
    struct Table {
        virtual void* Delete(GridEntry* g) = 0;
    };
    uint32_t kind;
    IStr* name;
    uint32_t id;
    bool protectedGrid = false;
    Table* table = nullptr;
};

class PropsDoc : public SelDoc, public GridEntry::Table {
public:
    // Releases only the grids still in the table; those removed by Delete were released there.
    ~PropsDoc() override
    {
        for (GridEntry* g : grids)
            g->Release();
    }

    void* Msg(MSGDISPATCH) override
    {
        // Logged before the switch, so messages passed on to SelDoc are counted by Count as well.
        got.push_back(MSGID);
        switch (MSGID) {
        // The selector is masked to 0..7, so selector 9 reads and writes slot 1 and no selector
        // runs past the array.
        case MSG_EntGetColor: return MsgParm(colors[MsgU32(MPPTR) & 7]);
        case MSG_EntSetColor: {
            auto* c = static_cast<MSGS_EntSetColor*>(MPPTR);
            colors[uint32_t(c->selector) & 7] = c->color;
            return nullptr;
        }
        case MSG_DrawGetLineWidth: return MsgParm(lineWeight);
        case MSG_DrawSetLineWidth: lineWeight = MsgU32(MPPTR); return nullptr;
        case MSG_EntGetBackFill: return MsgParm(backFill);
        case MSG_EntSetBackFill: backFill = MsgU32(MPPTR); return nullptr;
        case MSG_LayerGetCurId:
        case MSG_LStyleGetCurId:
        case MSG_FStyleGetCurId:
        // One map keyed by the get message holds all four current ids; an id never set reads as 0
        // because operator[] inserts a zero entry.
        case MSG_FontGetCurId: return MsgParm(cur[MSGID]);
        case MSG_LayerSetCur: cur[MSG_LayerGetCurId] = MsgU32(MPPTR); return nullptr;
        case MSG_LStyleSetCur: cur[MSG_LStyleGetCurId] = MsgU32(MPPTR); return nullptr;
        case MSG_FStyleSetCur: cur[MSG_FStyleGetCurId] = MsgU32(MPPTR); return nullptr;
        case MSG_FontSetCur: cur[MSG_FontGetCurId] = MsgU32(MPPTR); return nullptr;
        case MSG_IndexSend: return OnIndexSend(static_cast<MSGS_IndexSend*>(MPPTR));
        case MSG_LayerSelectDlg:
        case MSG_LStyleSelectDlg:
        case MSG_FStyleSelectDlg:
        case MSG_FontSelectDlg:
            // The returned double stands in for the dialog and lives until the document dies, so a
            // test can answer it or see it told that its asker went.
            choosers.push_back(std::make_unique<ChooserDouble>(MSGID, *static_cast<MSGS_SelectDlg*>(MPPTR)));
            return choosers.back().get();
        case MSG_DocRedraw: ++redraws; return nullptr;
        case MSG_DocSetModified: ++modified; return nullptr;
        case MSG_GridEnum:
            // Loops over a copy, so a visitor that deletes a grid during the walk does not disturb
            // the iteration.
            for (GridEntry* g : std::vector<GridEntry*>(grids))
                static_cast<IMObject*>(MPPTR)->Msg(MSG_GridEnumItem, g);
            return nullptr;
        case MSG_GridGetCurId: return MsgParm(curGrid);
        case MSG_GridSetCur: return OnSetCurGrid(MsgU32(MPPTR));
        case MSG_GridAdd: return OnAddGrid(static_cast<MSGS_GridAdd*>(MPPTR));
        // Kept by value in order; the same subscription twice is kept twice.
        case MSG_SubAdd: subscribers.push_back(*static_cast<MSGS_SubAdd*>(MPPTR)); return nullptr;
        case MSG_SubRemove: return OnSubRemove(static_cast<IMObject*>(MPPTR));
        }
        return SelDoc::Msg(MSGID, MPPTR);
    }
    int Count(uint32_t id) const { return int(std::count(got.begin(), got.end(), id)); }

    // The document owns the new entry until Delete or its destructor releases it, and sets itself
    // as the entry's table.
    GridEntry* AddGrid(uint32_t kind, const char16_t* name, uint32_t id)
    {
        grids.push_back(new GridEntry(kind, name, id));
        grids.back()->table = this;
        return grids.back();
    }
    void* Delete(GridEntry* g) override
    {
        auto at = std::find(grids.begin(), grids.end(), g);
        // Answers 1 to refuse; null means the entry was erased and released, so the caller must
        // not use it afterwards.
        if (g->protectedGrid || at == grids.end())   // kept, or no longer the table's
            return MsgParm(1u);
        grids.erase(at);
        g->Release();
        return nullptr;
    }

    uint32_t colors[8] = {};
    uint32_t lineWeight = 0;
    uint32_t backFill = 0;
    std::map<uint32_t, uint32_t> cur;   // current id by the message that reads it
    std::vector<std::unique_ptr<ChooserDouble>> choosers;
    std::vector<GridEntry*> grids;
    uint32_t curGrid = 0;
    // Grids added by MSG_GridAdd get ids 500, 501 and so on.
    uint32_t nextGridId = 500;
    std::vector<MSGS_SubAdd> subscribers;
    std::vector<uint32_t> got;
    int redraws = 0;
    int modified = 0;

private:
    void* OnIndexSend(MSGS_IndexSend* m)
    {
        // Finds the entry in the given slot through the base document and forwards the inner
        // message; an empty slot answers null.
        auto* entry = static_cast<IMObject*>(SelDoc::Msg(MSG_IndexGet, MsgParm(m->slot)));
        return entry ? entry->Msg(m->msg, m->parm) : nullptr;
    }
    // The table makes the grid current and the document publishes the
    // message to its subscribers, as the drawing document does.
    void* OnSetCurGrid(uint32_t id)
    {
        curGrid = id;
        // Notifies from a copy, so a subscriber that unsubscribes while being told does not
        // disturb the loop.
        for (const MSGS_SubAdd& s : std::vector<MSGS_SubAdd>(subscribers)) {
            if (s.msgId != MSG_GridSetCur)
                continue;
            MSGS_SubNotify n{this, MSG_GridSetCur, MsgParm(id)};
            s.subscriber->Msg(MSG_SubNotify, &n);
        }
        return nullptr;
    }
    void* OnAddGrid(MSGS_GridAdd* m)
    {
        // Kinds above 3 are refused with null and use up no id.
        if (m->kind > 3)
            return nullptr;
        return AddGrid(m->kind, m->name, nextGridId++);
    }
    void* OnSubRemove(IMObject* who)
    {
        // Removes every subscription of that subscriber, whatever message it was for.
        std::erase_if(subscribers, [who](const MSGS_SubAdd& s) { return s.subscriber == who; });
        return nullptr;
    }
};

// The command that runs: the colours the pages pass on to it.
class ColorCmd : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        // Keeps a copy of each colour request in arrival order.
        if (id == MSG_CmdSetColor)
            told.push_back(*static_cast<MSGS_EntSetColor*>(parm));
        return nullptr;
    }
    std::vector<MSGS_EntSetColor> told;
};

class PropPagesFixture : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        auto* makers = GPObj<IMakeMgr>(hMakeMgr);
        ASSERT_NE(makers, nullptr);
        // Bound before the dialog is made, so the sheet's templates build CellGrid controls
        // instead of real grids.
        makers->MakeMgrAddKeyword(0, u"DATAGRID", &CellGrid::Make);
        doc = new PropsDoc();
        props = MakeDlgDocProps(doc, nullptr);
        ASSERT_NE(props, nullptr);
        sheet = static_cast<IPSheetCtl*>(props->Msg(MSG_DlgGetPSheet, nullptr));
        ASSERT_NE(sheet, nullptr);
    }
    void TearDown() override
    {
        // Ends the dialog only if SetUp got as far as making it.
        if (props)
            props->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr);
        Drain();
        doc->Release();
        WinFixture::TearDown();
    }
    void Drain()
    {
        // Ten dispatch rounds let posts made while handling earlier posts run too.
        for (int i = 0; i < 10; ++i)
            GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    }
    // The titles the sheet lists, in order.
    std::vector<std::u16string> Titles()
    {
        std::vector<std::u16string> out;
        int32_t cursor = 0;
        // PSGetPage advances the cursor and returns null after the last page; a page without a
        // title is listed as <null>.
        while (MSGS_PSPageName* p = sheet->PSGetPage(&cursor))
            out.push_back(p->title ? p->title : u"<null>");
        return out;
    }

    PropsDoc* doc = nullptr;
    IDialog* props = nullptr;
    IPSheetCtl* sheet = nullptr;
};
