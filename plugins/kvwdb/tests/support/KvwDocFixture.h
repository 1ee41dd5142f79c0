#pragma once
// A drawing document with doubles in its table slots: a header that answers
// the current properties, ids and the old colour form, and tables that turn
// stored numbers into ids and record what they are asked. Test objects on
// the drawing-object base, with and without a fill record.

#include <KvCoreFixture.h>
#include <drawkit.h>

#include <functional>
#include <map>
#include <vector>

#include "CountSent.h"
#include "base/CKvwEntity.h"
#include "base/OldColors.h"
#include "document/CKvwFile.h"
#include "file/DefaultTables.h"

// Keeps every message; answers from `answers`, or through `hook` first.
class KvwRecorder : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back({id, parm});
        if (hook) {
            void* r = nullptr;
            if (hook(id, parm, &r))
                return r;
        }
        auto it = answers.find(id);
        return it == answers.end() ? nullptr : it->second;
    }
    int Count(uint32_t id) const { return CountSent(got, id); }
    void* Last(uint32_t id) const
    {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->first == id)
                return it->second;
        return nullptr;
    }
    std::map<uint32_t, void*> answers;
    std::function<bool(uint32_t, void*, void**)> hook;
    std::vector<std::pair<uint32_t, void*>> got;
};

// The header in slot 0: next ids from a counter, the current properties,
// the old colour form (conversion on), the id base.
class KvwHeaderDouble : public KvwRecorder {
public:
    explicit KvwHeaderDouble(IMObject* doc) : m_doc(doc)
    {
        hook = [this](uint32_t id, void* parm, void** r) { return Answer(id, parm, r); };
    }
    uint32_t nextId = 1000;
    uint32_t raisedTo = 0;
    uint32_t idBase = 0;
    uint32_t curProps[ENTPROP_COUNT] = {2, 0xFF112233, 0, 0, 0};
    uint32_t curColor3 = 0xFF445566;
    uint32_t bkColor = 0xFFFFFFFE;

private:
    bool Answer(uint32_t id, void* parm, void** r)
    {
        switch (id) {
        case MSG_DocAssignId: {
            auto* o = static_cast<IMObject*>(parm);
            uint32_t nid = nextId++;
            o->Msg(MSG_DbSetId, MsgParm(nid));
            MSGS_IndexSet m{nid, o};
            m_doc->Msg(MSG_IndexAdd, &m);
            return true;
        }
        case MSG_DocRaiseNextId:
            raisedTo = std::max(raisedTo, MsgU32(parm));
            if (nextId <= raisedTo)
                nextId = raisedTo + 1;
            *r = MsgParm(nextId - 1);   // the counter: the last id given out
            return true;
        case MSG_DocGetIdBase: *r = MsgParm(idBase); return true;
        case MSG_DocGetCurProps: std::copy(curProps, curProps + ENTPROP_COUNT, static_cast<uint32_t*>(parm)); return true;
        case MSG_EntGetColor: *r = MsgParm(MsgU32(parm) == 3 ? curColor3 : 0); return true;
        case MSG_DocGetBkColor: *r = MsgParm(bkColor); return true;
        case MSG_DocReadColor: *static_cast<uint32_t*>(parm) = KvwReadOldColor(*static_cast<uint32_t*>(parm)); return true;
        case MSG_DocWriteColor: *static_cast<uint32_t*>(parm) = KvwWriteOldColor(*static_cast<uint32_t*>(parm)); return true;
        }
        return false;
    }
    IMObject* m_doc;
};

// A table: CheckId turns a number into base + number; solid ids fixed.
class KvwTableDouble : public KvwRecorder {
public:
    explicit KvwTableDouble(uint32_t base) : idBase(base)
    {
        hook = [this](uint32_t id, void* parm, void** r) {
            switch (id) {
            case MSG_LayerCheckId:
            case MSG_LStyleCheckId:
            case MSG_FStyleCheckId: *r = MsgParm(idBase + MsgU32(parm)); return true;
            case MSG_LayerImport:
            case MSG_LStyleImport:
            case MSG_FStyleImport: *r = MsgParm(idBase + 500); return true;
            }
            return false;
        };
    }
    uint32_t idBase;
};

// A table entry in the id index: its record, number and name.
class KvwEntryDouble : public KvwRecorder {
public:
    KvwEntryDouble(uint32_t number, const char16_t* name) : m_name(MakeStr(name))
    {
        hook = [this, number](uint32_t id, void*, void** r) {
            switch (id) {
            case MSG_LayerGetRec: *r = &layer; return true;
            case MSG_LayerGetNumber:
            case MSG_LStyleGetIndex:
            case MSG_FStyleGetIndex: *r = MsgParm(number); return true;
            case MSG_LStyleIsDrawn: *r = MsgParm(drawn); return true;
            case MSG_EntItemName: *r = m_name.Get(); return true;
            case MSG_LayerLocked: *r = MsgParm(layer.locked); return true;
            }
            return false;
        };
    }
    LAYERREC layer{};
    uint32_t drawn = 1;

private:
    ObjRef<IStr> m_name;
};

constexpr uint32_t kLineRecType = 2;
constexpr uint32_t kCircleRecType = 6;
constexpr int32_t kTestOwnBytes = 8;

// A drawing object without a fill record.
class KvwLine : public CKvwEntity {
public:
    // Lists are no entities: an object is appended to its owner after it is made.
    KvwLine(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
    {
        if (owner)
            owner->Msg(MSG_DbAppend, this);
    }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(OBJKIND_ENTITY | kLineRecType);
        case MSG_EntType: return MsgParm(kLineRecType);
        case MSG_EntTypeName: return const_cast<char16_t*>(u"Line");
        case MSG_DocRecSize: return MsgParm(kTestOwnBytes);
        case MSG_EntDuplicate: return Duplicate(static_cast<MSGS_EntDuplicate*>(parm));
        }
        return CKvwEntity::Msg(id, parm);
    }
    void* Duplicate(MSGS_EntDuplicate* m)
    {
        auto* parent = m && m->parent ? m->parent : static_cast<IMObject*>(Msg(MSG_DbParent, nullptr));
        auto* copy = new KvwLine(Document(), parent);
        MSGS_EntFinishCopy fin{static_cast<uint8_t>(m && m->insert), copy};
        Msg(MSG_EntFinishCopy, &fin);
        return copy;
    }
};

// A drawing object with a fill record and a third colour.
class KvwCircle : public CKvwEntity {
public:
    KvwCircle(IMObject* doc, IMObject* owner) : CKvwEntity(doc, nullptr)
    {
        if (owner)
            owner->Msg(MSG_DbAppend, this);
        Msg(MSG_EntSetProps, nullptr);
    }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(OBJKIND_ENTITY | kCircleRecType);
        case MSG_EntType: return MsgParm(kCircleRecType);
        case MSG_EntTypeName: return const_cast<char16_t*>(u"Circle");
        case MSG_DocRecSize: return MsgParm(kTestOwnBytes);
        case MSG_FStyleGetFillRec: return &fill;
        case MSG_EntHasColor3: return MsgParm(1);
        case MSG_EntSetColor:
            if (parm && static_cast<MSGS_EntSetColor*>(parm)->selector == COLORSEL_TEXT) {
                color3 = static_cast<MSGS_EntSetColor*>(parm)->color;
                return nullptr;
            }
            break;
        }
        return CKvwEntity::Msg(id, parm);
    }
    MSGS_FStyleFillRec fill{};
    uint32_t color3 = 0;
};

// A table item: no property initialisation.
class KvwItem : public CKvwEntity {
public:
    KvwItem(IMObject* doc, IMObject* owner, uint16_t kind) : CKvwEntity(doc, nullptr, NoProps{}), m_kind(kind)
    {
        if (owner)
            owner->Msg(MSG_DbAppend, this);
    }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_EntIsTableItem: return MsgParm(1);
        case MSG_EntItemKind: return MsgParm(m_kind);
        case MSG_EntType: return MsgParm(0);
        case MSG_DocRecSize: return MsgParm(kTestOwnBytes);
        }
        return CKvwEntity::Msg(id, parm);
    }

private:
    uint16_t m_kind;
};

class KvwDocFixture : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        pgp[hPaletteMgr] = &palette;
        palette.hook = [this](uint32_t id, void* parm, void** r) {
            if (id == MSG_PalResolve) {
                *r = parm;
                return true;
            }
            if (id == MSG_PalSetColorTable) {
                *r = paletteTable;
                paletteTable = static_cast<IMObject*>(parm);
                return true;
            }
            return false;
        };
        // The master list has to be there before the document it holds.
        if (withUndo)
            undo = DbInitMasterList();
        doc = new CKvwFile();
        header = new KvwHeaderDouble(doc);
        doc->DocSetIBlock(IBLOCK_HEADER, header);
        doc->DocSetIBlock(IBLOCK_LAYERS, &layers);
        doc->DocSetIBlock(IBLOCK_LSTYLES, &lstyles);
        doc->DocSetIBlock(IBLOCK_FSTYLES, &fstyles);
    }
    void TearDown() override
    {
        if (doc)
            doc->Release();
        doc = nullptr;
        if (undo)
            undo->Release();
        undo = nullptr;
        delete header;
        pgp[hPaletteMgr] = nullptr;
        if (pgp[hSubscribe])
            pgp[hSubscribe]->Release();
        pgp[hSubscribe] = nullptr;
        KvCoreFixture::TearDown();
    }
    IMObject* Entities() { return doc->DocGetEntList(); }
    // Takes the table doubles out of the document and gives it the real
    // default tables a new drawing gets.
    void UseDefaultTables()
    {
        for (uint16_t slot : {IBLOCK_LAYERS, IBLOCK_LSTYLES, IBLOCK_FSTYLES})
            doc->DocSetIBlock(slot, nullptr);
        MakeDefaultTables(doc);
    }
    // Puts an object into the id index under id.
    void Enter(uint32_t id, IMObject* o)
    {
        MSGS_IndexSet m{id, o};
        doc->Msg(MSG_IndexSet, &m);
    }
    IMObject* Lookup(uint32_t id) { return static_cast<IMObject*>(doc->Msg(MSG_IndexGet, MsgParm(id))); }

    // Set before SetUp for a document under the master list, so that undo
    // and redo reach its objects.
    bool withUndo = false;
    IDbMasterList* undo = nullptr;
    CKvwFile* doc = nullptr;
    KvwHeaderDouble* header = nullptr;
    KvwTableDouble layers{1000};
    KvwTableDouble lstyles{2000};
    KvwTableDouble fstyles{3000};
    KvwRecorder palette;
    IMObject* paletteTable = nullptr;
};
