// A drag of a large set at work. MSELECT picks every line of a drawing
// (Ctrl+A, Enter) and hands the set to the drag; a press and a move out of
// the slop start it. Each further mouse move is measured: every member's
// replacement is moved by the step, shown again and drawn dimmed into the
// drawing's engine. The baseline draws the same lines once, directly, into
// the same engine. Goal: the move costs at most 1.5 times the plain draw.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <cmath>
#include <memory>

#include "BenchCore.h"

namespace {

constexpr int kSmall = 1000;
constexpr int kGoal = 10000;
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr double kWorldWidth = 400;   // two pixels a unit
constexpr int32_t kPress = 100;       // the press, in pixels of both axes
constexpr int32_t kOutOfSlop = 120;   // the first move, out of the slop

// A 2-D line that draws itself, moves by a matrix and makes its own
// duplicates: with insert set the duplicate takes its place and the line is
// erased for undo, as the drawing's lines do.
class DragLine : public CDbEntity {
public:
    DragLine(IMObject* doc, GPOINT2D a, GPOINT2D b) : CDbEntity(doc, nullptr), line{a, b} {}

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(OBJKIND_LINE2);
        case MSG_EntIsPickable: return IM_RTN_TRUE;
        case MSG_EntDraw:
            if (auto* gp = static_cast<IGeoProc*>(parm))
                gp->GPLine2(line.p1.x, line.p1.y, line.p2.x, line.p2.y);
            return nullptr;
        case MSG_EntTransform:
            if (auto* m = static_cast<const TMATD*>(parm)) {
                TFormP2(m, &line.p1);
                TFormP2(m, &line.p2);
            }
            return nullptr;
        case MSG_EntDuplicate: return OnDuplicate(static_cast<const MSGS_EntDuplicate*>(parm));
        }
        return CDbEntity::Msg(id, parm);
    }

    GLINE2D line;

private:
    void* OnDuplicate(const MSGS_EntDuplicate* m)
    {
        auto* doc = static_cast<IMObject*>(Msg(MSG_EntGetDoc, nullptr));
        auto* copy = new DragLine(doc, line.p1, line.p2);
        if (m && m->insert) {
            copy->Msg(MSG_DbInsBefore, this);
            Msg(MSG_DbErase, MsgParm(1));
        } else {
            doc->Msg(MSG_DbAppend, copy);
        }
        return static_cast<IEntity*>(copy);
    }
};

// A drawing whose view draws into an off-screen image: its lines are its
// children, and the command's cursor is drawn through its engine.
class DragDrawing : public CDbObject {
public:
    DragDrawing() : CDbObject(nullptr, 0)
    {
        m_image.Reset(MakeImage(uint32_t(kWidth), uint32_t(kHeight)));
        m_draw.Reset(MakeDraw(m_image.Get()));
        engine.Reset(MakeGDraw(nullptr));
        int32_t rect[4] = {0, 0, kWidth - 1, kHeight - 1};
        engine->GPSetDevice(m_draw.Get(), rect, 96, 96);
        GVIEW view{};
        view.center[0] = kWorldWidth / 2;
        view.center[1] = kWorldWidth * kHeight / kWidth / 2;
        view.width = kWorldWidth;
        view.height = kWorldWidth * kHeight / kWidth;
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

    // n short lines spread over the view.
    void Fill(int n)
    {
        for (int i = 0; i < n; ++i) {
            const double x = 20 + (i * 7) % 360, y = 20 + (i * 13) % 250;
            CDbObject::Msg(MSG_DbAppend, new DragLine(this, {x, y}, {x + 8, y + 5}));
        }
    }
    // Calls f with every line the drawing shows.
    template <class F>
    void ForEachShown(F f)
    {
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(CDbObject::Msg(MSG_DbGetEnum, nullptr)));
        for (IDbObject* o = walk ? walk->DbEnumNext() : nullptr; o; o = walk->DbEnumNext())
            if (auto* l = dynamic_cast<DragLine*>(o); l && !o->DbIsErased())
                f(l);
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
class DragCanvas : public IMObject {
public:
    explicit DragCanvas(IMObject* doc) : m_doc(doc) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DMgrGetCurCanvas)
            return this;
        return id == MSG_CtlGetDoc || id == MSG_DMgrGetCurDoc ? m_doc : nullptr;
    }

private:
    IMObject* m_doc;
};

class PresentObject : public IXPMgr {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_XPSlot ? MsgParm(17) : nullptr; }
};

// The object tree's master list (the drag's undo step as in the program),
// the palette manager that dims, the command manager with its own
// requests and editing commands, and a drawing of n lines.
class DragBench {
public:
    explicit DragBench(int n)
    {
        m_ml = DbInitMasterList();
        pgp[hAtrMgr] = MakeAtrMgr();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hXPMgr] = &m_xp;
        drawing = new DragDrawing();
        drawing->Fill(n);
        pgp[hDocList]->Msg(MSG_DbAppend, drawing);
        m_canvas = std::make_unique<DragCanvas>(drawing);
        pgp[hDocMgr] = m_canvas.get();
        pgp[hCsrDoc] = drawing;
        pgp[hOverGDraw] = drawing->engine.Get();
        MakeCmdMgr();
        mgr = GPObj<ICmdMgr>(hCmdMgr);
        mgr->CmdMgrPromptOff();
    }
    ~DragBench()
    {
        mgr->CmdMgrAbortAll();
        pgp[hCmdMgr]->Release();
        pgp[hXPMgr] = nullptr;
        pgp[hBaseCmd]->Release();
        for (size_t s : {hBaseCmd, hCurCmd, hDocMgr, hCurDoc, hCsrDoc, hOverGDraw, hCmdDoc, pCsrPt2})
            pgp[s] = nullptr;
        drawing->Release();
        for (size_t s : {hPaletteMgr, hAtrMgr}) {
            pgp[s]->Release();
            pgp[s] = nullptr;
        }
        m_ml->Release();
    }
    void Type(const char16_t* text)
    {
        for (; *text; ++text)
            mgr->CmdMgrKey(*text);
        mgr->CmdMgrKey(13);
    }
    void Mouse(int32_t code, int32_t x, int32_t y)
    {
        const int32_t dev[2] = {x, y};
        drawing->engine->GPDevToWorld3(dev, &m_csr);
        pgp[pCsrPt2] = reinterpret_cast<IMObject*>(&m_csr);
        MOUSEPKT pkt{};
        pkt.code = code;
        pkt.x = pkt.sx = x;
        pkt.y = pkt.sy = y;
        pkt.control = m_canvas.get();
        mgr->CmdMgrMouse(&pkt);
    }
    // Every line picked and the drag started by a press and a move out of
    // the slop: the replacements stand in the drawing, following the cursor.
    void StartDrag()
    {
        Type(u"MSELECT");
        mgr->CmdMgrKey(kCtrlA);
        mgr->CmdMgrKey(13);
        Mouse(MC_LDOWN, kPress, kPress);
        Mouse(MC_LDRAG, kOutOfSlop, kOutOfSlop);
    }

    ICmdMgr* mgr = nullptr;
    DragDrawing* drawing = nullptr;

private:
    static constexpr uint32_t kCtrlA = 1;
    IDbMasterList* m_ml = nullptr;
    PresentObject m_xp;
    std::unique_ptr<DragCanvas> m_canvas;
    GPOINT3D m_csr{};
};

// How many shown lines start at (x, y) plus the offset: the lines the drag
// has placed there.
int LinesMovedBy(DragDrawing* d, int n, double dx, double dy)
{
    int moved = 0;
    int i = 0;
    d->ForEachShown([&](DragLine* l) {
        const double x = 20 + (i * 7) % 360, y = 20 + (i * 13) % 250;
        if (std::fabs(l->line.p1.x - (x + dx)) < 1e-9 && std::fabs(l->line.p1.y - (y + dy)) < 1e-9)
            ++moved;
        ++i;
    });
    return i == n ? moved : -1;
}

void BM_DragMove(benchmark::State& state)
{
    const int n = int(state.range(0));
    BenchCore core;
    DragBench bench(n);
    bench.StartDrag();
    // Two positions in turn: each move is a step. The set moves by the
    // cursor's way from where the drag started, out of the slop.
    // Both keep every line inside the view, so that the move draws as much
    // as the baseline does.
    const int32_t at[2] = {kOutOfSlop - 20, kOutOfSlop - 10};
    int k = 0;
    bench.Mouse(MC_LDRAG, at[0], at[0]);
    const double unit = kWorldWidth / kWidth;
    if (LinesMovedBy(bench.drawing, n, (at[0] - kOutOfSlop) * unit, -(at[0] - kOutOfSlop) * unit) != n)
        state.SkipWithError("the drag did not move every line");
    for (auto _ : state) {
        k ^= 1;
        bench.Mouse(MC_LDRAG, at[k], at[k]);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DragMove)->Unit(benchmark::kMicrosecond)->Arg(kSmall)->Arg(kGoal);

void BM_DrawDirect(benchmark::State& state)
{
    const int n = int(state.range(0));
    BenchCore core;
    DragBench bench(n);
    IGeoProc* engine = bench.drawing->engine.Get();
    int drawn = 0;
    bench.drawing->ForEachShown([&](DragLine*) { ++drawn; });
    if (drawn != n)
        state.SkipWithError("the drawing does not hold its lines");
    for (auto _ : state) {
        engine->Msg(MSG_CtlBeginDraw, nullptr);
        bench.drawing->ForEachShown([&](DragLine* l) { l->Msg(MSG_EntDraw, engine); });
        engine->Msg(MSG_CtlEndDraw, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DrawDirect)->Unit(benchmark::kMicrosecond)->Arg(kSmall)->Arg(kGoal);

}  // namespace

BENCHMARK_MAIN();
