// GSLINK at work in a new drawing of the drawing plug-in, seen through the
// plug-in's own view over a 1920 x 1080 off-screen image: two diagram
// shapes, the connector's first end picked on one, and one mouse move of
// its loose end (the command's own drawing of the cursor, as the view hands
// it the cursor) against drawing the link alone into the same engine
// ("x_alone"; meant to stay at 1.2 or under). The making of the drawing, the
// shapes and the view is not timed.
#include <benchmark/benchmark.h>
#include <drawkit.h>
#include <panekit.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwCmdDoc.h"
#include "BenchKvwDoc.h"
#include "entities/diagram/CKvwGSLink.h"
#include "views/CKvwView.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr uint32_t kShapeKind = 0x6003C;

// "$REQLINKPT": ends with the link point given.
class LinkPointDouble : public CCmd {
public:
    LinkPointDouble() : CCmd(CMDTYPE_REQUEST)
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
        case MSG_CmdDrawCsr:
        case MSG_CmdGetWorkEnt: return hParent ? hParent->Msg(MSGID, MPPTR) : nullptr;
        }
        if ((MSGID & MSGC_MASK) == MSGC_CMD)
            return MSGFWDBASE(CCmd, MSGID);
        return nullptr;
    }
    void Give(const LINKID& link)
    {
        m_link = link;
        nResultMsg = MSG_CmdLinkId;
        pResult = &m_link;
        Release();
    }

private:
    LINKID m_link{};
};

IMObject* StartLinkPointDouble()
{
    return new LinkPointDouble();
}

// The drawing with two shapes, the link-point request's double, and the
// plug-in's view over it, one unit a pixel, drawn once.
class ConnectorScene {
public:
    ConnectorScene() : bench(0)
    {
        pgp[hGCurve] = m_curve = MakeGCurve();
        bench.mgr->CmdMgrRegister(u"$REQLINKPT", &StartLinkPointDouble);
        pgp[hCurDoc] = bench.drawing;
        for (const GPOINT2D& c : {GPOINT2D{600, 540}, GPOINT2D{1300, 540}}) {
            MSGS_DocMakeEnt make{kShapeKind, bench.common};
            auto* shape = static_cast<IMObject*>(bench.drawing->Msg(MSG_DocMakeEnt, &make));
            if (!shape)
                continue;
            bench.drawing->Msg(MSG_DocAssignId, shape);
            const GSIZE2 size{200, 100};
            MDMObjSetData(shape, u"center", &c, MDT_PT2);
            MDMObjSetData(shape, u"size", &size, MDT_SIZE2);
            shape->Msg(MSG_EntDataChanged, nullptr);
            shapes.push_back(shape);
        }
        m_image = MakeImage(kWidth, kHeight);
        m_paper = MakeDraw(m_image);
        m_parent = new BenchParent(m_paper);
        m_canvas = MakeCanvas(m_parent, 7);
        view = MakeKvwView(m_canvas, nullptr, bench.drawing);
        RECT area{0, 0, kWidth - 1, kHeight - 1};
        m_canvas->Msg(MSG_CtlResize, &area);
        GVIEW rec = *static_cast<GVIEW*>(view->Msg(MSG_ViewGetRecord, nullptr));
        rec.center[0] = kWidth / 2.0;
        rec.center[1] = kHeight / 2.0;
        rec.width = kWidth;
        rec.height = kHeight;
        view->Msg(MSG_ViewSetRecord, &rec);
        view->Msg(MSG_ViewRedraw, MsgParm(1));
        engine = static_cast<IGeoProc*>(view->Msg(MSG_ViewGetGDraw, nullptr));
    }
    ~ConnectorScene()
    {
        bench.mgr->CmdMgrAbortAll();
        m_parent->Release();   // the canvas and the view go with it
        m_paper->Release();
        m_image->Release();
        m_curve->Release();
        pgp[hGCurve] = nullptr;
    }
    ConnectorScene(const ConnectorScene&) = delete;
    ConnectorScene& operator=(const ConnectorScene&) = delete;

    // The link point of the shape nearest to p, picked.
    bool Pick(IMObject* shape, GPOINT3D p)
    {
        auto* request = dynamic_cast<LinkPointDouble*>(pgp[hCurCmd]);
        LINKID link{};
        MSGS_EntGetInfo q{EGI_NEAR_LINK_PT, &p, &link};
        if (!request || !shape || !MsgBool(shape->Msg(MSG_EntGetInfo, &q)))
            return false;
        request->Give(link);
        return true;
    }
    std::vector<uint32_t> Pixels() const
    {
        IMGBITS* b = m_image->ImgGetBits();
        return std::vector<uint32_t>(b->pixels, b->end);
    }
    size_t ChangedSince(const std::vector<uint32_t>& before) const
    {
        const std::vector<uint32_t> now = Pixels();
        size_t n = 0;
        for (size_t i = 0; i < now.size(); ++i)
            n += now[i] != before[i];
        return n;
    }

    BenchKvwCmdDoc bench;
    std::vector<IMObject*> shapes;
    IMObject* view = nullptr;
    IGeoProc* engine = nullptr;

private:
    IGCurve* m_curve = nullptr;
    IImage* m_image = nullptr;
    IDraw* m_paper = nullptr;
    BenchParent* m_parent = nullptr;
    ICanvas* m_canvas = nullptr;
};

template <class Fn>
double SecondsPer(Fn fn, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

void BM_ConnectorLooseEnd(benchmark::State& state)
{
    BenchCore core;
    ConnectorScene scene;
    if (scene.shapes.size() != 2) {
        state.SkipWithError("the shapes were not made");
        return;
    }
    scene.bench.Type(u"GSLINK");
    if (!scene.Pick(scene.shapes[0], {700, 540, 0})) {
        state.SkipWithError("the command asked no link point");
        return;
    }
    IMObject* command = pgp[hCurCmd];
    auto* link = dynamic_cast<CKvwGSLink*>(pgp[hCmdEnt]);
    if (!command || !link) {
        state.SkipWithError("no connector under construction");
        return;
    }
    const GPOINT3D at[2] = {{1100, 500, 0}, {1150, 600, 0}};
    GPOINT3D csr{};
    MSGS_CmdDrawCsr draw{scene.view, scene.engine, &csr};
    int k = 0;
    auto move = [&] {
        csr = at[k];
        k ^= 1;
        command->Msg(MSG_CmdDrawCsr, &draw);
    };
    const std::vector<uint32_t> before = scene.Pixels();
    move();
    if (scene.ChangedSince(before) == 0) {
        state.SkipWithError("the move drew nothing");
        return;
    }
    for (auto _ : state)
        move();
    k = 0;
    move();
    if (link->EndPoint().x != at[0].x || link->EndPoint().y != at[0].y) {
        state.SkipWithError("the loose end did not follow the cursor");
        return;
    }
    auto drawAlone = [&] { link->Msg(MSG_EntDraw, scene.engine); };
    constexpr int kTimes = 5000;
    drawAlone();
    const double mine = SecondsPer(move, kTimes);
    state.counters["x_alone"] = mine / SecondsPer(drawAlone, kTimes);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConnectorLooseEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
