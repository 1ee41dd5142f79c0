// Layout of one 10,000-character paragraph, wrapped into lines, on a DejaVu
// face: with a cold glyph cache (a new layout-font manager, so every glyph is
// measured by FreeType) and with a warm one (every glyph found in the cache).
// Items are characters.
#include <basekit.h>
#include <benchmark/benchmark.h>
#include <panekit.h>

#include <string>

#include "BenchRsc.h"

namespace {

constexpr size_t kParagraphChars = 10000;
constexpr uint32_t kPixelSize = 16;
constexpr RECT kRect{0, 0, 599, 1000000};

std::u16string Paragraph()
{
    const std::u16string piece =
        u"Drafting text flows in lines: 42 walls, 7 doors \u05E9\u05DC\u05D5\u05DD and "
        u"\u0645\u0631\u062D\u0628\u0627 windows at 1:50 scale. ";
    std::u16string s(kParagraphChars, u' ');
    for (size_t i = 0; i < kParagraphChars; ++i)
        s[i] = piece[i % piece.size()];
    return s;
}

// A manager with its glyph cache and a layout object on DejaVu Sans.
struct Layout {
    Layout()
    {
        mgr = MakeFontMgr2();
        text = static_cast<IFont2*>(mgr->FontMgrMakeText(u"DejaVuSans.ttf", nullptr));
        text->TextSetFont(kPixelSize, 0, 0);
        text->TextSetRect(kRect);
    }
    ~Layout()
    {
        text->Release();
        mgr->Release();
    }
    IFontMgr2* mgr;
    IFont2* text;
};

void BM_LayoutColdCache(benchmark::State& state)
{
    BenchRsc core;
    const std::u16string text = Paragraph();
    for (auto _ : state) {
        state.PauseTiming();
        {
            Layout layout;
            state.ResumeTiming();
            benchmark::DoNotOptimize(layout.text->TextLayout(nullptr, text.c_str(), true));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kParagraphChars);
}

void BM_LayoutWarmCache(benchmark::State& state)
{
    BenchRsc core;
    const std::u16string text = Paragraph();
    Layout layout;
    layout.text->TextLayout(nullptr, text.c_str(), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.text->TextLayout(nullptr, text.c_str(), true));
    state.SetItemsProcessed(int64_t(state.iterations()) * kParagraphChars);
}

BENCHMARK(BM_LayoutColdCache);
BENCHMARK(BM_LayoutWarmCache);

} // namespace

BENCHMARK_MAIN();
