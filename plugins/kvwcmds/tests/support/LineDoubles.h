#pragma once
// Doubles for driving the drawing commands through the real command manager:
// a point request that passes the prompt and the cursor on to its command
// and ends with the point a test gives it; a pick request that ends with the
// objects a test picked; line objects that keep their end
// points in metadata fields and draw themselves; and a drawing document in
// the real object tree (so that the real master list undoes what is made in
// it) whose one view is a real drawing engine over an off-screen image.

#include <drawkit.h>

#include <algorithm>
#include <set>
#include <vector>

// "$REQPT2" / "$REQPT3": the command's prompt and cursor are the command's;
// the point given is delivered as the result message.
class PointRequestDouble : public CCmd {
public:
    explicit PointRequestDouble(uint32_t resultMsg) : CCmd(CMDTYPE_REQUEST), m_resultMsg(resultMsg)
    {
        if (hParent)
            hParent->Msg(MSG_CmdRestore, nullptr);
    }
    void* Msg(MSGDISPATCH) override
    {
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        switch (MSGID) {
        case MSG_CmdIsRequest: return IM_RTN_TRUE;
        // An empty Enter ends the request and tells the command so, as the
        // point requests do; nothing else of the drawing changes.
        case MSG_CmdBreak:
            nResultMsg = MSG_CmdBreak;
            pResult = nullptr;
            Release();
            return nullptr;
        case MSG_CmdRestore:
        case MSG_CmdDrawCsr:
        case MSG_CmdGetWorkEnt: return hParent ? hParent->Msg(MSGID, MPPTR) : nullptr;
        case MSG_CmdText: return OnText(static_cast<const char16_t*>(MPPTR));
        }
        if ((MSGID & MSGC_MASK) == MSGC_CMD)
            return MSGFWDBASE(CCmd, MSGID);
        return nullptr;
    }
    // A typed line that is no point: an immediate keyword (UNDO, REDO …)
    // runs as the point requests run it; any other text ends the request as
    // an entered line, as it ends theirs (a command name typed or a menu
    // entry taken while the command runs).
    void* OnText(const char16_t* text)
    {
        if (text && MsgBool(MsgTo(pgp[hCmdMgr], MSG_CmdMgrRunImmediate, const_cast<char16_t*>(text))))
            return nullptr;
        nResultMsg = MSG_CmdBreak;
        pResult = nullptr;
        Release();
        return nullptr;
    }
    // Ends the request with the point, as a click or typed point does.
    void Give(const GPOINT3D& p)
    {
        m_pt3 = p;
        m_pt2 = {p.x, p.y};
        nResultMsg = m_resultMsg;
        pResult = m_resultMsg == MSG_CmdGPoint3 ? static_cast<void*>(&m_pt3) : static_cast<void*>(&m_pt2);
        Release();
    }
    // Gives the point to the point request now waiting, as a click would;
    // false when no point request waits.
    static bool GiveWaiting(const GPOINT3D& p)
    {
        auto* request = dynamic_cast<PointRequestDouble*>(pgp[hCurCmd]);
        if (!request)
            return false;
        request->Give(p);
        return true;
    }
    // Ends the request with a single number typed at its prompt, as the
    // point requests do: a distance request above it takes it as the distance.
    void GiveNumber(double value)
    {
        m_number = value;
        nResultMsg = MSG_CmdDbl;
        pResult = &m_number;
        Release();
    }
    bool HasBasePoint() const { return fBasePt != 0; }

private:
    uint32_t m_resultMsg;
    double m_number = 0.0;
    GPOINT2D m_pt2{};
    GPOINT3D m_pt3{};
};

inline IMObject* StartPoint2RequestDouble()
{
    return new PointRequestDouble(MSG_CmdGPoint2);
}
inline IMObject* StartPoint3RequestDouble()
{
    return new PointRequestDouble(MSG_CmdGPoint3);
}

// A pick request that ends with what the test gives it: the command's
// prompt is the command's.
class PickRequestDouble : public CCmd {
public:
    explicit PickRequestDouble(uint32_t resultMsg) : CCmd(CMDTYPE_REQUEST), m_resultMsg(resultMsg)
    {
        if (hParent)
            hParent->Msg(MSG_CmdRestore, nullptr);
    }
    void* Msg(MSGDISPATCH) override
    {
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        switch (MSGID) {
        case MSG_CmdIsRequest: return IM_RTN_TRUE;
        case MSG_CmdRestore:
        case MSG_CmdDrawCsr: return hParent ? hParent->Msg(MSGID, MPPTR) : nullptr;
        }
        if ((MSGID & MSGC_MASK) == MSGC_CMD)
            return MSGFWDBASE(CCmd, MSGID);
        return nullptr;
    }
    uint32_t ResultMsg() const { return m_resultMsg; }
    // Ends the request with the answer, which the command then owns.
    void Give(void* answer)
    {
        nResultMsg = m_resultMsg;
        pResult = answer;
        Release();
    }

private:
    uint32_t m_resultMsg;
};

inline IMObject* StartPickSetDouble()
{
    return new PickRequestDouble(MSG_CmdSelSet);
}
inline IMObject* StartPickOneDouble()
{
    return new PickRequestDouble(MSG_CmdEnt);
}

// A line of either kind: "p1" and "p2" as metadata fields of its kind's type
// code; the three-dimensional one also takes its end points by setter.
class LineObjectDouble : public CDbObject {
public:
    LineObjectDouble(IMObject* doc, uint32_t kind) : CDbObject(doc, 0), m_doc(doc), m_kind(kind)
    {
        Msg(MSG_DbSetUndoable, MsgParm(1));
    }
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_DbOType: return MsgParm(m_kind);
        case MSG_EntGetDoc: return m_doc;
        case MSG_EntChgDraws: return OnChgDraws(static_cast<IMObject**>(MPPTR));
        case MSG_EntDraw: return OnDraw(static_cast<IGeoProc*>(MPPTR));
        case MSG_MDMEnumObjData: return OnEnum(static_cast<MSGS_MDMEnumObjData*>(MPPTR));
        case MSG_EntSetPoint3: return OnSetPoint3(static_cast<MSGS_EntSetValue*>(MPPTR));
        case MSG_EntNewDrop: ++drops; return nullptr;
        case MSG_EntDataChanged: return nullptr;
        }
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        return nullptr;
    }
    bool Is3D() const { return m_kind == 0x6000E; }
    GPOINT3D P1() const { return Is3D() ? p1 : GPOINT3D{q1.x, q1.y, 0}; }
    GPOINT3D P2() const { return Is3D() ? p2 : GPOINT3D{q2.x, q2.y, 0}; }

    GPOINT2D q1{}, q2{};     // the two-dimensional line's fields
    GPOINT3D p1{}, p2{};     // the three-dimensional line's fields
    int drops = 0;

private:
    void* OnChgDraws(IMObject** r)
    {
        if (r)
            *r = this;
        return nullptr;
    }
    void* OnDraw(IGeoProc* gp)
    {
        if (gp)
            gp->GPLine3(P1(), P2());
        return nullptr;
    }
    void* OnEnum(MSGS_MDMEnumObjData* m)
    {
        const uint32_t type = Is3D() ? MDT_PT3 : MDT_PT2;
        Report(m, u"p1", Is3D() ? static_cast<void*>(&p1) : static_cast<void*>(&q1), type);
        Report(m, u"p2", Is3D() ? static_cast<void*>(&p2) : static_cast<void*>(&q2), type);
        return nullptr;
    }
    static void Report(MSGS_MDMEnumObjData* m, const char16_t* key, void* data, uint32_t type)
    {
        MSGS_MDMDataItem item{m->parm, key, data, type, nullptr, nullptr, nullptr, 0};
        m->metadata->Msg(MSG_MDMDataItem, &item);
    }
    void* OnSetPoint3(MSGS_EntSetValue* v)
    {
        if (!v || !Is3D() || (v->index != 0 && v->index != 1))
            return nullptr;
        (v->index == 0 ? p1 : p2) = v->pt3;
        return IM_RTN_TRUE;
    }
    IMObject* m_doc;
    uint32_t m_kind;
};

// The drawing document: it makes the kinds in `takes` (or refuses to make
// them when `makesNothing` is set, although it says it takes them), keeps
// its objects as children, and is its own single view, drawing into an
// off-screen image of w x h pixels showing world 0..w/2, 0..h/2 (two pixels
// a unit, y up).
class LineDocDouble : public CDbObject {
public:
    static constexpr uint32_t kPaper = 0xFFFFFFFF;
    static constexpr uint32_t kInk = 0xFFFF0000;

    LineDocDouble(IMObject* parent, int32_t w, int32_t h) : CDbObject(parent, 0)
    {
        image.Reset(MakeImage(uint32_t(w), uint32_t(h)));
        m_draw.Reset(MakeDraw(image.Get()));
        engine.Reset(MakeGDraw(nullptr));
        m_rect[2] = w - 1;
        m_rect[3] = h - 1;
        engine->GPSetDevice(m_draw.Get(), m_rect, 96, 96);
        GVIEW v{};
        v.center[0] = w / 4.0;
        v.center[1] = h / 4.0;
        v.width = w / 2.0;
        v.height = h / 2.0;
        v.fwdVector[2] = -1;
        v.upVector[1] = 1;
        engine->GPSetView(&v);
        // White paper, red ink: both differ from an image's first pixels.
        IMGBITS* bits = image->ImgGetBits();
        std::fill(bits->pixels, bits->end, kPaper);
        engine->GPSetLineColor(kInk);
        background = Pixel(0, 0);
    }
    void* Msg(MSGDISPATCH) override
    {
        if (recording)
            got.push_back(MSGID);
        switch (MSGID) {
        case MSG_DocHasEntKind: return MsgParmBool(takes.count(MsgU32(MPPTR)) != 0);
        case MSG_DocMakeEnt: return OnMakeEnt(static_cast<MSGS_DocMakeEnt*>(MPPTR));
        case MSG_DocDrawEnt: return OnDrawEnt(static_cast<MSGS_DocDrawEnt*>(MPPTR));
        case MSG_DocAssignId: static_cast<IMObject*>(MPPTR)->Msg(MSG_DbSetId, MsgParm(++m_nextId)); return nullptr;
        case MSG_DocGetEntEnum: return CDbObject::Msg(MSG_DbGetEnum, nullptr);
        case MSG_DocRedraw: return nullptr;
        }
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return CDbObject::Msg(MSGID, MPPTR);
        return nullptr;
    }
    // The objects of the drawing: children neither temporary nor erased.
    std::vector<LineObjectDouble*> Lines()
    {
        std::vector<LineObjectDouble*> out;
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(CDbObject::Msg(MSG_DbGetEnum, nullptr)));
        for (IDbObject* o = walk ? walk->DbEnumNext() : nullptr; o; o = walk->DbEnumNext()) {
            auto* line = dynamic_cast<LineObjectDouble*>(o);
            if (line && !MsgBool(o->Msg(MSG_DbIsTemp, nullptr)) && !MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
                out.push_back(line);
        }
        return out;
    }
    int Count(uint32_t id) const { return int(std::count(got.begin(), got.end(), id)); }
    uint32_t Pixel(int32_t x, int32_t y) const
    {
        const IMGBITS* bits = image->ImgGetBits();
        return bits->pixels[size_t(y) * bits->width + size_t(x)];
    }
    bool Inside(int32_t x, int32_t y) const
    {
        const IMGBITS* bits = image->ImgGetBits();
        return x >= 0 && y >= 0 && uint32_t(x) < bits->width && uint32_t(y) < bits->height;
    }
    // The image pixel of a world point. The engine counts device rows from
    // the bottom of its rectangle; the image's rows run from the top.
    void ToDevice(const GPOINT3D& w, int32_t* x, int32_t* y) const
    {
        int32_t dev[2] = {};
        engine->GPWorldToDev3(w, dev);
        *x = dev[0];
        *y = m_rect[3] - dev[1];
    }

    uint32_t background = 0;          // what an untouched pixel holds
    std::set<uint32_t> takes{0x60002, 0x6000E};
    bool makesNothing = false;
    // The tests read what the drawing was sent and drew; a benchmark turns
    // the log off, so that it measures the command and not the log.
    bool recording = true;
    std::vector<uint32_t> got;
    std::vector<IMObject*> drawn;     // what MSG_DocDrawEnt drew, in order
    ObjRef<IImage> image;
    ObjRef<IGeoProc> engine;

private:
    void* OnMakeEnt(MSGS_DocMakeEnt* m)
    {
        if (!m || makesNothing || !takes.count(m->kind))
            return nullptr;
        return new LineObjectDouble(this, m->kind);
    }
    void* OnDrawEnt(MSGS_DocDrawEnt* m)
    {
        if (!m || !m->entity)
            return nullptr;
        if (recording)
            drawn.push_back(m->entity);
        m->entity->Msg(MSG_EntDraw, engine.Get());
        return nullptr;
    }
    ObjRef<IDraw> m_draw;
    int32_t m_rect[4] = {};           // the engine keeps a pointer to it
    uint32_t m_nextId = 0;
};
