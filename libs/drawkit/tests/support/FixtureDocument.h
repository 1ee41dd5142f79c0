#pragma once
// A drawing document for tests: the entities are its children in the object
// tree, its view is a real drawing engine over an off-screen image, and it
// keeps every message it gets. It answers what the engine's callers ask of
// a document (objects by id, broadcasts, its name, entity kinds it takes,
// new object ids, colours, its own command names) and counts the rest.
// Later tests extend it with the answers their code needs.

#include <drawkit.h>
#include <drawkit/attributes/EventTrust.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BoxOutline.h"
#include "MsgRecorder.h"

// Object kinds of drawing objects are 0x60000 and their record type; the
// box uses one no entity type uses.
constexpr uint32_t kBoxEntityKind = 0x60000 | 0xF1;

// A drawing object: the box from lo to hi drawn as four lines, its corners
// as key points, its link points from a list.
class BoxEntity : public CDbEntity {
public:
    BoxEntity(IMObject* doc, GPOINT2D lo, GPOINT2D hi) : CDbEntity(doc, nullptr), lo(lo), hi(hi) {}

    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MsgParm(kBoxEntityKind);
        case MSG_EntIsPickable: return IM_RTN_TRUE;
        case MSG_EntDraw: return OnDraw(static_cast<IGeoProc*>(MPPTR));
        case MSG_EntGetKeyPoint: return OnPoint(static_cast<MSGS_EntGetLinkPt*>(MPPTR), Corners());
        case MSG_EntGetLinkPt: return OnPoint(static_cast<MSGS_EntGetLinkPt*>(MPPTR), links);
        }
        got.push_back(MSGID);
        return CDbEntity::Msg(MSGID, MPPTR);
    }

    void* OnDraw(IGeoProc* gp)
    {
        if (!gp)
            return nullptr;
        DrawBoxOutline(gp, lo, hi);
        return nullptr;
    }
    std::vector<GPOINT3D> Corners() const
    {
        return {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
    }
    static void* OnPoint(MSGS_EntGetLinkPt* m, const std::vector<GPOINT3D>& pts)
    {
        if (!m || m->index < 0 || size_t(m->index) >= pts.size())
            return nullptr;
        *static_cast<GPOINT3D*>(m->out) = pts[size_t(m->index)];
        return IM_RTN_TRUE;
    }
    int Count(uint32_t id) const { return int(std::count(got.begin(), got.end(), id)); }

    GPOINT2D lo, hi;
    std::vector<GPOINT3D> links;
    std::vector<uint32_t> got;   // what reached the base class
};

class FixtureDocument : public CDbObject {
public:
    // A view of w x h pixels showing the world box centred on (cx, cy).
    explicit FixtureDocument(int32_t w = 200, int32_t h = 100, double cx = 50, double cy = 25, double worldW = 100)
        : CDbObject(nullptr, 0)
    {
        m_image.Reset(MakeImage(uint32_t(w), uint32_t(h)));
        m_draw.Reset(MakeDraw(m_image.Get()));
        m_engine.Reset(MakeGDraw(nullptr));
        m_rect[2] = w - 1;
        m_rect[3] = h - 1;
        m_engine->GPSetDevice(m_draw.Get(), m_rect, 96, 96);
        m_view.center[0] = cx;
        m_view.center[1] = cy;
        m_view.width = worldW;
        m_view.height = worldW * h / w;
        m_view.fwdVector[2] = -1;
        m_view.upVector[1] = 1;
        m_engine->GPSetView(&m_view);
    }
    ~FixtureDocument() override
    {
        // The entities are the document's: it lets them go first.
        for (BoxEntity* e : m_boxes)
            e->Release();
    }

    void* Msg(MSGDISPATCH) override
    {
        got.push_back({MSGID, MPPTR});
        if (void* answer = nullptr; hook && hook(MSGID, MPPTR, &answer))
            return answer;
        switch (MSGID) {
        case MSG_DocGetEntEnum: return CDbObject::Msg(MSG_DbGetEnum, nullptr);
        case MSG_DocHasEntKind: return MsgParmBool(takes.count(MsgU32(MPPTR)) != 0);
        case MSG_DocAssignId: ++idsAssigned; return nullptr;
        case MSG_DocGetName: return const_cast<char16_t*>(name);
        case MSG_CmdDocRunName: return OnRunName(static_cast<const char16_t*>(MPPTR));
        case MSG_EntGetColor: return MsgParm(colors[MsgU32(MPPTR) & 7]);
        case MSG_EntSetColor: return OnSetColor(static_cast<MSGS_EntSetColor*>(MPPTR));
        case MSG_IndexGet: return Find(MsgU32(MPPTR));
        case MSG_DocAllowEvents: allowed = MsgU32(MPPTR); return nullptr;
        case MSG_DocEventsAllowed: return MsgParm(allowed);
        case MSG_DocAllowsActiveObj: return MsgParmBool(allowsActiveObj);
        case MSG_DocGetAttachOn: return MsgParmBool(attachOn);
        case MSG_DocGetDepthOn: return MsgParmBool(depthOn);
        case MSG_DocGetTrackMode: return MsgParm(trackMode);
        case MSG_LayerFindByName:
        case MSG_LStyleFindByName:
        case MSG_FStyleFindByName:
        case MSG_DocFindSheet: return OnFindByName(MSGID, static_cast<const char16_t*>(MPPTR));
        }
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return CDbObject::Msg(MSGID, MPPTR);
        return nullptr;
    }

    // A new box in the document; the document holds it.
    BoxEntity* AddBox(GPOINT2D lo, GPOINT2D hi)
    {
        auto* box = new BoxEntity(this, lo, hi);
        box->AddRef();   // one for the tree, one for the document's list
        CDbObject::Msg(MSG_DbAppend, box);
        m_boxes.push_back(box);
        return box;
    }
    void Hold(uint32_t id, IMObject* object) { byId[id] = object; }

    IGeoProc* Engine() const { return m_engine.Get(); }
    IImage* Image() const { return m_image.Get(); }
    // The world point under a device pixel.
    GPOINT3D WorldAt(int32_t x, int32_t y) const
    {
        GPOINT3D pt{};
        const int32_t dev[2] = {x, y};
        m_engine->GPDevToWorld3(dev, &pt);
        return pt;
    }
    int Count(uint32_t id) const
    {
        return int(std::count_if(got.begin(), got.end(), [id](const auto& g) { return g.first == id; }));
    }

    std::vector<std::pair<uint32_t, void*>> got;
    // Answers a test gives itself: true when it answered (in *answer).
    std::function<bool(uint32_t id, void* parm, void** answer)> hook;
    std::set<uint32_t> takes;                       // kinds MSG_DocHasEntKind accepts
    std::map<std::u16string, uintptr_t> ownNames;  // MSG_CmdDocRunName answers
    std::map<uint32_t, IMObject*> byId;
    // What the tables' and the sheets' look-ups by name answer, by message.
    std::map<uint32_t, std::map<std::u16string, uintptr_t>> tableNames;
    uint32_t colors[8] = {};
    const char16_t* name = u"/tmp/drawing.kvd";
    uint32_t allowed = 1;
    bool allowsActiveObj = false;
    // The drawing's switches: points snap to objects, 3-D points ask for a
    // depth, and how the prompt shows the cursor's coordinates.
    bool attachOn = false;
    bool depthOn = false;
    uint32_t trackMode = 0;
    int idsAssigned = 0;

private:
    void* OnRunName(const char16_t* n)
    {
        auto it = ownNames.find(n ? n : u"");
        return it == ownNames.end() ? nullptr : MsgParm(it->second);
    }
    void* OnFindByName(uint32_t msg, const char16_t* n)
    {
        const auto& names = tableNames[msg];
        auto it = names.find(n ? n : u"");
        return it == names.end() ? nullptr : reinterpret_cast<void*>(it->second);
    }
    void* OnSetColor(MSGS_EntSetColor* c)
    {
        if (c)
            colors[uint32_t(c->selector) & 7] = c->color;
        return nullptr;
    }
    void* Find(uint32_t id)
    {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }

    ObjRef<IImage> m_image;
    ObjRef<IDraw> m_draw;
    ObjRef<IGeoProc> m_engine;
    int32_t m_rect[4] = {};
    GVIEW m_view{};
    std::vector<BoxEntity*> m_boxes;
};
