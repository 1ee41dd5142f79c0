#pragma once
// The choosers on the headless display over a document double whose tables
// answer what the real tables answer (enumeration in table order, the
// first entry of a name, the current style, objects by id, sheets, symbol
// definitions), an asker that keeps every answer, and a name grid that
// keeps what it was told of each row (its marks cannot be read back from a
// real grid). The thumbnail strip is the real one.

#include "../../../panekit/tests/window/WinFixture.h"

#include <drawkit.h>

#include <memory>
#include <string>
#include <vector>

#include "basekit/queue/IMsgQueue.h"
#include "panekit/controls/TplFields.h"

// A table entry, sheet or symbol: its name and id, a sample name for the
// strip, and, for symbols, a "symname" field when it has one.
class SelEntry : public CDbEntity {
public:
    SelEntry(IEntity* parent, const char16_t* name, uint32_t id, bool symName = true)
        : CDbEntity(nullptr, parent), m_name(MakeStr(name)), m_id(id), m_symName(symName)
    {
    }
    ~SelEntry() override { m_name->Release(); }

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_EntItemName: return m_name;
        case MSG_DbId: return MsgParm(m_id);
        case MSG_EntSheetName:
        case MSG_GCtlSampleName: return const_cast<char16_t*>(m_name->StrText());
        case MSG_MDMEnumObjData: return OnEnum(static_cast<MSGS_MDMEnumObjData*>(MPPTR));
        }
        return CDbEntity::Msg(MSGID, MPPTR);
    }
    const char16_t* Name() const { return m_name->StrText(); }
    uint32_t Id() const { return m_id; }

private:
    void* OnEnum(MSGS_MDMEnumObjData* m)
    {
        if (!m_symName)
            return nullptr;
        MSGS_MDMDataItem item{m->parm, u"symname", &m_name, MDT_STR, nullptr, nullptr, nullptr, 0};
        m->metadata->Msg(MSG_MDMDataItem, &item);
        return nullptr;
    }

    IStr* m_name;
    uint32_t m_id;
    bool m_symName;
};

// The document: one list of entries answers every table's messages, as the
// tests open one chooser at a time; layers are records made from the same
// entries.
class SelDoc : public IDocFile {
public:
    SelDoc() : IDocFile(nullptr, 0), m_symbols(new SymbolList()) {}
    ~SelDoc() override
    {
        for (SelEntry* e : m_own)
            e->Release();
        m_symbols->Release();
    }

    SelEntry* Add(const char16_t* name, uint32_t id)
    {
        m_own.push_back(new SelEntry(nullptr, name, id));
        entries.push_back(m_own.back());
        return entries.back();
    }
    SelEntry* AddSymbol(const char16_t* name, bool symName = true)
    {
        return new SelEntry(m_symbols, name, 0, symName);
    }

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_LayerEnum: return OnLayers(static_cast<IMObject*>(MPPTR));
        case MSG_LStyleEnum: return Each(MPPTR, MSG_LStyleEnumItem);
        case MSG_FStyleEnum: return Each(MPPTR, MSG_FStyleEnumItem);
        case MSG_FontEnum: return Each(MPPTR, MSG_FontEnumItem);
        case MSG_DocEnumSheets: return Each(MPPTR, MSG_DocEnumSheetsItem);
        case MSG_LayerFindByName:
        case MSG_LStyleFindByName:
        case MSG_FStyleFindByName:
        case MSG_FontFindByName: return MsgParm(ByName(MPPTR) ? ByName(MPPTR)->Id() : 0);
        case MSG_DocFindSheet: return ByName(MPPTR);
        case MSG_LStyleGetCur: return current;
        case MSG_IndexGet: return ById(MsgU32(MPPTR));
        case MSG_DocGetSymDefList: return m_symbols;
        }
        return CDbObject::Msg(MSGID, MPPTR);
    }

    std::vector<SelEntry*> entries;   // what the tables hold now
    SelEntry* current = nullptr;
    std::vector<int32_t> layerLevels; // the layers' nesting levels, in entry order (missing: 0)

private:
    void* Each(void* callback, uint32_t item)
    {
        for (SelEntry* e : entries)
            static_cast<IMObject*>(callback)->Msg(item, e);
        return nullptr;
    }
    void* OnLayers(IMObject* callback)
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            SelEntry* e = entries[i];
            LAYERREC rec{};
            rec.name = MakeStr(e->Name());
            rec.id = e->Id();
            rec.level = i < layerLevels.size() ? layerLevels[i] : 0;
            callback->Msg(MSG_LayerEnumItem, &rec);
            rec.name->Release();
        }
        return nullptr;
    }
    SelEntry* ByName(void* name) const
    {
        const std::u16string wanted = static_cast<const char16_t*>(name);
        for (SelEntry* e : entries)
            if (wanted == e->Name())
                return e;
        return nullptr;
    }
    SelEntry* ById(uint32_t id) const
    {
        for (SelEntry* e : entries)
            if (id != 0 && e->Id() == id)
                return e;
        return nullptr;
    }

    // The symbol definitions: its children, which it owns.
    struct SymbolList : CDbEntity {
        SymbolList() : CDbEntity(nullptr, nullptr) {}
    };
    std::vector<SelEntry*> m_own;
    SymbolList* m_symbols;
};

// What an asker heard: the message, and the record's fields.
struct Heard {
    uint32_t msg;
    std::u16string name;   // "<null>" for a null name
    uint32_t id;
    IMObject* object;
    void* data;
};

class SelAsker : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_LayerSelected:
        case MSG_LStyleSelected:
        case MSG_FStyleSelected:
        case MSG_FontSelected: {
            auto* r = static_cast<MSGS_SelResult*>(parm);
            heard.push_back({id, Text(r->name), r->id, nullptr, r->data});
            break;
        }
        case MSG_DocSheetSelected: {
            auto* r = static_cast<MSGS_SheetSelResult*>(parm);
            heard.push_back({id, Text(r->name), 0, r->sheet, r->data});
            break;
        }
        case MSG_DlgPickSymResult: {
            auto* r = static_cast<MSGS_DlgPickSymResult*>(parm);
            heard.push_back({id, Text(r->name), 0, r->symbol, nullptr});
            break;
        }
        }
        return nullptr;
    }
    static std::u16string Text(const char16_t* s) { return s ? s : u"<null>"; }
    std::vector<Heard> heard;
};

// A name grid that keeps each row's text, mark, click flag and level, and
// reports a typed cell when told to commit it.
class RowGrid : public IDataGridCtl {
public:
    struct Row {
        std::u16string text;
        bool marked = false, clickable = false, readOnly = false, shaded = false;
        int32_t level = -1;
    };
    RowGrid(IMObject* parent, uint32_t id, const CTRLLOC& loc) : IDataGridCtl(parent, id)
    {
        m_loc = loc;
        s_last = this;
    }
    ~RowGrid() override
    {
        if (s_last == this)
            s_last = nullptr;
    }

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_GridInsertCols: ++cols; return nullptr;
        case MSG_GridInsertRows: return OnInsertRows(static_cast<MSGS_GridRange*>(parm));
        case MSG_GridGetRowCount: return MsgParm(uint32_t(rows.size()));
        case MSG_GridSetColWidth: width = static_cast<MSGS_GridColWidth*>(parm)->width; return nullptr;
        case MSG_GridSetCellText: {
            auto* m = static_cast<MSGS_GridCellText*>(parm);
            At(m->row).text = m->text ? m->text : u"";
            return nullptr;
        }
        case MSG_GridGetCellText: return const_cast<char16_t*>(At(static_cast<MSGS_GridCell*>(parm)->row).text.c_str());
        case MSG_GridSetCellBit800: At(Flag(parm)->row).marked = Flag(parm)->on; return nullptr;
        case MSG_GridSetClickable: At(Flag(parm)->row).clickable = Flag(parm)->on; return nullptr;
        case MSG_GridSetReadOnly: At(Flag(parm)->row).readOnly = Flag(parm)->on; return nullptr;
        case MSG_GridSetShaded: At(Flag(parm)->row).shaded = Flag(parm)->on; return nullptr;
        case MSG_GridSetRowLevel: {
            auto* m = static_cast<MSGS_GridRowLevel*>(parm);
            At(m->row).level = m->level;
            return nullptr;
        }
        case MSG_GridNotifyCurCell: return OnCommit();
        case MSG_GridReset:
            rows.clear();
            cols = 0;
            return nullptr;
        case MSG_GridSetCellUInt: {
            auto* m = static_cast<MSGS_GridCellUInt*>(parm);
            At(m->row).text = Decimal(m->value);
            return nullptr;
        }
        }
        return IDataGridCtl::Msg(id, parm);
    }
    // A click on a row's cell, as the grid reports a clickable one.
    void Click(uint32_t row)
    {
        MSGS_GridNotify n{this, row, 0};
        if (m_notify)
            m_notify->Msg(MSG_GridCellChanged, &n);
    }
    IMObject* NotifyTarget() const { return m_notify; }

    static IMObject* Make(const char16_t** cursor, IMObject** parentTop)
    {
        uint32_t id = 0;
        CTRLLOC loc{};
        const char16_t* c = *cursor;
        if (!parentTop || !*parentTop || !TplIdLoc(&c, &id, &loc))
            return nullptr;
        *cursor = c;
        return new RowGrid(*parentTop, id, loc);
    }

    static RowGrid* s_last;   // the grid made last, while it lives
    std::vector<Row> rows;
    uint32_t cols = 0;
    int32_t width = 0;
    int32_t typedRow = -1;    // a cell being typed, reported on commit
    int commits = 0;

private:
    static MSGS_GridCellFlag* Flag(void* p) { return static_cast<MSGS_GridCellFlag*>(p); }
    static std::u16string Decimal(uint32_t v)
    {
        const std::string digits = std::to_string(v);
        return std::u16string(digits.begin(), digits.end());
    }
    Row& At(uint32_t row)
    {
        static Row none;
        return row < rows.size() ? rows[row] : none;
    }
    void* OnInsertRows(MSGS_GridRange* r)
    {
        const size_t at = r->at > rows.size() ? rows.size() : r->at;
        rows.insert(rows.begin() + ptrdiff_t(at), r->count, Row{});
        return MsgParm(uint32_t(at));
    }
    void* OnCommit()
    {
        ++commits;
        if (typedRow >= 0)
            Click(uint32_t(std::exchange(typedRow, -1)));
        return nullptr;
    }
};
inline RowGrid* RowGrid::s_last = nullptr;

class SelectFixture : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        auto* makers = GPObj<IMakeMgr>(hMakeMgr);
        ASSERT_NE(makers, nullptr);
        makers->MakeMgrAddKeyword(CTLTYPE_GTHUMBNAILS, u"GTHUMBNAILS",
                                  static_cast<IMObject* (*)(const char16_t**, IMObject**)>(&MakeGThumbnails));
        makers->MakeMgrAddKeyword(0, u"DATAGRID", &RowGrid::Make);
        doc = new SelDoc();
    }
    void TearDown() override
    {
        // Dialogs still open end with the windows; they do not touch the
        // document as they go.
        doc->Release();
        WinFixture::TearDown();
    }

    // Runs posted messages until none is left.
    void Drain()
    {
        for (int i = 0; i < 10; ++i)
            GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    }
    // The owner's control of that id.
    static IMObject* Child(IDialog* owner, uint32_t id)
    {
        IMObject* dlg = owner->DlgGetCtl();
        return dlg ? static_cast<IMObject*>(dlg->Msg(MSG_DbFindChildId, MsgParm(id))) : nullptr;
    }
    // Closes the dialog as its close box does.
    static void CloseBox(IDialog* owner) { owner->DlgGetCtl()->Msg(MSG_DlgEnd, nullptr); }

    SelDoc* doc = nullptr;
    SelAsker asker;
};
