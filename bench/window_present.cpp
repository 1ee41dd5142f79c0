// Putting window images on the screen, and routing mouse moves to controls.
//
// Presents: a window image of 1920 x 1080 and a 200 x 30 part of it, against
// copying the same rows into the window's surface with memcpy and showing
// them with SDL_UpdateWindowSurfaceRects. Goal: at least 0.8 times the
// baseline's rate.
//
// Mouse moves: a move over a window of 2,000 controls, from the host message
// to the control under the pointer, against a plain loop that hit-tests the
// same 2,000 rectangles. Goal: at most 3 times the baseline's time. The
// window keeps its children's rectangles in one table between changes; a
// third run moves one control before every mouse move, so that each move
// makes the table again (what the first move after a layout costs).
//
// Runs on SDL's headless display (SDL_VIDEODRIVER=dummy) unless told otherwise.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <basekit.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "hostkit/Display.h"
#include "panekit/controls/CControl.h"
#include "panekit/images/IBkImage.h"
#include "panekit/window/IWindow.h"
#include "panekit/window/WinApp.h"

namespace {

constexpr int kFullW = 1920;
constexpr int kFullH = 1080;
constexpr int kPartW = 200;
constexpr int kPartH = 30;
constexpr int kControls = 2000;
constexpr int kGridColumns = 50;
constexpr int kCell = 20;

// The headless display and one SDL window of the full size.
struct Screen {
    Screen()
    {
        setenv("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "dummy", 1);
        hk::DisplayOpen();
        window = SDL_CreateWindow("bench", 0, 0, kFullW, kFullH, 0);
        surface = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    ~Screen()
    {
        if (window)
            SDL_DestroyWindow(window);
        hk::DisplayClose();
    }
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
};

Screen& TheScreen()
{
    static Screen screen;
    return screen;
}

void Present(benchmark::State& state, int w, int h)
{
    Screen& s = TheScreen();
    if (!s.surface) {
        state.SkipWithError("no window surface");
        return;
    }
    GetGPAdr();
    InitGPPtrs();
    MakeSystemObject(0);
    const RECT extent{0, 0, kFullW - 1, kFullH - 1};
    const DEVICE host{nullptr, s.window, s.window, extent, extent, 0, kDeviceDefaultDpi, kDeviceDefaultDpi, 1};
    IBkImage* image = MakeBkImage(&host);
    const RECT part{0, 0, w - 1, h - 1};
    for (auto _ : state)
        image->ImgUpdate(&part);
    state.SetItemsProcessed(state.iterations() * int64_t(w) * h);
    image->Release();
    pgp[hSystem]->Release();
}

void PresentBaseline(benchmark::State& state, int w, int h)
{
    Screen& s = TheScreen();
    if (!s.surface) {
        state.SkipWithError("no window surface");
        return;
    }
    std::vector<uint32_t> pixels(size_t(kFullW) * kFullH, 0xFF336699u);
    const SDL_Rect shown{0, 0, w, h};
    for (auto _ : state) {
        auto* out = static_cast<uint8_t*>(s.surface->pixels);
        for (int y = 0; y < h; ++y)
            std::memcpy(out + size_t(y) * size_t(s.surface->pitch), &pixels[size_t(kFullH - 1 - y) * kFullW],
                        size_t(w) * 4);
        SDL_UpdateWindowSurfaceRects(s.window, &shown, 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(w) * h);
}

void BM_PresentFull(benchmark::State& state) { Present(state, kFullW, kFullH); }
void BM_PresentFullMemcpy(benchmark::State& state) { PresentBaseline(state, kFullW, kFullH); }
void BM_PresentPart(benchmark::State& state) { Present(state, kPartW, kPartH); }
void BM_PresentPartMemcpy(benchmark::State& state) { PresentBaseline(state, kPartW, kPartH); }

BENCHMARK(BM_PresentFull);
BENCHMARK(BM_PresentFullMemcpy);
BENCHMARK(BM_PresentPart);
BENCHMARK(BM_PresentPartMemcpy);

// A control that takes mouse packets and does nothing with them.
class Cell : public CControl {
public:
    Cell(IMObject* parent, int i) : CControl(parent, 0)
    {
        const float x = float((i % kGridColumns) * kCell), y = float((i / kGridColumns) * kCell);
        const CTRLLOC loc{CTRLLOC_WINDOW, x, y, x + kCell, y + kCell, 0};
        Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(&loc));
    }
    void* Msg(uint32_t id, void* parm) override { return id == MSG_CtlMouse ? nullptr : CControl::Msg(id, parm); }
};

// Each iteration moves a control (when `moveOne`) and then the mouse.
void MouseMoves(benchmark::State& state, bool moveOne)
{
    TheScreen();
    GetGPAdr();
    InitGPPtrs();
    if (InitWinLib(0, nullptr, nullptr, 0, u"bench") != 0) {
        state.SkipWithError("no window system");
        return;
    }
    IWindow* w = MakeWindow(WT_DOCUMENT, nullptr, 0, 0, kGridColumns * kCell, (kControls / kGridColumns) * kCell,
                            true, false);
    Cell* moved = nullptr;
    for (int i = 0; i < kControls; ++i)
        moved = new Cell(w, i);
    w->WinLayout();
    RECT area{0, 0, kGridColumns * kCell, (kControls / kGridColumns) * kCell};
    int32_t x = 1;
    for (auto _ : state) {
        if (moveOne) {
            const float at = float((x & 1) * kCell);
            const CTRLLOC loc{CTRLLOC_WINDOW, at, 0, at + kCell, kCell, 0};
            moved->Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(&loc));
            moved->Msg(MSG_CtlResize, &area);
        }
        x = (x + 37) % (kGridColumns * kCell);
        const hk::HostMsg m{w->WinGetHwnd(), hk::HM_MOUSEMOVE, 0, hk::HostPointParam(x, (x * 7) % 800), 0};
        RunWinLib(&m);
    }
    EndWinLib();
    InitGPPtrs();
}

void BM_MouseMoveDispatch(benchmark::State& state) { MouseMoves(state, false); }
void BM_MouseMoveAfterAMove(benchmark::State& state) { MouseMoves(state, true); }

void BM_MouseMoveHitTestLoop(benchmark::State& state)
{
    std::vector<RECT> rects;
    for (int i = 0; i < kControls; ++i) {
        const int32_t x = (i % kGridColumns) * kCell, y = (i / kGridColumns) * kCell;
        rects.push_back(RECT{x, y, x + kCell, y + kCell});
    }
    int32_t x = 1;
    for (auto _ : state) {
        x = (x + 37) % (kGridColumns * kCell);
        const int32_t y = (x * 7) % 800;
        const RECT* hit = nullptr;
        for (auto r = rects.rbegin(); r != rects.rend(); ++r) {
            if (r->left <= x && x < r->right && r->top <= y && y < r->bottom) {
                hit = &*r;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
}

BENCHMARK(BM_MouseMoveDispatch);
BENCHMARK(BM_MouseMoveAfterAMove);
BENCHMARK(BM_MouseMoveHitTestLoop);

} // namespace

BENCHMARK_MAIN();
