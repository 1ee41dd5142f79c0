// Drawing a folder list of 20,000 entries, the pattern matched against
// every entry on every draw, then presenting the window. Against a plain
// loop that runs glibc's fnmatch over the same names and then draws the
// visible rows of the names that matched with the renderer and presents
// them. Goal: at most 2 times the plain loop's time.
//
// Runs on SDL's headless display (SDL_VIDEODRIVER=dummy) unless told otherwise.

#include <benchmark/benchmark.h>

#include <basekit.h>

#include <fnmatch.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "panekit/controls/IDirListCtl.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWindow.h"
#include "panekit/window/WinApp.h"

#include "BenchWindow.h"

namespace {

constexpr int kEntries = 20000;
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr char kPattern[] = "*.txt";
constexpr char16_t kPattern16[] = u"*.txt";
// The list's own rows: the first baseline 17 pixels down, 20 pixels a row,
// 6 pixels before the first column and 16 between columns.
constexpr int32_t kFirstBaseline = 17;
constexpr int32_t kRowStep = 20;
constexpr int32_t kLeftMargin = 6;
constexpr int32_t kColumnGap = 16;
constexpr int32_t kBarHeight = 20;

// Every other name matches the pattern.
std::string EntryName(int i)
{
    std::string s = "drawing" + std::to_string(100000 + i);
    s += (i % 2 == 0) ? ".txt" : ".dat";
    return s;
}

std::u16string Wide(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// A document window, with a folder list filling it when asked.
struct FolderDesk : BenchWindow {
    explicit FolderDesk(bool withList) : BenchWindow(kWidth, kHeight)
    {
        if (!ok || !withList)
            return;
        const CTRLLOC all{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
        list = MakeDirListCtl(window, 1, &all);
        ok = list != nullptr;
        if (!ok)
            return;
        for (int i = 0; i < kEntries; ++i) {
            const std::u16string path = u"/bench/" + Wide(EntryName(i));
            MSGS_SysFileFound found{path.c_str(), 0, 0};
            list->Msg(MSG_DirListAddEntry, &found);
        }
        list->DirListSetPattern(kPattern16);
        window->WinRebuild();
    }
    IDirListCtl* list = nullptr;
};

void BM_FolderListDraw(benchmark::State& state)
{
    FolderDesk desk(true);
    if (!desk.ok) {
        state.SkipWithError("no window system");
        return;
    }
    IDraw* d = desk.window->CtlGetDraw();
    for (auto _ : state) {
        desk.list->CtlDraw();
        d->DrawPresent(nullptr);
    }
}

// The same names matched by fnmatch; the matches fill the visible columns,
// each as wide as its widest name, on a white background.
void BM_FolderListFnmatchLoop(benchmark::State& state)
{
    FolderDesk desk(false);
    if (!desk.ok) {
        state.SkipWithError("no window system");
        return;
    }
    desk.window->WinRebuild();
    IDraw* d = desk.window->CtlGetDraw();
    std::vector<std::string> names;
    std::vector<std::u16string> wide;
    for (int i = 0; i < kEntries; ++i) {
        names.push_back(EntryName(i));
        wide.push_back(Wide(names.back()));
    }
    const RECT area{0, 0, kWidth - 1, kHeight - 1 - kBarHeight};
    std::vector<size_t> matched;
    matched.reserve(names.size());
    auto drawList = [&] {
        matched.clear();
        for (size_t i = 0; i < names.size(); ++i)
            if (fnmatch(kPattern, names[i].c_str(), 0) == 0)
                matched.push_back(i);
        d->DrawSetFillColor(0xFFFFFFFFu);
        d->DrawFillRect(area);
        d->DrawSetTextColor(0xFF000000u);
        int32_t x = area.left + kLeftMargin;
        int32_t y = area.top + kFirstBaseline;
        int32_t widest = 0;
        for (size_t k : matched) {
            if (x > area.right)
                break;
            SIZE size{};
            d->DrawTextSize(wide[k].c_str(), &size);
            widest = std::max(widest, size.cx);
            d->DrawText(x, y, wide[k].c_str());
            y += kRowStep;
            if (y + 1 > area.bottom) {
                x += widest + kColumnGap;
                y = area.top + kFirstBaseline;
                widest = 0;
            }
        }
    };
    const bool font = BenchUseUIFont(d);
    if (font)
        drawList();
    if (!font || !BenchHasInk(d, area, 0xFFFFFFFFu)) {
        state.SkipWithError("the plain loop drew no text");
        return;
    }
    for (auto _ : state) {
        drawList();
        d->DrawPresent(nullptr);
    }
}

BENCHMARK(BM_FolderListDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FolderListFnmatchLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
