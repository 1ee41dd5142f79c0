// GSLINK at work in a new drawing of the drawing plug-in, seen through the
// plug-in's own view over a 1920 x 1080 off-screen image: two captioned
// diagram shapes, the connector's first end picked on one, and one mouse
// move of its loose end (the command's own drawing of the cursor, as the
// view hands it the cursor) against drawing the same link alone into the
// same view's engine ("x_alone"; meant to stay at 1.2 or under). The making
// of the drawing, the shapes and the view is not timed. The ratio is taken
// from the fastest of several interleaved rounds of each, which a busy
// machine disturbs least.
//
// Where the time goes. A move is the link's own drawing plus what the
// command's cursor step adds before it: a data change sent to the link and
// the end reference asked for its point. The link works its ends out again
// on every data change (both references looked up among its attributes, its
// extents taken through an extents processor made for the purpose), and its
// drawing sends itself one such change before it draws, so a move does that
// work twice and the link alone once; "change_share" is one data change over
// the link drawn alone (about 0.12 here), and the ratio stands near 1 plus
// that share (1.15 to 1.16 in five runs on a busy 8-core machine). The line
// itself (some 400 pixels through the clipping renderer) is most of either.
// The two cursor positions make lines of one length: with lines of different
// lengths the ratio would measure the pixels, not the command.
#include <benchmark/benchmark.h>
#include <drawkit.h>
#include <panekit.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwCmdDoc.h"
#include "BenchKvwScene.h"
#include "BenchKvwDoc.h"
#include "entities/diagram/CKvwGSLink.h"
#include "views/CKvwView.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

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

// The services with both font managers, so that the captions draw with a
// real face; the drawing, its two captioned shapes, the link-point request's
// double and the plug-in's view over it, one unit a pixel, drawn once. The
// services stand first and go last.
class ConnectorScene {
public:
    ConnectorScene() : m_services(BenchKvwServices::kCurves | BenchKvwServices::kFonts), bench(0)
    {
        bench.mgr->CmdMgrRegister(u"$REQLINKPT", &StartLinkPointDouble);
        pgp[hCurDoc] = bench.drawing;
        const struct {
            GPOINT2D centre;
            const char16_t* caption;
        } made[] = {{{600, 540}, u"Start"}, {{1300, 540}, u"Finish"}};
        for (const auto& m : made) {
            MSGS_DocMakeEnt make{OBJKIND_GSHAPE, bench.common};
            auto* shape = static_cast<IMObject*>(bench.drawing->Msg(MSG_DocMakeEnt, &make));
            if (!shape)
                continue;
            bench.drawing->Msg(MSG_DocAssignId, shape);
            const GSIZE2 size{200, 100};
            const double textHeight = 24;
            IStr* caption = MakeStr(m.caption);
            MDMObjSetData(shape, u"center", &m.centre, MDT_PT2);
            MDMObjSetData(shape, u"size", &size, MDT_SIZE2);
            MDMObjSetData(shape, u"txheight", &textHeight, MDT_DOUBLE);
            MDMObjSetData(shape, u"label", &caption, MDT_STR);
            caption->Release();
            shape->Msg(MSG_EntDataChanged, nullptr);
            shapes.push_back(shape);
        }
        m_shown = std::make_unique<BenchKvwView>(bench.drawing, kWidth / 2.0, kHeight / 2.0);
        m_shown->Redraw();
        view = m_shown->View();
        engine = m_shown->Engine();
    }
    ~ConnectorScene()
    {
        bench.mgr->CmdMgrAbortAll();
        m_shown.reset();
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
    std::vector<uint32_t> Pixels() const { return m_shown->Picture(); }
    size_t ChangedSince(const std::vector<uint32_t>& before) const
    {
        const std::vector<uint32_t> now = Pixels();
        size_t n = 0;
        for (size_t i = 0; i < now.size(); ++i)
            n += now[i] != before[i];
        return n;
    }
    // Whether anything but paper shows inside the box about (x, y), image
    // rows counted from the top.
    bool InkNear(int32_t x, int32_t y, int32_t half) const
    {
        const IMGBITS* b = m_shown->Bits();
        const uint32_t paper = b->pixels[0] & 0xFFFFFF;
        for (int32_t r = std::max(0, y - half); r <= std::min(kHeight - 1, y + half); ++r)
            for (int32_t c = std::max(0, x - half); c <= std::min(kWidth - 1, x + half); ++c)
                if ((b->pixels[size_t(r) * kWidth + size_t(c)] & 0xFFFFFF) != paper)
                    return true;
        return false;
    }

private:
    BenchKvwServices m_services;

public:
    BenchKvwCmdDoc bench;
    std::vector<IMObject*> shapes;
    IMObject* view = nullptr;
    IGeoProc* engine = nullptr;

private:
    std::unique_ptr<BenchKvwView> m_shown;
};

template <class Fn>
double SecondsPer(Fn fn, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

bool Near(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}

void BM_ConnectorLooseEnd(benchmark::State& state)
{
    ConnectorScene scene;
    BenchCheck("connector_command", scene.shapes.size() == 2, "the shapes were not made");
    // The captions drew: ink at the first shape's centre, where no outline runs.
    BenchCheck("connector_command", scene.InkNear(600, kHeight - 1 - 540, 12), "no caption drawn");
    scene.bench.Type(u"GSLINK");
    // The right-hand link point of the first shape: (700, 540).
    BenchCheck("connector_command", scene.Pick(scene.shapes[0], {690, 540, 0}), "the command asked no link point");
    IMObject* command = pgp[hCurCmd];
    auto* link = dynamic_cast<CKvwGSLink*>(pgp[hCmdEnt]);
    BenchCheck("connector_command", command && link, "no connector under construction");
    // Two cursor positions that make lines of one length, so a move draws
    // what the link alone draws.
    const GPOINT3D at[2] = {{1100, 500, 0}, {1100, 580, 0}};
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
    BenchCheck("connector_command", scene.ChangedSince(before) > 0, "the move drew nothing");
    for (auto _ : state)
        move();
    k = 0;
    move();
    BenchCheck("connector_command",
               Near(link->StartPoint().x, 700) && Near(link->StartPoint().y, 540) &&
                   Near(link->EndPoint().x, at[0].x) && Near(link->EndPoint().y, at[0].y),
               "the link does not run from the shape to the cursor");
    // The link alone, over the view as it stood before the command drew
    // into it, shows too, and just what a move to the same place shows.
    auto drawAlone = [&] { link->Msg(MSG_EntDraw, scene.engine); };
    scene.view->Msg(MSG_ViewRedraw, MsgParm(1));
    const std::vector<uint32_t> plain = scene.Pixels();
    drawAlone();
    BenchCheck("connector_command", scene.ChangedSince(plain) > 0, "the link alone drew nothing");
    const std::vector<uint32_t> alonePixels = scene.Pixels();
    scene.view->Msg(MSG_ViewRedraw, MsgParm(1));
    k = 0;
    move();
    BenchCheck("connector_command", scene.ChangedSince(alonePixels) == 0, "a move draws other than the link alone");
    auto change = [&] { link->Msg(MSG_EntDataChanged, nullptr); };
    constexpr int kTimes = 400;
    constexpr int kRounds = 40;
    double mine = 1e9, alone = 1e9, changed = 1e9;
    for (int r = 0; r < kRounds; ++r) {
        mine = std::min(mine, SecondsPer(move, kTimes));
        alone = std::min(alone, SecondsPer(drawAlone, kTimes));
        changed = std::min(changed, SecondsPer(change, kTimes));
    }
    state.counters["x_alone"] = mine / alone;
    state.counters["change_share"] = changed / alone;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConnectorLooseEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
