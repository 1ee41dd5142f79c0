#pragma once
// The layer grid's hosts on the headless display, over a document double
// whose layer table answers what the real table answers: enumeration in
// table order, the current layer by object, adds after the p-th layer and
// deletes that a permanent layer refuses, each followed by the change
// notice the table sends. Like a real document it publishes every message
// it receives to its subscribers before it handles it. Layers are separate
// objects whose records are freed when they are deleted, so a host that
// reads a deleted record is caught by the sanitizer. Objects are a list of
// the layer ids they lie on; the used marks are computed from it only when
// asked. The data grid and the property sheet are the real controls.

#include "StyleFixture.h"
#include "../support/MsgRecorder.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class LayerDoc;

class LayerDouble : public IMObject {
public:
    LayerDouble(LayerDoc* doc, const char16_t* name, uint32_t id, int32_t level, bool permanent) : m_doc(doc)
    {
        rec.name = MakeStr(name);
        rec.id = id;
        rec.level = level;
        rec.permanent = permanent ? 1 : 0;
    }
    ~LayerDouble() override { rec.name->Release(); }
    void* Msg(uint32_t msg, void* parm) override;
    std::u16string Name() const { return rec.name->StrText(); }

    LAYERREC rec{};

private:
    LayerDoc* m_doc;   // not held
};

class LayerDoc : public IDocFile {
public:
    LayerDoc() : IDocFile(nullptr, 0) {}
    ~LayerDoc() override
    {
        for (LayerDouble* l : layers)
            l->Release();
    }

    LayerDouble* Add(const char16_t* name, int32_t level = 0)
    {
        const bool permanent = layers.size() < 2;
        layers.push_back(new LayerDouble(this, name, nextId++, level, permanent));
        return layers.back();
    }
    LayerDouble* ById(uint32_t id) const
    {
        for (LayerDouble* l : layers)
            if (l->rec.id == id)
                return l;
        return nullptr;
    }
    LayerDouble* ByName(const std::u16string& name) const
    {
        for (LayerDouble* l : layers)
            if (l->Name() == name)
                return l;
        return nullptr;
    }
    std::vector<std::u16string> Names() const
    {
        std::vector<std::u16string> out;
        for (LayerDouble* l : layers)
            out.push_back(l->Name());
        return out;
    }
    int Count(uint32_t msg) const { return int(std::count(got.begin(), got.end(), msg)); }
    size_t Subscriptions() const { return subs.size(); }

    void* Msg(uint32_t msg, void* parm) override
    {
        got.push_back(msg);
        if (msg == MSG_SubAdd) {
            auto* add = static_cast<MSGS_SubAdd*>(parm);
            subs.emplace_back(add->msgId, add->subscriber);
            return nullptr;
        }
        if (msg == MSG_SubRemove) {
            std::erase_if(subs, [parm](const auto& s) { return s.second == parm; });
            return nullptr;
        }
        Publish(msg, parm);
        switch (msg) {
        case MSG_LayerEnum:
            for (LayerDouble* l : std::vector<LayerDouble*>(layers))
                static_cast<IMObject*>(parm)->Msg(MSG_LayerEnumItem, &l->rec);
            return nullptr;
        case MSG_LayerGetCur: return ById(current);
        case MSG_LayerGetCurId: return MsgParm(current);
        case MSG_LayerSetCur: return OnSetCur(MsgU32(parm));
        case MSG_LayerMarkUsed:
            for (LayerDouble* l : layers)
                l->rec.used = std::count(objectLayers.begin(), objectLayers.end(), l->rec.id) ? 1 : 0;
            return nullptr;
        case MSG_LayerAdd: return OnAdd(static_cast<MSGS_LayerAdd*>(parm));
        case MSG_IndexGet: return ById(MsgU32(parm));
        case MSG_IndexSend: {
            auto* send = static_cast<MSGS_IndexSend*>(parm);
            LayerDouble* l = ById(send->slot);
            return l ? l->Msg(send->msg, send->parm) : nullptr;
        }
        case MSG_DocGetName: return const_cast<char16_t*>(u"site.kvdwg");
        case MSG_DocGetMenuSet: return MsgParm(3);
        }
        return nullptr;
    }

    // A permanent layer stays; the current one hands its place to the
    // table's second layer first, as the real table does.
    void* Delete(LayerDouble* l)
    {
        if (l->rec.permanent)
            return nullptr;
        if (l->rec.id == current && layers.size() > 1)
            Msg(MSG_LayerSetCur, MsgParm(layers[1]->rec.id));
        layers.erase(std::find(layers.begin(), layers.end(), l));
        l->Release();
        return MsgParm(1);
    }

    std::vector<LayerDouble*> layers;   // the table's order
    std::vector<uint32_t> objectLayers; // the layer of each drawing object
    std::vector<uint32_t> got;
    std::vector<std::pair<uint32_t, IMObject*>> subs;
    uint32_t current = 0;
    uint32_t nextId = 40;

private:
    void Publish(uint32_t msg, void* parm)
    {
        const auto now = subs;
        for (const auto& s : now) {
            if (s.first != msg)
                continue;
            // A subscriber that left during an earlier notice hears no more.
            if (std::find(subs.begin(), subs.end(), s) == subs.end())
                continue;
            MSGS_SubNotify n{this, msg, parm};
            s.second->Msg(MSG_SubNotify, &n);
        }
    }
    void* OnSetCur(uint32_t id)
    {
        LayerDouble* l = ById(id);
        if (!l)
            return nullptr;
        current = id;
        l->rec.hidden = 0;
        l->rec.hiddenLocked = 0;
        Msg(MSG_LayerChanged, MsgParm(id));
        return nullptr;
    }
    void* OnAdd(MSGS_LayerAdd* m)
    {
        auto* l = new LayerDouble(this, m->name, nextId++, 0, false);
        const size_t at = std::min<size_t>(m->position, layers.size());
        layers.insert(layers.begin() + ptrdiff_t(at), l);
        Msg(MSG_LayerChanged, MsgParm(current));
        return l;
    }

    // Notices are not references: the hosts must leave before they go.
};

inline void* LayerDouble::Msg(uint32_t msg, void* parm)
{
    switch (msg) {
    case MSG_DbId: return MsgParm(rec.id);
    case MSG_LayerGetRec: return &rec;
    case MSG_LayerDelete: return m_doc->Delete(this);
    }
    (void)parm;
    return nullptr;
}

// One host of the grid, dialog or page, as a test sees it.
struct LayerHost {
    IMObject* target = nullptr;      // what the grid and buttons report to
    IDataGridCtl* grid = nullptr;
    IDialog* dialog = nullptr;       // the dialog's owner, while open
    IPSPage* page = nullptr;
};

class LayerFixture : public StyleFixture {
protected:
    void SetUp() override
    {
        StyleFixture::SetUp();
        layers = new LayerDoc();
        // The dialog asks the document manager for the active drawing; the
        // window library's own manager is put back at the end.
        realDocMgr = pgp[hDocMgr];
        docMgr = new MsgRecorder();
        pgp[hDocMgr] = docMgr;
        docMgr->answers[MSG_DMgrGetActiveDoc] = static_cast<IMObject*>(layers);
        cmdMgr = Install(hCmdMgr, new MsgRecorder());
        cmdMgr->hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_CmdMgrAlert)
                alerts.emplace_back(static_cast<MSGS_CmdMgrAlert*>(parm)->text);
            return false;
        };
    }
    void TearDown() override
    {
        // The names are framework strings: the drawing goes while the
        // framework lives, after every host has left it (the tests close
        // their dialogs; a page leaves when it is no longer shown).
        for (IPSPage* p : pages)
            p->Msg(MSG_PSPageDeactivate, nullptr);
        EXPECT_EQ(layers->Subscriptions(), 0u);
        layers->Release();
        pgp[hDocMgr] = realDocMgr;
        docMgr->Release();
        StyleFixture::TearDown();
    }

    // The table: the two permanent layers, then "A" with two sub-layers,
    // then "B"; "STANDARD" current.
    void StandardTable()
    {
        layers->Add(u"MERGE");
        layers->Add(u"STANDARD");
        layers->Add(u"A");
        layers->Add(u"A1", 1);
        layers->Add(u"A2", 1);
        layers->Add(u"B");
        layers->current = layers->ByName(u"STANDARD")->rec.id;
    }

    LayerHost OpenDialog()
    {
        LayerHost h;
        h.dialog = MakeDlgLayers();
        if (!h.dialog)
            return h;
        h.target = h.dialog;
        h.grid = AsView<IDataGridCtl>(Child(h.dialog, 801));
        return h;
    }
    LayerHost OpenPage()
    {
        LayerHost h;
        sheet = Sheet();
        if (!sheet)
            return h;
        h.page = MakeLayersPSPage(layers, sheet);
        if (!h.page)
            return h;
        pages.push_back(h.page);
        sheet->PSShowFirstPage();
        h.target = h.page;
        h.grid = AsView<IDataGridCtl>(static_cast<IMObject*>(h.page->Msg(MSG_DbFindChildId, MsgParm(801u))));
        return h;
    }
    LayerHost Open(bool dialog) { return dialog ? OpenDialog() : OpenPage(); }

    static void Cell(const LayerHost& h, uint32_t row, uint32_t col)
    {
        MSGS_GridNotify n{h.grid, row, col};
        h.target->Msg(MSG_GridCellChanged, &n);
    }
    static void Button(const LayerHost& h, uint32_t id)
    {
        MSGS_BtnNotify press{id, nullptr, 1};
        h.target->Msg(MSG_BtnNotify, &press);
        MSGS_BtnNotify release{id, nullptr, 0};
        h.target->Msg(MSG_BtnNotify, &release);
    }
    // The right button on a row, then the menu's command.
    static uintptr_t Popup(const LayerHost& h, uint32_t row, const char16_t* command)
    {
        MSGS_GridClick c{h.grid, row, 0, 20, 20};
        h.target->Msg(MSG_GridCellClick, &c);
        return reinterpret_cast<uintptr_t>(h.target->Msg(MSG_ScriptRunText, const_cast<char16_t*>(command)));
    }
    static std::u16string Text(const LayerHost& h, uint32_t row, uint32_t col)
    {
        const char16_t* t = h.grid->GridGetCellText(row, col);
        return t ? t : u"";
    }
    // The names the grid shows, row by row.
    static std::vector<std::u16string> Shown(const LayerHost& h)
    {
        std::vector<std::u16string> out;
        for (uint32_t r = 1; r < h.grid->GridGetRowCount(); ++r)
            out.push_back(Text(h, r, 0));
        return out;
    }
    // The row marked "current", 0 when none is.
    static uint32_t CurrentRow(const LayerHost& h)
    {
        uint32_t found = 0;
        for (uint32_t r = 1; r < h.grid->GridGetRowCount(); ++r)
            if (Text(h, r, 1) == u"current")
                found = found ? 0xFFFF : r;
        return found;
    }
    uint8_t& Hidden(const char16_t* name) { return layers->ByName(name)->rec.hidden; }
    uint8_t& Locked(const char16_t* name) { return layers->ByName(name)->rec.locked; }

    LayerDoc* layers = nullptr;
    MsgRecorder* docMgr = nullptr;
    IMObject* realDocMgr = nullptr;
    MsgRecorder* cmdMgr = nullptr;
    IPSheetCtl* sheet = nullptr;
    std::vector<IPSPage*> pages;   // every page made; they live until the window goes
    std::vector<std::u16string> alerts;
};
