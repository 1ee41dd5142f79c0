// The drawing's view on a 1920 x 1080 image through the real canvas and the
// real drawing engine, over a drawing of 100,000 lines scattered across it.
//
// BM_CursorMove is one mouse move of a rubber line: the view puts back the
// image saved without the cursor and draws the new line from a fixed anchor
// to the moving point. BM_CursorMoveOneLine is the same move over a drawing
// of one line: the cost of a move must not grow with what the view shows.
// BM_RubberLineAlone draws the same rubber line as one changed object with
// nothing put back, and BM_ImageCopy is a memcpy of the whole image, the
// floor of any move that puts the image back.
//
// BM_FullRedraw redraws the whole view (background, every line in list
// order) against BM_StraightToEngine, which sends the same lines straight to
// the same engine between the same drawing bracket.
//
// Before measuring, the cursor pair checks that a move leaves the image
// exactly as the redraw made it once the cursor is taken out, and the redraw
// pair that both sides give the same pixels.
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "BenchCore.h"
#include "document/CKvwFile.h"
#include "views/CKvwView.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr size_t kLines = 100000;
constexpr double kMaxLength = 60.0;

// A line in the drawing: pickable, drawn in its colour.
class BenchLine : public CDbObject {
public:
    BenchLine(IMObject* owner, GLINE2D l) : CDbObject(owner, 0), line(l) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(DBOTYPE_FIRSTOBJECT);
        case MSG_EntIsPickable: return MsgParm(1);
        case MSG_EntDraw: Draw(static_cast<IGeoProc*>(parm)); return nullptr;
        }
        return CDbObject::Msg(id, parm);
    }
    // A line sets its own attributes, as every drawing object does.
    void Draw(IGeoProc* gp)
    {
        gp->GPSetLineWeight(0);
        gp->GPSetLineColor(0xFF2040C0u);
        gp->Msg(MSG_GPLine2, &line);
    }
    GLINE2D line;
};

// The running command: a rubber line from the anchor to the mouse.
class RubberCommand : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CmdDrawCsr) {
            auto* m = static_cast<MSGS_CmdDrawCsr*>(parm);
            GLINE2D l{{100, -100}, {m->point->x, m->point->y}};
            m->engine->Msg(MSG_GPLine2, &l);
        }
        return nullptr;
    }
};

// The drawing header: the paper colour every redraw starts from.
class BenchHeader : public IMObject {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_DocGetBkColor ? MsgParm(0xFFFFFFFFu) : nullptr; }
};

class Parent : public CControl {
public:
    explicit Parent(IMObject* draw) : CControl(nullptr, 1) { m_draw = draw; }
};

// World units are pixels, y up from the image's top-left corner.
class Scene {
public:
    explicit Scene(size_t lines)
    {
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        m_image = MakeImage(kWidth, kHeight);
        m_paper = MakeDraw(m_image);
        m_doc = new CKvwFile();
        m_doc->DocSetIBlock(IBLOCK_HEADER, &m_header);
        m_parent = new Parent(m_paper);
        m_canvas = MakeCanvas(m_parent, 7);
        std::mt19937 rng(2026);
        std::uniform_real_distribution<double> x(0, kWidth - 1), y(0, kHeight - 1), d(-kMaxLength, kMaxLength);
        IMObject* list = static_cast<IMObject*>(m_doc->Msg(MSG_DocGetEntList, nullptr));
        for (size_t i = 0; i < lines; ++i) {
            const GPOINT2D p{x(rng), -y(rng)};
            new BenchLine(list, GLINE2D{p, {p.x + d(rng), p.y + d(rng)}});
        }
        m_view = MakeKvwView(m_canvas, nullptr, m_doc);
        RECT area{0, 0, kWidth - 1, kHeight - 1};
        m_canvas->Msg(MSG_CtlResize, &area);
        GVIEW rec = *static_cast<GVIEW*>(m_view->Msg(MSG_ViewGetRecord, nullptr));
        rec.center[0] = kWidth / 2.0;
        rec.center[1] = -kHeight / 2.0;
        rec.width = kWidth;
        rec.height = kHeight;
        m_view->Msg(MSG_ViewSetRecord, &rec);
        m_view->Msg(MSG_ViewRedraw, nullptr);
    }
    ~Scene()
    {
        m_parent->Release();   // the canvas and the view go with it
        m_doc->DocSetIBlock(IBLOCK_HEADER, nullptr);
        m_doc->Release();
        m_paper->Release();
        m_image->Release();
        pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        pgp[hSubscribe]->Release();
        pgp[hSubscribe] = nullptr;
    }
    void Move(double x, double y)
    {
        GPOINT3D p{x, y, 0};
        MSGS_DocDrawCursor m{&m_cmd, &p};
        m_view->Msg(MSG_DocDrawCursor, &m);
    }
    void Erase() { m_view->Msg(MSG_DocEraseCursor, MsgParm(1)); }
    std::vector<uint32_t> Pixels()
    {
        IMGBITS* b = m_image->ImgGetBits();
        return std::vector<uint32_t>(b->pixels, b->end);
    }
    IMGBITS* Bits() { return m_image->ImgGetBits(); }
    IGeoProc* Engine() { return static_cast<IGeoProc*>(m_view->Msg(MSG_ViewGetGDraw, nullptr)); }
    IMObject* View() { return m_view; }
    IMObject* List() { return static_cast<IMObject*>(m_doc->Msg(MSG_DocGetEntList, nullptr)); }
    IMObject* Doc() { return m_doc; }

private:
    BenchCore m_core;
    BenchHeader m_header;
    IImage* m_image;
    IDraw* m_paper;
    CKvwFile* m_doc;
    Parent* m_parent;
    ICanvas* m_canvas;
    IMObject* m_view;
    RubberCommand m_cmd;
};

void Check(bool ok, const char* what) { BenchCheck("drawing_view", ok, what); }

void CursorMoves(benchmark::State& state, size_t lines)
{
    Scene scene(lines);
    const std::vector<uint32_t> shown = scene.Pixels();
    scene.Move(900, -500);
    Check(scene.Pixels() != shown, "the cursor draws nothing");
    scene.Move(1500, -900);
    scene.Erase();
    Check(scene.Pixels() == shown, "taking the cursor out leaves another image");
    double t = 0;
    for (auto _ : state) {
        scene.Move(200 + t, -300 - t / 2);
        t = t < 1000 ? t + 1 : 0;
    }
    scene.Erase();
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_CursorMove(benchmark::State& state) { CursorMoves(state, kLines); }
void BM_CursorMoveOneLine(benchmark::State& state) { CursorMoves(state, 1); }

void BM_RubberLineAlone(benchmark::State& state)
{
    Scene scene(kLines);
    BenchLine rubber(nullptr, GLINE2D{{100, -100}, {200, -300}});
    double t = 0;
    for (auto _ : state) {
        rubber.line.p2 = {200 + t, -300 - t / 2};
        MSGS_DocDrawEnt m{&rubber, 1};
        scene.View()->Msg(MSG_DocDrawEnt, &m);
        t = t < 1000 ? t + 1 : 0;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_ImageCopy(benchmark::State& state)
{
    Scene scene(0);
    IMGBITS* b = scene.Bits();
    std::vector<uint32_t> saved(b->pixels, b->end);
    for (auto _ : state) {
        std::memcpy(b->pixels, saved.data(), b->byteSize);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// The same lines sent straight to the view's engine, with the same
// background and bracket a redraw uses.
void StraightRedraw(Scene& scene)
{
    IGeoProc* gp = scene.Engine();
    gp->Msg(MSG_CtlBeginDraw, nullptr);
    MSGS_GPFillBackground bg{scene.Doc(), MsgU32(scene.Doc()->Msg(MSG_DocGetBkColor, nullptr)),
                             MsgU32(scene.Doc()->Msg(MSG_EntGetBackFill, nullptr))};
    gp->Msg(MSG_GPFillBackground, &bg);
    for (auto* o = static_cast<IMObject*>(scene.List()->Msg(MSG_DbFirstSL, nullptr)); o;
         o = static_cast<IMObject*>(o->Msg(MSG_DbNext, nullptr))) {
        if (MsgU32(o->Msg(MSG_DbOType, nullptr)) == DBOTYPE_FIRSTOBJECT)
            static_cast<BenchLine*>(o)->Draw(gp);
    }
    gp->Msg(MSG_CtlEndDraw, nullptr);
}

void BM_FullRedraw(benchmark::State& state)
{
    Scene scene(kLines);
    const std::vector<uint32_t> viaView = scene.Pixels();
    StraightRedraw(scene);
    Check(scene.Pixels() == viaView, "the view and the engine draw different pixels");
    for (auto _ : state)
        scene.View()->Msg(MSG_ViewRedraw, nullptr);
    state.SetItemsProcessed(int64_t(state.iterations() * kLines));
}

void BM_StraightToEngine(benchmark::State& state)
{
    Scene scene(kLines);
    for (auto _ : state)
        StraightRedraw(scene);
    state.SetItemsProcessed(int64_t(state.iterations() * kLines));
}

BENCHMARK(BM_CursorMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorMoveOneLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RubberLineAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StraightToEngine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
