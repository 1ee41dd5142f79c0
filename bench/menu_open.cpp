// Opening a drop-down menu: from a press on the menu bar's first entry to
// the menu presented on the screen: the popup window made, the 17 rows of a
// File menu measured, drawn through the style and presented. Against a plain loop that fills the same
// rectangle of an open window, draws the same labels and accelerator texts
// with the renderer and presents it. Goal: at most 2 times the baseline's
// time.
//
// Runs on SDL's headless display (SDL_VIDEODRIVER=dummy) unless told otherwise.

#include <benchmark/benchmark.h>

#include <basekit.h>

#include <cstdlib>
#include <vector>

#include "panekit/controls/CControl.h"
#include "panekit/menu/IMenuMgr.h"
#include "panekit/menu/IPopupMenu.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"
#include "panekit/window/WinApp.h"

#include "BenchWindow.h"

namespace {

constexpr uint32_t kSet = 5;
constexpr uint32_t kFileMenu = 2;

// The rows of a File menu: labels, accelerator texts, two separators.
struct Row {
    const char16_t* label;
    const char16_t* accel;
};
const Row kRows[] = {
    {u"New", nullptr},          {u"Open", u"^O"},         {u"Open Another", nullptr}, {u"Close", nullptr},
    {nullptr, nullptr},         {u"Save", u"^S"},         {u"Save As...", u"^A"},     {u"Save All", nullptr},
    {u"Revert", nullptr},       {nullptr, nullptr},       {u"Print", u"^P"},          {u"Print Setup", nullptr},
    {u"Page Setup", nullptr},   {u"Mail", nullptr},       {u"Export", nullptr},       {u"Properties", nullptr},
    {u"Exit", nullptr},
};

// The menu manager's answer for the one set: the bar's File entry, then
// the File menu.
class MenuSet : public IMenuMgr {
public:
    MenuSet()
    {
        MENUITEM file{};
        file.menu = 1;
        file.item = -int32_t(kFileMenu);
        file.label = const_cast<char16_t*>(u"File");
        file.command = const_cast<char16_t*>(u"");
        records.push_back(file);
        for (const Row& r : kRows) {
            MENUITEM e{};
            e.menu = int32_t(kFileMenu);
            e.item = 1;
            e.label = const_cast<char16_t*>(r.label);
            e.accelText = const_cast<char16_t*>(r.accel);
            e.command = const_cast<char16_t*>(u"");
            records.push_back(e);
        }
        records.push_back(MENUITEM{});
    }
    void* Msg(uint32_t id, void* parm) override
    {
        return id == MSG_MenuMgrGetSet && MsgU32(parm) == kSet ? records.data() : nullptr;
    }
    std::vector<MENUITEM> records;
};

// A document window with a menu bar over the set, and a control that
// stands where the drop-down opens, for the plain loop.
struct Desk : BenchWindow {
    Desk()
        : BenchWindow(800, 600, [] {
              if (pgp[hMenuMgr])
                  pgp[hMenuMgr]->Release();
              pgp[hMenuMgr] = new MenuSet();
          })
    {
        if (!ok)
            return;
        bar = new CControl(window, 0);
        const CTRLLOC top{CTRLLOC_TOP, 0, 0, 0, 0, 0};
        bar->Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(&top));
        menuBar = MakeMenuBar(window, 7, kSet);
        window->WinRebuild();
        ok = menuBar != nullptr;
        if (ok)
            menuBar->CtlDraw();
    }
    // A left press on the bar's first entry, as the window hands it on.
    void PressFirstEntry()
    {
        const RECT r = *menuBar->CtlGetRect();
        MOUSEPKT p{};
        p.code = MC_LDOWN;
        p.x = r.left + 3;
        p.y = (r.top + r.bottom) / 2;
        p.control = menuBar;
        p.window = window;
        tagPOINT pt{p.x, p.y};
        MSGS_WinMgrMapPoint m{menuBar, &pt};
        pgp[hWinMgr]->Msg(MSG_WinMgrClientToScreen, &m);
        p.sx = pt.x;
        p.sy = pt.y;
        menuBar->Msg(MSG_CtlMouse, &p);
    }
    ~Desk()
    {
        if (menuBar)
            menuBar->Release();
    }
    CControl* bar = nullptr;
    IControl* menuBar = nullptr;
};

void BM_MenuOpenDropDown(benchmark::State& state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no window system");
        return;
    }
    for (auto _ : state) {
        desk.PressFirstEntry();
        state.PauseTiming();
        if (!pgp[hWinSys111]) {
            state.SkipWithError("the press opened no menu");
            break;
        }
        desk.menuBar->Msg(MSG_WinMgrCloseDropDowns, nullptr);
        state.ResumeTiming();
    }
}

// The same rectangle and texts drawn into an open popup window and presented.
void BM_MenuOpenPlainLoop(benchmark::State& state)
{
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no window system");
        return;
    }
    // The drop-down's size for these rows, as it measures them.
    IControl* probe = MakePopupMenuD(desk.bar, 10, 30, kSet, kFileMenu, 0);
    int32_t r[4] = {};
    if (probe) {
        probe->CtlWindow()->WinGetRect(r);
        probe->Msg(MSG_CtlMenuClose, nullptr);
        probe->Release();
    }
    IWindow* popup = MakeWindow(WT_POPUP, desk.window, r[0], r[1], r[2], r[3], true, false);
    if (!popup) {
        state.SkipWithError("no popup window");
        return;
    }
    popup->WinRebuild();
    IDraw* d = popup->CtlGetDraw();
    const int32_t rowHeight = (r[3] - 8) / int32_t(std::size(kRows));
    const RECT all{0, 0, r[2] - 1, r[3] - 1};
    auto drawRows = [&] {
        d->DrawSetFillColor(0xFFF0F0F0u);
        d->DrawFillRect(all);
        int32_t y = 4 + rowHeight - 6;
        for (const Row& row : kRows) {
            if (row.label)
                d->DrawText(24, y, row.label);
            if (row.accel)
                d->DrawText(r[2] - 40, y, row.accel);
            y += rowHeight;
        }
    };
    const bool font = BenchUseUIFont(d);
    if (font)
        drawRows();
    if (!font || !BenchHasInk(d, all, d->DrawGetPixel(0, 0))) {
        state.SkipWithError("the plain loop drew no text");
        popup->WinClose();
        return;
    }
    for (auto _ : state) {
        drawRows();
        d->DrawPresent(nullptr);
    }
    popup->WinClose();
}

BENCHMARK(BM_MenuOpenDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuOpenPlainLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
