// One keystroke in the code editor: a character typed in the middle of a
// text of 1,000 or 10,000 lines (about 100 characters each, 1 MB at 10,000),
// the editor redrawn and presented. Against a plain loop that inserts the
// character into a std::u16string and draws the same visible lines with the
// same renderer and font, then presents. Goal at 10,000 lines: at most 2
// times the plain loop's time. The editor keeps the wrapping of every line
// an edit did not touch, so its keystroke does not grow with the text.
//
// Also the C/C++ colouring of 1 MB of source in text-editor cells, against
// a plain loop that feeds every word of the same source to the keyword
// recogniser.
//
// Runs on SDL's headless display (SDL_VIDEODRIVER=dummy) unless told otherwise.

#include <benchmark/benchmark.h>

#include <basekit.h>
#include <panekit.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BenchCore.h"
#include "BenchPlainEdit.h"
#include "BenchWindow.h"

namespace {

constexpr int32_t kWinW = 800;
constexpr int32_t kWinH = 600;
constexpr int32_t kFontSize = 18;
constexpr int32_t kPitch = 23;
constexpr int32_t kMargin = 4;
constexpr int32_t kGutter = 60;

void BM_CodeEditKeystroke(benchmark::State& state)
{
    EditorDesk desk(kWinW, kWinH);
    if (!desk.ok) {
        state.SkipWithError("no window system");
        return;
    }
    const auto lines = int(state.range(0));
    const CTRLLOC loc{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
    IMLTextCtl* editor = MakeCodeEdit(desk.window, 1, &loc);
    ObjRef<IStr> text(MakeStr(BenchSourceLines(lines).c_str()));
    editor->MLTextLoad(text.Get());
    desk.window->WinRebuild();
    KvWinMgr()->Msg(MSG_WinMgrSetFocus, editor);
    editor->MLTextSetTopLine(lines / 2);
    // The caret into the first shown line, in the middle of the text.
    const RECT* area = editor->CtlGetChildArea();
    MOUSEPKT press{MC_LDOWN, area->left + kMargin + kGutter + 40, area->top + kMargin + 10, 0, editor,
                   desk.window, 0, 0, 0};
    editor->Msg(MSG_CtlMouse, &press);
    for (auto _ : state)
        editor->CtlKey(u'x');
}

void BM_CodeEditPlainLoop(benchmark::State& state)
{
    EditorDesk desk(kWinW, kWinH);
    BenchPlainEditLoop(state, desk, kWinW, kWinH,
                       {u"monos.ttf", kFontSize, kMargin + kGutter, kMargin + 4, kPitch, (kWinH - 2 * kMargin) / kPitch});
}

std::vector<TXCELL> SourceCells(size_t bytes)
{
    const std::u16string chunk = u"#include <cstdio>\n/* a block\n comment */\nint main() { const char* s = \"while\"; "
                                 u"char c = '\\''; while (s) return 0; } // done\n";
    std::vector<TXCELL> cells;
    while (cells.size() * sizeof(char16_t) < bytes)
        for (char16_t c : chunk)
            cells.push_back(TXCELL{c, 0, 0xFF000000, 1, 0});
    return cells;
}

constexpr size_t kColorBytes = 1 << 20;

void BM_ColorSyntaxMegabyte(benchmark::State& state)
{
    BenchCore core;
    std::vector<TXCELL> cells = SourceCells(kColorBytes);
    ITxBfr* buffer = MakeTxBfr(sizeof(TXCELL));
    buffer->TxBfrAppend(cells.data(), uint32_t(cells.size()));
    for (auto _ : state)
        TxBfrColorSyntax(u".cpp", buffer);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kColorBytes));
    buffer->Release();
}

void BM_ColorSyntaxPlainLoop(benchmark::State& state)
{
    BenchCore core;
    std::vector<TXCELL> cells = SourceCells(kColorBytes);
    IFastKeyword* keywords = MakeFastKeyword(0);
    keywords->FKwAddCpp();
    auto isWord = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
               c == u'#';
    };
    for (auto _ : state) {
        uint32_t found = 0;
        bool inWord = false;
        for (const TXCELL& c : cells) {
            if (isWord(c.ch)) {
                if (!inWord)
                    keywords->FKwReset();
                keywords->FKwStep(c.ch);
                inWord = true;
            } else if (inWord) {
                found += keywords->FKwStep(0) != 0;
                inWord = false;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kColorBytes));
    keywords->Release();
}

BENCHMARK(BM_CodeEditKeystroke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CodeEditPlainLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColorSyntaxMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorSyntaxPlainLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
