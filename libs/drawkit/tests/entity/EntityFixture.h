#pragma once
// Doubles for what drawing objects and canvases talk to: a recorder that
// keeps every message it gets and answers from a table (or a hook), event
// attributes made through the real attribute registry, and a test
// entity on CDbEntity that draws a box and has link points.

#include <KvCoreFixture.h>
#include <drawkit.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../support/BoxOutline.h"
#include "../support/MsgRecorder.h"

// The command manager's registry of late-bound makers, as far as the
// libraries' callers use it: makers registered by name (exact here), and
// every call kept with its name and arguments.
class MakerRegistryDouble : public IMObject {
public:
    struct Call {
        std::u16string name;
        IMObject* object;
        IMObject* asker;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CmdMgrAddMaker) {
            const auto* m = static_cast<const MSGS_CmdMgrAddMaker*>(parm);
            makers[m->name] = m->maker;
            return nullptr;
        }
        if (id != MSG_CmdMgrMake)
            return nullptr;
        const auto* m = static_cast<const MSGS_CmdMgrMake*>(parm);
        calls.push_back({m->name, m->object, m->asker});
        auto it = makers.find(m->name);
        return it == makers.end() ? nullptr : it->second(m->object, m->asker);
    }
    void Register(const char16_t* name, LateMakerFn maker)
    {
        MSGS_CmdMgrAddMaker m{name, maker};
        Msg(MSG_CmdMgrAddMaker, &m);
    }
    size_t CallsOf(const char16_t* name) const
    {
        size_t n = 0;
        for (const Call& c : calls)
            n += c.name == name;
        return n;
    }

    std::map<std::u16string, LateMakerFn> makers;
    std::vector<Call> calls;
};

// Object kinds of drawing objects are 0x60000 and their record type; the
// doubles take the attribute record's type and one no entity type uses.
constexpr uint32_t kAtrDoubleKind = 0x60000 | 254;
constexpr uint32_t kTestEntityKind = 0x60000 | 0xF0;

// An attribute child of an entity. Events keep the data record the entity
// reads and writes, answer their type, texts and perform with a set answer.
class AtrDouble : public CDbObject {
public:
    AtrDouble(IMObject* owner, uint32_t kind) : CDbObject(owner, 0) { m_atrType = kind; }

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(kAtrDoubleKind);
        case MSG_AtrEventType: return MsgParm(data.event);
        case MSG_AtrGetText: return const_cast<char16_t*>(script);
        case MSG_AtrGetLabel: return const_cast<char16_t*>(label);
        case MSG_AtrGetData: ++opened; return &data;
        case MSG_AtrEdit: ++edited; return nullptr;
        case MSG_AtrTooltipText: ++tooltips; return IM_RTN_TRUE;
        case MSG_AtrPerform:
            performed.push_back(parm);
            if (parm && performedPacket)
                *performedPacket = *static_cast<MOUSEPKT*>(parm);
            return MsgParm(performAnswer);
        }
        return CDbObject::Msg(id, parm);
    }

    MSGS_AtrEventData data{};
    const char16_t* script = u"";
    const char16_t* label = u"";
    uint32_t performAnswer = 1;
    MOUSEPKT* performedPacket = nullptr;
    std::vector<void*> performed;
    int opened = 0;
    int edited = 0;
    int tooltips = 0;
};

inline AtrDouble* AddEvent(IMObject* owner, uint32_t type, uint32_t action = 0)
{
    auto* e = new AtrDouble(owner, ATRTYPE_EVENT);
    e->data.event = type;
    e->data.action = action;
    return e;
}

// A drawing object: a box from lo to hi drawn as four lines, link points
// from a list, drops taken when asked to.
class TestEntity : public CDbEntity {
public:
    TestEntity(IMObject* doc, IEntity* parent) : CDbEntity(doc, parent) {}
    TestEntity(const TestEntity& o) : CDbEntity(o), lo(o.lo), hi(o.hi), links(o.links), takesDrops(o.takesDrops) {}
    ~TestEntity() override
    {
        for (TestEntity* o : orphans)
            o->Release();
    }

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MsgParm(kTestEntityKind);
        case MSG_EntDraw: return OnDraw(static_cast<IGeoProc*>(MPPTR));
        case MSG_EntGetLinkPt: return OnLinkPt(static_cast<MSGS_EntGetLinkPt*>(MPPTR));
        case MSG_EntCanRcvDrop: return MsgParmBool(takesDrops);
        case MSG_EntGetId: return MsgParm(m_id);
        case MSG_EntDuplicate: return OnDuplicate(static_cast<MSGS_EntDuplicate*>(MPPTR));
        case MSG_EntTransform: return OnTransform(static_cast<TMATD*>(MPPTR));
        }
        return CDbEntity::Msg(MSGID, MPPTR);
    }

    void* OnDraw(IGeoProc* gp)
    {
        if (!gp)
            return nullptr;
        DrawBoxOutline(gp, lo, hi);
        return nullptr;
    }
    void* OnLinkPt(MSGS_EntGetLinkPt* m)
    {
        if (!m || m->index < 0 || size_t(m->index) >= links.size())
            return nullptr;
        *static_cast<GPOINT3D*>(m->out) = links[size_t(m->index)];
        return IM_RTN_TRUE;
    }

    // A new box with the same corners, below the given parent or this one's.
    void* OnDuplicate(MSGS_EntDuplicate* m)
    {
        auto* parent = m && m->parent ? m->parent : static_cast<IEntity*>(static_cast<IMObject*>(m_parent));
        auto* copy = new TestEntity(m_doc, parent);
        copy->lo = lo;
        copy->hi = hi;
        duplicates.push_back(copy);
        if (!parent)
            orphans.push_back(copy);   // no parent holds it: the original does
        return static_cast<IEntity*>(copy);
    }
    void* OnTransform(TMATD* m)
    {
        for (GPOINT2D* p : {&lo, &hi}) {
            GPOINT3D q{p->x, p->y, 0};
            TFormP3(m, &q);
            *p = GPOINT2D{q.x, q.y};
        }
        return nullptr;
    }

    uint32_t* Props() { return m_props; }
    std::vector<TestEntity*> duplicates;
    std::vector<TestEntity*> orphans;

    GPOINT2D lo{0, 0}, hi{10, 5};
    std::vector<GPOINT3D> links;
    bool takesDrops = false;
};

// The core objects, an attribute registry whose makers make doubles, and
// recorders in the slots drawing objects talk to.
class EntityFixture : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hAtrMgr] = MakeAtrMgr();
        // The event double first (the first maker of a kind stays): the
        // entity tests watch what the entity asks of its events. Then the
        // real makers of the other kinds.
        if (EventDoubles()) {
            MSGS_AtrMgrRegister event{&MakeAtrOfKind<ATRTYPE_EVENT>, ATRTYPE_EVENT};
            pgp[hAtrMgr]->Msg(MSG_AtrMgrRegister, &event);
        }
        AtrRegisterMakers(pgp[hAtrMgr]);
        pgp[hWinMgr] = &winMgr;
        pgp[hSessionMgr] = &session;
        pgp[hSubscribe] = &subscribe;
        pgp[hCurCmd] = &curCmd;
        pgp[hCmdMgr] = &cmdMgr;
        session.answers[MSG_SessGetData] = &sessionData;
    }
    void TearDown() override
    {
        for (size_t s : {hWinMgr, hSessionMgr, hSubscribe, hCurCmd, hCmdMgr})
            pgp[s] = nullptr;
        if (pgp[hAtrMgr])
            pgp[hAtrMgr]->Release();
        pgp[hAtrMgr] = nullptr;
        KvCoreFixture::TearDown();
    }

    // Whether the registry makes event doubles instead of real events.
    virtual bool EventDoubles() const { return true; }

    // The registered maker of one attribute kind: an empty attribute below
    // the owner (events of type 0, as the real maker makes them).
    template <uint32_t Kind>
    static void* MakeAtrOfKind(void* owner)
    {
        return new AtrDouble(static_cast<IMObject*>(owner), Kind);
    }

    std::vector<AtrDouble*> Events(IMObject* entity, uint32_t type)
    {
        std::vector<AtrDouble*> out;
        for (IMObject* e = nullptr;;) {
            MSGS_DbFindEvent m{type, static_cast<IDbObject*>(e)};
            e = static_cast<IMObject*>(entity->Msg(MSG_DbFindEvent, &m));
            if (!e)
                return out;
            out.push_back(static_cast<AtrDouble*>(e));
        }
    }

    MsgRecorder doc, session, subscribe, curCmd;
    WinMgrRecorder winMgr;
    MakerRegistryDouble cmdMgr;   // nothing registered: every late service is missing
    SESSIONDATA sessionData{};
};
