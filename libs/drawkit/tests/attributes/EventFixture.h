#pragma once
// The attribute fixture (resource texts loaded) and doubles for what event
// attributes reach: the system object's program start (other messages go on
// to the real one), the script manager, the document manager, the metadata
// manager, the shell opening through the window manager, the drawing
// document that keeps the allowance of its outside events, and the boxes and
// dialogs an event opens (the test program's own definitions stand in for
// the library's).

#include "AttributeFixture.h"
#include "drawkit/attributes/IAtrEvent.h"

#include <cstring>
#include <string>
#include <vector>

// What the boxes and dialogs an event opens were asked for.
struct EventUiLog {
    struct Ask {
        IMObject* asker;
        std::u16string title;
        std::u16string question;
        std::u16string allow;    // the right button's text
        std::u16string cancel;   // the left button's text
    };
    struct Tip {
        IControl* owner;
        int32_t x;
        int32_t y;
        std::u16string text;
    };
    std::vector<Ask> asks;
    std::vector<Tip> tips;
    std::vector<IMObject*> atrEdits;       // owners
    std::vector<IMObject*> textEdits;      // objects told of the edit
    bool askBoxFails = false;              // no layout: no box opens
    void Clear() { *this = EventUiLog{}; }
};
EventUiLog& EventUi();
// The attribute edit dialog's double, registered with the command manager's
// makers as the editing dialogs register the real one; keeps its owner.
IMObject* AtrEditDialogDouble(IMObject* owner, IMObject* asker);

// A stored event record: the head, then the present body {1000, event,
// action, referenceId, script, label} or the older {event, action, script}.
inline std::vector<uint8_t> EventRecordBytes(bool present, uint32_t event, uint32_t action, const std::u16string& script,
                                      const std::u16string& label = u"", uint32_t refId = 0, uint32_t id = 31)
{
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto text = [&](const std::u16string& s) {
        for (char16_t c : s) {
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
        }
        b.push_back(0);
        b.push_back(0);
    };
    u32(0);
    b.push_back(254);
    b.push_back(0);
    b.push_back(4);
    b.push_back(0);
    u32(id);
    if (present) {
        u32(1000);
        u32(event);
        u32(action);
        u32(refId);
        text(script);
        text(label);
    } else {
        u32(event);
        u32(action);
        text(script);
    }
    const uint32_t size = uint32_t(b.size());
    std::memcpy(b.data(), &size, sizeof size);   // little-endian host
    return b;
}

// One program start as the system object was asked for it.
struct ProgramRun {
    std::u16string path;
    std::u16string args;
    uint8_t wait;
};

// The system object's double: keeps program starts, hands everything else
// to the real system object.
class SystemDouble : public ISystem {
public:
    explicit SystemDouble(IMObject* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SysRunProgram) {
            auto* m = static_cast<MSGS_SysRunProgram*>(parm);
            runs.push_back({m->path ? m->path : u"", m->args ? m->args : u"", m->wait});
            return IM_RTN_TRUE;
        }
        return m_real ? m_real->Msg(id, parm) : nullptr;
    }
    std::vector<ProgramRun> runs;

private:
    IMObject* m_real;
};

// The drawing document's double: it keeps whether its outside events were
// allowed, answers its current style, and records the rest.
class EventDocDouble : public MsgRecorder {
public:
    EventDocDouble()
    {
        hook = [this](uint32_t id, void* parm, void** r) {
            switch (id) {
            case MSG_DocEventsAllowed: *r = MsgParmBool(allowed); return true;
            case MSG_DocAllowEvents: allowed = MsgU32(parm) != 0; return true;
            case MSG_FStyleGetFillRec: *r = hasFill ? &fill : nullptr; return true;
            case MSG_FStyleSetFillRec: fill = *static_cast<MSGS_FStyleFillRec*>(parm); return true;
            }
            return false;
        };
    }
    bool allowed = false;
    bool hasFill = true;
    MSGS_FStyleFillRec fill{};
};

// A filled shape: a test entity with a fill record and a third colour.
class FilledEntity : public TestEntity {
public:
    using TestEntity::TestEntity;
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_FStyleGetFillRec: return hasFill ? &fill : nullptr;
        case MSG_FStyleSetFillRec: fill = *static_cast<MSGS_FStyleFillRec*>(MPPTR); return nullptr;
        case MSG_EntGetColor: return MsgParm(MsgI32(MPPTR) == 3 ? color3 : 0);
        case MSG_EntSetColor: OnSetColor(static_cast<MSGS_EntSetColor*>(MPPTR)); return nullptr;
        case MSG_EntHasColor3: return IM_RTN_TRUE;
        case MSG_EntScale: scales.push_back(static_cast<MSGS_EntScale*>(MPPTR)->factor); return nullptr;
        }
        return TestEntity::Msg(MSGID, MPPTR);
    }
    void OnSetColor(const MSGS_EntSetColor* m)
    {
        if (m && m->selector == 3)
            color3 = m->color;
    }
    bool hasFill = true;
    MSGS_FStyleFillRec fill{7, 0x123456, 0};
    uint32_t color3 = 0;
    std::vector<double> scales;
};

class EventFixture : public AttributeFixture {
protected:
    void SetUp() override
    {
        AttributeFixture::SetUp();
        EventUi().Clear();
        cmdMgr.Register(kMakerDlgAtrEdit, &AtrEditDialogDouble);
        system = new SystemDouble(pgp[hSystem]);
        realSystem = pgp[hSystem];
        pgp[hSystem] = system;
        pgp[hScriptMgr] = &scripts;
        pgp[hDocMgr] = &docMgr;
        pgp[hMetadata] = &metadata;
        winMgr.hook = [this](uint32_t id, void* parm, void** r) {
            if (id == MSG_WinMgrShellOpen)
                opened.push_back(static_cast<const char16_t*>(parm));
            if (id == MSG_WinMgrIsShiftDown)
                *r = MsgParmBool(shift);
            return id == MSG_WinMgrIsShiftDown;
        };
        scripts.hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_ScriptRunText)
                ran.push_back(static_cast<const char16_t*>(parm));
            return false;
        };
        entity = new FilledEntity(&eventDoc, nullptr);
    }
    void TearDown() override
    {
        entity->Release();
        pgp[hSystem] = realSystem;
        system->Release();
        for (size_t s : {hScriptMgr, hDocMgr, hMetadata, hCurCanvas})
            pgp[s] = nullptr;
        AttributeFixture::TearDown();
    }

    MSGS_AtrEventData* Data(IMObject* event)
    {
        return static_cast<MSGS_AtrEventData*>(event->Msg(MSG_AtrGetData, nullptr));
    }
    // A new event of the entity with the action and script, made here.
    IAttribute* Event(uint32_t type, uint32_t action, const char16_t* script)
    {
        return MakeAtrEvent(entity, static_cast<EVENTTYPE>(type), action, script, nullptr);
    }
    std::vector<IMObject*> EventsOf(IMObject* owner, uint32_t type)
    {
        std::vector<IMObject*> out;
        for (IMObject* e = nullptr;;) {
            MSGS_DbFindEvent m{type, static_cast<IDbObject*>(e)};
            e = static_cast<IMObject*>(owner->Msg(MSG_DbFindEvent, &m));
            if (!e)
                return out;
            out.push_back(e);
        }
    }
    static std::u16string Text(void* r) { return r ? static_cast<const char16_t*>(r) : u"(null)"; }

    EventDocDouble eventDoc;
    MsgRecorder scripts, docMgr, metadata;
    SystemDouble* system = nullptr;
    IMObject* realSystem = nullptr;
    FilledEntity* entity = nullptr;
    std::vector<std::u16string> opened;
    std::vector<std::u16string> ran;
    bool shift = false;
};
