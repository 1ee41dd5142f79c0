// One drag step of RTPAN against a full redraw of the canvas.
//
// The canvas is 1920 x 1080 pixels in a window on SDL's headless display
// (SDL_VIDEODRIVER=dummy unless told otherwise) and shows 100,000 lines of up
// to 60 pixels scattered over it, drawn by the real drawing engine.
//
// BM_RTPanDragStep runs the RTPAN command itself: a press builds its pan
// image once (three canvases wide and high), and each iteration is one drag
// event, which presents a shifted rectangle of that image in the window.
// BM_FullRedraw is what a plain pan costs at each step: the engine clears
// the canvas image, draws every line and the image is presented. Goal: the
// drag step at least 20 times faster.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <drawkit.h>
#include <panekit.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "BenchCore.h"
#include "hostkit/Display.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr size_t kLines = 100000;
constexpr double kMaxLength = 60.0;

struct Screen {
    Screen()
    {
        setenv("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "dummy", 1);
        hk::DisplayOpen();
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, 0);
    }
    ~Screen()
    {
        if (window)
            SDL_DestroyWindow(window);
        hk::DisplayClose();
    }
    SDL_Window* window = nullptr;
};

Screen& TheScreen()
{
    static Screen screen;
    return screen;
}

// The view: its engine draws into the canvas image; it draws the lines into
// any engine it is given and takes new records.
class LinesView : public IMObject {
public:
    LinesView(IGeoProc* engine, const std::vector<GLINE2D>& lines) : m_engine(engine), m_lines(lines) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_ViewGetGDraw: return m_engine;
        case MSG_ViewDrawTo: Draw(static_cast<IGeoProc*>(parm)); return nullptr;
        case MSG_ViewSetRecord: m_engine->GPSetView(static_cast<GVIEW*>(parm)); return nullptr;
        }
        return nullptr;
    }
    void Draw(IGeoProc* gp)
    {
        gp->Msg(MSG_CtlBeginDraw, nullptr);
        gp->Msg(MSG_GPClear, MsgParm(0xFFFFFFFFu));
        gp->GPSetLineColor(0xFF2040C0u);
        for (const GLINE2D& l : m_lines)
            gp->Msg(MSG_GPLine2, const_cast<GLINE2D*>(&l));
        gp->Msg(MSG_CtlEndDraw, nullptr);
    }

private:
    IGeoProc* m_engine;
    const std::vector<GLINE2D>& m_lines;
};

// The canvas: its rectangle, its renderer over the window image, its view.
class CanvasDouble : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        switch (id) {
        case MSG_CtlGetRect: return &rect;
        case MSG_CtlGetDraw: return draw;
        case MSG_CanvasGetView: return view;
        }
        return nullptr;
    }
    RECT rect{0, 0, kWidth, kHeight};
    IDraw* draw = nullptr;
    IMObject* view = nullptr;
};

class Scene {
public:
    Scene()
    {
        Screen& s = TheScreen();
        const RECT extent{0, 0, kWidth - 1, kHeight - 1};
        const DEVICE host{nullptr, s.window, s.window, extent, extent, 0, kDeviceDefaultDpi, kDeviceDefaultDpi, 1};
        m_image = MakeBkImage(&host);
        m_draw = MakeDraw(m_image);
        m_engine = MakeGDraw(nullptr);
        int32_t rect[4] = {0, 0, kWidth - 1, kHeight - 1};
        m_engine->GPSetDevice(m_draw, rect, kDeviceDefaultDpi, kDeviceDefaultDpi);
        m_rec.center[0] = kWidth / 2.0;
        m_rec.center[1] = kHeight / 2.0;
        m_rec.width = kWidth;
        m_rec.height = kHeight;
        m_rec.fwdVector[2] = -1;
        m_rec.upVector[1] = 1;
        m_engine->GPSetView(&m_rec);
        std::mt19937 rng(2026);
        std::uniform_real_distribution<double> x(0, kWidth - 1), y(0, kHeight - 1), d(-kMaxLength, kMaxLength);
        for (size_t i = 0; i < kLines; ++i) {
            const GPOINT2D p{x(rng), y(rng)};
            m_lines.push_back(GLINE2D{p, {p.x + d(rng), p.y + d(rng)}});
        }
        m_view = new LinesView(m_engine, m_lines);
        m_canvas.draw = m_draw;
        m_canvas.view = m_view;
        pgp[hCurCanvas] = &m_canvas;
    }
    ~Scene()
    {
        pgp[hCurCanvas] = nullptr;
        m_view->Release();
        m_engine->Release();
        m_draw->Release();
        m_image->Release();
    }
    bool Ok() const { return TheScreen().window && m_image && m_draw && m_engine; }
    void FullRedraw()
    {
        static_cast<LinesView*>(m_view)->Draw(m_engine);
        m_image->ImgUpdate(nullptr);
    }
    IMObject* Canvas() { return &m_canvas; }

private:
    BenchCore m_core;
    IBkImage* m_image = nullptr;
    IDraw* m_draw = nullptr;
    IGeoProc* m_engine = nullptr;
    GVIEW m_rec{};
    std::vector<GLINE2D> m_lines;
    IMObject* m_view = nullptr;
    CanvasDouble m_canvas;
};

MOUSEPKT Packet(int32_t code, int32_t x, int32_t y, IMObject* control)
{
    MOUSEPKT pkt{};
    pkt.code = code;
    pkt.x = x;
    pkt.y = y;
    pkt.control = control;
    return pkt;
}

void BM_RTPanDragStep(benchmark::State& state)
{
    Scene scene;
    if (!scene.Ok()) {
        state.SkipWithError("no window");
        return;
    }
    IMObject* cmd = StartCmdRTPan();
    MOUSEPKT press = Packet(MC_LDOWN, kWidth / 2, kHeight / 2, scene.Canvas());
    cmd->Msg(MSG_CmdMouse, &press);
    int32_t step = 0;
    for (auto _ : state) {
        step = (step + 7) % 200;
        MOUSEPKT drag = Packet(MC_LDRAG, kWidth / 2 + step, kHeight / 2 + step / 2, scene.Canvas());
        cmd->Msg(MSG_CmdMouse, &drag);
    }
    cmd->Release();
}

void BM_FullRedraw(benchmark::State& state)
{
    Scene scene;
    if (!scene.Ok()) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state)
        scene.FullRedraw();
}

BENCHMARK(BM_RTPanDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
