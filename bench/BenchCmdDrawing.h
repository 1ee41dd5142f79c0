#pragma once
// What the benchmarks of commands at work over a drawing share: a drawing
// whose view draws into an off-screen image through the real engine (its
// entities are its children; the command's cursor is drawn through its
// engine), the canvas and document manager that answers it, the plug-in
// manager's slot answer, and the command manager with its own requests and
// commands set up over the drawing, typed at and moved over.

#include <basekit.h>
#include <drawkit.h>

#include <memory>

// A 2-D line that draws itself, pickable, as the drawing's lines are.
class BenchCmdLine : public CDbEntity {
public:
    BenchCmdLine(IMObject* doc, GPOINT2D a, GPOINT2D b) : CDbEntity(doc, nullptr), line{a, b} {}

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(OBJKIND_LINE2);
        case MSG_EntIsPickable: return IM_RTN_TRUE;
        case MSG_EntDraw:
            if (auto* gp = static_cast<IGeoProc*>(parm))
                gp->GPLine2(line.p1.x, line.p1.y, line.p2.x, line.p2.y);
            return nullptr;
        }
        return CDbEntity::Msg(id, parm);
    }

    GLINE2D line;
};

class BenchCmdDrawing : public CDbObject {
public:
    // A view worldWidth units wide over a width x height image, the
    // drawing's origin at the image's lower left corner.
    BenchCmdDrawing(int32_t width, int32_t height, double worldWidth) : CDbObject(nullptr, 0)
    {
        m_image.Reset(MakeImage(uint32_t(width), uint32_t(height)));
        m_draw.Reset(MakeDraw(m_image.Get()));
        engine.Reset(MakeGDraw(nullptr));
        int32_t rect[4] = {0, 0, width - 1, height - 1};
        engine->GPSetDevice(m_draw.Get(), rect, 96, 96);
        GVIEW view{};
        view.center[0] = worldWidth / 2;
        view.center[1] = worldWidth * height / width / 2;
        view.width = worldWidth;
        view.height = worldWidth * height / width;
        view.fwdVector[2] = -1;
        view.upVector[1] = 1;
        engine->GPSetView(&view);
    }

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DocGetEntEnum: return CDbObject::Msg(MSG_DbGetEnum, nullptr);
        case MSG_DocHasEntKind: return IM_RTN_TRUE;
        case MSG_DocDrawCursor: return OnDrawCursor(static_cast<MSGS_DocDrawCursor*>(parm));
        }
        if ((id & MSGC_MASK) == MSGC_DBOBJ)
            return CDbObject::Msg(id, parm);
        return nullptr;
    }

    // Calls f with every entity of type Entity the drawing shows.
    template <class Entity, class F>
    void ForEachShown(F f)
    {
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(CDbObject::Msg(MSG_DbGetEnum, nullptr)));
        for (IDbObject* o = walk ? walk->DbEnumNext() : nullptr; o; o = walk->DbEnumNext())
            if (auto* e = dynamic_cast<Entity*>(o); e && !o->DbIsErased())
                f(e);
    }

    ObjRef<IGeoProc> engine;

private:
    void* OnDrawCursor(MSGS_DocDrawCursor* m)
    {
        if (!m || !m->command)
            return nullptr;
        MSGS_CmdDrawCsr draw{this, engine.Get(), m->point};
        engine->Msg(MSG_CtlBeginDraw, nullptr);
        static_cast<IMObject*>(m->command)->Msg(MSG_CmdDrawCsr, &draw);
        engine->Msg(MSG_CtlEndDraw, nullptr);
        return nullptr;
    }

    ObjRef<IImage> m_image;
    ObjRef<IDraw> m_draw;
};

// The document manager and the canvas: answers the current canvas, the
// current document and the canvas's document.
class BenchCmdCanvas : public IMObject {
public:
    explicit BenchCmdCanvas(IMObject* doc) : m_doc(doc) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DMgrGetCurCanvas)
            return this;
        return id == MSG_CtlGetDoc || id == MSG_DMgrGetCurDoc ? m_doc : nullptr;
    }

private:
    IMObject* m_doc;
};

class BenchXPSlot : public IXPMgr {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_XPSlot ? MsgParm(17) : nullptr; }
};

// The object tree's master list, the attribute and palette managers, the
// command manager with its own requests and commands, and a drawing of n
// entities (its Fill) current under the mouse.
template <class Drawing>
class BenchCmdHost {
public:
    explicit BenchCmdHost(int n)
    {
        m_ml = DbInitMasterList();
        pgp[hAtrMgr] = MakeAtrMgr();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hXPMgr] = &m_xp;
        drawing = new Drawing();
        drawing->Fill(n);
        pgp[hDocList]->Msg(MSG_DbAppend, drawing);
        m_canvas = std::make_unique<BenchCmdCanvas>(drawing);
        pgp[hDocMgr] = m_canvas.get();
        pgp[hCsrDoc] = drawing;
        pgp[hOverGDraw] = drawing->engine.Get();
        MakeCmdMgr();
        mgr = GPObj<ICmdMgr>(hCmdMgr);
        mgr->CmdMgrPromptOff();
    }
    ~BenchCmdHost()
    {
        mgr->CmdMgrAbortAll();
        pgp[hCmdMgr]->Release();
        pgp[hXPMgr] = nullptr;
        pgp[hBaseCmd]->Release();
        for (size_t s : {hBaseCmd, hCurCmd, hDocMgr, hCurDoc, hCsrDoc, hOverGDraw, hCmdDoc, hHitEnt, pCsrPt2})
            pgp[s] = nullptr;
        drawing->Release();
        for (size_t s : {hPaletteMgr, hAtrMgr}) {
            pgp[s]->Release();
            pgp[s] = nullptr;
        }
        m_ml->Release();
    }
    BenchCmdHost(const BenchCmdHost&) = delete;
    BenchCmdHost& operator=(const BenchCmdHost&) = delete;

    // The text typed and Enter.
    void Type(const char16_t* text)
    {
        for (; *text; ++text)
            mgr->CmdMgrKey(*text);
        mgr->CmdMgrKey(13);
    }
    // A mouse event at a pixel, with the cursor slot the canvas fills (on
    // the drawing's plane when onPlane is set).
    void Mouse(int32_t code, int32_t x, int32_t y, bool onPlane = false)
    {
        const int32_t dev[2] = {x, y};
        drawing->engine->GPDevToWorld3(dev, &csr);
        if (onPlane)
            drawing->engine->Msg(MSG_GPProjectXY, &csr);
        pgp[pCsrPt2] = reinterpret_cast<IMObject*>(&csr);
        MOUSEPKT pkt{};
        pkt.code = code;
        pkt.x = pkt.sx = x;
        pkt.y = pkt.sy = y;
        pkt.control = m_canvas.get();
        mgr->CmdMgrMouse(&pkt);
    }

    ICmdMgr* mgr = nullptr;
    Drawing* drawing = nullptr;
    GPOINT3D csr{};

private:
    IDbMasterList* m_ml = nullptr;
    BenchXPSlot m_xp;
    std::unique_ptr<BenchCmdCanvas> m_canvas;
};
