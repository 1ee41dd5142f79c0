// BREAK's preview while the mouse moves to the second point, over a path
// of 10k nodes in the drawing plug-in's real objects: each move finds the
// cursor's parameter on the path, cuts the pieces that would remain (two
// splits of the path and a parameter on the piece after the first point),
// draws them in the view as temporary objects and lets them go, and draws
// the guide to the second point. One iteration is one mouse move; the goal
// is under 16 ms on one core. The command is driven by its own messages
// (its point requests are not part of what is timed).
#include <basekit.h>
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <cmath>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwDoc.h"
#include "breaks/CCmdBreak.h"
#include "entities/polys/CKvwPath2.h"

namespace {

constexpr uint32_t kNodes = 10000;
constexpr double kStep = 0.1;   // between nodes along x
constexpr double kZig = 1.0;    // the path's height either side of y = 0
constexpr int32_t kWidth = 1280, kHeight = 800;

GPOINT2D Node(uint32_t i)
{
    return {i * kStep, (i % 2 ? kZig : -kZig)};
}

// The view the preview draws into: an off-screen image through the real
// engine, showing the whole path.
class PreviewView : public CDbObject {
public:
    PreviewView() : CDbObject(nullptr, 0)
    {
        m_image.Reset(MakeImage(uint32_t(kWidth), uint32_t(kHeight)));
        m_draw.Reset(MakeDraw(m_image.Get()));
        engine.Reset(MakeGDraw(nullptr));
        int32_t rect[4] = {0, 0, kWidth - 1, kHeight - 1};
        engine->GPSetDevice(m_draw.Get(), rect, 96, 96);
        const double worldWidth = kNodes * kStep;
        GVIEW view{};
        view.center[0] = worldWidth / 2;
        view.width = worldWidth;
        view.height = worldWidth * kHeight / kWidth;
        view.fwdVector[2] = -1;
        view.upVector[1] = 1;
        engine->GPSetView(&view);
    }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DocDrawEnt) {
            const auto* d = static_cast<const MSGS_DocDrawEnt*>(parm);
            if (d && d->entity) {
                d->entity->Msg(MSG_EntDraw, engine.Get());
                ++drawn;
            }
            return nullptr;
        }
        return CDbObject::Msg(id, parm);
    }
    ObjRef<IGeoProc> engine;
    uint64_t drawn = 0;   // pieces drawn

private:
    ObjRef<IImage> m_image;
    ObjRef<IDraw> m_draw;
};

// The canvas: the path's document is the current one.
class PreviewCanvas : public IMObject {
public:
    explicit PreviewCanvas(IMObject* doc) : m_doc(doc) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DMgrGetCurCanvas)
            return this;
        return id == MSG_CtlGetDoc || id == MSG_DMgrGetCurDoc ? m_doc : nullptr;
    }

private:
    IMObject* m_doc;
};

// The point request the command waits on: its parent is the command, so
// the guide to the second point is drawn as while the user moves.
class PendingPoint : public IMObject {
public:
    explicit PendingPoint(IMObject* cmd) : m_cmd(cmd) {}
    void* Msg(uint32_t id, void*) override { return id == MSG_CmdGetParent ? m_cmd : nullptr; }

private:
    IMObject* m_cmd;
};

class PluginSlot : public IXPMgr {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_XPSlot ? MsgParm(17) : nullptr; }
};

void BM_BreakPreviewMove(benchmark::State& state)
{
    BenchCore core;
    IDbMasterList* ml = DbInitMasterList();
    pgp[hSubscribe] = MakeSubscribe(nullptr);
    PluginSlot xp;
    pgp[hXPMgr] = &xp;
    BenchHeader header;
    auto* doc = new CKvwFile();
    doc->DocSetIBlock(IBLOCK_HEADER, &header);
    IMObject* path = MakeKvwPath2(doc, doc->DocGetEntList());
    auto* nodes = static_cast<IArray*>(path->Msg(MSG_EntGetGeom, MsgParm(EGEOM_NODES)));
    BenchCheck("BM_BreakPreviewMove", nodes != nullptr, "a path without its node list");
    for (uint32_t i = 0; i < kNodes; ++i) {
        const GPOINT2D p = Node(i);
        nodes->ArrayAppend(&p, 1);
    }
    doc->Msg(MSG_DocAssignId, path);
    path->Msg(MSG_EntDataChanged, nullptr);
    PreviewCanvas canvas(doc);
    pgp[hDocMgr] = &canvas;
    PreviewView view;

    // Picked a quarter along, broken from a fifth along; the second point
    // follows the mouse over the middle of the path.
    GPOINT3D pick{kNodes * kStep / 4, 0, 0};
    pgp[pCsrPt2] = reinterpret_cast<IMObject*>(&pick);
    IMObject* cmd = StartCmdBreak();
    BenchCheck("BM_BreakPreviewMove", cmd != nullptr, "no command");
    cmd->Msg(MSG_CmdEnt, path);
    GPOINT3D first{kNodes * kStep / 5, 0, 0};
    cmd->Msg(MSG_CmdGPoint3, &first);
    PendingPoint pending(cmd);
    pgp[hCurCmd] = &pending;

    uint64_t moves = 0;
    for (auto _ : state) {
        GPOINT3D at{kNodes * kStep * (0.4 + 0.2 * double(moves % 64) / 64.0), 0.3, 0};
        MSGS_CmdDrawCsr m{&view, view.engine.Get(), &at};
        view.engine->Msg(MSG_CtlBeginDraw, nullptr);
        cmd->Msg(MSG_CmdDrawCsr, &m);
        view.engine->Msg(MSG_CtlEndDraw, nullptr);
        ++moves;
    }
    state.counters["nodes"] = double(kNodes);
    // The two pieces that remain either side of the stretch, every move.
    state.counters["pieces_per_move"] = moves ? double(view.drawn) / double(moves) : 0.0;
    BenchCheck("BM_BreakPreviewMove", view.drawn == 2 * moves, "a move showed other than the two pieces");

    pgp[hCurCmd] = cmd;
    cmd->Msg(MSG_CmdAbort, nullptr);
    pgp[hCurCmd] = nullptr;
    BenchCheck("BM_BreakPreviewMove", !MsgBool(path->Msg(MSG_DbIsErased, nullptr)), "the path stayed hidden");
    pgp[pCsrPt2] = nullptr;
    pgp[hDocMgr] = nullptr;
    pgp[hXPMgr] = nullptr;
    doc->DocSetIBlock(IBLOCK_HEADER, nullptr);
    doc->Release();
    pgp[hSubscribe]->Release();
    pgp[hSubscribe] = nullptr;
    ml->Release();
}
BENCHMARK(BM_BreakPreviewMove)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
